// Tests of reading the version record on Windows: the test program's own VERSIONINFO resource, files
// without one, and damaged copies of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "version_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST_F(VersionTest, ThisProgramCarriesTheBuiltVersions) {
  const std::string self = ExecutablePath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::is_regular_file(self)) << self;
  EXPECT_EQ(fs::path(self).extension(), ".exe");
  EXPECT_EQ(ReadVersionRecord(self), kBuilt);
  // A copy reads like the original, also under a name with an umlaut.
  EXPECT_EQ(ReadVersionRecord(Write(FileBytes(self), "Kopie für Jürgen.exe")), kBuilt);
}

TEST_F(VersionTest, FilesWithoutARecord) {
  fs::create_directory(dir_ / "folder");
  const std::string self = FileBytes(ExecutablePath());
  const std::string paths[] = {
      Write("[setup]\nral=0\n", "text.exe"),
      Write("", "empty.exe"),
      (dir_ / "missing.exe").string(),
      (dir_ / "folder").string(),
      // The headers whole, the resources cut away.
      Write(self.substr(0, 4096), "cut.exe"),
  };
  for (const std::string& p : paths) EXPECT_EQ(ReadVersionRecord(p), std::nullopt) << p;
}

}  // namespace
