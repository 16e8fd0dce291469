// Synthetic X input through XTest: pointer motion, the left button and keys, on a connection of its own.
#include "xinput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace bench {

// Calls queue fake events on one private connection; the server gets them at Flush, or earlier if
// a call awaits a reply. If setup fails, dpy stays null and every later call does nothing.
struct XInput::Impl {
  Display* dpy = nullptr;
};

XInput::XInput() : impl_(std::make_unique<Impl>()) {
  impl_->dpy = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (impl_->dpy && !XTestQueryExtension(impl_->dpy, &event, &error, &major, &minor)) {
    XCloseDisplay(impl_->dpy);
    impl_->dpy = nullptr;
  }
}

XInput::~XInput() {
  if (impl_->dpy) XCloseDisplay(impl_->dpy);
}

bool XInput::Ok() const { return impl_->dpy != nullptr; }

void XInput::MoveTo(int x, int y) {
  // Screen -1 means the one the pointer is on; CurrentTime is 0, here a delay of no milliseconds.
  if (impl_->dpy) XTestFakeMotionEvent(impl_->dpy, -1, x, y, CurrentTime);
}

void XInput::Button(bool down) {
  if (impl_->dpy) XTestFakeButtonEvent(impl_->dpy, 1, down ? True : False, CurrentTime);
}

void XInput::Key(const char* keysym) {
  if (!impl_->dpy) return;
  const KeyCode code = XKeysymToKeycode(impl_->dpy, XStringToKeysym(keysym));
  // Unknown names and keysyms on no key both end here as 0. Shift is never pressed, so "A" types
  // as "a".
  if (code == 0) return;
  XTestFakeKeyEvent(impl_->dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(impl_->dpy, code, False, CurrentTime);
}

void XInput::FocusWindowUnderPointer() {
  if (!impl_->dpy) return;
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  // The query's round trip also sends any queued MoveTo first, so child reflects the new position;
  // it is 0 over the bare root.
  if (XQueryPointer(impl_->dpy, DefaultRootWindow(impl_->dpy), &root, &child, &rx, &ry, &wx, &wy, &mask) &&
      child)
    XSetInputFocus(impl_->dpy, child, RevertToPointerRoot, CurrentTime);
}

void XInput::Flush() {
  if (impl_->dpy) XFlush(impl_->dpy);
}

}  // namespace bench
