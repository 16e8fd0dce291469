// The text engine: font lookup (font_files), FreeType faces and a per-face glyph cache, and the
// coverage blitter for straight and upward text.
// Sections: glyphs, blitting, fonts and faces, measuring and drawing.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "font_files.h"

namespace plat {

namespace {

// Plain hinted loading: with the v40 TrueType interpreter this gives whole-pixel advances that match the
// window's layout (Liberation Sans bold 19 px: "lb4" = 28); light or auto-hinting changes some of them.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT;

// ---- glyphs

struct Glyph {
  int advance = 0;
  bool loaded = false;    // advance known
  bool rendered = false;  // coverage made (or found empty)
  int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline; top counts upward
  int width = 0, rows = 0;
  std::vector<std::uint8_t> coverage;  // rows x width, 0..255
};

struct Face {
  FT_Face ft = nullptr;
  FontMetrics metrics;
  std::unordered_map<char32_t, Glyph> glyphs;
};

// Copies a rendered FreeType bitmap into 8-bit coverage, whatever its pixel mode and row flow.
void CopyCoverage(const FT_Bitmap& bm, Glyph& g) {
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
  if (w <= 0 || h <= 0 || !bm.buffer || (!gray && !mono)) return;
  int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
  int grays = gray && bm.num_grays > 1 ? bm.num_grays - 1 : 255;
  g.width = w;
  g.rows = h;
  g.coverage.resize(static_cast<std::size_t>(w) * h);
  for (int j = 0; j < h; ++j) {
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch < 0 ? h - 1 - j : j) * pitch;
    std::uint8_t* out = g.coverage.data() + static_cast<std::size_t>(j) * w;
    for (int i = 0; i < w; ++i) {
      if (mono) {
        out[i] = (row[i >> 3] & (0x80 >> (i & 7))) ? 255 : 0;
      } else {
        out[i] = static_cast<std::uint8_t>(grays == 255 ? row[i] : (row[i] * 255 + grays / 2) / grays);
      }
    }
  }
}

// ---- blitting

inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned a) {
  if (a == 255) return (dst & 0xFF000000u) | src;
  unsigned na = 255 - a;
  auto ch = [&](int shift) {
    unsigned s = (src >> shift) & 255, d = (dst >> shift) & 255;
    return ((s * a + d * na + 127) / 255) << shift;
  };
  return (dst & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

// The drawable area: the caller's clip, cut to the buffer's columns and to rows >= 0.
struct Area {
  long long left, top, right, bottom;
};

// Unrotated: the bitmap's top-left pixel lands at (gx, gy).
void BlitStraight(std::uint32_t* pixels, int stride, const Area& a, long long gx, long long gy,
                  const Glyph& g, std::uint32_t src) {
  long long x0 = std::max(a.left, gx), x1 = std::min(a.right, gx + g.width);
  long long y0 = std::max(a.top, gy), y1 = std::min(a.bottom, gy + g.rows);
  for (long long py = y0; py < y1; ++py) {
    const std::uint8_t* cov = g.coverage.data() + (py - gy) * g.width;
    std::uint32_t* row = pixels + py * stride;
    for (long long px = x0; px < x1; ++px) {
      if (unsigned c = cov[px - gx]) row[px] = Blend(row[px], src, c);
    }
  }
}

// Turned 90° counter-clockwise: bitmap pixel (i, j) lands at (cx + j, by - i), so the bitmap's top row
// becomes its left column and its first column the bottom row `by`.
void BlitUpward(std::uint32_t* pixels, int stride, const Area& a, long long cx, long long by, const Glyph& g,
                std::uint32_t src) {
  long long x0 = std::max(a.left, cx), x1 = std::min(a.right, cx + g.rows);
  long long y0 = std::max(a.top, by - g.width + 1), y1 = std::min(a.bottom, by + 1);
  for (long long py = y0; py < y1; ++py) {
    long long i = by - py;
    std::uint32_t* row = pixels + py * stride;
    for (long long px = x0; px < x1; ++px) {
      if (unsigned c = g.coverage[(px - cx) * g.width + i]) row[px] = Blend(row[px], src, c);
    }
  }
}

}  // namespace

// ---- fonts and faces

struct TextEngine::Impl {
  FT_Library lib = nullptr;
  FontFiles files;
  bool closed = false;
  TextStats stats;
  // (file, index, height) -> face; a null entry remembers a file that would not open.
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<Face>> faces;
  // (name, height, bold, italic) -> face, or null when no font at all could be had.
  std::map<std::tuple<std::string, int, bool, bool>, Face*> resolved;
  FontSpec last_spec;
  Face* last_face = nullptr;
  bool has_last = false;

  Impl() {
    if (FT_Init_FreeType(&lib) != 0) {
      lib = nullptr;
      return;
    }
    // Pin the interpreter so FREETYPE_PROPERTIES in the environment cannot move the layout.
    FT_UInt version = TT_INTERPRETER_VERSION_40;
    FT_Property_Set(lib, "truetype", "interpreter-version", &version);
  }

  ~Impl() { Close(); }

  // Frees FreeType and the font lookup; afterwards every font lookup fails, so text draws nothing.
  void Close() {
    has_last = false;
    resolved.clear();
    for (auto& [key, face] : faces) {
      if (face) FT_Done_Face(face->ft);
    }
    faces.clear();
    if (lib) FT_Done_FreeType(lib);
    lib = nullptr;
    files.Close();
    closed = true;
  }

  Face* Open(const FontFile& file, int height) {
    // A face in memory is known by its place there.
    const std::string name =
        file.data ? "@" + std::to_string(reinterpret_cast<std::uintptr_t>(file.data)) : file.path;
    auto key = std::make_tuple(name, file.index, height);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second.get();
    std::unique_ptr<Face> face;
    FT_Face ft = nullptr;
    const bool opened =
        lib && (file.data ? FT_New_Memory_Face(lib, file.data, FT_Long(file.size), file.index, &ft)
                          : FT_New_Face(lib, file.path.c_str(), file.index, &ft)) == 0;
    if (opened) {
      if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(height)) == 0) {
        face = std::make_unique<Face>();
        face->ft = ft;
        const FT_Size_Metrics& m = ft->size->metrics;
        face->metrics.ascent = static_cast<int>((m.ascender + 63) >> 6);
        face->metrics.descent = static_cast<int>((-m.descender + 63) >> 6);
        face->metrics.height = static_cast<int>((m.height + 32) >> 6);
        ++stats.faces_opened;
      } else {
        FT_Done_Face(ft);
      }
    }
    return (faces[key] = std::move(face)).get();
  }

  Face* Resolve(const FontSpec& f) {
    if (f.height <= 0 || closed) return nullptr;
    if (has_last && last_spec.height == f.height && last_spec.bold == f.bold &&
        last_spec.italic == f.italic && last_spec.name == f.name)
      return last_face;
    auto key = std::make_tuple(f.name, f.height, f.bold, f.italic);
    auto it = resolved.find(key);
    Face* face = nullptr;
    if (it != resolved.end()) {
      face = it->second;
    } else {
      for (const char* family : {f.name.c_str(), "sans-serif"}) {
        FontFile file;
        if (files.Find(family, f.bold, f.italic, f.height, file)) face = Open(file, f.height);
        if (face) break;
      }
      resolved.emplace(key, face);
    }
    last_spec = f;
    last_face = face;
    has_last = true;
    return face;
  }

  // The glyph with at least its advance; with `render` also its coverage bitmap. A glyph that fails to
  // load keeps advance 0 and no bitmap, and is not retried.
  const Glyph& GetGlyph(Face& face, char32_t cp, bool render) {
    Glyph& g = face.glyphs[cp];
    if (g.rendered || (g.loaded && !render)) return g;
    FT_GlyphSlot slot = face.ft->glyph;
    bool ok = FT_Load_Char(face.ft, cp, kLoadFlags) == 0;
    ++stats.glyph_loads;
    g.loaded = true;
    if (ok) g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (!render) return g;
    g.rendered = true;
    if (ok && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
      ++stats.glyph_renders;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      CopyCoverage(slot->bitmap, g);
    }
    return g;
  }
};

