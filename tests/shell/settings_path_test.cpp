// The place of the settings file: the choice for each situation, and making the chosen place ready.
// Sections: the choice, making the place ready, another user's home.
#include "shell/settings_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;
using settings::Place;
using settings::Situation;

// ---- the choice

TEST(SettingsPathTest, ChoiceForEachSituation) {
  struct Case {
    const char* what;
    Situation in;
    Place want;
  };
  const Case cases[] = {
      {"writable folder", {"/opt/kolu", true, false, "/x", "/home/p"}, {"/opt/kolu/kluini.mrk", ""}},
      {"writable folder with its file",
       {"/opt/kolu", true, true, "/x", "/home/p"},
       {"/opt/kolu/kluini.mrk", ""}},
      {"unwritable, XDG_CONFIG_HOME set",
       {"/usr/bin", false, false, "/x/conf", "/home/p"},
       {"/x/conf/kolu/kluini.mrk", ""}},
      {"unwritable, no XDG_CONFIG_HOME",
       {"/usr/bin", false, false, "", "/home/p"},
       {"/home/p/.config/kolu/kluini.mrk", ""}},
      {"unwritable, relative XDG_CONFIG_HOME is ignored",
       {"/usr/bin", false, false, "conf", "/home/p"},
       {"/home/p/.config/kolu/kluini.mrk", ""}},
      {"unwritable, file beside",
       {"/usr/bin", false, true, "", "/home/p"},
       {"/home/p/.config/kolu/kluini.mrk", "/usr/bin/kluini.mrk"}},
      {"unwritable, file beside, XDG_CONFIG_HOME set",
       {"/usr/bin", false, true, "/x/conf", "/home/p"},
       {"/x/conf/kolu/kluini.mrk", "/usr/bin/kluini.mrk"}},
      {"unwritable, no home at all", {"/usr/bin", false, false, "", ""}, {"/usr/bin/kluini.mrk", ""}},
      {"unwritable, relative HOME is no home",
       {"/usr/bin", false, false, "", "relhome"},
       {"/usr/bin/kluini.mrk", ""}},
      {"unwritable, relative HOME and XDG_CONFIG_HOME",
       {"/usr/bin", false, false, "conf", "relhome"},
       {"/usr/bin/kluini.mrk", ""}},
      // Installed: never beside the program, root's writable folder included, and nothing carried over
      // from there.
      {"installed, writable (root)",
       {"/usr/games", true, false, "", "/root", true},
       {"/root/.config/kolu/kluini.mrk", ""}},
      {"installed, writable, file beside",
       {"/usr/games", true, true, "/x/conf", "/root", true},
       {"/x/conf/kolu/kluini.mrk", ""}},
      {"installed, file beside",
       {"/usr/games", false, true, "", "/home/p", true},
       {"/home/p/.config/kolu/kluini.mrk", ""}},
      {"installed, no home at all", {"/usr/games", true, false, "", "", true}, {"", ""}},
      {"installed, relative HOME", {"/usr/games", false, false, "", "relhome", true}, {"", ""}},
  };
  for (const Case& c : cases) {
    const Place got = settings::Choose(c.in);
    EXPECT_EQ(got.file, c.want.file) << c.what;
    EXPECT_EQ(got.carryOver, c.want.carryOver) << c.what;
  }
}

// ---- making the place ready

class SettingsPrepareTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.Made()); }
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  TempFolder temp{"kolu-place"};
  const fs::path dir = temp.Path();
};

TEST_F(SettingsPrepareTest, CreatesTheConfigurationFolder) {
  const fs::path file = dir / "conf" / "kolu" / "kluini.mrk";
  EXPECT_EQ(settings::Prepare({file.string(), ""}), file.string());
  EXPECT_TRUE(fs::is_directory(file.parent_path()));
  EXPECT_FALSE(fs::exists(file));  // the game writes it at the end, not before
}

TEST_F(SettingsPrepareTest, FileBesideTheExecutableIsCarriedOverOnce) {
  const fs::path beside = dir / "kluini.mrk";
  const fs::path file = dir / "conf" / "kolu" / "kluini.mrk";
  Write(beside, "[setup]\nral=1\n");
  EXPECT_EQ(settings::Prepare({file.string(), beside.string()}), file.string());
  EXPECT_EQ(Read(file), "[setup]\nral=1\n");
  // From then on the player's own file wins over the one beside the executable.
  Write(file, "[setup]\nral=0\n");
  EXPECT_EQ(settings::Prepare({file.string(), beside.string()}), file.string());
  EXPECT_EQ(Read(file), "[setup]\nral=0\n");
  EXPECT_EQ(Read(beside), "[setup]\nral=1\n");
}

