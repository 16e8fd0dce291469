// The player's move: the drag's clamps, where a drop counts, the slide back, and the pointer.
// Sections: the drag, the drop, other input.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/cards.h"
#include "game/numbers.h"
#include "support/card_drag.h"
#include "support/form1_fixture.h"

namespace {

class MoveTest : public Form1Test {
 protected:
  // The table with a fresh game in which the player moves first.
  void DealForPlayer() {
    ToTable();
    for (std::uint64_t salt = 0; salt < 50; ++salt) {
      hb->SetSeedSalt(salt);
      hb->Key(VK_RETURN);
      Drain();
      if (f->beginner && !f->lauf) return;
      // The computer began: stop after its move and deal again.
      if (f->Button1->Caption() == "Stopp") {
        hb->Key(VK_RETURN);
        Drain();
      }
    }
    FAIL() << "the lottery never let the player begin";
  }
  // Presses on the card of `slot`, moves by (dx, dy) from the lifted place, and releases.
  void DragBy(int slot, int dx, int dy, TMouseButton release = mbLeft) {
    TImage* card = f->im6[std::size_t(slot)];
    TPoint grip{card->Left() + 20, card->Top() + 40};
    hb->MoveToClient(grip.x, grip.y);
    hb->Press();
    hb->MoveToClient(grip.x + dx, grip.y + dy, 5);
    if (release != mbLeft) hb->Release(release, 5);
    hb->Release(mbLeft, 5);
  }
  int RowOf(int slot) const { return TagCode(f->im6[std::size_t(slot)]->Tag())[0] - '1'; }
  // Positions the card takes, recorded at every wait.
  std::vector<TPoint> Track(int slot) {
    std::vector<TPoint> seen;
    hb->Robot = [this, slot, &seen](plat::HeadlessBackend&) {
      TImage* c = f->im6[std::size_t(slot)];
      TPoint p{c->Left(), c->Top()};
      if (seen.empty() || !(seen.back() == p)) seen.push_back(p);
    };
    Drain();
    hb->Robot = nullptr;
    return seen;
  }
};

}  // namespace

// ---- the drag

TEST_F(MoveTest, DraggedCardStaysInsideItsBounds) {
  DealForPlayer();
  struct Case {
    int dx, dy, left, top;  // from the lifted card at slot 2 (left 151 + 3, top 50 - 3)
  };
  const Case cases[] = {{-400, 0, 3, 47}, {400, 0, 367, 47}, {0, -200, 154, 36}, {0, 900, 154, 547}};
  for (const Case& c : cases) {
    TImage* card = f->im6[2];
    TPoint grip{card->Left() + 20, card->Top() + 40};
    hb->MoveToClient(grip.x, grip.y);
    hb->Press();
    hb->MoveToClient(grip.x + c.dx, grip.y + c.dy, 5);
    Drain();
    EXPECT_EQ(card->Left(), c.left) << c.dx << "," << c.dy;
    EXPECT_EQ(card->Top(), c.top) << c.dx << "," << c.dy;
    EXPECT_FALSE(hb->PointerVisible());
    // The pointer is held on the clamped card.
    TPoint p = hb->GlobalPointer();
    EXPECT_EQ(p.x - hb->WindowPos().x, c.left + (grip.x - 154)) << c.dx;
    hb->MoveToClient(grip.x, grip.y + 300, 5);  // a place off every row
    hb->Release();
    Drain();
    EXPECT_EQ(card->Left(), 151);
    EXPECT_EQ(card->Top(), 50);
    EXPECT_FALSE(f->lauf);
    EXPECT_TRUE(hb->PointerVisible());
  }
}

// ---- the drop

