// Whole games played by a robot through the real window, with every combination of the options.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/books.h"
#include "game/cards.h"
#include "game/moves.h"
#include "support/form1_fixture.h"
#include "support/player_robot.h"

namespace {

struct Options {
  bool bigDeck, faces234, strong, computerBegins;
};

std::string Name(const Options& o) {
  return std::string(o.bigDeck ? "96" : "48") + (o.faces234 ? "/234" : "/111213") +
         (o.strong ? "/strong" : "/easy") + (o.computerBegins ? "/computer" : "/lottery");
}
void PrintTo(const Options& o, std::ostream* os) { *os << Name(o); }
std::string TestName(const ::testing::TestParamInfo<Options>& info) {
  std::string n = Name(info.param);
  for (char& c : n)
    if (c == '/') c = '_';
  return "deck" + n;
}

// Sum of the card values of one suit in a deck of 48.
int SuitSum(bool faces234) {
  return 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + (faces234 ? 2 + 3 + 4 : 11 + 12 + 13);
}

// The slot of one of the open cards, at random; -1 when none is open.
int RandomOpenCard(std::mt19937& pick, TForm1* w) {
  std::vector<int> open;
  for (int k = 0; k < 6; ++k)
    if (w->im6[std::size_t(k)]->Visible() && w->rh[std::size_t(k)].i > 0) open.push_back(k);
  if (open.empty()) return -1;
  return open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(pick)];
}

}  // namespace

class WholeGame : public Form1Test, public ::testing::WithParamInterface<Options> {
 protected:
  void Choose(const Options& o) {
    f->r50->SetChecked(o.bigDeck);
    f->Radio1->SetChecked(o.faces234);
    if (o.strong) f->ras->SetChecked(true);
    f->Radio2->SetChecked(o.computerBegins);
    hb->SetSeedSalt(std::uint64_t(o.bigDeck) * 8 + o.faces234 * 4 + o.strong * 2 + o.computerBegins);
  }

  // What must hold of every game that reached its result panel.
  static void CheckFinished(const Options& o, const PlayerRobot& robot, TForm1* w) {
    const int deck = o.bigDeck ? 96 : 48;
    EXPECT_EQ(robot.playerMoves, deck / 2);
    EXPECT_EQ(robot.computerMoves, deck / 2);
    // The side that did not begin makes the last move.
    EXPECT_EQ(robot.lastMoveByPlayer, w->cfirst);
    EXPECT_EQ(w->wvLabel->Caption(),
              std::to_string(w->grenze) + " Karten von " + std::to_string(w->grenze) + " aufgedeckt");
    EXPECT_EQ(w->wvLabel->Font().Color(), clGreen);
    EXPECT_EQ(robot.greenAt, w->grenze) << "green from the move that reveals the deck's last card";
    for (TImage* cross : w->im) EXPECT_TRUE(cross->Visible());
    for (TImage* card : w->im6) EXPECT_FALSE(card->Visible());
    // Every deck card was laid exactly once: both sides' rows of a suit hold the whole suit.
    int laidPlayer = 0, laidComputer = 0;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(w->prs[std::size_t(i)] - 1 + w->prc[std::size_t(i)] - 1,
                SuitSum(o.faces234) * (o.bigDeck ? 2 : 1))
          << "suit " << i + 1;
      laidPlayer += w->prs[std::size_t(i)] - 1;
      laidComputer += w->prc[std::size_t(i)] - 1;
    }
    EXPECT_EQ(w->gess, 4 + laidPlayer + robot.playerBonus);
    EXPECT_EQ(w->gesc, 4 + laidComputer + robot.computerBonus);
    EXPECT_EQ(w->GS->Caption(), std::to_string(w->gess));
    EXPECT_EQ(w->GC->Caption(), std::to_string(w->gesc));
    const char* verdict = w->gess > w->gesc   ? "Du hast gewonnen"
                          : w->gess < w->gesc ? "Du hast verloren"
                                              : "GLEICHSTAND";
    EXPECT_EQ(w->Label3->Caption(), verdict);
    EXPECT_FALSE(w->Button1->Enabled());
  }
};

TEST_P(WholeGame, PlaysToTheResultWithBalancedBooks) {
  const Options o = GetParam();
  Choose(o);
  PlayerRobot robot{f, hb};
  robot.gamesWanted = 2;
  int checked = 0;
  robot.onResult = [&](TForm1* w) {
    SCOPED_TRACE(Name(o) + " game " + std::to_string(checked + 1));
    ++checked;
    CheckFinished(o, robot, w);
    EXPECT_TRUE(CursorShown());
  };
  hb->Robot = std::ref(robot);
  Application->Run();
  EXPECT_EQ(checked, 2);
  EXPECT_FALSE(hb->Stalled()) << "the game waited for something that never came";
  EXPECT_EQ(f->Button1->Caption(), "Neu");
}

