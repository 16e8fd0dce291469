// The 52 cards, the empty card, the drop cross and the three bonus badges.
// Sections: suits and pips, court figures, badges, the cards, the other pictures.
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "resources/artwork.h"

namespace res::art {

namespace {

// ---- suits and pips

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
    case 12: return "D";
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

// The ace's one large pip, shaded, inside a thin oval ring.
void AcePip(cairo_t* cr, Suit suit, const SuitLook& look) {
  Ellipse(cr, kMid, kCentre, 19.5, 25.5);
  SetColor(cr, Mix(look.ink, look.tint, 0.6));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  SuitPath(cr, suit, kMid, kCentre, 30);
  const Rgb light = Mix(look.ink, kWhite, 0.25), dark = Mix(look.ink, kBlack, 0.2);
  cairo_pattern_t* shade = cairo_pattern_create_linear(kMid - 12, kCentre - 15, kMid + 12, kCentre + 15);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.5, look.ink.r, look.ink.g, look.ink.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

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
  // The diamond is the narrowest symbol; a little larger it weighs as much as the others.
  const double size = (value >= 9 ? 10.5 : 12) * (suit == Suit::Diamonds ? 1.12 : 1.0);
  for (const P& p : pips) Pip(cr, suit, p.x, p.y, size, p.y > kCentre + 0.5);
}

// The court cards: a figure in the suit colour inside a pale frame, told apart by what it wears:
// the king a pointed crown and a beard, the queen a pearled coronet and long hair, the jack a
// feathered cap. They stand upright rather than mirrored, as the cards are never turned.
struct Court {
  cairo_t* cr;
  Suit suit;
  Rgb ink, shade, pale;  // full suit colour, a lighter one, and the frame's ground
};

constexpr Rgb kSkin = Hex(0xF7E3CC);
constexpr double kFrameX = 15.5, kFrameY = 8.5, kFrameW = 31, kFrameH = 66;

// ---- court figures

void Fill(cairo_t* cr, Rgb c) {
  SetColor(cr, c);
  cairo_fill(cr);
}

// Fills the current path and outlines it in the suit colour.
void FillOutlined(const Court& c, Rgb fill, double width = 0.8) {
  SetColor(c.cr, fill);
  cairo_fill_preserve(c.cr);
  SetColor(c.cr, c.ink);
  cairo_set_line_width(c.cr, width);
  cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(c.cr);
}

void Dot(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

// Shoulders and robe from the neck at neckY down past the frame, with a light hem.
void Robe(const Court& c, double neckY, double shoulders) {
  cairo_t* cr = c.cr;
  const double x = kMid, bottom = kFrameY + kFrameH + 2;
  cairo_move_to(cr, x - shoulders, bottom);
  cairo_line_to(cr, x - shoulders, neckY + 9);
  cairo_curve_to(cr, x - shoulders, neckY + 3, x - 8, neckY, x - 3.5, neckY);
  cairo_line_to(cr, x + 3.5, neckY);
  cairo_curve_to(cr, x + 8, neckY, x + shoulders, neckY + 3, x + shoulders, neckY + 9);
  cairo_line_to(cr, x + shoulders, bottom);
  cairo_close_path(cr);
  Fill(cr, c.ink);
  cairo_rectangle(cr, x - shoulders, 69.5, 2 * shoulders, 1.6);
  Fill(cr, c.shade);
}

// Sleeves in the lighter colour from both shoulders to the hands, `left` and `right` of the middle at height
// y.
void Arms(const Court& c, double neckY, double shoulders, double left, double right, double y) {
  cairo_t* cr = c.cr;
  for (auto [s, hand] : {std::array{-1.0, left}, {1.0, right}}) {
    cairo_move_to(cr, kMid + s * (shoulders - 2.2), neckY + 6);
    cairo_curve_to(cr, kMid + s * (shoulders - 1), y - 4, kMid + s * (shoulders - 3), y, kMid + hand, y);
  }
  SetColor(cr, c.shade);
  cairo_set_line_width(cr, 3.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Hand(const Court& c, double x, double y) {
  Ellipse(c.cr, x, y, 1.9, 1.7);
  FillOutlined(c, kSkin, 0.6);
}

// A pip in white, for things held and worn in front of the robe.
void WhitePip(const Court& c, double x, double y, double size) {
  SuitPath(c.cr, c.suit, x, y, size);
  Fill(c.cr, kWhite);
}

void Head(const Court& c, double y) {
  Ellipse(c.cr, kMid, y, 5.6, 6.8);
  FillOutlined(c, kSkin);
}

void Eyes(const Court& c, double y) {
  Dot(c.cr, kMid - 2.3, y, 0.8);
  Dot(c.cr, kMid + 2.3, y, 0.8);
  Fill(c.cr, c.ink);
}

void King(const Court& c) {
  cairo_t* cr = c.cr;
  const double x = kMid;
  Robe(c, 41, 14);
  // A sceptre topped by the suit's pip, held in both hands.
  cairo_rectangle(cr, x - 0.9, 52, 1.8, 24);
  FillOutlined(c, kWhite, 0.6);
  WhitePip(c, x, 51, 8.5);
  Arms(c, 41, 14, -2.6, 2.6, 62);
  Hand(c, x - 2.2, 61.5);
  Hand(c, x + 2.2, 64);
  // Ermine collar: white with the suit colour's spots.
  RoundedRect(cr, x - 11.5, 40.5, 23, 4.5, 2.2);
  FillOutlined(c, kWhite, 0.7);
  for (double dx : {-7.5, -2.5, 2.5, 7.5}) Dot(cr, dx + x, 42.75, 0.8);
  Fill(cr, c.ink);
  Head(c, 31);
  Eyes(c, 29.6);
  // Full beard below the eyes, coming to a point on the collar.
  cairo_move_to(cr, x - 5.6, 31.5);
  cairo_curve_to(cr, x - 5.8, 38, x - 3, 43.5, x, 46);
  cairo_curve_to(cr, x + 3, 43.5, x + 5.8, 38, x + 5.6, 31.5);
  cairo_curve_to(cr, x + 4, 35, x + 2, 34.2, x, 34.2);
  cairo_curve_to(cr, x - 2, 34.2, x - 4, 35, x - 5.6, 31.5);
  cairo_close_path(cr);
  Fill(cr, c.ink);
  cairo_move_to(cr, x - 1.6, 36.6);
  cairo_line_to(cr, x + 1.6, 36.6);
  SetColor(cr, kSkin);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // Crown of three points, each with a pearl, on a jewelled band.
  cairo_move_to(cr, x - 7, 25.2);
  cairo_line_to(cr, x - 8.2, 14.5);
  cairo_line_to(cr, x - 3.8, 19.8);
  cairo_line_to(cr, x, 12.5);
  cairo_line_to(cr, x + 3.8, 19.8);
  cairo_line_to(cr, x + 8.2, 14.5);
  cairo_line_to(cr, x + 7, 25.2);
  cairo_close_path(cr);
  FillOutlined(c, c.ink);
  for (auto [px, py] : {std::array{x - 8.2, 14.0}, {x, 12.0}, {x + 8.2, 14.0}}) Dot(cr, px, py, 1.5);
  FillOutlined(c, kWhite, 0.7);
  for (double dx : {-4.0, 0.0, 4.0}) Dot(cr, x + dx, 23, 0.9);
  Fill(cr, kWhite);
}

void Queen(const Court& c) {
  cairo_t* cr = c.cr;
  const double x = kMid;
  // Long hair falling behind the head down onto the shoulders.
  cairo_move_to(cr, x - 7.5, 46);
  cairo_curve_to(cr, x - 10.5, 38, x - 9.5, 21, x, 21);
  cairo_curve_to(cr, x + 9.5, 21, x + 10.5, 38, x + 7.5, 46);
  cairo_close_path(cr);
  Fill(cr, c.ink);
  Robe(c, 42, 12.5);
  // A flower, its blossom the suit's pip, held up before her.
  cairo_move_to(cr, x, 74);
  cairo_curve_to(cr, x - 1, 66, x + 1, 60, x, 54);
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  Ellipse(cr, x + 2.4, 58.5, 2, 1);
  FillOutlined(c, c.shade, 0.5);
  WhitePip(c, x, 52.5, 8);
  Arms(c, 42, 12.5, -2.4, 2.4, 64);
  Hand(c, x - 1.8, 63.5);
  Hand(c, x + 1.8, 65.5);
  // Round neckline with a string of pearls.
  cairo_move_to(cr, x - 4.6, 41.5);
  cairo_curve_to(cr, x - 4.2, 47, x + 4.2, 47, x + 4.6, 41.5);
  cairo_close_path(cr);
  Fill(cr, kSkin);
  for (int i = -2; i <= 2; ++i) Dot(cr, x + i * 1.8, 45.6 - 0.22 * i * i, 0.75);
  Fill(cr, kWhite);
  // Hair locks reach past the neck on both sides.
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, x + s * 5.2, 33);
    cairo_curve_to(cr, x + s * 6.5, 38, x + s * 7.2, 43, x + s * 6.2, 47);
    cairo_line_to(cr, x + s * 8.3, 46.5);
    cairo_curve_to(cr, x + s * 9.5, 40, x + s * 8, 34, x + s * 7, 30);
    cairo_close_path(cr);
  }
  Fill(cr, c.ink);
  Head(c, 32);
  Eyes(c, 31.4);
  // A small closed smile.
  cairo_move_to(cr, x - 1.3, 35.2);
  cairo_curve_to(cr, x - 0.5, 35.9, x + 0.5, 35.9, x + 1.3, 35.2);
  SetColor(cr, c.ink);
  cairo_set_line_width(cr, 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Parted hair across the forehead.
  cairo_move_to(cr, x - 5.7, 30.5);
  cairo_curve_to(cr, x - 5.5, 26.5, x - 3, 25.2, x, 26.6);
  cairo_curve_to(cr, x + 3, 25.2, x + 5.5, 26.5, x + 5.7, 30.5);
  cairo_curve_to(cr, x + 6.5, 24, x + 3, 23.5, x, 23.5);
  cairo_curve_to(cr, x - 3, 23.5, x - 6.5, 24, x - 5.7, 30.5);
  cairo_close_path(cr);
  Fill(cr, c.ink);
  // Coronet: a low band of rounded arches, a pearl on each.
  cairo_move_to(cr, x - 6.5, 25);
  cairo_line_to(cr, x - 6.5, 21);
  cairo_curve_to(cr, x - 6.5, 17.5, x - 2.8, 17.5, x - 2.3, 20);
  cairo_curve_to(cr, x - 2, 15.8, x + 2, 15.8, x + 2.3, 20);
  cairo_curve_to(cr, x + 2.8, 17.5, x + 6.5, 17.5, x + 6.5, 21);
  cairo_line_to(cr, x + 6.5, 25);
  cairo_curve_to(cr, x + 3, 23.8, x - 3, 23.8, x - 6.5, 25);
  cairo_close_path(cr);
  FillOutlined(c, c.shade, 0.8);
  for (auto [px, py] : {std::array{x - 4.5, 17.6}, {x, 15.6}, {x + 4.5, 17.6}}) Dot(cr, px, py, 1.2);
  FillOutlined(c, kWhite, 0.6);
}

void Jack(const Court& c) {
  cairo_t* cr = c.cr;
  const double x = kMid;
  // A halberd at his side, standing taller than he does.
  cairo_rectangle(cr, x + 9.2, 19, 1.6, 60);
  FillOutlined(c, kWhite, 0.6);
  cairo_move_to(cr, x + 10, 13.5);
  cairo_line_to(cr, x + 11.6, 19);
  cairo_line_to(cr, x + 8.4, 19);
  cairo_close_path(cr);
  FillOutlined(c, kWhite, 0.6);
  cairo_move_to(cr, x + 10.8, 20);
  cairo_curve_to(cr, x + 13, 19.5, x + 14.5, 21.5, x + 15.2, 24);
  cairo_curve_to(cr, x + 14, 26, x + 12.5, 27, x + 10.8, 27);
  cairo_close_path(cr);
  FillOutlined(c, c.shade, 0.6);
  Robe(c, 42, 12);
  WhitePip(c, x - 2, 60, 9);
  Arms(c, 42, 12, -4, 10, 56);
  Hand(c, x + 10, 55.5);
  Hand(c, x - 4.5, 56);
  // Collar with a scalloped edge.
  cairo_move_to(cr, x - 9, 42.5);
  for (int i = 0; i < 6; ++i) {
    const double a = x - 9 + 3 * i;
    cairo_curve_to(cr, a, 46.5, a + 3, 46.5, a + 3, 42.5);
  }
  cairo_curve_to(cr, x + 6, 40.5, x - 6, 40.5, x - 9, 42.5);
  cairo_close_path(cr);
  FillOutlined(c, kWhite, 0.7);
  // Short hair, seen at the sides of the face.
  Ellipse(cr, x, 29, 7, 6.5);
  Fill(cr, c.ink);
  Head(c, 32);
  Eyes(c, 31.5);
  cairo_move_to(cr, x - 1.8, 35);
  cairo_curve_to(cr, x - 0.6, 36.3, x + 0.6, 36.3, x + 1.8, 35);
  SetColor(cr, c.ink);
  cairo_set_line_width(cr, 0.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // A plume sweeping back from the cap.
  cairo_move_to(cr, x + 4, 23.5);
  cairo_curve_to(cr, x + 2, 15, x - 6, 10.5, x - 11.5, 12);
  cairo_curve_to(cr, x - 6, 13.5, x - 2, 17.5, x - 1, 23.5);
  cairo_close_path(cr);
  FillOutlined(c, c.shade, 0.8);
  cairo_move_to(cr, x + 1.5, 22.5);
  cairo_curve_to(cr, x, 17, x - 5, 13, x - 10, 12.3);
  SetColor(cr, c.ink);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  // Flat cap worn at a slant, with a band.
  cairo_save(cr);
  cairo_translate(cr, x + 0.8, 24.2);
  cairo_rotate(cr, -0.12);
  Ellipse(cr, 0, 0, 9.2, 3.6);
  FillOutlined(c, c.ink);
  cairo_move_to(cr, -7.5, 1.2);
  cairo_curve_to(cr, -3, 3.4, 3, 3.4, 7.5, 1.2);
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CourtCentre(cairo_t* cr, Suit suit, int value, const SuitLook& look) {
  const Court c{cr, suit, look.ink, Mix(look.ink, kWhite, 0.45), Mix(look.tint, kWhite, 0.7)};
  RoundedRect(cr, kFrameX, kFrameY, kFrameW, kFrameH, 3);
  SetColor(cr, c.pale);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_new_path(cr);
  switch (value) {
    case 11: Jack(c); break;
    case 12: Queen(c); break;
    default: King(c); break;
  }
  cairo_restore(cr);
  RoundedRect(cr, kFrameX, kFrameY, kFrameW, kFrameH, 3);
  SetColor(cr, look.ink);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// ---- badges

// A badge's ground: the whole canvas in one colour, lit from above, inside a darker rounded frame
// with a thin light rim just within it.
void Badge(cairo_t* cr, int w, int h, Rgb ground, Rgb frame) {
  cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, 0, h);
  const Rgb top = Mix(ground, kWhite, 0.22), bottom = Mix(ground, kBlack, 0.08);
  cairo_pattern_add_color_stop_rgb(light, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(light, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, light);
  cairo_paint(cr);
  cairo_pattern_destroy(light);
  RoundedRect(cr, 2, 2, w - 4, h - 4, 5);
  SetColor(cr, frame);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  RoundedRect(cr, 3.5, 3.5, w - 7, h - 7, 4);
  SetColor(cr, kWhite, 0.3);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Text with a soft shadow below and to the right, so it stands off the badge.
void BadgeText(cairo_t* cr, std::string_view text, double cx, double cy, Rgb ink, Rgb shadow) {
  SetColor(cr, shadow, 0.35);
  ShowCentred(cr, text, cx + 1.5, cy + 1.5);
  SetColor(cr, ink);
  ShowCentred(cr, text, cx, cy);
}

}  // namespace

// ---- the cards

void DrawCard(cairo_t* cr, Suit suit, int value) {
  const SuitLook look = Look(suit);
  cairo_save(cr);
  RoundedRect(cr, 0.5, 0.5, kCardWidth - 1, kCardHeight - 1, 5);
  // The face lightens towards the top, as if lit from above.
  cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, kCardHeight);
  const Rgb top = Mix(look.tint, kWhite, 0.55);
  cairo_pattern_add_color_stop_rgb(face, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(face, 1, look.tint.r, look.tint.g, look.tint.b);
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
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
    AcePip(cr, suit, look);
  else if (value <= 10)
    NumberPips(cr, suit, value);
  else
    CourtCentre(cr, suit, value, look);
  cairo_restore(cr);
}

Picture Card(Suit suit, int value) {
  Canvas c(kCardWidth, kCardHeight);
  DrawCard(c.cr(), suit, value);
  // Cards lie on the sand cloth: their round corners fade into it.
  return c.Keyed(kMagenta, TileMean(Tile::Sand), 0.1);
}

// ---- the other pictures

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
  return c.Keyed(kMagenta, TileMean(Tile::Sand), 0.1);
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
  UseFont(cr, Font::SansBold, 50);
  BadgeText(cr, "7", 31, 29, kBlack, Hex(0x8A6A00));
  return c.Opaque();
}

Picture PrimeBadge() {
  Canvas c(62, 58);
  cairo_t* cr = c.cr();
  Badge(cr, 62, 58, Hex(0xC81E1E), Hex(0x8A0E0E));
  UseFont(cr, Font::SerifBold, 48);
  BadgeText(cr, "P", 31, 29, kWhite, Hex(0x400000));
  return c.Opaque();
}

Picture ShotGlassBadge() {
  Canvas c(62, 58);
  cairo_t* cr = c.cr();
  Badge(cr, 62, 58, Hex(0x2A5AB4), Hex(0x183C80));

  // A short heavy glass: wide mouth, sides leaning in, thick foot.
  constexpr double kMouth = 12, kBase = 47, kMouthHalf = 15, kFootHalf = 10.5;
  auto half = [](double y) {
    return kMouthHalf + (kFootHalf - kMouthHalf) * (y - kMouth) / (kBase - kMouth);
  };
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
