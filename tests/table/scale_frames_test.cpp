// The window at 2x: the between-games table, a frame in the middle of a game and the result panel match
// their 1x frames block by block; a window whose scale changes on the way is drawn as one that started
// at the new scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/png.h"
#include "resources/pictures.h"
#include "support/player_robot.h"
#include "support/scale_guard.h"
#include "support/temp_folder.h"
#include "unit1.h"

namespace {

struct Shot {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  int pointerWidth = 0;  // of the pointer's shape
};

using Moment = std::function<bool(TForm1*, const PlayerRobot&)>;

// The window goes to an output of scale `to` once `when` holds.
struct ScaleMove {
  int to = 0;
  Moment when;
};

// The window started at `scale`, with the robot's games; `act` sees each wait first and tells whether it
// took the turn (the robot's otherwise).
void RunWindow(int scale, const std::function<bool(plat::HeadlessBackend&, const PlayerRobot&)>& act) {
  ScaleGuard guard(scale);
  TempFolder folder("kolu-scale");
  EXPECT_TRUE(folder.Made());
  const std::string saved = TForm1::settingsFolder;
  TForm1::settingsFolder = folder.String();
  auto b = std::make_unique<plat::HeadlessBackend>(1000);
  plat::HeadlessBackend* hb = b.get();
  InitApplication(std::move(b));
  Form1 = Application->CreateForm<TForm1>();
  PlayerRobot robot{Form1, hb};
  robot.gamesWanted = 3;  // the window closes before
  hb->Robot = [&](plat::HeadlessBackend& be) {
    if (!Application->Terminated() && !act(be, robot)) robot(be);
  };
  Application->Run();
  DoneApplication();
  TForm1::settingsFolder = saved;
}

// The frame the robot's first game shows at `moment`, with the window at `scale` (and moved as told).
Shot FrameAt(int scale, const Moment& moment, const ScaleMove& move = {}) {
  Shot shot;
  bool moved = !move.when;
  RunWindow(scale, [&](plat::HeadlessBackend& be, const PlayerRobot& robot) {
    if (!shot.pixels.empty()) return true;
    if (!moved && !be.Pending() && move.when(Form1, robot)) {
      moved = true;
      be.Rescale(move.to);
      return true;
    }
    if (moved && !be.Pending() && moment(Form1, robot)) {
      Form1->Repaint();
      shot = {be.Frame(), be.FrameWidth(), be.FrameHeight(),
              be.PointerShape() ? be.PointerShape()->width : 0};
      be.CloseWindow();
      return true;
    }
    return false;
  });
  return shot;
}

struct Difference {
  double mean = 0;    // of the largest channel difference, over all window pixels
  double strong = 0;  // share of window pixels whose block mean is more than 64 levels off
  double fine = 0;    // share of blocks whose four pixels are not all the same
};

// Each 2 x 2 block's mean against the 1x pixel it stands for.
Difference Compare(const Shot& one, const Shot& two) {
  Difference d;
  long long sum = 0, strong = 0, fine = 0;
  for (int y = 0; y < one.height; ++y)
    for (int x = 0; x < one.width; ++x) {
      const std::uint32_t p = one.pixels[std::size_t(y) * one.width + x];
      const std::uint32_t* b0 = &two.pixels[std::size_t(2 * y) * two.width + 2 * x];
      const std::uint32_t* b1 = b0 + two.width;
      fine += !(b0[0] == b0[1] && b0[0] == b1[0] && b0[0] == b1[1]);
      int worst = 0;
      for (int shift : {16, 8, 0}) {
        int block = 0;
        for (int k = 0; k < 4; ++k)
          block += (two.pixels[std::size_t(2 * y + k / 2) * two.width + 2 * x + k % 2] >> shift) & 255;
        worst = std::max(worst, std::abs((block + 2) / 4 - int((p >> shift) & 255)));
      }
      sum += worst;
      strong += worst > 64;
    }
  const double n = double(one.width) * one.height;
  d.mean = sum / n;
  d.strong = strong / n;
  d.fine = fine / n;
  return d;
}

bool PlayersTurn(TForm1* f) {
  return f->Button1->Caption() == "Stopp" && f->beginner && !f->lauf && f->Button1->Enabled();
}

}  // namespace

