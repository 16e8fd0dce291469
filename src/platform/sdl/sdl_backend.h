// The real window: plat::Backend on SDL2's video subsystem, on X11 or Wayland.
// SDL's headers stay inside sdl_backend.cpp; callers only need the factory.
#pragma once

#include <memory>
#include <string>

#include "../backend.h"

namespace plat {

// The factory opens the display and throws std::runtime_error, one line naming what was tried, when there
// is none that shows a window; DestroyWindow shuts SDL down, and the first call that needs it again starts
// it anew. CreateWindow throws when there is no way to show frames on the display.
std::unique_ptr<Backend> CreateSdlBackend();
// The one line of a start that cannot show the game, to the one who started it: the error output, and
// on Windows, where a program started from the desktop has none, a message box too.
void TellStartFailure(const std::string& line);

}  // namespace plat
