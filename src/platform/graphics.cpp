// Drawing on 32-bit pixel surfaces. Sections: font, canvas shapes, canvas text, flood fill, blits, bitmap,
// steps and scale.
#include "graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "text.h"

namespace {
// Pixels are compared by their low 24 bits, so the top byte, which the fills and blits set to
// 0xFF, never decides whether a pixel matches a key colour.
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;
int deviceScale = 1;

// v mod n in [0, n), for negative v too.
int Wrap(long long v, int n) { return int(((v % n) + n) % n); }
// Floor division, for the canvas coordinates left of or above the origin.
long long FloorDiv(long long a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// A vector keeps its room when it shrinks: after a change to a lower scale the pixels of the higher one
// would stay held. Room for more than twice what is needed is let go.
void FitRoom(std::vector<std::uint32_t>& v, std::size_t needed) {
  // Swapping with an empty vector gives the memory back at once, but also drops the contents, so a
  // caller must fill v again afterwards.
  if (v.capacity() > 2 * needed) std::vector<std::uint32_t>().swap(v);
}
}  // namespace

// What a bitmap looked like when it was drawn somewhere: the steps that made it, to be made again at
// any scale, or, where those are not known, its pixels.
struct BitmapLikeness {
  // Steps are const nodes, so holding the newest one keeps the whole chain alive without copying
  // it. The pixels are filled in just when the steps are not known.
  std::shared_ptr<const TBitmap::Step> steps;
  bool known = false;
  int width = 0, height = 0, scale = 1;
  bool transparent = false;
  std::shared_ptr<const std::vector<std::uint32_t>> pixels;

  static std::shared_ptr<const BitmapLikeness> Of(const TBitmap& b);
  void Into(TBitmap& b) const;
};

int plat::DeviceScale() { return deviceScale; }
// A scale outside 1 to 4 becomes 1 and is not clamped to the nearest: 5 gives 1, not 4.
void plat::SetDeviceScale(int s) { deviceScale = s >= 1 && s <= 4 ? s : 1; }
// Rounds down on both sides of zero: at scale 2, device -1 becomes window -1, while plain division
// would give 0 and merge it with the first pixel on screen.
TPoint ToWindowPixels(TPoint d) { return {int(FloorDiv(d.x, deviceScale)), int(FloorDiv(d.y, deviceScale))}; }

// ---- font

void TFont::SetName(const std::string& v) {
  if (v == name_) return;
  name_ = v;
  Changed();
}
void TFont::SetHeight(int v) {
  if (v == height_) return;
  height_ = v;
  Changed();
}
void TFont::SetStyle(TFontStyles v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}
void TFont::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  Changed();
}
void TFont::SetOrientation(int v) {
  if (v == orientation_) return;
  orientation_ = v;
  Changed();
}
// Changed runs once, after every field is copied, so no half-copied font is announced. Unlike the
// setters it also runs when nothing differs.
void TFont::Assign(const TFont& o) {
  name_ = o.name_;
  height_ = o.height_;
  style_ = o.style_;
  color_ = o.color_;
  orientation_ = o.orientation_;
  Changed();
}
// The colour is not part of the spec; TextOut hands it to the text engine separately.
plat::FontSpec TFont::ToFontSpec() const {
  plat::FontSpec s;
  s.name = name_;
  s.height = height_;
  s.bold = (style_ & fsBold) != 0;
  s.italic = (style_ & fsItalic) != 0;
  s.orientation = orientation_;
  return s;
}

// ---- canvas shapes

TCanvas::TCanvas(const Surface& s, TPoint origin, const TRect& clip) { Bind(s, origin, clip); }

// The surface's size is in device pixels, origin and clip are in window pixels: a surface 300 wide
// at scale 2 allows a clip up to 150. s_ is set first because the later lines scale by it. The
// surface's pixel pointer is kept, so a bitmap must bind again whenever its pixel storage or size
// changes, as Rebind does.
void TCanvas::Bind(const Surface& s, TPoint origin, const TRect& clip) {
  surface_ = s;
  s_ = std::max(1, s.scale);
  origin_ = origin;
  clip_ = clip.Intersect({0, 0, s.width / s_, s.height / s_});
  devOrigin_ = {origin.x * s_, origin.y * s_};
  devClip_ = Device(clip_);
}

TRect TCanvas::ClipRect() const { return clip_.Offset(-origin_.x, -origin_.y); }

// Takes device pixels relative to the canvas origin, x2 exclusive. The row and both ends are cut
// to devClip_ before an address is formed, so callers may pass spans that are partly or wholly
// outside, or empty.
void TCanvas::DeviceSpan(int x1, int x2, int y, std::uint32_t px) {
  int sy = y + devOrigin_.y;
  if (sy < devClip_.Top || sy >= devClip_.Bottom) return;
  int a = std::max(x1 + devOrigin_.x, devClip_.Left), b = std::min(x2 + devOrigin_.x, devClip_.Right);
  if (a >= b) return;
  std::fill(At(a, sy), At(b, sy), px);
}

