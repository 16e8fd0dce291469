// The device scale the window is drawn at: what the player or the desktop asks for, made to fit.
#pragma once

#include <string>

#include "types.h"

namespace plat {

struct ScaleRequest {
  const char* kolu = nullptr;  // KOLU_SCALE: 1..4; anything else leaves the choice to the desktop
  std::string resources;       // the X resource database (Xft.dpi), empty when there is none
  const char* gdk = nullptr;   // GDK_SCALE
  int output = 0;              // the output's own scale on native Wayland, 0 when unknown
  double dpi = 0;              // Windows: the monitor's DPI (96 is a scale of 1), 0 when unknown
  TPoint workArea;             // device pixels of the display's work area, 0 x 0 when unknown
};

// The player's KOLU_SCALE, else Xft.dpi / 96 to the nearest whole (halves down), else the monitor's DPI
// the same way (Windows), else GDK_SCALE, else the output's scale, else 1; then lowered until the window
// fits the work area.
int ChooseScale(const ScaleRequest& r, TPoint windowSize = {432, 700});

}  // namespace plat
