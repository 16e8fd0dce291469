// The settings fuzzer's seed corpus, and the inputs it once failed on, replayed in the ordinary suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/settings_check.h"
#include "support/form1_fixture.h"

class SettingsCorpus : public Form1Test {};

TEST_F(SettingsCorpus, EveryFileReadsWritesBackAndReadsAgainTheSame) {
  const std::filesystem::path corpus =
      std::filesystem::path(KOLU_TEST_DATA).parent_path() / "fuzz" / "corpus";
  const std::string scratch = ownFolder + "/scratch.mrk";
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(settingscheck::Check(f, scratch, bytes), "") << e.path().filename();
    ++files;
  }
  EXPECT_GT(files, 0) << "no corpus in " << corpus;
}
