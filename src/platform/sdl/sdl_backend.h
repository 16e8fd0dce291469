// The real window: plat::Backend on SDL2's video subsystem, presenting through the window surface.
// SDL's headers stay inside sdl_backend.cpp; callers only need the factory.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../backend.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Rect;
union SDL_Event;

namespace plat {

// SDL is started by the first call that needs it (normally CreateWindow) and shut down by DestroyWindow.
// CreateWindow throws std::runtime_error when there is no display to open.
class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  std::uint64_t Now() override;
  std::uint64_t RandomSeed() override;

  bool Poll(Event& ev) override;
  bool WaitEvent(std::int64_t timeoutMs) override;
  bool WaitEventUntil(std::uint64_t deadlineMs) override;

  void CreateWindow(int width, int height) override;
  void ShowWindow() override;
  void DestroyWindow() override;
  void SetWindowPos(int x, int y) override;
  TPoint WindowPos() override;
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
  void CapturePointer(bool on) override;

  void SetTextInput(bool on) override;

  TPoint ScreenSize() override;
  int PreferredScale() override;
  std::string ClipboardText() override;

 private:
  bool StartVideo();
  void StopVideo();
  void Pump();
  // deadline: CLOCK_MONOTONIC nanoseconds.
  bool WaitUntilNs(bool forever, std::int64_t deadline);
  void Translate(const SDL_Event& e);
  bool IsWarpEcho(int x, int y) const;
  void ApplyIcon();

  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  int xfd_ = -1;  // the X connection, waited on directly; -1 off X11
  int width_ = 0, height_ = 0;
  std::deque<Event> queue_;

  std::string title_;
  IconImage icon_;
  bool textInput_ = false;

  // The motion that a warp causes lands on this client point; it is swallowed until a real motion comes.
  bool warpPending_ = false;
  int warpX_ = 0, warpY_ = 0;

  std::unordered_map<const CursorImage*, SDL_Cursor*> cursors_;
  SDL_Cursor* arrow_ = nullptr;
  SDL_Cursor* current_ = nullptr;

  std::vector<SDL_Rect> dirty_;
};

std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace plat
