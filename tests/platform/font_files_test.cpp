// fontconfig's matches kept between runs: taken while nothing they depend on has changed, asked again
// when something has or the file is damaged, and one match serving every height of a scalable face.
#include "platform/font_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; }

// The file's last line: FNV-1a of all before it, as the file's reader checks it.
std::string Sealed(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char end[32];
  std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(h));
  return text + end;
}

std::string Path(const char* family, bool bold, double height = 16) {
  plat::FontFiles files;
  plat::FontFile f;
  return files.Find(family, bold, false, height, f) ? f.path : std::string("(none)");
}

class KeptFontMatchesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Made());
    // The player's own font folder is one of the things the matches depend on.
    const char* data = std::getenv("XDG_DATA_HOME");
    savedData = data ? data : "";
    hadData = data != nullptr;
    ::setenv("XDG_DATA_HOME", (dir.Path() / "data").c_str(), 1);
    plat::KeepFontMatchesIn(dir.String());
  }
  void TearDown() override {
    plat::KeepFontMatchesIn("");
    if (hadData)
      ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
  }
  fs::path File() const { return dir.Path() / "font-matches"; }
  TempFolder dir{"kolu-fonts"};
  std::string savedData;
  bool hadData = false;
};

}  // namespace

TEST_F(KeptFontMatchesTest, KeptWhileNothingChangedAndAskedAgainOtherwise) {
  const std::string state = plat::FontState();
  ASSERT_FALSE(state.empty());
  const std::string regular = Path("Arial", false), bold = Path("Arial", true);
  ASSERT_NE(regular, "(none)");
  const std::string sound = ReadAll(File());
  EXPECT_NE(sound.find(regular), std::string::npos);
  EXPECT_NE(sound.find(bold), std::string::npos);
  // Every height of a scalable face is the one match.
  EXPECT_EQ(Path("Arial", false, 48), regular);

  // What the file says is what a start takes, fontconfig unasked: here a face of its own choosing.
  std::string doctored = sound.substr(0, sound.rfind("end "));
  doctored.replace(doctored.find(regular), regular.size(), "/kept/face.ttf");
  WriteAll(File(), Sealed(doctored));
  plat::KeepFontMatchesIn(dir.String());
  EXPECT_EQ(plat::FontState(), state);
  EXPECT_EQ(Path("Arial", false), "/kept/face.ttf");

  // Damaged (the seal no longer fits): fontconfig is asked, and a sound file replaces it.
  WriteAll(File(), doctored + "end 0000000000000000\n");
  plat::KeepFontMatchesIn(dir.String());
  EXPECT_EQ(plat::FontState(), state);
  EXPECT_EQ(Path("Arial", false), regular);
  EXPECT_EQ(Path("Arial", true), bold);
  EXPECT_EQ(ReadAll(File()), sound);

  // A font folder of the player's own appears: what was kept is out of date, and so is the state.
  WriteAll(File(), Sealed(doctored));
  fs::create_directories(dir.Path() / "data" / "fonts");
  plat::KeepFontMatchesIn(dir.String());
  EXPECT_NE(plat::FontState(), state);
  EXPECT_EQ(Path("Arial", false), regular);
}

TEST_F(KeptFontMatchesTest, NothingKeptWithoutAFolder) {
  plat::KeepFontMatchesIn("");
  EXPECT_EQ(plat::FontState(), "");
  EXPECT_NE(Path("Arial", false), "(none)");
  EXPECT_FALSE(fs::exists(File()));
}
