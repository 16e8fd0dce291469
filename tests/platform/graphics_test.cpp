// The window layer's drawing on bitmaps: pens, brushes and patterns, lines, flood fill, blits,
// pixels and clipping, and text, also turned upward.
// Sections: pens and brushes, lines and fills, copies, text.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A tile whose every pixel differs from its neighbours, so that a misplaced copy shows.
TColor TileColor(int x, int y) { return RGB(x * 2, y * 2, (x + y) % 256); }

// Paints through the canvas's own brush and leaves it solid, without a bitmap and in colour `c`. A
// test that wants a pattern, a clear brush or another colour has to set it after this call.
void Clear(TBitmap& bm, TColor c) {
  bm.Canvas().Brush.Style = bsSolid;
  bm.Canvas().Brush.Bitmap = nullptr;
  bm.Canvas().Brush.Color = c;
  bm.Canvas().FillRect({0, 0, bm.Width(), bm.Height()});
}

// The bounding box of the pixels that differ from `bg`.
TRect Ink(TBitmap& bm, TColor bg) {
  // Starts inside out, so the first differing pixel sets all four sides; a bitmap without any
  // returns this inverted box. Right and Bottom are exclusive: a lone pixel at (4, 5) gives {4, 5,
  // 5, 6}.
  TRect r{1 << 30, 1 << 30, -1, -1};
  for (int y = 0; y < bm.Height(); ++y)
    for (int x = 0; x < bm.Width(); ++x)
      if (bm.Canvas().Pixel(x, y) != bg) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r;
}

}  // namespace

// ---- pens and brushes

TEST(LayerCanvasTest, AWidePenOnARectangleCoversExactlyTheOuterPixels) {
  // Even, odd and mixed sizes; at 7x7 the frame leaves a single inner pixel, (3, 3).
  for (auto [w, h] : {std::pair{10, 10}, std::pair{20, 13}, std::pair{7, 7}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    for (bool filled : {false, true}) {
      TBitmap bm(w, h);
      Clear(bm, clWhite);
      TCanvas& c = bm.Canvas();
      c.Pen.Width = 3;
      c.Pen.Color = clRed;
      c.Brush.Style = filled ? bsSolid : bsClear;
      c.Brush.Color = clBlue;
      // Right and bottom are exclusive, so at w = 10 the outline runs along columns 1 and 8. A pen
      // 3 wide adds one pixel on either side, which gives columns 0 to 2 and 7 to 9: the frame
      // reaches the bitmap's border and nothing is cut off.
      c.Rectangle(1, 1, w - 1, h - 1);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
          ASSERT_EQ(c.Pixel(x, y), edge ? clRed : filled ? clBlue : clWhite) << x << "," << y;
        }
    }
  }
}

TEST(LayerCanvasTest, APatternBrushTilesFromTheCanvasOriginWithPartTilesAtTheFarEdges) {
  TBitmap tile(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) tile.Canvas().SetPixel(x, y, TileColor(x, y));
  // No multiple of the tile: three whole tiles and 7 columns across, two whole tiles and 43 rows
  // down.
  TBitmap bm(307, 243);
  Clear(bm, clBlack);
  TCanvas& c = bm.Canvas();
  c.Brush.Bitmap = &tile;
  c.FillRect({0, 0, 307, 243});
  for (int y = 0; y < 243; ++y)
    for (int x = 0; x < 307; ++x) ASSERT_EQ(c.Pixel(x, y), TileColor(x % 100, y % 100)) << x << "," << y;

  // A fill that starts elsewhere still lines up with the origin.
  Clear(bm, clBlack);
  // Clear has taken the pattern off the brush, so it is set again.
  c.Brush.Bitmap = &tile;
  c.FillRect({150, 120, 307, 243});
  // The tile pixel is the canvas position modulo 100: (150, 120) shows (50, 20). A pattern that
  // began at the fill's own corner would show (0, 0) here.
  EXPECT_EQ(c.Pixel(150, 120), TileColor(50, 20));
  EXPECT_EQ(c.Pixel(306, 242), TileColor(6, 42));
  EXPECT_EQ(c.Pixel(149, 120), clBlack);

  // The origin is the canvas's own, not the surface's.
  TBitmap surface(60, 60);
  Surface s{surface.Pixels(), 60, 60, 60};
  // Canvas (0, 0) lies at surface (10, 20), while the clip is the whole surface. Surface (15, 27)
  // is therefore canvas (5, 7) and shows that tile pixel; a pattern tied to the surface would show
  // (15, 27).
  TCanvas shifted(s, {10, 20}, {0, 0, 60, 60});
  shifted.Brush.Bitmap = &tile;
  shifted.FillRect({0, 0, 30, 30});
  EXPECT_EQ(PixelToColor(surface.PixelAt(10, 20)), TileColor(0, 0));
  EXPECT_EQ(PixelToColor(surface.PixelAt(15, 27)), TileColor(5, 7));
  // Just left of the fill. The surface was never cleared, so this also relies on a new bitmap
  // being white.
  EXPECT_EQ(PixelToColor(surface.PixelAt(9, 20)), clWhite);
}

