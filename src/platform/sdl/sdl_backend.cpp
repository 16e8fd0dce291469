// The real window on SDL2: window, presentation, event translation, pointer and clipboard.
// Sections: the backend, start and stop, events, the window, the pointer, the displays.
#include "sdl_backend.h"

#include <SDL.h>
#ifndef _WIN32
#include <poll.h>
#include <strings.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "endings.h"
#include "graphics.h"
#include "native_window.h"
#include "scale_choice.h"

namespace plat {

namespace {

// ---- the backend

// The desktop file's name: docks match the window to it by the X11 class or the Wayland app id.
constexpr const char* kAppId = "de.zeksoftware.kolu";

class SdlBackend final : public Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override { StopVideo(); }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  std::uint64_t Now() override;
  std::uint64_t RandomSeed() override;

  bool Poll(Event& ev) override;
  bool WaitEvent(std::int64_t timeoutMs) override;
  bool WaitEventUntil(std::uint64_t deadlineMs) override;

  // Opens the display; false with SDL's error saying what was tried.
  bool Start() { return StartVideo(); }

  void CreateWindow(int width, int height) override;
  void ShowWindow() override;
  void DestroyWindow() override;
  void SetWindowPos(int x, int y) override;
  TPoint WindowPos() override;
  void SetMoveArea(const MoveArea& area) override { moveArea_ = area; }
  bool SystemMoves() override;
  bool BeginSystemMove() override {
    // The press that began it ends in the window manager's hands: its release never comes.
    held_ &= ~(1u << int(mbLeft));
    return native_ && native_->BeginSystemMove();
  }
  void SetOpacity(double opacity) override;
  void Minimize() override;
  void Raise() override;
  void SetTitle(const std::string& utf8) override;
  void SetIcon(const IconImage& icon) override;

  void Present(const std::uint32_t* pixels, int width, int height, const std::vector<TRect>& rects) override;

  TPoint GlobalPointer() override;
  TShiftState GlobalButtons() override;
  void WarpPointer(int x, int y) override;
  void ShowPointer(bool visible) override;
  // Shapes are cached by address: a CursorImage must not change once shown.
  void SetPointerShape(const CursorImage* shape) override;
  void ForgetPointerShapes() override;
  void CapturePointer(bool on) override;

  void SetTextInput(bool on) override;

  TPoint ScreenSize() override;
  TRect WorkArea() override;
  int PreferredScale() override;
  std::string ClipboardText() override;

 private:
  bool StartVideo();
  void StopVideo();
  void Pump();
  // Our own Wayland objects' events, read along with SDL's.
  void TakeNative();
  // deadline: CLOCK_MONOTONIC nanoseconds.
  bool WaitUntilNs(bool forever, std::int64_t deadline);
  void Translate(const SDL_Event& e);
  bool IsWarpEcho(int x, int y) const;
  void ApplyIcon();
  // Wayland has no global positions: "the screen" is the window, whose place the compositor keeps.
  bool Wayland() const { return native_ && native_->OnWayland(); }
  // Window pixels of SDL's (on Wayland the surface's logical units) to device pixels.
  int Device(int v) const { return v * surfaceScale_; }
  TPoint Device(TPoint p) const { return {Device(p.x), Device(p.y)}; }
  // SDL's displays on Wayland are in logical units too: device pixels of the window's buffers once there
  // is one, of the output's scale before.
  int DisplayScale() const {
    return !waylandDriver_ ? 1 : window_ ? surfaceScale_ : std::max(outputScale_, 1);
  }
  // The window's size as its least and its largest.
  void FixSize();
  // The same for a new size of w x h units, which SDL would otherwise clamp to the old one.
  void FixSize(int w, int h);
  // What the device scale is chosen from, with the output's scale and the work area of the display.
  ScaleRequest Request(int output, TRect workArea, double dpi = 0) const;
#ifdef _WIN32
  // The DPI SDL reports for the display, 0 when it cannot tell.
  double MonitorDpi(int display) const;
#endif
  // Wayland: the scale of the output the window is on, followed when the window reaches an output of
  // another scale or its output's scale changes (outputChanged: an output told a new scale).
  void FollowOutputScale(bool outputChanged = false);
  // X11: the usable part of the monitor with the pointer, where window managers place a new window.
  TRect PointerWorkArea();
  // The buffer scale on Wayland for a window of width x height device pixels at the device scale.
  int SurfaceScale(int width, int height, int deviceScale) const;

  bool videoUp_ = false;
  bool waylandDriver_ = false;
  bool ownWaylandWait_ = false;  // the wait on the Wayland connection is ours, not SDL's
  SDL_Window* window_ = nullptr;
  std::unique_ptr<NativeWindow> native_;
  int xfd_ = -1;                // the X connection, waited on directly; -1 off X11
  int width_ = 0, height_ = 0;  // device pixels of the frames, at deviceScale_
  int deviceScale_ = 1;
  // Wayland: the output's scale as last seen (0: unknown), and the scale of our buffers on the surface,
  // which SDL counts in logical units. 1 elsewhere.
  int outputScale_ = 0;
  int surfaceScale_ = 1;
  bool highDpi_ = false;    // SDL counts the window's pixels at the output's scale
  int sdlScale_ = 0;        // that scale, as last seen (0: not yet)
  int display_ = -1;        // SDL's display the window is on, as last seen
  bool ownFrames_ = false;  // Wayland: frames go through NativeWindow, not SDL's window surface
  bool shown_ = false;
  bool mapped_ = false;  // SDL_ShowWindow called
  std::optional<TPoint> placeBeforeMap_;
  std::deque<Event> queue_;

  std::string title_;
  IconImage icon_;
  bool textInput_ = false;

