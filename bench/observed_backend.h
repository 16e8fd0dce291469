// A backend that hands every call to another one and lets a benchmark watch: hooks before a wait, on
// each clock reading, around each present, on opacity and pointer changes, and on each event taken; it
// counts the pointer reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "clocks.h"
#include "forwarding_backend.h"

namespace bench {

class ObservedBackend final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;

  std::function<void()> BeforeWait;
  // The longest the next wait may block, in ms (negative: as long as the program asks): a wait that
  // nothing would end otherwise still comes back to BeforeWait, for a benchmark's deadline. Such a wait
  // ended early is not the program's: AfterWait does not hear of it.
  std::function<std::int64_t()> WaitCap;
  // After a wait with a deadline: whether an event ended it, and how long after the deadline it ended
  // (negative: before it), on the same monotonic clock as the backend's.
  std::function<void(bool gotEvent, double pastDeadlineMs)> AfterWait;
  std::function<void()> OnNow;
  std::function<void(const std::vector<TRect>&)> AfterPresent;
  std::function<void(double)> OnOpacity;
  std::function<void(bool)> OnShowPointer;
  std::function<void(const plat::Event&)> OnEvent;
  // After the window was created, after it was shown, and when a composed frame comes to be presented.
  std::function<void(const char* step)> OnStep;

  long pointerReads = 0;  // of the pointer's place or buttons: on X11 each a round trip to the server

  TPoint GlobalPointer() override {
    ++pointerReads;
    return Inner().GlobalPointer();
  }
  TShiftState GlobalButtons() override {
    ++pointerReads;
    return Inner().GlobalButtons();
  }
  std::uint64_t Now() override {
    if (OnNow) OnNow();
    return Inner().Now();
  }
  bool Poll(plat::Event& ev) override {
    const bool got = Inner().Poll(ev);
    if (got && OnEvent) OnEvent(ev);
    return got;
  }
  bool WaitEvent(std::int64_t timeoutMs) override {
    if (BeforeWait) BeforeWait();
    if (const std::int64_t cap = WaitCap ? WaitCap() : -1; cap >= 0 && (timeoutMs < 0 || cap < timeoutMs))
      return Inner().WaitEvent(cap);
    const double t0 = MonoMs();
    const bool got = Inner().WaitEvent(timeoutMs);
    if (AfterWait && timeoutMs >= 0) AfterWait(got, MonoMs() - (t0 + double(timeoutMs)));
    return got;
  }
  bool WaitEventUntil(std::uint64_t deadlineMs) override {
    if (BeforeWait) BeforeWait();
    if (const std::int64_t cap = WaitCap ? WaitCap() : -1;
        cap >= 0 && std::uint64_t(cap) < deadlineMs - std::min(deadlineMs, Inner().Now()))
      return Inner().WaitEvent(cap);
    const bool got = Inner().WaitEventUntil(deadlineMs);
    if (AfterWait) AfterWait(got, MonoMs() - double(deadlineMs));
    return got;
  }
  void CreateWindow(int width, int height) override {
    Inner().CreateWindow(width, height);
    if (OnStep) OnStep("window created");
  }
  void ShowWindow() override {
    Inner().ShowWindow();
    if (OnStep) OnStep("window shown");
  }
  void SetOpacity(double opacity) override {
    if (OnOpacity) OnOpacity(opacity);
    Inner().SetOpacity(opacity);
  }
  void Present(const std::uint32_t* pixels, int width, int height, const std::vector<TRect>& rects) override {
    if (OnStep) OnStep("frame composed");
    Inner().Present(pixels, width, height, rects);
    if (AfterPresent) AfterPresent(rects);
  }
  void ShowPointer(bool visible) override {
    if (OnShowPointer) OnShowPointer(visible);
    Inner().ShowPointer(visible);
  }
};

}  // namespace bench
