// The headless backend: a virtual clock that jumps to the next event or deadline whenever the
// program would block, a virtual screen with a global pointer, scripted input, readable frames.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "backend.h"

namespace plat {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(std::uint64_t startMs = 1000);

  // ---- the seam
  std::uint64_t Now() override { return now_; }
  std::uint64_t RandomSeed() override { return now_ ^ seedSalt_; }
  bool Poll(Event& ev) override;
  bool WaitEvent(std::int64_t timeoutMs) override;
  void CreateWindow(int width, int height) override;
  void ShowWindow() override { shown_ = true; }
  void DestroyWindow() override { shown_ = false, created_ = false; }
  void SetWindowPos(int x, int y) override { windowPos_ = {x, y}; }
  TPoint WindowPos() override { return windowPos_; }
  void SetMoveArea(const MoveArea& area) override { moveArea_ = area; }
  void SetOpacity(double o) override { opacity_ = o; }
  void Minimize() override { minimized_ = true; }
  void Raise() override { raised_ = true, minimized_ = false; }
  void SetTitle(const std::string& t) override { title_ = t; }
  void SetIcon(const IconImage& icon) override { icon_ = icon; }
  void Present(const std::uint32_t* pixels, int width, int height, const std::vector<TRect>& rects) override;
  bool ShowsFrames() override { return keepFrames_; }
  TPoint GlobalPointer() override { return pointer_; }
  TShiftState GlobalButtons() override { return buttons_; }
  void WarpPointer(int x, int y) override { pointer_ = {x, y}; }
  void ShowPointer(bool v) override { pointerVisible_ = v; }
  void SetPointerShape(const CursorImage* shape) override { shape_ = shape; }
  void CapturePointer(bool on) override { captured_ = on; }
  void SetTextInput(bool on) override { textInput_ = on; }
  TPoint ScreenSize() override { return screen_; }
  TRect WorkArea() override { return workArea_.Empty() ? Backend::WorkArea() : workArea_; }
  std::string ClipboardText() override { return clipboard_; }

  // ---- scripted input, delivered in order, `delay` virtual ms after the previous item
  // The pointer's places count window pixels of `scale` device pixels each; everything the seam reports
  // (pointer, window, screen, frames) counts device pixels. The scale is the layer's when made, and the
  // screen 1280 x 1024 window pixels.
  void SetScale(int scale) { scale_ = scale < 1 ? 1 : scale; }
  void MoveTo(int screenX, int screenY, std::uint64_t delay = 0);
  void MoveToClient(int x, int y, std::uint64_t delay = 0);  // relative to the window
  void Press(TMouseButton b = mbLeft, std::uint64_t delay = 0);
  // A press read late, as on a busy machine: the event says where it was, relative to the window, while
  // the pointer stays where it has moved on to.
  void PressAt(int x, int y, TMouseButton b = mbLeft, std::uint64_t delay = 0);
  void Release(TMouseButton b = mbLeft, std::uint64_t delay = 0);
  void ClickClient(int x, int y, TMouseButton b = mbLeft);
  void Key(int vk, TShiftState shift = 0, std::uint64_t delay = 0);
  void Type(const std::string& utf8, std::uint64_t delay = 0);
  void CloseWindow(std::uint64_t delay = 0);
  void Expose(std::uint64_t delay = 0);
  // The window goes to an output of scale s: every place in device pixels is counted at s from then on.
  void Rescale(int s, std::uint64_t delay = 0);
  bool Pending() const { return !queue_.empty(); }
  // The scripted input still to come never comes; what is scripted next comes from now on.
  void DropPending() { queue_.clear(), last_ = now_; }
  void SetClipboard(const std::string& s) { clipboard_ = s; }
  void SetScreenSize(int w, int h) { screen_ = {w, h}; }
  void SetWorkArea(const TRect& r) { workArea_ = r; }  // empty: the whole screen
  void SetSeedSalt(std::uint64_t s) { seedSalt_ = s; }
  // Moves the clock on by itself, as work that took time would; called from the robot, the wait in
  // progress wakes that much after its deadline.
  void Advance(std::uint64_t ms) { now_ += ms; }
  // Off: no frames are composed for this screen, and Frame() keeps the last one (for robots that never
  // look at the pixels: painting is most of what a game costs them).
  void SetKeepFrames(bool on) { keepFrames_ = on; }

