// Random input at random moments in every phase, through the real window: every rule of the game holds
// at every wait. A failure names its seed and the shortest input that still fails.
#include "support/random_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr std::size_t kEvents = 3000;

class RandomInput : public ::testing::TestWithParam<std::uint32_t> {
protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kolu-random-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    folder = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
};

TEST_P(RandomInput, KeepsEveryRuleAtEveryWait) {
  const std::uint32_t seed = GetParam();
  const std::vector<randin::Event> events = randin::Generate(seed, kEvents);
  const randin::Result r = randin::Play(events, seed, folder);
  if (!r.ok) {
    std::string input;
    for (const randin::Event& e : randin::Shrink(events, seed, folder, r.kind)) input += "  " + randin::Describe(e) + "\n";
    ADD_FAILURE() << r.failure << "\nshortest input that still fails (seed " << seed << "):\n" << input;
    return;
  }
  EXPECT_EQ(r.delivered, events.size());
  // The stream must reach the game, or it would test only the intro.
  EXPECT_GT(r.moves, 0u);
  std::string phases;
  for (const auto& [phase, n] : r.phases) phases += " " + phase + "=" + std::to_string(n);
  RecordProperty("phases", phases);
  RecordProperty("moves", std::to_string(r.moves));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::Range(1u, 9u));

}  // namespace
