// The program's icon: a black spade with a white K on a light-green rounded square,
// laid out anew for each size so that the small ones stay crisp.
#include <algorithm>
#include <cmath>

#include "resources/artwork.h"

namespace res::art {

namespace {

struct IconLayout {
  int size;
  double margin, radius, edge;  // the green square
  double spade, spadeY;         // spade height and centre
  double kX, kY, kHeight, kStroke;  // the letter's box, top-left corner
};

// Hand-placed per size; coordinates of the small ones sit on the pixel grid.
constexpr IconLayout kLayouts[] = {
    {256, 6, 44, 4, 212, 130, 97, 70, 80, 19},
    {48, 1, 9, 1.5, 40, 24.5, 19, 14, 13, 3.4},
    {32, 0.5, 6, 1, 27, 16.3, 12.7, 9.5, 8.5, 2.3},
    {16, 0, 3, 1, 15, 8.2, 6, 4, 5, 1.2},
};

const IconLayout& LayoutFor(int size) {
  for (const IconLayout& l : kLayouts)
    if (l.size == size) return l;
  return kLayouts[0];
}

void Letter(cairo_t* cr, const IconLayout& l) {
  const double w = l.kHeight * 0.78, s = l.kStroke;
  cairo_save(cr);
  cairo_rectangle(cr, l.kX, l.kY, w, l.kHeight);
  cairo_clip(cr);
  SetColor(cr, kWhite);
  cairo_rectangle(cr, l.kX, l.kY, s, l.kHeight);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_width(cr, s * 0.95);
  cairo_move_to(cr, l.kX + s * 0.5, l.kY + l.kHeight * 0.66);
  cairo_line_to(cr, l.kX + w + s * 0.2, l.kY - s * 0.2);
  cairo_move_to(cr, l.kX + s * 0.9 + w * 0.12, l.kY + l.kHeight * 0.4);
  cairo_line_to(cr, l.kX + w + s * 0.2, l.kY + l.kHeight + s * 0.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void DrawIcon(cairo_t* cr, int size) {
  IconLayout l = LayoutFor(size);
  if (l.size != size) {
    // Any other size: scale the largest layout.
    const double k = size / 256.0;
    l = {size, l.margin * k, l.radius * k, std::max(1.0, l.edge * k), l.spade * k, l.spadeY * k,
         l.kX * k, l.kY * k, l.kHeight * k, l.kStroke * k};
  }
  const double side = size - 2 * l.margin;
  cairo_save(cr);
  RoundedRect(cr, l.margin + l.edge / 2, l.margin + l.edge / 2, side - l.edge, side - l.edge, l.radius);
  cairo_pattern_t* green = cairo_pattern_create_linear(0, 0, 0, size);
  cairo_pattern_add_color_stop_rgb(green, 0, 0.74, 0.9, 0.62);
  cairo_pattern_add_color_stop_rgb(green, 1, 0.56, 0.8, 0.44);
  cairo_set_source(cr, green);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(green);
  SetColor(cr, Hex(0x4E8A3A));
  cairo_set_line_width(cr, l.edge);
  cairo_stroke(cr);

  SuitPath(cr, Suit::Spades, size / 2.0, l.spadeY, l.spade);
  SetColor(cr, Hex(0x101010));
  cairo_fill(cr);
  Letter(cr, l);
  cairo_restore(cr);
}

Picture Icon(int size) {
  Canvas c(size, size);
  DrawIcon(c.cr(), size);
  return c.Translucent();
}

}  // namespace res::art
