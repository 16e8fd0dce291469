// The canvas behind every drawn picture, its conversion out of cairo's premultiplied pixels,
// and text placement.
#include "resources/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/picture_font.h"

namespace res {

namespace {

int Byte(double v) { return std::clamp(int(std::lround(v * 255.0)), 0, 255); }

std::uint32_t Pack(int a, int r, int g, int b) {
  return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}

}  // namespace

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void Ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      scale_(DrawingScale()),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale_, height * scale_)),
      cr_(cairo_create(surface_)) {
  cairo_scale(cr_, scale_, scale_);
  // Grey anti-aliasing only: pictures are shown on any screen and must come out the same everywhere.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Walks cairo's rows (whose stride may exceed width * 4) and hands each premultiplied
// pixel as (a, r, g, b) to `pixel`, which returns the packed result.
template <class Pixel>
Picture Canvas::Convert(bool alpha, Pixel pixel) const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  Picture p;
  p.width = width_ * scale_;
  p.height = height_ * scale_;
  p.scale = scale_;
  p.alpha = alpha;
  p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
  for (int y = 0; y < p.height; ++y) {
    const unsigned char* row = data + std::ptrdiff_t(y) * stride;
    for (int x = 0; x < p.width; ++x) {
      std::uint32_t v;
      std::memcpy(&v, row + std::size_t(x) * 4, 4);
      p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] =
          pixel(int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255));
    }
  }
  return p;
}

Picture Canvas::Opaque() const {
  // A premultiplied pixel is already its colour over black.
  return Convert(false, [](int, int r, int g, int b) { return Pack(255, r, g, b); });
}

Picture Canvas::Keyed(Rgb key, Rgb fringe, double minAlpha) const {
  const int kr = Byte(key.r), kg = Byte(key.g), kb = Byte(key.b);
  const int minA = std::max(1, int(std::lround(minAlpha * 255.0)));
  // What the fringe adds to each channel, by alpha: the pixels need no division of their own.
  struct Add {
    double r, g, b;
  };
  std::array<Add, 256> add;
  for (int a = 0; a < 256; ++a) {
    const double rest = 1.0 - a / 255.0;
    add[std::size_t(a)] = {rest * fringe.r * 255.0, rest * fringe.g * 255.0, rest * fringe.b * 255.0};
  }
  return Convert(false, [&](int a, int r, int g, int b) {
    if (a < minA) return Pack(255, kr, kg, kb);
    const Add& d = add[std::size_t(a)];
    int cr = std::min(255, RoundNonNegative(r + d.r));
    int cg = std::min(255, RoundNonNegative(g + d.g));
    int cb = std::min(255, RoundNonNegative(b + d.b));
    // The window drops every pixel of the key colour, so the picture itself must never hit it.
    if (cr == kr && cg == kg && cb == kb) cg = kg > 127 ? kg - 1 : kg + 1;
    return Pack(255, cr, cg, cb);
  });
}

Picture Canvas::Translucent(int hotX, int hotY) const {
  Picture p = Convert(true, [](int a, int r, int g, int b) {
    if (a == 0) return Pack(0, 0, 0, 0);
    auto straight = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
    return Pack(a, straight(r), straight(g), straight(b));
  });
  p.hotX = hotX * scale_;
  p.hotY = hotY * scale_;
  return p;
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  const double r = std::min({radius, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void UseFont(cairo_t* cr, Font font, double size) {
  const char* family = font == Font::SerifBold ? "Liberation Serif" : "Liberation Sans";
#ifdef _WIN32
  // No fontconfig there: the faces the executable carries.
  cairo_set_font_face(cr, plat::PictureFontFace(family, font != Font::Sans));
#else
  const auto weight = font == Font::Sans ? CAIRO_FONT_WEIGHT_NORMAL : CAIRO_FONT_WEIGHT_BOLD;
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
#endif
  cairo_set_font_size(cr, size);
}

void ShowCentred(cairo_t* cr, std::string_view text, double cx, double cy, double squeeze) {
  const std::string s(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, squeeze, 1);
  cairo_move_to(cr, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
  cairo_show_text(cr, s.c_str());
  cairo_restore(cr);
}

double TextWidth(cairo_t* cr, std::string_view text) {
  const std::string s(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

}  // namespace res
