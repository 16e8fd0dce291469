// The layer at a device scale above 1: canvas operations give exact blocks of device pixels, pixel tables
// are drawn as blocks, text keeps its layout, pictures and cursors are drawn at their scaled size, and
// input in device pixels reaches the controls in window pixels.
// Sections: drawing at a scale, input, a change of scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <memory>
#include <string>
#include <vector>

#include "controls/radio.h"
#include "controls/xbutton.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "resources/load.h"
#include "support/scale_guard.h"

namespace {

// A bitmap of `w` x `h` window pixels at scale `s`, drawn on by `draw`.
std::unique_ptr<TBitmap> Drawn(int s, int w, int h, const std::function<void(TCanvas&)>& draw) {
  ScaleGuard guard(s);
  auto bm = std::make_unique<TBitmap>(w, h);
  EXPECT_EQ(bm->Scale(), s);
  draw(bm->Canvas());
  return bm;
}

// Whether every s x s block of `big` is the pixel of `small` it stands for.
::testing::AssertionResult Blocks(const TBitmap& small, const TBitmap& big) {
  const int s = big.Scale();
  if (big.DeviceWidth() != small.Width() * s || big.DeviceHeight() != small.Height() * s)
    return ::testing::AssertionFailure() << "size";
  for (int y = 0; y < big.DeviceHeight(); ++y)
    for (int x = 0; x < big.DeviceWidth(); ++x)
      if (big.PixelAt(x, y) != small.PixelAt(x / s, y / s))
        return ::testing::AssertionFailure() << "device pixel " << x << "," << y << " is " << std::hex
                                             << big.PixelAt(x, y) << ", not " << small.PixelAt(x / s, y / s);
  return ::testing::AssertionSuccess();
}

// A 1x pattern with a pixel of its own colour at every place.
const TBitmap& Pattern() {
  static TBitmap* pat = [] {
    ScaleGuard guard(1);
    auto* p = new TBitmap(5, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) p->Canvas().SetPixel(x, y, RGB(40 * x, 80 * y, 200));
    return p;
  }();
  return *pat;
}

}  // namespace

// ---- drawing at a scale