TEST(LayerCanvasTest, FillRectPixelAndClipRectStayInsideTheirBounds) {
  TBitmap bm(12, 10);
  Clear(bm, clWhite);
  TCanvas& c = bm.Canvas();
  EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 12, 10}));
  c.Brush.Color = clRed;
  c.FillRect({2, 3, 7, 9});
  c.FillRect({-5, -5, 1, 1});  // only its inside part
  c.FillRect({11, 9, 40, 40});
  c.SetPixel(-1, 4, clBlue);  // outside: nothing
  c.SetPixel(12, 4, clBlue);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      // The two overhanging fills leave one pixel each, in opposite corners: (0, 0) and (11, 9).
      bool in = (x >= 2 && x < 7 && y >= 3 && y < 9) || (x == 0 && y == 0) || (x == 11 && y == 9);
      ASSERT_EQ(c.Pixel(x, y), in ? clRed : clWhite) << x << "," << y;
    }
  // Reading outside the bitmap gives black, not the colour of the nearest pixel, which is red
  // here.
  EXPECT_EQ(c.Pixel(-1, 0), clBlack);
  EXPECT_EQ(c.Pixel(0, 10), clBlack);

  // A canvas limited to part of a surface draws nowhere else, in its own coordinates.
  TBitmap surface(40, 30);
  Surface s{surface.Pixels(), 40, 30, 40};
  TCanvas part(s, {10, 5}, {12, 8, 30, 20});
  // The clip is passed in surface coordinates and reported in the canvas's own: {12, 8, 30, 20}
  // less the origin (10, 5).
  EXPECT_EQ(part.ClipRect(), (TRect{2, 3, 20, 15}));
  part.Brush.Color = clRed;
  part.FillRect({0, 0, 100, 100});
  EXPECT_EQ(Ink(surface, clWhite), (TRect{12, 8, 30, 20}));
}

// ---- lines and fills

TEST(LayerCanvasTest, LineToLeavesOutItsEndPoint) {
  const struct {
    int x0, y0, x1, y1;
  } lines[] = {{2, 5, 12, 5}, {12, 5, 2, 5}, {4, 1, 4, 9}, {1, 1, 9, 9}, {9, 2, 3, 6}};
  for (const auto& l : lines) {
    SCOPED_TRACE(testing::Message() << l.x0 << "," << l.y0 << " -> " << l.x1 << "," << l.y1);
    TBitmap bm(16, 12);
    Clear(bm, clWhite);
    TCanvas& c = bm.Canvas();
    c.Pen.Color = clBlack;
    c.MoveTo(l.x0, l.y0);
    c.LineTo(l.x1, l.y1);
    // The pen moves to the end point although that pixel stays unpainted.
    EXPECT_EQ(c.PenPos(), (TPoint{l.x1, l.y1}));
    EXPECT_EQ(c.Pixel(l.x0, l.y0), clBlack);
    EXPECT_EQ(c.Pixel(l.x1, l.y1), clWhite);
    int inked = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) inked += c.Pixel(x, y) == clBlack;
    // One pixel for each step along the longer axis, the end left out: (9, 2) to (3, 6) goes 6
    // across and 4 down and inks 6. The count has to come before the next LineTo, which adds ink.
    EXPECT_EQ(inked, std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0)));
    // Drawn on, the next segment meets this one without a gap.
    c.LineTo(l.x1 + 1, l.y1);
    EXPECT_EQ(c.Pixel(l.x1, l.y1), clBlack);
  }
}

