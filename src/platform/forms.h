// The form, the application (message pump, waits, hooks, hints) and the screen (cursors, size),
// and the pointer and tick functions the game calls. Sections: form, application, screen, pointer and
// ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "controls.h"

// ---- form

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int w) { SetWidth(w); }
  void SetClientHeight(int h) { SetHeight(h); }
  void SetBounds(int l, int t, int w, int h) override;

  bool KeyPreview = true;
  bool AlphaBlend = false;
  int AlphaBlendValue() const { return alpha_; }
  void SetAlphaBlendValue(int v);
  void SetCaption(const std::string& c);
  const std::string& Caption() const { return caption_; }
  plat::IconImage Icon;  // the task bar's picture, given to the window when it is created
  // Gives the window the picture now, or when it is created.
  void SetIcon(plat::IconImage icon);

  TNotifyEvent OnCreate, OnShow, OnDestroy;
  TNotifyEvent OnRescale;  // after everything was drawn again at the new scale
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyDown;

  // Creates the window (hidden), shows it, runs OnShow.
  void Show();
  bool IsShown() const { return shown_; }
  void Close();
  // The window's top-left on the screen.
  TPoint WindowPos() const;
  void SetWindowPos(int x, int y);
  void Minimize();
  void Activate();
  // Moves the window with the pointer until the left button is released, where the window manager or
  // compositor does not move it by the move area.
  void DragMove();
  // Where a left press moves the window while no press is held: the rectangle bar less the rectangles
  // holes (client rectangles in window pixels; an empty bar: nowhere). The window manager or compositor
  // then moves it, and the controls there see neither press nor release. Given to the window system in
  // device pixels, and again at a change of scale.
  void SetMoveArea(const TRect& bar, std::vector<TRect> holes = {});

  TWinControl* ActiveControl() const { return active_; }
  void SetActiveControl(TWinControl* c);

  // Painting: controls invalidate, the form composes what is dirty and presents it once.
  void InvalidateRect(const TRect& r);
  void PaintDirty();
  bool HasDirty() const { return !dirty_.empty(); }
  // The composed frame (the window's pixels), for tools and tests; stale while the backend shows none.
  const TBitmap& Frame() const { return frame_; }

  // Input, as the application delivers it.
  void HandleEvent(const plat::Event& ev);
  // Everything drawn again at device scale s: pictures, controls, pointer shapes, the whole frame.
  void Rescale(int s);
  // The pointer is now at client (x, y): hover and shape follow, no move handler runs.
  void PointerAt(int x, int y);
  void ReleaseCapture();
  TControl* CaptureControl() const { return capture_; }
  TControl* HoverControl() const { return hover_; }
  TShiftState ButtonsDown() const { return buttons_; }
  // A control (or its parent) was hidden or disabled: it loses the capture, the hover and the focus,
  // and hears of each.
  void OutOfReach(TControl* c);
  // A control (or its parent) is going away: the form keeps no reference to it.
  void Gone(TControl* c);

  // The cursor number of the control under the pointer (the parent's where unset).
  TCursor CursorAt(TControl* c) const;
  void UpdatePointerShape();

  void DoDestroy();

 private:
  void Compose(const TRect& r);
  void PaintTree(TWinControl* w, TPoint origin, const TRect& clip);
  TControl* Hit(int x, int y);
  // The control that hears the pointer at (x, y): the one under it, or, during a press, the pressed one
  // while the pointer is over it.
  TControl* Under(int x, int y);
  void DeliverChar(TChar ch);
  void SetHover(TControl* c);
  void GiveMoveArea();

  std::string caption_;
  TRect moveBar_;
  std::vector<TRect> moveHoles_;
  int alpha_ = 255;
  bool shown_ = false, mapped_ = false, destroyed_ = false;
  bool stale_ = false;  // frames went uncomposed while the backend showed none
  TWinControl* active_ = nullptr;
  TControl* capture_ = nullptr;
  TControl* hover_ = nullptr;
  TShiftState buttons_ = 0;
  TPoint pointer_{-1, -1};
  TBitmap frame_;
  std::vector<TRect> dirty_;
  // PaintTree's list of the children a clip meets, for all levels at once.
  struct Part {
    TControl* c;
    TPoint o;
    TRect r;
    bool win;
  };
  std::vector<Part> parts_;
  TCursor shownCursor_ = -1;
};