// A file beside the executable that is no settings file (a gigabyte, UTF-16) is neither copied nor
// used: the player's own file starts afresh, and the one beside stays as it is.
TEST_F(SettingsPrepareTest, NoSettingsFileBesideIsNotCarriedOver) {
  const fs::path beside = dir / "kluini.mrk";
  const fs::path file = dir / "conf" / "kolu" / "kluini.mrk";
  for (const std::string& bytes :
       {std::string("[setup]\nral=1\n") + std::string(70000, ';'), std::string("\xFF\xFE[\0s\0]\0", 8)}) {
    Write(beside, bytes);
    EXPECT_EQ(settings::Prepare({file.string(), beside.string()}), file.string());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Read(beside), bytes);
  }
}

TEST_F(SettingsPrepareTest, UnusableConfigurationFolderFallsBack) {
  // A regular file where the folder should be: not even root can create it.
  Write(dir / "conf", "kein Ordner\n");
  const fs::path file = dir / "conf" / "kolu" / "kluini.mrk";
  const fs::path beside = dir / "kluini.mrk";
  Write(beside, "[setup]\nr50=1\n");
  EXPECT_EQ(settings::Prepare({file.string(), beside.string()}), beside.string());
  EXPECT_EQ(settings::Prepare({file.string(), ""}), file.string());
  EXPECT_EQ(Read(dir / "conf"), "kein Ordner\n");
}

// The situation as the running system shows it; the environment is put back afterwards.
class SettingsGatherTest : public SettingsPrepareTest {
 protected:
  void SetUp() override {
    SettingsPrepareTest::SetUp();
    for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
    SettingsPrepareTest::TearDown();
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(SettingsGatherTest, ReadsFolderAndEnvironment) {
  ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  ::setenv("HOME", "/home/p", 1);
  Situation s = settings::Gather(dir.string());
  EXPECT_EQ(s.exeFolder, dir.string());
  EXPECT_TRUE(s.exeFolderWritable);
  EXPECT_FALSE(s.fileBesideExe);
  EXPECT_EQ(s.xdgConfigHome, "/x/conf");
  EXPECT_EQ(s.home, "/home/p");

  Write(dir / "kluini.mrk", "");
  ::unsetenv("XDG_CONFIG_HOME");
  s = settings::Gather(dir.string());
  EXPECT_TRUE(s.fileBesideExe);
  EXPECT_EQ(s.xdgConfigHome, "");

  s = settings::Gather((dir / "fehlt").string());
  EXPECT_FALSE(s.exeFolderWritable);
  EXPECT_FALSE(s.fileBesideExe);
  EXPECT_FALSE(s.installed);
}

// An installation is known by its menu entry where the installation puts it, not by permissions: a copy
// of the same tree without the entry (a build folder, an unpacked archive) is none.
TEST_F(SettingsGatherTest, KnowsAnInstallationByItsMenuEntry) {
  const fs::path games = dir / "usr" / "games";
  const fs::path mark = games / settings::kInstallMark;
  fs::create_directories(games);
  EXPECT_FALSE(settings::Gather(games.string()).installed);
  fs::create_directories(mark.parent_path());
  Write(mark, "[Desktop Entry]\n");
  const Situation s = settings::Gather(games.string());
  EXPECT_TRUE(s.installed);
  EXPECT_TRUE(s.exeFolderWritable);
  ::setenv("HOME", (dir / "home").c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(settings::FileFor(games.string()), (dir / "home" / ".config" / "kolu" / "kluini.mrk").string());
  EXPECT_FALSE(fs::exists(games / "kluini.mrk"));
}

// ---- another user's home

// Root with another user's home (sudo -E) makes no folder there; the settings are then not written. The
// user's own folder, once there, is used, and their file stays theirs (TIniFile).
TEST_F(SettingsPrepareTest, RootMakesNoFolderInAnotherUsersHome) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can be in another user's home";
  const fs::path home = dir / "home";
  fs::create_directories(home);
  ASSERT_EQ(::chown(home.c_str(), 54321, 54321), 0);
  const fs::path file = home / ".config" / "kolu" / "kluini.mrk";
  EXPECT_EQ(settings::Prepare({file.string(), ""}), file.string());
  EXPECT_FALSE(fs::exists(home / ".config"));

  fs::create_directories(file.parent_path());
  for (const fs::path& f : {home / ".config", file.parent_path()})
    ASSERT_EQ(::chown(f.c_str(), 54321, 54321), 0);
  EXPECT_EQ(settings::Prepare({file.string(), ""}), file.string());
  EXPECT_FALSE(fs::exists(file));
  // Root's own folders are root's to make folders in.
  const fs::path own = dir / "root" / ".config" / "kolu" / "kluini.mrk";
  EXPECT_EQ(settings::Prepare({own.string(), ""}), own.string());
  EXPECT_TRUE(fs::is_directory(own.parent_path()));
  // The user's ~/.config a link to a folder of root's: root is not led to make a folder there.
  fs::remove_all(home / ".config");
  fs::create_directories(dir / "roots");
  fs::create_symlink(dir / "roots", home / ".config");
  ASSERT_EQ(::lchown((home / ".config").c_str(), 54321, 54321), 0);
  settings::Prepare({file.string(), ""});
  EXPECT_TRUE(fs::is_empty(dir / "roots"));
}
