// The computer's move: which open card it chooses, and how the move is played out on the table.
// Sections: the choice, the move on the table.
#include <array>
#include <cstdint>
#include <string>

#include "game/cards.h"
#include "game/moves.h"
#include "resources/load.h"
#include "resources/pictures.h"
#include "support/form1_fixture.h"

namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFF;

class OpponentTest : public Form1Test {
 protected:
  void SetUp() override {
    Form1Test::SetUp();
    ToTable();
  }

  // A game in the middle of the computer's turn: open cards ("" for a slot whose deck ran out), the
  // computer's row sums. By default the deck is exhausted, so neu crosses the slot and passes the turn.
  void Prepare(const std::array<const char*, 6>& cards, const std::array<int, 4>& rows, bool strong,
               int abzug = 9) {
    f->abzug = abzug;
    (strong ? f->ras : f->ral)->SetChecked(true);
    if (f->bild.empty()) f->bild = {"29"};
    f->welche = 0;
    f->grenze = 56;
    f->wieviel = 57;
    f->beginner = false;
    f->lauf = true;
    f->cfirst = true;
    f->Button1->SetCaption("Stopp");
    f->gess = 4;
    f->gesc = 4;
    for (int k = 0; k < 6; ++k) {
      const std::string c = cards[std::size_t(k)];
      TImage* card = f->im6[std::size_t(k)];
      TLabel* v = f->r[std::size_t(k)];
      f->im[std::size_t(k)]->SetBounds(17 + 67 * k + 14, 74, f->im[std::size_t(k)]->Width(),
                                       f->im[std::size_t(k)]->Height());
      card->SetBounds(17 + 67 * k, 50, card->Width(), card->Height());
      f->im[std::size_t(k)]->SetVisible(c.empty());
      card->SetVisible(!c.empty());
      v->SetVisible(!c.empty());
      if (c.empty()) {
        f->rh[std::size_t(k)] = {-1, std::string(1, '\0')};
        continue;
      }
      LoadBitmap(card->Picture(), CardPicture(c));
      card->SetTag(CardTag(c));
      card->SetTransparent(true);
      f->rh[std::size_t(k)] = {CardValue(c, abzug), c.substr(0, 1)};
      v->SetCaption(std::to_string(f->rh[std::size_t(k)].i));
    }
    for (int i = 0; i < 4; ++i) {
      f->prs[std::size_t(i)] = 1;
      f->prc[std::size_t(i)] = rows[std::size_t(i)];
      f->lb[std::size_t(i)]->SetCaption("1");
      f->lb[std::size_t(4 + i)]->SetCaption(std::to_string(rows[std::size_t(i)]));
    }
    for (TLabel* l : f->lb) l->Show();
    f->GS->SetCaption("4");
    f->GC->SetCaption("4");
    for (TLabel* l : {f->GS, f->GC, f->BS, f->BC}) l->Show();
    before = f->rh;
    beforeRows = f->prc;
  }

  // The slot the move emptied, or -1.
  int TakenSlot() const {
    for (int k = 0; k < 6; ++k)
      if (!before[std::size_t(k)].s.empty() && before[std::size_t(k)].s[0] != '\0' &&
          f->rh[std::size_t(k)].i == -1)
        return k;
    return -1;
  }
  int GrownRow() const {
    int row = -1;
    for (int i = 0; i < 4; ++i)
      if (f->prc[std::size_t(i)] != beforeRows[std::size_t(i)]) row = row < 0 ? i : 99;
    return row;
  }
  // Pixels of the card picture that differ from what the table shows at (x, y), the card's keyed
  // corners left out.
  int CardMismatches(const std::string& code, int x, int y) const {
    const res::Picture* pic = res::FindPicture("k" + code);
    if (!pic) return -1;
    const std::uint32_t key = pic->At(0, pic->height - 1) & kRgb;
    int bad = 0;
    for (int py = 0; py < pic->height; ++py)
      for (int px = 0; px < pic->width; ++px) {
        std::uint32_t want = pic->At(px, py) & kRgb;
        if (want != key && (f->hig->Picture().PixelAt(x + px, y + py) & kRgb) != want) ++bad;
      }
    return bad;
  }

  std::array<rhrc, 6> before{};
  std::array<int, 4> beforeRows{};
};

}  // namespace

// ---- the choice

