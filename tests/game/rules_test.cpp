// Card codes, the deck, the number tests of a row sum, the divisor hint, the row a dropped card lands on,
// the faces and the verdict: plain functions, no window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/cards.h"
#include "game/moves.h"
#include "game/numbers.h"

// One sum can pass several tests, and the first that passes decides: prime 50, then divisible by 7
// 35, then equal digits 22, otherwise 0. So 11 gives 50 although its digits are equal, and 77
// gives 35 and not 22. 121 and 169 are squares of primes, which a divisor search that stops short
// of the root would take for primes.
TEST(Numbers, BonusFollowsTheOrderPrimeSevenRepdigit) {
  struct Case {
    int sum, bonus;
  };
  // 7 is prime and divisible by 7: the prime bonus, 50.
  const Case cases[] = {{3, 50},  {7, 50},  {4, 0},    {9, 0},    {11, 50}, {12, 0},  {14, 35},
                        {22, 22}, {25, 0},  {33, 22},  {44, 22},  {49, 35}, {55, 22}, {56, 35},
                        {66, 22}, {77, 35}, {88, 22},  {97, 50},  {98, 35}, {99, 22}, {111, 22},
                        {121, 0}, {169, 0}, {101, 50}, {1111, 22}};
  for (const Case& c : cases) EXPECT_EQ(BonusFor(c.sum), c.bonus) << c.sum;
}

// Each test is checked alone, without the order that BonusFor puts on them. 91 = 7 x 13 looks
// prime but is not. isschnaps works on the digits as text and needs at least two: "7" and the
// empty string fail, and "707" and "121" fail because reading the same backwards is not enough.
TEST(Numbers, SingleTests) {
  for (int v : {3, 5, 7, 11, 13, 97, 101}) EXPECT_TRUE(isprim(v)) << v;
  for (int v : {4, 9, 25, 49, 121, 169, 91}) EXPECT_FALSE(isprim(v)) << v;
  for (int v : {7, 14, 77, 98}) EXPECT_TRUE(is7(v)) << v;
  EXPECT_FALSE(is7(15));
  for (const char* s : {"77", "1111", "22"}) EXPECT_TRUE(isschnaps(s)) << s;
  for (const char* s : {"7", "707", "121", ""}) EXPECT_FALSE(isschnaps(s)) << s;
}

