// Tests of the text engine: layout numbers the window depends on, where ink lands, blending and clipping.
// Sections: layout, ink, faces, caches.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

FontSpec Font(int height, bool bold, int orientation = 0) {
  FontSpec f;
  f.height = height;
  f.bold = bold;
  f.orientation = orientation;
  return f;
}

// A pixel buffer with guard rows above and below, to catch writes outside it.
struct Canvas {
  // Guards are whole rows, so a write above or below the picture lands in owned memory and can be
  // checked. A write past the left or right edge lands in a neighbouring row and shows up as a
  // wrong pixel there.
  static constexpr int kGuard = 8;
  int w, h;
  std::uint32_t fill;
  std::vector<std::uint32_t> store;

  Canvas(int width, int height, std::uint32_t background = kWhite)
      : w(width),
        h(height),
        fill(background),
        store(std::size_t(width) * (height + 2 * kGuard), background) {}

  // Points kGuard rows into the store: at width 60 that is element 480, and row -1 is still valid
  // memory.
  std::uint32_t* Pixels() { return store.data() + std::size_t(kGuard) * w; }
  // Takes y from -kGuard to h + kGuard - 1, so guard rows can be read too. The guard is added
  // before the cast, while the sum is still a signed int.
  std::uint32_t At(int x, int y) const { return store[std::size_t(y + kGuard) * w + x]; }
  TRect All() const { return {0, 0, w, h}; }

  void Draw(const TRect& clip, int x, int y, const FontSpec& f, const std::u32string& text,
            std::uint32_t rgb = 0) {
    TextEngine::Get().Draw(Pixels(), w, clip, x, y, f, text, rgb);
  }

  bool GuardsIntact() const {
    // One y checks two rows: as y goes from -8 to -1, h - 1 - y goes from h + 7 down to h, the
    // rows below the picture.
    for (int y = -kGuard; y < 0; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) != fill || At(x, h - 1 - y) != fill) return false;
    return true;
  }

  // Bounding box of changed pixels inside the buffer; empty when nothing changed.
  TRect Ink() const {
    // Starts as an inside-out box that the first changed pixel turns into a real one. Right and
    // Bottom are exclusive: a single pixel at (3, 5) gives {3, 5, 4, 6}. With no change the box
    // stays inside out and is returned as the zero rectangle. Ink painted in the fill colour does
    // not count.
    TRect r{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) != fill)
          r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r.Empty() ? TRect{} : r;
  }
};

// ---- layout

TEST(TextEngineTest, MetricsAndWidthsTheLayoutDependsOn) {
  struct Case {
    int height;
    bool bold;
    std::u32string text;
    int width;
    int line_height;
  };
  const Case cases[] = {
      {19, true, U"lb4", 28, 22},
      {19, true, U"BS", 27, 22},
      {19, true, U"GS", 28, 22},
      {24, true, U"PRIMZAHLEN", 157, 28},
  };
  for (const Case& c : cases) {
    // Width and line height are measured along and across the text, so a quarter turn must not
    // swap or change them.
    for (int orientation : {0, 900}) {
      SCOPED_TRACE(std::to_string(c.height) + "px orientation " + std::to_string(orientation) + " \"" +
                   U32ToUtf8(c.text) + "\"");
      FontSpec f = Font(c.height, c.bold, orientation);
      EXPECT_EQ(TextEngine::Get().Width(f, c.text), c.width);
      EXPECT_EQ(TextEngine::Get().Metrics(f).height, c.line_height);
    }
  }
  // Ascent and descent add up to 23 here while the line height is 22, so none of the three may be
  // derived from the other two.
  FontMetrics m = TextEngine::Get().Metrics(Font(19, true));
  EXPECT_EQ(m.ascent, 18);
  EXPECT_EQ(m.descent, 5);
}

