// Shared drawing tools of the picture files: colours, a cairo canvas that turns into a Picture,
// text placement and the four suit symbols.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

#include "resources/pictures.h"

namespace res {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// 0xRRGGBB.
constexpr Rgb Hex(std::uint32_t rgb) {
  return {double((rgb >> 16) & 255) / 255.0, double((rgb >> 8) & 255) / 255.0, double(rgb & 255) / 255.0};
}
// t = 0 gives a, t = 1 gives b.
constexpr Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// std::lround for v >= 0, inline: pixel loops call it for every channel. The fraction v - int(v) is exact,
// so halves round up exactly as lround rounds them.
constexpr int RoundNonNegative(double v) {
  const int i = int(v);
  return i + (v - i >= 0.5 ? 1 : 0);
}
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kBlack{0, 0, 0};
// The surround that the window leaves out of most keyed pictures.
constexpr Rgb kMagenta = Hex(0xFF00FF);
// The title bar behind the window's buttons and small icon.
constexpr Rgb kTitleBar = Hex(0x804040);

void SetColor(cairo_t* cr, Rgb c, double alpha = 1);
// Adds an ellipse centred at (x, y) to the path as a sub-path of its own.
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry);

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  // The picture's size; its pixels are DrawingScale() times as many each way, under a scaled context.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Opaque: whatever was left uncovered comes out black.
  Picture Opaque() const;
  // Pixels covered at least minAlpha are blended over fringe, so edges fade towards a colour
  // of the picture's own choosing; all others become key. No other pixel equals key.
  Picture Keyed(Rgb key, Rgb fringe, double minAlpha = 0.5) const;
  // Straight alpha, for cursors and icons.
  Picture Translucent(int hotX = 0, int hotY = 0) const;

 private:
  template <class Pixel>
  Picture Convert(bool alpha, Pixel pixel) const;

  int width_, height_;
  int scale_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Rounded rectangle path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

enum class Font { Sans, SansBold, SerifBold };
void UseFont(cairo_t* cr, Font font, double size);
// Shows text with its ink centred on (cx, cy); squeeze < 1 narrows it.
void ShowCentred(cairo_t* cr, std::string_view text, double cx, double cy, double squeeze = 1);
double TextWidth(cairo_t* cr, std::string_view text);

enum class Suit { Clubs = 1, Diamonds = 2, Spades = 3, Hearts = 4 };
// Adds the suit symbol, `size` high and centred on (cx, cy), to the path; upside down when flipped.
// Every part winds the same way, so a plain fill gives their union.
void SuitPath(cairo_t* cr, Suit suit, double cx, double cy, double size, bool flipped = false);

}  // namespace res
