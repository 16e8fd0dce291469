// The table picture: tile fill, frame, aces, and the reset after a game.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "resources/pictures.h"
#include "support/form1_fixture.h"

namespace {
// Compares drawn pictures pixel by pixel with their source artwork, and control properties with
// the values expected after a reset. The tests share the form f that the fixture supplies. The
// drawing, reset and centring tests first put it into a known state, then call makehig, leer, weg
// or mitte and check the result, while the frame test reads the table picture as the fixture
// leaves it. Pixels are compared through this mask, so a difference in the top byte alone never
// fails a test.
constexpr std::uint32_t kRgb = 0x00FFFFFF;
}

TEST_F(Form1Test, TileFillEndsWithPartialTilesAtTheFarEdges) {
  f->makehig(f->Imagep, "rot");
  const res::Picture* tile = res::FindPicture("rot");
  ASSERT_NE(tile, nullptr);
  const TBitmap& pic = f->Imagep->Picture();
  ASSERT_EQ(pic.Width(), 307);
  ASSERT_EQ(pic.Height(), 243);
  // The last column of tiles is 7 pixels wide, the last row 43 high; both start at the tile's origin.
  for (int y : {0, 99, 100, 242})
    for (int x : {0, 150, 299, 300, 306}) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      // Tiles repeat every 100 pixels from the picture's origin: x = 306 must equal tile column 6,
      // and y = 242 tile row 42. The samples at 99/100 and 299/300 straddle a seam, where an
      // offset of one pixel would show.
      EXPECT_EQ(pic.PixelAt(x, y) & kRgb, tile->At(x % 100, y % 100) & kRgb);
    }
}

TEST_F(Form1Test, FrameCoversTheOuterThreePixelsInTheTitleBarColour) {
  const TBitmap& pic = f->hig->Picture();
  const std::uint32_t frame = ColorToPixel(kTitleBar) & kRgb;
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(pic.PixelAt(d, 350) & kRgb, frame);
    EXPECT_EQ(pic.PixelAt(431 - d, 350) & kRgb, frame);
    EXPECT_EQ(pic.PixelAt(216, d) & kRgb, frame);
    EXPECT_EQ(pic.PixelAt(216, 699 - d) & kRgb, frame);
  }
  // The first pixel inside the border must differ, or a frame four pixels thick would pass too.
  EXPECT_NE(pic.PixelAt(3, 350) & kRgb, frame);
  EXPECT_NE(pic.PixelAt(428, 350) & kRgb, frame);
  EXPECT_NE(pic.PixelAt(216, 696) & kRgb, frame);
}

TEST_F(Form1Test, LeerDrawsTheAcesOfBothSidesAtTheRowTops) {
  ShowWindow();
  // A fresh tile fill gives the keyed corner pixels below a known background to be compared with.
  f->makehig(f->hig, "hig");
  for (TImage* c : f->im6) c->Show();
  // Hints and visible cards are set up first, so that the checks after leer prove it cleared them.
  for (TLabel* l : f->lb) l->SetHint("17 = prim");
  f->leer();
  EXPECT_EQ(f->ak, (std::array<int, 4>{195, 283, 371, 459}));
  const TBitmap& table = f->hig->Picture();
  const res::Picture* tile = res::FindPicture("hig");
  for (int row = 0; row < 4; ++row) {
    const res::Picture* ace = res::FindPicture("k" + std::to_string(row + 1) + "1");
    ASSERT_NE(ace, nullptr);
    // The ace's bottom-left pixel supplies the transparent colour; wherever the ace has that
    // colour, the table must show instead.
    std::uint32_t key = ace->At(0, ace->height - 1) & kRgb;
    for (int left : {25, f->rechts}) {
      int mismatches = 0, keyed = 0;
      for (int y = 0; y < ace->height; ++y)
        for (int x = 0; x < ace->width; ++x) {
          std::uint32_t want = ace->At(x, y) & kRgb;
          std::uint32_t got = table.PixelAt(left + x, f->ak[std::size_t(row)] + y) & kRgb;
          if (want == key) {
            // The rounded corners let the table show through.
            ++keyed;
            // The tile is looked up by table position, not by position in the ace: at left 25 and
            // row top 195, the ace's first pixel lies over tile pixel (25, 95).
            int tx = left + x, ty = f->ak[std::size_t(row)] + y;
            if (got != (tile->At(tx % 100, ty % 100) & kRgb)) ++mismatches;
          } else if (got != want) {
            ++mismatches;
          }
        }
      EXPECT_EQ(mismatches, 0) << "row " << row << " at " << left;
      EXPECT_GT(keyed, 0);
    }
  }
  for (TImage* c : f->im6) EXPECT_FALSE(c->Visible());
  for (TLabel* l : f->lb) EXPECT_EQ(l->Hint(), "");
}

