// The X connection's file descriptor behind an SDL window.
#include "x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plat {

// Asks SDL for the window's native handle and Xlib for the display's resource string, falling back
// to -1 or an empty string off X11.
int X11ConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to learn the struct's layout, so it is set before the query.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

std::string X11Resources() {
  std::string db;
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string(driver) != "x11") return db;
  if (Display* d = XOpenDisplay(nullptr)) {
    if (const char* s = XResourceManagerString(d)) db = s;
    XCloseDisplay(d);
  }
#endif
  return db;
}

}  // namespace plat
