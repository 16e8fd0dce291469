// Prints the colour of screen pixels as the X server shows them, for the window tests.
//   xpixel X Y [X Y ...]   one "R G B" line per point, read from the root window of $DISPLAY
//   xpixel -o FILE.ppm     the whole screen as a binary PPM, to look at after a failure
//   xpixel -f W H R G B    "X Y" of a W x H rectangle whose four corners have the colour, topmost
//                          first: a window placed by a compositor, found by its frame
//   xpixel -p H            a panel H pixels high along the top of the screen, a dock that reserves
//                          its strip (_NET_WM_STRUT_PARTIAL), until the process is ended
//   xpixel -c X Y FILE.ppm RX RY RW RH
//                          how many pixels of the picture's rectangle RX RY RW RH differ (by more than 8
//                          in a channel) from the screen with the picture's corner at X Y
// Sections: pixels, frames and pictures, the panel, the command.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// ---- pixels

// The channel of `pixel` under `mask`, scaled to 0..255 whatever the visual's depth.
unsigned Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long max = mask >> shift, v = (pixel & mask) >> shift;
  return unsigned((v * 255 + max / 2) / max);
}

int SaveScreen(Display* d, Window root, const XWindowAttributes& wa, const char* path) {
  XImage* img = XGetImage(d, root, 0, 0, unsigned(wa.width), unsigned(wa.height), AllPlanes, ZPixmap);
  if (!img) {
    std::fprintf(stderr, "xpixel: cannot read the screen\n");
    return 1;
  }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) {
    std::fprintf(stderr, "xpixel: cannot write %s\n", path);
    XDestroyImage(img);
    return 1;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", wa.width, wa.height);
  const Visual* v = wa.visual;
  for (int y = 0; y < wa.height; ++y)
    for (int x = 0; x < wa.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      const unsigned char rgb[3] = {(unsigned char)Channel(p, v->red_mask),
                                    (unsigned char)Channel(p, v->green_mask),
                                    (unsigned char)Channel(p, v->blue_mask)};
      std::fwrite(rgb, 1, 3, f);
    }
  XDestroyImage(img);
  return std::fclose(f) == 0 ? 0 : 1;
}

unsigned long Rgb(XImage* img, const Visual* v, int x, int y) {
  const unsigned long p = XGetPixel(img, x, y);
  return (Channel(p, v->red_mask) << 16) | (Channel(p, v->green_mask) << 8) | Channel(p, v->blue_mask);
}

// ---- frames and pictures

int FindFrame(Display* d, Window root, const XWindowAttributes& wa, char** args) {
  const int w = std::atoi(args[0]), h = std::atoi(args[1]);
  const unsigned long want = (std::strtoul(args[2], nullptr, 10) << 16) |
                             (std::strtoul(args[3], nullptr, 10) << 8) | std::strtoul(args[4], nullptr, 10);
  if (w < 1 || h < 1 || w > wa.width || h > wa.height) return 1;
  XImage* img = XGetImage(d, root, 0, 0, unsigned(wa.width), unsigned(wa.height), AllPlanes, ZPixmap);
  if (!img) {
    std::fprintf(stderr, "xpixel: cannot read the screen\n");
    return 1;
  }
  const Visual* v = wa.visual;
  int rc = 1;
  for (int y = 0; y + h <= wa.height && rc; ++y)
    for (int x = 0; x + w <= wa.width && rc; ++x)
      if (Rgb(img, v, x, y) == want && Rgb(img, v, x + w - 1, y) == want &&
          Rgb(img, v, x, y + h - 1) == want && Rgb(img, v, x + w - 1, y + h - 1) == want) {
        std::printf("%d %d\n", x, y);
        rc = 0;
      }
  XDestroyImage(img);
  return rc;
}

// A binary PPM as SaveScreen and the snapshot tool write it: width, height and RGB bytes.
bool ReadPpm(const char* path, int& w, int& h, std::vector<unsigned char>& rgb) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  int max = 0;
  const bool ok = std::fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && max == 255 && w > 0 && h > 0 &&
                  std::fgetc(f) != EOF;
  if (ok) rgb.resize(std::size_t(w) * std::size_t(h) * 3);
  const bool read = ok && std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
  std::fclose(f);
  return read;
}