  // The motion that a warp causes lands on this client point; it is swallowed until a real motion comes.
  bool warpPending_ = false;
  int warpX_ = 0, warpY_ = 0;
  SDL_LogOutputFunction sdlLog_ = nullptr;
  void* sdlLogData_ = nullptr;
  // Where a left press moves the window, and whether anyone is there to move it, as last asked: SDL
  // asks the area on every motion, too often for the X server's answer. A press held (its buttons, as
  // delivered) or a capture keeps the pointer's presses to the program.
  MoveArea moveArea_;
  bool systemMoves_ = false;
  unsigned held_ = 0;
  bool captured_ = false;
  static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* p, void* self);

  std::unordered_map<const CursorImage*, SDL_Cursor*> cursors_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* current_ = nullptr;
  const CursorImage* ownShape_ = nullptr;  // shown through NativeWindow
  const CursorImage* shape_ = nullptr;     // as last asked for

  std::vector<SDL_Rect> dirty_;
};

std::int64_t MonoNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Digits and letters keep their ASCII codes; the keys the game names get theirs; every other key
// gets 256 + its scancode, so it cannot collide with any of the above.
int VirtualKey(const SDL_Keysym& k) {
  const bool numLock = (k.mod & KMOD_NUM) != 0;
  switch (k.sym) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: break;
  }
  // Without Num Lock the keypad is a second set of cursor keys.
  if (!numLock) {
    switch (k.sym) {
      case SDLK_KP_1: return VK_END;
      case SDLK_KP_2: return VK_DOWN;
      case SDLK_KP_4: return VK_LEFT;
      case SDLK_KP_6: return VK_RIGHT;
      case SDLK_KP_7: return VK_HOME;
      case SDLK_KP_8: return VK_UP;
      case SDLK_KP_0: return VK_INSERT;
      case SDLK_KP_PERIOD: return VK_DELETE;
      default: break;
    }
  }
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) return 'A' + (k.sym - SDLK_a);
  if (k.sym >= SDLK_0 && k.sym <= SDLK_9) return '0' + (k.sym - SDLK_0);
  // The digit row still means digits on layouts whose unshifted row types symbols.
  if (k.scancode >= SDL_SCANCODE_1 && k.scancode <= SDL_SCANCODE_9)
    return '1' + (k.scancode - SDL_SCANCODE_1);
  if (k.scancode == SDL_SCANCODE_0) return '0';
  if (k.scancode != SDL_SCANCODE_UNKNOWN) return 256 + int(k.scancode);
  return 256 + SDL_NUM_SCANCODES + int(k.sym & ~SDLK_SCANCODE_MASK);
}

TShiftState ModifierState(Uint16 mod) {
  TShiftState s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (mod & KMOD_ALT) s |= ssAlt;
  return s;
}

bool MouseButton(Uint8 sdlButton, TMouseButton& out) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: out = mbLeft; return true;
    case SDL_BUTTON_RIGHT: out = mbRight; return true;
    case SDL_BUTTON_MIDDLE: out = mbMiddle; return true;
    default: return false;
  }
}

// SDL 2.26 hands X11 the pixels as they are, and Xcursor takes premultiplied alpha.
std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& px) {
  std::vector<std::uint32_t> out(px.size());
  for (std::size_t i = 0; i < px.size(); ++i) {
    const std::uint32_t p = px[i], a = p >> 24;
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    out[i] = (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
  }
  return out;
}

}  // namespace

std::uint64_t SdlBackend::Now() { return std::uint64_t(MonoNs() / 1'000'000); }

std::uint64_t SdlBackend::RandomSeed() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
}

// ---- start and stop

namespace {
// Whether the SDL at hand makes a Wayland window without OpenGL: from 2.29 on (sdl2-compat over SDL 3
// included) it does; 2.26 loads OpenGL for every Wayland window, which costs the first frame some 50 MB
// and a third more time, though the window never draws with it.
bool CheapWayland() {
  SDL_version v{};
  SDL_GetVersion(&v);
  return v.major > 2 || (v.major == 2 && v.minor >= 29);
}

// Whether the SDL at hand, counting a window's pixels at a fractional scale, shows all of the buffer:
// before 2.30.2 its viewport shows only the part as large as its own count, which frames at a whole
// scale do not fill. There the scale is the output's, as it tells it.
bool WholeBufferViewport() {
  SDL_version v{};
  SDL_GetVersion(&v);
  return SDL_VERSIONNUM(v.major, v.minor, v.patch) >= SDL_VERSIONNUM(2, 30, 2);
}

// Whether a key is down, as SDL counts them.
bool KeyHeld() {
  int n = 0;
  const Uint8* keys = SDL_GetKeyboardState(&n);
  for (int i = 0; keys && i < n; ++i)
    if (keys[i]) return true;
  return false;
}

struct Driver {
  const char* name;     // nullptr: the player's SDL_VIDEODRIVER
  std::string display;  // what it would open, for the message when it cannot
  std::string absent;   // non-empty: there is nothing to try, and why
};

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The player's SDL_VIDEODRIVER when set. Else in a Wayland session native Wayland where SDL makes its
// window cheaply, with the output's own scale and no scaling by Xwayland; X11 first elsewhere, Xwayland
// too (it has positions, a global pointer and warps). Never SDL's own last resort, a window nobody sees.
// A driver with nothing to open is not tried: libwayland would print its own lines for a missing
// runtime folder.
std::vector<Driver> DriverChoice() {
  const std::string set = EnvText("SDL_VIDEODRIVER");
#ifdef _WIN32
  if (!set.empty()) return {{nullptr, "SDL_VIDEODRIVER=" + set, {}}};
  return {{"windows", "the Windows desktop", {}}};
#endif
  const std::string x = EnvText("DISPLAY");
  Driver x11{"x11", "X11 display " + x, x.empty() ? "X11: DISPLAY is not set" : ""};
  const std::string wd = EnvText("WAYLAND_DISPLAY"), run = EnvText("XDG_RUNTIME_DIR");
  const std::string name = wd.empty() ? "wayland-0" : wd;
  Driver wayland{"wayland", {}, {}};
  if (!EnvText("WAYLAND_SOCKET").empty())
    wayland.display = "the Wayland socket WAYLAND_SOCKET names";
  else if (name[0] == '/')
    wayland.display = "Wayland display " + name;
  else if (run.empty() || run[0] != '/')
    wayland.absent =
        "Wayland: XDG_RUNTIME_DIR is " + std::string(run.empty() ? "not set" : "no absolute path");
  else
    wayland.display = "Wayland display " + run + "/" + name;
  if (!set.empty()) {
    Driver chosen{nullptr, "SDL_VIDEODRIVER=" + set, {}};
    if (::strcasecmp(set.c_str(), "wayland") == 0 && !wayland.absent.empty())
      chosen.absent = chosen.display + ": " + wayland.absent.substr(wayland.absent.find(' ') + 1);
    return {chosen};
  }
  if (!wd.empty() && CheapWayland()) return {wayland, x11};
  return {x11, wayland};
}

// SDL's drivers that run without showing anything anywhere.
bool ShowsNoWindow(const char* driver) {
  for (const char* none : {"dummy", "offscreen", "evdev"})
    if (std::strcmp(driver, none) == 0) return true;
  return false;
}
}  // namespace

