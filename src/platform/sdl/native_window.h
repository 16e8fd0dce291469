// What SDL 2 leaves out on the two window systems the game runs on, done on the window's own
// connection: the live pointer, the legacy title and class, activation with a timestamp, the focus
// under the pointer, and whether a window manager moves windows. Kept apart: Xlib's and Wayland's headers
// define names (Expose, None) the layer uses.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../types.h"

struct SDL_Window;

namespace plat {

// The X resource database of the display SDL runs on (where Xft.dpi lives); empty when not on X11.
// Needs no window: the scale is chosen before the window is made.
std::string X11Resources();
// The scale the compositor gives the first output it lists (SDL's display 0), asked on a connection of
// our own; 0 when not on Wayland or not told. Needs no window, like X11Resources.
int WaylandOutputScale();
// The RandR monitors of the X screen SDL runs on, virtual ones (xrandr --setmonitor) included, where SDL
// reports RandR's outputs only; empty when not on X11 or without RandR 1.5. Needs no window either.
std::vector<TRect> X11Monitors();

class NativeWindow {
 public:
  // window: created by SDL, on whatever driver SDL runs.
  explicit NativeWindow(SDL_Window* window);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  bool OnX11() const;
  bool OnWayland() const;
  // The X connection's file descriptor, for waiting on it to the nanosecond; -1 off X11.
  int X11Fd() const;

  // X11: the pointer and its buttons as the server has them now, in root coordinates. False off X11.
  bool X11Pointer(TPoint& p, TShiftState& buttons);
  // X11: WM_NAME in the encoding its type says (SDL types UTF-8 bytes as Latin-1 there).
  void SetLegacyTitle(const std::string& utf8);
  // X11: both parts of WM_CLASS (SDL 3 names the instance after the executable); set before mapping.
  void SetClass(const char* name);
  // X11: raise and focus, with a real server timestamp. False off X11.
  bool Activate();
  // X11: where the input focus follows the pointer (PointerRoot), keys go to the window under it, but
  // SDL 3 counts only a focus set on the window itself, and drops typed text without one. While the
  // pointer is over the window, the focus is set on it; when it leaves, handed back to the pointer.
  void FollowPointerFocus();

  // Whether a window manager or compositor moves the window by SDL's hit test. False on a bare X
  // server, where nothing would take the move SDL asks for.
  bool SystemMoves();
  // The move by the window manager or compositor for the left press under way, which SDL passed on as
  // none: SDL 3 answers a press with its hit test at the last motion, before the move area grew. False
  // where it cannot be asked.
  bool BeginSystemMove();
  // Wayland: dispatches the events of our own objects; called after each pump of SDL's.
  void Dispatch();

  // Wayland: whether the scale of an output changed since the last call.
  bool TakeOutputChange();
  // Wayland: the scale an output tells now, of the output that shows width x height logical units at that
  // scale or at its first (SDL 2 keeps an output's size as it was first told); 0 when no output or
  // outputs of different scales do.
  int OutputScale(int width, int height) const;

  // Wayland: whether frames go through our own shared-memory buffers on SDL's surface (SDL's own
  // window surface there is drawn through a software OpenGL renderer).
  bool CanPresent() const;
  // Wayland: the given rectangles of the width x height frame (0xAARRGGBB, stride = width) shown at the
  // buffer scale. Waits, on the display's connection, only while the compositor holds every buffer.
  void Present(const std::uint32_t* pixels, int width, int height, const std::vector<TRect>& rects,
               int scale);
  // Wayland: the window's opacity (0..1) for the frames presented from now on, through the buffers'
  // alpha. True when it changed: the whole frame must then be presented again.
  bool SetOpacity(double opacity);
  // Wayland: the pointer's image over the window (premultiplied 0xAARRGGBB, width x height device pixels)
  // at the buffer scale, shown now and whenever the pointer comes back: SDL's images there have a scale
  // of 1 only. key names the image, whose pixels are asked for the first time only; null hands the
  // pointer back to SDL. False when this cannot be done here.
  bool SetPointerImage(const void* key, const std::function<std::vector<std::uint32_t>()>& pixels, int width,
                       int height, int hotX, int hotY, int scale);
  // Wayland: the images set before are dropped once another is shown; SDL's pointer until then.
  void ForgetPointerImages();
  // Wayland: while hidden, SDL's hidden pointer stays.
  void SetPointerHidden(bool hidden);
  // Wayland: waits on SDL's connection until something arrives for SDL's objects or ours, a signal
  // comes, or the timeout (null: none) passes; what came is read, for the pump to dispatch.
  void WaitWayland(const timespec* timeout);
  // Wayland: the connection to the compositor broke.
  bool Lost() const;

 private:
  struct X11;
  struct Wayland;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<X11> x11_;
  std::unique_ptr<Wayland> wl_;
};

}  // namespace plat