// Repeats one window-pixel row on s_ device rows: at scale 2, x 3 to 5 on row 1 fills device
// columns 6 to 9 on rows 2 and 3.
void TCanvas::Span(int x1, int x2, int y, std::uint32_t px) {
  for (int k = 0; k < s_; ++k) DeviceSpan(x1 * s_, x2 * s_, y * s_ + k, px);
}

// No mixing takes place: px replaces the whole block of one window pixel.
void TCanvas::Blend(int x, int y, std::uint32_t px) { Span(x, x + 1, y, px); }

// d is in device pixels relative to the canvas origin. A brush with a non-empty bitmap paints that
// pattern; otherwise its colour is used.
void TCanvas::FillDevice(const TRect& d) {
  if (Brush.Style == bsClear) return;
  const TBitmap* pat = Brush.Bitmap;
  if (!pat || pat->Empty()) {
    std::uint32_t px = ColorToPixel(Brush.Color);
    for (int y = d.Top; y < d.Bottom; ++y) DeviceSpan(d.Left, d.Right, y, px);
    return;
  }
  // The pattern repeats from the canvas origin, cut at the far edges; a pattern of another scale is
  // stretched to this one's.
  const int ps = pat->Scale(), pw = pat->DeviceWidth(), ph = pat->DeviceHeight();
  TRect s = d.Offset(devOrigin_.x, devOrigin_.y).Intersect(devClip_);
  for (int sy = s.Top; sy < s.Bottom; ++sy) {
    long long cy = sy - devOrigin_.y;
    // With a pattern of scale 1 on a canvas of scale 2, device rows 0 and 1 both read pattern row
    // 0, and row -1 floors to -1, which wraps to the last pattern row. The tiling therefore runs
    // on unbroken across the origin.
    int py = Wrap(ps == s_ ? cy : FloorDiv(cy * ps, s_), ph);
    const std::uint32_t* row = pat->Pixels() + std::size_t(py) * pw;
    std::uint32_t* dst = At(s.Left, sy);
    long long cx = s.Left - devOrigin_.x;
    if (ps != s_) {
      for (int sx = s.Left; sx < s.Right; ++sx, ++cx)
        *dst++ = row[Wrap(FloorDiv(cx * ps, s_), pw)] | 0xFF000000u;
      continue;
    }
    // In runs up to the pattern's edge: a plain loop the compiler vectorises.
    for (int sx = s.Left, px = Wrap(cx, pw); sx < s.Right; px = 0) {
      // The first run may start inside the pattern, the later ones start at column 0. For a
      // pattern 8 wide, starting at column 6 and filling 10 pixels, the runs are 2 and 8 long.
      const int n = std::min(pw - px, s.Right - sx);
      for (int k = 0; k < n; ++k) dst[k] = row[px + k] | 0xFF000000u;
      dst += n;
      sx += n;
    }
  }
}

void TCanvas::FillRect(const TRect& r) {
  const TRect all = clip_.Offset(-origin_.x, -origin_.y);
  // A solid fill over the whole clip makes what was drawn before irrelevant, so the recorded
  // history can start anew here. A clear brush must not count as covering, since the old pixels
  // stay visible through it.
  Record([r](TCanvas& c) { c.FillRect(r); }, Brush.Style == bsSolid && r.Left <= all.Left &&
                                                 r.Top <= all.Top && r.Right >= all.Right &&
                                                 r.Bottom >= all.Bottom);
  FillWithBrush(r);
  ChangedAt(r);
}

