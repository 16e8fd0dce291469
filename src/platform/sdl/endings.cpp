// SIGHUP as SIGTERM, closed outputs, and a last word before Xlib ends the process on a lost display.
#include "endings.h"

#include <X11/Xlib.h>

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
  // The settings first: the line after them may go to an output nobody reads any more.
  if (auto last = std::exchange(LastWord(), nullptr)) last();
  std::fprintf(stderr, "kolu: lost the connection to %s\n", what);
  std::exit(1);
}

void InstallEndings() {
  // A launcher that closed our output or error must not end us at the first line written there.
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction old {};
  if (::sigaction(SIGHUP, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
    struct sigaction sa {};
    sa.sa_handler = HangUp;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGHUP, &sa, nullptr);
  }
}

void WatchDisplay() {
  // After SDL's start, so that nothing it sets up replaces ours; Xlib is linked on every SDL we build on.
  static bool installed = false;
  if (installed) return;
  installed = true;
  xlibsOwn = XSetIOErrorHandler(DisplayLost);
}

}  // namespace plat
