// The program's icon: a black spade with a white K on a light-green rounded square,
// laid out anew for each size; the 16 pixel one is set pixel by pixel.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "resources/artwork.h"

namespace res::art {

namespace {

constexpr Rgb kGreenTop = Hex(0xC4EBA6), kGreenBottom = Hex(0x86C86A), kGreenEdge = Hex(0x3F7A2C);
constexpr Rgb kSpade = Hex(0x121212);

struct IconLayout {
  int size;
  double margin, radius, edge;   // the green square
  double spade, spadeY;          // spade height and centre
  double kX, kY, kW, kH, kStem;  // the letter's box and the width of its strokes
  bool shadow;                   // soft shadow and shading, only where there is room for them
};

// Hand-placed per size, so that edges and the letter's stem land on whole pixels.
constexpr IconLayout kLayouts[] = {
    {256, 6, 44, 4, 214, 129, 98, 66, 64, 82, 20, true},
    {48, 1, 9, 1.5, 41, 24.5, 19, 13, 10, 13, 3, false},
    {32, 0.5, 6, 1, 28, 16.2, 13, 9, 6.5, 9, 2, false},
};

// The 16 pixel icon; '#' spade, 'k' letter, 'g' green, 'e' edge, '+' green shine,
// 'd' and 's' the spade's half-covered edge pixels (darker and lighter), ' ' transparent.
constexpr const char* kIcon16[16] = {
    " eeeeeeeeeeeeee ", "e+++++s##s+++++e", "e++++s####s++++e", "egggs######sggge",
    "eggs########sgge", "egs###k##k###sge", "egd###k#k####dge", "eg####kk######ge",
    "eg####k#k#####ge", "egd###k##k###dge", "egs##########sge", "eggs##g##g##sgge",
    "egggggs##sggggge", "eggggs####sgggge", "egggd######dggge", " eeeeeeeeeeeeee ",
};

// A K of a stem and two straight arms, cut off square at the letter's box.
void Letter(cairo_t* cr, const IconLayout& l) {
  const double s = l.kStem;
  cairo_save(cr);
  cairo_rectangle(cr, l.kX, l.kY, l.kW, l.kH);
  cairo_clip(cr);
  SetColor(cr, kWhite);
  cairo_rectangle(cr, l.kX, l.kY, s, l.kH);
  cairo_fill(cr);
  cairo_set_line_width(cr, s * 1.02);
  cairo_move_to(cr, l.kX + s * 0.5, l.kY + l.kH * 0.68);
  cairo_line_to(cr, l.kX + l.kW + s * 0.4, l.kY - s * 0.2);
  cairo_move_to(cr, l.kX + s * 0.8 + l.kW * 0.14, l.kY + l.kH * 0.42);
  cairo_line_to(cr, l.kX + l.kW + s * 0.3, l.kY + l.kH + s * 0.3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void PixelIcon(cairo_t* cr) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Rgb green = Mix(kGreenTop, kGreenBottom, y / 15.0);
      Rgb c;
      switch (kIcon16[y][x]) {
        case '#': c = kSpade; break;
        case 'k': c = kWhite; break;
        case 'g': c = green; break;
        case '+': c = Mix(green, kWhite, 0.3); break;
        case 'e': c = kGreenEdge; break;
        case 'd': c = Mix(kSpade, green, 0.35); break;
        case 's': c = Mix(kSpade, green, 0.65); break;
        default: continue;
      }
      cairo_rectangle(cr, x, y, 1, 1);
      SetColor(cr, c);
      cairo_fill(cr);
    }
}

}  // namespace

void DrawIcon(cairo_t* cr, int size) {
  cairo_save(cr);
  if (size == 16) {
    PixelIcon(cr);
    cairo_restore(cr);
    return;
  }
  IconLayout l = kLayouts[0];
  for (const IconLayout& candidate : kLayouts)
    if (candidate.size == size) l = candidate;
  if (l.size != size) {
    // Any other size: scale the largest layout.
    const double k = size / 256.0;
    l = {size,        l.margin * k, l.radius * k, std::max(1.0, l.edge * k),
         l.spade * k, l.spadeY * k, l.kX * k,     l.kY * k,
         l.kW * k,    l.kH * k,     l.kStem * k,  size >= 96};
  }
  const double side = size - 2 * l.margin;
  RoundedRect(cr, l.margin + l.edge / 2, l.margin + l.edge / 2, side - l.edge, side - l.edge, l.radius);
  cairo_pattern_t* green = cairo_pattern_create_linear(0, 0, 0, size);
  cairo_pattern_add_color_stop_rgb(green, 0, kGreenTop.r, kGreenTop.g, kGreenTop.b);
  cairo_pattern_add_color_stop_rgb(green, 1, kGreenBottom.r, kGreenBottom.g, kGreenBottom.b);
  cairo_set_source(cr, green);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(green);
  SetColor(cr, kGreenEdge);
  cairo_set_line_width(cr, l.edge);
  cairo_stroke(cr);
  if (l.shadow) {
    // A sheen over the upper half of the square.
    cairo_save(cr);
    RoundedRect(cr, l.margin + l.edge, l.margin + l.edge, side - 2 * l.edge, side - 2 * l.edge,
                l.radius - l.edge / 2);
    cairo_clip(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, l.margin, 0, size * 0.55);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    cairo_restore(cr);
  }

  const double cx = size / 2.0;
  if (l.shadow) {
    // A soft shadow below the spade: a few widening copies, each faint.
    for (int i = 4; i >= 1; --i) {
      SuitPath(cr, Suit::Spades, cx + size * 0.012, l.spadeY + size * 0.02, l.spade + i * size * 0.006);
      SetColor(cr, Hex(0x1E4A12), 0.07);
      cairo_fill(cr);
    }
  }
  SuitPath(cr, Suit::Spades, cx, l.spadeY, l.spade);
  if (l.shadow) {
    cairo_pattern_t* ink = cairo_pattern_create_linear(cx - l.spade * 0.4, l.spadeY - l.spade * 0.5,
                                                       cx + l.spade * 0.3, l.spadeY + l.spade * 0.2);
    cairo_pattern_add_color_stop_rgb(ink, 0, 0.3, 0.3, 0.32);
    cairo_pattern_add_color_stop_rgb(ink, 1, kSpade.r, kSpade.g, kSpade.b);
    cairo_set_source(cr, ink);
    cairo_fill(cr);
    cairo_pattern_destroy(ink);
  } else {
    SetColor(cr, kSpade);
    cairo_fill(cr);
  }

  Letter(cr, l);
  cairo_restore(cr);
}

Picture Icon(int size) {
  Canvas c(size, size);
  DrawIcon(c.cr(), size);
  return c.Translucent();
}

}  // namespace res::art