void TCanvas::Plot(int x, int y) {
  int w = std::max(1, Pen.Width);
  // The dot is a square of w pixels with w / 2 of them before the point: at x = 5 a width of 3
  // covers 4 to 6, a width of 2 covers 4 and 5.
  int x0 = x - w / 2, y0 = y - w / 2;
  std::uint32_t px = ColorToPixel(Pen.Color);
  for (int yy = y0; yy < y0 + w; ++yy) Span(x0, x0 + w, yy, px);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Record([=](TCanvas& c) { c.Rectangle(x1, y1, x2, y2); });
  int pw = Pen.Style == psClear ? 0 : std::max(1, Pen.Width);
  // A wide pen is centred on the outline, which runs along x1, x2 - 1, y1 and y2 - 1.
  int oL = x1 - pw / 2, oT = y1 - pw / 2;
  // With x1 = 10, x2 = 20 and a pen of 3, oL is 9 and oR is 21: the left side covers 9 to 11,
  // centred on 10, and the right side 18 to 20, centred on 19.
  int oR = x2 - 1 + pw - pw / 2, oB = y2 - 1 + pw - pw / 2;
  // Without a pen there is no outline to leave room for, so the brush fills right up to x2 and y2,
  // both exclusive.
  if (pw == 0) {
    oL = x1, oT = y1, oR = x2, oB = y2;
  }
  FillWithBrush({oL + pw, oT + pw, oR - pw, oB - pw});
  if (pw > 0) {
    std::uint32_t px = ColorToPixel(Pen.Color);
    for (int y = oT; y < oB; ++y) {
      if (y < oT + pw || y >= oB - pw) {
        Span(oL, oR, y, px);
      } else {
        // The limits on the two sides matter when x2 <= x1: the outline is then narrower than the
        // pen, and a full side would stick out beyond it.
        Span(oL, std::min(oL + pw, oR), y, px);
        Span(std::max(oR - pw, oL), oR, y, px);
      }
    }
  }
  ChangedAt({oL, oT, oR, oB});
}

namespace {
// Is the centre of pixel (px, py) inside the rectangle [l, r) x [t, b) with elliptic corners of radii rx, ry?
bool InsideRounded(int px, int py, int l, int t, int r, int b, double rx, double ry) {
  // Tests the pixel's centre, not its corner, which keeps opposite corners symmetric.
  double x = px + 0.5, y = py + 0.5;
  if (x < l || x > r || y < t || y > b) return false;
  if (rx <= 0 || ry <= 0) return true;
  // Picks the nearest point of the inner box spanned by the corner centres; along the straight
  // sides the distance in that direction is 0. The radii must not exceed half the sides, or the
  // clamp's limits would cross. In a 10 by 10 box with radii 5, pixel (0, 0) gives 0.81 + 0.81 =
  // 1.62 and is outside, while (0, 4) gives 0.81 + 0.01 = 0.82 and is inside.
  double cx = std::clamp(x, l + rx, r - rx), cy = std::clamp(y, t + ry, b - ry);
  double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}
}  // namespace

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  Record([=](TCanvas& c) { c.RoundRect(x1, y1, x2, y2, w, h); });
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  int pw = Pen.Style == psClear ? 0 : std::max(1, Pen.Width);
  // w and h are the full width and height of the corner ellipse; capping them at the sides keeps
  // each radius within half a side, as InsideRounded needs.
  double rx = std::min(w, x2 - x1) / 2.0, ry = std::min(h, y2 - y1) / 2.0;
  std::uint32_t pen = ColorToPixel(Pen.Color);
  bool fill = Brush.Style != bsClear;
  // Traced in window pixels like every outline the controls draw, so their corners keep their pixels.
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      if (!InsideRounded(x, y, x1, y1, x2, y2, rx, ry)) continue;
      // The pen's ring is what lies in the outer shape but not in this one shrunk by pw, so here
      // the pen stays within the bounds, unlike in Rectangle. With pw 0 both shapes are the same
      // and no pen pixel is drawn; with a pen wider than half the shape the inner one is empty and
      // all of it is pen.
      bool inner = InsideRounded(x, y, x1 + pw, y1 + pw, x2 - pw, y2 - pw, std::max(0.0, rx - pw),
                                 std::max(0.0, ry - pw));
      if (!inner) {
        Blend(x, y, pen);
      } else if (fill) {
        // Going through the brush pixel by pixel keeps a pattern aligned to the canvas origin
        // inside the curved edge.
        FillWithBrush({x, y, x + 1, y + 1});
      }
    }
  }
  ChangedAt({x1, y1, x2, y2});
}

// Corners as wide and high as the shape itself meet in the middle, which leaves an ellipse. It is
// recorded as the RoundRect it calls.
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) { RoundRect(x1, y1, x2, y2, x2 - x1, y2 - y1); }

