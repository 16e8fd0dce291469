// From a process's start to its first presented frame: the game against the least SDL program that
// shows a window of the same size, each started afresh RUNS times (default 10), medians and their ratio.
// Needs an X display:  xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/first_frame_bench [RUNS]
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
  bool ok = false;
};

// Forks, and the child execs `program` with the pipe's write end named in $KOLU_BENCH_FRAME_FD.
Start Run(const std::string& program) {
  Start s;
  int fds[2];
  if (pipe(fds) != 0) return s;
  const double t0 = MonoMs();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("KOLU_BENCH_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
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
    s.steps.emplace_back(line.substr(0, sp), std::atof(line.c_str() + sp + 1) - t0);
    if (line.rfind("presented", 0) == 0) s.ok = true;
  }
  s.ok = s.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::filesystem::path here = std::filesystem::absolute(argv[0]).parent_path();
  const std::string game = (here / "first_frame_game").string(), minimal = (here / "minimal_window").string();
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "first_frame_bench: no X display\n");
    return 2;
  }
  Run(minimal);  // the first start after the server's also pays for its first client; not counted
  std::map<std::string, std::vector<double>> gameSteps;
  std::vector<std::string> order;
  std::vector<double> gameFirst, minFirst, minMain, gameRss, minRss;
  for (int i = 0; i < runs; ++i) {
    const Start m = Run(minimal), g = Run(game);
    if (!m.ok || !g.ok) {
      std::fprintf(stderr, "first_frame_bench: a start failed (%s)\n",
                   !m.ok ? "minimal_window" : "first_frame_game");
      return 1;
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
  }
  const double gm = Median(gameFirst), mm = Median(minFirst);
  bench::PrintMachine();
  std::printf("process start (fork) to the first presented frame, median of %d starts each:\n", runs);
  std::printf("  minimal SDL window 432x700:  %7.1f ms  (min %.1f, max %.1f), peak RSS %.1f MB\n", mm,
              *std::min_element(minFirst.begin(), minFirst.end()),
              *std::max_element(minFirst.begin(), minFirst.end()), Median(minRss));
  std::printf("  the game:                    %7.1f ms  (min %.1f, max %.1f), peak RSS %.1f MB\n", gm,
              *std::min_element(gameFirst.begin(), gameFirst.end()),
              *std::max_element(gameFirst.begin(), gameFirst.end()), Median(gameRss));
  std::printf("  game / minimal = %.2f\n", mm > 0 ? gm / mm : 0.0);
  std::printf("  goal: the game's first frame <= 100 ms: %s\n", gm <= 100 ? "PASS" : "FAIL");
  std::printf("the minimal program's main began %.1f ms after the fork\n", Median(minMain));
  std::printf("the game's start, median ms after the fork at which each step was done:\n");
  for (const std::string& name : order) std::printf("  %-16s %7.1f\n", name.c_str(), Median(gameSteps[name]));
  std::printf("RESULT first_frame_ms=%.2f minimal_ms=%.2f ratio=%.3f\n", gm, mm, mm > 0 ? gm / mm : 0.0);
  return gm <= 100 ? 0 : 1;
}
