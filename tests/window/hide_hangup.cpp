// Preloaded into the game by the tests (LD_PRELOAD): once the compositor has gone, no read of the
// connection finds it gone until SDL's own flush has met the closed socket (EPIPE). So the race that a
// lost compositor now and then loses is lost every time: SDL's pump writes first, and the display has no
// error recorded when SDL turns that write into a quit.
#include <dlfcn.h>
#include <poll.h>
#include <wayland-client-core.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::atomic<bool> sdlMetTheEnd{false};

bool HungUp(wl_display* display) {
  pollfd p{wl_display_get_fd(display), 0, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

bool FromSdl(void* caller) {
  Dl_info info{};
  return ::dladdr(caller, &info) != 0 && info.dli_fname && std::strstr(info.dli_fname, "libSDL");
}

template <typename T>
T Real(const char* name) {
  return reinterpret_cast<T>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int wl_display_flush(wl_display* display) {
  static const auto real = Real<int (*)(wl_display*)>("wl_display_flush");
  const int n = real(display);
  if (n < 0 && errno == EPIPE && FromSdl(__builtin_return_address(0))) sdlMetTheEnd = true;
  return n;
}

extern "C" int wl_display_read_events(wl_display* display) {
  static const auto real = Real<int (*)(wl_display*)>("wl_display_read_events");
  if (!sdlMetTheEnd && HungUp(display)) {
    wl_display_cancel_read(display);
    return 0;
  }
  return real(display);
}