void TCanvas::LineTo(int x, int y) {
  // Must come before penPos_ moves: Record saves the pen position, and a replay starts the line
  // from there.
  Record([=](TCanvas& c) { c.LineTo(x, y); });
  // The pen's dots reach half its width beyond the line's ends.
  const int pw = std::max(1, Pen.Width);
  const TRect touched{std::min(x, penPos_.x) - pw, std::min(y, penPos_.y) - pw,
                      std::max(x, penPos_.x) + pw + 1, std::max(y, penPos_.y) + pw + 1};
  if (Pen.Style != psClear) {
    int x0 = penPos_.x, y0 = penPos_.y;
    int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    // Integer line stepping, where err decides whether to step in x, in y or in both. The end
    // point is not plotted. From (0, 0) to (3, 1), err starts at 2 and the dots are (0, 0), (1, 0)
    // and (2, 1).
    while (!(x0 == x && y0 == y)) {
      Plot(x0, y0);
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  // The position moves to the end even when a clear pen drew nothing, so a following LineTo
  // continues from here.
  penPos_ = {x, y};
  ChangedAt(touched);
}

TColor TCanvas::Pixel(int x, int y) const {
  // A window pixel reads as the top-left device pixel of its block.
  int sx = x * s_ + devOrigin_.x, sy = y * s_ + devOrigin_.y;
  // Outside the clip nothing is read from memory and the answer is black.
  if (!devClip_.Contains(sx, sy)) return clBlack;
  return PixelToColor(surface_.pixels[sy * surface_.stride + sx]);
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  Record([=](TCanvas& cv) { cv.SetPixel(x, y, c); });
  Blend(x, y, ColorToPixel(c));
  ChangedAt({x, y, x + 1, y + 1});
}

// ---- canvas text

TPoint TCanvas::TextExtent(const std::string& text) {
  auto& eng = plat::TextEngine::Get();
  plat::FontSpec f = Font.ToFontSpec();
  // The width runs along the text and the height across it, whatever the font's orientation, in
  // window pixels.
  return {eng.Width(f, Utf8ToU32(text)), eng.Metrics(f).height};
}
int TCanvas::TextWidth(const std::string& text) { return TextExtent(text).x; }
int TCanvas::TextHeight(const std::string& text) { return TextExtent(text).y; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  Record([=](TCanvas& c) { c.TextOut(x, y, text); });
  auto& eng = plat::TextEngine::Get();
  plat::FontSpec f = Font.ToFontSpec();
  std::u32string t = Utf8ToU32(text);
  int w = eng.Width(f, t), h = eng.Metrics(f).height;
  if (Brush.Style == bsSolid) {
    // At orientation 900 the text runs upwards from y, so width and height change places: a text
    // 40 long and 12 high at (5, 50) gets the cell x 5 to 17, y 10 to 50.
    TRect cell = f.orientation == 900 ? TRect{x, y - w, x + h, y} : Bounds(x, y, w, h);
    std::uint32_t px = ColorToPixel(Brush.Color);
    for (int yy = cell.Top; yy < cell.Bottom; ++yy) Span(cell.Left, cell.Right, yy, px);
  }
  eng.Draw(surface_.pixels, surface_.stride, devClip_, x * s_ + devOrigin_.x, y * s_ + devOrigin_.y, f, t,
           ColorToPixel(Font.Color()) & kRgbMask, s_);
  penPos_ = {x + w, y};
  Changed();
}

// ---- flood fill

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
  StepTrace reads;
  // Marks the step as depending on the pixels already there, so that AddStep does not remove an
  // earlier picture this fill may have followed.
  reads.reads = true;
  Record([=](TCanvas& c) { c.FloodFill(x, y, color, style); }, false, reads);
  // In device pixels: what the fill meets at the start is what it follows.
  int sx = x * s_ + devOrigin_.x, sy = y * s_ + devOrigin_.y;
  if (!devClip_.Contains(sx, sy)) return;
  std::uint32_t key = ColorToPixel(color) & kRgbMask;
  std::uint32_t fillPx = ColorToPixel(Brush.Color);
  // fsSurface spreads over pixels of the key colour; the other style spreads over everything up to
  // the key colour, which acts as a border.
  auto fillable = [&](int px, int py) {
    std::uint32_t v = surface_.pixels[py * surface_.stride + px] & kRgbMask;
    return style == fsSurface ? v == key : v != key;
  };
  if (!fillable(sx, sy)) return;
  if (style == fsSurface && (fillPx & kRgbMask) == key) return;  // nothing would change
  // Mark visited separately so that fsBorder with the brush colour still terminates.
  int w = devClip_.Width(), h = devClip_.Height();
  std::vector<std::uint8_t> seen(std::size_t(w) * h, 0);
  auto idx = [&](int px, int py) { return std::size_t(py - devClip_.Top) * w + (px - devClip_.Left); };
  std::vector<TPoint> stack{{sx, sy}};
  while (!stack.empty()) {
    TPoint p = stack.back();
    stack.pop_back();
    // A pixel can be stacked several times, from the rows above and below, before its turn comes;
    // the copies are dropped here.
    if (seen[idx(p.x, p.y)] || !fillable(p.x, p.y)) continue;
    // Widens the pixel to the whole run on its row, so that a run is painted at once and just its
    // neighbours above and below are stacked.
    int l = p.x, r = p.x;
    while (l > devClip_.Left && !seen[idx(l - 1, p.y)] && fillable(l - 1, p.y)) --l;
    while (r + 1 < devClip_.Right && !seen[idx(r + 1, p.y)] && fillable(r + 1, p.y)) ++r;
    for (int i = l; i <= r; ++i) {
      seen[idx(i, p.y)] = 1;
      surface_.pixels[p.y * surface_.stride + i] = fillPx;
    }
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < devClip_.Top || ny >= devClip_.Bottom) continue;
      for (int i = l; i <= r; ++i)
        if (!seen[idx(i, ny)] && fillable(i, ny)) stack.push_back({i, ny});
    }
  }
  Changed();
}

