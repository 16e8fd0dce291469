// The 52 cards, the empty card, the drop cross and the three bonus badges.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "resources/artwork.h"

namespace res::art {

namespace {

struct SuitLook {
  Rgb ink;   // pips, letters and border
  Rgb tint;  // the card's face
};

SuitLook Look(Suit suit) {
  switch (suit) {
    case Suit::Clubs: return {Hex(0x1A4CBE), Hex(0xE2EAFA)};
    case Suit::Diamonds: return {Hex(0xDC6400), Hex(0xFDEBD5)};
    case Suit::Spades: return {Hex(0x007A36), Hex(0xDCF2E0)};
    case Suit::Hearts: return {Hex(0xCC1423), Hex(0xFBE1E1)};
  }
  return {};
}

std::string ValueText(int value) {
  switch (value) {
    case 11: return "B";
    case 12: return "Q";
    case 13: return "K";
    default: return std::to_string(value);
  }
}

void Pip(cairo_t* cr, Suit suit, double x, double y, double size, bool flipped = false) {
  SuitPath(cr, suit, x, y, size, flipped);
  cairo_fill(cr);
}

// Value and small pip in the top-left; drawn again turned half round for the bottom-right.
void Index(cairo_t* cr, Suit suit, int value) {
  const std::string text = ValueText(value);
  UseFont(cr, Font::SansBold, 14);
  ShowCentred(cr, text, 7.5, 10, text.size() > 1 ? 0.72 : 1.0);
  Pip(cr, suit, 7.5, 22.5, 8.5);
}

// Pip centres of the number cards, in the usual patterns.
constexpr double kLeft = 20.5, kMid = 31, kRight = 41.5;
constexpr double kTop = 13, kBottom = 70, kCentre = 41.5;
constexpr double kRow2 = kTop + (kBottom - kTop) / 3, kRow3 = kTop + 2 * (kBottom - kTop) / 3;

void NumberPips(cairo_t* cr, Suit suit, int value) {
  struct P {
    double x, y;
  };
  std::vector<P> pips;
  auto sides = [&](std::initializer_list<double> rows) {
    for (double y : rows) pips.insert(pips.end(), {{kLeft, y}, {kRight, y}});
  };
  switch (value) {
    case 2: pips = {{kMid, kTop}, {kMid, kBottom}}; break;
    case 3: pips = {{kMid, kTop}, {kMid, kCentre}, {kMid, kBottom}}; break;
    case 4: sides({kTop, kBottom}); break;
    case 5: sides({kTop, kBottom}), pips.push_back({kMid, kCentre}); break;
    case 6: sides({kTop, kCentre, kBottom}); break;
    case 7: sides({kTop, kCentre, kBottom}), pips.push_back({kMid, (kTop + kCentre) / 2}); break;
    case 8:
      sides({kTop, kCentre, kBottom});
      pips.insert(pips.end(), {{kMid, (kTop + kCentre) / 2}, {kMid, (kCentre + kBottom) / 2}});
      break;
    case 9: sides({kTop, kRow2, kRow3, kBottom}), pips.push_back({kMid, kCentre}); break;
    case 10:
      sides({kTop, kRow2, kRow3, kBottom});
      pips.insert(pips.end(), {{kMid, (kTop + kRow2) / 2}, {kMid, (kRow3 + kBottom) / 2}});
      break;
  }
  const double size = value >= 9 ? 10.5 : 12;
  for (const P& p : pips) Pip(cr, suit, p.x, p.y, size, p.y > kCentre + 0.5);
}

void FaceCentre(cairo_t* cr, Suit suit, int value, const SuitLook& look) {
  RoundedRect(cr, 15.5, 8.5, 31, 66, 3);
  SetColor(cr, Mix(look.tint, kWhite, 0.65));
  cairo_fill_preserve(cr);
  SetColor(cr, look.ink);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Pip(cr, suit, kMid, 18, 10);
  Pip(cr, suit, kMid, 65, 10, true);
  UseFont(cr, Font::SerifBold, 34);
  ShowCentred(cr, ValueText(value), kMid, kCentre);
}

// A badge's ground: the whole canvas in one colour, inside a darker rounded frame.
void Badge(cairo_t* cr, int w, int h, Rgb ground, Rgb frame) {
  SetColor(cr, ground);
  cairo_paint(cr);
  RoundedRect(cr, 2, 2, w - 4, h - 4, 5);
  SetColor(cr, frame);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

}  // namespace

Rgb CardBorder(Suit suit) { return Look(suit).ink; }

void DrawCard(cairo_t* cr, Suit suit, int value) {
  const SuitLook look = Look(suit);
  cairo_save(cr);
  RoundedRect(cr, 0.5, 0.5, kCardWidth - 1, kCardHeight - 1, 5);
  SetColor(cr, look.tint);
  cairo_fill_preserve(cr);
  SetColor(cr, look.ink);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  Index(cr, suit, value);
  cairo_save(cr);
  cairo_translate(cr, kCardWidth, kCardHeight);
  cairo_rotate(cr, M_PI);
  Index(cr, suit, value);
  cairo_restore(cr);

  if (value == 1)
    Pip(cr, suit, kMid, kCentre, 32);
  else if (value <= 10)
    NumberPips(cr, suit, value);
  else
    FaceCentre(cr, suit, value, look);
  cairo_restore(cr);
}

Picture Card(Suit suit, int value) {
  Canvas c(kCardWidth, kCardHeight);
  DrawCard(c.cr(), suit, value);
  return c.Keyed(kMagenta, CardBorder(suit));
}

Picture EmptyCard() {
  const Rgb brown = Hex(0x8C5A28);
  Canvas c(kCardWidth, kCardHeight);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 0.5, 0.5, kCardWidth - 1, kCardHeight - 1, 5);
  SetColor(cr, kWhite);
  cairo_fill_preserve(cr);
  SetColor(cr, brown);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return c.Keyed(kMagenta, brown);
}

Picture Cross() {
  Canvas c(33, 34);
  cairo_t* cr = c.cr();
  SetColor(cr, kWhite);
  cairo_paint(cr);
  auto bars = [cr] {
    cairo_move_to(cr, 7, 7.5);
    cairo_line_to(cr, 26, 26.5);
    cairo_move_to(cr, 26, 7.5);
    cairo_line_to(cr, 7, 26.5);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  bars();
  SetColor(cr, Hex(0x9C7444));
  cairo_set_line_width(cr, 8.5);
  cairo_stroke(cr);
  bars();
  SetColor(cr, Hex(0xD8B47E));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  return c.Opaque();
}

Picture SevenBadge() {
  Canvas c(62, 58);
  cairo_t* cr = c.cr();
  Badge(cr, 62, 58, Hex(0xFAD71E), Hex(0xC89B00));
  SetColor(cr, kBlack);
  UseFont(cr, Font::SansBold, 50);
  ShowCentred(cr, "7", 31, 29);
  return c.Opaque();
}

Picture PrimeBadge() {
  Canvas c(62, 58);
  cairo_t* cr = c.cr();
  Badge(cr, 62, 58, Hex(0xC81E1E), Hex(0x8A0E0E));
  SetColor(cr, kWhite);
  UseFont(cr, Font::SerifBold, 48);
  ShowCentred(cr, "P", 31, 29);
  return c.Opaque();
}

Picture ShotGlassBadge() {
  Canvas c(62, 58);
  cairo_t* cr = c.cr();
  Badge(cr, 62, 58, Hex(0x2A5AB4), Hex(0x183C80));

  // A short heavy glass: wide mouth, sides leaning in, thick foot.
  constexpr double kMouth = 12, kBase = 47, kMouthHalf = 15, kFootHalf = 10.5;
  auto half = [](double y) { return kMouthHalf + (kFootHalf - kMouthHalf) * (y - kMouth) / (kBase - kMouth); };
  auto glass = [&](double top, double bottom) {
    cairo_move_to(cr, 31 - half(top), top);
    cairo_line_to(cr, 31 + half(top), top);
    cairo_line_to(cr, 31 + half(bottom), bottom);
    cairo_line_to(cr, 31 - half(bottom), bottom);
    cairo_close_path(cr);
  };
  auto rim = [&](double y, double squash) {
    cairo_save(cr);
    cairo_translate(cr, 31, y);
    cairo_scale(cr, half(y), squash);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  };
  constexpr double kDrink = 21, kFoot = 38;
  glass(kDrink, kFoot);
  SetColor(cr, Hex(0xE8A826));
  cairo_fill(cr);
  rim(kDrink, 2);
  SetColor(cr, Hex(0xF6CF6A));
  cairo_fill(cr);
  glass(kFoot, kBase);
  SetColor(cr, Hex(0xC8DCF5), 0.8);
  cairo_fill(cr);
  glass(kMouth, kBase);
  SetColor(cr, kWhite, 0.18);
  cairo_fill_preserve(cr);
  SetColor(cr, kWhite, 0.95);
  cairo_set_line_width(cr, 1.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  rim(kMouth, 2.2);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // Shine along the left side.
  cairo_move_to(cr, 31 - half(16) + 3, 16);
  cairo_line_to(cr, 31 - half(43) + 3, 43);
  SetColor(cr, kWhite, 0.7);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  return c.Opaque();
}

}  // namespace res::art
