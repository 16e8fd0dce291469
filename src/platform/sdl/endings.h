// The ways the real window's program can end besides a close: a signal, or the display going away.
#pragma once

#include <functional>

namespace plat {

// What must still happen when the X display is lost (the settings written, say): run once, outside any
// window, after which the process ends as it always did there, with exit code 1. Empty: nothing.
void OnDisplayLost(std::function<void()> last);

// First thing at the start: a closed standard output or error makes writes there fail instead of ending
// the program (SIGPIPE ignored); SIGHUP (the terminal closed, the player logged out) ends the program as
// SIGTERM does, unless it was ignored when we started (nohup).
void InstallEndings();

// Once SDL is up: a lost X display runs OnDisplayLost's function.
void WatchDisplay();

// A display whose library does not end the process itself (Wayland) was lost: OnDisplayLost's function,
// then a line naming what went away, exit code 1, as on X11.
[[noreturn]] void EndOnLostDisplay(const char* what);

}  // namespace plat
