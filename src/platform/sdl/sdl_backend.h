// The real window: plat::Backend on SDL2's video subsystem, on X11 or Wayland.
// SDL's headers stay inside sdl_backend.cpp; callers only need the factory.
#pragma once

#include <memory>

#include "../backend.h"

namespace plat {

// SDL is started by the first call that needs it (normally CreateWindow) and shut down by DestroyWindow.
// CreateWindow throws std::runtime_error when there is no display to open or no way to show frames on it.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace plat
