// Sets the window layer's device scale for one test and gives the usual 1 back.
#pragma once

#include "platform/graphics.h"

class ScaleGuard {
 public:
  explicit ScaleGuard(int s) { plat::SetDeviceScale(s); }
  ~ScaleGuard() { plat::SetDeviceScale(1); }
  ScaleGuard(const ScaleGuard&) = delete;
  ScaleGuard& operator=(const ScaleGuard&) = delete;
};