TEST_F(MoveTest, DropCountsOnlyInTheColumnOverTheRowOfItsSuit) {
  DealForPlayer();
  const int slot = 0;
  const int row = RowOf(slot);
  const int top = f->ak[std::size_t(row)];
  struct Case {
    int left, top;
    bool laid;
  };
  // Misses first: each leaves the game as it was.
  const Case cases[] = {{51, top, false}, {25, top - 26, false}, {25, top + 26, false}, {0, top + 25, true}};
  for (const Case& c : cases) {
    int sumBefore = f->prs[std::size_t(row)];
    TImage* card = f->im6[std::size_t(slot)];
    const TPoint by = DragOffset(card, {c.left, c.top});
    DragBy(slot, by.x, by.y);
    Drain();
    SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
    EXPECT_EQ(f->prs[std::size_t(row)] != sumBefore, c.laid);
    EXPECT_TRUE(hb->PointerVisible());
    if (!c.laid) {
      EXPECT_EQ(card->Left(), f->stelle + 67 * slot);
    }
  }
  // The laid card left the slot to the computer's reply and a fresh card.
  EXPECT_TRUE(f->beginner);
  EXPECT_FALSE(f->lauf);
}

// A press read only after the pointer moved on (a busy machine): the grip is where the press was, and
// the card follows the pointer's later moves from there, so a drop lands where the player aimed.
TEST_F(MoveTest, PressReadLateGripsTheCardWherePressed) {
  DealForPlayer();
  const int slot = 0;
  TImage* card = f->im6[std::size_t(slot)];
  const TPoint home{card->Left(), card->Top()};
  const TPoint grip{home.x + 20, home.y + 40};
  const std::size_t row = std::size_t(RowOf(slot));
  hb->MoveToClient(grip.x + 37, grip.y);  // where the pointer is when the press is handled
  hb->PressAt(grip.x, grip.y);
  const TPoint to{25, f->ak[row]};
  hb->MoveToClient(grip.x + to.x - (home.x + 3), grip.y + to.y - (home.y - 3), 5);
  Drain();
  EXPECT_EQ(card->Left(), to.x);
  EXPECT_EQ(card->Top(), to.y);
  const int sum = f->prs[row];
  hb->Release(mbLeft, 5);
  Drain();
  EXPECT_NE(f->prs[row], sum) << "the drop missed its row";
}

// The frame around the mover's name goes the moment the player's card is laid: not one wait of the
// value's flight shows it, in the state or in the frame.
TEST_F(MoveTest, NoFrameAroundTheNameWhileTheValueFlies) {
  DealForPlayer();
  ASSERT_TRUE(f->lt->Visible());
  const TPoint edge{f->spieler->Left() - 1, f->spieler->Top() + f->spieler->Height() / 2};
  int flying = 0, framed = 0, green = 0;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (!f->Num->Visible() || !f->beginner) return;
    ++flying;
    if (f->lt->Visible()) ++framed;
    if (PixelToColor(b.FramePixel(edge.x, edge.y)) == clGreen) ++green;
  };
  const int slot = 0;
  const TPoint by = DragOffset(f->im6[std::size_t(slot)], {25, f->ak[std::size_t(RowOf(slot))]});
  DragBy(slot, by.x, by.y);
  Drain();
  hb->Robot = nullptr;
  EXPECT_GT(flying, 5);
  EXPECT_EQ(framed, 0);
  EXPECT_EQ(green, 0);
}

TEST_F(MoveTest, CardOfAnotherSuitSlidesBackFromAnyRow) {
  DealForPlayer();
  const int slot = 1;
  const int wrong = (RowOf(slot) + 1) % 4;
  TImage* card = f->im6[std::size_t(slot)];
  int sum = f->prs[std::size_t(wrong)];
  const TPoint by = DragOffset(card, {25, f->ak[std::size_t(wrong)]});
  DragBy(slot, by.x, by.y);
  Drain();
  EXPECT_EQ(f->prs[std::size_t(wrong)], sum);
  EXPECT_EQ(card->Left(), f->stelle + 67 * slot);
  EXPECT_EQ(card->Top(), 50);
}

TEST_F(MoveTest, SlideBackTakesStepsByDistance) {
  DealForPlayer();
  struct Case {
    int dx, dy, iterations;  // from the lifted card
  };
  // Released without moving: 3 steps of one pixel back; 22 pixels: one per step; 23: two per step.
  const Case cases[] = {{0, 0, 3}, {19, 3, 22}, {20, 3, 12}};
  for (const Case& c : cases) {
    DragBy(3, c.dx, c.dy);
    std::vector<TPoint> seen = Track(3);
    // After the release the card goes from where it was dropped back to its slot.
    auto dropped = std::find(seen.begin(), seen.end(), TPoint{f->stelle + 67 * 3 + 3 + c.dx, 50 - 3 + c.dy});
    ASSERT_NE(dropped, seen.end()) << c.dx;
    EXPECT_EQ(seen.end() - dropped - 1, c.iterations) << c.dx;
    EXPECT_EQ(seen.back(), (TPoint{f->stelle + 67 * 3, 50}));
  }
}

