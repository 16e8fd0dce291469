// The deal, the beginner lottery, the computer's opening move and stopping a game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/form1_fixture.h"

namespace {

class TurnsTest : public Form1Test {
 protected:
  // What the table shows after one tick of the lottery.
  struct Tick {
    std::uint64_t at;
    int zahl;
    TColor player, computer;
    bool playerOpaque, computerOpaque, notice, framed;
    TRect frame;
  };
  // Presses Start and records the lottery's ticks on the way.
  void Deal(std::uint64_t salt) {
    hb->SetSeedSalt(salt);
    ticks.clear();
    hb->MoveToClient(17 + 67 * 2 + 31, 90);  // the pointer rests where slot 2's card will lie
    Drain();
    pressed = hb->Now();
    auto lottery = f->Timer2->OnTimer;
    f->Timer2->OnTimer = [this, lottery](TObject* s) {
      lottery(s);
      ticks.push_back({hb->Now(), f->zahl, f->spieler->Font().Color(), f->Label6->Font().Color(),
                       !f->spieler->Transparent(), !f->Label6->Transparent(), f->Label11->Visible(),
                       f->lt->Visible(), f->lt->BoundsRect()});
    };
    hb->Key(VK_RETURN);
    Drain();
    f->Timer2->OnTimer = lottery;
  }
  // Deals with one salt after another until each side has begun once; `check` looks at every deal,
  // which is then stopped (the player is to move by then in either case).
  void DealForEachBeginner(const std::function<void()>& check) {
    bool sawPlayer = false, sawComputer = false;
    for (std::uint64_t salt = 0; salt < 40 && !(sawPlayer && sawComputer); ++salt) {
      Deal(salt);
      SCOPED_TRACE(f->cfirst ? "the computer began" : "the player begins");
      (f->cfirst ? sawComputer : sawPlayer) = true;
      check();
      ASSERT_TRUE(f->beginner && !f->lauf);
      hb->Key(VK_RETURN);
      Drain();
      EXPECT_EQ(f->Button1->Caption(), "Start");
    }
    EXPECT_TRUE(sawPlayer);
    EXPECT_TRUE(sawComputer);
  }
  std::vector<Tick> ticks;
  std::uint64_t pressed = 0;
};

}  // namespace

TEST_F(TurnsTest, DealSetsTheTableForAGame) {
  ToTable();
  DealForEachBeginner([&] {
    EXPECT_EQ(f->Button1->Caption(), "Stopp");
    // After the computer's opening move one more card has been revealed.
    EXPECT_EQ(f->wvLabel->Caption(),
              f->cfirst ? "15 Karten von 56 aufgedeckt" : "14 Karten von 56 aufgedeckt");
    EXPECT_TRUE(f->wvLabel->Visible());
    EXPECT_FALSE(f->version->Visible());
    EXPECT_FALSE(f->Image2->Visible());
    if (!f->cfirst) {
      // The player begins: nothing has been played yet.
      EXPECT_EQ(f->GS->Caption(), "4");
      EXPECT_EQ(f->GC->Caption(), "4");
      EXPECT_EQ(f->BS->Caption(), "0");
      EXPECT_EQ(f->BC->Caption(), "0");
      for (TLabel* l : f->lb) {
        EXPECT_EQ(l->Caption(), "1");
        EXPECT_EQ(l->Hint(), "1");
      }
      // The card dealt under the resting pointer offers itself.
      EXPECT_EQ(hb->PointerShape(), Screen->Cursor(98));
    }
    for (int k = 0; k < 6; ++k) {
      TImage* card = f->im6[std::size_t(k)];
      TLabel* v = f->r[std::size_t(k)];
      SCOPED_TRACE(k);
      EXPECT_TRUE(card->Visible());
      EXPECT_EQ(card->Left(), 17 + 67 * k);
      EXPECT_EQ(card->Top(), 50);
      EXPECT_EQ(v->Caption(), std::to_string(f->rh[std::size_t(k)].i));
      EXPECT_EQ(v->Left(), card->Left() + (62 - v->Width()) / 2);
      EXPECT_EQ(v->Top(), 135);
    }
    for (TRadio* d : {f->ral, f->ras, f->r50, f->rx, f->Radio1, f->Radio2}) EXPECT_FALSE(d->Enabled());
    for (TLabel* l : {f->leicht, f->schwer, f->n50, f->Label15, f->Label12, f->Label17}) {
      EXPECT_EQ(l->Cursor(), 100);
      EXPECT_EQ(l->Font().Color(), clGray);
    }
  });
}

