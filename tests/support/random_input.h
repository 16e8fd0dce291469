// Random input through the real window on the headless backend, with the rules of the game checked at
// every wait: the event streams, the player that delivers them, and the shrinking of a failing stream.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace randin {

enum class Act : std::uint8_t {
  MoveScreen,   // a, b: screen pixels, anywhere
  MoveClient,   // a, b: client pixels, also outside the window
  MoveOnto,     // a: target (a named control, or an open card); b, c: where on it, in thousandths
  MoveOverRow,  // the held card over a row: a, b: offset from the row's place; c: row, -1 its own suit
  Press,        // a: 0 left, 1 right, 2 middle
  Release,
  Key,    // a: key, b: shift
  Text,   // typed characters
  Paste,  // text put on the clipboard, then Ctrl+V
  Close,  // the window manager's close
  Expose,
  // What a player would do now, if it can be done now (else a pointer move): a: 0 start a game,
  // 1 OK on the result panel, 2 a name and Enter in the name field.
  Intent,
};

struct Event {
  Act act = Act::MoveScreen;
  int a = 0, b = 0, c = 0;
  std::uint32_t delay = 0;  // virtual milliseconds after the previous event
  std::string text;
};

// The same seed gives the same stream. Esc and the window manager's close are rare, so games go on.
std::vector<Event> Generate(std::uint32_t seed, std::size_t count);
std::string Describe(const Event& e);

struct Result {
  bool ok = true;
  std::string kind;            // the rule that failed; shrinking keeps it
  std::string failure;         // the rule and the state it was found in
  std::size_t delivered = 0;   // events given to the program
  std::uint64_t waits = 0;     // waits of the program, at each of which the rules were checked
  std::uint64_t restarts = 0;  // fresh windows after the stream ended the program
  std::uint64_t games = 0, moves = 0;
  std::map<std::string, std::uint64_t> checks;  // checks made, by rule
  std::map<std::string, std::uint64_t> phases;  // events given while the program was in each phase
  void Add(const Result& o);
};

// Plays the stream; the settings file lives in `folder` (created if missing, its file replaced).
Result Play(const std::vector<Event>& events, std::uint32_t seed, const std::string& folder);

// Deletes chunks from a failing stream while it still fails with the same kind; at most `plays` plays.
std::vector<Event> Shrink(std::vector<Event> events, std::uint32_t seed, const std::string& folder,
                          const std::string& kind, int plays = 300);

}  // namespace randin