// ---- other input

TEST_F(MoveTest, OtherButtonsAndEnterNeitherLiftNorDrop) {
  DealForPlayer();
  TImage* card = f->im6[4];
  hb->MoveToClient(card->Left() + 20, card->Top() + 40);
  hb->Press(mbRight);
  hb->Release(mbRight);
  Drain();
  EXPECT_FALSE(f->lauf);
  EXPECT_EQ(card->Left(), f->stelle + 67 * 4);
  // A right release during a drag does not end it.
  DragBy(4, 40, 40, mbRight);
  Drain();
  EXPECT_FALSE(f->isdown);
  EXPECT_EQ(card->Left(), f->stelle + 67 * 4);
  EXPECT_TRUE(hb->PointerVisible());
  // Nor does Enter, which would otherwise stop the game under the held card.
  hb->MoveToClient(card->Left() + 20, card->Top() + 40);
  hb->Press();
  hb->MoveToClient(card->Left() + 60, card->Top() + 80, 5);
  hb->Key(VK_RETURN, 0, 5);
  Drain();
  EXPECT_TRUE(f->isdown);
  EXPECT_EQ(f->Button1->Caption(), "Stopp");
  EXPECT_TRUE(card->Visible());
  hb->Release(mbLeft, 5);
  Drain();
  EXPECT_FALSE(f->lauf);
  EXPECT_EQ(card->Left(), f->stelle + 67 * 4);
  EXPECT_TRUE(hb->PointerVisible());
}

// An Esc that comes with the release ends the program in the move's first round of messages: the move is
// booked whole, as decided, but the card is not laid.
TEST_F(MoveTest, EscWithTheReleaseEndsTheProgramBeforeTheCardIsLaid) {
  DealForPlayer();
  const int slot = 0, row = RowOf(slot);
  TImage* card = f->im6[std::size_t(slot)];
  const TPoint by = DragOffset(card, {25, f->ak[std::size_t(row)]});
  const TPoint grip{card->Left() + 20, card->Top() + 40};
  hb->MoveToClient(grip.x, grip.y);
  hb->Press();
  hb->MoveToClient(grip.x + by.x, grip.y + by.y, 5);
  hb->Release(mbLeft, 5);
  hb->Key(VK_ESCAPE);
  Drain();
  EXPECT_TRUE(Application->Terminated());
  const int v = CardValue(TagCode(card->Tag()), f->abzug);
  EXPECT_EQ(f->prs[std::size_t(row)], 1 + v);
  EXPECT_EQ(f->gess, 4 + v + BonusFor(1 + v));
  EXPECT_EQ(f->wieviel, 15);
  EXPECT_FALSE(f->beginner);
  EXPECT_EQ(f->GS->Caption(), "4");
  EXPECT_TRUE(card->Visible());
  EXPECT_EQ(card->Left(), 25);
}

// A close during the slide back or during the laid card's flight ends the release handling where it is:
// the pointer, hidden for the drag, is not shown again.
TEST_F(MoveTest, CloseDuringTheReleaseHandlingLeavesThePointerHidden) {
  for (bool laid : {false, true}) {
    SCOPED_TRACE(laid ? "flight" : "slide back");
    TearDown();
    SetUp();
    DealForPlayer();
    const int slot = 2, row = RowOf(slot);
    TImage* card = f->im6[std::size_t(slot)];
    const TPoint by = DragOffset(card, laid ? TPoint{25, f->ak[std::size_t(row)]} : TPoint{200, 300});
    DragBy(slot, by.x, by.y);
    hb->Robot = [this, laid](plat::HeadlessBackend& b) {
      if (laid ? f->Num->Visible() : f->hig->Canvas().LockCount() > 0) b.CloseWindow();
    };
    Drain();
    hb->Robot = nullptr;
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(hb->PointerVisible());
    // Neither back in its slot nor dropped in anew.
    EXPECT_NE(card->Top(), 50);
  }
}
