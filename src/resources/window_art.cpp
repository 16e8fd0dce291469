// The window's own pictures: title-bar icon and buttons, the rules, the row of aces, the logo.
// Sections: the title bar, the rules, the aces, the logo, the dot.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "resources/artwork.h"

namespace res::art {

// ---- the title bar

namespace {

// The caller's sign only adds lines to the path. The white 2.6 pen and the stroke that paints them
// are set here, so both buttons share one look.
Picture RoundButton(Rgb light, Rgb dark, void (*sign)(cairo_t*)) {
  Canvas c(25, 25);
  cairo_t* cr = c.cr();
  // Radius 11.5 around 12.5 spans 1 to 24; the rim's 1 px pen reaches 0.5 and 24.5, just inside
  // the 25 px canvas.
  cairo_arc(cr, 12.5, 12.5, 11.5, 0, 2 * M_PI);
  cairo_pattern_t* shade = cairo_pattern_create_radial(9, 8, 1, 12.5, 12.5, 12);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, shade);
  // The circle stays in the path for the rim. The stroke below then clears it, so the sign starts
  // from an empty path and the disc is not outlined again in white.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(shade);
  SetColor(cr, Mix(dark, kBlack, 0.45));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  SetColor(cr, kWhite);
  cairo_set_line_width(cr, 2.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  sign(cr);
  cairo_stroke(cr);
  return c.Keyed(kMagenta, kTitleBar, 8 / 255.0);
}

// Splits at any whitespace and yields no empty words, so the line breaks can be chosen afresh for
// each font size.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

Picture TitleIcon() {
  Canvas c(32, 32);
  SetColor(c.cr(), kTitleBar);
  cairo_paint(c.cr());
  DrawIcon(c.cr(), 32);
  return c.Opaque();
}

// Two diagonals centred on 12.5. The lambda must stay without captures, since RoundButton takes a
// plain function pointer.
Picture CloseButton() {
  return RoundButton(Hex(0xF26A5A), Hex(0xB41E1E), [](cairo_t* cr) {
    cairo_move_to(cr, 8.5, 8.5);
    cairo_line_to(cr, 16.5, 16.5);
    cairo_move_to(cr, 16.5, 8.5);
    cairo_line_to(cr, 8.5, 16.5);
  });
}

// The bar runs 5 px to either side of the centre and lies 3 px below it.
Picture MinimizeButton() {
  return RoundButton(Hex(0x6AA0F2), Hex(0x1E4CB4), [](cairo_t* cr) {
    cairo_move_to(cr, 7.5, 15.5);
    cairo_line_to(cr, 17.5, 15.5);
  });
}

// ---- the rules

Picture Rules() {
  // The same size as Image2's bounds in the window layout; change both together.
  constexpr int kW = 214, kH = 253;
  constexpr double kMarginX = 8, kMarginY = 8;
  const std::vector<std::string> words = Words(
      "Es müssen Karten gleicher Farbe auf die Assen gezogen werden. Ergibt der Wert der gerade "
      "besetzten Zeile eine Primzahl, eine Schnapszahl, oder lässt er sich ohne Rest durch 7 teilen, "
      "erhält man Bonuspunkte.");
  const std::string scores[3][2] = {{"Primzahl", "50"}, {"durch 7 teilbar", "35"}, {"Schnapszahl", "22"}};

  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  SetColor(cr, Hex(0xFFF8E1));
  cairo_paint(cr);

  // The largest size at which the paragraph and the score lines fit.
  const double width = kW - 2 * kMarginX;
  // These outlive the loop: the drawing below uses the size, line height and line breaks of the
  // last pass.
  double size = 15, lineHeight = 0, total = 0;
  std::vector<std::vector<std::size_t>> lines;
  // Tries sizes from 15 down in quarter steps and breaks the lines anew each time. At 15 a line is
  // round(19.5) = 20 high and 237 are available, so (lines + 3.6) * 20 fits with up to 8 lines.
  for (;; size -= 0.25) {
    UseFont(cr, Font::Sans, size);
    const double space = TextWidth(cr, " ");
    lines.assign(1, {});
    double x = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const double w = TextWidth(cr, words[i]);
      // An empty line takes its word even if that is wider than the column, so no line stays
      // empty. The comma keeps the reset of x under the same condition.
      if (!lines.back().empty() && x + space + w > width) lines.emplace_back(), x = 0;
      x += (lines.back().empty() ? 0 : space) + w;
      lines.back().push_back(i);
    }
    lineHeight = std::round(size * 1.3);
    // The 3.6 stands for the three score lines and the 0.6 line of space above them; it has to
    // follow any change to either.
    total = (lines.size() + 3.6) * lineHeight;
    // The limit of 8 ends the search even when the text is still too tall.
    if (total <= kH - 2 * kMarginY || size <= 8) break;
  }

  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // Centres the block in the height left by the margins. The ascent is added because cairo places
  // text by its baseline, not its top.
  double baseline = std::round(kMarginY + (kH - 2 * kMarginY - total) / 2 + fe.ascent);
  const Rgb ink = Hex(0x2E2418);
  SetColor(cr, ink);
  const double space = TextWidth(cr, " ");
  for (std::size_t l = 0; l < lines.size(); ++l) {
    double used = 0;
    for (std::size_t i : lines[l]) used += TextWidth(cr, words[i]);
    // Justified: the spare width goes between the words; the last line keeps plain spaces.
    const bool last = l + 1 == lines.size();
    // With 198 to fill, five words that use 170 leave 28 for four gaps, 7 each. A line of one word
    // has no gap to divide by and takes the plain space.
    const double gap = last || lines[l].size() < 2 ? space : (width - used) / double(lines[l].size() - 1);
    double x = kMarginX;
    for (std::size_t i : lines[l]) {
      const double w = TextWidth(cr, words[i]);
      cairo_move_to(cr, x, baseline);
      cairo_show_text(cr, words[i].c_str());
      // Matches the bare word only; with punctuation attached it would lose its underline.
      if (words[i] == "Zeile") {
        const double thick = std::max(1.0, std::round(size * 0.07));
        cairo_rectangle(cr, x, baseline + std::round(size * 0.15), w, thick);
        cairo_fill(cr);
      }
      x += w + gap;
    }
    baseline += lineHeight;
  }