// ---- blits

namespace {
// Which pixels of bm a transparent draw leaves out, as a hash; never 0, which stands for none.
std::uint64_t MaskHash(const TBitmap& bm) {
  const std::uint32_t key = ColorToPixel(bm.TransparentColor()) & kRgbMask;
  // The size goes into the start value, so pictures with the same sequence of left-out pixels but
  // different dimensions are told apart. Each pixel then adds one bit, left out or not; its colour
  // has no influence.
  std::uint64_t h =
      1469598103934665603ull ^ std::uint64_t(bm.DeviceWidth()) << 32 ^ std::uint64_t(bm.DeviceHeight());
  const std::uint32_t* px = bm.Pixels();
  for (std::size_t i = 0, n = std::size_t(bm.DeviceWidth()) * bm.DeviceHeight(); i < n; ++i)
    h = (h ^ std::uint64_t((px[i] & kRgbMask) == key)) * 1099511628211ull;
  return h | 1;
}
}  // namespace

void TCanvas::Blit(const TRect& r, const TBitmap& bm, bool transparent) {
  if (bm.Empty() || r.Empty()) return;
  // In device pixels; a bitmap of another scale (a pixel table) is stretched, into exact blocks.
  const TRect dst = Device(r);
  // dst stays uncut while s is the visible part; the source position is always worked out from
  // dst, so clipping does not shift or rescale the picture.
  TRect s = dst.Offset(devOrigin_.x, devOrigin_.y).Intersect(devClip_);
  if (s.Empty()) return;
  std::uint32_t key = ColorToPixel(bm.TransparentColor()) & kRgbMask;
  const int bw = bm.DeviceWidth(), bh = bm.DeviceHeight();
  int dw = dst.Width(), dh = dst.Height();
  // Sizes are compared in device pixels: a bitmap of scale 1 drawn at its own window size on a
  // canvas of scale 2 counts as stretched.
  const bool stretch = dw != bw || dh != bh;
  for (int sy = s.Top; sy < s.Bottom; ++sy) {
    int ty = sy - devOrigin_.y - dst.Top;
    // Takes the nearest source row at or before the exact position: with 10 rows drawn on 20, rows
    // 0 and 1 read row 0 and row 19 reads row 9. The 64-bit product cannot overflow before the
    // division.
    int by = stretch ? int(std::int64_t(ty) * bh / dh) : ty;
    const std::uint32_t* row = bm.Pixels() + std::size_t(by) * bw;
    std::uint32_t* out = At(s.Left, sy);
    int tx0 = s.Left - devOrigin_.x - dst.Left;
    if (!stretch) {
      // Unconditional stores keep these loops vectorisable: most of a frame is pictures.
      const std::uint32_t* in = row + tx0;
      const int n = s.Width();
      if (transparent) {
        for (int i = 0; i < n; ++i) out[i] = (in[i] & kRgbMask) == key ? out[i] : in[i] | 0xFF000000u;
      } else {
        for (int i = 0; i < n; ++i) out[i] = in[i] | 0xFF000000u;
      }
      continue;
    }
    for (int i = 0; i < s.Width(); ++i) {
      int tx = tx0 + i;
      int bx = int(std::int64_t(tx) * bw / dw);
      std::uint32_t v = row[bx];
      if (transparent && (v & kRgbMask) == key) continue;
      out[i] = v | 0xFF000000u;
    }
  }
}

void TCanvas::Draw(int x, int y, const TBitmap& bm) { Draw(x, y, bm, bm.Transparent()); }

