// The computer's move: its choice (ChooseCard, game/moves.cpp), played out as the player's is.
#include "unit1.h"

bool TForm1::testen() {
  Button1->SetEnabled(false);
  // The strong opponent always searches for a bonus, the easy one in one move of five.
  if (!PlayMove(ChooseCard(rh, prc, ras->Checked() || Random(5) == 0))) return false;
  Button1->SetEnabled(true);
  return true;
}
