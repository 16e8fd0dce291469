// The shaded push button. Sections: colour tables, creation and size, events (which flags change),
// setters, colours and fonts, drawing (what the flags look like).
#include "xbutton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/forms.h"
#include "platform/text.h"

namespace {

// ---- colour tables

constexpr TXArray kShade[8] = {
    {197, 197, 255},  // blue
    {208, 176, 128},  // brown
    {191, 191, 191},  // gray
    {165, 229, 165},  // green
    {255, 218, 149},  // orange
    {232, 187, 232},  // purple
    {255, 174, 174},  // red
    {216, 216, 153},  // yellow
};

// The six colours go to FRh, FRd, FRm, FRCh, FRCd and FRCm in this order. Red is the lowest byte,
// as Band composes it, so a literal reads blue, green, red.
struct FrameRow {
  TColor h, d, m, ch, cd, cm;
};
constexpr FrameRow kStandardFrames{0xF0D8B8, 0xEE8269, 0xECBEA0, 0xCFF0FF, 0x0097E5, 0x71CEFC};
// Indexed through Row like kShade, so the rows of both tables must keep the order of TXShading.
constexpr FrameRow kFrames[8] = {
    {0xF0D8B8, 0xEE8269, 0xECBEA0, 0xFFA5A5, 0xE85050, 0xFF8080},  // blue
    {0xB0C0E0, 0x444499, 0xA0A0C0, 0x70A0C0, 0x505080, 0x9090A0},  // brown
    {0xC8C8C8, 0x909090, 0xB4B4B4, 0xB0B0B0, 0x666666, 0x909090},  // gray
    {0x80FF80, 0x00C000, 0x66E066, 0x00F000, 0x008000, 0x00C000},  // green
    {0xA8BFFF, 0x0875F0, 0x7898F9, 0x6699FF, 0x0066B0, 0x7080D8},  // orange
    {0xF0B0F0, 0xC022C0, 0xFF80FF, 0xD099D0, 0xA833A8, 0xDA40DA},  // purple
    {0xBABAFF, 0x3333F0, 0x9999FF, 0x9999FF, 0x3333B0, 0x6666EF},  // red
    {0x00E0E0, 0x009999, 0x22C0C0, 0x00C0C0, 0x006666, 0x00A0A0},  // yellow
};

// A shading outside the enumeration takes the grey rows.
std::size_t Row(TXShading s) {
  auto i = static_cast<std::size_t>(s);
  return i < 8 ? i : static_cast<std::size_t>(xbtnGray);
}

// Rounds down for negative values too: -3 gives -2, where plain division would give -1. drwtxt
// meets them when the caption is larger than the button.
int FloorHalf(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

}  // namespace

// ---- creation and size

TXButton::TXButton(TComponent* Owner) : TButton(Owner) {
  Font().SetColor(clBlack);
  SetMinHeight(10);
  SetMinWidth(10);
  SetHeight(25);
  SetWidth(75);
  // The colour setters return early on an unchanged value, so the default shading and frames must
  // be looked up here; the colour fields would otherwise stay zero.
  faerben();
  SetFont();  // what the window's creation would apply
}

// A negative minimum counts as 0. Applying the present bounds again widens a button that is now
// too narrow; lowering the minimum shrinks nothing.
void TXButton::SetMinWidth(int v) {
  FMinW = std::max(0, v);
  SetBounds(Left(), Top(), Width(), Height());
}

void TXButton::SetMinHeight(int v) {
  FMinH = std::max(0, v);
  SetBounds(Left(), Top(), Width(), Height());
}

void TXButton::SetBounds(int l, int t, int w, int h) {
  TButton::SetBounds(l, t, std::max(w, FMinW), std::max(h, FMinH));
}

// ---- events (which flags change)

void TXButton::hoch() {
  Fdown = false;
  FCapt = FDrin;
  Repaint();
}

void TXButton::MouseDown(TMouseButton Button, TShiftState Shift, int x, int y) {
  if (Button == mbLeft) {
    Fdown = true;
    FMerk = true;
    FCapt = false;
    Repaint();
  }
  TButton::MouseDown(Button, Shift, x, y);
}

void TXButton::MouseUp(TMouseButton Button, TShiftState Shift, int x, int y) {
  if (Button == mbLeft) hoch();
  TButton::MouseUp(Button, Shift, x, y);
}

void TXButton::MouseEnter() {
  TButton::MouseEnter();
  MEnter();
}

void TXButton::MouseLeave() {
  TButton::MouseLeave();
  MLeave();
}

// With a left press still held, coming back inside shows the button pressed again; otherwise the
// hover frame is due. One of the two flags is set, not both.
void TXButton::MEnter() {
  Fdown = FMerk;
  FCapt = !FMerk;
  FDrin = true;
  Repaint();
}

void TXButton::MLeave() {
  // Must precede hoch, which copies FDrin into FCapt; the other way round the hover frame would
  // stay after the pointer has left.
  FDrin = false;
  hoch();
}

void TXButton::CaptureLost() {
  TButton::CaptureLost();
  Capchg();
}

void TXButton::Capchg() {
  // Without this, the next MEnter would take the finished press for a held one and draw the button
  // pressed.
  FMerk = false;
  hoch();
}

void TXButton::Click() {
  hoch();
  TButton::Click();
}

// The layer knows no default button: the default state is having the focus.
void TXButton::WantsFocus(bool f) {
  TButton::WantsFocus(f);
  SetButtonStyle(f);
}

void TXButton::SetButtonStyle(bool ADefault) {
  Fdef = ADefault;
  Repaint();
}

void TXButton::FontChanged() { SetFont(); }

void TXButton::ScaleChanged() {
  // The scale is no part of Look, so pictures composed at the old scale would still compare equal;
  // both are dropped.
  lookValid_ = {};
  Invalidate();
}

void TXButton::SetFont() {
  // Assign replaces the whole caption font, including a substituted face and the turn, so the
  // upward kind has to apply both again.
  FBm.Canvas().Font.Assign(Font());
  if (FDrct == xbtnVertical) {
    prfFont();
    RotateFont();
  }
  Repaint();
}

void TXButton::DrawButton(TCanvas& c, const DrawState& s) {
  // Both flags are inputs of CurrentLook and must be stored before it is called.
  Fdis = !s.enabled;
  Ffoc = s.focused;
  if (!Fdis) FBm.Canvas().Font.SetColor(Font().Color());
  // Composing the picture costs far more than copying it, and most paints find the look unchanged.
  Look now = CurrentLook();
  // If the shown picture does not fit, the other one is tried before anything is drawn. With the
  // enabled look in 0 and the disabled one in 1, enabling again just switches back to 0; a third
  // look overwrites the picture not shown.
  if (!lookValid_[shown_] || looks_[shown_] != now) {
    const std::size_t other = 1 - shown_;
    if (!lookValid_[other] || looks_[other] != now) {
      zeichnebutton(pictures_[other], now);
      looks_[other] = std::move(now);
      lookValid_[other] = true;
    }
    shown_ = other;
  }
  c.Draw(0, 0, pictures_[shown_], false);
}

TXButton::Look TXButton::CurrentLook() {
  const TFont& f = FBm.Canvas().Font;
  // Positional: the values must follow the member order of Look. Many neighbours are bool, so a
  // swapped pair would still compile. A new input of the drawing belongs in both places, or stale
  // pictures are reused.
  return {Width(),
          Height(),
          FDrct == xbtnHorizontal,
          Caption(),
          Fdis,
          Fdown,
          FCapt,
          FMerk,
          FCRect,
          Ffoc,
          Fdef,
          FFRect,
          FTM,
          FCol1,
          FCol2,
          FCol3,
          {FRh, FRd, FRm, FRCh, FRCd, FRCm},
          Color(),
          f.Name(),
          f.Height(),
          f.Orientation(),
          f.Style(),
          f.Color()};
}

// ---- setters

void TXButton::setFTM(bool b) {
  if (b == FTM) return;
  FTM = b;
  Repaint();
}

void TXButton::setshd(TXShading s) {
  if (s == FShd) return;
  FShd = s;
  faerben();
  Repaint();
}

void TXButton::setBright(bool b) {
  if (b == FBright) return;
  FBright = b;
  faerbenF();
  Repaint();
}

void TXButton::setFFRect(bool b) {
  if (b == FFRect) return;
  FFRect = b;
  Repaint();
}

void TXButton::setFCRect(bool b) {
  if (b == FCRect) return;
  FCRect = b;
  Repaint();
}

void TXButton::setStand(bool b) {
  if (b == Fstand) return;
  Fstand = b;
  faerbenR();
  Repaint();
}

void TXButton::setDirection(TXDirection d) {
  if (d == FDrct) return;
  FDrct = d;
  if (d == xbtnHorizontal) {
    FWinkel = 0;
    // Takes back the control's own face, which prfFont may have replaced by Arial in the caption
    // font.
    FBm.Canvas().Font.SetName(Font().Name());
  } else {
    FWinkel = 900;
    prfFont();
  }
  // Our layouts are code, never read from a form file: the exchange always happens.
  int w = Width(), h = Height();
  // Both sizes were read beforehand, as the first setter already changes one. 75 x 25 becomes 25 x
  // 75, but SetBounds still applies the minimums: with a minimum width of 40 the result is 40 x
  // 75.
  SetHeight(w);
  SetWidth(h);
  RotateFont();
  Repaint();
}

// ---- colours and fonts

void TXButton::faerben() {
  faerbenF();
  faerbenR();
}

void TXButton::faerbenF() {
  auto dunkel = [](std::int32_t c) { return std::max(0, c - 96); };
  // Starts from the table each time, so switching Bright back and forth does not darken the shade
  // further. Gray 191 becomes 95.
  FCol2 = kShade[Row(FShd)];
  if (!FBright)
    for (auto& c : FCol2) c = dunkel(c);
}

void TXButton::faerbenR() {
  const FrameRow& r = Fstand ? kStandardFrames : kFrames[Row(FShd)];
  FRh = r.h;
  FRd = r.d;
  FRm = r.m;
  FRCh = r.ch;
  FRCd = r.cd;
  FRCm = r.cm;
}

void TXButton::RotateFont() { FBm.Canvas().Font.SetOrientation(FWinkel); }

// Only TrueType faces are known to turn; anything else reads upwards in Arial.
void TXButton::prfFont() {
  TFont& f = FBm.Canvas().Font;
  if (!plat::TextEngine::Get().TrueType(f.ToFontSpec())) f.SetName("Arial");
}

// ---- drawing (what the flags look like)

TColor TXButton::Band(const TXArray& C1, const TXArray& C2, int Y, int N) {
  // Linear per component, exact at both ends. From 255 to 191 over 25 bands, band 12 is 255 - 64 *
  // 12 / 24 = 223.
  auto erg = [&](std::size_t i) -> TColor {
    // A single band has no divisor: it is the first colour.
    if (N <= 1) return TColor(std::uint8_t(C1[i]));
    std::int32_t d = C2[i] - C1[i];
    double v = C1[i] + double(d * Y) / double(N - 1);
    return TColor(std::uint8_t(std::lrint(v)));  // an exact half goes to the even neighbour
  };
  return erg(0) + erg(1) * 256 + erg(2) * 65536;
}

void TXButton::zeichnebutton(TBitmap& bm, const Look& k) {
  const int W = k.w, H = k.h;
  const bool across = k.across;
  bm.SetSize(W, H);
  TCanvas& cv = bm.Canvas();
  cv.Font.SetName(k.fontName);
  cv.Font.SetHeight(k.fontHeight);
  cv.Font.SetOrientation(k.fontOrientation);
  cv.Font.SetStyle(k.fontStyle);
  cv.Font.SetColor(k.fontColor);
  // A brush colour makes a clear brush solid again.
  auto brush = [&cv](TColor c) {
    cv.Brush.Color = c;
    cv.Brush.Style = bsSolid;
  };
  auto line = [&cv](TColor c, int x1, int y1, int x2, int y2) {
    cv.Pen.Color = c;
    cv.MoveTo(x1, y1);
    cv.LineTo(x2, y2);
  };

  auto DrawGradient = [&](const TXArray& C1, const TXArray& C2) {
    const int N = across ? H : W;
    for (int Y = 0; Y < N; ++Y) {
      brush(Band(C1, C2, Y, N));
      cv.FillRect(across ? TRect{0, Y, W, Y + 1} : TRect{Y, 0, Y + 1, H});
    }
  };

  std::string s = k.caption;
  // The first ampersand marks an accelerator and is not drawn, unless it is the last character.
  if (std::size_t p = s.find('&'); p != std::string::npos && p + 1 != s.size()) s.erase(p, 1);
  // Captured by reference in drwtxt and measured only once the font is set and the corners are
  // painted; drwtxt must not run before that.
  TPoint sz{};

  // An upward caption swaps the extents and starts from the bottom. With W = 25, H = 75 and a text
  // of 40 x 13, x is 6 and y is 75 - 17 = 58.
  auto drwtxt = [&](int i) {
    int x = across ? FloorHalf(W - sz.x) + i : FloorHalf(W - sz.y) + i;
    int y = across ? FloorHalf(H - sz.y) + i : H + i - FloorHalf(H - sz.x);
    cv.TextOut(x, y, s);
  };
  // Strokes along the two short ends; v moves them outwards. At W = 75 they stand at x = 2 and 72
  // for v = 0, at 1 and 73 for v = 1.
  auto striche = [&](TColor r, int v) {
    int a = 2 - v, b = H - 3 + v, c = W - 3 + v, d = 3 - v;
    if (across) {
      line(r, a, 3, a, b);
      line(r, c, 3, c, b);
    } else {
      line(r, d, a, c, a);
      line(r, d, b, c, b);
    }
  };
  auto rahmen = [&](TColor r1, TColor r2, TColor r3, TColor r4) {
    cv.Pen.Color = r2;
    if (across) {
      cv.Rectangle(1, 2, W - 1, H - 2);
      line(r3, 2, H - 2, W - 1, H - 2);
      line(r1, 1, 1, W - 1, 1);
    } else {
      cv.Rectangle(2, 1, W - 2, H - 1);
      line(r3, W - 2, 2, W - 2, H - 2);
      line(r1, 1, 2, 1, H - 2);
    }
    striche(r4, 0);
  };

  // Pressing reverses the gradient; disabled takes precedence over pressed and runs to the grey
  // FCol3.
  const TXArray& C1 = k.dis ? k.c1 : k.down ? k.c2 : k.c1;
  const TXArray& C2 = k.dis ? k.c3 : k.down ? k.c1 : k.c2;
  const TColor outline = k.dis ? clGray : kButtonOutline;
  DrawGradient(C1, C2);

  // The corners outside the rounded outline take the control's background, so this follows the
  // gradient and precedes the outline.
  brush(k.back);
  cv.FillRect({0, 0, 2, 2});
  cv.FillRect({0, H - 2, 2, H});
  cv.FillRect({W - 2, 0, W, 2});
  cv.FillRect({W - 2, H - 2, W, H});
  // From here on Rectangle and RoundRect must leave the gradient inside them visible.
  cv.Brush.Style = bsClear;

  sz = cv.TextExtent(s);
  const auto& [Rh, Rd, Rm, RCh, RCd, RCm] = k.frames;
  if (k.dis) {
    // A white copy one pixel right and down, then the grey caption over it below, gives the
    // engraved look.
    cv.Font.SetColor(clWhite);
    drwtxt(1);
    cv.Font.SetColor(clGray);
  } else if ((k.capt || (k.merk && !k.down)) && k.crect) {
    // Also reached while a press is held with the pointer dragged outside: MLeave has cleared
    // down, but merk remains.
    rahmen(RCh, RCm, RCd, RCm);
  } else if (k.down) {
    cv.Pen.Color = clWhite;
    cv.RoundRect(1, 1, W - 1, H - 1, 5, 5);
  } else if ((k.foc || k.def) && k.frect) {
    rahmen(Rh, Rm, Rd, clWhite);
  } else {
    striche(clWhite, 1);
  }
  drwtxt(k.tm && k.down ? 1 : 0);

  cv.Pen.Color = outline;
  cv.RoundRect(0, 0, W, H, 5, 5);
}
