// The cache of drawn pictures: what it gives back is the picture drawn, a damaged, stale or foreign file
// is drawn again and replaced, and nothing is written where the program may not write.
#include "resources/picture_cache.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "resources/pictures.h"
#include "shell/settings_path.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << data;
}

bool SamePicture(const res::Picture& a, const res::Picture& b) {
  return a.width == b.width && a.height == b.height && a.scale == b.scale && a.alpha == b.alpha &&
         a.hotX == b.hotX && a.hotY == b.hotY && a.pixels == b.pixels;
}

// Draws without the cache: what every picture out of the cache must equal.
res::Picture Drawn(const char* name, int scale) {
  const std::string folder = res::PictureCacheFolder();
  res::UsePictureCache("", "");
  res::KeepOnlyScale(scale == 1 ? 2 : 1);
  res::Picture p = *res::FindPicture(name, scale);
  res::KeepOnlyScale(scale == 1 ? 2 : 1);
  res::UsePictureCache(folder, "test build");
  return p;
}

// The registry draws each picture once: letting go of the scale makes the next look-up go to the cache.
const res::Picture& Looked(const char* name, int scale) {
  res::KeepOnlyScale(scale == 1 ? 2 : 1);
  return *res::FindPicture(name, scale);
}

class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.Path().empty());
    res::UsePictureCache(dir.Path().string(), "test build");
  }
  void TearDown() override {
    res::UsePictureCache("", "");
    res::KeepOnlyScale(1);
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    return names;
  }
  TempFolder dir{"kolu-picture-cache"};
};

}  // namespace

// An opaque picture, a keyed one at 2x, and a cursor with its alpha and hot spot: each comes back from
// its file exactly as drawn, and the file is the whole of what the write left behind.
TEST_F(PictureCacheTest, GivesBackWhatWasDrawn) {
  struct Case {
    const char* name;
    int scale;
  };
  for (const Case c : {Case{"GRN", 1}, Case{"KLU", 2}, Case{"HAND", 3}}) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.scale));
    const res::Picture want = Drawn(c.name, c.scale);
    Looked(c.name, c.scale);  // drawn, and written
    ASSERT_TRUE(fs::is_regular_file(res::CacheFileOf(c.name, c.scale)));
    res::Picture read;
    ASSERT_TRUE(res::ReadCachedPicture(c.name, c.scale, read));
    EXPECT_TRUE(SamePicture(read, want));
    EXPECT_TRUE(SamePicture(Looked(c.name, c.scale), want));
  }
  for (const std::string& f : Files()) EXPECT_TRUE(f.ends_with(".pic")) << f << " left behind";
}

