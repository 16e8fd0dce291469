// Random input at random moments in every phase, through the real window: every rule of the game holds
// at every wait. A failure names its seed and the shortest input that still fails.
#include "support/random_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/scale_guard.h"
#include "support/temp_folder.h"

namespace {

constexpr std::size_t kEvents = 3000;

class RandomInput : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.Made()); }
  TempFolder temp{"kolu-random"};
  const std::string folder = temp.String();
};

TEST_P(RandomInput, KeepsEveryRuleAtEveryWait) {
  const std::uint32_t seed = GetParam();
  const std::vector<randin::Event> events = randin::Generate(seed, kEvents);
  const randin::Result r = randin::Play(events, seed, folder);
  if (!r.ok) {
    std::string input;
    for (const randin::Event& e : randin::Shrink(events, seed, folder, r.kind))
      input += "  " + randin::Describe(e) + "\n";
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

// One stream at 2x: screen and client places arrive in device pixels and the rules still hold.
TEST(RandomInputAt2x, KeepsEveryRuleAtEveryWait) {
  TempFolder temp{"kolu-random"};
  ASSERT_TRUE(temp.Made());
  ScaleGuard guard(2);
  const std::uint32_t seed = 3;
  const randin::Result r = randin::Play(randin::Generate(seed, kEvents), seed, temp.String());
  EXPECT_TRUE(r.ok) << r.failure;
  EXPECT_EQ(r.delivered, kEvents);
  EXPECT_GT(r.moves, 0u);
}

}  // namespace
