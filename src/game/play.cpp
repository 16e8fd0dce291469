// Playing out a decided move, either side's: booked whole first (BookMove), then shown: the slide (the
// player has dragged the card), laying it, the value's flight, the face and the bonus or the divisor
// hint, then neu. Nothing here books.
#include <initializer_list>
#include <string>

#include "unit1.h"

bool TForm1::PlayMove(const Move& m) {
  Booked booked = BookMove(*this, m);
  static_cast<Books&>(*this) = std::move(booked.books);
  const Shown& shown = booked.shown;
  const bool player = shown.player;
  const std::size_t row = std::size_t(m.row);
  const int column = player ? 25 : rechts;
  dummy = im6[std::size_t(m.slot)];
  mwert = m.slot;
  value = m.value;
  mlabel = r[std::size_t(m.slot)];
  lba = lb[player ? row : row + 4];
  lba->SetHint("");
  auto showTotal = [&] { (player ? GS : GC)->SetCaption(std::to_string(shown.total)); };
  // The refilled card later drops from under the title bar.
  auto titleBarToFront = [this] {
    for (TControl* c : std::initializer_list<TControl*>{Label4, aus, Image1, mini}) c->BringToFront();
  };

  if (!player) {
    dummy->BringToFront();
    merk = {dummy->Left(), dummy->Top()};
    mlabel->Hide();
    if (!Application->Pause(0) || !rutsch(dummy, {column, ak[row]})) return false;
  }
  // The mover no longer shows as the side to move.
  TLabel* name = player ? spieler : Label6;
  name->SetTransparent(true);
  name->Font().SetColor(clRed);
  lt->Hide();
  if (player && !Application->Pause(0)) return false;
  anfang(column, ak[row], dummy, shown.next);

  // The player's total holds the card during the flight; the computer's grows after it.
  if (player) {
    showTotal();
    if (!Application->Pause(222)) return false;
    titleBarToFront();
    lach->SetLeft(38);
  }
  if (!FlyValue(column, player ? 16 : 19)) return false;
  if (!player) showTotal();
  lba->SetCaption(std::to_string(shown.sum));
  if (!player) {
    if (!Application->Pause(222)) return false;
    titleBarToFront();
    lach->SetLeft(rechts + 13);
  }

  const auto face = [&] {
    return player ? PlayerFace(shown.face, shown.bonus) : ComputerFace(shown.face, shown.bonus);
  };
  if (shown.bonus > 0) {
    if (!face() || !setbonus(shown.bonus, player ? BS : BC, lba, shown.total + shown.bonus)) return false;
  } else {
    fertig = true;
    if (!face()) return false;
    teilbar(lba, shown.hint);
  }
  // The player's face goes with the move; the computer's stays until the change of turn.
  if (player) {
    lach->Hide();
    spieler->Show();
  }
  return neu(shown);
}

void TForm1::teilbar(TLabel* l, const std::string& hint) {
  l->SetHint(hint);
  // A sum without a divisor keeps the colour of its previous hint.
  if (l->Hint() != l->Caption()) l->SetTag(int(kDivisorHint));
}