  // Scores: labels, then "=" and the numbers each in their own column.
  baseline += std::round(lineHeight * 0.6);
  double labels = 0;
  // Measured while the regular face is still selected, the one the labels are drawn in.
  for (const auto& s : scores) labels = std::max(labels, TextWidth(cr, s[0]));
  const double equals = kMarginX + labels + space, number = equals + TextWidth(cr, "=") + space;
  for (const auto& s : scores) {
    // Needed on every pass, because the row before left the bold face selected.
    UseFont(cr, Font::Sans, size);
    cairo_move_to(cr, kMarginX, baseline);
    cairo_show_text(cr, s[0].c_str());
    cairo_move_to(cr, equals, baseline);
    cairo_show_text(cr, "=");
    UseFont(cr, Font::SansBold, size);
    cairo_move_to(cr, number, baseline);
    cairo_show_text(cr, s[1].c_str());
    baseline += lineHeight;
  }
  return c.Opaque();
}

// ---- the aces

Picture Aces() {
  // Cards stand 63 px apart: the fourth starts at 189 and has the remaining 62 px.
  Canvas c(251, 83);
  cairo_t* cr = c.cr();
  const Suit suits[] = {Suit::Clubs, Suit::Diamonds, Suit::Spades, Suit::Hearts};
  for (int i = 0; i < 4; ++i) {
    // Without save and restore the shifts would add up, and the third card would land at 189
    // instead of 126.
    cairo_save(cr);
    cairo_translate(cr, i * 63, 0);
    DrawCard(cr, suits[i], 1);
    cairo_restore(cr);
  }
  // Washed out: white laid over the cards only.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // ATOP keeps the alpha already there: black on a card becomes 60 percent white, while empty
  // pixels stay empty.
  SetColor(cr, kWhite, 0.6);
  cairo_paint(cr);
  // Shown on the green cloth during the intro.
  return c.Keyed(kWhite, TileMean(Tile::Green), 0.1);
}

// ---- the logo

Picture Logo() {
  constexpr int kW = 302, kH = 115;
  constexpr double kOutline = 9, kShadow = 4;
  const char* letters[] = {"K", "O", "L", "U"};
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();

  // Fit the word, with tight letters whose outlines merge, into the box.
  double size = 120, tracking = 0;
  cairo_text_extents_t ink{};
  // Adds the word to the current path without painting it. It reads tracking by reference, so each
  // call uses the spacing of the current size.
  auto word = [&](double x, double y) {
    for (const char* l : letters) {
      cairo_move_to(cr, x, y);
      cairo_text_path(cr, l);
      cairo_text_extents_t e;
      cairo_text_extents(cr, l, &e);
      x += e.x_advance + tracking;
    }
  };
  for (;; size -= 1) {
    UseFont(cr, Font::SansBold, size);
    tracking = -0.05 * size;
    cairo_new_path(cr);
    word(0, 0);
    double x0, y0, x1, y1;
    // Measured with the word at the origin, so x0 and y0 are the offsets of the ink from the pen
    // position; the centring below subtracts them.
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    ink = {x0, y0, x1 - x0, y1 - y0, 0, 0};
    // The pen adds half its width on each side, 9 in all, and the shadow 4 more. That leaves the
    // letters at most 283 by 96.
    if (ink.width + kOutline + kShadow <= kW - 6 && ink.height + kOutline + kShadow <= kH - 6) break;
  }
  // Drops the measured word, which would otherwise be painted at the origin along with the shadow.
  cairo_new_path(cr);
  const double x = std::round((kW - kShadow - ink.width) / 2 - ink.x_bearing);
  const double y = std::round((kH - kShadow - ink.height) / 2 - ink.y_bearing);

  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  word(x + kShadow, y + kShadow);
  SetColor(cr, Hex(0x1C3014));
  cairo_set_line_width(cr, kOutline);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  // The whole word is one path: all outlines are stroked first and the white fill then covers
  // their inner half. No letter's outline cuts into its neighbour, and 4.5 px stay visible
  // outside.
  word(x, y);
  SetColor(cr, Hex(0x24401C));
  cairo_stroke_preserve(cr);
  cairo_pattern_t* white =
      cairo_pattern_create_linear(0, y + ink.y_bearing, 0, y + ink.y_bearing + ink.height);
  cairo_pattern_add_color_stop_rgb(white, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(white, 1, 0.9, 0.92, 0.88);
  cairo_set_source(cr, white);
  cairo_fill(cr);
  cairo_pattern_destroy(white);
  return c.Keyed(Hex(0x00FF00), TileMean(Tile::Green), 0.05);
}

// ---- the dot

Picture Dot() {
  // A single flat colour, so the picture looks the same when stretched.
  Canvas c(5, 5);
  SetColor(c.cr(), Hex(0xA0A0A0));
  cairo_paint(c.cr());
  return c.Opaque();
}

}  // namespace res::art