TEST(TextEngineTest, WidthIsTheSumOfAdvancesWithoutKerning) {
  FontSpec f = Font(24, false);
  TextEngine& te = TextEngine::Get();
  EXPECT_EQ(te.Width(f, U""), 0);
  // Pairs that fonts commonly kern closer together; with kerning applied, the pair would measure
  // less than its two letters.
  for (const std::u32string& pair : {std::u32string(U"AV"), std::u32string(U"To"), std::u32string(U"LT")}) {
    EXPECT_EQ(te.Width(f, pair), te.Width(f, pair.substr(0, 1)) + te.Width(f, pair.substr(1)))
        << U32ToUtf8(pair);
  }
}

// ---- ink

TEST(TextEngineTest, BlackTextInksOnlyItsCellAndSitsOnTheBaseline) {
  FontSpec f = Font(19, true);
  FontMetrics m = TextEngine::Get().Metrics(f);
  int width = TextEngine::Get().Width(f, U"lb4");
  Canvas c(80, 50, 0x80FFFFFFu);  // half-transparent white: alpha must survive
  c.Draw(c.All(), 10, 12, f, U"lb4");

  TRect ink = c.Ink();
  ASSERT_FALSE(ink.Empty());
  // Intersecting with the cell leaves the box unchanged only when the ink lies wholly inside the
  // cell.
  EXPECT_EQ(ink.Intersect(Bounds(10, 12, width, m.height)), ink);
  // Bottom is exclusive: with an ascent of 18 the box ends at 30, and the last inked row is 29.
  EXPECT_EQ(ink.Bottom, 12 + m.ascent);  // no descenders: the ink ends on the baseline
  std::uint32_t darkest = 0xFF;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      std::uint32_t p = c.At(x, y);
      ASSERT_EQ(p >> 24, 0x80u);
      // Equal colour bytes mean grey smoothing; coverage taken per colour stripe would tint the
      // edges.
      ASSERT_TRUE((p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == ((p >> 16) & 0xFF));
      darkest = std::min(darkest, p & 0xFF);
    }
  }
  EXPECT_EQ(darkest, 0u);  // solid stems are fully covered
}

TEST(TextEngineTest, BlendsEachChannelByCoverage) {
  FontSpec f = Font(16, false);
  const std::u32string text = U"Wave&9";
  // Black on white leaves 255 - coverage in every channel.
  Canvas coverage(90, 30);
  coverage.Draw(coverage.All(), 2, 4, f, text);

  const std::uint32_t bg = 0x40102030u, rgb = 0x00C08040u;
  Canvas c(90, 30, bg);
  c.Draw(c.All(), 2, 4, f, text, 0xFF000000u | rgb);  // the high byte of the colour is ignored
  int partial = 0;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      // Recovers the coverage from the black-on-white picture, so the expected blend below needs
      // no second rasteriser. Both draws must use the same origin, font and text.
      unsigned a = 255 - (coverage.At(x, y) & 0xFF);
      partial += a > 0 && a < 255;
      // The top byte comes from the background; drawing leaves it alone.
      std::uint32_t want = bg & 0xFF000000u;
      for (int shift : {0, 8, 16}) {
        unsigned s = (rgb >> shift) & 255, d = (bg >> shift) & 255;
        // Adding 127 rounds to the nearest value. Red 192 over 16 at coverage 1 gives 4256 + 127 =
        // 4383, and 4383 / 255 = 17, where plain division would give 16. Coverage 0 returns the
        // background exactly and 255 the text colour.
        want |= ((s * a + d * (255 - a) + 127) / 255) << shift;
      }
      ASSERT_EQ(c.At(x, y), want) << x << "," << y;
    }
  }
  EXPECT_GT(partial, 0);  // anti-aliased, not just on/off
}