// ---- measuring and drawing

TextEngine& TextEngine::Get() {
  // Never deleted, so late callers (other static destructors) find it; the fonts themselves are released
  // at exit to keep leak checkers quiet, after which text draws nothing.
  static TextEngine* engine = [] {
    auto* e = new TextEngine;
    std::atexit([] {
      TextEngine& te = Get();
      std::lock_guard lock(te.mutex_);
      te.impl_->Close();
    });
    return e;
  }();
  return *engine;
}

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}
TextEngine::~TextEngine() = default;

FontMetrics TextEngine::Metrics(const FontSpec& f) {
  std::lock_guard lock(mutex_);
  if (Face* face = impl_->Resolve(f)) return face->metrics;
  if (f.height <= 0) return {};
  int descent = f.height / 5;
  return {f.height - descent, descent, f.height};
}

int TextEngine::Width(const FontSpec& f, std::u32string_view text) {
  std::lock_guard lock(mutex_);
  Face* face = impl_->Resolve(f);
  if (!face) return 0;
  int width = 0;
  for (char32_t cp : text) width += impl_->GetGlyph(*face, cp, false).advance;
  return width;
}

void TextEngine::Draw(std::uint32_t* pixels, int stride, const TRect& clip, int x, int y, const FontSpec& f,
                      std::u32string_view text, std::uint32_t rgb, int scale) {
  if (!pixels || stride <= 0 || text.empty()) return;
  Area area{std::max(0, clip.Left), std::max(0, clip.Top), std::min(stride, clip.Right), clip.Bottom};
  if (area.left >= area.right || area.top >= area.bottom) return;
  scale = std::max(1, scale);
  std::lock_guard lock(mutex_);
  Face* face = impl_->Resolve(f);
  if (!face) return;
  // The layout's face gives the advances and the baseline; the device face the glyphs.
  Face* device = face;
  if (scale > 1) {
    FontSpec big = f;
    big.height = f.height * scale;
    device = impl_->Resolve(big);
    if (!device) return;
  }
  std::uint32_t src = rgb & 0x00FFFFFFu;
  bool upward = f.orientation == 900;
  long long pen = 0;
  for (char32_t cp : text) {
    const Glyph& g = impl_->GetGlyph(*device, cp, true);
    const int advance = scale == 1 ? g.advance : impl_->GetGlyph(*face, cp, false).advance;
    if (!g.coverage.empty()) {
      // Bitmap origin in the unturned cell, relative to its top-left.
      long long u = pen * scale + g.left, v = face->metrics.ascent * scale - g.top;
      if (upward) {
        BlitUpward(pixels, stride, area, x + v, y - 1 - u, g, src);
      } else {
        BlitStraight(pixels, stride, area, x + u, y + v, g, src);
      }
    }
    pen += advance;
  }
}

bool TextEngine::HasFont(const FontSpec& f) {
  std::lock_guard lock(mutex_);
  return impl_->Resolve(f) != nullptr;
}

bool TextEngine::TrueType(const FontSpec& f) {
  std::lock_guard lock(mutex_);
  Face* face = impl_->Resolve(f);
  const char* format = face ? FT_Get_Font_Format(face->ft) : nullptr;
  return format && std::string_view(format) == "TrueType";
}

TextStats TextEngine::Stats() {
  std::lock_guard lock(mutex_);
  return impl_->stats;
}

}  // namespace plat
