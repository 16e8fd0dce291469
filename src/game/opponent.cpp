// The computer's move: its choice (ChooseCard, game/moves.cpp), played out as the player's is.
#include "unit1.h"

bool TForm1::testen() {
  Button1->SetEnabled(false);
  // Deciding: the strong opponent always searches for a bonus, the easy one in one move of five.
  const Move m = ChooseCard(rh, prc, ras->Checked() || Random(5) == 0);
  if (!PlayMove(m)) return false;
  Button1->SetEnabled(true);
  return true;
}
