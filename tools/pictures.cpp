// Draws every picture and writes it as NAME.png into the folder given, so the artwork can be looked
// at, and reports how long that took; with --hicolor, writes the program's icon for the icon theme.
#include "resources/pictures.h"

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "resources/artwork.h"

namespace {

bool WritePng(const res::Picture& p, const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // cairo wants premultiplied pixels.
      const std::uint32_t v = p.At(x, y);
      const std::uint32_t a = v >> 24;
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      const std::uint32_t out =
          (a << 24) | (pre((v >> 16) & 255) << 16) | (pre((v >> 8) & 255) << 8) | pre(v & 255);
      std::memcpy(data + std::ptrdiff_t(y) * stride + x * 4, &out, 4);
    }
  }
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// The icon theme's sizes, each from the picture the window itself uses; 128 has no picture of its
// own and is the large layout scaled.
int WriteHicolor(const std::filesystem::path& root, const std::string& name) {
  const struct {
    int size;
    const char* picture;
  } sizes[] = {{16, "MAINICON16"}, {32, "MAINICON32"}, {48, "MAINICON48"}, {128, nullptr}, {256, "MAINICON"}};
  int failed = 0;
  for (const auto& s : sizes) {
    const std::string px = std::to_string(s.size);
    const std::filesystem::path folder = root / (px + "x" + px) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const res::Picture p = s.picture ? *res::FindPicture(s.picture) : res::art::Icon(s.size);
    const std::string path = (folder / (name + ".png")).string();
    if (ec || !WritePng(p, path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--hicolor") == 0) return WriteHicolor(argv[2], argv[3]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n       %s --hicolor FOLDER ICONNAME\n", argv[0], argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }

  const auto names = res::PictureNames();
  const auto start = std::chrono::steady_clock::now();
  for (const auto& name : names) res::FindPicture(name);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  int failed = 0;
  for (const auto& name : names) {
    const std::string path = (folder / (name + ".png")).string();
    if (!WritePng(*res::FindPicture(name), path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      ++failed;
    }
  }
  std::printf("drew %zu pictures in %.1f ms\n", names.size(), ms);
  return failed ? 1 : 0;
}
