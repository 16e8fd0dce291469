// Hands the drawn pictures to the window layer.
#include "load.h"

#include <string>

#include "pictures.h"

// Fetches drawn pictures by name and hands their pixels to the window layer's types. LoadBitmap
// checks the name first, then gives the bitmap a callback owning a copy of it, because the
// caller's view may be gone by the time it is drawn again.
bool LoadBitmap(TBitmap& bm, std::string_view name) {
  if (!res::FindPicture(name, bm.Scale())) return false;
  // Drawn again by name when the scale changes.
  bm.MakeWith([name = std::string(name)](TBitmap& b) {
    // Sizes are passed in unscaled pixels: 200 device pixels at scale 2 become 100.
    if (const res::Picture* p = res::FindPicture(name, b.Scale()))
      b.LoadPixels(p->width / p->scale, p->height / p->scale, p->pixels.data(), p->scale);
  });
  return true;
}

plat::CursorImage LoadCursor(std::string_view name) {
  plat::CursorImage c;
  if (const res::Picture* p = res::FindPicture(name, plat::DeviceScale())) {
    c.width = p->width;
    c.height = p->height;
    c.hotX = p->hotX;
    c.hotY = p->hotY;
    c.pixels = p->pixels;
  }
  return c;
}

plat::IconImage LoadIcon(std::string_view name) {
  plat::IconImage i;
  if (const res::Picture* p = res::FindPicture(name)) {
    i.width = p->width;
    i.height = p->height;
    i.pixels = p->pixels;
  }
  return i;
}