TEST(LayerCanvasTest, FloodFillOfASurfaceColourStopsAtEveryOtherColour) {
  TBitmap bm(20, 16);
  Clear(bm, clWhite);
  TCanvas& c = bm.Canvas();
  c.Pen.Color = clBlack;
  // Keeps the rectangle's inside white, so that the flood fill below has a surface to spread over.
  c.Brush.Style = bsClear;
  c.Rectangle(3, 3, 15, 12);
  c.Brush.Style = bsSolid;
  c.Brush.Color = clBlue;
  c.FillRect({8, 6, 10, 8});  // an island inside
  c.Brush.Color = clRed;
  c.FloodFill(5, 5, clWhite, fsSurface);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      bool frame = ((x == 3 || x == 14) && y >= 3 && y < 12) || ((y == 3 || y == 11) && x >= 3 && x < 15);
      bool island = x >= 8 && x < 10 && y >= 6 && y < 8;
      bool inside = x > 3 && x < 14 && y > 3 && y < 11;
      TColor want = frame ? clBlack : island ? clBlue : inside ? clRed : clWhite;
      ASSERT_EQ(c.Pixel(x, y), want) << x << "," << y;
    }
  c.Brush.Color = clGreen;
  c.FloodFill(5, 5, clWhite, fsSurface);  // not white there any more: nothing
  EXPECT_EQ(c.Pixel(5, 5), clRed);
  // From outside, the fill goes round the frame to the far corner, and the red inside stays as it
  // was.
  c.FloodFill(0, 0, clWhite, fsSurface);
  EXPECT_EQ(c.Pixel(19, 15), clGreen);
  EXPECT_EQ(c.Pixel(5, 5), clRed);
}

// ---- copies

TEST(LayerCanvasTest, DrawAndStretchDrawCopyOrLeaveOutTheTransparentColour) {
  TBitmap pic(2, 2);
  pic.Canvas().SetPixel(0, 0, clRed);
  pic.Canvas().SetPixel(1, 0, clGreen);
  pic.Canvas().SetPixel(0, 1, clBlue);  // the bottom-left: the transparent colour
  pic.Canvas().SetPixel(1, 1, clBlue);
  EXPECT_EQ(pic.TransparentColor(), clBlue);

  TBitmap bm(10, 10);
  Clear(bm, clWhite);
  TCanvas& c = bm.Canvas();
  c.Draw(3, 4, pic);
  EXPECT_EQ(c.Pixel(3, 4), clRed);
  EXPECT_EQ(c.Pixel(4, 5), clBlue);
  EXPECT_EQ(c.Pixel(5, 4), clWhite);

  Clear(bm, clWhite);
  // Without a last argument Draw follows this setting; an explicit false, as below, copies the
  // blue pixels too.
  pic.SetTransparent(true);
  c.Draw(3, 4, pic);
  EXPECT_EQ(c.Pixel(4, 4), clGreen);
  EXPECT_EQ(c.Pixel(3, 5), clWhite);
  EXPECT_EQ(c.Pixel(4, 5), clWhite);
  c.Draw(3, 4, pic, false);
  EXPECT_EQ(c.Pixel(4, 5), clBlue);

  Clear(bm, clWhite);
  // The 2x2 picture fills 6x4 pixels, so each of its pixels becomes a block 3 wide and 2 high: red
  // from x = 2, green from x = 5, blue from y = 4.
  c.StretchDraw({2, 2, 8, 6}, pic, false);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      TColor want = x < 2 || x >= 8 || y < 2 || y >= 6 ? clWhite : y >= 4 ? clBlue : x < 5 ? clRed : clGreen;
      ASSERT_EQ(c.Pixel(x, y), want) << x << "," << y;
    }
  Clear(bm, clWhite);
  c.StretchDraw({2, 2, 8, 6}, pic);
  EXPECT_EQ(c.Pixel(2, 5), clWhite);
  EXPECT_EQ(c.Pixel(7, 2), clGreen);
  c.Draw(8, 8, pic, false);  // half outside: clipped
  EXPECT_EQ(c.Pixel(9, 9), clBlue);
}