bool SdlBackend::StartVideo() {
  if (videoUp_) return true;
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A card game has no business holding off the screen saver or switching compositing off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The program's own handlers turn SIGTERM and SIGINT into a close.
  if (HandlesSignals()) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's own close request is enough; a second SDL_QUIT would repeat it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL 3 reads the buttons through XInput 2 where it can; the window manager's move then failed to
  // start in most drags of the title bar under openbox, and never with the core events SDL 2 reads.
  SDL_SetHint("SDL_VIDEO_X11_XINPUT2", "0");
  // The window draws its own title bar; libdecor would only hide the toplevel the compositor's move needs.
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
#ifdef _WIN32
  // Sizes in the monitor's own pixels, each monitor's scale its own; the manifest says the same.
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
#else
  setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  // With no session bus to be found, libdbus (SDL's, for the screen saver and input methods) starts one
  // through the X display where dbus-x11 is installed: a dbus-launch and a bus that outlive us, and files
  // in ~/.dbus. We do without: libdbus connects to no address of the type "disabled".
  if (EnvText("DBUS_SESSION_BUS_ADDRESS").empty()) {
    const std::string run = EnvText("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (run.empty() || ::stat((run + "/bus").c_str(), &bus) != 0 || !S_ISSOCK(bus.st_mode))
      setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }
#endif
  // sdl2-compat has SDL 3 count a Wayland window's sizes, pointer and displays in device pixels, and
  // our scale would multiply them once more: the units stay SDL 2's, whatever the environment says.
  SDL_SetHintWithPriority("SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY", "0", SDL_HINT_OVERRIDE);
  // It also has SDL 3 wait for the window system to answer every show and move; nothing here reads a
  // place back at once. The environment may still ask for the wait.
  if (!std::getenv("SDL_VIDEO_SYNC_WINDOW_OPERATIONS"))
    SDL_SetHintWithPriority("SDL_VIDEO_SYNC_WINDOW_OPERATIONS", "0", SDL_HINT_OVERRIDE);
  std::string errors;
  for (const Driver& d : DriverChoice()) {
    std::string why = d.absent;
    if (why.empty()) {
      // Over an SDL_VIDEODRIVER set empty, which SDL would take for every driver it has, the last resort
      // included.
      if (d.name) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, d.name, SDL_HINT_OVERRIDE);
      if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        if (!ShowsNoWindow(SDL_GetCurrentVideoDriver())) {
          videoUp_ = true;
          break;
        }
        why = d.display + ": the video driver " + SDL_GetCurrentVideoDriver() + " shows no window";
        SDL_Quit();
      } else {
        why = d.display + ": " + SDL_GetError();
      }
    }
    errors += (errors.empty() ? "" : "; ") + why;
  }
  if (!videoUp_) {
    SDL_SetError("no display to show the window on (%s)", errors.c_str());
    return false;
  }
  WatchDisplay();
  // SDL 3.4 says in a line of its own that the compositor went away; ours is the one the player reads.
  SDL_LogGetOutputFunction(&sdlLog_, &sdlLogData_);
  SDL_LogSetOutputFunction(
      [](void* data, int category, SDL_LogPriority priority, const char* message) {
        auto* self = static_cast<SdlBackend*>(data);
        if (self->native_ && self->native_->Lost()) return;
        if (self->sdlLog_) self->sdlLog_(self->sdlLogData_, category, priority, message);
      },
      this);
  // On X11 the window surface goes through shared memory, ten times cheaper than a software OpenGL
  // context; Wayland's SDL has no window surface of its own, only the one drawn through a renderer.
  const bool x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  waylandDriver_ = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
  // SDL's wait on Wayland goes on through a signal (2.26, 2.32, SDL 3.2 and 3.4 alike): a signal at rest
  // would end the program only by the deadline of InstallEndings.
  ownWaylandWait_ = waylandDriver_;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, x11 ? "0" : "1");
  // SDL starts with text input on.
  if (!textInput_) SDL_StopTextInput();
  return true;
}

