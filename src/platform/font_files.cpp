// Fonts by fontconfig: the process's one configuration, which cairo's pictures use too, so its files
// are read and the fonts scanned once, not twice.
#include "font_files.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>

namespace plat {

struct FontFiles::Impl {
  FcConfig* fc = nullptr;  // a reference to the process's configuration, dropped at exit
  // A scalable face serves its family and style at every height: one match for all of them (a match
  // costs about as much as drawing a label). A bitmap face is matched again for each height.
  std::map<std::tuple<std::string, bool, bool>, FontFile> scalable;
};

FontFiles::FontFiles() : impl_(std::make_unique<Impl>()) { impl_->fc = FcConfigReference(nullptr); }

FontFiles::~FontFiles() { Close(); }

void FontFiles::Close() {
  impl_->scalable.clear();
  if (impl_->fc) FcConfigDestroy(impl_->fc);
  impl_->fc = nullptr;
}

bool FontFiles::Find(const std::string& family, bool bold, bool italic, double height, FontFile& out) {
  FcConfig* fc = impl_->fc;
  if (!fc) return false;
  const auto key = std::make_tuple(family, bold, italic);
  if (const auto known = impl_->scalable.find(key); known != impl_->scalable.end()) {
    out = known->second;
    return true;
  }
  FcPattern* pat = FcPatternCreate();
  if (!pat) return false;
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddDouble(pat, FC_PIXEL_SIZE, height);
  FcConfigSubstitute(fc, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(fc, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* path = nullptr;
  const bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (ok) {
    out = FontFile{};
    out.path = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &out.index) != FcResultMatch) out.index = 0;
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable)
      impl_->scalable[key] = out;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace plat