TEST_F(TurnsTest, LotteryRunsTwentyOneTicksForThePlayerAndTwentyForTheComputer) {
  ToTable();
  DealForEachBeginner([&] {
    const bool player = !f->cfirst;
    ASSERT_EQ(ticks.size(), player ? 21u : 20u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      const Tick& t = ticks[i];
      SCOPED_TRACE("tick " + std::to_string(i + 1));
      EXPECT_EQ(t.at - pressed, 155 * (i + 1));
      // An odd count lights the player's name, an even one the computer's; the last shows the beginner.
      const bool playerLit = i + 1 < ticks.size() ? t.zahl % 2 == 1 : player;
      EXPECT_EQ(t.player, playerLit ? kMoverText : clRed);
      EXPECT_EQ(t.computer, playerLit ? clRed : kMoverText);
      EXPECT_EQ(t.playerOpaque, playerLit);
      EXPECT_EQ(t.computerOpaque, !playerLit);
      EXPECT_EQ(t.notice, i + 1 < ticks.size());
    }
    // The beginner's name is framed, and the tag lies on its side.
    TLabel* beginner = player ? f->spieler : f->Label6;
    EXPECT_TRUE(ticks.back().framed);
    EXPECT_EQ(ticks.back().frame, Bounds(beginner->Left() - 1, beginner->Top() - 1, beginner->Width() + 2,
                                         beginner->Height() + 2));
    EXPECT_TRUE(f->Beg->Visible());
    EXPECT_EQ(player ? f->Beg->Left() : f->Beg->Left() + f->Beg->Width(), player ? 23 : 432 - 23);
    EXPECT_FALSE(f->Label11->Visible());
  });
}

TEST_F(TurnsTest, ComputerBeginsWithoutLotteryAfterAPause) {
  ToTable();
  f->Radio2->SetChecked(true);
  std::uint64_t dealt = 0, moved = 0;
  // Half a second after the deal: the frame around the computer's name, as the window shows it.
  bool looked = false, framed = false;
  TRect frame;
  TColor edge = clBlack;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (!dealt && f->im6[5]->Visible()) dealt = b.Now();
    if (dealt && !looked && b.Now() >= dealt + 500) {
      looked = true;
      framed = f->lt->Visible();
      frame = f->lt->BoundsRect();
      edge = PixelToColor(b.FramePixel(f->Label6->Left() - 1, f->Label6->Top() + f->Label6->Height() / 2));
    }
    if (dealt && !moved)
      for (int k = 0; k < 6; ++k)
        if (f->im6[std::size_t(k)]->Left() != 17 + 67 * k) moved = b.Now();
  };
  Deal(3);
  EXPECT_TRUE(ticks.empty());
  ASSERT_TRUE(looked);
  EXPECT_TRUE(framed);
  EXPECT_EQ(frame, Bounds(f->Label6->Left() - 1, f->Label6->Top() - 1, f->Label6->Width() + 2,
                          f->Label6->Height() + 2));
  EXPECT_EQ(edge, clGreen);
  EXPECT_FALSE(f->Label11->Visible());
  EXPECT_FALSE(f->Beg->Visible());
  ASSERT_GT(moved, dealt);
  EXPECT_GE(moved - dealt, 1100u);
  EXPECT_LT(moved - dealt, 1100u + 50);
  // After its move the turn is the player's.
  EXPECT_TRUE(f->beginner);
  EXPECT_FALSE(f->lauf);
  EXPECT_TRUE(f->Button1->Enabled());
  int laid = 0;
  for (int i = 0; i < 4; ++i) laid += f->prc[std::size_t(i)] - 1;
  EXPECT_GT(laid, 0);
}

TEST_F(TurnsTest, StoppInThePlayersTurnEndsTheGameAndFreesTheOptions) {
  ToTable();
  Deal(5);
  ASSERT_TRUE(f->beginner && !f->lauf);
  EXPECT_EQ(f->Button1->Shading(), xbtnRed);
  hb->Key(VK_RETURN);
  Drain();
  EXPECT_EQ(f->Button1->Caption(), "Start");
  EXPECT_EQ(f->Button1->Shading(), xbtnYellow);
  for (TRadio* d : {f->ral, f->ras, f->r50, f->rx, f->Radio1, f->Radio2}) EXPECT_TRUE(d->Enabled());
  for (TImage* c : f->im6) EXPECT_FALSE(c->Visible());
  for (TLabel* l : f->lb) EXPECT_FALSE(l->Visible());
  EXPECT_TRUE(f->Image2->Visible());
  // And the next Start deals a fresh game.
  Deal(6);
  EXPECT_EQ(f->Button1->Caption(), "Stopp");
  EXPECT_TRUE(f->im6[0]->Visible());
}