void SdlBackend::StopVideo() {
  if (!videoUp_) return;
  for (auto& [image, cursor] : cursors_) SDL_FreeCursor(cursor);
  cursors_.clear();
  if (arrow_) SDL_FreeCursor(arrow_);
  arrow_ = current_ = nullptr;
  ownShape_ = shape_ = nullptr;
  // The surface first: the compositor names our outputs too when it leaves one, and SDL reads what
  // names a gone object without looking.
  if (window_) SDL_DestroyWindow(window_);
  native_.reset();
  window_ = nullptr;
  xfd_ = -1;
  surfaceScale_ = 1;
  ownFrames_ = shown_ = mapped_ = highDpi_ = false;
  sdlScale_ = 0;
  display_ = -1;
  placeBeforeMap_.reset();
  SDL_Quit();
  if (sdlLog_) SDL_LogSetOutputFunction(sdlLog_, sdlLogData_);
  videoUp_ = false;
  queue_.clear();
  warpPending_ = false;
  moveArea_ = {};
  systemMoves_ = captured_ = false;
  held_ = 0;
}

// ---- events

bool SdlBackend::IsWarpEcho(int x, int y) const {
  if (x == warpX_ && y == warpY_) return true;
  // Uncaptured, SDL pins motion to the window, so a warp out of it comes back at the nearest edge.
  if (window_ && width_ > 0 && height_ > 0 && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MOUSE_CAPTURE))
    return x == std::clamp(warpX_, 0, width_ - 1) && y == std::clamp(warpY_, 0, height_ - 1);
  return false;
}

void SdlBackend::Translate(const SDL_Event& e) {
  Event ev;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (warpPending_) {
        if (IsWarpEcho(e.motion.x, e.motion.y)) return;
        warpPending_ = false;
      }
      ev.kind = EventKind::MouseMove;
      ev.x = Device(e.motion.x);
      ev.y = Device(e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!MouseButton(e.button.button, ev.button)) return;
      ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp;
      if (ev.kind == EventKind::MouseDown)
        held_ |= 1u << int(ev.button);
      else
        held_ &= ~(1u << int(ev.button));
      ev.x = Device(e.button.x);
      ev.y = Device(e.button.y);
      break;
    case SDL_KEYDOWN:
      ev.kind = EventKind::KeyDown;
      ev.key = VirtualKey(e.key.keysym);
      ev.shift = ModifierState(e.key.keysym.mod);
      break;
    case SDL_TEXTINPUT:
      if (!textInput_ || e.text.text[0] == 0) return;
      ev.kind = EventKind::Text;
      ev.text = e.text.text;
      break;
    case SDL_QUIT: ev.kind = EventKind::Close; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: ev.kind = EventKind::Close; break;
        case SDL_WINDOWEVENT_ENTER:
          // A window manager may have come or gone meanwhile (it takes the window into a frame or out).
          systemMoves_ = native_ && native_->SystemMoves();
          [[fallthrough]];
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (native_) native_->FollowPointerFocus();
          return;
        // SDL 2 tells the output the surface entered by a move, SDL 3 by a change of display; a new
        // scale comes as a new size in pixels.
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: FollowOutputScale(); return;
        case SDL_WINDOWEVENT_SIZE_CHANGED: FollowOutputScale(); [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
          // One repaint covers any run of these.
          if (!queue_.empty() && queue_.back().kind == EventKind::Expose) return;
          ev.kind = EventKind::Expose;
          break;
        default: return;
      }
      break;
    default: return;
  }
  queue_.push_back(std::move(ev));
}

void SdlBackend::Pump() {
  if (!videoUp_) return;
  // One pump, then the queue: SDL_PollEvent would pump again for every event it hands out.
  SDL_PumpEvents();
  TakeNative();
  if (native_ && native_->Lost()) EndOnLostDisplay("the Wayland compositor");
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e);
  if (TakeQuitRequest()) {
    Event ev;
    ev.kind = EventKind::Close;
    queue_.push_back(ev);
  }
}

void SdlBackend::TakeNative() {
  if (!native_) return;
  native_->Dispatch();
  if (native_->TakeOutputChange()) FollowOutputScale(true);
}

