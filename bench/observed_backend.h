// A backend that hands every call to another one and lets a benchmark watch: hooks before a wait, on
// each clock reading, around each present, on opacity and pointer changes, and on each event taken.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <utility>

#include "clocks.h"
#include "platform/backend.h"

namespace bench {

class ObservedBackend final : public plat::Backend {
 public:
  explicit ObservedBackend(std::unique_ptr<plat::Backend> inner) : in_(std::move(inner)) {}

  std::function<void()> BeforeWait;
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

  std::uint64_t Now() override {
    if (OnNow) OnNow();
    return in_->Now();
  }
  std::uint64_t RandomSeed() override { return in_->RandomSeed(); }
  bool Poll(plat::Event& ev) override {
    const bool got = in_->Poll(ev);
    if (got && OnEvent) OnEvent(ev);
    return got;
  }
  bool WaitEvent(std::int64_t timeoutMs) override {
    if (BeforeWait) BeforeWait();
    const double t0 = MonoMs();
    const bool got = in_->WaitEvent(timeoutMs);
    if (AfterWait && timeoutMs >= 0) AfterWait(got, MonoMs() - (t0 + double(timeoutMs)));
    return got;
  }
  bool WaitEventUntil(std::uint64_t deadlineMs) override {
    if (BeforeWait) BeforeWait();
    const bool got = in_->WaitEventUntil(deadlineMs);
    if (AfterWait) AfterWait(got, MonoMs() - double(deadlineMs));
    return got;
  }
  void CreateWindow(int width, int height) override {
    in_->CreateWindow(width, height);
    if (OnStep) OnStep("window created");
  }
  void ShowWindow() override {
    in_->ShowWindow();
    if (OnStep) OnStep("window shown");
  }
  void DestroyWindow() override { in_->DestroyWindow(); }
  void SetWindowPos(int x, int y) override { in_->SetWindowPos(x, y); }
  TPoint WindowPos() override { return in_->WindowPos(); }
  void SetOpacity(double opacity) override {
    if (OnOpacity) OnOpacity(opacity);
    in_->SetOpacity(opacity);
  }
  void Minimize() override { in_->Minimize(); }
  void Raise() override { in_->Raise(); }
  void SetTitle(const std::string& utf8) override { in_->SetTitle(utf8); }
  void SetIcon(const plat::IconImage& icon) override { in_->SetIcon(icon); }
  void Present(const std::uint32_t* pixels, int width, int height, const std::vector<TRect>& rects) override {
    if (OnStep) OnStep("frame composed");
    in_->Present(pixels, width, height, rects);
    if (AfterPresent) AfterPresent(rects);
  }
  bool ShowsFrames() override { return in_->ShowsFrames(); }
  TPoint GlobalPointer() override { return in_->GlobalPointer(); }
  TShiftState GlobalButtons() override { return in_->GlobalButtons(); }
  void WarpPointer(int x, int y) override { in_->WarpPointer(x, y); }
  void ShowPointer(bool visible) override {
    if (OnShowPointer) OnShowPointer(visible);
    in_->ShowPointer(visible);
  }
  void SetPointerShape(const plat::CursorImage* shape) override { in_->SetPointerShape(shape); }
  void CapturePointer(bool on) override { in_->CapturePointer(on); }
  void SetTextInput(bool on) override { in_->SetTextInput(on); }
  TPoint ScreenSize() override { return in_->ScreenSize(); }
  std::string ClipboardText() override { return in_->ClipboardText(); }

 private:
  std::unique_ptr<plat::Backend> in_;
};

}  // namespace bench
