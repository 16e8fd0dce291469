// The X connection behind an SDL window, for waiting on it to the nanosecond (SDL's own wait counts
// whole milliseconds). Kept apart: Xlib's headers define names (Expose, None) the layer uses.
#pragma once

#include <string>

struct SDL_Window;

namespace plat {

// The connection's file descriptor, or -1 when the window is not on X11.
int X11ConnectionFd(SDL_Window* window);
// The X resource database of the display SDL runs on (where Xft.dpi lives); empty when not on X11.
std::string X11Resources();

}  // namespace plat
