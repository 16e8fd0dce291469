// Windows: SDL's own driver does all that the window needs (moves by the hit test, opacity by a layered
// window, the pointer, the monitors' scale), so the X11 and Wayland parts have nothing to do here. What
// SDL leaves out is the end of the session, which must be answered before the window procedure returns.
#include "native_window.h"

#define WIN32_LEAN_AND_MEAN
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

#include "endings.h"

namespace plat {

struct NativeWindow::X11 {};
struct NativeWindow::Wayland {};

namespace {

// The one window's, and SDL's procedure for it, which is called for everything.
HWND subclassed = nullptr;
WNDPROC sdlsProc = nullptr;

LRESULT CALLBACK SessionProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Windows ends the process soon after WM_ENDSESSION returns, without a message to the queue SDL
  // reads: the settings are written here, while it waits.
  if (msg == WM_ENDSESSION && wp) SessionEnds();
  return ::CallWindowProcW(sdlsProc, hwnd, msg, wp, lp);
}

}  // namespace

std::string X11Resources() { return {}; }
int WaylandOutputScale() { return 0; }
std::vector<TRect> X11Monitors() { return {}; }

NativeWindow::NativeWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (subclassed || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  subclassed = info.info.win.window;
  sdlsProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(subclassed, GWLP_WNDPROC));
  ::SetWindowLongPtrW(subclassed, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SessionProc));
}

NativeWindow::~NativeWindow() {
  if (!subclassed) return;
  ::SetWindowLongPtrW(subclassed, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sdlsProc));
  subclassed = nullptr;
}

bool NativeWindow::OnX11() const { return false; }
bool NativeWindow::OnWayland() const { return false; }
int NativeWindow::X11Fd() const { return -1; }
bool NativeWindow::X11Pointer(TPoint&, TShiftState&) { return false; }
void NativeWindow::SetLegacyTitle(const std::string&) {}
void NativeWindow::SetClass(const char*) {}
bool NativeWindow::Activate() { return false; }
void NativeWindow::FollowPointerFocus() {}
// Windows moves a window by its hit test always, with or without a shell on top.
bool NativeWindow::SystemMoves() { return true; }
// The move by the caption, as the system command asks it; Windows runs it until the button is let go.
bool NativeWindow::BeginSystemMove() {
  if (!subclassed) return false;
  ::ReleaseCapture();
  ::SendMessageW(subclassed, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  return true;
}
void NativeWindow::Dispatch() {}
bool NativeWindow::TakeOutputChange() { return false; }
int NativeWindow::OutputScale(int, int) const { return 0; }
bool NativeWindow::CanPresent() const { return false; }
void NativeWindow::Present(const std::uint32_t*, int, int, const std::vector<TRect>&, int) {}
bool NativeWindow::SetOpacity(double) { return false; }
bool NativeWindow::SetPointerImage(const void*, const std::function<std::vector<std::uint32_t>()>&, int, int,
                                   int, int, int) {
  return false;
}
void NativeWindow::ForgetPointerImages() {}
void NativeWindow::SetPointerHidden(bool) {}
void NativeWindow::WaitWayland(const timespec*) {}
bool NativeWindow::Lost() const { return false; }

}  // namespace plat
