// The player's move: picking up an open card, dragging it, dropping it on its row or sliding it back; and
// laying a card and sliding one, either side's. Sections: press, drag, release, laying the card, slide.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "game/cards.h"
#include "resources/load.h"
#include "unit1.h"

namespace {
// Holds a canvas locked for as long as it lives.
class CanvasLock {
 public:
  explicit CanvasLock(TCanvas& c) : canvas_(c) { canvas_.Lock(); }
  ~CanvasLock() { canvas_.Unlock(); }
  CanvasLock(const CanvasLock&) = delete;
  CanvasLock& operator=(const CanvasLock&) = delete;

 private:
  TCanvas& canvas_;
};
}  // namespace

// ---- press

void TForm1::myMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
  if (lauf || Button != mbLeft) return;
  auto* card = static_cast<TImage*>(Sender);
  // Where the press was, before the lift: a press handled late would find the pointer moved on.
  const TPoint press = card->ClientToScreen({X, Y});
  lauf = true;
  id = card->Tag();
  card->BringToFront();
  ShowCursor(false);
  merk = {card->Left(), card->Top()};
  card->SetBounds(card->Left() + 3, card->Top() - 3, card->Width(), card->Height());
  festlegen(card, press);
}

// ---- drag

void TForm1::festlegen(TControl* tco, TPoint p) {
  diffw = p.x - tco->Left();
  diffs = p.y - tco->Top();
  isdown = true;
}

void TForm1::myMouseMove(TObject* Sender, TShiftState, int, int) {
  auto* card = static_cast<TImage*>(Sender);
  if (card->Tag() == id) verschieben(card, 0, 0);
}

void TForm1::verschieben(TControl* tco, int m2, int m3) {
  if (!isdown) return;
  TPoint p;
  GetCursorPos(p);
  int x = p.x - diffw;
  if (x < 3)
    x = 3;
  else if (x > ClientWidth() - 62 - 3 - m3)
    x = ClientWidth() - 62 - 3 - m3;
  int y = p.y - diffs;
  int titleBottom = Label4->Top() + Label4->Height();
  if (y < titleBottom)
    y = titleBottom;
  else if (y > ClientHeight() - 70 - 83 - m2)
    y = ClientHeight() - 70 - 83 - m2;
  tco->SetBounds(x, y, tco->Width(), tco->Height());
  // The pointer stays glued to the clamped control.
  SetCursorPos(x + diffw, y + diffs);
}

// ---- release

void TForm1::myMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
  if (!isdown || Button != mbLeft) return;
  Button1->SetEnabled(false);
  isdown = false;
  auto* card = static_cast<TImage*>(Sender);
  const std::string code = TagCode(card->Tag());
  // Deciding: the row the card lands on (or none), the slot it came from, what the new row sum earns.
  const int row = DropRow(code, card->Left(), card->Top(), ak, frb);
  dummy = card;
  if (row < 0) {
    if (!rutsch(dummy, merk)) return;
    Button1->SetEnabled(true);
    lauf = false;
  } else {
    if (!PlayMove(PlayerMove(rh, prs, (merk.x - stelle) / 67, row))) return;
  }
  ShowCursor(true);
  kursor();
}

void TForm1::kursor() {
  TPoint p;
  GetCursorPos(p);
  SetCursorPos(p.x, p.y);
}

// ---- laying the card

void TForm1::anfang(int X, int Y, TImage* Sender, const std::string& next) {
  mlabel->Hide();
  hig->Canvas().Draw(X, Y, Sender->Picture(), true);
  // The image goes back above its slot, hidden behind the title bar, holding the next card for neu.
  dummy->Hide();
  dummy->SetBounds(merk.x, Label4->Top() + Label4->Height() - 83, dummy->Width(), dummy->Height());
  if (next.empty()) return;
  LoadBitmap(dummy->Picture(), CardPicture(next));
  dummy->SetTag(CardTag(next));
}

// ---- slide

bool TForm1::rutsch(TImage* Sender, TPoint wohin) {
  float stepw = float(wohin.x - Sender->Left()) / 15.0f;
  float steps = float(wohin.y - Sender->Top()) / 15.0f;
  auto atLeastOne = [](float s) { return s > -1 && s < 0 ? -1.0f : s > 0 && s < 1 ? 1.0f : s; };
  stepw = atLeastOne(stepw);
  steps = atLeastOne(steps);
  auto seite = [](int pos, float step, int target) {
    if (pos == target) return pos;
    int next = int(std::nearbyint(float(pos) + step));
    if ((step > 0 && next > target) || (step < 0 && next < target)) next = target;
    return next;
  };
  {
    // The table stays locked while the card slides over it, also when the slide gives up.
    const CanvasLock locked(hig->Canvas());
    std::optional<std::uint32_t> due;
    do {
      Sender->SetBounds(seite(Sender->Left(), stepw, wohin.x), seite(Sender->Top(), steps, wohin.y),
                        Sender->Width(), Sender->Height());
      if (!Application->NextFrame(15, due)) return false;
    } while (!(Sender->Left() == wohin.x && Sender->Top() == wohin.y));
  }
  return true;
}
