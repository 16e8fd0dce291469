// TXButton: the shaded push button. A platform push button with its own look (a gradient, a rounded
// outline, strokes or frames, an upright or upward caption), composed off-screen and copied in one block.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/controls.h"

enum class TXShading : std::uint8_t {
  xbtnBlue,
  xbtnBrown,
  xbtnGray,
  xbtnGreen,
  xbtnOrange,
  xbtnPurple,
  xbtnRed,
  xbtnYellow
};
using enum TXShading;

enum class TXDirection : std::uint8_t { xbtnHorizontal, xbtnVertical };
using enum TXDirection;

// One colour's components: red, green, blue, each 0..255.
using TXArray = std::array<std::int32_t, 3>;

class TXButton : public TButton {
 public:
  explicit TXButton(TComponent* Owner);

  bool TextMoving() const { return FTM; }
  void SetTextMoving(bool b) { setFTM(b); }
  TXShading Shading() const { return FShd; }
  void SetShading(TXShading s) { setshd(s); }
  bool Bright() const { return FBright; }
  void SetBright(bool b) { setBright(b); }
  TXDirection Kind() const { return FDrct; }
  void SetKind(TXDirection d) { setDirection(d); }
  bool FocusFrame() const { return FFRect; }
  void SetFocusFrame(bool b) { setFFRect(b); }
  bool CaptureFrame() const { return FCRect; }
  void SetCaptureFrame(bool b) { setFCRect(b); }
  bool DefaultFrames() const { return Fstand; }
  void SetDefaultFrames(bool b) { setStand(b); }

  // Size constraints: width and height never go below them (10 x 10 for a new button).
  int MinWidth() const { return FMinW; }
  int MinHeight() const { return FMinH; }
  void SetMinWidth(int v);
  void SetMinHeight(int v);

  // The colours the next draw uses: the shade end of the gradient and the two frames.
  struct FrameColors {
    TColor Rh, Rd, Rm;     // focus frame: top (left) line, bottom (right) line, rectangle
    TColor RCh, RCd, RCm;  // capture frame: the same, the rectangle colour also for its strokes
  };
  const TXArray& ShadeColor() const { return FCol2; }
  FrameColors Frames() const { return {FRh, FRd, FRm, FRCh, FRCd, FRCm}; }

  // The colour of band Y of a gradient of N one-pixel bands from C1 (band 0) to C2 (band N - 1).
  static TColor Band(const TXArray& C1, const TXArray& C2, int Y, int N);

  void SetBounds(int l, int t, int w, int h) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void CaptureLost() override;
  void WantsFocus(bool f) override;
  void Click() override;
  void DrawButton(TCanvas& c, const DrawState& s) override;
  void ScaleChanged() override;

 protected:
  void FontChanged() override;

 private:
  // events
  void MEnter();
  void MLeave();
  void Capchg();
  void SetButtonStyle(bool ADefault);
  void SetFont();
  void hoch();

  // setters
  void setFTM(bool b);
  void setshd(TXShading s);
  void setBright(bool b);
  void setDirection(TXDirection d);
  void setFFRect(bool b);
  void setFCRect(bool b);
  void setStand(bool b);

  // colours and fonts
  void faerben();
  void faerbenF();
  void faerbenR();
  void RotateFont();
  void prfFont();

  // drawing
  // Every input of the picture: the drawing reads nothing else, so a picture drawn for a look stays
  // right for as long as the look is the same.
  struct Look {
    int w = 0, h = 0;
    bool across = true;  // Kind: upright, not upwards
    std::string caption;
    bool dis = false, down = false, capt = false, merk = false, crect = false, foc = false, def = false,
         frect = false, tm = false;
    TXArray c1{}, c2{}, c3{};
    std::array<TColor, 6> frames{};  // Rh, Rd, Rm, RCh, RCd, RCm
    TColor back = 0;
    std::string fontName;
    int fontHeight = 0, fontOrientation = 0;
    TFontStyles fontStyle = 0;
    TColor fontColor = 0;
    bool operator==(const Look&) const = default;
  };
  Look CurrentLook();
  static void zeichnebutton(TBitmap& bm, const Look& k);
  // The last two looks drawn: enabling and disabling between moves alternates between them.
  std::array<Look, 2> looks_{};
  std::array<bool, 2> lookValid_{};
  std::array<TBitmap, 2> pictures_;
  std::size_t shown_ = 0;

  TBitmap FBm;  // its canvas font is the caption's: the control's font, turned for the upward kind
  TXShading FShd = xbtnGray;
  std::int32_t FWinkel = 0;
  TXDirection FDrct = xbtnHorizontal;
  TXArray FCol1{255, 255, 255};
  TXArray FCol2{};
  TXArray FCol3{176, 176, 176};
  TColor FRh = 0, FRd = 0, FRm = 0, FRCh = 0, FRCd = 0, FRCm = 0;
  bool Fdis = false;  // disabled, as the last draw found it
  bool Ffoc = false;  // focused, as the last draw found it
  bool FFRect = true;
  bool FCRect = true;
  bool FTM = true;
  bool Fdown = false;  // drawn pressed
  bool FMerk = false;  // a left press here holds the mouse capture
  bool FCapt = false;  // the capture (hover) frame is due
  bool Fdef = false;   // the default state: this button would answer Enter
  bool FDrin = false;  // the pointer is inside
  bool Fstand = true;
  bool FBright = true;
  int FMinW = 0, FMinH = 0;
};
