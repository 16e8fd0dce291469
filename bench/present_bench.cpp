// Cost of the real window: presenting a frame or a card-sized rectangle, time to the first frame,
// and the CPU an idle wait burns. Needs an X display (e.g. xvfb-run -s "-screen 0 1280x1024x24").
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clocks.h"
#include "platform/sdl/sdl_backend.h"

namespace {

using bench::ClockMs;
using bench::CpuMs;

// Milliseconds since the kernel started this process (clock-tick resolution, usually 10 ms).
double MsSinceExec() {
  std::ifstream f("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  // Field 22 (starttime); the text after ')' begins at field 3.
  for (int i = 3; i < 22 && rest >> field; ++i) {
  }
  unsigned long long start = 0;
  if (!(rest >> start)) return -1;
  return ClockMs(CLOCK_BOOTTIME) - double(start) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

const double kMainEntered = ClockMs(CLOCK_MONOTONIC);

}  // namespace

int main() {
  constexpr int kW = 432, kH = 700, kRuns = 1000;
  std::vector<std::uint32_t> frame(std::size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      frame[std::size_t(y) * kW + x] = 0xFF000000u | std::uint32_t(x * 0x10101 ^ y * 0x300);
  const std::vector<TRect> full{Bounds(0, 0, kW, kH)};
  const std::vector<TRect> card{Bounds(185, 300, 62, 83)};

  auto backend = plat::CreateSdlBackend();
  backend->CreateWindow(kW, kH);
  backend->SetWindowPos(100, 100);
  backend->ShowWindow();
  backend->Present(frame.data(), kW, kH, full);
  const double firstFrame = ClockMs(CLOCK_MONOTONIC);
  std::printf("first frame: %.1f ms after exec, %.1f ms after static init\n", MsSinceExec(),
              firstFrame - kMainEntered);

  auto timePresents = [&](const std::vector<TRect>& rects) {
    const double t0 = ClockMs(CLOCK_MONOTONIC);
    for (int i = 0; i < kRuns; ++i) {
      frame[std::size_t(i % kH) * kW] ^= 0xFFFFFF;  // the content changes, as it would in play
      backend->Present(frame.data(), kW, kH, rects);
    }
    return (ClockMs(CLOCK_MONOTONIC) - t0) * 1e3 / kRuns;
  };
  std::printf("full frame %dx%d: %.1f us per present\n", kW, kH, timePresents(full));
  std::printf("rectangle 62x83: %.1f us per present\n", timePresents(card));

  // Whatever the window's appearance produced (exposes) is not what the idle wait measures.
  plat::Event ev;
  while (backend->Poll(ev)) {
  }
  const double cpu0 = CpuMs(), wall0 = ClockMs(CLOCK_MONOTONIC);
  const bool got = backend->WaitEvent(10'000);
  const double cpu = CpuMs() - cpu0, wall = ClockMs(CLOCK_MONOTONIC) - wall0;
  std::printf("idle WaitEvent(10000): returned %s after %.1f ms, CPU %.3f ms = %.4f%% of one core\n",
              got ? "true" : "false", wall, cpu, 100.0 * cpu / wall);

  backend->DestroyWindow();
  return 0;
}