// The result is the row's index from 0, or -1 for no row. A card may lie up to 25 pixels off,
// bounds included: around row 2 at 371 the tops 346 and 396 still count, 345 and 397 do not, and
// left must be within 0 to 50. The suit is the code's first character and has to match the row's
// entry in frb, so "2A" at the height of row 2, whose suit is "3", gives -1.
TEST(Moves, DropLandsOnlyInTheColumnOverTheRowOfItsSuit) {
  const std::array<int, 4> ak{195, 283, 371, 459};
  const std::array<std::string, 4> frb{"1", "2", "3", "4"};
  struct Case {
    const char* code;
    int left, top, row;
  };
  const Case cases[] = {{"3A", 25, 371, 2},  {"3A", 0, 346, 2},   {"3A", 50, 396, 2},  {"3A", 51, 371, -1},
                        {"3A", -1, 371, -1}, {"3A", 25, 345, -1}, {"3A", 25, 397, -1}, {"2A", 25, 371, -1},
                        {"4D", 3, 484, 3},   {"1B", 25, 170, 0},  {"1B", 25, 169, -1}, {"1B", 25, 47, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(DropRow(c.code, c.left, c.top, ak, frb), c.row) << c.code << " at " << c.left << "," << c.top;
}

// The smallest factor above 1 comes first and the rest stays in one piece, even when it could be
// split further: 100 becomes 2 x 50, not 10 x 10. 49 and 121 need the search to include the root
// itself.
TEST(Numbers, DivisorHintNamesTheSmallestFactorFirst) {
  const std::pair<int, const char*> cases[] = {
      {12, "2 x 6 = 12"}, {15, "3 x 5 = 15"},    {49, "7 x 7 = 49"},    {91, "7 x 13 = 91"},
      {4, "2 x 2 = 4"},   {100, "2 x 50 = 100"}, {121, "11 x 11 = 121"}};
  for (auto [sum, hint] : cases) EXPECT_EQ(DivisorHint(sum), hint) << sum;
  // A prime has no divisor: the bare number.
  EXPECT_EQ(DivisorHint(13), "13");
}

TEST(Cards, ValuesTagsAndPictures) {
  struct Case {
    const char* code;
    int value9, value0, tag;
  };
  // The second argument of CardValue changes only B, C and D: with 0 they count 11, 12 and 13,
  // with 9 they count 2, 3 and 4. A is 10 either way. The tag is the code read as two hex digits,
  // so "4D" is 4 * 16 + 13 = 77 and "11" is 17, and TagCode must turn it back into the same code.
  const Case cases[] = {{"2A", 10, 10, 0x2A}, {"4D", 4, 13, 77}, {"1B", 2, 11, 0x1B},
                        {"3C", 3, 12, 0x3C},  {"11", 1, 1, 17},  {"27", 7, 7, 0x27}};
  for (const Case& c : cases) {
    EXPECT_EQ(CardValue(c.code, 9), c.value9) << c.code;
    EXPECT_EQ(CardValue(c.code, 0), c.value0) << c.code;
    EXPECT_EQ(CardTag(c.code), c.tag) << c.code;
    EXPECT_EQ(TagCode(c.tag), c.code);
  }
  EXPECT_EQ(CardPicture("3A"), "k3A");
}

TEST(Cards, DeckHoldsEachCardOnceOrTwiceAndShufflingKeepsIt) {
  for (bool twice : {false, true}) {
    const std::vector<std::string> deck = Deck(twice);
    ASSERT_EQ(deck.size(), twice ? 96u : 48u);
    std::map<std::string, int> count;
    for (auto& c : deck) ++count[c];
    EXPECT_EQ(count.size(), 48u);
    // 48 different codes, each found once or twice, leave no room for a missing or surplus card,
    // which the deck's size alone would not show.
    for (auto& [code, n] : count) {
      EXPECT_EQ(n, twice ? 2 : 1) << code;
      ASSERT_EQ(code.size(), 2u);
      EXPECT_NE(code[1], '1') << "no ace in the deck";
      EXPECT_TRUE(std::string("23456789ABCD").find(code[1]) != std::string::npos) << code;
    }
  }
  // Another seed, another order; the same codes.
  std::vector<std::string> a = Deck(false), b = Deck(false);
  // Fixed seeds make both orders the same in every run, so the inequalities below cannot fail by
  // chance.
  std::mt19937 one(1), other(12345);
  Shuffle(a, one);
  Shuffle(b, other);
  EXPECT_NE(a, b);
  EXPECT_NE(a, Deck(false));
  // Sorting takes the order away, so the comparison shows that shuffling neither lost nor doubled
  // a card.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

TEST(Cards, ShuffleIsUnbiased) {
  // Each of 4 codes lands in each position about equally often.
  std::map<std::pair<std::string, int>, int> where;
  // Each code is expected 4000 / 4 = 1000 times in each position and may be off by 120. That is
  // more than four standard deviations (about 27) for a fair shuffle.
  const int rounds = 4000;
  for (int k = 0; k < rounds; ++k) {
    // A new engine for each round, seeded from the round's number, keeps the counts repeatable.
    std::mt19937 zz(std::uint32_t(k) * 7919u);
    std::vector<std::string> d{"12", "13", "14", "15"};
    Shuffle(d, zz);
    for (int i = 0; i < 4; ++i) ++where[{d[std::size_t(i)], i}];
  }
  for (auto& [key, n] : where)
    EXPECT_NEAR(n, rounds / 4, rounds / 4 * 0.12) << key.first << "@" << key.second;
}

// ---- faces and verdict

TEST(Faces, PlayerOnlyAfterTheSecondMoveOfAPairSadOnlyOverABonusNeverOnEqualTotals) {
  struct Case {
    bool cfirst;
    int gess, gesc, s;
    Face face;
  };
  // The bonus s is added to the player's total gess before it is compared with gesc. 40 + 50 = 90
  // beats 60 and shows zunge, loses to 100 and shows traurig, and equals 90 and shows none. Ahead,
  // the bonus picks the face: 50 zunge, 35 lachen, 22 grinsen, 0 normal. Behind without a bonus
  // there is no face, nor when cfirst is false.
  const Case cases[] = {
      {true, 40, 60, 50, Face::zunge},   {true, 40, 100, 50, Face::traurig},
      {true, 40, 90, 50, Face::none},    {true, 70, 75, 35, Face::lachen},
      {true, 10, 75, 35, Face::traurig}, {true, 60, 75, 22, Face::grinsen},
      {true, 40, 75, 22, Face::traurig}, {true, 53, 75, 22, Face::none},
      {true, 80, 75, 0, Face::normal},   {true, 70, 75, 0, Face::none},
      {true, 75, 75, 0, Face::none},     {false, 100, 10, 50, Face::none},
      {false, 10, 100, 35, Face::none},  {false, 80, 75, 0, Face::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayerFaceFor(c.cfirst, c.gess, c.gesc, c.s), c.face)
        << c.gess << " vs " << c.gesc << " + " << c.s << (c.cfirst ? " cfirst" : "");
}

TEST(Faces, ComputerOnlyWhenItMovesSecondAndGetsAheadNeverSad) {
  struct Case {
    bool cfirst;
    int gess, gesc, s;
    Face face;
  };
  // The mirror of the player's table: s now goes to gesc, and cfirst must be false. 40 + 22 = 62
  // passes 60 and shows grinsen, while 10 + 50 = 60 only draws level and shows none. The last case
  // stays behind, 60 against 90, where the player's rule would give traurig.
  const Case cases[] = {
      {false, 60, 40, 50, Face::zunge},  {false, 60, 10, 50, Face::none},    {false, 75, 40, 35, Face::none},
      {false, 60, 40, 35, Face::lachen}, {false, 60, 40, 22, Face::grinsen}, {true, 10, 100, 22, Face::none},
      {false, 70, 75, 0, Face::normal},  {false, 75, 75, 0, Face::none},     {false, 90, 10, 50, Face::none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComputerFaceFor(c.cfirst, c.gess, c.gesc, c.s), c.face)
        << c.gesc << " + " << c.s << " vs " << c.gess << (c.cfirst ? " cfirst" : "");
}

TEST(Verdict, TheHigherTotalWinsEqualTotalsDraw) {
  struct Case {
    int gess, gesc;
    Outcome::Kind kind;
    const char *tile, *text;
  };
  // The outcome is told from the player's side, gess being the player's total. A single point
  // decides, so the cases lie right next to the draw at 101.
  const Case cases[] = {{100, 101, Outcome::lost, "rot", "Du hast verloren"},
                        {101, 101, Outcome::draw, "hig", "GLEICHSTAND"},
                        {102, 101, Outcome::won, "grn", "Du hast gewonnen"}};
  for (const Case& c : cases) {
    const Outcome o = OutcomeFor(c.gess, c.gesc);
    EXPECT_EQ(o.kind, c.kind) << c.gess;
    EXPECT_STREQ(o.tile, c.tile);
    EXPECT_STREQ(o.text, c.text);
  }
}
