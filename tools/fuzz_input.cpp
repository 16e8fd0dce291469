// The long random-input run: many seeds of long event streams through the real window, headless, each
// seed in a process of its own; prints what ran and what held, and for a failure its seed and shortest input.
//   fuzz_input [--seeds N] [--events M] [--first S] [--jobs J]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/random_input.h"

namespace {

// Plays each seed in a forked child and sums up the figures in the parent. The child turns its
// result into lines of text with RunSeed and writes them to a pipe; reap, in main, reads that pipe
// to its end, waits for the child and adds the figures to the maps behind the final summary. A
// seed fails either through a "failed" line in its text or through a process that ends abnormally,
// so a crash does not stop the other seeds.
struct Job {
  pid_t pid;
  int fd;
  std::uint32_t seed;
  std::string out;
};

// One seed, in the child: its figures as "key value" lines, and on failure the report with, if asked,
// the shortest input that still fails.
std::string RunSeed(std::uint32_t seed, std::size_t events, const std::string& folder, bool shrink) {
  const std::vector<randin::Event> stream = randin::Generate(seed, events);
  const randin::Result r = randin::Play(stream, seed, folder);
  std::ostringstream s;
  s << "delivered " << r.delivered << "\nwaits " << r.waits << "\nrestarts " << r.restarts << "\ngames "
    << r.games << "\nmoves " << r.moves << "\n";
  for (const auto& [k, v] : r.checks) s << "check " << k << " " << v << "\n";
  for (const auto& [k, v] : r.phases) s << "phase " << k << "=" << v << "\n";
  // The figures must come before this line: once reap has seen "failed" it takes all that follows
  // as report text. Shrinking needs a Play that returned; a child that dies in Play leaves no text
  // at all.
  if (!r.ok) {
    s << "failed\n" << r.failure << "\n";
    if (shrink) {
      s << "shortest input that still fails:\n";
      for (const randin::Event& e : randin::Shrink(stream, seed, folder, r.kind))
        s << "  " << randin::Describe(e) << "\n";
    }
  }
  return s.str();
}

// Seeds that fail once this many have failed are not shrunk: a shrink plays the stream hundreds of times.
constexpr std::size_t kShrunk = 3;

}  // namespace

int main(int argc, char** argv) {
  unsigned seeds = 200, first = 1, jobs = std::max(1u, unsigned(sysconf(_SC_NPROCESSORS_ONLN)));
  std::size_t events = 20000;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    const unsigned long v = std::strtoul(argv[i + 1], nullptr, 10);
    if (a == "--seeds")
      seeds = unsigned(v);
    else if (a == "--events")
      events = v;
    else if (a == "--first")
      first = unsigned(v);
    else if (a == "--jobs")
      jobs = std::max(1u, unsigned(v));
    else {
      std::fprintf(stderr, "usage: %s [--seeds N] [--events M] [--first S] [--jobs J]\n", argv[0]);
      return 2;
    }
  }
  std::string base = (std::filesystem::temp_directory_path() / "kolu-fuzz-input-XXXXXX").string();
  if (!::mkdtemp(base.data())) return 2;
  std::printf("random input: seeds %u..%u, %zu events each, %u processes\n", first, first + seeds - 1, events,
              jobs);
  std::fflush(stdout);

  const auto t0 = std::chrono::steady_clock::now();
  std::vector<Job> running;
  std::map<std::string, unsigned long long> totals, checks, phases;
  std::vector<std::string> failures;
  unsigned next = first, done = 0;
  auto reap = [&] {
    // Takes the oldest child, not the first to finish, so failures print in seed order. The pipe
    // is read to its end before waitpid: a child whose text overfills the pipe blocks in write
    // until someone reads, and waiting first would hang both.
    Job j = running.front();
    running.erase(running.begin());
    char buf[4096];
    for (ssize_t n; (n = ::read(j.fd, buf, sizeof buf)) > 0;) j.out.append(buf, std::size_t(n));
    ::close(j.fd);
    int status = 0;
    ::waitpid(j.pid, &status, 0);
    ++done;
    std::istringstream in(j.out);
    std::string line;
    bool failed = false;
    std::string report;
    while (std::getline(in, line)) {
      if (failed) {
        report += line + "\n";
        continue;
      }
      if (line == "failed") {
        failed = true;
        continue;
      }
      const std::size_t sp = line.find(' ');
      const std::string key = line.substr(0, sp), rest = line.substr(sp + 1);
      if (key == "check") {
        // The count follows the last space, so a check's name may contain spaces: for "check a b
        // 12" rest is "a b 12", split into "a b" and 12.
        const std::size_t sp2 = rest.rfind(' ');
        checks[rest.substr(0, sp2)] += std::stoull(rest.substr(sp2 + 1));
      } else if (key == "phase") {
        const std::size_t eq = rest.rfind('=');
        phases[rest.substr(0, eq)] += std::stoull(rest.substr(eq + 1));
      } else {
        totals[key] += std::stoull(rest);
      }
    }
    // The child exits with 0 even when its seed failed, so anything else means a crash or a signal
    // such as the alarm's.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      failed = true;
      report += "the process for seed " + std::to_string(j.seed) + " ended abnormally (status " +
                std::to_string(status) + ")\n";
    }
    if (failed) {
      failures.push_back("seed " + std::to_string(j.seed) + ":\n" + report);
      std::printf("FAILED seed %u\n%s", j.seed, report.c_str());
      std::fflush(stdout);
    }
  };
  while (next < first + seeds || !running.empty()) {
    // jobs is at least 1, so with nothing running a child is started first and reap finds a front
    // entry.
    if (next < first + seeds && running.size() < jobs) {
      int p[2];
      if (::pipe(p) != 0) return 2;
      const std::uint32_t seed = next++;
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(p[0]);
        ::alarm(3600);  // a stream that never ends counts as failed
        // failures is the child's copy from the moment of the fork: children already running when
        // the third failure is reaped still shrink theirs.
        const std::string out =
            RunSeed(seed, events, base + "/" + std::to_string(seed), failures.size() < kShrunk);
        for (std::size_t off = 0; off < out.size();) {
          const ssize_t n = ::write(p[1], out.data() + off, out.size() - off);
          if (n <= 0) break;
          off += std::size_t(n);
        }
        ::_exit(0);
      }
      ::close(p[1]);
      // The parent has closed its write end by now; otherwise the read in reap would never see the
      // end of the text.
      running.push_back({pid, p[0], seed, {}});
      continue;
    }
    reap();
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);

  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  unsigned long long all = 0;
  for (const auto& [k, v] : checks) all += v;
  // A missing key reads as 0 here, so the summary prints even when no child delivered its figures.
  std::printf(
      "ran: %u seeds, %llu events delivered, %llu waits checked, %llu fresh windows after an end by input, "
      "%llu games finished, %llu moves, in %.0f s\n",
      done, totals["delivered"], totals["waits"], totals["restarts"], totals["games"], totals["moves"], secs);
  std::printf("invariant checks: %llu (", all);
  const char* sep = "";
  for (const auto& [k, v] : checks) std::printf("%s%s %llu", sep, k.c_str(), v), sep = ", ";
  std::printf(")\nevents by phase:");
  for (const auto& [k, v] : phases) std::printf(" %s %llu;", k.c_str(), v);
  std::printf("\n");
  if (failures.empty()) {
    std::printf("held: every rule at every wait, in all %u seeds\n", done);
    return 0;
  }
  std::printf("failed: %zu of %u seeds\n", failures.size(), done);
  return 1;
}
