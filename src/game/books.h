// The books of a game: what the rules keep of it, apart from what the window shows. A decided move is
// booked whole by a plain function before the window shows it, so a close in mid-move leaves whole moves.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/moves.h"

struct Books {
  std::vector<std::string> bild;  // the shuffled deck of card codes
  int grenze = 56;                // cards revealed in a game including the eight row aces
  int abzug = 9;                  // face-card reduction
  int welche = 0;                 // index in bild of the next card to deal
  int wieviel = 0;                // cards revealed so far
  std::array<rhrc, 6> rh{};
  std::array<int, 4> prs{}, prc{};  // row sums of the player and the computer
  int gess = 0, gesc = 0;           // totals
  bool beginner = false;            // the player's turn
  bool cfirst = true;               // the computer made the first move of this game
};

// The deal from the top of `bild`: six open cards, every row at its ace, both totals at the four aces.
void Deal(Books& b);

// What the window shows of a booked move.
struct Shown {
  bool player = false;  // the player's move
  int sum = 0;          // the row's new sum
  int total = 0;        // the mover's total with the card, before the bonus
  int bonus = 0;        // 0 for none; the total ends at total + bonus
  std::string hint;     // the row's hint when there is no bonus: its divisors
  Face face = Face::none;
  std::string next;          // the card that refills the slot; empty: the deck is out, the slot crossed
  bool counterFull = false;  // the move revealed the deck's last card
  bool last = false;         // the game's last move: the result follows, no change of turn
};

struct Booked {
  Books books;
  Shown shown;
};

// The move `m` of the side whose turn it is, booked whole: the card on its row, the total with the
// bonus, the refill from the deck, the counter, the change of turn or the end of the game.
Booked BookMove(Books b, const Move& m);