void TCanvas::Draw(int x, int y, const TBitmap& bm, bool transparent) {
  if (owner_) {
    // A likeness of a bitmap without known steps copies all its pixels, so it is made just when
    // the step will really be kept. Otherwise an empty function goes to Record, which then marks
    // the owner's history as unknown, unless a replay is running.
    const bool keep = Records();
    StepTrace t;
    // The rectangle and the outline let AddStep find an older picture that this one hides. Mask 0
    // says that no pixel is left out.
    if (keep && !bm.Empty()) t = {Bounds(x, y, bm.Width(), bm.Height()), transparent ? MaskHash(bm) : 0};
    // The step keeps what bm looks like now, so later changes to bm or its destruction do not
    // alter a replay.
    Record(keep ? [x, y, like = BitmapLikeness::Of(bm), transparent](TCanvas& c) {
      TBitmap b;
      like->Into(b);
      c.Draw(x, y, b, transparent);
    } : std::function<void(TCanvas&)>(),
           false, t);
  }
  Blit(Bounds(x, y, bm.Width(), bm.Height()), bm, transparent);
  ChangedAt(Bounds(x, y, bm.Width(), bm.Height()));
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bm) { StretchDraw(r, bm, bm.Transparent()); }

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bm, bool transparent) {
  if (owner_)
    Record(Records() ? [r, like = BitmapLikeness::Of(bm), transparent](TCanvas& c) {
      TBitmap b;
      like->Into(b);
      c.StretchDraw(r, b, transparent);
    } : std::function<void(TCanvas&)>());
  Blit(r, bm, transparent);
  ChangedAt(r);
}

// ---- bitmap

namespace {
// Every bitmap alive, for a change of scale.
std::unordered_set<TBitmap*>& Bitmaps() {
  static auto* all = new std::unordered_set<TBitmap*>;  // outlives bitmaps of static storage
  return *all;
}
}  // namespace

TBitmap::TBitmap() : scale_(plat::DeviceScale()) {
  // The callback and the list of live bitmaps both hold this object's address; the destructor
  // takes it off the list.
  canvas_.OnChange = [this] { Changed(canvas_.LastChange()); };
  canvas_.owner_ = this;
  Bitmaps().insert(this);
}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() { Bitmaps().erase(this); }

void TBitmap::Rebind() {
  Surface s{pixels_.data(), DeviceWidth(), DeviceHeight(), DeviceWidth(), scale_};
  canvas_.Bind(s, {0, 0}, {0, 0, width_, height_});
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) return;
  // Has to run before the size changes, as Empty() must see the old one. Sizing an empty bitmap
  // starts a new history, since there is nothing earlier to keep.
  AddStep([width, height](TBitmap& b) { b.SetSize(width, height); }, Empty());
  const int dw = width * scale_, dh = height * scale_, ow = DeviceWidth();
  // New area is opaque white and the top-left overlap is kept. From 10 by 10 to 15 by 8 at scale
  // 2, 20 device columns on 16 rows are copied.
  std::vector<std::uint32_t> px(std::size_t(dw) * dh, 0xFFFFFFFFu);
  for (int y = 0; y < std::min(dh, DeviceHeight()); ++y)
    std::memcpy(&px[std::size_t(y) * dw], &pixels_[std::size_t(y) * ow],
                sizeof(std::uint32_t) * std::size_t(std::min(dw, ow)));
  pixels_.swap(px);
  width_ = width;
  height_ = height;
  Rebind();
  Changed();
}

void TBitmap::SetScale(int s) {
  s = std::max(1, s);
  // Pins the bitmap to its own scale, even when s is the present one: plat::Rescale then passes it
  // over. TForm relies on this for its frame and sets the scale itself.
  fixedScale_ = true;
  if (s == scale_) return;
  scale_ = s;
  FitRoom(pixels_, std::size_t(DeviceWidth()) * DeviceHeight());
  pixels_.assign(std::size_t(DeviceWidth()) * DeviceHeight(), 0xFFFFFFFFu);
  const int w = width_, h = height_;
  // The contents are lost to white, so the history is cut down to the one step that produces a
  // white bitmap of this size.
  AddStep([w, h](TBitmap& b) { b.SetSize(w, h); }, true);
  Rebind();
  Changed();
}

void TBitmap::SetTransparent(bool t) {
  if (t == transparent_) return;
  transparent_ = t;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (Empty()) return clBlack;
  // The bottom-left pixel sets the transparent colour, so drawing over that corner changes what a
  // transparent draw leaves out.
  return PixelToColor(PixelAt(0, DeviceHeight() - 1));
}

void TBitmap::Assign(const TBitmap& o) {
  if (&o == this) return;
  // Empties pixels_ when its room is too large, which is harmless here because self-assignment has
  // already returned.
  FitRoom(pixels_, o.pixels_.size());
  pixels_ = o.pixels_;
  width_ = o.width_;
  height_ = o.height_;
  scale_ = o.scale_;
  transparent_ = o.transparent_;
  // During a replay the step being run already stands for this content, and Remake is still
  // walking the present chain, so the history must stay as it is.
  if (!replaying_) {
    steps_ = o.steps_;
    known_ = o.known_;
  }
  Rebind();
  Changed();
}