// A clipped draw must equal the unclipped picture cut to the clip, and touch nothing else.
TEST(TextEngineTest, ClipsToTheClipRectAndTheBuffer) {
  struct Case {
    const char* what;
    int x, y;
    TRect clip;
    int orientation;
  };
  const int w = 60, h = 40;
  // Draw receives a row width but no buffer height. The oversized clips therefore reach past the
  // left, top and right edges, while their bottom stays at h.
  const Case cases[] = {
      {"off the top-left", -25, -9, {0, 0, w, h}, 0},
      {"off the right and bottom", w - 20, h - 10, {0, 0, w, h}, 0},
      {"clip wider than the buffer, left", -25, 20, {-100, -100, w + 100, h}, 0},
      {"clip wider than the buffer, top-right", w - 30, -9, {-100, -100, w + 100, h}, 0},
      {"upward, clip wider than the buffer", w - 8, 30, {-100, -100, w + 100, h}, 900},
      {"inner clip rect", 3, 8, {12, 10, 30, 19}, 0},
      {"empty clip", 3, 8, {20, 10, 20, 30}, 0},
      {"upward off the top-left", -6, 30, {0, 0, w, h}, 900},
      {"upward off the bottom-right", w - 10, h + 20, {0, 0, w, h}, 900},
      {"upward inner clip rect", 20, 38, {22, 5, 32, 25}, 900},
  };
  const int margin = 100;  // the reference canvas holds the whole text around the same origin
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontSpec f = Font(19, true, c.orientation);
    Canvas ref(w + 2 * margin, h + 2 * margin);
    ref.Draw(ref.All(), c.x + margin, c.y + margin, f, U"Kolu Wg");
    Canvas out(w, h);
    out.Draw(c.clip, c.x, c.y, f, U"Kolu Wg");

    EXPECT_TRUE(out.GuardsIntact());
    // What may change is the clip cut to the buffer: {-100, -100, 160, 40} becomes {0, 0, 60, 40}.
    // Outside it the pixels must still be white.
    TRect visible = c.clip.Intersect(out.All());
    bool any = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint32_t want = visible.Contains(x, y) ? ref.At(x + margin, y + margin) : kWhite;
        ASSERT_EQ(out.At(x, y), want) << x << "," << y;
        any |= want != kWhite;
      }
    }
    // Guards against a case passing because its text missed the visible area altogether. The
    // zero-width clip is exempt.
    if (!visible.Empty()) {
      EXPECT_TRUE(any) << "the case should show part of the text";
    }
  }
}

TEST(TextEngineTest, UpwardTextIsTheStraightPictureTurnedCounterClockwise) {
  FontSpec straight = Font(19, true), up = Font(19, true, 900);
  const std::u32string text = U"Pq7";
  int width = TextEngine::Get().Width(straight, text);
  FontMetrics m = TextEngine::Get().Metrics(straight);

  // The canvas is exactly one text cell, so every (u, v) compared below exists in it.
  Canvas a(width, m.height);
  a.Draw(a.All(), 0, 0, straight, text);
  ASSERT_EQ(a.Ink().Intersect(a.All()), a.Ink());

  const int x = 7, y = 60;
  Canvas b(40, 70);
  b.Draw(b.All(), x, y, up, text);
  // The turned cell grows upward from y and to the right from x, so its width is the line height
  // and its height the text width. Straight pixel (0, 0) lands on (7, 59).
  EXPECT_EQ(b.Ink().Intersect(Bounds(x, y - width, m.height, width)), b.Ink());
  // Straight pixel (u, v) goes to (x + v, y - 1 - u): the first letter at the bottom, tops to the left.
  for (int v = 0; v < m.height; ++v)
    for (int u = 0; u < width; ++u) ASSERT_EQ(b.At(x + v, y - 1 - u), a.At(u, v)) << u << "," << v;
}

// ---- faces

TEST(TextEngineTest, EachStyleAndFamilyGetsItsOwnFace) {
  std::vector<FontSpec> fonts;
  for (bool bold : {false, true}) {
    for (bool italic : {false, true}) {
      FontSpec f = Font(20, bold);
      f.italic = italic;
      fonts.push_back(f);
    }
  }
  fonts.push_back(Font(21, false));
  FontSpec other = Font(20, false);
  other.name = "Liberation Mono";
  fonts.insert(fonts.begin() + 1, other);  // next to the same size and style in Arial
  auto picture = [](const FontSpec& f) {
    Canvas c(60, 30);
    c.Draw(c.All(), 2, 2, f, U"Hag");
    return c.store;
  };
  std::vector<std::vector<std::uint32_t>> first;
  for (const FontSpec& f : fonts) first.push_back(picture(f));
  // Compares each pair once. Two equal pictures would mean that two specs had been served by the
  // same face.
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(first[i], first[j]) << i << " vs " << j;
  }
  // Draws again in reverse, so the faces are fetched after different neighbours than the first
  // time; a lookup that ignored part of the spec could return the previous face.
  for (std::size_t i = fonts.size(); i-- > 0;) EXPECT_EQ(picture(fonts[i]), first[i]) << i;
}

