// What a card code means: its value, its tag and its picture; the deck and its shuffle.
#include "game/cards.h"

#include <cstdio>
#include <utility>

// A wrong length or a character that is no hexadecimal digit gives 0, which CardValue and CardTag
// pass on without an error.
int FaceValue(const std::string& code) {
  if (code.size() != 2) return 0;
  char c = code[1];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

int CardValue(const std::string& code, int abzug) {
  int v = FaceValue(code);
  // Only B, C and D exceed 10 in the deck: with abzug 9 they count 2, 3 and 4, while the ten stays
  // 10.
  return v > 10 ? v - abzug : v;
}

int CardTag(const std::string& code) {
  int suit = code.empty() ? 0 : code[0] - '0';
  return suit * 16 + FaceValue(code);
}

std::string TagCode(int tag) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", unsigned(tag) & 0xFF);
  return buf;
}

std::string CardPicture(const std::string& code) { return "k" + code; }

std::vector<std::string> Deck(bool twice) {
  std::vector<std::string> deck(twice ? 96 : 48);
  const char* digits = "23456789ABCD";
  for (int k = 0; k < 12; ++k) {
    const std::string h(1, digits[k]);
    for (int suit = 0; suit < 4; ++suit) {
      // Suit by suit: "2D" has k = 11 and suit = 1, so index 23, and its second copy 71.
      deck[std::size_t(k + 12 * suit)] = std::to_string(suit + 1) + h;
      if (twice) deck[std::size_t(k + 48 + 12 * suit)] = std::to_string(suit + 1) + h;
    }
  }
  return deck;
}

int Draw(std::mt19937& zz, int n) {
  // The distribution needs a range that is not empty; n = 0 would ask for 0 .. -1.
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(zz);
}

void Shuffle(std::vector<std::string>& deck, std::mt19937& zz) {
  const int n = int(deck.size());
  // Swaps in one of the cards not yet placed, possibly the one at i itself.
  for (int i = 0; i < n; ++i) std::swap(deck[std::size_t(i)], deck[std::size_t(i + Draw(zz, n - i))]);
}
