// The choice of the device scale: the player's KOLU_SCALE, the desktop's requests in their order, bad
// input falling back silently, and the work area lowering the scale.
#include "platform/scale_choice.h"

#include <gtest/gtest.h>

namespace {

constexpr TPoint kRoomy{3840, 2160 * 2};

}  // namespace

TEST(ScaleChoiceTest, FollowsThePlayerThenTheDesktop) {
  struct Case {
    const char* kolu;
    const char* resources;
    const char* gdk;
    int output;
    TPoint area;
    int want;
  };
  const Case cases[] = {
      {nullptr, "", nullptr, 0, kRoomy, 1},
      {"3", "Xft.dpi:\t192\n", "2", 2, kRoomy, 3},
      {"4", "", nullptr, 0, kRoomy, 4},
      // Not 1..4: the automatic choice, silently.
      {"5", "Xft.dpi:\t192\n", nullptr, 0, kRoomy, 2},
      {"0", "", nullptr, 0, kRoomy, 1},
      {"2x", "", nullptr, 0, kRoomy, 1},
      {"", "", "3", 0, kRoomy, 3},
      // GDK_SCALE above what KOLU draws: the largest that fits, not 1; 10 and more are no scale.
      {nullptr, "", "5", 0, kRoomy, 4},
      {nullptr, "", "9", 0, kRoomy, 4},
      {nullptr, "", "7", 0, {1920, 1600}, 2},
      {nullptr, "", "10", 0, kRoomy, 1},
      // Xft.dpi to the nearest whole of dpi / 96, halves down.
      {nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", nullptr, 0, kRoomy, 2},
      {nullptr, "Xft.dpi:\t96\n", "2", 0, kRoomy, 1},
      {nullptr, "Xft.dpi:\t144\n", nullptr, 0, kRoomy, 1},
      {nullptr, "Xft.dpi:\t145\n", nullptr, 0, kRoomy, 2},
      {nullptr, "Xft.dpi:\t240\n", nullptr, 0, kRoomy, 2},
      {nullptr, "Xft.dpi: 288.0\n", nullptr, 0, kRoomy, 3},
      {nullptr, "Xft.dpi:\t1000\n", nullptr, 0, kRoomy, 4},
      // An unreadable dpi leaves it to the next request.
      {nullptr, "Xft.dpi:\tbig\n", "2", 0, kRoomy, 2},
      {nullptr, "Xft.dpi:\t-192\n", nullptr, 0, kRoomy, 1},
      {nullptr, "Xft.dpi:\n", nullptr, 2, kRoomy, 2},
      {nullptr, "", "a", 0, kRoomy, 1},
      // Lowered until 432 s x 700 s fits the work area.
      {nullptr, "Xft.dpi:\t192\n", nullptr, 0, {1920, 1600}, 2},
      {nullptr, "Xft.dpi:\t192\n", nullptr, 0, {1280, 1024}, 1},
      {"3", "", nullptr, 0, {1920, 1600}, 2},
      {nullptr, "Xft.dpi:\t192\n", nullptr, 0, {863, 4000}, 1},
      {nullptr, "Xft.dpi:\t192\n", nullptr, 0, {0, 0}, 2},
  };
  for (const Case& c : cases) {
    plat::ScaleRequest r;
    r.kolu = c.kolu;
    r.resources = c.resources;
    r.gdk = c.gdk;
    r.output = c.output;
    r.workArea = c.area;
    EXPECT_EQ(plat::ChooseScale(r), c.want)
        << "KOLU_SCALE " << (c.kolu ? c.kolu : "unset") << ", resources \"" << c.resources << "\", GDK_SCALE "
        << (c.gdk ? c.gdk : "unset") << ", output " << c.output << ", area " << c.area.x << "x" << c.area.y;
  }
}

// Windows: the monitor's DPI by the same rule as Xft.dpi, after the player's KOLU_SCALE and before the rest.
TEST(ScaleChoiceTest, TheMonitorsDpi) {
  struct Case {
    const char* kolu;
    double dpi;
    TPoint area;
    int want;
  };
  const Case cases[] = {
      {nullptr, 96, kRoomy, 1},        {nullptr, 120, kRoomy, 1},  // 125 %
      {nullptr, 144, kRoomy, 1},       {nullptr, 168, kRoomy, 2},  // 150 % stays sharp at 1, 175 % goes to 2
      {nullptr, 192, kRoomy, 2},       {nullptr, 288, kRoomy, 3}, {nullptr, 480, kRoomy, 4},
      {nullptr, 192, {1920, 1040}, 1},  // 2 x 700 does not fit over the task bar
      {"3", 192, kRoomy, 3},           {nullptr, 0, kRoomy, 1},   {nullptr, -96, kRoomy, 1},
  };
  for (const Case& c : cases) {
    plat::ScaleRequest r;
    r.kolu = c.kolu;
    r.dpi = c.dpi;
    r.workArea = c.area;
    EXPECT_EQ(plat::ChooseScale(r), c.want) << "dpi " << c.dpi << ", area " << c.area.x << "x" << c.area.y;
  }
}
