// The ways the real window's program can end besides a close: a signal, or the display going away.
#pragma once

#include <functional>
#include <memory>

#include "inifiles.h"

namespace plat {

// First thing at the start. A closed standard output or error makes writes there fail instead of ending
// the program (SIGPIPE ignored). SIGTERM, SIGINT and SIGHUP (the terminal closed, the player logged out)
// close the window as the player would, each unless it was ignored when we started (nohup); a program
// that has not ended half a second later (its display server stopped, say) writes the commit KeepReady
// holds and ends with exit code 0, without waiting on the display. A closed standard input, output or
// error is opened on /dev/null, before any library could take its number.
void InstallEndings();
// Whether InstallEndings took the signals over: SDL must then leave them alone.
bool HandlesSignals();
// True once after one of those signals came: the backend turns it into a close.
bool TakeQuitRequest();
// The settings as the program would write them now, for that deadline; null: nothing to write.
void KeepReady(std::unique_ptr<const TIniFile::TPrepared> commit);
// The program has done its end: a signal from now on ends it as by default.
void EndingsDone();

// What must still happen when the X display is lost (the settings written, say): run once, outside any
// window, after which the process ends as it always did there, with exit code 1. Empty: nothing. After
// one of the signals the end is the one it asked for, exit code 0.
void OnDisplayLost(std::function<void()> last);

// Once SDL is up: a lost X display runs OnDisplayLost's function.
void WatchDisplay();

// A display whose library does not end the process itself (Wayland) was lost: OnDisplayLost's function,
// then a line naming what went away, exit code 1 (0 after one of the signals), as on X11.
[[noreturn]] void EndOnLostDisplay(const char* what);

#ifdef _WIN32
// The desktop session ends (WM_ENDSESSION): the settings written now, before Windows ends the process.
void SessionEnds();
#endif

}  // namespace plat
