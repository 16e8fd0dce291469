// Drawn pictures kept in a folder between runs, so that a start shows them without drawing them: one
// file a picture and scale, checked whole when read (what it was drawn by, its size, a checksum), and
// drawn again when it is not sound. Off until the start sequence names a folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "resources/pictures.h"

namespace res {

// `folder` is where the files are read and written (made ready by the caller, who knows where the
// program may write); empty, or an empty `identity`: no cache. `identity` names what draws the pictures (the
// program's version and build): a file written by another is drawn again.
void UsePictureCache(std::string folder, std::string identity);
const std::string& PictureCacheFolder();
// What draws the pictures: this version of the program, the executable file as built (its size and
// time), and cairo's version; empty when the executable cannot be told.
std::string DrawnByIdentity(const std::string& executable);

// The file of `name` at `scale` in the cache folder.
std::string CacheFileOf(std::string_view name, int scale);
// False, `out` untouched, when there is no cache or no sound file for it.
bool ReadCachedPicture(std::string_view name, int scale, Picture& out);
// Replaces the file at once as a whole: a reader finds the old one, the new one or none.
bool WriteCachedPicture(std::string_view name, int scale, const Picture& p);

// The checksum a cache file carries of its pixels.
std::uint64_t PixelChecksum(const std::uint32_t* pixels, std::size_t count);

}  // namespace res
