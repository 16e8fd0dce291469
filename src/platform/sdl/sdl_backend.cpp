// The real window on SDL2: window, software presentation, event translation, pointer and clipboard.
#include "sdl_backend.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "endings.h"
#include "scale_choice.h"
#include "x11_connection.h"

namespace plat {

namespace {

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

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { StopVideo(); }

std::uint64_t SdlBackend::Now() { return std::uint64_t(MonoNs() / 1'000'000); }

std::uint64_t SdlBackend::RandomSeed() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
}

bool SdlBackend::StartVideo() {
  if (videoUp_) return true;
  // The window surface then goes through X shared memory instead of a software OpenGL context.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A card game has no business holding off the screen saver or switching compositing off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window's own close request is enough; a second SDL_QUIT would repeat it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  videoUp_ = true;
  InstallEndings();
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
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  xfd_ = -1;
  SDL_Quit();
  videoUp_ = false;
  queue_.clear();
  warpPending_ = false;
}

// ---- events ----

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
      ev.x = e.motion.x;
      ev.y = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!MouseButton(e.button.button, ev.button)) return;
      ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp;
      ev.x = e.button.x;
      ev.y = e.button.y;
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
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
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
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e);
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
    if (xfd_ >= 0) {
      // On X11 the wait is the one SDL's would be, on the connection, but to the nanosecond: it ends as
      // the deadline passes, where SDL's whole milliseconds would end it early or up to one late. The
      // pump before it has read everything queued and left the connection flushed (XCheckIfEvent
      // flushes when it finds nothing).
      pollfd p{xfd_, POLLIN, 0};
      timespec ts{time_t(left / 1'000'000'000), long(left % 1'000'000'000)};
      const int ready = ppoll(&p, 1, forever ? nullptr : &ts, nullptr);
      if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) xfd_ = -1;  // the connection broke: SDL's wait tells
      // A signal ends the wait too: SDL turns SIGINT and SIGTERM into a quit event as it pumps.
      if (ready != 0) Pump();
      continue;
    }
    // Elsewhere SDL waits whole milliseconds and may return a fraction early, and events we ignore wake
    // it too: wait again for what is left, rounded up.
    const int waitMs = forever ? -1 : int(std::min<std::int64_t>((left + 999'999) / 1'000'000, INT_MAX));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, waitMs)) {
      Translate(e);
      Pump();
    }
  }
  return true;
}

// ---- the window ----

void SdlBackend::CreateWindow(int width, int height) {
  if (!StartVideo()) throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  if (window_) SDL_DestroyWindow(window_);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  width_ = width;
  height_ = height;
  xfd_ = X11ConnectionFd(window_);
  ApplyIcon();
  // Unset, X shows the root window's pointer, which is not always an arrow.
  current_ = nullptr;
  SetPointerShape(nullptr);
}

void SdlBackend::ShowWindow() {
  if (window_) SDL_ShowWindow(window_);
}

void SdlBackend::DestroyWindow() { StopVideo(); }

void SdlBackend::SetWindowPos(int x, int y) {
  if (window_) SDL_SetWindowPosition(window_, x, y);
}

TPoint SdlBackend::WindowPos() {
  TPoint p;
  if (window_) SDL_GetWindowPosition(window_, &p.x, &p.y);
  return p;
}

void SdlBackend::SetOpacity(double opacity) {
  if (window_) SDL_SetWindowOpacity(window_, float(std::clamp(opacity, 0.0, 1.0)));
}

void SdlBackend::Minimize() {
  if (window_) SDL_MinimizeWindow(window_);
}

void SdlBackend::Raise() {
  if (!window_) return;
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);  // fails harmlessly while the window is not mapped
}

void SdlBackend::SetTitle(const std::string& utf8) {
  title_ = utf8;
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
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
  // Cheap while valid; after SDL invalidated the surface (a size change) this is what makes a new one.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return;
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

// ---- the pointer ----

TPoint SdlBackend::GlobalPointer() {
  TPoint p;
  if (StartVideo()) SDL_GetGlobalMouseState(&p.x, &p.y);
  return p;
}

TShiftState SdlBackend::GlobalButtons() {
  if (!StartVideo()) return 0;
  const Uint32 b = SDL_GetGlobalMouseState(nullptr, nullptr);
  TShiftState s = 0;
  if (b & SDL_BUTTON_LMASK) s |= ssLeft;
  if (b & SDL_BUTTON_RMASK) s |= ssRight;
  if (b & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

void SdlBackend::WarpPointer(int x, int y) {
  if (!StartVideo()) return;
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
  if (StartVideo()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::SetPointerShape(const CursorImage* shape) {
  if (!StartVideo()) return;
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
  if (videoUp_) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::SetTextInput(bool on) {
  textInput_ = on;
  if (!videoUp_) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

int SdlBackend::PreferredScale() {
  ScaleRequest r;
  r.kolu = std::getenv("KOLU_SCALE");
  r.gdk = std::getenv("GDK_SCALE");
  if (StartVideo()) {
    r.resources = X11Resources();
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) == 0) r.workArea = {area.w, area.h};
  }
  return ChooseScale(r);
}

TPoint SdlBackend::ScreenSize() {
  SDL_Rect r{};
  if (!StartVideo() || SDL_GetDisplayBounds(0, &r) != 0) return {};
  return {r.w, r.h};
}

std::string SdlBackend::ClipboardText() {
  if (!StartVideo()) return {};
  char* t = SDL_GetClipboardText();
  std::string s = t ? t : "";
  SDL_free(t);
  return s;
}

std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace plat
