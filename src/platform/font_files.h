// Where the face of a font family lies: fontconfig's answer on Linux; on Windows the system's fonts, and
// the faces the program carries where the system has none.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace plat {

struct FontFile {
  std::string path;                     // a file, or empty for a face in memory
  int index = 0;                        // the face in a collection
  const unsigned char* data = nullptr;  // a face in memory, kept for the life of the process
  std::size_t size = 0;
};

class FontFiles {
 public:
  FontFiles();
  ~FontFiles();
  FontFiles(const FontFiles&) = delete;
  FontFiles& operator=(const FontFiles&) = delete;

  // The face for the family at that weight, slant and pixel height; false when there is none.
  bool Find(const std::string& family, bool bold, bool italic, double height, FontFile& out);
  // Lets the lookup's own resources go; Find fails from then on.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Keeps the matches in `folder` between runs, with what fontconfig's answers depend on (its configuration
// files, the font folders, the environment it reads): while none of that changed, a start asks fontconfig
// nothing. Empty: nothing kept. Windows asks no fontconfig: nothing is kept there.
void KeepFontMatchesIn(const std::string& folder);
// A digest of what the fonts depend on as things are; empty when no matches are kept.
std::string FontState();

#ifdef _WIN32
// The Liberation faces the executable carries ("Liberation Sans" in its four styles, "Liberation Serif"
// bold); false for any other.
bool CarriedFace(const std::string& family, bool bold, bool italic, FontFile& out);
#endif

}  // namespace plat
