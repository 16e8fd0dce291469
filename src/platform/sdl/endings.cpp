// SIGHUP as SIGTERM, and a last word before Xlib ends the process on a lost display.
#include "endings.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace plat {

namespace {

std::function<void()>& LastWord() {
  static std::function<void()> last;
  return last;
}

// SDL turns SIGTERM into a quit event at its next pump; the wait this interrupts pumps at once.
void HangUp(int) { std::raise(SIGTERM); }

XIOErrorHandler xlibsOwn = nullptr;

// Xlib calls this when the connection breaks and ends the process when it returns; its own handler,
// called last, says what happened and exits with 1.
int DisplayLost(Display* d) {
  static bool once = false;
  if (!once) {
    once = true;
    const int why = errno;  // Xlib's message tells by it what happened
    if (LastWord()) LastWord()();
    errno = why;
  }
  return xlibsOwn ? xlibsOwn(d) : 1;
}

}  // namespace

void OnDisplayLost(std::function<void()> last) { LastWord() = std::move(last); }

void EndOnLostDisplay(const char* what) {
  std::fprintf(stderr, "kolu: lost the connection to %s\n", what);
  if (auto last = std::exchange(LastWord(), nullptr)) last();
  std::exit(1);
}

void InstallEndings() {
  struct sigaction old {};
  if (::sigaction(SIGHUP, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
    struct sigaction sa {};
    sa.sa_handler = HangUp;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGHUP, &sa, nullptr);
  }
  // SDL loads Xlib itself, and only on X11: find the library it loaded, and do not load one.
  static bool installed = false;
  if (installed) return;
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  if (auto set = reinterpret_cast<decltype(&XSetIOErrorHandler)>(::dlsym(xlib, "XSetIOErrorHandler"))) {
    xlibsOwn = set(DisplayLost);
    installed = true;
  }
  ::dlclose(xlib);
}

}  // namespace plat