TEST(ScaleTest, CanvasOperationsAreExactBlocksOfTheirOneTimesPixels) {
  struct Case {
    const char* name;
    std::function<void(TCanvas&)> draw;
  };
  const std::vector<Case> cases = {
      {"fill and frame with a wide pen",
       [](TCanvas& c) {
         c.Brush.Color = clBlue;
         c.FillRect({0, 0, 30, 20});
         c.Pen.Width = 3;
         c.Pen.Color = clRed;
         c.Brush.Color = clWhite;
         c.Rectangle(2, 3, 25, 17);
       }},
      {"a rounded frame and a filled ellipse",
       [](TCanvas& c) {
         c.Brush.Color = clWhite;
         c.FillRect({0, 0, 30, 20});
         c.RoundRect(0, 0, 30, 20, 5, 5);
         c.Brush.Color = clRed;
         c.Pen.Width = 2;
         c.Ellipse(6, 4, 22, 15);
       }},
      {"lines of pen widths 1 and 2",
       [](TCanvas& c) {
         c.Brush.Color = clWhite;
         c.FillRect({0, 0, 30, 20});
         c.MoveTo(1, 1);
         c.LineTo(28, 17);
         c.Pen.Width = 2;
         c.Pen.Color = clBlue;
         c.MoveTo(27, 2);
         c.LineTo(3, 15);
       }},
      {"pixels and a flood fill that follows them",
       [](TCanvas& c) {
         c.Brush.Color = clWhite;
         c.FillRect({0, 0, 30, 20});
         for (int i = 0; i < 20; ++i) c.SetPixel(10 + (i % 3), i, clBlack);
         c.Brush.Color = clRed;
         c.FloodFill(2, 2, clWhite, fsSurface);
         c.Brush.Color = clBlue;
         c.FloodFill(20, 5, clBlack, fsBorder);
       }},
      {"a pattern brush from the canvas origin, and a transparent pixel table",
       [](TCanvas& c) {
         c.Brush.Bitmap = &Pattern();
         c.FillRect({3, 1, 29, 19});
         c.Brush.Bitmap = nullptr;
         ScaleGuard one(1);
         TBitmap table(4, 4);
         table.Canvas().Brush.Color = clGreen;
         table.Canvas().FillRect({0, 0, 4, 4});
         table.Canvas().SetPixel(1, 2, clRed);
         table.Canvas().SetPixel(0, 3, clFuchsia);
         table.SetTransparent(true);
         c.Draw(5, 6, table);
         c.StretchDraw({10, 4, 18, 16}, table);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto one = Drawn(1, 30, 20, k.draw);
    for (int s : {2, 3}) {
      SCOPED_TRACE(s);
      EXPECT_TRUE(Blocks(*one, *Drawn(s, 30, 20, k.draw)));
    }
  }
}

TEST(ScaleTest, ACanvasReadsAndClipsInWindowPixels) {
  ScaleGuard guard(2);
  TBitmap bm(10, 8);
  TCanvas& c = bm.Canvas();
  EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 10, 8}));
  c.Brush.Color = clRed;
  c.FillRect({4, 3, 5, 4});
  EXPECT_EQ(c.Pixel(4, 3), clRed);
  EXPECT_EQ(c.Pixel(5, 3), clWhite);
  EXPECT_EQ(bm.LastChange(), (TRect{4, 3, 5, 4}));
  // The bottom-left device pixel gives the transparent colour.
  c.SetPixel(0, 7, clBlue);
  EXPECT_EQ(bm.TransparentColor(), clBlue);
  // Copied bitmaps keep their scale, and with it their pixels.
  TBitmap copy;
  copy.Assign(bm);
  EXPECT_EQ(copy.Scale(), 2);
  EXPECT_TRUE(Blocks(*Drawn(1, 10, 8,
                            [](TCanvas& k) {
                              k.Brush.Color = clRed;
                              k.FillRect({4, 3, 5, 4});
                              k.SetPixel(0, 7, clBlue);
                            }),
                     copy));
}

