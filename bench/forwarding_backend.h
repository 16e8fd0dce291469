// A backend that hands every call to another one: the base of the benchmarks' wrappers, which override
// only what they watch or change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace bench {

class ForwardingBackend : public plat::Backend {
 public:
  explicit ForwardingBackend(std::unique_ptr<plat::Backend> inner) : in_(std::move(inner)) {}

  std::uint64_t Now() override { return in_->Now(); }
  std::uint64_t RandomSeed() override { return in_->RandomSeed(); }
  bool Poll(plat::Event& ev) override { return in_->Poll(ev); }
  bool WaitEvent(std::int64_t timeoutMs) override { return in_->WaitEvent(timeoutMs); }
  bool WaitEventUntil(std::uint64_t deadlineMs) override { return in_->WaitEventUntil(deadlineMs); }
  void CreateWindow(int width, int height) override { in_->CreateWindow(width, height); }
  void ShowWindow() override { in_->ShowWindow(); }
  void DestroyWindow() override { in_->DestroyWindow(); }
  void SetWindowPos(int x, int y) override { in_->SetWindowPos(x, y); }
  TPoint WindowPos() override { return in_->WindowPos(); }
  void SetOpacity(double opacity) override { in_->SetOpacity(opacity); }
  void Minimize() override { in_->Minimize(); }
  void Raise() override { in_->Raise(); }
  void SetTitle(const std::string& utf8) override { in_->SetTitle(utf8); }
  void SetIcon(const plat::IconImage& icon) override { in_->SetIcon(icon); }
  void Present(const std::uint32_t* pixels, int width, int height, const std::vector<TRect>& rects) override {
    in_->Present(pixels, width, height, rects);
  }
  bool ShowsFrames() override { return in_->ShowsFrames(); }
  TPoint GlobalPointer() override { return in_->GlobalPointer(); }
  TShiftState GlobalButtons() override { return in_->GlobalButtons(); }
  void WarpPointer(int x, int y) override { in_->WarpPointer(x, y); }
  void ShowPointer(bool visible) override { in_->ShowPointer(visible); }
  void SetPointerShape(const plat::CursorImage* shape) override { in_->SetPointerShape(shape); }
  void CapturePointer(bool on) override { in_->CapturePointer(on); }
  void SetTextInput(bool on) override { in_->SetTextInput(on); }
  TPoint ScreenSize() override { return in_->ScreenSize(); }
  std::string ClipboardText() override { return in_->ClipboardText(); }

 protected:
  plat::Backend& Inner() { return *in_; }

 private:
  std::unique_ptr<plat::Backend> in_;
};

// Waits that poll instead of blocking: what the program would cost if it never slept. Only for the
// comparison in window_game_bench --poll; the program itself always blocks.
class PollingBackend final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  bool WaitEvent(std::int64_t timeoutMs) override {
    if (timeoutMs < 0) return WaitEventUntil(UINT64_MAX);
    return WaitEventUntil(Now() + std::uint64_t(timeoutMs));
  }
  bool WaitEventUntil(std::uint64_t deadlineMs) override {
    for (;;) {
      if (Inner().WaitEvent(0)) return true;  // a wait of nothing: one look at what is queued
      if (Now() >= deadlineMs) return false;
    }
  }
};

}  // namespace bench
