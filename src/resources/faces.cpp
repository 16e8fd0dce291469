// Round faces that show the player's luck: winking, tongue out, grinning, laughing, sad, crying.
// Sections: the pen, eyes and brows, mouths, tears and light, the face.
#include <algorithm>
#include <cmath>
#include <functional>

#include "resources/artwork.h"

namespace res::art {

namespace {

// Paints a round face whose features depend on the mood passed in. Face scales the canvas so that
// the disc has radius 1, paints the shaded disc and its gloss, then picks brows, eyes and mouth in
// a switch. Most feature helpers take a Pen, which carries the cairo context and stroke widths
// already converted to face units. They share the context's current path: each helper builds a
// path and uses it up by filling or stroking, so the next one starts with none. Later shapes cover
// earlier ones, so the order of calls matters.
constexpr Rgb kInk = Hex(0x2D1E14);

// ---- the pen

// Drawing happens in face units: the face is the unit circle, y grows downwards.
struct Pen {
  cairo_t* cr;
  double unit;  // pixels per face unit
  double line;  // feature stroke, in face units
  // Set for a radius above 30 pixels: a 96 x 95 face has 47, a 35 x 34 face 16.5. It adds the
  // glint in the eye, the laugh's row of teeth and further tooth lines.
  bool big;
};

// Draws the path built so far and clears it. The width is in face units, so it grows with the
// scale set in Face.
void Stroke(const Pen& p, double widthScale = 1) {
  SetColor(p.cr, kInk);
  cairo_set_line_width(p.cr, p.line * widthScale);
  cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(p.cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(p.cr);
}

// ---- eyes and brows

void OpenEye(const Pen& p, double x) {
  Ellipse(p.cr, x, -0.25, 0.11, 0.17);
  SetColor(p.cr, kInk);
  cairo_fill(p.cr);
  if (p.big) {
    Ellipse(p.cr, x - 0.035, -0.31, 0.035, 0.045);
    SetColor(p.cr, kWhite);
    cairo_fill(p.cr);
  }
}

// A closed eye: bowed up when happy, down when weeping.
void ClosedEye(const Pen& p, double x, double bow) {
  // With y growing downwards, a positive bow lifts the curve. Its middle moves by three quarters
  // of the bow: 0.2 puts it at -0.35, while -0.12 lets it sag to -0.11.
  cairo_move_to(p.cr, x - 0.16, -0.2);
  cairo_curve_to(p.cr, x - 0.08, -0.2 - bow, x + 0.08, -0.2 - bow, x + 0.16, -0.2);
  Stroke(p);
}

// Brows raised in the middle.
void WorriedBrows(const Pen& p) {
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(p.cr, s * 0.52, -0.44);
    cairo_line_to(p.cr, s * 0.17, -0.56);
  }
  Stroke(p, 0.8);
}

// ---- mouths

void Smile(const Pen& p, double depth) {
  cairo_move_to(p.cr, -0.5, 0.22);
  cairo_curve_to(p.cr, -0.3, 0.22 + depth, 0.3, 0.22 + depth, 0.5, 0.22);
  Stroke(p);
}

void Frown(const Pen& p) {
  cairo_move_to(p.cr, -0.4, 0.56);
  cairo_curve_to(p.cr, -0.2, 0.3, 0.2, 0.3, 0.4, 0.56);
  Stroke(p);
}

void Grin(const Pen& p) {
  cairo_t* cr = p.cr;
  // Filling, clipping and stroking each use up the path, so the mouth is built three times.
  auto mouth = [cr] {
    cairo_move_to(cr, -0.6, 0.1);
    cairo_curve_to(cr, -0.2, 0.2, 0.2, 0.2, 0.6, 0.1);
    cairo_curve_to(cr, 0.48, 0.66, -0.48, 0.66, -0.6, 0.1);
    cairo_close_path(cr);
  };
  mouth();
  SetColor(cr, kWhite);
  cairo_fill(cr);
  cairo_save(cr);
  mouth();
  cairo_clip(cr);
  cairo_move_to(cr, -0.6, 0.3);
  cairo_curve_to(cr, -0.2, 0.38, 0.2, 0.38, 0.6, 0.3);
  // Fewer teeth on the small faces, where thin lines would blur into grey.
  const int teeth = p.big ? 5 : 3;
  // Only the gaps between teeth are drawn: three teeth give lines at -0.2 and 0.2. They run past
  // the lips and the clip trims them.
  for (int i = 1; i < teeth; ++i) {
    const double x = -0.6 + 1.2 * i / teeth;
    cairo_move_to(cr, x, 0.1);
    cairo_line_to(cr, x, 0.7);
  }
  Stroke(p, 0.45);
  cairo_restore(cr);
  mouth();
  Stroke(p, 0.8);
}

// An open mouth: dark inside, the tongue an ellipse clipped by the lips, `inside` drawn last within
// them, then the outline.
void OpenMouth(const Pen& p, const std::function<void()>& mouth, double tongueY, double tongueRx,
               double tongueRy, const std::function<void()>& inside = {}) {
  cairo_t* cr = p.cr;
  mouth();
  SetColor(cr, Hex(0x7A1616));
  cairo_fill(cr);
  cairo_save(cr);
  mouth();
  cairo_clip(cr);
  Ellipse(cr, 0, tongueY, tongueRx, tongueRy);
  SetColor(cr, Hex(0xEF6F7F));
  cairo_fill(cr);
  if (inside) inside();
  // The clip has to go before the outline is stroked, or the outer half of the line would be cut
  // away.
  cairo_restore(cr);
  mouth();
  Stroke(p, 0.8);
}

void OpenLaugh(const Pen& p) {
  cairo_t* cr = p.cr;
  auto mouth = [cr] {
    cairo_move_to(cr, -0.55, 0.1);
    cairo_curve_to(cr, -0.2, 0.16, 0.2, 0.16, 0.55, 0.1);
    cairo_curve_to(cr, 0.5, 0.82, -0.5, 0.82, -0.55, 0.1);
    cairo_close_path(cr);
  };
  auto teeth = [&p, cr] {
    if (!p.big) return;
    cairo_rectangle(cr, -0.6, 0, 1.2, 0.2);
    SetColor(cr, kWhite);
    cairo_fill(cr);
  };
  // The tongue's centre lies below the lower lip, whose middle is at 0.64, so only its top, from
  // 0.52 down, shows inside the clip.
  OpenMouth(p, mouth, 0.72, 0.32, 0.2, teeth);
}

void TongueOut(const Pen& p) {
  cairo_t* cr = p.cr;
  auto tongue = [cr] {
    cairo_move_to(cr, -0.06, 0.36);
    cairo_curve_to(cr, -0.1, 0.9, 0.42, 0.9, 0.34, 0.33);
    cairo_close_path(cr);
  };
  tongue();
  SetColor(cr, Hex(0xF07088));
  cairo_fill_preserve(cr);
  Stroke(p, 0.7);
  cairo_move_to(cr, 0.14, 0.4);
  cairo_line_to(cr, 0.14, 0.58);
  Stroke(p, 0.45);
  // The lips come last to cover the straight upper edge of the tongue.
  cairo_move_to(cr, -0.45, 0.26);
  cairo_curve_to(cr, -0.2, 0.4, 0.2, 0.4, 0.45, 0.26);
  Stroke(p);
}

// A wailing mouth: wide open under a lip arched like a frown.
void Wail(const Pen& p) {
  cairo_t* cr = p.cr;
  auto mouth = [cr] {
    cairo_move_to(cr, -0.42, 0.64);
    cairo_curve_to(cr, -0.36, 0.2, 0.36, 0.2, 0.42, 0.64);
    cairo_curve_to(cr, 0.2, 0.56, -0.2, 0.56, -0.42, 0.64);
    cairo_close_path(cr);
  };
  OpenMouth(p, mouth, 0.66, 0.24, 0.12);
}

// ---- tears and light

// Tears running from the eye down the cheek, widening as they go.
void Stream(cairo_t* cr, double x, double top, double bottom, double width) {
  cairo_move_to(cr, x - width * 0.4, top);
  cairo_curve_to(cr, x - width * 0.6, (top + bottom) / 2, x - width, bottom - width, x - width * 0.8, bottom);
  // Going backwards from M_PI to 0 passes through the downward direction, which rounds off the
  // foot of the stream. The arc starts just where the curve ended, at 0.8 of `width` left of the
  // middle.
  cairo_arc_negative(cr, x, bottom, width * 0.8, M_PI, 0);
  cairo_curve_to(cr, x + width, bottom - width, x + width * 0.6, (top + bottom) / 2, x + width * 0.4, top);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x6AB8F4), 0.9);
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x1E5A9C));
  cairo_set_line_width(cr, 0.02);
  cairo_stroke(cr);
}