void TBitmap::LoadPixels(int width, int height, const std::uint32_t* pixels, int scale) {
  // Raw pixels cannot be made again at another scale, so the history is dropped and Remake has to
  // stretch them.
  Unknown();
  scale_ = std::max(1, scale);
  FitRoom(pixels_, std::size_t(width) * scale_ * height * scale_);
  // Width and height are in window pixels, the array in device pixels: 4 by 3 at scale 2 needs 8 *
  // 6 = 48 entries.
  pixels_.assign(pixels, pixels + std::size_t(width) * scale_ * height * scale_);
  for (auto& p : pixels_) p |= 0xFF000000u;
  width_ = width;
  height_ = height;
  Rebind();
  Changed();
}

// ---- steps and scale

struct TCanvas::State {
  TPen pen;
  TBrush brush;
  TFont font;
  TPoint penPos;
};

struct TBitmap::Step {
  // Each step points to the one before it, so bitmaps and likenesses can share a common past. A
  // step is never changed once made.
  std::shared_ptr<const Step> before;
  std::function<void(TBitmap&)> run;
  StepTrace trace;
};

void TBitmap::AddStep(std::function<void(TBitmap&)> step, bool fresh, StepTrace trace) {
  // Within a replay the outer step covers whatever is drawn. After an unknown change a further
  // step would have no base to stand on, so just a fresh one can begin a history again.
  if (replaying_ || (!fresh && !known_)) return;
  std::shared_ptr<const Step> base = fresh ? nullptr : steps_;
  // A picture laid where one of the same outline lay (a card on its row) hides it wholly: the older is
  // dropped, or a table played on for hours would keep every card it ever held.
  if (!trace.drawn.Empty()) {
    std::vector<const Step*> after;
    const Step* hidden = nullptr;
    // Searches from the newest step back and stops at one that reads pixels, because its result
    // may depend on everything beneath it. An opaque picture hides any picture in the same
    // rectangle, a transparent one just a picture with the same mask.
    for (const Step* p = base.get(); p && !p->trace.reads; p = p->before.get()) {
      if (p->trace.drawn == trace.drawn && (trace.mask == 0 || p->trace.mask == trace.mask)) {
        hidden = p;
        break;
      }
      after.push_back(p);
    }
    if (hidden) {
      // The steps after the hidden one are linked anew onto its predecessor, as copies, since
      // others may share the old nodes. With steps S, A, T and a new B in A's place, the chain
      // becomes S, T, B. The old chain stays alive through steps_ until the end, so the raw
      // pointers hold.
      base = hidden->before;
      for (auto it = after.rbegin(); it != after.rend(); ++it)
        base = std::make_shared<const Step>(Step{base, (*it)->run, (*it)->trace});
    }
  }
  steps_ = std::make_shared<const Step>(Step{std::move(base), std::move(step), trace});
  known_ = true;
}

void TBitmap::Unknown() {
  if (replaying_) return;
  steps_.reset();
  known_ = false;
}

void TBitmap::RunStep(std::function<void(TBitmap&)> step, bool fresh, StepTrace trace) {
  // A counter and not a flag, because steps can run steps. Drawing inside the call is not
  // recorded; the call as a whole is, unless an outer one is still running.
  ++replaying_;
  step(*this);
  --replaying_;
  AddStep(std::move(step), fresh, trace);
  Changed();
}

// The step becomes the whole history, and a remake starts it on a 0 by 0 bitmap, so make must set
// the size itself.
void TBitmap::MakeWith(std::function<void(TBitmap&)> make) { RunStep(std::move(make), true, {}); }
void TBitmap::Apply(std::function<void(TBitmap&)> step) {
  StepTrace t;
  // The function may look at what is already drawn, so the step is treated as reading.
  t.reads = true;
  RunStep(std::move(step), false, t);
}

void TBitmap::Remake() {
  const int s = fixedScale_ ? scale_ : plat::DeviceScale();
  if (!known_) {
    // Block by block from the old pixels: the size stays, the sharpness cannot come back.
    const int os = scale_;
    if (s == os) return;
    // Each new device pixel takes the nearest old one: from scale 2 to 3, columns 0, 1 and 2 read
    // old columns 0, 0 and 1.
    std::vector<std::uint32_t> px(std::size_t(width_ * s) * std::size_t(height_ * s));
    for (int y = 0; y < height_ * s; ++y)
      for (int x = 0; x < width_ * s; ++x)
        px[std::size_t(y) * std::size_t(width_ * s) + std::size_t(x)] =
            pixels_[std::size_t(y * os / s) * std::size_t(width_ * os) + std::size_t(x * os / s)];
    pixels_.swap(px);
    scale_ = s;
    Rebind();
    Changed();
    return;
  }
  std::vector<const Step*> order;
  // The chain runs from newest to oldest and is replayed in reverse. Raw pointers are enough, as
  // steps_ does not change while replaying_ is set.
  for (const Step* p = steps_.get(); p; p = p->before.get()) order.push_back(p);
  const bool transparent = transparent_;
  // Each recorded drawing step restores its own pen, brush, font and position, so the caller's
  // settings are put aside and given back after the replay.
  const TCanvas::State user = canvas_.Save();
  ++replaying_;
  std::vector<std::uint32_t>().swap(pixels_);  // the old scale's pixels go before the new ones are made
  // From size 0 the first SetSize in the history takes effect; at the old size it would return
  // early and leave no pixels.
  width_ = height_ = 0;
  scale_ = s;
  Rebind();
  for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->run(*this);
  --replaying_;
  canvas_.Restore(user);
  transparent_ = transparent;
  Changed();
}

