// The computer's move: its choice (ChooseCard, game/moves.cpp), then playing it out with the same effects
// as the player's move.
#include <initializer_list>
#include <string>

#include "game/cards.h"
#include "resources/load.h"
#include "unit1.h"

void TForm1::testen() {
  Button1->SetEnabled(false);
  // Deciding: the strong opponent always searches for a bonus, the easy one in one move of five.
  const CardChoice choice = ChooseCard(rh, prc, ras->Checked() || Random(5) == 0);
  const int w = choice.slot, o = choice.row;

  // Playing it out.
  dummy = im6[std::size_t(w)];
  dummy->BringToFront();
  merk = {dummy->Left(), dummy->Top()};
  mwert = (dummy->Left() - stelle) / 67;
  lba = lb[std::size_t(4 + o)];
  lba->SetHint("");
  value = rh[std::size_t(w)].i;
  mlabel = r[std::size_t(w)];
  mlabel->Hide();
  if (!pause(0)) return;

  rutsch(dummy, {rechts, ak[std::size_t(o)]});
  if (Application->Terminated()) return;
  lt->Hide();
  Label6->SetTransparent(true);
  Label6->Font().SetColor(clRed);
  hig->Canvas().Draw(rechts, ak[std::size_t(o)], dummy->Picture(), true);

  // The image goes back above its slot, hidden behind the title bar, holding the next card for neu.
  dummy->Hide();
  dummy->SetBounds(merk.x, Label4->Top() + Label4->Height() - 83, dummy->Width(), dummy->Height());
  const std::string next = bild[std::size_t(welche)];
  LoadBitmap(dummy->Picture(), CardPicture(next));
  dummy->SetTag(CardTag(next));

  if (!FlyValue(rechts, 19)) return;
  prc[std::size_t(o)] += value;
  gesc += value;
  lba->SetCaption(std::to_string(prc[std::size_t(o)]));
  GC->SetCaption(std::to_string(gesc));
  Application->ProcessMessages();
  if (!pause(222)) return;
  for (TControl* c : std::initializer_list<TControl*>{Label4, aus, Image1, mini}) c->BringToFront();

  lach->SetLeft(rechts + 13);
  if (choice.bonus > 0) {
    ComputerFace(choice.bonus);
    if (Application->Terminated()) return;
    setbonus(choice.bonus, BC, lba);
  } else {
    fertig = true;
    ComputerFace(0);
  }
  if (Application->Terminated()) {
    fertig = true;
    return;
  }
  if (lba->Hint().empty()) teilbar(lba);
  if (!WaitUntil([this] { return fertig; })) {
    fertig = true;
    return;
  }

  neu();
  if (Application->Terminated()) return;
  Button1->SetEnabled(true);
}
