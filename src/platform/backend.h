// The seam between the window layer and a windowing system. Everything above it is
// plain C++ that runs the same on the real window (sdl/) and on the headless one (headless/).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "types.h"

namespace plat {

enum class EventKind {
  MouseMove,  // x, y in client pixels (may lie outside the window while captured)
  MouseDown,  // button
  MouseUp,    // button
  KeyDown,    // key (a VK_ code), shift
  Text,       // text: typed characters, UTF-8
  Close,      // the window manager asks the window to close
  Expose,     // the window's pixels were lost and must be presented again
  Rescale,    // x: the device scale to draw at from now on (the window went to an output of another scale)
};

struct Event {
  EventKind kind = EventKind::MouseMove;
  int x = 0, y = 0;
  TMouseButton button = mbLeft;
  int key = 0;
  TShiftState shift = 0;
  std::string text;
};

// A 32 x 32 (or any size) ARGB picture with its hot spot; the backend turns it into a pointer shape.
struct CursorImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, straight (not premultiplied) alpha
};

struct IconImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, straight alpha
};

// Where a left press moves the window by the window manager's or compositor's hand: a rectangle less the
// rectangles in it that keep their presses, in client points (device pixels); an empty one: nowhere.
struct MoveArea {
  TRect bar;
  std::vector<TRect> holes;
  bool Contains(int x, int y) const {
    if (!bar.Contains(x, y)) return false;
    for (const TRect& h : holes)
      if (h.Contains(x, y)) return false;
    return true;
  }
};

// Milliseconds to wait: a count, or forever.
constexpr std::int64_t kWaitForever = -1;

class Backend {
 public:
  virtual ~Backend() = default;

  // Monotonic milliseconds; the low 32 bits are the tick counter of every wait.
  virtual std::uint64_t Now() = 0;
  // A seed for the random generator: the system clock on the real window, the virtual clock headless.
  virtual std::uint64_t RandomSeed() = 0;

  // Takes the next pending event without blocking.
  virtual bool Poll(Event& ev) = 0;
  // Blocks until an event is pending or timeoutMs has passed (rounded up, never early);
  // the event stays queued for Poll. Returns true when an event is pending.
  virtual bool WaitEvent(std::int64_t timeoutMs) = 0;
  // The same until Now() has reached deadlineMs. A deadline on the clock itself ends the wait as the
  // millisecond begins; a timeout counted from the middle of one would end up to a millisecond later,
  // and waits run back to back would add that up.
  virtual bool WaitEventUntil(std::uint64_t deadlineMs) {
    const std::uint64_t now = Now();
    return WaitEvent(deadlineMs > now ? std::int64_t(deadlineMs - now) : 0);
  }

  // The window: created hidden with a fixed client size.
  virtual void CreateWindow(int width, int height) = 0;
  virtual void ShowWindow() = 0;
  virtual void DestroyWindow() = 0;
  virtual void SetWindowPos(int x, int y) = 0;
  virtual TPoint WindowPos() = 0;
  // Where a left press moves the window by the window manager's or compositor's hand, while no press is
  // held and the pointer is not captured: plain geometry, which the window system may ask from inside its
  // own event handling. A press in it, and the release that ends the move, never come as events.
  virtual void SetMoveArea(const MoveArea& area) { (void)area; }
  // Whether a window manager or compositor moves the window by the move area. False where there is none
  // (a bare X server): the game then moves the window itself while the button is held.
  virtual bool SystemMoves() { return false; }
  // Where SystemMoves: the window manager's or compositor's move for the left press under way, which came
  // as an event. False where it cannot be asked.
  virtual bool BeginSystemMove() { return false; }
  virtual void SetOpacity(double opacity) = 0;  // 0..1; ignored without a compositor
  virtual void Minimize() = 0;
  virtual void Raise() = 0;  // to the top of the window order, with the input focus
  virtual void SetTitle(const std::string& utf8) = 0;
  virtual void SetIcon(const IconImage& icon) = 0;

  // Copies the given rectangles of the client-size frame (0xAARRGGBB, stride = width) to the window.
  virtual void Present(const std::uint32_t* pixels, int width, int height,
                       const std::vector<TRect>& rects) = 0;
  // Whether anything looks at the frames. When nothing does (a robot on the virtual clock), the form
  // composes and presents none, and composes the whole frame again once something does.
  virtual bool ShowsFrames() { return true; }

  // The pointer, in screen pixels. Where a window has no place on a screen (Wayland) the screen is the
  // window: the window stays at (0, 0) and the pointer is window-relative.
  virtual TPoint GlobalPointer() = 0;
  virtual TShiftState GlobalButtons() = 0;     // ssLeft, ssRight, ssMiddle held now
  virtual void WarpPointer(int x, int y) = 0;  // must not come back as a MouseMove event
  virtual void ShowPointer(bool visible) = 0;
  virtual void SetPointerShape(const CursorImage* shape) = 0;  // nullptr: the system arrow
  // The images given before were drawn anew (at another scale): nothing made of them is shown again.
  virtual void ForgetPointerShapes() {}
  virtual void CapturePointer(bool on) = 0;  // keep pointer events coming while outside the window

  virtual void SetTextInput(bool on) = 0;  // Text events only while on

  virtual TPoint ScreenSize() = 0;  // of the main display
  // The usable part of the window's display: without panels and docks.
  virtual TRect WorkArea() {
    const TPoint s = ScreenSize();
    return {0, 0, s.x, s.y};
  }
  // Device pixels per window pixel that the player and the desktop ask for, fitted to the display; asked
  // once, before the window is made.
  virtual int PreferredScale() { return 1; }
  virtual std::string ClipboardText() = 0;
};

}  // namespace plat