TEST(ChooseCard, TheFirstBonusInSuitThenSlotOrderElseTheHighestCard) {
  struct Case {
    const char* what;
    std::array<const char*, 6> cards;  // "" for a slot whose deck ran out
    std::array<int, 4> rows;           // the computer's row sums
    bool search;
    int abzug;
    int slot, row, bonus;
  };
  const Case cases[] = {
      {"a prime in suit 1 before the higher ten",
       {"3A", "12", "4B", "", "", ""},
       {1, 1, 1, 1},
       true,
       9,
       1,
       0,
       50},
      {"suit 1's repdigit before suit 2's prime",
       {"23", "37", "33", "45", "48", "12"},
       {20, 4, 1, 1},
       true,
       9,
       5,
       0,
       22},
      // Every suit earns its prime, the slots in the reverse order of the suits: the lowest suit wins.
      {"suits 4, 3, 2, 1 in slots 0 to 3: suit 1",
       {"42", "32", "22", "12", "", ""},
       {1, 1, 1, 1},
       true,
       9,
       3,
       0,
       50},
      {"suits 4, 3, 2: suit 2", {"42", "32", "22", "19", "", ""}, {1, 1, 1, 1}, true, 9, 2, 1, 50},
      {"suits 4, 3: suit 3", {"42", "32", "25", "19", "", ""}, {1, 1, 1, 1}, true, 9, 1, 2, 50},
      {"the first bonus slot of a suit",
       {"25", "33", "14", "47", "12", "38"},
       {1, 1, 1, 1},
       true,
       9,
       2,
       0,
       50},
      {"77 is divisible by 7, not a repdigit",
       {"17", "25", "33", "47", "38", "23"},
       {70, 1, 1, 1},
       true,
       9,
       0,
       0,
       35},
      {"11 is prime, not a repdigit", {"25", "12", "33", "47", "38", "23"}, {9, 1, 1, 1}, true, 9, 1, 0, 50},
      {"no bonus anywhere: the highest card",
       {"13", "25", "37", "48", "19", "33"},
       {1, 1, 1, 1},
       true,
       9,
       4,
       0,
       0},
      {"two tens: the lower slot", {"32", "44", "1A", "36", "2A", "48"}, {2, 2, 2, 2}, true, 9, 2, 0, 0},
      {"reduction on: a five before a king",
       {"4D", "22", "34", "15", "24", "32"},
       {3, 2, 2, 2},
       true,
       9,
       3,
       0,
       0},
      {"reduction off: the king counts 13",
       {"4D", "22", "34", "15", "24", "32"},
       {3, 2, 2, 2},
       true,
       0,
       0,
       3,
       0},
      {"empty slots are passed over by the search",
       {"", "25", "", "38", "", ""},
       {1, 1, 1, 1},
       true,
       9,
       3,
       2,
       0},
      {"empty slots are passed over by the highest card",
       {"", "25", "", "38", "", ""},
       {1, 1, 1, 1},
       false,
       9,
       3,
       2,
       0},
      {"the last card, behind five empty slots", {"", "", "", "", "", "47"}, {1, 1, 1, 1}, false, 9, 5, 3, 0},
      {"easy: the highest card still earns its 49",
       {"1A", "25", "33", "47", "38", "23"},
       {39, 1, 1, 1},
       false,
       9,
       0,
       0,
       35},
      {"easy: the highest card without a bonus",
       {"13", "25", "37", "48", "19", "33"},
       {1, 1, 1, 1},
       false,
       9,
       4,
       0,
       0},
      {"easy: the higher ten, not the 12 that the search takes (its 11 is prime too)",
       {"3A", "12", "4B", "", "", ""},
       {1, 1, 1, 1},
       false,
       9,
       0,
       2,
       50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<rhrc, 6> rh{};
    for (std::size_t k = 0; k < 6; ++k) {
      const std::string code = c.cards[k];
      rh[k] =
          code.empty() ? rhrc{-1, std::string(1, '\0')} : rhrc{CardValue(code, c.abzug), code.substr(0, 1)};
    }
    const Move got = ChooseCard(rh, c.rows, c.search);
    EXPECT_EQ(got.slot, c.slot);
    EXPECT_EQ(got.row, c.row);
    EXPECT_EQ(got.value, rh[std::size_t(c.slot)].i);
    EXPECT_EQ(got.bonus, c.bonus);
  }
}

// ---- the move on the table

TEST_F(OpponentTest, PlaysItsChoiceOutWithTheBonusAndCrossesTheExhaustedSlot) {
  // Suit 1's repdigit 22 in slot 5 comes before suit 2's prime 7 in slot 0.
  Prepare({"23", "37", "33", "45", "48", "12"}, {20, 4, 1, 1}, true);
  f->testen();
  ASSERT_FALSE(Application->Terminated());
  EXPECT_EQ(TakenSlot(), 5);
  EXPECT_EQ(GrownRow(), 0);
  EXPECT_EQ(f->prc[0], 22);
  EXPECT_EQ(f->lb[4]->Caption(), "22");
  EXPECT_EQ(f->lb[4]->Hint(), "Schnapszahl");
  EXPECT_EQ(f->gesc, 4 + 2 + 22);
  EXPECT_EQ(f->GC->Caption(), "28");
  EXPECT_EQ(f->gess, 4);
  EXPECT_EQ(f->BC->Caption(), "0");
  EXPECT_EQ(CardMismatches("12", f->rechts, f->ak[0]), 0);
  // The exhausted slot keeps its card image hidden behind the title bar and shows the cross.
  EXPECT_TRUE(f->im[5]->Visible());
  EXPECT_FALSE(f->im6[5]->Visible());
  EXPECT_EQ(f->im6[5]->Left(), 17 + 67 * 5);
  EXPECT_EQ(f->im6[5]->Top(), -47);
  // The turn is the player's again.
  EXPECT_TRUE(f->beginner);
  EXPECT_FALSE(f->lauf);
  EXPECT_TRUE(f->Button1->Enabled());
}

TEST_F(OpponentTest, EasyOpponentSearchesForABonusInAboutOneMoveOfFive) {
  // The search takes the prime 12 in slot 1, the highest card is the ten in slot 0.
  // Enough moves that one in five (400 expected, sd 18) cannot be taken for one in four (500).
  int searched = 0, highest = 0;
  const int trials = 2000;
  hb->SetKeepFrames(false);  // only the choice counts here
  for (int k = 0; k < trials; ++k) {
    hb->SetSeedSalt(std::uint64_t(k) * 7919);
    f->belegen();  // seeds the generator as every game start does
    Prepare({"3A", "12", "4B", "", "", ""}, {1, 1, 1, 1}, false);
    f->testen();
    ASSERT_FALSE(Application->Terminated());
    int slot = TakenSlot();
    if (slot == 1) ++searched;
    if (slot == 0) ++highest;
  }
  EXPECT_EQ(searched + highest, trials);
  EXPECT_GE(searched, 350);
  EXPECT_LE(searched, 450);
}

TEST_F(OpponentTest, StrongOpponentAlwaysSearches) {
  for (int k = 0; k < 10; ++k) {
    hb->SetSeedSalt(std::uint64_t(k) * 7919);
    f->belegen();
    Prepare({"3A", "12", "4B", "", "", ""}, {1, 1, 1, 1}, true);
    f->testen();
    EXPECT_EQ(TakenSlot(), 1);
  }
}

TEST_F(OpponentTest, PlaysTheMoveOutAndRefillsTheSlot) {
  // The intro is over: Timer1 drops the refilled card.
  f->Timer1->OnTimer = [this](TObject* s) { f->myTimer(s); };
  f->bild = {"24", "2C", "37"};
  Prepare({"13", "25", "37", "48", "19", "33"}, {1, 1, 1, 1}, true);
  f->welche = 1;
  f->wieviel = 20;
  // The turn came to the computer with the player's move, in the books (Prepare); the change of turn
  // shows it: its name is framed, and it starts 611 ms later.
  f->Button1->SetEnabled(false);
  bool sawDisabled = false, sawEnabled = false, sawAtRow = false, framedWhileFlying = false;
  std::uint64_t framed = 0, moved = 0, booked = 0, hinted = 0;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    (f->Button1->Enabled() ? sawEnabled : sawDisabled) = true;
    TImage* card = f->im6[4];
    if (!framed && f->lt->Visible() &&
        f->lt->BoundsRect() == Bounds(f->Label6->Left() - 1, f->Label6->Top() - 1, f->Label6->Width() + 2,
                                      f->Label6->Height() + 2))
      framed = b.Now();
    if (!moved && card->Left() != 17 + 67 * 4) moved = b.Now();
    if (card->Left() == f->rechts && card->Top() == f->ak[0]) sawAtRow = true;
    if (f->Timer3->Interval() != 0 && f->lt->Visible()) framedWhileFlying = true;
    // The value is booked; the hint follows 222 ms later.
    if (!booked && f->GC->Caption() == "13") booked = b.Now();
    if (!hinted && !f->lb[4]->Hint().empty()) hinted = b.Now();
  };
  f->wechsel();
  hb->Robot = nullptr;
  ASSERT_FALSE(Application->Terminated());

  EXPECT_TRUE(sawDisabled);
  EXPECT_FALSE(sawEnabled);
  EXPECT_TRUE(sawAtRow);
  ASSERT_GT(framed, 0u);
  EXPECT_EQ(moved - framed, 611u);
  EXPECT_FALSE(framedWhileFlying) << "the frame goes once the card is laid";
  ASSERT_GT(booked, 0u);
  EXPECT_EQ(hinted - booked, 222u);
  EXPECT_EQ(f->lb[4]->Hint(), "2 x 5 = 10");
  EXPECT_EQ(TColor(f->lb[4]->Tag()), kDivisorHint);
  // "19" went to row 0; the deck's next card "2C" (queen, 3) dropped into slot 4.
  EXPECT_EQ(f->prc[0], 10);
  EXPECT_EQ(f->rh[4].i, 3);
  EXPECT_EQ(f->rh[4].s, "2");
  TImage* card = f->im6[4];
  EXPECT_TRUE(card->Visible());
  EXPECT_EQ(card->Left(), 17 + 67 * 4);
  EXPECT_EQ(card->Top(), 50);
  EXPECT_EQ(card->Tag(), CardTag("2C"));
  EXPECT_EQ(f->r[4]->Caption(), "3");
  EXPECT_TRUE(f->r[4]->Visible());
  EXPECT_EQ(f->r[4]->Left(), card->Left() + (62 - f->r[4]->Width()) / 2);
  EXPECT_EQ(f->welche, 2);
  EXPECT_EQ(f->wvLabel->Caption(), "21 Karten von 56 aufgedeckt");
  EXPECT_FALSE(f->im[4]->Visible());
  EXPECT_EQ(CardMismatches("19", f->rechts, 195), 0);
  // The computer no longer shows as the side to move; the title bar lies above the dropped card.
  EXPECT_EQ(f->Label6->Font().Color(), clRed);
  int cardAt = -1, titleAt = -1;
  for (int i = 0; i < f->ControlCount(); ++i) {
    if (f->Controls(i) == card) cardAt = i;
    if (f->Controls(i) == f->Label4) titleAt = i;
  }
  EXPECT_GT(titleAt, cardAt);
  EXPECT_TRUE(f->Button1->Enabled());
}