int Compare(Display* d, Window root, const XWindowAttributes& wa, char** args) {
  const int x0 = std::atoi(args[0]), y0 = std::atoi(args[1]);
  const int rx = std::atoi(args[3]), ry = std::atoi(args[4]), rw = std::atoi(args[5]),
            rh = std::atoi(args[6]);
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  if (!ReadPpm(args[2], w, h, rgb)) {
    std::fprintf(stderr, "xpixel: cannot read %s\n", args[2]);
    return 1;
  }
  if (rx < 0 || ry < 0 || rw < 1 || rh < 1 || rx + rw > w || ry + rh > h || x0 + rx < 0 || y0 + ry < 0 ||
      x0 + rx + rw > wa.width || y0 + ry + rh > wa.height) {
    std::fprintf(stderr, "xpixel: the rectangle is off the picture or the screen\n");
    return 1;
  }
  XImage* img = XGetImage(d, root, x0 + rx, y0 + ry, unsigned(rw), unsigned(rh), AllPlanes, ZPixmap);
  if (!img) {
    std::fprintf(stderr, "xpixel: cannot read the screen\n");
    return 1;
  }
  long differ = 0;
  for (int y = 0; y < rh; ++y)
    for (int x = 0; x < rw; ++x) {
      const unsigned long p = Rgb(img, wa.visual, x, y);
      const unsigned char* q = &rgb[(std::size_t(ry + y) * std::size_t(w) + std::size_t(rx + x)) * 3];
      const int screen[3] = {int(p >> 16), int((p >> 8) & 255), int(p & 255)};
      for (int c = 0; c < 3; ++c)
        if (std::abs(screen[c] - int(q[c])) > 8) {
          ++differ;
          break;
        }
    }
  XDestroyImage(img);
  std::printf("%ld\n", differ);
  return 0;
}

// ---- the panel

// A dock as panels make it: its type, and the strip it reserves; then it waits to be ended.
int Panel(Display* d, Window root, const XWindowAttributes& wa, int h) {
  const Window w = XCreateSimpleWindow(d, root, 0, 0, unsigned(wa.width), unsigned(h), 0, 0, 0x303030);
  const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dock), 1);
  // left, right, top, bottom, then the start and end of each strip.
  const long strut[12] = {0, 0, h, 0, 0, 0, 0, 0, 0, wa.width - 1, 0, 0};
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 12);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(strut), 4);
  // Where it asks to be, as panels do: a window manager places others itself.
  XSizeHints hints{};
  hints.flags = USPosition | PPosition;
  XSetWMNormalHints(d, w, &hints);
  XMapWindow(d, w);
  XFlush(d);
  for (;;) pause();
}

}  // namespace

// ---- the command

int main(int argc, char** argv) {
  const bool save = argc == 3 && std::strcmp(argv[1], "-o") == 0;
  const bool find = argc == 7 && std::strcmp(argv[1], "-f") == 0;
  const bool panel = argc == 3 && std::strcmp(argv[1], "-p") == 0;
  const bool compare = argc == 9 && std::strcmp(argv[1], "-c") == 0;
  if (!save && !find && !panel && !compare && (argc < 3 || argc % 2 == 0)) {
    std::fprintf(stderr,
                 "usage: xpixel X Y [X Y ...]   or   xpixel -o FILE.ppm   or   xpixel -f W H R G B"
                 "   or   xpixel -p H   or   xpixel -c X Y FILE.ppm RX RY RW RH\n");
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
  if (panel) return Panel(d, root, wa, std::atoi(argv[2]));
  if (save || find || compare) {
    const int rc = save   ? SaveScreen(d, root, wa, argv[2])
                   : find ? FindFrame(d, root, wa, argv + 2)
                          : Compare(d, root, wa, argv + 2);
    XCloseDisplay(d);
    return rc;
  }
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
