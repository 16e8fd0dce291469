// The two mouse pointers: a brown-orange arrow and a pointing hand, each with a dark outline
// so they show on every background.
#include <array>
#include <cmath>

#include "resources/artwork.h"

namespace res::art {

namespace {

constexpr Rgb kOutline = Hex(0x2A160A);

}  // namespace

Picture ArrowCursor() {
  Canvas c(32, 32);
  cairo_t* cr = c.cr();
  auto arrow = [cr] {
    // The tip reaches the top-left pixel, so that the hot spot itself is covered.
    // Straight edges sit so that the outline covers whole pixels.
    cairo_move_to(cr, 0.75, 0);
    cairo_line_to(cr, 0.75, 19.5);
    cairo_line_to(cr, 5.4, 15.2);
    cairo_line_to(cr, 8.8, 22.6);
    cairo_line_to(cr, 12.2, 21.1);
    cairo_line_to(cr, 8.9, 14.25);
    cairo_line_to(cr, 14.6, 14.25);
    cairo_close_path(cr);
  };
  arrow();
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 10, 20);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.95, 0.62, 0.28);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.72, 0.38, 0.12);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  return c.Translucent(0, 0);
}

Picture HandCursor() {
  Canvas c(32, 32);
  cairo_t* cr = c.cr();
  // The hand as overlapping parts: outlining each part thickly and then filling them all
  // leaves just the outline of the whole.
  auto hand = [cr] {
    // Index finger, its tip round the hot spot (12, 1).
    cairo_new_sub_path(cr);
    cairo_arc(cr, 12.5, 3.6, 2.6, M_PI, 2 * M_PI);
    cairo_line_to(cr, 15.1, 17);
    cairo_line_to(cr, 9.9, 17);
    cairo_close_path(cr);
    // Folded fingers.
    RoundedRect(cr, 15, 10.2, 4.6, 8.5, 2.2);
    RoundedRect(cr, 19.4, 11.2, 4.3, 8, 2.1);
    RoundedRect(cr, 23.5, 12.7, 3.6, 7, 1.8);
    // Palm.
    RoundedRect(cr, 8, 15, 19.1, 11.5, 3.5);
    // Thumb, bent up along the palm.
    cairo_save(cr);
    cairo_translate(cr, 7.4, 18.2);
    cairo_rotate(cr, -0.7);
    cairo_scale(cr, 5, 2.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  };
  hand();
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  hand();
  SetColor(cr, Hex(0xF8D2A6));
  cairo_fill(cr);

  // Creases between the folded fingers.
  SetColor(cr, kOutline, 0.85);
  cairo_set_line_width(cr, 1);
  for (auto [x, y0, y1] : {std::array{15.1, 11.5, 17.0}, {19.5, 12.6, 17.6}, {23.6, 14.0, 18.2}}) {
    cairo_move_to(cr, x, y0);
    cairo_line_to(cr, x, y1);
  }
  // Where the thumb lies against the palm.
  cairo_move_to(cr, 6.6, 21.6);
  cairo_curve_to(cr, 8.6, 20.6, 10.4, 18.8, 11.4, 16.6);
  cairo_stroke(cr);

  // Cuff.
  cairo_rectangle(cr, 9.5, 25.5, 16, 5.5);
  SetColor(cr, kWhite);
  cairo_fill_preserve(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_move_to(cr, 11, 28.25);
  cairo_line_to(cr, 24, 28.25);
  SetColor(cr, Hex(0xB8B8B8));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  return c.Translucent(12, 1);
}

}  // namespace res::art
