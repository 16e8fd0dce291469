// Whole games on the headless backend's virtual clock: the wall time a game costs the test robots, with
// the frames composed as for a test that looks at them, and without, as for a robot that does not.
//   headless_game_bench [PROGRAMS [GAMES [frames|noframes]]]
// (default: 20 windows of 1 game, then one of 200 games, both with frames and without)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_player.h"
#include "clocks.h"
#include "machine.h"
#include "platform/headless/headless_backend.h"
#include "unit1.h"

namespace {

using bench::Median;

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Run {
  double program = 0;         // window created to window destroyed
  std::vector<double> games;  // Start pressed to the result panel
  int moves = 0;
};

Run Program(int games, bool frames) {
  Run run;
  const auto t0 = Clock::now();
  auto owned = std::make_unique<plat::HeadlessBackend>(1000);
  plat::HeadlessBackend* hb = owned.get();
  hb->SetKeepFrames(frames);
  InitApplication(std::move(owned));
  Form1 = Application->CreateForm<TForm1>();
  bench::Player player(Form1);
  player.gamesWanted = games;
  Clock::time_point gameStart{};
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (b.Pending() || Application->Terminated()) return;
    const bench::Move m = player.Next();
    if (m.step == bench::Step::StartGame) gameStart = Clock::now();
    if (m.step == bench::Step::CloseResult) run.games.push_back(Ms(Clock::now() - gameStart));
    if (m.step == bench::Step::Drag) ++run.moves;
    bench::Carry(b, m);
  };
  Application->Run();
  const bool stalled = hb->Stalled();
  DoneApplication();
  run.program = Ms(Clock::now() - t0);
  if (stalled || int(run.games.size()) != games) {
    std::fprintf(stderr, "headless_game_bench: the game did not run to its end\n");
    std::exit(1);
  }
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const int programs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int longRun = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  const std::string only = argc > 3 ? argv[3] : "";
  constexpr double kGoalMs = 5.0;

  // The settings file goes to a folder of its own: the defaults, easy opponent and 48 cards.
  std::string folder = (std::filesystem::temp_directory_path() / "kolu-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 1;
  TForm1::settingsFolder = folder;

  bench::PrintMachine();
  std::printf("headless, virtual clock, easy opponent, 48 cards\n");
  double robots = 0;
  // The very first game also draws every picture it meets; they stay drawn for the process.
  {
    Run r = Program(1, true);
    std::printf("the process's first game, pictures drawn: %.3f ms (program %.3f ms)\n", r.games[0],
                r.program);
  }
  for (bool frames : {true, false}) {
    if ((only == "frames" && !frames) || (only == "noframes" && frames)) continue;
    std::vector<double> first, whole;
    int moves = 0;
    for (int i = 0; i < programs; ++i) {
      Run r = Program(1, frames);
      first.push_back(r.games[0]);
      whole.push_back(r.program);
      moves = r.moves;
    }
    Run many = Program(longRun, frames);
    std::vector<double> later(many.games.begin() + 1, many.games.end());
    const double steady = Median(later);
    if (!frames) robots = steady;
    std::printf("%s, %d drags of the player a game:\n",
                frames ? "frames composed and presented (a test that looks at them)"
                       : "no frames (SetKeepFrames(false): a robot that never looks)",
                moves);
    std::printf("  first game of a window:    median %7.3f ms  (min %.3f, %d windows)\n", Median(first),
                *std::min_element(first.begin(), first.end()), programs);
    std::printf("  whole program of one game: median %7.3f ms  (window created to destroyed)\n",
                Median(whole));
    std::printf("  later games of a window:   median %7.3f ms  min %.3f  max %.3f  (%zu games)\n", steady,
                *std::min_element(later.begin(), later.end()), *std::max_element(later.begin(), later.end()),
                later.size());
    std::printf("RESULT %s_ms=%.4f\n", frames ? "game_with_frames" : "game_no_frames", steady);
  }
  std::filesystem::remove_all(folder);
  if (only == "frames") return 0;
  const double steady = robots;
  std::printf("goal: a robot's whole game <= %.1f ms: %.3f ms = %.3f of the goal: %s\n", kGoalMs, steady,
              steady / kGoalMs, steady <= kGoalMs ? "PASS" : "FAIL");
  return steady <= kGoalMs ? 0 : 1;
}
