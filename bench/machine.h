// The machine a benchmark ran on, printed above its figures: cores and the processor's model name.
#pragma once

#include <sched.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

inline std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("model name", 0) == 0) {
      const std::size_t colon = line.find(':');
      return colon == std::string::npos ? line : line.substr(line.find_first_not_of(' ', colon + 1));
    }
  return "unknown";
}

// What nproc says: the processors this process may run on.
inline int Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// The machine may be shared: the load it carried when the benchmark began.
inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one.empty() ? "unknown" : one + " (1 min), " + five + " (5 min)";
}

inline void PrintMachine() {
  std::printf("machine: %d cores (nproc), %s, load average %s\n", Cores(), CpuModel().c_str(),
              LoadAverage().c_str());
}

}  // namespace bench
