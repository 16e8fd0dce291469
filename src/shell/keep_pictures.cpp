// The start's pictures and font matches kept between runs, in the player's cache folder.
#include <string>
#include <utility>

#include "platform/font_files.h"
#include "platform/version.h"
#include "platform/whole_file.h"
#include "resources/picture_cache.h"
#include "shell/settings_path.h"

namespace settings {

void KeepPicturesBetweenRuns() {
  std::string folder = CacheFolder();
  if (!CacheFolderReadable(folder)) folder.clear();
  plat::MakeFolderWhenWritten(folder, [folder] { return PrepareCacheFolder(folder); });
  plat::KeepFontMatchesIn(folder);
  // The pictures' text comes out of the fonts too.
  std::string identity = res::DrawnByIdentity(ExecutablePath());
  if (!identity.empty()) identity += " fonts " + plat::FontState();
  res::UsePictureCache(std::move(folder), std::move(identity));
}

}  // namespace settings