// Light from the top left and, on cheerful faces, rosy cheeks.
void Gloss(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, -0.36, -0.56);
  cairo_rotate(cr, -0.55);
  cairo_scale(cr, 0.34, 0.17);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path keeps its tilted, flattened shape after the restore, because cairo stores points
  // already transformed.
  cairo_restore(cr);
  SetColor(cr, kWhite, 0.5);
  cairo_fill(cr);
}

void Cheeks(cairo_t* cr) {
  for (double s : {-1.0, 1.0}) Ellipse(cr, s * 0.6, 0.14, 0.16, 0.1);
  SetColor(cr, Hex(0xF05A64), 0.35);
  cairo_fill(cr);
}

// The point (x, y) is the centre of the round lower end and the tip lies 2.6 r above it. With y
// 0.28 and r 0.07 the drop reaches from 0.098 to 0.35.
void Tear(cairo_t* cr, double x, double y, double r) {
  cairo_move_to(cr, x, y - 2.6 * r);
  cairo_curve_to(cr, x + 0.4 * r, y - 1.4 * r, x + r, y - 0.8 * r, x + r, y);
  cairo_arc(cr, x, y, r, 0, M_PI);
  cairo_curve_to(cr, x - r, y - 0.8 * r, x - 0.4 * r, y - 1.4 * r, x, y - 2.6 * r);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x4FA6F0));
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x1E5A9C));
  cairo_set_line_width(cr, 0.025);
  cairo_stroke(cr);
}

}  // namespace

