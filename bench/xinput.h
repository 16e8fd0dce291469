// Synthetic input through the X server (the XTest extension), as a person's mouse and keyboard would
// give it. Xlib's headers stay in xinput.cpp: their macros clash with the window layer's names.
#pragma once

#include <memory>

namespace bench {

class XInput {
 public:
  // Opens its own connection to $DISPLAY; Ok() is false without a display or without XTest.
  XInput();
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;
  bool Ok() const;

  void MoveTo(int screenX, int screenY);
  void Button(bool down);  // the left button
  // A key by its X keysym name ("Return", "Escape", "t"): pressed and released.
  void Key(const char* keysym);
  // The input focus on the top-level window under the pointer, as a desktop gives it to the window
  // clicked (there may be no window manager to give it).
  void FocusWindowUnderPointer();
  void Flush();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench
