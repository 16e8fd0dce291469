// The deck of a game and the random draws, from the generator the clock seeds.
#include <cstdint>
#include <string>
#include <vector>

#include "game/cards.h"
#include "unit1.h"

void TForm1::belegen() {
  bild = Deck(r50->Checked());
  zufall(bild);
}

void TForm1::zufall(std::vector<std::string>& bld) {
  zz.seed(std::uint32_t(Application->Backend().RandomSeed()));
  Shuffle(bld, zz);
}

int TForm1::Random(int n) { return Draw(zz, n); }
