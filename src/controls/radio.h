// TRadio: the 12 x 12 radio dot, a bezel with a tinted glossy point while checked; radio button or
// check box depending on its group number.
#pragma once

#include <cstdint>

#include "platform/controls.h"

enum class TRadioColor : std::uint8_t { trcRed, trcBlue, trcGreen, trcYellow, trcFuchsia, trcOrange };
using enum TRadioColor;

class TRadio : public TGraphicControl {
 public:
  explicit TRadio(TComponent* Owner);

  TRadioColor PointColor() const { return Fc; }
  void SetPointColor(TRadioColor c) { setPunkt(c); }
  bool BrightGround() const { return Fh; }
  void SetBrightGround(bool b) { sethell(b); }
  bool Checked() const { return FCheck; }
  void SetChecked(bool b) { setcheck(b); }
  std::uint16_t GroupIndex() const { return Fgr; }
  void SetGroupIndex(std::uint16_t w) { setindex(w); }
  bool GroupLock() const { return Flck; }
  void SetGroupLock(bool b) { Flck = b; }

  // After Checked changed, except when a peer's group rule unchecked this control.
  TNotifyEvent OnChange;

  // The pictures as they are drawn: the bezel, and the point in its current tint.
  const TBitmap& Bezel() const { return Fbm; }
  const TBitmap& Point() const { return FPt; }

  void SetEnabled(bool Value) override;
  void Paint(TCanvas& c) override;
  void Click() override;

 protected:
  void Resize() override;

 private:
  void setPunkt(TRadioColor c);
  void sethell(bool b);
  void setcheck(bool b);
  void setindex(std::uint16_t w);
  void laden();
  void ladpk();
  void ecken(std::uint8_t v);
  void suchen();

  bool Fh = true;
  bool FCheck = true;
  bool FSperr = false;  // set by a peer's group rule: no notification, and the lock does not hold
  bool Flck = false;
  TBitmap Fbm;  // declared before FPt so that the point is freed first
  TBitmap FPt;
  TRadioColor Fc = trcBlue;
  std::uint16_t Fgr = 0;
};
