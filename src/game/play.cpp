// Playing out a decided move, either side's: the slide (the player has dragged the card), laying it,
// booking its value around the flight, the face and the bonus or the divisor hint, then neu.
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "game/numbers.h"
#include "unit1.h"

bool TForm1::PlayMove(const Move& m) {
  const bool player = beginner;
  const std::size_t row = std::size_t(m.row);
  const int column = player ? 25 : rechts;
  dummy = im6[std::size_t(m.slot)];
  mwert = m.slot;
  value = m.value;
  mlabel = r[std::size_t(m.slot)];
  lba = lb[player ? row : row + 4];
  lba->SetHint("");
  int& sum = (player ? prs : prc)[row];
  int& total = player ? gess : gesc;
  auto book = [&] {
    sum += value;
    total += value;
    (player ? GS : GC)->SetCaption(std::to_string(total));
  };
  // The refilled card later drops from under the title bar.
  auto titleBarToFront = [this] {
    for (TControl* c : std::initializer_list<TControl*>{Label4, aus, Image1, mini}) c->BringToFront();
  };

  if (!player) {
    dummy->BringToFront();
    merk = {dummy->Left(), dummy->Top()};
    mlabel->Hide();
    if (!pause(0) || !rutsch(dummy, {column, ak[row]})) return false;
  }
  // The mover no longer shows as the side to move.
  TLabel* name = player ? spieler : Label6;
  name->SetTransparent(true);
  name->Font().SetColor(clRed);
  lt->Hide();
  if (player && !pause(0)) return false;
  anfang(column, ak[row], dummy);

  // The player's total holds the card during the flight; the computer's grows after it.
  if (player) {
    book();
    if (!pause(222)) return false;
    titleBarToFront();
    lach->SetLeft(38);
  }
  if (!FlyValue(column, player ? 16 : 19)) return false;
  if (!player) book();
  lba->SetCaption(std::to_string(sum));
  if (!player) {
    if (!pause(222)) return false;
    titleBarToFront();
    lach->SetLeft(rechts + 13);
  }

  const auto face = [&](int s) { return player ? PlayerFace(s) : ComputerFace(s); };
  if (m.bonus > 0) {
    if (!face(m.bonus) || !setbonus(m.bonus, player ? BS : BC, lba)) return false;
  } else {
    fertig = true;
    if (!face(0)) return false;
    teilbar(lba);
  }
  // The player's face goes with the move; the computer's stays until the change of turn.
  if (player) {
    lach->Hide();
    spieler->Show();
  }
  return neu();
}

void TForm1::teilbar(TLabel* l) {
  l->SetHint(DivisorHint(std::atoi(l->Caption().c_str())));
  // A sum without a divisor keeps the colour of its previous hint.
  if (l->Hint() != l->Caption()) l->SetTag(int(kDivisorHint));
}