bool SdlBackend::Poll(Event& ev) {
  if (queue_.empty()) Pump();
  if (queue_.empty()) return false;
  ev = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

bool SdlBackend::WaitEvent(std::int64_t timeoutMs) {
  if (!queue_.empty()) return true;
  const bool forever = timeoutMs < 0 || timeoutMs > INT64_MAX / 2'000'000;
  return WaitUntilNs(forever, forever ? 0 : MonoNs() + timeoutMs * 1'000'000);
}

bool SdlBackend::WaitEventUntil(std::uint64_t deadlineMs) {
  if (!queue_.empty()) return true;
  // Now() is the monotonic clock cut to whole milliseconds: it reaches deadlineMs exactly here.
  const bool forever = deadlineMs > std::uint64_t(INT64_MAX / 2'000'000);
  return WaitUntilNs(forever, forever ? 0 : std::int64_t(deadlineMs) * 1'000'000);
}

bool SdlBackend::WaitUntilNs(bool forever, std::int64_t deadline) {
  Pump();
  while (queue_.empty()) {
    std::int64_t left = -1;
    if (!forever) {
      left = deadline - MonoNs();
      if (left <= 0) return false;
    }
    if (!videoUp_) {  // nothing can arrive; just let the time pass
      const std::int64_t ns = forever ? 1'000'000'000 : std::min<std::int64_t>(left, 1'000'000'000);
      timespec ts{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
      nanosleep(&ts, nullptr);
      continue;
    }
#ifndef _WIN32
    if (xfd_ >= 0) {
      // On X11 the wait is the one SDL's would be, on the connection, but to the nanosecond: it ends as
      // the deadline passes, where SDL's whole milliseconds would end it early or up to one late. The
      // pump before it has read everything queued and left the connection flushed (XCheckIfEvent
      // flushes when it finds nothing).
      pollfd p{xfd_, POLLIN, 0};
      timespec ts{time_t(left / 1'000'000'000), long(left % 1'000'000'000)};
      const int ready = ppoll(&p, 1, forever ? nullptr : &ts, nullptr);
      if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) xfd_ = -1;  // the connection broke: SDL's wait tells
      // A signal ends the wait too: the pump turns SIGTERM, SIGINT and SIGHUP into a close.
      if (ready != 0) Pump();
      continue;
    }
#endif
    // SDL's own wait is needed while a key is held: it times the key's repeats.
    if (ownWaylandWait_ && native_ && !KeyHeld()) {
      timespec ts{time_t(left / 1'000'000'000), long(left % 1'000'000'000)};
      native_->WaitWayland(forever ? nullptr : &ts);
      if (native_->Lost()) EndOnLostDisplay("the Wayland compositor");
      Pump();
      continue;
    }
    // Elsewhere SDL waits whole milliseconds and may return a fraction early, and events we ignore wake
    // it too: wait again for what is left, rounded up.
    const int waitMs = forever ? -1 : int(std::min<std::int64_t>((left + 999'999) / 1'000'000, INT_MAX));
    SDL_Event e;
    const bool got = SDL_WaitEventTimeout(&e, waitMs);
    // SDL's wait ends at once on a broken connection, and would again and again.
    if (native_ && native_->Lost()) EndOnLostDisplay("the Wayland compositor");
    if (got) {
      TakeNative();  // SDL's wait read our objects' events too, and a press SDL dropped wakes nobody
      Translate(e);
      Pump();
    }
  }
  return true;
}

// ---- the window

void SdlBackend::CreateWindow(int width, int height) {
  if (!StartVideo()) throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  if (window_) SDL_DestroyWindow(window_);
  native_.reset();
  width_ = width;
  height_ = height;
  deviceScale_ = DeviceScale();
  // SDL counts a Wayland window in the surface's logical units; our buffers bring the device pixels. It
  // follows the output's scale only where it may count the window's pixels by it.
  surfaceScale_ = waylandDriver_ ? SurfaceScale(width, height, deviceScale_) : 1;
  shown_ = mapped_ = false;
  placeBeforeMap_.reset();
  for (const bool highDpi : {waylandDriver_ && WholeBufferViewport(), false}) {
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | (highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width / surfaceScale_, height / surfaceScale_, flags);
    if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    native_ = std::make_unique<NativeWindow>(window_);
    ownFrames_ = native_->CanPresent();
    highDpi_ = highDpi;
    // SDL's own window surface would be as large as the output's scale makes it, not as our frames.
    if (!highDpi || ownFrames_) break;
    SDL_DestroyWindow(window_);
    native_.reset();
  }
  xfd_ = native_->X11Fd();
  if (!ownFrames_ &&
      surfaceScale_ != 1) {  // SDL's surface has one pixel per unit: the compositor enlarges it
    surfaceScale_ = 1;
    SDL_SetWindowSize(window_, width, height);
  }
  // A window that could never show a frame is no window: better to say so than to run unseen.
  if (!ownFrames_ && !SDL_GetWindowSurface(window_)) {
    const std::string why = *SDL_GetError() ? SDL_GetError() : "SDL offers no window surface there";
    throw std::runtime_error(std::string("cannot show frames on ") + SDL_GetCurrentVideoDriver() + ": " +
                             why);
  }
  FixSize();
  native_->SetLegacyTitle(title_);
  native_->SetClass(kAppId);
  SDL_SetWindowHitTest(window_, HitTest, this);
  ApplyIcon();
  // Unset, X shows the root window's pointer, which is not always an arrow.
  current_ = nullptr;
  ownShape_ = nullptr;
  SetPointerShape(nullptr);
}

void SdlBackend::FixSize() {
  // Its least size is its largest: tiling compositors float such a window instead of stretching it to a
  // tile, and only a floating window moves. SDL's Wayland window sends both only once it has its role,
  // which showing gives it.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_SetWindowMinimumSize(window_, w, h);
  SDL_SetWindowMaximumSize(window_, w, h);
}

void SdlBackend::FixSize(int w, int h) {
  int w0 = 0, h0 = 0;
  SDL_GetWindowSize(window_, &w0, &h0);
  // SDL keeps the least size at most the largest, at every step.
  if (w > w0 || h > h0) SDL_SetWindowMaximumSize(window_, w, h);
  if (w < w0 || h < h0) SDL_SetWindowMinimumSize(window_, w, h);
  SDL_SetWindowSize(window_, w, h);
  SDL_SetWindowMinimumSize(window_, w, h);
  SDL_SetWindowMaximumSize(window_, w, h);
}

int SdlBackend::SurfaceScale(int width, int height, int deviceScale) const {
  // The output's scale where the window divides by it: the compositor then shows it pixel for pixel (at
  // KOLU_SCALE 1 on a 2x output, small and sharp). Else the window's own scale, 432 x 700 units, and the
  // compositor scales those to the output.
  const int o = outputScale_, s = deviceScale;
  if (o > 0 && width % o == 0 && height % o == 0) return o;
  return s > 0 && width % s == 0 && height % s == 0 ? s : 1;
}

void SdlBackend::ShowWindow() {
  if (!window_) return;
  SDL_ShowWindow(window_);
  mapped_ = true;
  // SDL 3 (under sdl2-compat) may map the window where it was made, centred on the whole screen, and
  // leave the place asked for while it was hidden to the window manager's whim.
  if (placeBeforeMap_) SDL_SetWindowPosition(window_, placeBeforeMap_->x, placeBeforeMap_->y);
  placeBeforeMap_.reset();
  FixSize();
  SystemMoves();
  // A buffer may go on the surface only once SDL has given it its role and the compositor configured it,
  // which showing does: only now are frames presented, the whole one first.
  if (ownFrames_ && !shown_) {
    shown_ = true;
    if (queue_.empty() || queue_.back().kind != EventKind::Expose) {
      Event ev;
      ev.kind = EventKind::Expose;
      queue_.push_back(ev);
    }
  }
}

void SdlBackend::DestroyWindow() { StopVideo(); }

void SdlBackend::SetWindowPos(int x, int y) {
  if (!window_ || Wayland()) return;
  SDL_SetWindowPosition(window_, x, y);
  if (!mapped_) placeBeforeMap_ = TPoint{x, y};
}

TPoint SdlBackend::WindowPos() {
  TPoint p;
  if (window_ && !Wayland()) SDL_GetWindowPosition(window_, &p.x, &p.y);
  return p;
}

bool SdlBackend::SystemMoves() {
  systemMoves_ = native_ && native_->SystemMoves();
  return systemMoves_;
}

// SDL moves the window itself where this answers "draggable": on X11 by the window manager, on Wayland
// by the compositor, with its own seat and serial, and keeps the press and release to itself.
SDL_HitTestResult SdlBackend::HitTest(SDL_Window*, const SDL_Point* p, void* data) {
  auto* self = static_cast<SdlBackend*>(data);
  const bool moves = self->systemMoves_ && self->held_ == 0 && !self->captured_ &&
                     self->moveArea_.Contains(self->Device(p->x), self->Device(p->y));
  return moves ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

void SdlBackend::SetOpacity(double opacity) {
  if (!window_) return;
  if (!ownFrames_) {
    SDL_SetWindowOpacity(window_, float(std::clamp(opacity, 0.0, 1.0)));
    return;
  }
  // Our own buffers carry it: SDL's (through the compositor's alpha modifier, where SDL 3 has one) would
  // come on top. Every pixel changes, so the whole frame is presented anew.
  if (native_->SetOpacity(opacity) && (queue_.empty() || queue_.back().kind != EventKind::Expose)) {
    Event ev;
    ev.kind = EventKind::Expose;
    queue_.push_back(ev);
  }
}

void SdlBackend::Minimize() {
  if (window_) SDL_MinimizeWindow(window_);
}

void SdlBackend::Raise() {
  if (!window_) return;
  if (native_ && native_->Activate()) return;
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);  // fails harmlessly while the window is not mapped
}

void SdlBackend::SetTitle(const std::string& utf8) {
  title_ = utf8;
  if (!window_) return;
  SDL_SetWindowTitle(window_, title_.c_str());
  native_->SetLegacyTitle(title_);
}

void SdlBackend::SetIcon(const IconImage& icon) {
  icon_ = icon;
  ApplyIcon();
}

void SdlBackend::ApplyIcon() {
  if (!window_ || icon_.width <= 0 || icon_.height <= 0 ||
      icon_.pixels.size() < std::size_t(icon_.width) * std::size_t(icon_.height))
    return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon_.pixels.data(), icon_.width, icon_.height, 32,
                                                      icon_.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  SDL_SetWindowIcon(window_, s);
  SDL_FreeSurface(s);
}

void SdlBackend::Present(const std::uint32_t* pixels, int width, int height,
                         const std::vector<TRect>& rects) {
  if (!window_ || !pixels || rects.empty()) return;
  if (ownFrames_) {
    // A frame from before a new scale (the form has yet to hear of it) shows at the scale it fits.
    const int units = width_ / surfaceScale_, scale = width / std::max(units, 1);
    if (shown_ && scale >= 1 && width == units * scale && height == height_ / surfaceScale_ * scale)
      native_->Present(pixels, width, height, rects, scale);
    if (native_->Lost()) EndOnLostDisplay("the Wayland compositor");
    return;
  }
  // Cheap while valid; after SDL invalidated the surface (a size change) this is what makes a new one.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) throw std::runtime_error(std::string("the window lost its frames: ") + SDL_GetError());
  const std::uint32_t fmt = s->format->format;
  const bool direct = fmt == SDL_PIXELFORMAT_XRGB8888 || fmt == SDL_PIXELFORMAT_ARGB8888;
  const int bpp = s->format->BytesPerPixel;
  const TRect bounds{0, 0, std::min(width, s->w), std::min(height, s->h)};
  dirty_.clear();
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  for (const TRect& r : rects) {
    const TRect c = r.Intersect(bounds);
    if (c.Empty()) continue;
    const std::uint32_t* src = pixels + std::size_t(c.Top) * std::size_t(width) + c.Left;
    auto* dst = static_cast<std::uint8_t*>(s->pixels) + std::size_t(c.Top) * std::size_t(s->pitch) +
                std::size_t(c.Left) * std::size_t(bpp);
    if (direct) {
      for (int y = 0; y < c.Height(); ++y)
        std::memcpy(dst + std::size_t(y) * std::size_t(s->pitch), src + std::size_t(y) * std::size_t(width),
                    std::size_t(c.Width()) * 4);
    } else {
      SDL_ConvertPixels(c.Width(), c.Height(), SDL_PIXELFORMAT_ARGB8888, src, width * 4, fmt, dst, s->pitch);
    }
    dirty_.push_back(SDL_Rect{c.Left, c.Top, c.Width(), c.Height()});
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (!dirty_.empty()) SDL_UpdateWindowSurfaceRects(window_, dirty_.data(), int(dirty_.size()));
}

// ---- the pointer

// Read live from the server: SDL 2 refreshes its global state on X11 only from raw input or warps, and
// absolute input (remote desktops, tablets, XTest) brings none.
TPoint SdlBackend::GlobalPointer() {
  TPoint p;
  TShiftState b = 0;
  if (!StartVideo() || (native_ && native_->X11Pointer(p, b))) return p;
  if (!Wayland()) {
    SDL_GetGlobalMouseState(&p.x, &p.y);
    return p;
  }
  SDL_GetMouseState(&p.x, &p.y);
  return Device(p);
}

TShiftState SdlBackend::GlobalButtons() {
  if (!StartVideo()) return 0;
  TPoint p;
  if (TShiftState live = 0; native_ && native_->X11Pointer(p, live)) return live;
  const Uint32 b =
      Wayland() ? SDL_GetMouseState(nullptr, nullptr) : SDL_GetGlobalMouseState(nullptr, nullptr);
  TShiftState s = 0;
  if (b & SDL_BUTTON_LMASK) s |= ssLeft;
  if (b & SDL_BUTTON_RMASK) s |= ssRight;
  if (b & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

void SdlBackend::WarpPointer(int x, int y) {
  // A Wayland client cannot move the pointer.
  if (!StartVideo() || Wayland()) return;
  // Whatever happened before the warp is read first, so that only the warp's own motion is swallowed;
  // moves still unread at the end of the queue are stale once the pointer jumps.
  Pump();
  while (!queue_.empty() && queue_.back().kind == EventKind::MouseMove) queue_.pop_back();
  int wx = 0, wy = 0;
  if (window_) SDL_GetWindowPosition(window_, &wx, &wy);
  warpX_ = x - wx;
  warpY_ = y - wy;
  warpPending_ = true;
  SDL_WarpMouseGlobal(x, y);
}

void SdlBackend::ShowPointer(bool visible) {
  if (!StartVideo()) return;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  if (native_) native_->SetPointerHidden(!visible);  // shown again, ours goes over the one SDL showed
}

void SdlBackend::ForgetPointerShapes() {
  if (!videoUp_) return;
  // The arrow stands in until the form sets its shape again: a cursor in use is not freed.
  SDL_SetCursor(arrow_ ? arrow_ : SDL_GetDefaultCursor());
  for (auto& [image, cursor] : cursors_) SDL_FreeCursor(cursor);
  cursors_.clear();
  current_ = nullptr;
  ownShape_ = shape_ = nullptr;
  if (native_) native_->ForgetPointerImages();
}

void SdlBackend::SetPointerShape(const CursorImage* shape) {
  if (!StartVideo()) return;
  shape_ = shape;
  // On Wayland above 1x our own surface shows the image at the buffer scale; SDL's would be enlarged.
  if (ownFrames_ && surfaceScale_ > 1) {
    if (shape && shape == ownShape_) return;
    if (shape && native_->SetPointerImage(
                     shape, [shape] { return Premultiplied(shape->pixels); }, shape->width, shape->height,
                     shape->hotX, shape->hotY, surfaceScale_)) {
      ownShape_ = shape;
      current_ = nullptr;
      return;
    }
    if (ownShape_) {  // SDL's image again, set anew
      native_->SetPointerImage(nullptr, {}, 0, 0, 0, 0, 1);
      ownShape_ = nullptr;
      current_ = nullptr;
    }
  }
  SDL_Cursor* c = nullptr;
  if (!shape) {
    if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    c = arrow_ ? arrow_ : SDL_GetDefaultCursor();
  } else if (auto it = cursors_.find(shape); it != cursors_.end()) {
    c = it->second;
  } else {
    if (shape->width <= 0 || shape->height <= 0 ||
        shape->pixels.size() < std::size_t(shape->width) * std::size_t(shape->height))
      return;
    std::vector<std::uint32_t> px = Premultiplied(shape->pixels);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), shape->width, shape->height, 32,
                                                        shape->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    c = SDL_CreateColorCursor(s, shape->hotX, shape->hotY);
    SDL_FreeSurface(s);
    if (!c) return;
    cursors_.emplace(shape, c);
  }
  // Each change costs a round to the X server; the same shape is asked for on every move.
  if (c && c != current_) {
    SDL_SetCursor(c);
    current_ = c;
  }
}

void SdlBackend::CapturePointer(bool on) {
  captured_ = on;
  if (videoUp_) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::SetTextInput(bool on) {
  textInput_ = on;
  if (!videoUp_) return;
  if (on && native_) native_->FollowPointerFocus();
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

ScaleRequest SdlBackend::Request(int output, TRect workArea, double dpi) const {
  ScaleRequest r;
  r.dpi = dpi;
  r.kolu = std::getenv("KOLU_SCALE");
  r.gdk = std::getenv("GDK_SCALE");
  r.resources = X11Resources();
  r.output = output;
  r.workArea = {workArea.Width(), workArea.Height()};
  return r;
}

int SdlBackend::PreferredScale() {
  if (!StartVideo()) return ChooseScale(Request(0, {}));
#ifdef _WIN32
  // The window opens centred on the first monitor, at the scale that monitor asks for.
  return ChooseScale(Request(0, WorkArea(), MonitorDpi(0)));
#endif
  // Before the window is on any output: the first one the compositor lists.
  outputScale_ = WaylandOutputScale();
  return ChooseScale(Request(outputScale_, WorkArea()));
}

#ifdef _WIN32
double SdlBackend::MonitorDpi(int display) const {
  float ddpi = 0;
  return SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 ? ddpi : 0;
}
#endif

void SdlBackend::FollowOutputScale(bool outputChanged) {
#ifdef _WIN32
  // Moved to a monitor of another scale: drawn anew at that one's, the window as large as it makes it.
  if (window_) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (display == display_ && !outputChanged) return;
    display_ = display;
    SDL_Rect u{};
    const TRect area = SDL_GetDisplayUsableBounds(display, &u) == 0 ? TRect{0, 0, u.w, u.h} : TRect{};
    const TPoint base{width_ / deviceScale_, height_ / deviceScale_};
    const int device = ChooseScale(Request(0, area, MonitorDpi(display)), base);
    if (device == deviceScale_) return;
    width_ = base.x * device;
    height_ = base.y * device;
    deviceScale_ = device;
    FixSize(width_, height_);
    Event ev;
    ev.kind = EventKind::Rescale;
    ev.x = device;
    queue_.push_back(ev);
  }
  return;
#endif
  if (!ownFrames_ || !window_) return;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect b{}, u{};
  if (w <= 0 || pw <= 0 || SDL_GetDisplayBounds(display, &b) != 0) return;
  // A fractional scale rounded up, as the compositor does for a client of whole scales.
  const int sdl = (pw + w - 1) / w;
  int output = outputScale_;
  if (highDpi_ && sdl != sdlScale_) {
    output = sdl;  // SDL saw the surface enter or leave an output, or the compositor's preferred scale
  } else if (!highDpi_ || outputChanged || display != display_) {
    // SDL 2 counts on at the scale the output had when the surface entered it.
    if (const int told = native_->OutputScale(b.w, b.h)) output = told;
  }
  sdlScale_ = sdl;
  display_ = display;
  if (output == outputScale_) return;
  outputScale_ = output;
  const TRect area =
      SDL_GetDisplayUsableBounds(display, &u) == 0 ? TRect{0, 0, u.w * output, u.h * output} : TRect{};
  const TPoint base{width_ / deviceScale_, height_ / deviceScale_};
  const int device = ChooseScale(Request(output, area), base);
  const int surface = SurfaceScale(base.x * device, base.y * device, device);
  if (device == deviceScale_ && surface == surfaceScale_) return;
  const bool rescaled = device != deviceScale_;
  width_ = base.x * device;
  height_ = base.y * device;
  deviceScale_ = device;
  Event ev;
  if (surface != surfaceScale_) {
    surfaceScale_ = surface;
    FixSize(width_ / surface, height_ / surface);
    // The same images, at the new buffer scale: ours above 1x, SDL's at 1x.
    if (!rescaled) {
      const CursorImage* shape = shape_;
      ForgetPointerShapes();
      SetPointerShape(shape);
      ev.kind = EventKind::Expose;
    }
  }
  if (rescaled) {  // the form draws everything anew, its pointer images too
    ev.kind = EventKind::Rescale;
    ev.x = device;
  }
  queue_.push_back(ev);
}

TPoint SdlBackend::ScreenSize() {
  SDL_Rect r{};
  if (!StartVideo() || SDL_GetDisplayBounds(0, &r) != 0) return {};
  return {r.w * DisplayScale(), r.h * DisplayScale()};
}

// ---- the displays

TRect SdlBackend::WorkArea() {
  if (!StartVideo()) return {};
  if (!waylandDriver_) return PointerWorkArea();
  SDL_Rect r{};
  const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  if (SDL_GetDisplayUsableBounds(display, &r) != 0) return {};
  const int u = DisplayScale();
  return {r.x * u, r.y * u, (r.x + r.w) * u, (r.y + r.h) * u};
}

namespace {
// The smallest of the rectangles holding p (of monitors laid over each other, an output's own beside
// the virtual ones made of it, the virtual one); -1 when none does.
int Smallest(const std::vector<TRect>& rects, TPoint p) {
  int best = -1;
  for (int i = 0; i < int(rects.size()); ++i) {
    const TRect& r = rects[std::size_t(i)];
    if (r.Contains(p.x, p.y) &&
        (best < 0 || std::int64_t(r.Width()) * r.Height() <
                         std::int64_t(rects[std::size_t(best)].Width()) * rects[std::size_t(best)].Height()))
      best = i;
  }
  return best;
}

bool SameRects(std::vector<TRect> a, std::vector<TRect> b) {
  auto order = [](const TRect& x, const TRect& y) {
    return std::tie(x.Left, x.Top, x.Right, x.Bottom) < std::tie(y.Left, y.Top, y.Right, y.Bottom);
  };
  std::sort(a.begin(), a.end(), order);
  std::sort(b.begin(), b.end(), order);
  return a == b;
}
}  // namespace

TRect SdlBackend::PointerWorkArea() {
  const TPoint p = GlobalPointer();
  std::vector<TRect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect b{};
    displays.push_back(SDL_GetDisplayBounds(i, &b) == 0 ? TRect{b.x, b.y, b.x + b.w, b.y + b.h} : TRect{});
  }
  SDL_Rect u{};
  if (SDL_GetDisplayUsableBounds(std::max(0, Smallest(displays, p)), &u) != 0) return {};
  const TRect usable{u.x, u.y, u.x + u.w, u.y + u.h};
  // SDL's displays are RandR's outputs. Where RandR's monitors are others (virtual ones, or one output
  // split in two), the window manager places by the monitors, and so does KOLU.
  const std::vector<TRect> monitors = X11Monitors();
  if (monitors.empty() || SameRects(monitors, displays)) return usable;
  const int m = Smallest(monitors, p);
  const TRect monitor = monitors[std::size_t(std::max(0, m))];
  // The panels' share of the screen, as the window manager tells it for the whole of it.
  const TRect area = monitor.Intersect(usable);
  return area.Empty() ? monitor : area;
}

std::string SdlBackend::ClipboardText() {
  if (!StartVideo()) return {};
  char* t = SDL_GetClipboardText();
  std::string s = t ? t : "";
  SDL_free(t);
  return s;
}

void TellStartFailure(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
#ifdef _WIN32
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "KOLU", line.c_str(), nullptr);
#endif
}

std::unique_ptr<Backend> CreateSdlBackend() {
  auto b = std::make_unique<SdlBackend>();
  if (!b->Start()) throw std::runtime_error(SDL_GetError());
  return b;
}

}  // namespace plat
