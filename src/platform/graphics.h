// Pixels and drawing without a window: TFont, TPen, TBrush, TCanvas, TBitmap.
// A canvas draws on a 32-bit pixel surface: a bitmap's own, or the window's back buffer while a control
// paints. Sections: the device scale, fonts, pens and brushes, the canvas, the bitmap.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "palette.h"
#include "types.h"

// ---- the device scale

namespace plat {
struct FontSpec;
// Device pixels per window pixel: new bitmaps and the window take it.
int DeviceScale();
void SetDeviceScale(int s);  // 1..4; anything else gives 1
// The device scale becomes s, and every bitmap that follows it is made again at s from the steps that
// made it (a bitmap whose steps are not known is enlarged or reduced, block by block).
void Rescale(int s);
// The room every bitmap's pixels take, in bytes.
std::size_t BitmapBytes();
}  // namespace plat
// Device pixels of the screen or the window to window pixels, rounding down.
TPoint ToWindowPixels(TPoint device);

// ---- fonts

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2 };
using TFontStyles = unsigned;

class TFont {
 public:
  const std::string& Name() const { return name_; }
  int Height() const { return height_; }  // pixel em size
  TFontStyles Style() const { return style_; }
  TColor Color() const { return color_; }
  int Orientation() const { return orientation_; }  // tenths of a degree: 0 or 900
  void SetName(const std::string& v);
  void SetHeight(int v);
  void SetStyle(TFontStyles v);
  void SetColor(TColor v);
  void SetOrientation(int v);
  void Assign(const TFont& o);
  plat::FontSpec ToFontSpec() const;

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::string name_ = "Arial";
  int height_ = 16;
  TFontStyles style_ = 0;
  TColor color_ = clBlack;
  int orientation_ = 0;
};

// ---- pens and brushes

enum class TPenStyle { psSolid, psClear };
using enum TPenStyle;
enum class TBrushStyle { bsSolid, bsClear };
using enum TBrushStyle;
enum class TFillStyle { fsSurface, fsBorder };
using enum TFillStyle;

class TBitmap;
struct BitmapLikeness;
// What a step of a bitmap's making leaves on it, so that steps a later one hides can be dropped.
struct StepTrace {
  TRect drawn;             // a picture drawn there, not stretched (empty: none)
  std::uint64_t mask = 0;  // which of its pixels show, as a hash (0: all of them)
  bool reads = false;      // what the step draws depends on the pixels before it
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  const TBitmap* Bitmap = nullptr;  // a pattern, tiled from the canvas origin
};

// ---- the canvas

// Where a canvas draws: pixels 0xAARRGGBB with a stride in pixels; width, height and stride count
// device pixels, `scale` of them to a window pixel each way.
struct Surface {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;
  int scale = 1;
};

class TCanvas {
 public:
  struct State;
  TCanvas() = default;
  // A canvas on `s` whose (0, 0) lies at `origin` of the surface, limited to `clip` (surface coordinates in
  // window pixels). Everything a canvas is told or tells is in window pixels; it draws in device pixels.
  TCanvas(const Surface& s, TPoint origin, const TRect& clip);
  void Bind(const Surface& s, TPoint origin, const TRect& clip);

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // The drawable area in canvas coordinates.
  TRect ClipRect() const;

