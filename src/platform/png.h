// A small PNG writer (uncompressed deflate), so frames can be looked at without a display.
#pragma once

#include <cstdint>
#include <string>

namespace plat {
// Writes 0xAARRGGBB pixels as an RGBA PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height);
}  // namespace plat
