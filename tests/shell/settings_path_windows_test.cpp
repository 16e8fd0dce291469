// The place of the settings file on Windows: the choice for each situation, how the situation is read,
// and making the chosen place ready.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/wide.h"
#include "shell/settings_path.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using settings::Place;
using settings::Situation;

namespace {

// The three flags go in the order writable, file beside, installed. Building the situation by hand
// lets Choose be checked without reading the disk or the registry of the machine.
Situation Made(const char* exe, bool writable, bool besides, bool installed, const char* appData) {
  Situation s;
  s.exeFolder = exe;
  s.exeFolderWritable = writable;
  s.fileBesideExe = besides;
  s.installed = installed;
  s.appData = appData;
  return s;
}

// The ü puts a letter outside ASCII into the paths that Choose has to join and return unchanged.
const char* const kRoaming = "C:\\Users\\Jürgen\\AppData\\Roaming";
const char* const kInRoaming = "C:\\Users\\Jürgen\\AppData\\Roaming\\KOLU\\kluini.mrk";

TEST(SettingsPathTest, ChoiceForEachSituation) {
  struct Case {
    const char* what;
    Situation in;
    Place want;
  };
  // The second string of each wanted Place is the file to carry over, empty when there is none.
  // Without application data the two kinds differ: the portable program falls back to E:\KOLU
  // although it cannot write there, while the installed one gets no file at all. A relative folder
  // such as "Roaming" counts as no application data.
  const Case cases[] = {
      {"portable, writable",
       Made("D:\\Spiele\\KOLU", true, false, false, kRoaming),
       {"D:\\Spiele\\KOLU\\kluini.mrk", ""}},
      {"portable, writable, its file beside",
       Made("D:\\Spiele\\KOLU", true, true, false, kRoaming),
       {"D:\\Spiele\\KOLU\\kluini.mrk", ""}},
      {"portable, unwritable", Made("E:\\KOLU", false, false, false, kRoaming), {kInRoaming, ""}},
      {"portable, unwritable, its file beside carried over",
       Made("E:\\KOLU", false, true, false, kRoaming),
       {kInRoaming, "E:\\KOLU\\kluini.mrk"}},
      {"portable, unwritable, no application data",
       Made("E:\\KOLU", false, false, false, ""),
       {"E:\\KOLU\\kluini.mrk", ""}},
      // Installed: never beside the program, even where it could write, and nothing carried over.
      {"installed",
       Made("C:\\Users\\Jürgen\\AppData\\Local\\Programs\\KOLU", true, true, true, kRoaming),
       {kInRoaming, ""}},
      {"installed, no application data", Made("C:\\Programme\\KOLU", false, false, true, ""), {"", ""}},
      {"installed, relative application data",
       Made("C:\\Programme\\KOLU", false, false, true, "Roaming"),
       {"", ""}},
  };
  for (const Case& c : cases) {
    const Place got = settings::Choose(c.in);
    EXPECT_EQ(got.file, c.want.file) << c.what;
    EXPECT_EQ(got.carryOver, c.want.carryOver) << c.what;
  }
}

TEST(SettingsPathTest, TheSituationAsWindowsHasIt) {
  TempFolder temp("kolu-place");
  ASSERT_TRUE(temp.Made());
  const fs::path exe = temp.Path() / L"Spiele für Jürgen";
  fs::create_directories(exe);
  // Gather takes the folder as UTF-8, so the wide path is converted first.
  const std::string folder = plat::Utf8(exe.wstring());

  Situation s = settings::Gather(folder);
  EXPECT_TRUE(s.exeFolderWritable);
  EXPECT_FALSE(s.installed);
  EXPECT_FALSE(s.fileBesideExe);
  // The folder comes from the running system, so only its being absolute can be expected.
  EXPECT_TRUE(fs::path(plat::Wide(s.appData)).is_absolute()) << s.appData;
  // The probe of the folder leaves nothing behind.
  EXPECT_TRUE(fs::is_empty(exe));

  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // on disk before Gather looks.
  std::ofstream(exe / "kluini.mrk") << "[setup]\nral=1\n";
  std::ofstream(exe / "kolu.installed");
  s = settings::Gather(folder);
  EXPECT_TRUE(s.installed);
  // The same folder was reported writable above; once it counts as installed, the answer is false.
  EXPECT_FALSE(s.exeFolderWritable);
  EXPECT_TRUE(s.fileBesideExe);
  EXPECT_EQ(settings::Choose(s).file,
            plat::Utf8((fs::path(plat::Wide(s.appData)) / "KOLU" / "kluini.mrk").wstring()));
}

TEST(SettingsPathTest, PrepareMakesTheFolderAndCarriesTheOldFileOver) {
  TempFolder temp("kolu-place");
  ASSERT_TRUE(temp.Made());
  const fs::path old = temp.Path() / L"Jürgen" / "kluini.mrk";
  fs::create_directories(old.parent_path());
  std::ofstream(old) << "[setup]\nr50=1\n";
  const fs::path roaming = temp.Path() / "Roaming";
  // Neither Roaming nor KOLU exists yet, so Prepare has to create both levels before it can copy.
  const Place p{plat::Utf8((roaming / "KOLU" / "kluini.mrk").wstring()), plat::Utf8(old.wstring())};
  EXPECT_EQ(settings::Prepare(p), p.file);
  std::ifstream in(roaming / "KOLU" / "kluini.mrk");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copied, "[setup]\nr50=1\n");
  // Once there, the copy is the player's and is not overwritten from the old place.
  std::ofstream(old) << "[setup]\nr50=0\n";
  // The old file now says r50=0, so a second copy would show as a changed value below.
  EXPECT_EQ(settings::Prepare(p), p.file);
  std::ifstream again(roaming / "KOLU" / "kluini.mrk");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
            "[setup]\nr50=1\n");
}

}  // namespace