TEST_F(Form1Test, WegResetsEveryColourAndVisibilityOfAGame) {
  ShowWindow();
  // What a running game leaves behind.
  f->GS->SetColor(clRed);
  f->GC->SetColor(clRed);
  // Keep this list the same as the one checked after weg; a control missing here might pass merely
  // because it was hidden already.
  for (TControl* c : std::initializer_list<TControl*>{f->Beg, f->lach, f->lt, f->Label8, f->Bonus, f->GC,
                                                      f->BC, f->GS, f->BS, f->wvLabel})
    c->Show();
  for (TLabel* l : f->lb) l->Show();
  for (TLabel* l : f->r) l->Show();
  for (TImage* c : f->im) c->Show();
  f->wvLabel->Font().SetColor(clRed);
  // Image2 goes the opposite way to the controls above: hidden here, because weg must show it.
  f->Image2->Hide();
  for (TLabel* l : {f->Label6, f->spieler}) {
    l->Font().SetColor(clRed);
    l->SetTransparent(false);
  }
  f->spieler->Show();
  f->Label6->Hide();  // the computer's face over its name after its last move
  TRadio* dots[] = {f->ras, f->ral, f->r50, f->rx, f->Radio1, f->Radio2};
  for (TRadio* d : dots) d->SetEnabled(false);
  TLabel* captions[] = {f->leicht, f->schwer, f->n50, f->Label15, f->Label12, f->Label17};
  for (TLabel* l : captions) {
    l->SetCursor(100);
    l->Font().SetColor(clGray);
  }

  f->weg();

  EXPECT_EQ(f->GS->Color(), kTotalBack);
  EXPECT_EQ(f->GC->Color(), kTotalBack);
  for (TControl* c : std::initializer_list<TControl*>{f->Beg, f->lach, f->lt, f->Label8, f->Bonus, f->GC,
                                                      f->BC, f->GS, f->BS, f->wvLabel}) {
    SCOPED_TRACE(c->Name());
    EXPECT_FALSE(c->Visible());
  }
  for (TLabel* l : f->lb) EXPECT_FALSE(l->Visible());
  for (TLabel* l : f->r) EXPECT_FALSE(l->Visible());
  for (TImage* c : f->im) EXPECT_FALSE(c->Visible());
  for (TImage* c : f->im6) EXPECT_FALSE(c->Visible());
  EXPECT_EQ(f->wvLabel->Font().Color(), kCounterText);
  EXPECT_TRUE(f->Image2->Visible());
  // Pending repaints have to run before the loop below reads the frame, which would otherwise
  // still hold the old picture.
  Application->ProcessMessages();
  for (TLabel* l : {f->Label6, f->spieler}) {
    SCOPED_TRACE(l->Name());
    EXPECT_EQ(l->Font().Color(), clMaroon);
    EXPECT_TRUE(l->Transparent());
    EXPECT_TRUE(l->Visible());
    // Properties alone can't tell whether a label was painted or is covered, so its maroon pixels
    // are counted in the frame itself.
    int maroon = 0;
    for (int y = l->Top(); y < l->Top() + l->Height(); ++y)
      for (int x = l->Left(); x < l->Left() + l->Width(); ++x)
        maroon += PixelToColor(hb->FramePixel(x, y)) == clMaroon;
    EXPECT_GT(maroon, 0) << "the name is on screen";
  }
  for (TRadio* d : dots) EXPECT_TRUE(d->Enabled()) << d->Name();
  for (TLabel* l : captions) {
    SCOPED_TRACE(l->Name());
    EXPECT_EQ(l->Cursor(), 98);
    EXPECT_EQ(l->Font().Color(), kWindowText);
  }
  EXPECT_EQ(f->ak[3], 459);
}

TEST_F(Form1Test, MitteTruncatesTowardZeroAlsoForWideLabels) {
  f->Label1->SetCaption("PRIMZAHLEN");
  f->mitte(f->Label1);
  EXPECT_EQ(f->Label1->Width(), 157);
  EXPECT_EQ(f->Label1->Left(), (432 - 157) / 2);
  f->Label1->SetCaption("PRIMZAHLEN PRIMZAHLEN PRIMZAHLEN");
  f->mitte(f->Label1);
  // Guarantees a negative difference, the case in which truncating and rounding down can disagree.
  ASSERT_GT(f->Label1->Width(), 432);
  int w = f->Label1->Width();
  EXPECT_EQ(f->Label1->Left(), (432 - w) / 2);  // C++ division truncates toward zero, as wanted
  // Only an odd difference tells the roundings apart: a width of 475 would give -43 / 2 = -21,
  // where rounding down gives -22.
  if ((432 - w) % 2 != 0) {
    EXPECT_EQ(f->Label1->Left(), -((w - 432) / 2));
  }
}
