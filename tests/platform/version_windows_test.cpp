// Tests of reading the version record on Windows: the test program's own VERSIONINFO resource, files
// without one, and damaged copies of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/version.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const TVersionRecord kBuilt{{2, 6, 0, 0}, {1, 0, 0, 0}};

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class VersionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.Made()); }
  std::string Write(const std::string& bytes, const std::string& name) const {
    const fs::path path = temp_.Path() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path.string();
  }
  TempFolder temp_{"kolu-version"};
};

TEST_F(VersionTest, ThisProgramCarriesTheBuiltVersions) {
  const std::string self = ExecutablePath();
  ASSERT_FALSE(self.empty());
  EXPECT_TRUE(fs::is_regular_file(self)) << self;
  EXPECT_EQ(fs::path(self).extension(), ".exe");
  EXPECT_EQ(ReadVersionRecord(self), kBuilt);
  // A copy reads like the original, also under a name with an umlaut.
  EXPECT_EQ(ReadVersionRecord(Write(Slurp(self), "Kopie für Jürgen.exe")), kBuilt);
}

TEST_F(VersionTest, FilesWithoutARecord) {
  fs::create_directory(temp_.Path() / "folder");
  const std::string self = Slurp(ExecutablePath());
  const std::string paths[] = {
      Write("[setup]\nral=0\n", "text.exe"),
      Write("", "empty.exe"),
      (temp_.Path() / "missing.exe").string(),
      (temp_.Path() / "folder").string(),
      // The headers whole, the resources cut away.
      Write(self.substr(0, 4096), "cut.exe"),
  };
  for (const std::string& p : paths) EXPECT_EQ(ReadVersionRecord(p), std::nullopt) << p;
}

}  // namespace
