// The two mouse pointers: a brown-orange arrow and a pointing hand with a white cuff, each set
// pixel by pixel with a dark outline, so they stay crisp and show on every background.
#include <algorithm>
#include <cstring>

#include "resources/artwork.h"

namespace res::art {

namespace {

constexpr Rgb kOutline = Hex(0x2A160A);

// Paints a pixel map: each character names a colour (through `colour`, which also sees the row,
// for shading), a space leaves the pixel clear. A faint shadow falls one pixel down and right.
template <std::size_t N, class Colour>
void PaintMap(cairo_t* cr, const char* const (&rows)[N], Colour colour) {
  auto covered = [&rows](int x, int y) {
    return y >= 0 && x >= 0 && std::size_t(y) < N && std::size_t(x) < std::strlen(rows[y]) &&
           rows[y][x] != ' ';
  };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (!covered(x, y) && covered(x - 1, y - 1)) {
        cairo_rectangle(cr, x, y, 1, 1);
        SetColor(cr, kBlack, 0.3);
        cairo_fill(cr);
      }
  for (int y = 0; y < int(N); ++y)
    for (int x = 0; rows[y][x]; ++x)
      if (rows[y][x] != ' ') {
        cairo_rectangle(cr, x, y, 1, 1);
        SetColor(cr, colour(rows[y][x], y));
        cairo_fill(cr);
      }
}

// 'X' outline, 'h' the lit left edge, 'o' the body, darkening downwards. The tip is the hot spot.
constexpr const char* kArrow[] = {
    "X",         "XX",        "XhX",        "XhoX",        "XhooX",        "XhoooX",        "XhooooX",
    "XhoooooX",  "XhooooooX", "XhoooooooX", "XhooooooooX", "XhoooooooooX", "XhooooooooooX", "XhooooooXXXXXX",
    "XhoooXooX", "XhooXXooX", "XhoX  XooX", "XhX   XooX",  "XX     XooX",  "X      XooX",   "        XX",
};

// 'X' outline, 'o' skin, 's' creases, 'w' cuff, 'c' the cuff's seam. The fingertip holds the hot spot (12,
// 1).
constexpr const char* kHand[] = {
    "           XXX",
    "          XoooX",
    "          XoooX",
    "          XoooX",
    "          XoooX",
    "          XoooX",
    "          XoooXXXX",
    "          XoooXoooXXXX",
    "          XoooXoooXoooXXX",
    "          XoooXoooXoooXooX",
    "      XXXXXoooXoooXoooXooX",
    "     XooooXoooXoooXoooXooX",
    "    XooooosooosooosooosooX",
    "    XoooosoooooooooooooooX",
    "     XoooosooooooooooooooX",
    "      XooooooooooooooooooX",
    "       XoooooooooooooooooX",
    "        XoooooooooooooooX",
    "        XoooooooooooooooX",
    "         XoooooooooooooX",
    "         XXXXXXXXXXXXXXX",
    "         XwwwwwwwwwwwwwX",
    "         XwwwwwwwwwwwwwX",
    "         XcccccccccccccX",
    "         XwwwwwwwwwwwwwX",
    "         XXXXXXXXXXXXXXX",
};

}  // namespace

Picture ArrowCursor() {
  Canvas c(32, 32);
  PaintMap(c.cr(), kArrow, [](char ch, int y) {
    switch (ch) {
      case 'h': return Hex(0xFFC27A);
      case 'o': return Mix(Hex(0xF29A3E), Hex(0xB85A18), y / 20.0);
      default: return kOutline;
    }
  });
  return c.Translucent(0, 0);
}

Picture HandCursor() {
  Canvas c(32, 32);
  PaintMap(c.cr(), kHand, [](char ch, int) {
    switch (ch) {
      case 'o': return Hex(0xF8D2A6);
      case 's': return Hex(0xD49A68);
      case 'w': return kWhite;
      case 'c': return Hex(0xB4B4B4);
      default: return kOutline;
    }
  });
  return c.Translucent(12, 1);
}

}  // namespace res::art