// Pictures and text are drawn anew at 2x, not blown up: along every edge the 2x pixels split what one 1x
// pixel averages, and text is hinted at its own size, so a glyph's stem may sit a device pixel off. That
// keeps the mean close (measured: 1.0 to 1.9 levels) but lets edge pixels of text differ strongly (the
// rules' dense text: 1.0 % of the frame); a picture drawn at the wrong size or place, a missing control
// or a line of text in the wrong spot moves several per cent of the pixels far off. Blown up instead of
// drawn anew, hardly a block would have pixels of more than one colour.
TEST(ScaleFramesTest, TwoTimesFramesMatchTheOneTimesFramesBlockByBlock) {
  struct Case {
    const char* name;
    Moment moment;
  };
  const std::vector<Case> cases = {
      {"between games",
       [](TForm1* f, const PlayerRobot&) { return f->spieler->Visible() && !f->Edit1->Visible(); }},
      {"mid-game", [](TForm1* f, const PlayerRobot& r) { return r.playerMoves >= 6 && PlayersTurn(f); }},
      {"result panel", [](TForm1* f, const PlayerRobot&) { return f->Panel1->Visible(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shot one = FrameAt(1, c.moment), two = FrameAt(2, c.moment);
    ASSERT_EQ(one.width, 432);
    ASSERT_EQ(one.height, 700);
    ASSERT_EQ(two.width, 864);
    ASSERT_EQ(two.height, 1400);
    const Difference d = Compare(one, two);
    RecordProperty(std::string(c.name) + " mean", std::to_string(d.mean));
    RecordProperty(std::string(c.name) + " strong", std::to_string(d.strong));
    RecordProperty(std::string(c.name) + " fine", std::to_string(d.fine));
    EXPECT_LT(d.mean, 3.0);
    EXPECT_LT(d.strong, 0.02);
    EXPECT_GT(d.fine, 0.3);
  }
}

// Every picture is drawn again at the new scale from what made it: the table with the cards laid on it,
// the faces, the result panel, the buttons, the pointer's shapes. Blown up, or left at the old scale,
// the frame would differ from the one of a window that was at the new scale from the start.
TEST(ScaleFramesTest, AWindowMovedToAnotherScaleIsDrawnAsOneStartedThere) {
  const Moment table = [](TForm1* f, const PlayerRobot&) {
    return f->spieler->Visible() && !f->Edit1->Visible();
  };
  const Moment third = [](TForm1* f, const PlayerRobot& r) { return r.playerMoves >= 3 && PlayersTurn(f); };
  const Moment sixth = [](TForm1* f, const PlayerRobot& r) { return r.playerMoves >= 6 && PlayersTurn(f); };
  const Moment result = [](TForm1* f, const PlayerRobot&) { return f->Panel1->Visible(); };
  const Moment secondGame = [](TForm1* f, const PlayerRobot& r) {
    return r.gamesFinished == 1 && r.playerMoves >= 2 && PlayersTurn(f);
  };
  const Moment later = [](TForm1* f, const PlayerRobot& r) {
    return r.gamesFinished == 1 && r.playerMoves >= 5 && PlayersTurn(f);
  };
  struct Case {
    const char* name;
    int from;
    ScaleMove move;
    Moment shot;
  };
  const std::vector<Case> cases = {
      {"1x to 2x at the table, seen mid-game", 1, {2, table}, sixth},
      {"1x to 2x mid-game, seen later", 1, {2, third}, sixth},
      {"2x to 1x mid-game, seen at the result", 2, {1, third}, result},
      {"1x to 3x at the result", 1, {3, result}, result},
      {"1x to 2x in the second game, on the cards of the first", 1, {2, secondGame}, later},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shot moved = FrameAt(c.from, c.shot, c.move), there = FrameAt(c.move.to, c.shot);
    ASSERT_EQ(there.width, 432 * c.move.to);
    ASSERT_EQ(moved.width, there.width);
    ASSERT_EQ(moved.height, there.height);
    std::size_t differ = 0, first = moved.pixels.size();
    for (std::size_t i = 0; i < moved.pixels.size(); ++i)
      if (moved.pixels[i] != there.pixels[i]) first = std::min(first, i), ++differ;
    if (differ && std::getenv("KOLU_SHOTS")) {
      plat::WritePng(std::string(std::getenv("KOLU_SHOTS")) + "/moved.png", moved.pixels.data(), moved.width,
                     moved.height);
      plat::WritePng(std::string(std::getenv("KOLU_SHOTS")) + "/there.png", there.pixels.data(), there.width,
                     there.height);
    }
    EXPECT_EQ(moved.pointerWidth, there.pointerWidth);
    EXPECT_EQ(differ, 0u) << "first at " << first % std::size_t(moved.width) << ","
                          << first / std::size_t(moved.width);
  }
}

// Back at the old scale, nothing of the other is held: the pictures drawn there are let go, and the
// bitmaps made again hold their own pixels only, not the room the larger ones took.
TEST(ScaleFramesTest, GoingBackLetsGoOfTheOtherScalesPixels) {
  std::size_t bitmaps = 0, pictures = 0;
  int step = 0;
  RunWindow(1, [&](plat::HeadlessBackend& be, const PlayerRobot&) {
    if (be.Pending() || step == 3) return true;
    if (!(Form1->spieler->Visible() && !Form1->Edit1->Visible())) return false;
    if (step == 0) {
      bitmaps = plat::BitmapBytes();
      pictures = res::PictureBytesAt(1);
      be.Rescale(2);
    } else if (step == 1) {
      EXPECT_GT(plat::BitmapBytes(), 3 * bitmaps);
      EXPECT_EQ(res::PictureBytesAt(1), 0u);
      be.Rescale(1);
    } else {
      EXPECT_EQ(res::PictureBytesAt(2), 0u);
      EXPECT_LE(res::PictureBytesAt(1), pictures);
      EXPECT_LE(plat::BitmapBytes(), bitmaps);
      be.CloseWindow();
    }
    ++step;
    return true;
  });
  EXPECT_EQ(step, 3);
}
