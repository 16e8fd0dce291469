// Every picture of the program (cards, tiles, cursors, icons, the window's own pictures),
// drawn by code on first use and looked up by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace res {

struct Picture {
  int width = 0, height = 0;  // device pixels: scale times the size the window gives the picture
  int scale = 1;
  std::vector<std::uint32_t>
      pixels;              // 0xAARRGGBB, row after row, top first; straight (not premultiplied) alpha
  bool alpha = false;      // true only for cursors and icons; every other picture is opaque (alpha byte 0xFF)
  int hotX = 0, hotY = 0;  // cursors only, device pixels

  std::uint32_t At(int x, int y) const {
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  }
};

// Looks a picture up by name without regard to case ("k3a" == "K3A"); draws it on first use and keeps it.
// nullptr for an unknown name. For one thread only, the window's: the text of a picture goes through
// fontconfig, which the window's own text uses too.
// At `scale` the same drawing is made with that many device pixels to each of the picture's pixels.
const Picture* FindPicture(std::string_view name, int scale = 1);
// The scale of the picture being drawn.
int DrawingScale();
// Lets go of the pictures drawn at every scale but `scale` (the window's, after it changed); drawn again
// should they be asked for.
void KeepOnlyScale(int scale);

// The bytes of pixels held for the pictures drawn at `scale`.
std::size_t PictureBytesAt(int scale);

// Every known name, upper case.
std::vector<std::string> PictureNames();

}  // namespace res