  void FillRect(const TRect& r);
  void Rectangle(int x1, int y1, int x2, int y2);
  void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
  void Ellipse(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  void LineTo(int x, int y);  // the end point is not drawn
  TPoint PenPos() const { return penPos_; }
  void TextOut(int x, int y, const std::string& text);
  TPoint TextExtent(const std::string& text);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  void FloodFill(int x, int y, TColor color, TFillStyle style);
  void Draw(int x, int y, const TBitmap& bm);  // leaves out the transparent colour when bm is transparent
  void Draw(int x, int y, const TBitmap& bm, bool transparent);
  void StretchDraw(const TRect& r, const TBitmap& bm);
  void StretchDraw(const TRect& r, const TBitmap& bm, bool transparent);
  TColor Pixel(int x, int y) const;  // clBlack outside
  void SetPixel(int x, int y, TColor c);

  void Lock() { ++locks_; }
  void Unlock() {
    if (locks_ > 0) --locks_;
  }
  int LockCount() const { return locks_; }

  // Called after every drawing operation (an image repaints its control).
  std::function<void()> OnChange;
  // What the last drawing operation may have touched, in surface coordinates.
  const TRect& LastChange() const { return change_; }

 private:
  void Changed() { Changed(clip_); }
  // `r` in surface coordinates; what lies outside the clip cannot have changed.
  void Changed(const TRect& r) {
    change_ = r.Intersect(clip_);
    if (OnChange) OnChange();
  }
  void ChangedAt(const TRect& canvasRect) { Changed(canvasRect.Offset(origin_.x, origin_.y)); }
  // On a bitmap's canvas: the operation becomes one of the steps that made the bitmap.
  void Record(std::function<void(TCanvas&)> op, bool coversAll = false, StepTrace trace = {});
  bool Records() const;
  State Save() const;
  void Restore(const State& s);
  void Blend(int x, int y, std::uint32_t px);                    // canvas coordinates, clipped
  void Span(int x1, int x2, int y, std::uint32_t px);            // [x1, x2), canvas coordinates, clipped
  void DeviceSpan(int x1, int x2, int y, std::uint32_t px);      // the same in device pixels of the canvas
  void FillWithBrush(const TRect& r) { FillDevice(Device(r)); }  // canvas coordinates
  void FillDevice(const TRect& d);                               // device pixels of the canvas
  void Plot(int x, int y);  // a pen dot of the pen's width centred on (x, y)
  void Blit(const TRect& dst, const TBitmap& bm, bool transparent);
  std::uint32_t* At(int sx, int sy) { return surface_.pixels + sy * surface_.stride + sx; }
  TRect Device(const TRect& r) const { return {r.Left * s_, r.Top * s_, r.Right * s_, r.Bottom * s_}; }

  Surface surface_;
  TPoint origin_;
  TRect clip_;  // surface coordinates
  int s_ = 1;
  TPoint devOrigin_;  // origin_ and clip_ in device pixels
  TRect devClip_;
  TRect change_;
  TPoint penPos_;
  int locks_ = 0;
  TBitmap* owner_ = nullptr;  // the bitmap whose canvas this is
  friend class TBitmap;
};

// ---- the bitmap

class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  ~TBitmap();
  int Width() const { return width_; }  // window pixels
  int Height() const { return height_; }
  // Device pixels per window pixel: the layer's scale, followed when it changes; once set here, fixed (1
  // for a table of pixels drawn as blocks).
  int Scale() const { return scale_; }
  void SetScale(int s);  // the pixels start white again
  int DeviceWidth() const { return width_ * scale_; }
  int DeviceHeight() const { return height_ * scale_; }
  void SetSize(int width, int height);  // new pixels are white
  void SetWidth(int w) { SetSize(w, height_); }
  void SetHeight(int h) { SetSize(width_, h); }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t);
  // The colour left out when drawn transparently: the bottom-left pixel's.
  TColor TransparentColor() const;

  TCanvas& Canvas() { return canvas_; }
  void Assign(const TBitmap& o);
  // `make` draws the whole bitmap at its scale; it is run now, and again whenever the scale changes.
  void MakeWith(std::function<void(TBitmap&)> make);
  // One more step on what is there (a mirror, say), in any scale's pixels; run again with the others.
  void Apply(std::function<void(TBitmap&)> step);
  // Whether what its canvas draws is kept as steps to draw again at another scale (pictures the game
  // draws on); without, the canvas's work is redrawn by its owner or enlarged block by block.
  void SetKeepSteps(bool on) { keepSteps_ = on; }
  // Copies raw 0xAARRGGBB pixels (row after row) into a bitmap of that size in window pixels, holding
  // width * scale x height * scale device pixels.
  void LoadPixels(int width, int height, const std::uint32_t* pixels, int scale = 1);

  // The device pixels, DeviceWidth() a row.
  const std::uint32_t* Pixels() const { return pixels_.data(); }
  std::uint32_t* Pixels() {  // written by hand: no step can make them again
    Unknown();
    return pixels_.data();
  }
  std::uint32_t PixelAt(int x, int y) const { return pixels_[std::size_t(y) * DeviceWidth() + x]; }

  std::function<void()> OnChange;
  // What the last change may have touched: the whole bitmap, or what its canvas drew on.
  const TRect& LastChange() const { return change_; }

 private:
  struct Step;
  friend class TCanvas;
  friend struct BitmapLikeness;
  friend void plat::Rescale(int);
  friend std::size_t plat::BitmapBytes();
  void Rebind();
  // A step of how the bitmap was made; `fresh`: it makes the whole bitmap, the steps before do not count.
  void AddStep(std::function<void(TBitmap&)> step, bool fresh, StepTrace trace = {});
  void RunStep(std::function<void(TBitmap&)> step, bool fresh, StepTrace trace);  // now, and kept
  // Nothing tells how its pixels came to be: a change of scale enlarges them.
  void Unknown();
  // Made again at the layer's scale (or its fixed one) from its steps, or enlarged where they are unknown.
  void Remake();
  void Changed() { Changed({0, 0, width_, height_}); }
  void Changed(const TRect& r) {
    change_ = r;
    if (OnChange && !replaying_) OnChange();  // told once the steps are done
  }
  int width_ = 0, height_ = 0;
  int scale_;
  TRect change_;
  bool transparent_ = false;
  bool fixedScale_ = false;
  bool keepSteps_ = false;
  bool known_ = true;                  // steps_ make the pixels (a new bitmap is made by none)
  int replaying_ = 0;                  // steps run again are not steps anew
  std::shared_ptr<const Step> steps_;  // the last, each holding the one before
  std::vector<std::uint32_t> pixels_;
  TCanvas canvas_;
};