std::shared_ptr<const BitmapLikeness> BitmapLikeness::Of(const TBitmap& b) {
  auto l = std::make_shared<BitmapLikeness>();
  l->known = b.known_;
  l->steps = b.steps_;
  l->width = b.width_;
  l->height = b.height_;
  l->scale = b.scale_;
  l->transparent = b.transparent_;
  // A known history is enough to make the picture again, so its pixels are not copied.
  if (!b.known_) l->pixels = std::make_shared<const std::vector<std::uint32_t>>(b.pixels_);
  return l;
}

void BitmapLikeness::Into(TBitmap& b) const {
  if (known) {
    b.steps_ = steps;
    b.known_ = true;
    // Replays the shared steps at the scale b is to have, which makes the picture sharp at the
    // present device scale. The unknown case below keeps the scale the pixels were taken at.
    b.Remake();
  } else {
    b.LoadPixels(width, height, pixels->data(), scale);
  }
  // Comes last because Remake puts back the flag b had before.
  b.SetTransparent(transparent);
}

TCanvas::State TCanvas::Save() const {
  State s;
  s.pen = Pen;
  s.brush = Brush;
  s.font.Assign(Font);
  s.penPos = penPos_;
  return s;
}

void TCanvas::Restore(const State& s) {
  Pen = s.pen;
  Brush = s.brush;
  Font.Assign(s.font);
  penPos_ = s.penPos;
}

bool TCanvas::Records() const { return owner_ && owner_->keepSteps_ && !owner_->replaying_; }

void TCanvas::Record(std::function<void(TCanvas&)> op, bool coversAll, StepTrace trace) {
  // Every drawing method calls this before it draws, so the state saved below is the one the
  // drawing starts with. A canvas without an owning bitmap keeps no history.
  if (!owner_ || owner_->replaying_) return;
  if (!owner_->keepSteps_ || !op) {
    // One drawing that cannot be repeated makes the whole history useless, so from here on the
    // pixels themselves are what counts.
    owner_->Unknown();
    return;
  }
  State now = Save();
  std::shared_ptr<const BitmapLikeness> pattern;
  // The brush refers to a bitmap owned elsewhere that may change or be gone by the time of a
  // replay, so its likeness is kept and the pointer cleared.
  if (now.brush.Bitmap) pattern = BitmapLikeness::Of(*now.brush.Bitmap);
  now.brush.Bitmap = nullptr;
  // Over the whole bitmap nothing before counts but its size.
  const int w = coversAll ? owner_->width_ : 0, h = coversAll ? owner_->height_ : 0;
  owner_->AddStep(
      [now = std::move(now), pattern, op = std::move(op), w, h](TBitmap& b) {
        // A covering step replaces the history, the sizing step included, so it has to bring the
        // size itself; for other steps w is 0 and the size is left alone.
        if (w > 0) b.SetSize(w, h);
        TBitmap tile;
        TCanvas& c = b.Canvas();
        c.Restore(now);
        if (pattern) {
          pattern->Into(tile);
          c.Brush.Bitmap = &tile;
        }
        op(c);
        // The tile ends with this call while the canvas lives on, so the brush must not keep
        // pointing to it.
        c.Brush.Bitmap = nullptr;
      },
      coversAll, trace);
}

std::size_t plat::BitmapBytes() {
  std::size_t bytes = 0;
  // Counts the room held, not the pixels in use, so spare room left after shrinking shows up too.
  // Pixels kept in likenesses are not included.
  for (const TBitmap* b : Bitmaps()) bytes += b->pixels_.capacity() * sizeof(std::uint32_t);
  return bytes;
}

void plat::Rescale(int s) {
  // Comes first because Remake and the bitmaps made during a replay take their scale from it.
  SetDeviceScale(s);
  // A bitmap made again makes others for a moment: the list is taken first.
  const std::vector<TBitmap*> all(Bitmaps().begin(), Bitmaps().end());
  for (TBitmap* b : all)
    if (!b->fixedScale_ && b->scale_ != DeviceScale()) b->Remake();
}
