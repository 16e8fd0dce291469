// The rules of a move and of a game's end as plain functions of plain data: the row a dropped card lands
// on, the computer's choice, the faces a move earns, the verdict. The window plays out what they decide.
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

// A decided move, either side's: the open card of `slot`, worth `value`, goes onto the mover's row `row`
// (the card's suit - 1), whose new sum earns `bonus` (0 for none).
struct Move {
  int slot = 0;
  int row = 0;
  int value = 0;
  int bonus = 0;
};

// The player's move of the card in `slot` onto `row`, where the rules let it land (DropRow).
Move PlayerMove(const std::array<rhrc, 6>& rh, const std::array<int, 4>& prs, int slot, int row);

// The computer's move. With `search` (always for the strong opponent, one move in five for the easy one)
// the first card in suit-then-slot order that earns a bonus, else the card of the highest value.
Move ChooseCard(const std::array<rhrc, 6>& rh, const std::array<int, 4>& prc, bool search);

// The face a side shows for a gain of s (0: no bonus), its total already holding the laid card. Faces
// come only once both sides have moved equally often: the player's when the computer began (`cfirst`),
// the computer's when the player did; equal totals show none. Only the player is ever sad, and only
// over a bonus.
enum class Face { none, zunge, lachen, grinsen, normal, traurig };
Face PlayerFaceFor(bool cfirst, int gess, int gesc, int s);
Face ComputerFaceFor(bool cfirst, int gess, int gesc, int s);

// The verdict at the end of a game, for the player, with the panel's tile and text.
struct Outcome {
  enum Kind { lost, draw, won } kind;
  const char* tile;
  const char* text;
};
Outcome OutcomeFor(int gess, int gesc);
