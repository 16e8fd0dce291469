// Cards and the deck: values, tags, building and shuffling, and the random draws of the game.
#include <cstdio>

#include "game/cards.h"
#include "unit1.h"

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

void TForm1::belegen() {
  bool twice = r50->Checked();
  bild.assign(twice ? 96 : 48, std::string());
  const char* digits = "23456789ABCD";
  for (int k = 0; k < 12; ++k) {
    std::string h(1, digits[k]);
    for (int suit = 0; suit < 4; ++suit) {
      bild[std::size_t(k + 12 * suit)] = std::to_string(suit + 1) + h;
      if (twice) bild[std::size_t(k + 48 + 12 * suit)] = std::to_string(suit + 1) + h;
    }
  }
  zufall(bild);
}

void TForm1::zufall(std::vector<std::string>& bld) {
  zz.seed(std::uint32_t(Application->Backend().RandomSeed()));
  int n = int(bld.size());
  for (int i = 0; i < n; ++i) {
    int j = i + Random(n - i);
    std::swap(bld[std::size_t(i)], bld[std::size_t(j)]);
  }
}

int TForm1::Random(int n) {
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(zz);
}