// ---- text

TEST(LayerCanvasTest, TextIsMeasuredAndDrawnInItsCellAlsoTurnedUpward) {
  TBitmap bm(120, 120);
  TCanvas& c = bm.Canvas();
  c.Font.SetName("Arial");
  c.Font.SetHeight(19);
  c.Font.SetStyle(fsBold);
  EXPECT_EQ(c.TextExtent("lb4"), (TPoint{28, 22}));
  EXPECT_EQ(c.TextWidth("lb4"), 28);
  EXPECT_EQ(c.TextHeight("lb4"), 22);
  EXPECT_EQ(c.TextWidth(""), 0);

  Clear(bm, clWhite);
  c.Brush.Style = bsClear;
  c.TextOut(10, 20, "lb4");
  TRect ink = Ink(bm, clWhite);
  // The intersection equals the ink only if no glyph pixel lies outside the cell.
  EXPECT_EQ(ink.Intersect(Bounds(10, 20, 28, 22)), ink);
  EXPECT_GT(ink.Width(), ink.Height());
  // The pen advances by the text's width, 10 + 28, and keeps its height.
  EXPECT_EQ(c.PenPos(), (TPoint{38, 20}));

  c.Font.SetOrientation(900);
  EXPECT_EQ(c.TextExtent("lb4"), (TPoint{28, 22})) << "the same numbers turned";
  Clear(bm, clWhite);
  c.Brush.Style = bsClear;
  c.TextOut(30, 100, "lb4");
  ink = Ink(bm, clWhite);
  // Turned text starts at the cell's bottom left and runs upward: 28 pixels up from y = 100 and 22
  // to the right of x = 30, which is {30, 72, 52, 100}.
  EXPECT_EQ(ink.Intersect({30, 100 - 28, 30 + 22, 100}), ink);
  EXPECT_GT(ink.Height(), ink.Width());

  // A solid brush fills the whole cell behind the glyphs.
  Clear(bm, clWhite);
  c.Brush.Style = bsSolid;
  c.Brush.Color = clYellow;
  c.TextOut(30, 100, "lb4");
  // The cell's first and last pixels are yellow; the next column and the row above are not.
  EXPECT_EQ(c.Pixel(30, 72), clYellow);
  EXPECT_EQ(c.Pixel(51, 99), clYellow);
  EXPECT_EQ(c.Pixel(52, 99), clWhite);
  EXPECT_EQ(c.Pixel(30, 71), clWhite);
  c.Font.SetOrientation(0);
  Clear(bm, clWhite);
  // Clear has turned the brush white, which would hide the cell.
  c.Brush.Color = clYellow;
  c.TextOut(10, 20, "lb4");
  EXPECT_EQ(c.Pixel(10, 20), clYellow);
  // The last pixel of the upright cell: 10 + 28 - 1 and 20 + 22 - 1.
  EXPECT_EQ(c.Pixel(37, 41), clYellow);
  EXPECT_EQ(c.Pixel(38, 41), clWhite);
  EXPECT_EQ(c.Pixel(37, 42), clWhite);
}
