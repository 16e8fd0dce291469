// Draws every picture and writes it as NAME.png into the folder given, so the artwork can be looked
// at, and reports how long that took; with --hicolor, writes the program's icon for the icon theme, with
// --ico as a Windows icon file.
#include "resources/pictures.h"

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/artwork.h"

namespace {

// The picture on a cairo surface of its own, for the caller to destroy.
cairo_surface_t* SurfaceOf(const res::Picture& p) {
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
  return s;
}

bool WritePng(const res::Picture& p, const std::string& path) {
  cairo_surface_t* s = SurfaceOf(p);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// The picture for the icon of one size: the window's own where it has one, else the large layout.
res::Picture IconPicture(int size) {
  const char* name = size == 16    ? "MAINICON16"
                     : size == 32  ? "MAINICON32"
                     : size == 48  ? "MAINICON48"
                     : size == 256 ? "MAINICON"
                                   : nullptr;
  return name ? *res::FindPicture(name) : res::art::Icon(size);
}

void Put16(std::string& out, unsigned v) { out += char(v & 255), out += char(v >> 8 & 255); }
void Put32(std::string& out, std::uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }

// A Windows icon file of PNG images (Windows Vista on reads them at every size), 16 to 256 pixels.
int WriteIco(const std::string& path) {
  const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
  std::vector<std::string> images;
  for (const int size : sizes) {
    cairo_surface_t* s = SurfaceOf(IconPicture(size));
    std::string png;
    const auto append = [](void* to, const unsigned char* data, unsigned int n) {
      static_cast<std::string*>(to)->append(reinterpret_cast<const char*>(data), n);
      return CAIRO_STATUS_SUCCESS;
    };
    const bool ok = cairo_surface_write_to_png_stream(s, append, &png) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) return 1;
    images.push_back(std::move(png));
  }
  std::string out;
  Put16(out, 0), Put16(out, 1), Put16(out, unsigned(images.size()));
  std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int size = sizes[i];
    out += char(size == 256 ? 0 : size), out += char(size == 256 ? 0 : size);  // 0 stands for 256
    out += char(0), out += char(0);
    Put16(out, 1), Put16(out, 32);
    Put32(out, std::uint32_t(images[i].size())), Put32(out, offset);
    offset += std::uint32_t(images[i].size());
  }
  for (const std::string& png : images) out += png;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (f && std::fclose(f) != 0) return 1;
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok ? 0 : 1;
}

// The icon theme's sizes, each from the picture the window itself uses; 128 has no picture of its
// own and is the large layout scaled.
int WriteHicolor(const std::filesystem::path& root, const std::string& name) {
  int failed = 0;
  for (const int size : {16, 32, 48, 128, 256}) {
    const std::string px = std::to_string(size);
    const std::filesystem::path folder = root / (px + "x" + px) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const res::Picture p = IconPicture(size);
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
  if (argc == 3 && std::strcmp(argv[1], "--ico") == 0) return WriteIco(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n       %s --hicolor FOLDER ICONNAME\n       %s --ico FILE\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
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