// The computer's move asks for its face with the totals after its booking: 20 + 12 with the prime's
// bonus passes the player's 60 (which face a score earns is the rule's table, tests/game/rules_test.cpp).
TEST_F(OpponentTest, FaceFollowsTheComputersBookedMove) {
  Prepare({"12", "", "", "", "", ""}, {1, 1, 1, 1}, true);
  f->cfirst = false;
  f->gess = 60;
  f->gesc = 20;
  bool seen = false;
  int left = 0;
  hb->Robot = [&](plat::HeadlessBackend&) {
    if (f->lach->Visible()) seen = true, left = f->lach->Left();
  };
  f->testen();
  hb->Robot = nullptr;
  EXPECT_TRUE(seen);
  EXPECT_EQ(left, f->rechts + 13);
  // The change of turn hides it again.
  EXPECT_FALSE(f->lach->Visible());
  EXPECT_TRUE(f->Label6->Visible());
}

TEST_F(OpponentTest, TerminationDuringTheMoveReturnsAtOnce) {
  Prepare({"12", "", "", "", "", ""}, {1, 1, 1, 1}, true);
  // Close while the bonus flashes.
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (f->Label10->Visible() && !b.Pending()) b.CloseWindow();
  };
  f->testen();
  hb->Robot = nullptr;
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(f->fertig);
  // The books hold the whole move, the slot crossed and the turn passed; the window never showed its end.
  EXPECT_EQ(f->prc[0], 3);
  EXPECT_EQ(f->gesc, 4 + 2 + 50);
  EXPECT_EQ(f->rh[0].i, -1);
  EXPECT_TRUE(f->beginner);
  EXPECT_FALSE(f->im[0]->Visible());
  EXPECT_FALSE(f->Button1->Enabled());
}
