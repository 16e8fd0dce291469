// The headless backend: virtual time, scripted input, frames kept in memory.
// Sections: scripted input, events and waits, the window and its frames.
#include "headless_backend.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "graphics.h"
#include "png.h"

namespace plat {

// Runs a program without a screen or real time. The scripting calls turn their arguments into
// Items, and Push stamps them with a virtual time and queues them. Poll takes due Items off the
// queue, updates the pointer, buttons and scale, and turns what the window would notice into an
// Event. WaitEvent lets the Robot act when nothing is due, then jumps the clock to the next Item
// or deadline instead of sleeping. Present copies painted rectangles into frame_, which
// CreateWindow must have sized first.
HeadlessBackend::HeadlessBackend(std::uint64_t startMs)
    : now_(startMs),
      scale_(DeviceScale()),
      last_(startMs),
      screen_{1280 * scale_, 1024 * scale_},
      pointer_{640 * scale_, 512 * scale_} {}

// ---- scripted input

void HeadlessBackend::Push(Item it, std::uint64_t delay) {
  // In order: never before an item already scripted.
  it.at = std::max(last_, now_) + delay;
  // Times never decrease along the queue, so Due() need only look at the front. With the clock and
  // last_ at 1000, delays of 50 and then 0 give 1050 twice, in scripted order.
  last_ = it.at;
  queue_.push_back(std::move(it));
}

void HeadlessBackend::MoveToDevice(int x, int y, std::uint64_t delay) {
  Item it{};
  it.kind = Item::Move;
  it.x = x;
  it.y = y;
  Push(it, delay);
}

void HeadlessBackend::MoveTo(int x, int y, std::uint64_t delay) {
  MoveToDevice(x * scale_, y * scale_, delay);
}

// The window's place and scale are read now, not on delivery: at (100, 50) and scale 2, client
// (10, 20) becomes device (120, 90), even if the window moves before the Item is due.
void HeadlessBackend::MoveToClient(int x, int y, std::uint64_t delay) {
  MoveToDevice(windowPos_.x + x * scale_, windowPos_.y + y * scale_, delay);
}

void HeadlessBackend::Press(TMouseButton b, std::uint64_t delay) {
  Item it{};
  it.kind = Item::Down;
  it.button = b;
  Push(it, delay);
}

void HeadlessBackend::PressAt(int x, int y, TMouseButton b, std::uint64_t delay) {
  Item it{};
  it.kind = Item::Down;
  it.button = b;
  it.x = windowPos_.x + x * scale_;
  it.y = windowPos_.y + y * scale_;
  // Makes Poll use the Item's own place and leave pointer_ alone.
  it.ownPlace = true;
  Push(it, delay);
}

void HeadlessBackend::Release(TMouseButton b, std::uint64_t delay) {
  Item it{};
  it.kind = Item::Up;
  it.button = b;
  Push(it, delay);
}

// With no delays the three Items share one time, so successive Polls can deliver them without the
// clock moving.
void HeadlessBackend::ClickClient(int x, int y, TMouseButton b) {
  MoveToClient(x, y);
  Press(b);
  Release(b);
}

void HeadlessBackend::Key(int vk, TShiftState shift, std::uint64_t delay) {
  Item it{};
  it.kind = Item::KeyDown;
  it.key = vk;
  it.shift = shift;
  Push(it, delay);
}

void HeadlessBackend::Type(const std::string& utf8, std::uint64_t delay) {
  Item it{};
  it.kind = Item::Text;
  it.text = utf8;
  Push(it, delay);
}

void HeadlessBackend::CloseWindow(std::uint64_t delay) {
  Item it{};
  it.kind = Item::Close;
  Push(it, delay);
}

void HeadlessBackend::Expose(std::uint64_t delay) {
  Item it{};
  it.kind = Item::Expose;
  Push(it, delay);
}

void HeadlessBackend::Rescale(int s, std::uint64_t delay) {
  Item it{};
  it.kind = Item::Rescale;
  // At least 1, because the next Rescale divides by this value.
  it.x = s < 1 ? 1 : s;
  Push(it, delay);
}

// ---- events and waits

bool HeadlessBackend::InWindowOrCaptured(TPoint p) const {
  // A hidden window gets no mouse input, even with the pointer captured. Otherwise the right and
  // bottom edges are outside: at x 100 and 200 wide, it takes 100 to 299.
  if (!shown_) return false;
  if (captured_) return true;
  return p.x >= windowPos_.x && p.y >= windowPos_.y && p.x < windowPos_.x + size_.x &&
         p.y < windowPos_.y + size_.y;
}

// Items the window would not notice are consumed, not kept for later, and the loop goes on to the
// next due one. False means nothing due is left.
bool HeadlessBackend::Poll(Event& ev) {
  while (Due()) {
    Item it = std::move(queue_.front());
    queue_.pop_front();
    TShiftState bit = it.button == mbLeft ? ssLeft : it.button == mbRight ? ssRight : ssMiddle;
    ev = Event{};
    ev.x = pointer_.x - windowPos_.x;
    ev.y = pointer_.y - windowPos_.y;
    switch (it.kind) {
      case Item::Move:
        pointer_ = {it.x, it.y};
        if (!InWindowOrCaptured(pointer_)) continue;
        ev.kind = EventKind::MouseMove;
        ev.x = pointer_.x - windowPos_.x;
        ev.y = pointer_.y - windowPos_.y;
        return true;
      case Item::Down: {
        // Recorded before the window test, so GlobalButtons() also knows of presses made outside
        // the window.
        buttons_ |= bit;
        const TPoint at = it.ownPlace ? TPoint{it.x, it.y} : pointer_;
        if (!InWindowOrCaptured(at)) continue;
        ev.x = at.x - windowPos_.x;
        ev.y = at.y - windowPos_.y;
        ev.kind = EventKind::MouseDown;
        ev.button = it.button;
        return true;
      }
      case Item::Up:
        buttons_ &= ~bit;
        if (!InWindowOrCaptured(pointer_)) continue;
        ev.kind = EventKind::MouseUp;
        ev.button = it.button;
        return true;
      case Item::KeyDown:
        if (!shown_) continue;
        ev.kind = EventKind::KeyDown;
        ev.key = it.key;
        ev.shift = it.shift;
        return true;
      case Item::Text:
        // Text input is checked on delivery, so text that comes due while it is off is lost.
        if (!shown_ || !textInput_) continue;
        ev.kind = EventKind::Text;
        ev.text = it.text;
        return true;
      case Item::Close:
        if (!created_) continue;
        ev.kind = EventKind::Close;
        return true;
      case Item::Expose:
        if (!shown_) continue;
        ev.kind = EventKind::Expose;
        return true;
      case Item::Rescale: {
        const int old = scale_;
        scale_ = it.x;
        // Dividing first counts whole window pixels: from scale 2 to 3, both 300 and 301 become
        // 450. It reads the new scale_, so scale_ must be set before.
        auto at = [old, this](int v) { return v / old * scale_; };
        auto point = [&](TPoint p) { return TPoint{at(p.x), at(p.y)}; };
        windowPos_ = point(windowPos_);
        pointer_ = point(pointer_);
        screen_ = point(screen_);
        workArea_ = {at(workArea_.Left), at(workArea_.Top), at(workArea_.Right), at(workArea_.Bottom)};
        if (created_) CreateWindow(at(size_.x), at(size_.y));
        ev.kind = EventKind::Rescale;
        // Here x carries the new scale, not a place.
        ev.x = scale_;
        return true;
      }
    }
  }
  return false;
}

// True means an Item is due, though Poll may still swallow it without an event.
bool HeadlessBackend::WaitEvent(std::int64_t timeoutMs) {
  ++waits_;
  waitTimeout_ = timeoutMs;
  if (Due()) return true;
  if (Robot) {
    // The time limit runs from the robot's first call, not from the start of the clock.
    if (robotCalls_++ == 0) robotStart_ = now_;
    if (robotCallLimit_ && robotCalls_ > robotCallLimit_)
      throw std::runtime_error("the robot's run did not end in " + std::to_string(robotCallLimit_) +
                               " steps (" + std::to_string((now_ - robotStart_) / 1000) + " virtual s)");
    if (robotTimeLimit_ && now_ - robotStart_ > robotTimeLimit_)
      throw std::runtime_error("the robot's run did not end in " + std::to_string(robotTimeLimit_ / 1000) +
                               " virtual s (" + std::to_string(robotCalls_) + " steps)");
    Robot(*this);
    if (Due()) return true;
  }
  // Computed after the robot has run, so time it added with Advance pushes the deadline on. From
  // 1000 with a timeout of 50, an Item at 1030 wakes the wait at 1030 with true; one at 1080
  // leaves it to end at 1050 with false.
  std::uint64_t target = timeoutMs < 0 ? UINT64_MAX : now_ + std::uint64_t(timeoutMs);
  if (!queue_.empty()) target = std::min(target, queue_.front().at);
  if (target == UINT64_MAX) {
    // Nothing will ever happen again: the user leaves.
    stalled_ = true;
    // An empty queue means last_ is not past now_, so this Close is due at once.
    CloseWindow();
    return true;
  }
  now_ = std::max(now_, target);
  return Due();
}

// ---- the window and its frames

void HeadlessBackend::CreateWindow(int width, int height) {
  // shown_ and windowPos_ are left alone, so a window recreated by a Rescale stays visible and in
  // its place.
  created_ = true;
  size_ = {width, height};
  // Anew, not assigned: a smaller window after a change of scale holds no more than its own pixels.
  std::vector<std::uint32_t>(std::size_t(width) * height, 0xFF000000u).swap(frame_);
}

void HeadlessBackend::Present(const std::uint32_t* pixels, int width, int height,
                              const std::vector<TRect>& rects) {
  // A picture of another size, such as one painted before a Rescale, is dropped and not counted.
  if (width != size_.x || height != size_.y) return;
  ++presents_;
  lastRects_ = rects;
  for (const TRect& r0 : rects) {
    // Clipping keeps the copy inside both buffers, which share one row width. Pixels outside the
    // rectangles keep what earlier calls put there.
    TRect r = r0.Intersect({0, 0, width, height});
    for (int y = r.Top; y < r.Bottom; ++y)
      std::copy(pixels + std::size_t(y) * width + r.Left, pixels + std::size_t(y) * width + r.Right,
                frame_.begin() + std::ptrdiff_t(std::size_t(y) * width + r.Left));
  }
}

// Saves the picture built up so far in device pixels, not just the last rectangles.
bool HeadlessBackend::SavePng(const std::string& path) const {
  return WritePng(path, frame_.data(), size_.x, size_.y);
}

}  // namespace plat
