// The device scale from the environment, the X resources and the display.
#include "scale_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace plat {

namespace {

constexpr int kMaxScale = 4;

// A whole number 1..max, nothing else around it; 0 otherwise.
int Whole(const char* s, int max) {
  if (!s || *s < '1' || *s > '9' || s[1] != '\0') return 0;
  const int v = *s - '0';
  return v <= max ? v : 0;
}

// Nearest whole, halves down: 144 dpi stays 1, 240 gives 2. 0 for what is no screen's.
int OfDpi(double dpi) {
  if (!std::isfinite(dpi) || dpi < 24 || dpi > 96 * 16) return 0;
  return std::clamp(int(std::ceil(dpi / 96.0 - 0.5)), 1, kMaxScale);
}

// The scale Xft.dpi asks for, 0 when there is none or it cannot be read.
int FromDpi(const std::string& resources) {
  std::istringstream in(resources);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Xft.dpi:", 0) != 0) continue;
    const char* v = line.c_str() + 8;
    char* end = nullptr;
    const double dpi = std::strtod(v, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    if (end == v || !end || *end != '\0') return 0;
    return OfDpi(dpi);
  }
  return 0;
}

}  // namespace

int ChooseScale(const ScaleRequest& r, TPoint windowSize) {
  int s = Whole(r.kolu, kMaxScale);
  if (!s) s = FromDpi(r.resources);
  if (!s && r.dpi > 0) s = OfDpi(r.dpi);
  if (!s) s = std::min(Whole(r.gdk, 9), kMaxScale);
  if (!s) s = std::clamp(r.output, 0, kMaxScale);
  if (!s) s = 1;
  if (r.workArea.x > 0 && r.workArea.y > 0)
    while (s > 1 && (windowSize.x * s > r.workArea.x || windowSize.y * s > r.workArea.y)) --s;
  return s;
}

}  // namespace plat