// Many games in one window, the player choosing among its open cards at random: rarer paths (a
// drawn game, bonuses on both sides of one suit) come up, and nothing piles up from game to game.
// Frames are not composed, as for any robot that does not look at the pixels.
TEST_P(WholeGame, PlaysManyGamesInARowWithoutFrames) {
  constexpr int kGames = 64;
  const Options o = GetParam();
  hb->SetKeepFrames(false);
  Choose(o);
  PlayerRobot robot{f, hb};
  robot.gamesWanted = kGames;
  std::mt19937 pick(unsigned(hb->Now()) +
                    unsigned(o.bigDeck * 8 + o.faces234 * 4 + o.strong * 2 + o.computerBegins));
  robot.choose = [&pick](TForm1* w) { return RandomOpenCard(pick, w); };
  int checked = 0;
  std::set<std::pair<int, int>> totals;
  robot.onResult = [&](TForm1* w) {
    SCOPED_TRACE(Name(o) + " game " + std::to_string(checked + 1));
    ++checked;
    totals.insert({w->gess, w->gesc});
    CheckFinished(o, robot, w);
  };
  hb->Robot = std::ref(robot);
  Application->Run();
  EXPECT_EQ(checked, kGames);
  EXPECT_FALSE(hb->Stalled());
  EXPECT_GT(totals.size(), std::size_t(kGames / 2)) << "every game was dealt much the same";
}

// The window's game booked by the rules alone, from its deal, with the player's cards as the robot chose
// them and the computer's as ChooseCard chooses them with the window's draws: the same books, move for
// move to the end, and the same verdict.
TEST_P(WholeGame, TheRulesAloneBookTheWindowsGame) {
  const Options o = GetParam();
  Choose(o);
  PlayerRobot robot{f, hb};
  std::mt19937 pick(unsigned(o.bigDeck * 8 + o.faces234 * 4 + o.strong * 2 + o.computerBegins));
  std::vector<int> slots;
  robot.choose = [&](TForm1* w) {
    slots.push_back(RandomOpenCard(pick, w));
    return slots.back();
  };
  // The books as dealt, and the draws still to come: the computer's first draw comes after this.
  std::optional<Books> dealt;
  std::mt19937 draws;
  Books end;
  robot.onResult = [&](TForm1* w) { end = *w; };
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (!dealt && f->Button1->Caption() == "Stopp" && f->wieviel == 14 && f->im6[5]->Visible()) {
      dealt = *f;
      draws = f->zz;
    }
    robot(b);
  };
  Application->Run();
  ASSERT_EQ(robot.gamesFinished, 1);
  ASSERT_TRUE(dealt);

  Books b = *dealt;
  std::size_t next = 0;
  int moves = 0;
  for (bool last = false; !last; ++moves) {
    Move m;
    if (b.beginner) {
      ASSERT_LT(next, slots.size()) << "the rules give the player more moves than the window did";
      const int slot = slots[next++];
      ASSERT_GE(slot, 0) << "the robot found no open card on the player's turn";
      m = PlayerMove(b.rh, b.prs, slot, b.rh[std::size_t(slot)].s[0] - '1');
    } else {
      m = ChooseCard(b.rh, b.prc, o.strong || Draw(draws, 5) == 0);
    }
    Booked r = BookMove(b, m);
    b = std::move(r.books);
    last = r.shown.last;
  }
  EXPECT_EQ(next, slots.size());
  EXPECT_EQ(moves, o.bigDeck ? 96 : 48);
  EXPECT_EQ(b.prs, end.prs);
  EXPECT_EQ(b.prc, end.prc);
  EXPECT_EQ(b.gess, end.gess);
  EXPECT_EQ(b.gesc, end.gesc);
  EXPECT_EQ(b.wieviel, end.wieviel);
  EXPECT_EQ(b.welche, end.welche);
  EXPECT_EQ(b.beginner, end.beginner);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(b.rh[k].i, end.rh[k].i) << k;
  EXPECT_EQ(OutcomeFor(b.gess, b.gesc).text, robot.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    AllOptions, WholeGame,
    ::testing::Values(Options{false, true, false, false}, Options{false, true, false, true},
                      Options{false, true, true, false}, Options{false, true, true, true},
                      Options{false, false, false, false}, Options{false, false, false, true},
                      Options{false, false, true, false}, Options{false, false, true, true},
                      Options{true, true, false, false}, Options{true, true, false, true},
                      Options{true, true, true, false}, Options{true, true, true, true},
                      Options{true, false, false, false}, Options{true, false, false, true},
                      Options{true, false, true, false}, Options{true, false, true, true}),
    TestName);

// The same at 2x: the robot's drags arrive in device pixels and must land on the same rows.
class WholeGameAt2x : public WholeGame {
 protected:
  void SetUp() override {
    plat::SetDeviceScale(2);
    WholeGame::SetUp();
  }
  void TearDown() override {
    WholeGame::TearDown();
    plat::SetDeviceScale(1);
  }
};

TEST_P(WholeGameAt2x, PlaysToTheResultWithBalancedBooks) {
  const Options o = GetParam();
  Choose(o);
  PlayerRobot robot{f, hb};
  int checked = 0;
  robot.onResult = [&](TForm1* w) {
    ++checked;
    CheckFinished(o, robot, w);
  };
  hb->Robot = std::ref(robot);
  Application->Run();
  EXPECT_EQ(checked, 1);
  EXPECT_FALSE(hb->Stalled());
  EXPECT_EQ(hb->FrameWidth(), 864);
  EXPECT_EQ(hb->FrameHeight(), 1400);
}

INSTANTIATE_TEST_SUITE_P(OneDeal, WholeGameAt2x, ::testing::Values(Options{true, false, true, false}),
                         TestName);
