// The deck: building and shuffling it, and the random draws of the game.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "unit1.h"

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
