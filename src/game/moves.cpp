// The rules of a move and of a game's end: where a dropped card lands, which card the computer takes,
// the faces and the verdict.
#include "game/moves.h"

#include "game/numbers.h"

int DropRow(const std::string& code, int left, int top, const std::array<int, 4>& ak,
            const std::array<std::string, 4>& frb) {
  auto fok = [&](int i) { return code.substr(0, 1) == frb[std::size_t(i)]; };
  // The first row whose window of 25 pixels either side holds the card's top decides, even when its
  // suit does not fit; the windows do not overlap.
  auto kante = [&] {
    for (int i = 0; i < 4; ++i) {
      const int a = ak[std::size_t(i)];
      if (a - 25 <= top && top <= a + 25) return fok(i) ? i : -1;
    }
    return -1;
  };
  // Only the player's column takes a card.
  return left >= 0 && left <= 50 ? kante() : -1;
}

Move PlayerMove(const std::array<rhrc, 6>& rh, const std::array<int, 4>& prs, int slot, int row) {
  const int v = rh[std::size_t(slot)].i;
  return {slot, row, v, BonusFor(prs[std::size_t(row)] + v)};
}

Move ChooseCard(const std::array<rhrc, 6>& rh, const std::array<int, 4>& prc, bool search) {
  Move m;
  // The first slot of suit c whose card earns a bonus.
  auto waagerecht = [&](char c) {
    const int row = c - '1';
    for (int i = 0; i < 6; ++i) {
      const rhrc& slot = rh[std::size_t(i)];
      if (slot.s != std::string(1, c)) continue;
      if (const int bonus = BonusFor(prc[std::size_t(row)] + slot.i); bonus > 0) {
        m = {i, row, slot.i, bonus};
        return true;
      }
    }
    return false;
  };
  // Suit before slot: an earlier suit's repdigit wins over a later suit's prime.
  auto senkrecht = [&] {
    for (char c : {'1', '2', '3', '4'})
      if (waagerecht(c)) return true;
    return false;
  };
  // Strictly greater: among equal values the lowest slot wins; an empty slot (-1) never does.
  auto zfs = [&] {
    int best = 0;
    for (int i = 0; i < 6; ++i)
      for (char c : {'1', '2', '3', '4'}) {
        const rhrc& slot = rh[std::size_t(i)];
        if (slot.s == std::string(1, c) && slot.i > best) {
          best = slot.i;
          m.row = c - '1';
          m.slot = i;
        }
      }
  };

  if (search && senkrecht()) return m;
  zfs();
  m.value = rh[std::size_t(m.slot)].i;
  // The highest card looks only at the value, but a bonus that falls its way still counts; after a
  // fruitless search none can.
  m.bonus = search ? 0 : BonusFor(prc[std::size_t(m.row)] + m.value);
  return m;
}

namespace {
// The face a bonus earns, either side's: the higher the bonus, the gladder.
Face Glad(int s) {
  return s == 50 ? Face::zunge : s == 35 ? Face::lachen : s == 22 ? Face::grinsen : Face::normal;
}
}  // namespace

Face PlayerFaceFor(bool cfirst, int gess, int gesc, int s) {
  if (cfirst && gess + s > gesc) return Glad(s);
  if (cfirst && gess + s < gesc && s > 0) return Face::traurig;
  return Face::none;
}

Face ComputerFaceFor(bool cfirst, int gess, int gesc, int s) {
  return !cfirst && gesc + s > gess ? Glad(s) : Face::none;
}

Outcome OutcomeFor(int gess, int gesc) {
  if (gess < gesc) return {Outcome::lost, "rot", "Du hast verloren"};
  if (gess == gesc) return {Outcome::draw, "hig", "GLEICHSTAND"};
  return {Outcome::won, "grn", "Du hast gewonnen"};
}
