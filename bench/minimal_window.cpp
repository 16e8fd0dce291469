// The least an SDL program does to show a 432 x 700 window (times $KOLU_SCALE, 1 to 4): video only, the
// window surface (as the game presents: through X shared memory on X11, through SDL's renderer on
// Wayland), one frame. Reports the moment of its present to the file descriptor in $KOLU_BENCH_FRAME_FD,
// for first_frame_bench. On Windows, under Wine, where bench/windows_first_frame.sh sees the frame on the
// screen, the window stays until it is closed.
#define SDL_MAIN_HANDLED  // a plain main, as the game's
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#ifndef _WIN32
#include "clocks.h"
#endif

namespace {
double MonoMs() {
#ifdef _WIN32
  return 0;
#else
  return bench::MonoMs();
#endif
}
}  // namespace

int main(int, char**) {
  [[maybe_unused]] const double entered = MonoMs();
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  const bool x11 = SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, x11 ? "0" : "1");
  const char* scale = std::getenv("KOLU_SCALE");
  const int k = scale && *scale >= '1' && *scale <= '4' && !scale[1] ? *scale - '0' : 1;
  SDL_Window* w = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 432 * k,
                                   700 * k, SDL_WINDOW_BORDERLESS);
  if (!w) return 1;
  SDL_Surface* s = SDL_GetWindowSurface(w);
  if (!s) return 1;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 128, 0));
  SDL_UpdateWindowSurface(w);
  [[maybe_unused]] const double presented = MonoMs();
  if ([[maybe_unused]] const char* fd = std::getenv("KOLU_BENCH_FRAME_FD")) {
#ifndef _WIN32
    if (FILE* out = fdopen(std::atoi(fd), "w")) {
      std::fprintf(out, "main %.3f\npresented %.3f\n", entered, presented);
      std::fclose(out);
    }
#endif
  } else {
#ifdef _WIN32
    for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;) {
    }
#endif
  }
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
