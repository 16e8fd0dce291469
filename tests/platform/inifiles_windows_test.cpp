// Tests of TIniFile's files on Windows: the atomic replace, what it leaves alone (a read-only or a locked
// file), the leftovers of a killed writer, and the commit made ready before.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/inifiles.h"
#include "platform/wide.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.Made()); }
  // The folder has an umlaut: the layer's paths are UTF-8, Windows' UTF-16.
  fs::path Folder() const {
    const fs::path f = temp_.Path() / L"Einstellungen für Jürgen";
    fs::create_directories(f);
    return f;
  }
  fs::path File() const { return Folder() / "kluini.mrk"; }
  std::string Name() const { return plat::Utf8(File().wstring()); }
  int Entries() const {
    return int(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()));
  }
  TempFolder temp_{"kolu-ini"};
};

TEST_F(IniFileTest, WritesANewFileAndReplacesItKeepingOtherLines) {
  {
    TIniFile ini(Name());
    ini.WriteBool("setup", "ral", false);
    ini.WriteBool("setup", "ri1", true);
    ASSERT_TRUE(ini.UpdateFile());
  }
  EXPECT_EQ(FileBytes(File()), "[setup]\nral=0\nri1=1\n");
  PutFile(File(), "; mine\r\n[setup]\r\nral=0\r\nri1=1\r\n[other]\r\nx=y\r\n");
  {
    TIniFile ini(Name());
    EXPECT_TRUE(ini.ReadBool("setup", "ri1", false));
    ini.WriteBool("setup", "ral", true);
    ASSERT_TRUE(ini.UpdateFile());
  }
  EXPECT_EQ(FileBytes(File()), "; mine\r\n[setup]\r\nral=1\r\nri1=1\r\n[other]\r\nx=y\r\n");
  EXPECT_EQ(Entries(), 1);  // no temporary left
}

TEST_F(IniFileTest, AReadOnlyOrLockedFileIsLeftAsItIs) {
  const std::string before = "[setup]\nral=0\n";
  PutFile(File(), before);
  const std::wstring file = File().wstring();
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  {
    TIniFile ini(Name());
    ini.WriteBool("setup", "ral", true);
    EXPECT_FALSE(ini.UpdateFile());
  }
  EXPECT_EQ(FileBytes(File()), before);
  ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL));

  // Another program holds it open and shares nothing: it can neither be read nor replaced.
  const HANDLE held =
      ::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    TIniFile ini(Name());
    EXPECT_FALSE(ini.Usable());
    ini.WriteBool("setup", "ral", true);
    EXPECT_FALSE(ini.UpdateFile());
  }
  ::CloseHandle(held);
  EXPECT_EQ(FileBytes(File()), before);
  EXPECT_EQ(Entries(), 1);
}

TEST_F(IniFileTest, StaleTemporariesGoFreshOnesStay) {
  const fs::path stale = Folder() / ".kluini.mrk.a1B2c3D4", fresh = Folder() / ".kluini.mrk.e5F6g7H8",
                 other = Folder() / ".kluini.mrk.notmine!";
  for (const fs::path& p : {stale, fresh, other}) PutFile(p, "half");
  // Written a minute ago: long past the ten seconds a writer may take.
  const HANDLE h = ::CreateFileW(stale.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
  t.QuadPart -= 60ull * 10'000'000;
  const FILETIME old{t.LowPart, t.HighPart};
  ASSERT_TRUE(::SetFileTime(h, nullptr, nullptr, &old));
  ::CloseHandle(h);
  TIniFile ini(Name());
  ini.WriteBool("setup", "ral", true);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(IniFileTest, APreparedCommitWritesOnlyOverTheFileItSaw) {
  PutFile(File(), "[setup]\nral=0\n");
  std::unique_ptr<const TIniFile::TPrepared> p;
  {
    TIniFile ini(Name());
    ini.WriteBool("setup", "ral", true);
    p = ini.PrepareCommit();
  }
  ASSERT_TRUE(p);
  EXPECT_EQ(FileBytes(File()), "[setup]\nral=0\n");  // made ready, not yet written
  EXPECT_TRUE(TIniFile::CommitPrepared(*p));
  EXPECT_EQ(FileBytes(File()), "[setup]\nral=1\n");
  // Now the file is another than the one it was made for: another writer's, not to be replaced.
  EXPECT_FALSE(TIniFile::CommitPrepared(*p));
  fs::remove(File());
  EXPECT_FALSE(TIniFile::CommitPrepared(*p));
  EXPECT_FALSE(fs::exists(File()));

  // Made ready for a file not there yet: written while none appeared.
  {
    TIniFile ini(Name());
    ini.WriteBool("setup", "r50", true);
    p = ini.PrepareCommit();
  }
  ASSERT_TRUE(p);
  PutFile(File(), "[setup]\nr50=0\n");
  EXPECT_FALSE(TIniFile::CommitPrepared(*p));
  EXPECT_EQ(FileBytes(File()), "[setup]\nr50=0\n");
  fs::remove(File());
  EXPECT_TRUE(TIniFile::CommitPrepared(*p));
  EXPECT_EQ(FileBytes(File()), "[setup]\nr50=1\n");
  EXPECT_EQ(Entries(), 1);
}

}  // namespace
