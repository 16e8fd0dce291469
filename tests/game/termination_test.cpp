// Esc at the waits of a game ends the program at once, and the settings are still written.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "support/form1_fixture.h"
#include "support/player_robot.h"

namespace {

// A wait of the game, recognised by a condition on the window's state. The name also becomes part
// of the test's name.
struct Moment {
  const char* name;
  std::function<bool(TForm1*)> now;
};
// GoogleTest finds this by argument lookup, so it must stay in Moment's namespace. Without it a
// failure would print the parameter as raw bytes.
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

}  // namespace

// Form1Test already is a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EscDuringTheGame : public Form1Test, public ::testing::WithParamInterface<Moment> {};

TEST_P(EscDuringTheGame, EndsTheProgramAndWritesTheSettings) {
  const Moment m = GetParam();
  f->r50->SetChecked(true);  // a choice that must reach the file
  PlayerRobot robot{f, hb};
  robot.gamesWanted = 1;
  bool pressed = false;
  std::uint64_t pressedAt = 0;
  // The condition is looked at before the robot acts, so Esc falls into the wait itself. After the
  // press the hook does nothing, and the program has to end without further input.
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (pressed) return;
    if (m.now(f)) {
      b.Key(VK_ESCAPE);
      pressed = true;
      pressedAt = b.Now();
      return;
    }
    robot(b);
  };
  Application->Run();
  // Without a press pressedAt would still be 0 and the time check below would mean nothing.
  ASSERT_TRUE(pressed) << "the moment never came";
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(hb->Stalled());
  // No more than one step of the running wait: nothing here waits longer than the computer's 1.1 s.
  EXPECT_LE(hb->Now() - pressedAt, 1100u);
  std::string file = TForm1::settingsFolder + "/kluini.mrk";
  DoneApplication();  // the window is destroyed and writes the settings
  // Must come after DoneApplication, as the file is written only when the window goes.
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("r50=1"), std::string::npos) << text;
}

// Num is visible in both flights, and beginner tells whose it is. computersPause asks for a hidden
// Num, so it cannot be met during the computer's flight. The names must be unique and free of
// spaces, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(
    Moments, EscDuringTheGame,
    ::testing::Values(Moment{"lottery", [](TForm1* f) { return f->Timer2->Interval() != 0; }},
                      Moment{"playerFlight", [](TForm1* f) { return f->Num->Visible() && f->beginner; }},
                      Moment{"computerFlight", [](TForm1* f) { return f->Num->Visible() && !f->beginner; }},
                      Moment{"bonusFlash", [](TForm1* f) { return f->Label10->Visible(); }},
                      Moment{"drop",
                             [](TForm1* f) {
                               return f->Timer1->Interval() == 10 && f->Button1->Caption() == "Stopp";
                             }},
                      Moment{"computersPause",
                             [](TForm1* f) {
                               return f->Button1->Caption() == "Stopp" && !f->beginner && f->lauf &&
                                      !f->Num->Visible();
                             }},
                      Moment{"slide", [](TForm1* f) { return f->hig->Canvas().LockCount() > 0; }},
                      Moment{"resultPanel", [](TForm1* f) { return f->Panel1->Visible(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A robot that misses its mark must end the run with a word on what went wrong, not drive the program
// for ever: the result panel's OK that takes no click, a robot that only moves the pointer, one whose
// every step takes a virtual second.
TEST_F(Form1Test, RobotRunThatCannotEndFailsWithAMessage) {
  PlayerRobot robot{f, hb};
  robot.onResult = [](TForm1* w) { w->XButton1->SetEnabled(false); };
  hb->Robot = std::ref(robot);
  try {
    Application->Run();
    ADD_FAILURE() << "the run ended";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("left the result panel open"), std::string::npos) << e.what();
  }
  EXPECT_EQ(robot.gamesFinished, 1);

  struct Case {
    const char* name;
    std::uint64_t calls, ms, stepMs;
    const char* said;
  };
  for (const Case& c :
       {Case{"steps", 1000, 0, 0, "in 1000 steps"}, Case{"time", 0, 60'000, 1000, "in 60 virtual s"}}) {
    SCOPED_TRACE(c.name);
    DoneApplication();
    auto b = std::make_unique<plat::HeadlessBackend>();
    plat::HeadlessBackend* h = b.get();
    InitApplication(std::move(b));
    Form1 = f = Application->CreateForm<TForm1>();
    h->LimitRobot(c.calls, c.ms);
    h->Robot = [&c](plat::HeadlessBackend& r) {
      r.Advance(c.stepMs);
      r.MoveToClient(5, 5);
    };
    try {
      Application->Run();
      ADD_FAILURE() << "the run ended";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
}
