// The place of the settings file: the choice for each situation, and making the chosen place ready.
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
  };
  for (const Case& c : cases) {
    const Place got = settings::Choose(c.in);
    EXPECT_EQ(got.file, c.want.file) << c.what;
    EXPECT_EQ(got.carryOver, c.want.carryOver) << c.what;
  }
}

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
}