// Each way a file can be wrong: it is not read, the picture is drawn as ever, and a sound file replaces
// the broken one.
TEST_F(PictureCacheTest, DamagedStaleOrForeignFilesAreDrawnAgain) {
  const res::Picture want = Drawn("IMAGE3", 1);
  Looked("IMAGE3", 1);
  const fs::path file = res::CacheFileOf("IMAGE3", 1);
  const std::string sound = ReadAll(file);
  ASSERT_GT(sound.size(), 100u);
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
  };
  // The header: magic (8 bytes), byte order, scale, width, height, ... (4 bytes each).
  const auto set = [](std::size_t at, char v) {
    return [=](std::string s) {
      if (at < s.size()) s[at] = v;
      return s;
    };
  };
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut short in the header", [](std::string s) { return s.substr(0, 20); }},
      {"cut short in the pixels", [](std::string s) { return s.substr(0, s.size() - 1); }},
      {"a byte more", [](std::string s) { return s + '\0'; }},
      {"a pixel changed", [](std::string s) { return s[s.size() / 2] ^= 1, s; }},
      {"no cache file at all", set(0, 'X')},
      {"of other byte order", set(8, 1)},
      {"of another scale", set(12, 2)},
      {"claims a larger picture", set(17, 1)},
      {"claims a huge picture", set(19, 0x7F)},
      {"another picture's pixels, sound in itself",
       [&](std::string) {
         Looked("IMAGE2", 1);
         return ReadAll(res::CacheFileOf("IMAGE2", 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file, c.damage(sound));
    res::Picture read;
    EXPECT_FALSE(res::ReadCachedPicture("IMAGE3", 1, read));
    EXPECT_TRUE(SamePicture(Looked("IMAGE3", 1), want));
    EXPECT_EQ(ReadAll(file), sound) << "the damaged file was not replaced";
  }

  // Written by another build (a new version, the executable rebuilt): drawn again, not taken.
  WriteAll(file, sound);
  res::UsePictureCache(dir.Path().string(), "another build");
  res::Picture read;
  EXPECT_FALSE(res::ReadCachedPicture("IMAGE3", 1, read));
  res::UsePictureCache(dir.Path().string(), "test build");
  EXPECT_TRUE(res::ReadCachedPicture("IMAGE3", 1, read));
}

// A folder that cannot be written (gone, say): the pictures are drawn as ever, and nothing else happens.
TEST_F(PictureCacheTest, AFolderThatCannotBeWrittenChangesNothing) {
  const res::Picture want = Drawn("GRN", 1);
  res::UsePictureCache((dir.Path() / "gone").string(), "test build");
  EXPECT_TRUE(SamePicture(Looked("GRN", 1), want));
  EXPECT_FALSE(fs::exists(dir.Path() / "gone"));
  // No identity to tell the build by: no cache at all.
  res::UsePictureCache(dir.Path().string(), "");
  EXPECT_TRUE(SamePicture(Looked("GRN", 1), want));
  EXPECT_TRUE(Files().empty());
}

#ifndef _WIN32
TEST(PictureCacheFolder, ChoiceForEachEnvironment) {
  struct Case {
    const char* xdgCacheHome;
    const char* home;
    const char* want;
  };
  for (const Case c :
       {Case{"/x/cache", "/home/p", "/x/cache/kolu"}, Case{"", "/home/p", "/home/p/.cache/kolu"},
        Case{"cache", "/home/p", "/home/p/.cache/kolu"}, Case{"", "", ""}, Case{"cache", "relhome", ""}}) {
    SCOPED_TRACE(std::string(c.xdgCacheHome) + " " + c.home);
    EXPECT_EQ(settings::CacheFolder(c.xdgCacheHome, c.home), c.want);
  }
  // The build is told by its executable; one that cannot be found keeps nothing.
  EXPECT_EQ(res::DrawnByIdentity("/no/such/kolu"), "");
  EXPECT_NE(res::DrawnByIdentity("/proc/self/exe"), "");
}

// Root under another user's home (sudo -E) makes no cache folder there, and reads and writes in no
// folder of theirs.
TEST(PictureCacheFolder, RootWritesOnlyInItsOwnFolders) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can be in another user's home";
  TempFolder dir("kolu-cache-root");
  const fs::path home = dir.Path() / "home";
  fs::create_directories(home);
  ASSERT_EQ(::chown(home.c_str(), 54321, 54321), 0);
  EXPECT_FALSE(settings::PrepareCacheFolder((home / ".cache" / "kolu").string()));
  EXPECT_FALSE(fs::exists(home / ".cache"));
  fs::create_directories(home / ".cache" / "kolu");
  for (const fs::path& f : {home / ".cache", home / ".cache" / "kolu"})
    ASSERT_EQ(::chown(f.c_str(), 54321, 54321), 0);
  EXPECT_FALSE(settings::PrepareCacheFolder((home / ".cache" / "kolu").string()));
  // Nor is what lies in theirs read: a font file it names would be opened as root.
  EXPECT_FALSE(settings::CacheFolderReadable((home / ".cache" / "kolu").string()));
  EXPECT_TRUE(settings::PrepareCacheFolder((dir.Path() / "root" / ".cache" / "kolu").string()));
  EXPECT_TRUE(settings::CacheFolderReadable((dir.Path() / "root" / ".cache" / "kolu").string()));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "root" / ".cache" / "kolu"));
}
#endif
