// From a process's start to its first presented frame: the game against the least SDL program that
// shows a window of the same size, each started afresh RUNS times (default 10), medians and their ratio;
// at the scale the game chooses on this display and, with --scale2, at scale 1 and 2 instead
// (KOLU_SCALE), the starts of both taken in turns. The game's pictures come from a cache folder of the
// bench's own ($XDG_CACHE_HOME), as on every start but the first: that first start, which draws them, is
// reported apart.
// Needs an X display, for scale 2 one that holds 864 x 1400:
//   xvfb-run -a -s "-screen 0 1920x1600x24" build/bench/first_frame_bench [--scale2] [RUNS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "clocks.h"
#include "machine.h"

namespace {

using bench::Median;
using bench::MonoMs;

struct Start {
  std::vector<std::pair<std::string, double>> steps;  // ms after the fork, in the order reported
  double rssMb = 0;
  int scale = 0;  // what the game chose; 0 from the minimal program
  bool ok = false;
};

// Forks, and the child execs `program` with the pipe's write end named in $KOLU_BENCH_FRAME_FD and
// KOLU_SCALE set to `scale` (left as it is for 0).
Start Run(const std::string& program, int scale) {
  Start s;
  int fds[2];
  if (pipe(fds) != 0) return s;
  const double t0 = MonoMs();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("KOLU_BENCH_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
    if (scale > 0) setenv("KOLU_SCALE", std::to_string(scale).c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
  close(fds[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  s.rssMb = double(ru.ru_maxrss) / 1024.0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    const std::string line = text.substr(at, nl - at);
    at = nl + 1;
    const std::size_t sp = line.rfind(' ');
    if (sp == std::string::npos) continue;
    if (line.rfind("chose scale ", 0) == 0) {
      s.scale = std::atoi(line.c_str() + sp + 1);
      continue;
    }
    s.steps.emplace_back(line.substr(0, sp), std::atof(line.c_str() + sp + 1) - t0);
    if (line.rfind("presented", 0) == 0) s.ok = true;
  }
  s.ok = s.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return s;
}

// The figures of one scale: each start's steps, first frames and peak RSS.
struct Series {
  int scale = 1;
  bool forced = false;  // by KOLU_SCALE; else the game's own choice
  std::map<std::string, std::vector<double>> gameSteps;
  std::vector<std::string> order;
  std::vector<double> gameFirst, minFirst, minMain, gameRss, minRss;

  bool Add(const Start& m, const Start& g) {
    if (!m.ok || !g.ok) {
      std::fprintf(stderr, "first_frame_bench: a start failed (%s at scale %d)\n",
                   !m.ok ? "minimal_window" : "first_frame_game", scale);
      return false;
    }
    if (g.scale != scale) {
      std::fprintf(stderr,
                   "first_frame_bench: the game chose scale %d, not %d (does the screen hold %d x %d?)\n",
                   g.scale, scale, 432 * scale, 700 * scale);
      return false;
    }
    for (auto& [name, t] : m.steps) {
      if (name == "presented") minFirst.push_back(t);
      if (name == "main") minMain.push_back(t);
    }
    for (auto& [name, t] : g.steps) {
      if (name == "presented") gameFirst.push_back(t);
      if (!gameSteps.count(name)) order.push_back(name);
      gameSteps[name].push_back(t);
    }
    minRss.push_back(m.rssMb);
    gameRss.push_back(g.rssMb);
    return true;
  }

  void Print(int runs) const {
    const double gm = Median(gameFirst), mm = Median(minFirst);
    std::printf(
        "\nscale %d, a %d x %d window: process start (fork) to the first presented frame, median of %d "
        "starts each:\n",
        scale, 432 * scale, 700 * scale, runs);
    std::printf("  minimal SDL window:  %7.1f ms  (min %.1f, max %.1f), peak RSS %.1f MB\n", mm,
                *std::min_element(minFirst.begin(), minFirst.end()),
                *std::max_element(minFirst.begin(), minFirst.end()), Median(minRss));
    std::printf("  the game:            %7.1f ms  (min %.1f, max %.1f), peak RSS %.1f MB\n", gm,
                *std::min_element(gameFirst.begin(), gameFirst.end()),
                *std::max_element(gameFirst.begin(), gameFirst.end()), Median(gameRss));
    std::printf("  game / minimal = %.2f\n", mm > 0 ? gm / mm : 0.0);
    std::printf("the minimal program's main began %.1f ms after the fork\n", Median(minMain));
    std::printf("the game's start, median ms after the fork at which each step was done:\n");
    for (const std::string& name : order)
      std::printf("  %-16s %7.1f\n", name.c_str(), Median(gameSteps.at(name)));
  }
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  bool scale2 = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--scale2")
      scale2 = true;
    else
      runs = std::max(1, std::atoi(argv[i]));
  }
  const std::filesystem::path here = std::filesystem::absolute(argv[0]).parent_path();
  const std::string game = (here / "first_frame_game").string(), minimal = (here / "minimal_window").string();
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "first_frame_bench: no X display\n");
    return 2;
  }
  std::string cache = (std::filesystem::temp_directory_path() / "kolu-bench-cache-XXXXXX").string();
  if (!::mkdtemp(cache.data())) return 1;
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  // Without a session bus neither program starts one, as the game sees to for itself: where dbus-x11 is
  // installed, the minimal window would otherwise pay for starting one and leave it running.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  struct Cleanup {
    std::string folder;
    ~Cleanup() { std::filesystem::remove_all(folder); }
  } cleanup{cache};
  Run(minimal, 1);  // the first start after the server's also pays for its first client; not counted
  std::vector<Series> series(scale2 ? 2 : 1);
  std::vector<double> coldFirst(series.size());
  for (std::size_t k = 0; k < series.size(); ++k) {
    series[k].scale = int(k) + 1;
    series[k].forced = scale2;
    // The first start at each scale draws the pictures and fills the cache; not counted either.
    const Start cold = Run(game, scale2 ? series[k].scale : 0);
    if (!cold.ok || cold.scale == 0) {
      std::fprintf(stderr, "first_frame_bench: first_frame_game failed or did not tell its scale\n");
      return 1;
    }
    if (!scale2) series[k].scale = cold.scale;  // unforced, the minimal window takes the game's size
    for (auto& [name, t] : cold.steps)
      if (name == "presented") coldFirst[k] = t;
  }
  for (int i = 0; i < runs; ++i)
    for (Series& x : series) {
      const Start m = Run(minimal, x.scale), g = Run(game, x.forced ? x.scale : 0);
      if (!x.Add(m, g)) return 1;
    }
  bench::PrintMachine();
  for (std::size_t k = 0; k < series.size(); ++k) {
    series[k].Print(runs);
    std::printf("the game's first start, with the cache still empty: %.1f ms\n", coldFirst[k]);
  }
  const double g1 = Median(series[0].gameFirst), m1 = Median(series[0].minFirst);
  // At every scale measured: the game's first frame within 1.25 x the minimal window's, side by side.
  constexpr double kGoal = 1.25;
  std::printf("\n");
  bool ok = true;
  for (const Series& x : series) {
    const double g = Median(x.gameFirst), m = Median(x.minFirst);
    const bool pass = m > 0 && g <= kGoal * m;
    std::printf(
        "  goal: at scale %d, the game's first frame <= %.2f x the minimal window's: %.1f / %.1f ms = %.2f: "
        "%s\n",
        x.scale, kGoal, g, m, m > 0 ? g / m : 0.0, pass ? "PASS" : "FAIL");
    ok = ok && pass;
  }
  std::printf("RESULT first_frame_ms=%.2f minimal_ms=%.2f ratio=%.3f\n", g1, m1, m1 > 0 ? g1 / m1 : 0.0);
  if (scale2) {
    const double g2 = Median(series[1].gameFirst), m2 = Median(series[1].minFirst);
    std::printf(
        "  scale 2 against scale 1: the game %.1f / %.1f ms = %.2f; the minimal window %.1f / %.1f ms = "
        "%.2f\n",
        g2, g1, g2 / g1, m2, m1, m2 / m1);
    std::printf(
        "RESULT scale2_first_frame_ms=%.2f scale2_minimal_ms=%.2f scale2_ratio=%.3f "
        "scale2_over_scale1=%.3f\n",
        g2, m2, m2 > 0 ? g2 / m2 : 0.0, g2 / g1);
  }
  return ok ? 0 : 1;
}
