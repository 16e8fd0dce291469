// The ends besides a close: SIGTERM, SIGINT and SIGHUP as a close, with a deadline for a display that
// does not answer; closed outputs; a last word before Xlib ends the process on a lost display.
#include "endings.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

namespace plat {

namespace {

std::function<void()>& LastWord() {
  static std::function<void()> last;
  return last;
}

volatile std::sig_atomic_t quitAsked = 0;
bool handling = false;  // the three signals are ours, not SDL's
timer_t deadline{};
bool haveDeadline = false;
std::atomic<bool> deadlineSet{false};
std::atomic<bool> signalled{false};  // one of the three came: the end is the one it asked for
std::atomic<int> waitsForCommit{0};
std::atomic<const TIniFile::TPrepared*> ready{nullptr};

// Every commit made ready stays until the process is gone, exit()'s destructors included: a handler on
// another thread, or the deadline during an exit() it was not told of, may still be reading one.
std::vector<std::unique_ptr<const TIniFile::TPrepared>>& Kept() {
  static auto* kept = new std::vector<std::unique_ptr<const TIniFile::TPrepared>>;
  return *kept;
}

// How long a program asked to end may take over it: a close that waits on a display server that does
// not answer (stopped, say) would otherwise never end.
constexpr long kGraceMs = 500;

void Arm(long ms) {
  itimerspec t{};
  t.it_value.tv_sec = ms / 1000;
  t.it_value.tv_nsec = (ms % 1000) * 1'000'000;
  ::timer_settime(deadline, 0, &t, nullptr);
}

// SIGTERM, SIGINT, SIGHUP: a close at the next pump, which the wait this interrupts does at once.
void Ask(int) {
  quitAsked = 1;
  signalled.store(true);
  if (haveDeadline && !deadlineSet.exchange(true)) Arm(kGraceMs);
}

// The process ends its own way now: no deadline from here on, one armed before included.
void Disarm() {
  deadlineSet.store(true);
  if (haveDeadline) {
    const itimerspec off{};
    ::timer_settime(deadline, 0, &off, nullptr);
  }
}

// The close did not end the program in time: the settings as kept ready, then the end, without the
// display. A write of our own under way goes first, for a while.
void Deadline(int) {
  if (TIniFile::Committing() && waitsForCommit.fetch_add(1) < 50) {
    Arm(20);
    return;
  }
  if (const TIniFile::TPrepared* p = ready.load()) TIniFile::CommitPrepared(*p);
  ::_exit(0);
}

XIOErrorHandler xlibsOwn = nullptr;

// Xlib calls this when the connection breaks and ends the process when it returns; its own handler,
// called last, says what happened and exits with 1.
int DisplayLost(Display* d) {
  static bool once = false;
  if (!once) {
    once = true;
    Disarm();
    const int why = errno;  // Xlib's message tells by it what happened
    if (LastWord()) LastWord()();
    // A signal asked for the end before the display went: it ends as that end would, exit code 0.
    if (signalled.load()) std::_Exit(0);
    errno = why;
  }
  return xlibsOwn ? xlibsOwn(d) : 1;
}

}  // namespace

void OnDisplayLost(std::function<void()> last) { LastWord() = std::move(last); }

void EndOnLostDisplay(const char* what) {
  Disarm();
  // The settings first: the line after them may go to an output nobody reads any more.
  if (auto last = std::exchange(LastWord(), nullptr)) last();
  std::fprintf(stderr, "kolu: lost the connection to %s\n", what);
  std::exit(signalled.load() ? 0 : 1);
}

void InstallEndings() {
  // A standard descriptor the launcher closed (2>&-) would be the next one a library opens, the session
  // bus's socket say, and what is written to it would go there: each is /dev/null instead.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (got > 2) ::close(got);
  }
  // A launcher that closed our output or error must not end us at the first line written there.
  std::signal(SIGPIPE, SIG_IGN);
  sigevent ev{};
  ev.sigev_notify = SIGEV_SIGNAL;
  ev.sigev_signo = SIGALRM;
  haveDeadline = ::timer_create(CLOCK_MONOTONIC, &ev, &deadline) == 0;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = Deadline;
  ::sigaction(SIGALRM, &sa, nullptr);
  sa.sa_handler = Ask;
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    // One ignored when we started stays so (nohup, a background job).
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) ::sigaction(sig, &sa, nullptr);
  }
  handling = true;
}

bool HandlesSignals() { return handling; }

bool TakeQuitRequest() {
  if (!quitAsked) return false;
  quitAsked = 0;
  return true;
}

void KeepReady(std::unique_ptr<const TIniFile::TPrepared> commit) {
  ready.store(commit.get());
  if (commit) Kept().push_back(std::move(commit));
}

void EndingsDone() {
  ready.store(nullptr);
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == Ask) std::signal(sig, SIG_DFL);
  }
  Disarm();
}

void WatchDisplay() {
  // After SDL's start, so that nothing it sets up replaces ours; Xlib is linked on every SDL we build on.
  static bool installed = false;
  if (installed) return;
  installed = true;
  xlibsOwn = XSetIOErrorHandler(DisplayLost);
}

}  // namespace plat