TEST(ScaleTest, TextKeepsItsLayoutAndIsDrawnFinely) {
  auto write = [](TCanvas& c) {
    c.Brush.Color = clWhite;
    c.FillRect({0, 0, 200, 40});
    c.Brush.Style = bsClear;
    c.Font.SetName("Liberation Sans");
    c.Font.SetHeight(19);
    c.Font.SetStyle(fsBold);
    c.TextOut(5, 8, "Gesamt 58");
  };
  auto one = Drawn(1, 200, 40, write);
  auto two = Drawn(2, 200, 40, write);
  TPoint e1, e2;
  Drawn(1, 1, 1, [&](TCanvas& c) {
    write(c);
    e1 = c.TextExtent("Gesamt 58");
  });
  Drawn(2, 1, 1, [&](TCanvas& c) {
    write(c);
    e2 = c.TextExtent("Gesamt 58");
  });
  EXPECT_EQ(e1, e2);
  // The ink lies where the 1x ink lies, to within a window pixel each way, and has finer edges: some
  // 2 x 2 block is not uniform.
  auto ink = [](const TBitmap& bm) {
    const int s = bm.Scale();
    TRect r{1 << 30, 1 << 30, -1, -1};
    for (int y = 0; y < bm.DeviceHeight(); ++y)
      for (int x = 0; x < bm.DeviceWidth(); ++x)
        if ((bm.PixelAt(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          r.Left = std::min(r.Left, x / s), r.Top = std::min(r.Top, y / s);
          r.Right = std::max(r.Right, x / s + 1), r.Bottom = std::max(r.Bottom, y / s + 1);
        }
    return r;
  };
  const TRect a = ink(*one), b = ink(*two);
  ASSERT_GT(a.Width(), 60);
  EXPECT_LE(std::abs(a.Left - b.Left), 1);
  EXPECT_LE(std::abs(a.Right - b.Right), 1);
  EXPECT_LE(std::abs(a.Top - b.Top), 1);
  EXPECT_LE(std::abs(a.Bottom - b.Bottom), 1);
  EXPECT_FALSE(Blocks(*one, *two));
}

TEST(ScaleTest, PicturesAndCursorsAreDrawnAtTheirScaledSize) {
  ScaleGuard guard(2);
  TBitmap card;
  ASSERT_TRUE(LoadBitmap(card, "k11"));
  TBitmap small;
  small.SetScale(1);
  ASSERT_TRUE(LoadBitmap(small, "k11"));
  EXPECT_EQ(card.Width(), small.Width());
  EXPECT_EQ(card.DeviceWidth(), 2 * small.Width());
  EXPECT_EQ(card.Scale(), 2);
  const plat::CursorImage hand = LoadCursor("hand");
  ScaleGuard back(1);
  const plat::CursorImage hand1 = LoadCursor("hand");
  EXPECT_EQ(hand.width, 2 * hand1.width);
  EXPECT_EQ(hand.hotX, 2 * hand1.hotX);
  EXPECT_EQ(hand.hotY, 2 * hand1.hotY);
}

TEST(ScaleTest, PixelTableControlsAreExactBlocks) {
  // Each control painted by itself on a keyed bitmap, at 1x and 2x.
  auto paint = [](int s, const std::function<TControl*(TForm*)>& make) {
    ScaleGuard guard(s);
    InitApplication(std::make_unique<plat::HeadlessBackend>());
    TForm* form = Application->CreateForm<TForm>();
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    TControl* c = make(form);
    auto bm = std::make_unique<TBitmap>(c->Width(), c->Height());
    bm->Canvas().Brush.Color = clFuchsia;
    bm->Canvas().FillRect({0, 0, c->Width(), c->Height()});
    if (c->IsWinControl())
      static_cast<TWinControl*>(c)->PaintWindow(bm->Canvas());
    else
      c->Paint(bm->Canvas());
    DoneApplication();
    return bm;
  };
  auto radio = [](TForm* form) {
    auto* r = Create<TRadio>(form);
    r->SetParent(form);
    r->SetChecked(true);
    r->SetPointColor(trcGreen);
    r->SetBrightGround(true);
    return static_cast<TControl*>(r);
  };
  auto button = [](TForm* form) {
    auto* b = Create<TXButton>(form);
    b->SetParent(form);
    b->SetBounds(10, 10, 75, 25);
    b->SetCaption("");
    return static_cast<TControl*>(b);
  };
  EXPECT_TRUE(Blocks(*paint(1, radio), *paint(2, radio))) << "radio dot";
  EXPECT_TRUE(Blocks(*paint(1, button), *paint(2, button))) << "button";
}

// ---- input

TEST(ScaleTest, InputInDevicePixelsReachesControlsInWindowPixels) {
  ScaleGuard guard(2);
  auto b = std::make_unique<plat::HeadlessBackend>();
  plat::HeadlessBackend* hb = b.get();
  InitApplication(std::move(b));
  TForm* form = Application->CreateForm<TForm>();
  form->SetClientWidth(100);
  form->SetClientHeight(80);
  auto* target = Create<TPanel>(form);
  target->SetParent(form);
  target->SetBounds(40, 30, 10, 10);
  TPoint got{-1, -1};
  target->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { got = {x, y}; };
  form->Show();
  form->SetWindowPos(20, 10);
  Application->ProcessMessages();
  EXPECT_EQ(hb->WindowPos(), (TPoint{40, 20}));
  EXPECT_EQ(hb->FrameWidth(), 200);
  EXPECT_EQ(hb->FrameHeight(), 160);
  EXPECT_EQ(Screen->Width(), 1280);
  hb->ClickClient(43, 35);
  while (hb->Pending()) {
    Application->ProcessMessages();
    if (hb->Pending()) Application->WaitMessage();
  }
  EXPECT_EQ(got, (TPoint{3, 5}));
  TPoint p;
  GetCursorPos(p);
  EXPECT_EQ(p, (TPoint{20 + 43, 10 + 35}));
  // The window manager's move area, given in window pixels, reaches it in device pixels, at either scale.
  form->SetMoveArea(Bounds(0, 0, 100, 10), {Bounds(40, 2, 10, 5)});
  struct Case {
    int x, y;
    bool moves;
  } cases[] = {{39, 9, true},  {39, 10, false}, {0, 0, true},  {99, 0, true}, {100, 0, false},
               {40, 2, false}, {49, 6, false},  {50, 6, true}, {45, 7, true}};
  for (const Case& c : cases) EXPECT_EQ(hb->InMoveArea(c.x, c.y), c.moves) << c.x << ", " << c.y;
  hb->Rescale(1);
  Application->ProcessMessages();
  for (const Case& c : cases) EXPECT_EQ(hb->InMoveArea(c.x, c.y), c.moves) << c.x << ", " << c.y << " at 1x";
  DoneApplication();
}

// ---- a change of scale

// A change of scale makes each bitmap again from its steps, as if drawn at the new scale; one written by
// hand can only be enlarged; one of a fixed scale stays as it is.
TEST(ScaleTest, AChangeOfScaleMakesBitmapsAgainFromTheirSteps) {
  auto draw = [](TBitmap& b) {
    b.SetKeepSteps(true);
    b.SetSize(40, 30);
    TBitmap card;
    ASSERT_TRUE(LoadBitmap(card, "k11"));
    TCanvas& c = b.Canvas();
    c.Brush.Bitmap = &Pattern();
    c.FillRect({0, 0, 40, 30});
    c.Brush.Bitmap = nullptr;
    c.Pen.Width = 3;
    c.Pen.Color = clBlue;
    c.Brush.Style = bsClear;
    c.Rectangle(1, 1, 39, 29);
    c.Draw(5, 4, card);
    c.Font.SetHeight(12);
    c.TextOut(8, 8, "7");
    b.Apply([](TBitmap& m) { m.Canvas().FloodFill(0, 0, m.Canvas().Pixel(0, 0), fsSurface); });
    c.Brush.Color = clRed;  // the canvas keeps what it was set to, after the steps ran again
  };
  ScaleGuard guard(1);
  TBitmap kept, byHand, fixed;
  draw(kept);
  byHand.SetSize(4, 2);
  byHand.Pixels()[1] = 0xFF00FF00u;
  fixed.SetScale(1);
  fixed.SetSize(3, 3);
  TBitmap oneByHand;  // of a fixed scale: as it was
  oneByHand.SetScale(1);
  oneByHand.Assign(byHand);

  plat::Rescale(2);
  TBitmap two;
  draw(two);
  ASSERT_EQ(kept.Scale(), 2);
  ASSERT_EQ(kept.DeviceWidth(), two.DeviceWidth());
  ASSERT_EQ(kept.DeviceHeight(), two.DeviceHeight());
  EXPECT_TRUE(std::equal(kept.Pixels(), kept.Pixels() + 80 * 60, two.Pixels()));
  EXPECT_EQ(kept.Canvas().Brush.Color, clRed);
  EXPECT_EQ(kept.Canvas().Pen.Width, 3);
  EXPECT_TRUE(Blocks(oneByHand, byHand));
  EXPECT_EQ(fixed.Scale(), 1);
  EXPECT_EQ(fixed.DeviceWidth(), 3);
  EXPECT_EQ(oneByHand.Scale(), 1);
}
