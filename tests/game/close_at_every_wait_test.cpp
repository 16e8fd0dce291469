// Closing the window at waits spread over a whole game, three ways: the program ends at once from
// every nested wait, FormDestroy runs, the settings file is complete, and nothing leaks.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/close_at_waits.h"
#include "support/temp_folder.h"

namespace closing {
void PrintTo(Way w, std::ostream* os) { *os << Name(w); }
}  // namespace closing

namespace {

// A prime, so that the waits tried do not keep step with an animation's period; the first wait of every
// phase is tried as well.
constexpr std::uint64_t kStride = 7;

class CloseAtWaits : public ::testing::TestWithParam<closing::Way> {
 protected:
  void SetUp() override { ASSERT_TRUE(temp.Made()); }
  TempFolder temp{"kolu-close"};
  const std::string folder = temp.String();
};

TEST_P(CloseAtWaits, EndsAtOnceAndCleanlyFromEveryWait) {
  const closing::Way way = GetParam();
  const closing::Report r = closing::CloseAtWaits(way, 0, kStride, 4, folder);
  for (std::size_t i = 0; i < r.failures.size() && i < 10; ++i) ADD_FAILURE() << r.failures[i];
  EXPECT_GE(r.tried + r.notClickable, (r.waits + kStride - 1) / kStride);
  std::vector<std::string> phases = {"name entry",     "between games", "lottery",      "computer's move",
                                     "player to move", "player's move", "value flight", "bonus flash",
                                     "drop",           "slide",         "result panel"};
  // The close picture is hidden during the intro and cannot be clicked while a card is held.
  if (way != closing::Way::ClosePicture) phases.insert(phases.end(), {"intro", "drag"});
  for (const std::string& phase : phases)
    EXPECT_GT(r.phases.count(phase) ? r.phases.at(phase) : 0, 0u) << "no close tried during " << phase;
  RecordProperty("tried", std::to_string(r.tried));
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseAtWaits,
                         ::testing::Values(closing::Way::Esc, closing::Way::ClosePicture,
                                           closing::Way::WindowManager),
                         [](const auto& info) {
                           return std::string(info.param == closing::Way::Esc            ? "Esc"
                                              : info.param == closing::Way::ClosePicture ? "ClosePicture"
                                                                                         : "WindowManager");
                         });

}  // namespace
