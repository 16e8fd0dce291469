// Card codes, the deck, the number tests of a row sum, and the row a dropped card lands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/cards.h"
#include "game/moves.h"
#include "game/numbers.h"
#include "support/form1_fixture.h"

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

TEST(Numbers, SingleTests) {
  for (int v : {3, 5, 7, 11, 13, 97, 101}) EXPECT_TRUE(isprim(v)) << v;
  for (int v : {4, 9, 25, 49, 121, 169, 91}) EXPECT_FALSE(isprim(v)) << v;
  for (int v : {7, 14, 77, 98}) EXPECT_TRUE(is7(v)) << v;
  EXPECT_FALSE(is7(15));
  for (const char* s : {"77", "1111", "22"}) EXPECT_TRUE(isschnaps(s)) << s;
  for (const char* s : {"7", "707", "121", ""}) EXPECT_FALSE(isschnaps(s)) << s;
}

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

TEST_F(Form1Test, DivisorHintNamesTheSmallestFactorFirst) {
  const std::pair<const char*, const char*> cases[] = {{"12", "2 x 6 = 12"},    {"15", "3 x 5 = 15"},
                                                       {"49", "7 x 7 = 49"},    {"91", "7 x 13 = 91"},
                                                       {"100", "2 x 50 = 100"}, {"4", "2 x 2 = 4"}};
  for (auto [sum, hint] : cases) {
    TLabel* l = f->lb[0];
    l->SetTag(0);
    l->SetCaption(sum);
    f->teilbar(l);
    EXPECT_EQ(l->Hint(), hint);
    EXPECT_EQ(l->Tag(), 1914958);
  }
  // A prime has no divisor: the bare number, the colour left as it was.
  f->lb[0]->SetTag(16723968);
  f->lb[0]->SetCaption("13");
  f->teilbar(f->lb[0]);
  EXPECT_EQ(f->lb[0]->Hint(), "13");
  EXPECT_EQ(f->lb[0]->Tag(), 16723968);
}

TEST(Cards, ValuesTagsAndPictures) {
  struct Case {
    const char* code;
    int value9, value0, tag;
  };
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

TEST_F(Form1Test, DeckHoldsEachCardOnceOrTwiceAndShufflingKeepsIt) {
  for (bool twice : {false, true}) {
    f->r50->SetChecked(twice);
    f->belegen();
    ASSERT_EQ(f->bild.size(), twice ? 96u : 48u);
    std::map<std::string, int> count;
    for (auto& c : f->bild) ++count[c];
    EXPECT_EQ(count.size(), 48u);
    for (auto& [code, n] : count) {
      EXPECT_EQ(n, twice ? 2 : 1) << code;
      ASSERT_EQ(code.size(), 2u);
      EXPECT_NE(code[1], '1') << "no ace in the deck";
      EXPECT_TRUE(std::string("23456789ABCD").find(code[1]) != std::string::npos) << code;
    }
  }
  // Different clock, different order; the same codes.
  f->r50->SetChecked(false);
  f->belegen();
  std::vector<std::string> first = f->bild;
  hb->SetSeedSalt(12345);
  f->belegen();
  EXPECT_NE(first, f->bild);
  std::vector<std::string> a = first, b = f->bild;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

TEST_F(Form1Test, ShuffleIsUnbiased) {
  // Each of 4 codes lands in each position about equally often.
  std::map<std::pair<std::string, int>, int> where;
  const int rounds = 4000;
  for (int k = 0; k < rounds; ++k) {
    hb->SetSeedSalt(std::uint64_t(k) * 7919);
    std::vector<std::string> d{"12", "13", "14", "15"};
    f->zufall(d);
    for (int i = 0; i < 4; ++i) ++where[{d[std::size_t(i)], i}];
  }
  for (auto& [key, n] : where)
    EXPECT_NEAR(n, rounds / 4, rounds / 4 * 0.12) << key.first << "@" << key.second;
}
