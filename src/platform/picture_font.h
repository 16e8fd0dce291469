// Windows: the faces the pictures are drawn with, for cairo, from the fonts the executable carries, drawn
// through FreeType with the canvas's options as on Linux, so that the pictures come out the same.
#pragma once

#ifdef _WIN32
struct _cairo_font_face;

namespace plat {
// "Liberation Sans" or "Liberation Serif", bold or not; null for another family.
_cairo_font_face* PictureFontFace(const char* family, bool bold);
}  // namespace plat
#endif