// ---- the face

Picture Face(Mood mood, Rgb skin, Rgb ground, int width, int height) {
  Canvas c(width, height);
  cairo_t* cr = c.cr();
  const double radius = std::min(width, height) / 2.0 - 0.5;
  // The lower limit keeps lines visible on small faces: radius 16.5 would give 0.99 pixels and
  // gets 1.4, while radius 47 gives 2.82.
  const double outline = std::max(1.4, radius * 0.06);
  const Pen pen{cr, radius, std::max(1.9, radius * 0.1) / radius, radius > 30};

  cairo_translate(cr, width / 2.0, height / 2.0);
  cairo_scale(cr, radius, radius);

  // Drawn in by half the outline, so that the stroke's outer edge falls on the unit circle: 0.97
  // for radius 47.
  const double r = 1 - outline / 2 / radius;
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_pattern_t* shade = cairo_pattern_create_radial(-0.35, -0.4, 0.05, 0, 0, 1);
  const Rgb light = Mix(skin, kWhite, 0.5), edge = Mix(skin, kBlack, 0.12);
  cairo_pattern_add_color_stop_rgb(shade, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(shade, 0.55, skin.r, skin.g, skin.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, edge.r, edge.g, edge.b);
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this only gives up the local one.
  cairo_pattern_destroy(shade);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, outline / radius);
  cairo_stroke(cr);
  Gloss(cr);
  // Rosy cheeks only show on the yellow faces; on green or red they would look like bruises.
  if (mood == Mood::Laughing || (mood == Mood::Winking && pen.big)) Cheeks(cr);

  switch (mood) {
    case Mood::Winking:
      OpenEye(pen, -0.33);
      ClosedEye(pen, 0.33, 0.14);
      Smile(pen, 0.36);
      break;
    case Mood::TongueOut:
      OpenEye(pen, -0.33);
      OpenEye(pen, 0.33);
      TongueOut(pen);
      break;
    case Mood::Grinning:
      OpenEye(pen, -0.33);
      OpenEye(pen, 0.33);
      Grin(pen);
      break;
    case Mood::Laughing:
      ClosedEye(pen, -0.33, 0.2);
      ClosedEye(pen, 0.33, 0.2);
      OpenLaugh(pen);
      break;
    case Mood::Sad:
      WorriedBrows(pen);
      OpenEye(pen, -0.33);
      OpenEye(pen, 0.33);
      Frown(pen);
      break;
    case Mood::Crying:
      WorriedBrows(pen);
      ClosedEye(pen, -0.33, -0.12);
      ClosedEye(pen, 0.33, -0.12);
      // The streams follow the closed eyes so that the water runs over the lids; they end at
      // different heights to look less regular.
      Stream(cr, -0.36, -0.14, 0.42, 0.07);
      Stream(cr, 0.36, -0.14, 0.3, 0.07);
      Wail(pen);
      Tear(cr, -0.66, 0.28, 0.07);
      break;
  }
  return c.Keyed(kMagenta, ground, 0.1);
}

}  // namespace res::art
