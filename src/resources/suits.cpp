// The four suit symbols as cairo paths, in a box one unit high centred on the origin.
#include <cmath>

#include "resources/canvas.h"

namespace res {

namespace {

// Every part below runs clockwise on screen, like cairo_arc, so overlapping parts fill as one.

void Heart(cairo_t* cr) {
  cairo_move_to(cr, 0, 0.5);
  cairo_curve_to(cr, -0.16, 0.3, -0.52, 0.12, -0.52, -0.19);
  cairo_curve_to(cr, -0.52, -0.39, -0.38, -0.5, -0.25, -0.5);
  cairo_curve_to(cr, -0.1, -0.5, -0.02, -0.4, 0, -0.3);
  cairo_curve_to(cr, 0.02, -0.4, 0.1, -0.5, 0.25, -0.5);
  cairo_curve_to(cr, 0.38, -0.5, 0.52, -0.39, 0.52, -0.19);
  cairo_curve_to(cr, 0.52, 0.12, 0.16, 0.3, 0, 0.5);
  cairo_close_path(cr);
}

void Diamond(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.5);
  cairo_curve_to(cr, 0.12, -0.3, 0.25, -0.13, 0.38, 0);
  cairo_curve_to(cr, 0.25, 0.13, 0.12, 0.3, 0, 0.5);
  cairo_curve_to(cr, -0.12, 0.3, -0.25, 0.13, -0.38, 0);
  cairo_curve_to(cr, -0.25, -0.13, -0.12, -0.3, 0, -0.5);
  cairo_close_path(cr);
}

// The flared foot of clubs and spades, from y0 down to the bottom of the box.
void Stem(cairo_t* cr, double y0) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.045, y0);
  cairo_line_to(cr, 0.045, y0);
  cairo_curve_to(cr, 0.05, 0.3, 0.11, 0.44, 0.23, 0.5);
  cairo_line_to(cr, -0.23, 0.5);
  cairo_curve_to(cr, -0.11, 0.44, -0.05, 0.3, -0.045, y0);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

void Club(cairo_t* cr) {
  Circle(cr, 0, -0.265, 0.235);
  Circle(cr, -0.255, 0.075, 0.235);
  Circle(cr, 0.255, 0.075, 0.235);
  Circle(cr, 0, 0.0, 0.15);
  Stem(cr, 0.05);
}

void Spade(cairo_t* cr) {
  // An upside-down heart; turning it (rather than mirroring) keeps its winding.
  cairo_save(cr);
  cairo_translate(cr, 0, -0.1);
  cairo_scale(cr, 0.96, 0.8);
  cairo_rotate(cr, M_PI);
  cairo_new_sub_path(cr);
  Heart(cr);
  cairo_restore(cr);
  Stem(cr, 0.1);
}

}  // namespace

void SuitPath(cairo_t* cr, Suit suit, double cx, double cy, double size, bool flipped) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size, size);
  if (flipped) cairo_rotate(cr, M_PI);
  cairo_new_sub_path(cr);
  switch (suit) {
    case Suit::Clubs: Club(cr); break;
    case Suit::Diamonds: Diamond(cr); break;
    case Suit::Spades: Spade(cr); break;
    case Suit::Hearts: Heart(cr); break;
  }
  cairo_restore(cr);
}

}  // namespace res
