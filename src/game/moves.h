// The rules of a move as plain functions of plain data: the row a dropped card lands on, and the
// computer's choice of card and row. The window plays out what they decide.
#pragma once

#include <array>
#include <string>

// The open card of one slot.
struct rhrc {
  int i = 0;      // card value of the open card; -1 once the deck is exhausted
  std::string s;  // its suit "1" .. "4"; a NUL character for an exhausted slot
};

// The player's row (0 .. 3) that takes the card `code` dropped with its top-left corner at (left, top),
// or -1 when the card slides back. `ak` holds the rows' top edges, `frb` the suit each row takes.
int DropRow(const std::string& code, int left, int top, const std::array<int, 4>& ak,
            const std::array<std::string, 4>& frb);

// The computer's move: the slot of the chosen card, its row (the card's suit - 1) and the bonus the new
// row sum earns (0 for none).
struct CardChoice {
  int slot = 0;
  int row = 0;
  int bonus = 0;
};
// With `search` (always for the strong opponent, one move in five for the easy one) the first card in
// suit-then-slot order that earns a bonus, else the card of the highest value.
CardChoice ChooseCard(const std::array<rhrc, 6>& rh, const std::array<int, 4>& prc, bool search);
