// Windows: cairo font faces made from the carried Liberation faces, one for each face, kept for the process.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>

#include "picture_font.h"
#include FT_FREETYPE_H

#include <map>
#include <string>
#include <utility>

#include "font_files.h"

namespace plat {

cairo_font_face_t* PictureFontFace(const char* family, bool bold) {
  // Kept until the process ends: cairo holds on to the faces of the pictures it caches.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  static std::map<std::pair<std::string, bool>, cairo_font_face_t*> made;
  const auto key = std::make_pair(std::string(family), bold);
  if (const auto it = made.find(key); it != made.end()) return it->second;
  cairo_font_face_t* face = nullptr;
  FontFile file;
  FT_Face ft = nullptr;
  if (lib && CarriedFace(family, bold, false, file) &&
      FT_New_Memory_Face(lib, file.data, FT_Long(file.size), file.index, &ft) == 0)
    face = cairo_ft_font_face_create_for_ft_face(ft, 0);
  made.emplace(key, face);
  return face;
}

}  // namespace plat
