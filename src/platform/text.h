// Text measuring and drawing for the window layer: fontconfig picks the font, FreeType renders it,
// and the glyphs are blended straight into 32-bit pixel buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "types.h"

namespace plat {

struct FontSpec {
  std::string name = "Arial";  // asked of fontconfig; whatever it matches is used
  int height = 16;             // pixel em size
  bool bold = false;
  bool italic = false;
  int orientation = 0;  // tenths of a degree: 0, or 900 = reading upwards; other values draw as 0
  bool operator==(const FontSpec&) const = default;
};

// Pixels; height is the line height.
struct FontMetrics {
  int ascent = 0, descent = 0, height = 0;
};

// Counters for checking that the caches do their job.
struct TextStats {
  std::size_t faces_opened = 0;
  std::size_t glyph_loads = 0;    // FreeType glyph loads, for measuring or before rendering
  std::size_t glyph_renders = 0;  // coverage bitmaps made
};

// All members are safe to call from any thread; calls are serialised.
class TextEngine {
 public:
  // One per process, created on first use and never destroyed, so callers in static destructors stay
  // safe; its fonts are released at exit, after which Width gives 0 and Draw draws nothing.
  static TextEngine& Get();

  FontMetrics Metrics(const FontSpec& f);

  // Sum of the hinted, whole-pixel advances; no kerning. Renders nothing.
  int Width(const FontSpec& f, std::u32string_view text);

  // Blends the anti-aliased glyphs in colour `rgb` (0x00RRGGBB) over `pixels` (0xAARRGGBB, `stride` pixels
  // a row), keeping each pixel's alpha. Only pixels inside `clip` and inside columns [0, stride) and rows
  // >= 0 are touched; the caller's clip must not reach below the buffer's last row.
  // (x, y) is the top-left of the text cell, whose baseline lies at y + ascent. With orientation 900 the
  // text runs upward from (x, y): the cell covers [x, x + height) x [y - width, y), glyph tops to the left.
  // With `scale` > 1 the buffer has that many pixels to each of the layout's: the glyphs are rendered at
  // scale times the height and placed where the unscaled layout puts them, (x, y) in the buffer's pixels.
  void Draw(std::uint32_t* pixels, int stride, const TRect& clip, int x, int y, const FontSpec& f,
            std::u32string_view text, std::uint32_t rgb, int scale = 1);

  // Whether fontconfig gives any face for `f`, its own or the nearest sans font: without one no text shows.
  bool HasFont(const FontSpec& f);

  // Whether the face `f` resolves to has TrueType outlines (not Type 1, CFF or a bitmap font).
  bool TrueType(const FontSpec& f);

  TextStats Stats();

  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

 private:
  struct Impl;
  TextEngine();
  ~TextEngine();

  std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
