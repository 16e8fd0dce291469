// The long run of closing at every wait: the window is closed at each wait of a whole game, for each way
// of closing and each of the games; prints what was tried and what held.
//   close_at_waits [--stride N] [--jobs J]
#include "support/close_at_waits.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Runs CloseAtWaits for each pair of game and way of closing, one call after another, prints each
// report as it arrives and adds its tries and failures to the totals. A temporary folder made
// beforehand holds the subfolders handed to the calls and is removed after the last one. The exit
// status is 0 when no failure was reported, 1 when there was one, and 2 for an unknown option or
// when the folder can't be made.
int main(int argc, char** argv) {
  std::uint64_t stride = 1;
  unsigned jobs = std::max(1u, unsigned(sysconf(_SC_NPROCESSORS_ONLN)));
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--stride")
      stride = std::strtoull(argv[i + 1], nullptr, 10);
    else if (a == "--jobs")
      jobs = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
    else {
      std::fprintf(stderr, "usage: %s [--stride N] [--jobs J]\n", argv[0]);
      return 2;
    }
  }
  // mkdtemp overwrites the six X's in place, so base must be a writable string and holds the real
  // folder name only after the call.
  std::string base = (std::filesystem::temp_directory_path() / "kolu-close-XXXXXX").string();
  if (!::mkdtemp(base.data())) return 2;
  std::printf("closing at %s of a whole game and at the first wait of each phase, %u copies at a time\n",
              stride == 1 ? "every wait" : ("every " + std::to_string(stride) + "th wait").c_str(), jobs);
  const auto t0 = std::chrono::steady_clock::now();
  unsigned long long tried = 0, failed = 0;
  for (int game = 0; game < closing::kGames; ++game)
    for (closing::Way way : {closing::Way::Esc, closing::Way::ClosePicture, closing::Way::WindowManager}) {
      // The folder depends on the game alone: all three ways of game 0 are given base/0, one after
      // the other.
      const closing::Report r =
          closing::CloseAtWaits(way, game, stride, jobs, base + "/" + std::to_string(game));
      std::printf(
          "game %d (%s), %s: %llu waits, closed at %llu (%llu of them a phase's first wait), %llu with the "
          "close picture out of reach; %zu failed\n ",
          game, game == 0 ? "48 cards, lottery" : "96 cards, computer begins", closing::Name(way),
          (unsigned long long)r.waits, (unsigned long long)r.tried, (unsigned long long)r.phaseStarts,
          (unsigned long long)r.notClickable, r.failures.size());
      for (const auto& [phase, n] : r.phases) std::printf(" %s %llu;", phase.c_str(), (unsigned long long)n);
      std::printf("\n");
      for (const std::string& f : r.failures) std::printf("  FAILED %s\n", f.c_str());
      std::fflush(stdout);
      tried += r.tried;
      failed += r.failures.size();
    }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "%llu closes tried in %.0f s: %s\n", tried, secs,
      failed ? (std::to_string(failed) + " failed").c_str()
             : "each ended at once from every nested wait, FormDestroy ran, the settings file was complete");
  // The count itself would not do as a status: the system keeps its low 8 bits, so 256 failures
  // would read as 0.
  return failed ? 1 : 0;
}
