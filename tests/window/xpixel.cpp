// Prints the colour of screen pixels as the X server shows them, for the window test.
//   xpixel X Y [X Y ...]   one "R G B" line per point, read from the root window of $DISPLAY
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The channel of `pixel` under `mask`, scaled to 0..255 whatever the visual's depth.
unsigned Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long max = mask >> shift, v = (pixel & mask) >> shift;
  return unsigned((v * 255 + max / 2) / max);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: xpixel X Y [X Y ...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xpixel: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  XWindowAttributes wa;
  XGetWindowAttributes(d, root, &wa);
  const Visual* v = wa.visual;
  int rc = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
    if (x < 0 || y < 0 || x >= wa.width || y >= wa.height) {
      std::fprintf(stderr, "xpixel: (%d, %d) is off the screen\n", x, y);
      rc = 1;
      continue;
    }
    // One pixel at a time: the points are few and far apart.
    XImage* img = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) {
      std::fprintf(stderr, "xpixel: cannot read (%d, %d)\n", x, y);
      rc = 1;
      continue;
    }
    const unsigned long p = XGetPixel(img, 0, 0);
    std::printf("%u %u %u\n", Channel(p, v->red_mask), Channel(p, v->green_mask), Channel(p, v->blue_mask));
    XDestroyImage(img);
  }
  XCloseDisplay(d);
  return rc;
}
