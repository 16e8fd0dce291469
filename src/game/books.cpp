// The deal and a move booked by the rules alone.
#include "game/books.h"

#include <utility>

#include "game/cards.h"
#include "game/numbers.h"

namespace {
rhrc SlotOf(const std::string& code, int abzug) { return {CardValue(code, abzug), code.substr(0, 1)}; }
}  // namespace

void Deal(Books& b) {
  b.prs.fill(1);
  b.prc.fill(1);
  for (std::size_t k = 0; k < 6; ++k) b.rh[k] = SlotOf(b.bild[k], b.abzug);
  b.welche = 6;
  b.wieviel = 14;
  b.gess = b.gesc = 4;
}

Booked BookMove(Books b, const Move& m) {
  Shown s;
  s.player = b.beginner;
  int& sum = (s.player ? b.prs : b.prc)[std::size_t(m.row)];
  int& total = s.player ? b.gess : b.gesc;
  sum += m.value;
  total += m.value;
  s.sum = sum;
  s.total = total;
  s.bonus = m.bonus;
  s.face = s.player ? PlayerFaceFor(b.cfirst, b.gess, b.gesc, m.bonus)
                    : ComputerFaceFor(b.cfirst, b.gess, b.gesc, m.bonus);
  if (m.bonus == 0) s.hint = DivisorHint(sum);
  total += m.bonus;

  // Once the deck is out the last card stays under welche; each slot played after it is crossed out.
  ++b.wieviel;
  rhrc& slot = b.rh[std::size_t(m.slot)];
  if (b.wieviel <= b.grenze) {
    s.next = b.bild[std::size_t(b.welche)];
    slot = SlotOf(s.next, b.abzug);
    if (b.welche < b.grenze - 9) ++b.welche;
  } else {
    slot = {-1, std::string(1, '\0')};
  }
  s.counterFull = b.wieviel == b.grenze;
  s.last = b.wieviel == b.grenze + 6;
  if (!s.last) b.beginner = !b.beginner;
  return {std::move(b), std::move(s)};
}
