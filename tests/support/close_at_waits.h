// Closing the window at the k-th wait of a scripted game, for many k: each close runs in a forked copy
// of the program at that wait, which must end at once, write its settings and leave nothing behind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace closing {

enum class Way { Esc, ClosePicture, WindowManager };
const char* Name(Way w);

struct Report {
  std::uint64_t waits = 0;        // waits of the whole game, played on without closing
  std::uint64_t tried = 0;        // waits at which the window was closed
  std::uint64_t phaseStarts = 0;  // of them, first waits of a phase
  // The close picture cannot be clicked before it is shown (the intro) nor while a button is held.
  std::uint64_t notClickable = 0;
  std::map<std::string, std::uint64_t> phases;  // closes tried, by the phase they met
  std::vector<std::string> failures;
};

// The game played: 0: 48 cards, the strong opponent, 11/12/13, a lottery; 1: 96 cards, the easy opponent,
// 2/3/4, the computer begins.
constexpr int kGames = 2;

// Plays one game by the robot and closes at every `stride`-th wait and at the first wait of every new
// phase, with up to `jobs` copies at a time. `folder` holds the settings files.
Report CloseAtWaits(Way way, int game, std::uint64_t stride, unsigned jobs, const std::string& folder);

}  // namespace closing