  // Called whenever the program waits and no scripted input is due: a test robot acts here.
  std::function<void(HeadlessBackend&)> Robot;
  // A robot-driven run still going after this many calls of the robot, or this much virtual time since
  // its first call, ends with a std::runtime_error that says so: a robot that misses its mark (a click
  // beside the button) would otherwise drive the program for ever. Zero: no such bound.
  void LimitRobot(std::uint64_t calls, std::uint64_t ms) { robotCallLimit_ = calls, robotTimeLimit_ = ms; }
  std::uint64_t RobotCalls() const { return robotCalls_; }

  // ---- what can be observed
  // Whether a left press at client (x, y), in window pixels, would be the window manager's move.
  bool InMoveArea(int x, int y) const {
    return !captured_ && buttons_ == 0 && moveArea_.Contains(x * scale_, y * scale_);
  }
  const std::vector<std::uint32_t>& Frame() const { return frame_; }
  int FrameWidth() const { return size_.x; }
  int FrameHeight() const { return size_.y; }
  std::uint32_t FramePixel(int x, int y) const { return frame_[std::size_t(y) * size_.x + x]; }
  bool SavePng(const std::string& path) const;
  bool Created() const { return created_; }
  bool Shown() const { return shown_; }
  bool Minimized() const { return minimized_; }
  bool Raised() const { return raised_; }
  double Opacity() const { return opacity_; }
  const std::string& Title() const { return title_; }
  const IconImage& Icon() const { return icon_; }
  bool PointerVisible() const { return pointerVisible_; }
  const CursorImage* PointerShape() const { return shape_; }
  bool Captured() const { return captured_; }
  bool TextInput() const { return textInput_; }
  std::uint64_t Waits() const { return waits_; }  // blocking waits
  // The timeout of the wait in progress (or the last one): kWaitForever when only input can end it.
  std::int64_t WaitTimeout() const { return waitTimeout_; }
  std::uint64_t Presents() const { return presents_; }
  const std::vector<TRect>& LastPresented() const { return lastRects_; }
  bool Stalled() const { return stalled_; }  // the program waited forever with nothing to come

 private:
  struct Item {
    std::uint64_t at;
    enum Kind { Move, Down, Up, KeyDown, Text, Close, Expose, Rescale } kind;
    int x = 0, y = 0;
    bool ownPlace = false;  // a press at (x, y), not at the pointer
    TMouseButton button = mbLeft;
    int key = 0;
    TShiftState shift = 0;
    std::string text;
  };
  void Push(Item it, std::uint64_t delay);
  void MoveToDevice(int x, int y, std::uint64_t delay);
  bool Due() const { return !queue_.empty() && queue_.front().at <= now_; }
  bool InWindowOrCaptured(TPoint p) const;

  std::uint64_t now_;
  std::uint64_t seedSalt_ = 0;
  int scale_;
  MoveArea moveArea_;
  std::uint64_t last_ = 0;
  std::deque<Item> queue_;
  TPoint screen_{1280, 1024};
  TRect workArea_;
  TPoint size_{0, 0};
  TPoint windowPos_{0, 0};
  TPoint pointer_{640, 512};
  TShiftState buttons_ = 0;
  bool created_ = false, shown_ = false, minimized_ = false, raised_ = false;
  double opacity_ = 1.0;
  std::string title_;
  IconImage icon_;
  bool pointerVisible_ = true;
  const CursorImage* shape_ = nullptr;
  bool captured_ = false, textInput_ = false;
  std::string clipboard_;
  std::vector<std::uint32_t> frame_;
  std::vector<TRect> lastRects_;
  std::uint64_t waits_ = 0, presents_ = 0;
  // Ten times the longest robot run of the tests, 64 games in a row: some 0.5 M calls, 4 virtual hours.
  std::uint64_t robotCallLimit_ = 5'000'000, robotTimeLimit_ = 40ull * 3600 * 1000;
  std::uint64_t robotCalls_ = 0, robotStart_ = 0;
  std::int64_t waitTimeout_ = 0;
  bool stalled_ = false;
  bool keepFrames_ = true;
};

}  // namespace plat
