// The computer's move: choosing an open card by the bonus search or by the highest value, then playing
// it out with the same effects as the player's move.
#include <initializer_list>
#include <string>

#include "game/cards.h"
#include "game/numbers.h"
#include "resources/load.h"
#include "unit1.h"

void TForm1::testen() {
  int w = 0;   // slot of the chosen card
  int o = 0;   // the computer's row that takes it: its suit - 1
  int r = -1;  // bonus kind: 0 prime, 1 divisible by 7, 2 repdigit, -1 none

  auto kind = [](int n) { return isprim(n) ? 0 : is7(n) ? 1 : isschnaps(std::to_string(n)) ? 2 : -1; };

  // The first slot of suit c whose card earns any bonus; the kinds are tried in their fixed order.
  auto waagerecht = [&](char c) {
    const int row = c - '1';
    for (int i = 0; i < 6; ++i) {
      const rhrc& slot = rh[std::size_t(i)];
      if (slot.s != std::string(1, c)) continue;
      const int k = kind(prc[std::size_t(row)] + slot.i);
      if (k >= 0) {
        w = i;
        o = row;
        return k;
      }
    }
    return -1;
  };
  // Suit before slot: an earlier suit's repdigit wins over a later suit's prime.
  auto senkrecht = [&] {
    for (char c : {'1', '2', '3', '4'})
      if (int k = waagerecht(c); k >= 0) return k;
    return -1;
  };
  // Strictly greater: among equal values the lowest slot wins; an empty slot (-1) never does.
  auto zfs = [&] {
    int best = 0;
    for (int i = 0; i < 6; ++i)
      for (char c : {'1', '2', '3', '4'}) {
        const rhrc& slot = rh[std::size_t(i)];
        if (slot.s == std::string(1, c) && slot.i > best) {
          best = slot.i;
          o = c - '1';
          w = i;
        }
      }
  };

  // Choosing the move.
  Button1->SetEnabled(false);
  if (ras->Checked() || Random(5) == 0) {
    r = senkrecht();
    if (r < 0) zfs();
  } else {
    // The easy opponent looks only at the value, but a bonus that falls its way still counts.
    zfs();
    r = kind(prc[std::size_t(o)] + rh[std::size_t(w)].i);
  }

  // Playing it out.
  dummy = im6[std::size_t(w)];
  dummy->BringToFront();
  merk = {dummy->Left(), dummy->Top()};
  mwert = (dummy->Left() - stelle) / 67;
  lba = lb[std::size_t(4 + o)];
  lba->SetHint("");
  value = rh[std::size_t(w)].i;
  mlabel = this->r[std::size_t(w)];  // the slot's value label, not the bonus kind
  mlabel->Hide();
  Application->ProcessMessages();
  if (Application->Terminated()) return;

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

  flight(rechts, 19);
  if (Application->Terminated()) return;
  prc[std::size_t(o)] += value;
  gesc += value;
  lba->SetCaption(std::to_string(prc[std::size_t(o)]));
  GC->SetCaption(std::to_string(gesc));
  Application->ProcessMessages();
  if (Application->Terminated()) return;
  pause(222);
  if (Application->Terminated()) return;
  for (TControl* c : std::initializer_list<TControl*>{Label4, aus, Image1, mini}) c->BringToFront();

  lach->SetLeft(rechts + 13);
  if (r >= 0) {
    const int bo = r == 0 ? 50 : r == 1 ? 35 : 22;
    computerFace(bo);
    if (Application->Terminated()) return;
    setbonus(bo, BC, lba);
  } else {
    fertig = true;
    computerFace(0);
  }
  if (Application->Terminated()) {
    fertig = true;
    return;
  }
  if (lba->Hint().empty()) teilbar(lba);
  while (!fertig && !Application->Terminated()) {
    Application->ProcessMessages();
    if (!fertig) Application->WaitMessage();
  }
  if (Application->Terminated()) {
    fertig = true;
    return;
  }

  neu();
  if (Application->Terminated()) return;
  Button1->SetEnabled(true);
}