TEST(TextEngineTest, UnknownFontNameStillDrawsWithASansFont) {
  FontSpec f = Font(18, false);
  f.name = "No Such Font Family 7f3a";
  // The replacement depends on the fonts installed, so the checks are relations between the
  // numbers and not exact values.
  FontMetrics m = TextEngine::Get().Metrics(f);
  EXPECT_GT(m.ascent, 0);
  EXPECT_GT(m.height, m.ascent);
  int width = TextEngine::Get().Width(f, U"Hello");
  EXPECT_GT(width, 0);
  Canvas c(100, 40);
  c.Draw(c.All(), 5, 5, f, U"Hello");
  EXPECT_FALSE(c.Ink().Empty());
  EXPECT_EQ(c.Ink().Intersect(Bounds(5, 5, width, m.height)), c.Ink());
}

TEST(TextEngineTest, DegenerateInputsDrawNothing) {
  Canvas c(30, 20);
  TextEngine& te = TextEngine::Get();
  // These two go straight to the engine because Canvas::Draw passes its own buffer and width.
  te.Draw(nullptr, 30, c.All(), 0, 0, Font(16, false), U"x", 0);
  te.Draw(c.Pixels(), 0, c.All(), 0, 0, Font(16, false), U"x", 0);
  c.Draw(c.All(), 0, 0, Font(16, false), U"");
  c.Draw(c.All(), 0, 0, Font(0, false), U"x");
  c.Draw(c.All(), 0, 0, Font(-5, true), U"x");
  EXPECT_TRUE(c.Ink().Empty());
  EXPECT_TRUE(c.GuardsIntact());
  // Heights of zero or less must measure as nothing too, so that layout and drawing agree.
  EXPECT_EQ(te.Width(Font(0, false), U"abc"), 0);
  EXPECT_EQ(te.Metrics(Font(-3, false)).height, 0);
}

// ---- caches

TEST(TextEngineTest, CachesMeasureWithoutRenderingAndRenderOnce) {
  FontSpec f = Font(31, true);  // a size no other test uses
  const std::u32string text = U"cache";
  TextEngine& te = TextEngine::Get();
  // The engine and its counters are shared by the whole test program, so only differences between
  // snapshots mean anything.
  TextStats before = te.Stats();
  te.Width(f, text);
  TextStats measured = te.Stats();
  EXPECT_EQ(measured.glyph_renders, before.glyph_renders);
  EXPECT_EQ(measured.glyph_loads - before.glyph_loads, 4u);  // c, a, h, e: each once

  Canvas c(120, 40);
  c.Draw(c.All(), 0, 0, f, text);
  TextStats drawn = te.Stats();
  EXPECT_EQ(drawn.glyph_renders - measured.glyph_renders, 4u);
  // Measuring does not keep what drawing needs: the first draw loads each of the four glyphs once
  // more to render it.
  EXPECT_EQ(drawn.glyph_loads - measured.glyph_loads, 4u);

  // Drawing again, turned, and measuring again all come from the caches and give the same picture.
  Canvas again(120, 40);
  again.Draw(again.All(), 0, 0, f, text);
  // Compared before the turned text is painted over the same canvas.
  EXPECT_EQ(again.store, c.store);
  FontSpec turned = f;
  turned.orientation = 900;
  // Turned text must reuse the straight glyphs and the same open face; the counters below would
  // rise if orientation were part of either cache key.
  te.Draw(again.Pixels(), again.w, again.All(), 0, 39, turned, text, 0);
  te.Width(f, text);
  TextStats after = te.Stats();
  EXPECT_EQ(after.glyph_renders, drawn.glyph_renders);
  EXPECT_EQ(after.glyph_loads, drawn.glyph_loads);
  EXPECT_EQ(after.faces_opened, drawn.faces_opened);
}

}  // namespace
}  // namespace plat
