// A move booked by the rules alone: the row, the total with its bonus, what is shown, the refill from the
// deck, the counter, the change of turn and the end of the game.
#include "game/books.h"

#include <gtest/gtest.h>

#include <string>

#include "game/cards.h"
#include "game/numbers.h"

namespace {

// A game of the 48 cards (grenze 56) dealt from a deck that starts with these six, the rest in order.
Books Dealt() {
  Books b;
  b.bild = {"12", "23", "34", "45", "1D", "26"};
  for (const std::string& c : Deck(false))
    if (b.bild.size() < 48 && c != "12" && c != "23" && c != "34" && c != "45" && c != "1D" && c != "26")
      b.bild.push_back(c);
  Deal(b);
  return b;
}

}  // namespace

TEST(Books, TheDealOpensSixCardsAndStartsEveryRowAndTotalAtTheAces) {
  const Books b = Dealt();
  EXPECT_EQ(b.welche, 6);
  EXPECT_EQ(b.wieviel, 14);
  EXPECT_EQ(b.gess, 4);
  EXPECT_EQ(b.gesc, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(b.prs[std::size_t(i)] + b.prc[std::size_t(i)], 2);
  EXPECT_EQ(b.rh[4].i, 4);  // a king less the reduction of 9
  EXPECT_EQ(b.rh[4].s, "1");
}

TEST(Books, AMoveIsBookedWholeAndSaysWhatToShow) {
  struct Case {
    const char* name;
    bool player, cfirst;
    int wieviel, welche;  // before the move
    int slot;
    // booked
    int sum, total;
    const char* hint;
    Face face;
    bool refilled, counterFull, last, turnPasses;
  };
  // Slot 0 holds "12" (2 on row 0, a sum of 3: prime, 50); slot 3 "45" (5 on row 3, 6: no bonus).
  const Case cases[] = {
      {"the player's bonus", true, false, 14, 6, 0, 3, 4 + 2 + 50, "", Face::none, true, false, false, true},
      {"the computer's bonus, ahead", false, false, 14, 6, 0, 3, 4 + 2 + 50, "", Face::zunge, true, false,
       false, true},
      {"no bonus: the divisors", true, true, 14, 6, 3, 6, 4 + 5, "2 x 3 = 6", Face::normal, true, false,
       false, true},
      {"the deck's last card", true, true, 55, 47, 3, 6, 4 + 5, "2 x 3 = 6", Face::normal, true, true, false,
       true},
      {"the deck out: the slot crossed", false, true, 57, 47, 3, 6, 4 + 5, "2 x 3 = 6", Face::none, false,
       false, false, true},
      {"the last move: no change of turn", false, true, 61, 47, 3, 6, 4 + 5, "2 x 3 = 6", Face::none, false,
       false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Books b = Dealt();
    b.beginner = c.player;
    b.cfirst = c.cfirst;
    b.wieviel = c.wieviel;
    b.welche = c.welche;
    const int row = b.rh[std::size_t(c.slot)].s[0] - '1';
    const Move m =
        c.player ? PlayerMove(b.rh, b.prs, c.slot, row)
                 : Move{c.slot, row, b.rh[std::size_t(c.slot)].i, BonusFor(1 + b.rh[std::size_t(c.slot)].i)};
    const Booked r = BookMove(b, m);
    const Books& a = r.books;
    const Shown& s = r.shown;
    EXPECT_EQ(s.player, c.player);
    EXPECT_EQ(s.sum, c.sum);
    EXPECT_EQ((c.player ? a.prs : a.prc)[std::size_t(row)], c.sum);
    EXPECT_EQ((c.player ? a.prc : a.prs)[std::size_t(row)], 1);
    EXPECT_EQ(c.player ? a.gess : a.gesc, c.total);
    EXPECT_EQ(c.player ? a.gesc : a.gess, 4);
    EXPECT_EQ(s.total + s.bonus, c.total);
    EXPECT_EQ(s.total, 4 + m.value);
    EXPECT_EQ(s.hint, c.hint);
    EXPECT_EQ(s.face, c.face);
    EXPECT_EQ(a.wieviel, c.wieviel + 1);
    if (c.refilled) {
      EXPECT_EQ(s.next, b.bild[std::size_t(c.welche)]);
      EXPECT_EQ(a.rh[std::size_t(c.slot)].i, CardValue(s.next, a.abzug));
      EXPECT_EQ(a.rh[std::size_t(c.slot)].s, s.next.substr(0, 1));
    } else {
      EXPECT_TRUE(s.next.empty());
      EXPECT_EQ(a.rh[std::size_t(c.slot)].i, -1);
    }
    // The deck's position stays on its last card once that is dealt.
    EXPECT_EQ(a.welche, c.welche < 47 ? c.welche + 1 : 47);
    EXPECT_EQ(s.counterFull, c.counterFull);
    EXPECT_EQ(s.last, c.last);
    EXPECT_EQ(a.beginner, c.turnPasses ? !c.player : c.player);
    // The other slots keep their cards.
    for (int k = 0; k < 6; ++k)
      if (k != c.slot) {
        EXPECT_EQ(a.rh[std::size_t(k)].i, b.rh[std::size_t(k)].i) << k;
      }
  }
}
