// The pictures as the window layer takes them: bitmaps, pointer shapes and the window icon, by name.
#pragma once

#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/graphics.h"

// Loads the named picture (any case) into `bm`; false and `bm` unchanged when there is none.
bool LoadBitmap(TBitmap& bm, std::string_view name);
// The named cursor with its hot spot; an empty image when there is none.
plat::CursorImage LoadCursor(std::string_view name);
plat::IconImage LoadIcon(std::string_view name);
