// Windows: the ends besides a close. A console's Ctrl+C (or its window closed) and the end of the
// session close the window as the player would, with a deadline for a program that does not finish in
// time; the session's end writes the settings before Windows ends the process.
#include "endings.h"

#define WIN32_LEAN_AND_MEAN
#include <SDL.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace plat {

namespace {

std::function<void()>& LastWord() {
  static std::function<void()> last;
  return last;
}

std::atomic<bool> quitAsked{false};
std::atomic<bool> handling{false};
std::atomic<const TIniFile::TPrepared*> ready{nullptr};
HANDLE ended = nullptr;  // set once the program has done its end
Uint32 wakeEvent = 0;

// Every commit made ready stays until the process is gone: the deadline's thread may read one while
// the main thread runs the destructors of exit. Never freed, for the same reason.
std::vector<std::unique_ptr<const TIniFile::TPrepared>>& Kept() {
  static auto* kept = new std::vector<std::unique_ptr<const TIniFile::TPrepared>>;
  return *kept;
}

// How long a program asked to end may take over it.
constexpr DWORD kGraceMs = 500;

// The close did not end the program in time: the settings as kept ready, then the end. A write of our
// own under way goes first, for a while.
[[noreturn]] void Deadline() {
  for (int i = 0; i < 50 && TIniFile::Committing(); ++i) ::Sleep(20);
  if (const TIniFile::TPrepared* p = ready.load()) TIniFile::CommitPrepared(*p);
  // Not ExitProcess: the main thread may hold the C run-time's or a library's locks.
  ::TerminateProcess(::GetCurrentProcess(), 0);
  for (;;) ::Sleep(INFINITE);
}

// Called on a thread of its own. Ctrl+C and Ctrl+Break are a close; so is the console window closed, the
// log-off or the shut-down, after which Windows ends the process as soon as this returns.
BOOL WINAPI Ask(DWORD) {
  quitAsked = true;
  if (wakeEvent != 0) {
    SDL_Event e{};
    e.type = wakeEvent;
    SDL_PushEvent(&e);  // ends the wait at once; the pump then finds the request
  }
  if (ended && ::WaitForSingleObject(ended, kGraceMs) == WAIT_OBJECT_0) return TRUE;
  Deadline();
}

}  // namespace

void OnDisplayLost(std::function<void()> last) { LastWord() = std::move(last); }

void EndOnLostDisplay(const char* what) {
  if (auto last = std::exchange(LastWord(), nullptr)) last();
  std::fprintf(stderr, "kolu: lost the connection to %s\n", what);
  std::exit(1);
}

void SessionEnds() {
  // Windows ends the process once the window has answered: the settings now, with the game's own
  // writer (the window is still whole), else the commit kept ready.
  if (auto last = std::exchange(LastWord(), nullptr))
    last();
  else if (const TIniFile::TPrepared* p = ready.load())
    TIniFile::CommitPrepared(*p);
  ready.store(nullptr);
}

void InstallEndings() {
  // Started from a console, the one line of a start that fails goes there too (a window program has
  // none of its own); an output handed over (a pipe, a file) is kept.
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    FILE* f = nullptr;
    if (!::GetStdHandle(STD_ERROR_HANDLE)) freopen_s(&f, "CONOUT$", "w", stderr);
    if (!::GetStdHandle(STD_OUTPUT_HANDLE)) freopen_s(&f, "CONOUT$", "w", stdout);
  }
  ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  wakeEvent = SDL_RegisterEvents(1);
  if (wakeEvent == Uint32(-1)) wakeEvent = 0;
  ::SetConsoleCtrlHandler(Ask, TRUE);
  handling = true;
}

bool HandlesSignals() { return handling; }

bool TakeQuitRequest() { return quitAsked.exchange(false); }

void KeepReady(std::unique_ptr<const TIniFile::TPrepared> commit) {
  ready.store(commit.get());
  if (commit) Kept().push_back(std::move(commit));
}

void EndingsDone() {
  ready.store(nullptr);
  if (ended) ::SetEvent(ended);
}

// Windows has no display to lose under a running program.
void WatchDisplay() {}

}  // namespace plat