// ---- application

// A queued message as the application's hook sees it.
enum : unsigned {
  WM_KEYDOWN = 0x0100,
  WM_CHAR = 0x0102,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_CLOSE = 0x0010,
};
struct TMsg {
  unsigned message = 0;
  std::uint32_t wParam = 0;
  std::int32_t x = 0, y = 0;
};
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;

class TApplication : public TComponent {
 public:
  explicit TApplication(std::unique_ptr<plat::Backend> backend);
  ~TApplication() override;

  plat::Backend& Backend() { return *backend_; }

  // Creates the main form; its constructor runs OnCreate's work.
  template <class T>
  T* CreateForm() {
    T* f = Create<T>(this);
    if (!mainForm_) mainForm_ = f;
    return f;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form, then pumps and blocks for events until terminated; destroys the form.
  void Run();
  // Handles every pending event, fires every due timer once, paints; never blocks.
  void ProcessMessages();
  // Blocks until an event is pending, a timer is due, or the tick deadline has passed.
  void WaitMessage();
  void WaitMessageUntil(std::uint32_t deadlineTick);
  // The one wait of the program, the game's and the tests': at least one round of messages, then blocks
  // until `done` holds, waking also at tick `wake`; false when the program is closing.
  bool Until(const std::function<bool()>& done, std::optional<std::uint32_t> wake = std::nullopt);
  // As Until, but at once when `done` already holds; closing is said also then.
  bool WaitUntil(const std::function<bool()>& done);
  // At least one round of messages, then until c ms have passed: Pause(0) never blocks.
  bool Pause(unsigned c);
  // Shows the step an animation made, then waits until its next step is due, c ms after the previous
  // one was (`due`, empty before the first step): a late wake-up delays a frame but not the animation.
  // A step already a whole step late starts the count anew from now.
  bool NextFrame(unsigned c, std::optional<std::uint32_t>& due);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  void Minimize();

  TMessageEvent OnMessage;
  TNotifyEvent OnHint;
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& h);
  // The idle step of the outer loop: the hint of the control under the pointer, then OnIdle.
  void Idle();
  TNotifyEvent OnIdle;

  // Timers register themselves.
  void AddTimer(TTimer* t) { timers_.push_back(t); }
  void RemoveTimer(TTimer* t);
  void FireTimers();

  std::uint64_t BlockingWaits() const { return blockingWaits_; }

  static constexpr std::uint64_t kNoDeadline = UINT64_MAX;

 private:
  // Until an event comes or the backend's clock reaches `deadline`.
  void Block(std::uint64_t deadline);
  bool UntilTick(std::uint32_t deadline);
  void DestroyMainForm();
  std::unique_ptr<plat::Backend> backend_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::string hint_;
  std::vector<TTimer*> timers_;
  std::uint64_t blockingWaits_ = 0;
  bool destroyed_ = false;
};

// ---- screen

class TScreen {
 public:
  int Width();
  int Height();
  TRect WorkAreaRect();
  // Pointer pictures registered by number; one given by its maker is made again when the scale changes.
  void SetCursor(TCursor n, plat::CursorImage image);
  void SetCursor(TCursor n, std::function<plat::CursorImage()> make);
  const plat::CursorImage* Cursor(TCursor n) const;
  void Rescaled();

 private:
  std::map<TCursor, plat::CursorImage> cursors_;
  std::map<TCursor, std::function<plat::CursorImage()>> makers_;
};

extern TApplication* Application;
extern TScreen* Screen;

// Creates the application and screen on a backend; ends them again.
void InitApplication(std::unique_ptr<plat::Backend> backend);
void DoneApplication();

// ---- pointer and ticks

std::uint32_t GetTickCount();
// True once the tick counter has reached `deadline`, also across the 32-bit wrap.
inline bool TicksReached(std::uint32_t now, std::uint32_t deadline) {
  return std::int32_t(now - deadline) >= 0;
}
bool GetCursorPos(TPoint& p);
bool SetCursorPos(int x, int y);
int ShowCursor(bool show);
bool CursorShown();
bool ReleaseCapture();
