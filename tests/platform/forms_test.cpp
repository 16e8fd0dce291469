// The window layer's application and form: the pump and waits, the outer loop and hints, closing,
// timers, the way of a key, and painting only what changed.
// Sections: the pump and the pause, the outer loop, closing, timers, keys, painting.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/layer_fixture.h"

namespace {

using Ticks = std::vector<std::uint64_t>;

// The timer belongs to its owner, so the tests hold the returned pointer without freeing it. A
// null handler may be given and set later, for a handler that must name its own timer.
TTimer* NewTimer(TComponent* owner, unsigned ms, TNotifyEvent h) {
  TTimer* t = Create<TTimer>(owner);
  t->SetInterval(ms);
  t->OnTimer = std::move(h);
  return t;
}

}  // namespace

// ---- the pump and the pause

using LayerPumpTest = LayerTest;

// One call takes everything that is due and then returns without waiting, so the clock and the
// count of waits stand still. After 35 ms the 10 ms timer has missed 10, 20 and 30 but fires once,
// and the second call makes up none of the lost ticks. The changed caption costs one present, and
// the second call, with nothing changed, costs none.
TEST_F(LayerPumpTest, ProcessMessagesTakesAllThatIsDueFiresEachDueTimerOnceAndPaints) {
  int keys = 0, a = 0, b = 0;
  form->OnKeyDown = [&](TObject*, int&, TShiftState) { ++keys; };
  NewTimer(form, 10, [&](TObject*) { ++a; });
  NewTimer(form, 15, [&](TObject*) { ++b; });
  TLabel* l = Add<TLabel>(form, 5, 5, 0, 0);
  Application->ProcessMessages();
  hb->WaitEvent(35);  // both timers are overdue, the 10 ms one three times over
  hb->Key('A');
  hb->Key('B');
  hb->Key('C');
  hb->Key('D', 0, 100);  // not yet due
  l->SetCaption("x");
  // Taken after the 35 ms wait above, so the comparisons below measure the pump alone.
  const std::uint64_t now = hb->Now(), waits = hb->Waits(), presents = hb->Presents();

  Application->ProcessMessages();
  EXPECT_EQ(keys, 3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(hb->Presents(), presents + 1);
  EXPECT_EQ(hb->Now(), now);
  EXPECT_EQ(hb->Waits(), waits);

  Application->ProcessMessages();  // nothing is due any more
  EXPECT_EQ(keys, 3);
  EXPECT_EQ(a + b, 2);
  EXPECT_EQ(hb->Presents(), presents + 1);
}

// One pause and what it may cost: ticks is the exact number of times the timer fires in it,
// maxWaits the most blocking waits allowed. A 300 ms timer in 1000 ms fires at 300, 600 and 900,
// so 3 ticks and up to 5 waits. A 10 ms timer gives 100, the tick that falls on the deadline
// included.
struct PauseCase {
  std::uint32_t ms;
  unsigned timerMs;  // 0: no timer
  int ticks;
  std::uint64_t maxWaits;
  friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.ms << " ms, timer " << c.timerMs; }
};

class LayerPauseTest : public LayerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(LayerPauseTest, EndsOnTimeHandlesInputAndWakesOnlyForTimers) {
  const PauseCase& p = GetParam();
  int keys = 0, ticks = 0;
  form->OnKeyDown = [&](TObject*, int&, TShiftState) { ++keys; };
  if (p.timerMs) NewTimer(form, p.timerMs, [&](TObject*) { ++ticks; });
  hb->Key('A');  // pending before the pause starts: handled also by a pause of 0
  const std::uint64_t start = hb->Now(), waits = Application->BlockingWaits();

  Pause(p.ms);
  EXPECT_EQ(hb->Now() - start, p.ms);
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(ticks, p.ticks);
  // Bounded on both sides: a tick needs a wait of its own to reach it, and more than a couple
  // beyond that would mean the pause wakes for nothing. For a pause of 0 both bounds are 0, so it
  // may not block at all.
  EXPECT_GE(Application->BlockingWaits() - waits, std::uint64_t(p.ticks));
  EXPECT_LE(Application->BlockingWaits() - waits, p.maxWaits);
}

INSTANTIATE_TEST_SUITE_P(Waits, LayerPauseTest,
                         ::testing::Values(PauseCase{0, 0, 0, 0}, PauseCase{0, 10, 0, 0},
                                           PauseCase{1, 0, 0, 2}, PauseCase{1000, 0, 0, 2},
                                           PauseCase{65000, 0, 0, 2}, PauseCase{1000, 10, 100, 102},
                                           PauseCase{1000, 300, 3, 5}));

// Drawing that takes time, as on a slow machine.
class SlowControl : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Called from within Paint, so a test can let time pass during the drawing and note when it
  // happened.
  std::function<void()> painted;
  void Paint(TCanvas&) override {
    if (painted) painted();
  }
};

// An animation whose every step takes longer to show than the step itself still shows each step for its
// c ms, counted from when it is on screen: it goes slower, but no step is skipped over at once.
TEST_F(LayerPumpTest, AnAnimationStepStaysItsTimeFromWhenItIsShown) {
  // Each step takes 60 ms to paint and stays 44 ms: painted at 60, over at 104; painted at 164,
  // over at 208; painted at 268, over at 312. Were the 44 ms counted from the end of the step
  // before, the second would be due at 148, before its painting is done at 164, and would vanish
  // at once.
  auto* c = Add<SlowControl>(form, 0, 0, 10, 10);
  const std::uint64_t t0 = hb->Now();
  std::vector<std::uint64_t> shown, ended;
  c->painted = [&, this] {
    hb->Advance(60);
    shown.push_back(hb->Now() - t0);
  };
  std::optional<std::uint32_t> due;
  for (int i = 0; i < 3; ++i) {
    // Without something to repaint, the control's Paint would not run and no time would be noted.
    // NextFrame does the painting itself, as the one present per round shows.
    c->Invalidate();
    const std::uint64_t presents = hb->Presents();
    EXPECT_TRUE(Application->NextFrame(44, due));
    EXPECT_EQ(hb->Presents(), presents + 1);
    ended.push_back(hb->Now() - t0);
  }
  EXPECT_EQ(shown, (Ticks{60, 164, 268}));
  EXPECT_EQ(ended, (Ticks{104, 208, 312}));
}

TEST_F(LayerPumpTest, EveryWaitSaysTheProgramIsClosingAndWaitsNoMore) {
  // Not closing: a condition that holds is no wait at all; Until still takes one round of messages.
  int asked = 0, keys = 0;
  form->OnKeyDown = [&](TObject*, int&, TShiftState) { ++keys; };
  hb->Key('A');
  // The condition holds when first asked, so WaitUntil returns before any message is taken and the
  // pending key stays in the queue. Until then takes its round and delivers that key, which is why
  // keys goes from 0 to 1 only there.
  EXPECT_TRUE(Application->WaitUntil([&] { return ++asked > 0; }));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(keys, 0);
  EXPECT_TRUE(Application->Until([] { return true; }));
  EXPECT_EQ(keys, 1);
  EXPECT_TRUE(Application->Pause(0));

  Application->Terminate();
  const std::uint64_t t0 = hb->Now(), waits = Application->BlockingWaits();
  // Closing outweighs the condition: both waits answer false although it holds. A caller must
  // therefore read false as "stop", not as "the condition failed". NextFrame is tried with an
  // empty and with a set due time, as neither may lead to a wait.
  EXPECT_FALSE(Application->WaitUntil([] { return true; }));
  EXPECT_FALSE(Application->Until([] { return true; }));
  EXPECT_FALSE(Application->Pause(0));
  EXPECT_FALSE(Application->Pause(1000));
  std::optional<std::uint32_t> due;
  EXPECT_FALSE(Application->NextFrame(100, due));
  due = GetTickCount();
  EXPECT_FALSE(Application->NextFrame(100, due));
  EXPECT_EQ(hb->Now(), t0);
  EXPECT_EQ(Application->BlockingWaits(), waits);
}

TEST_F(LayerPumpTest, InputDuringAPauseIsHandledWhenItComesAndThePauseGoesOn) {
  std::vector<std::uint64_t> at;
  const std::uint64_t start = hb->Now();
  form->OnKeyDown = [&](TObject*, int&, TShiftState) { at.push_back(hb->Now() - start); };
  hb->Key('A', 0, 100);
  hb->Key('B', 0, 250);
  Pause(1000);
  // A scripted event's delay counts from the event before it, so B comes at 100 + 250 = 350. The
  // pause needs three waits, to 100, to 350 and to 1000; the limit of 4 leaves one to spare.
  EXPECT_EQ(at, (Ticks{100, 350}));
  EXPECT_EQ(hb->Now() - start, 1000u);
  EXPECT_LE(Application->BlockingWaits(), 4u);
}

// The tick counter is 32 bits wide; waits must neither end early nor hang where it wraps.
class LayerWrapTest : public LayerTest, public ::testing::WithParamInterface<std::uint64_t> {
 protected:
  // The base is given its starting clock before the parameter interface is constructed. That works
  // because GetParam is static and googletest sets the parameter before it makes the fixture.
  LayerWrapTest() : LayerTest(GetParam()) {}
};

TEST_P(LayerWrapTest, WaitsAcrossTheWrapTakeTheirTime) {
  // Elapsed time is taken from the backend's 64-bit clock, which does not wrap here, so the
  // difference stays right where the 32-bit tick count starts again from 0.
  std::uint64_t start = hb->Now();
  Pause(1000);
  EXPECT_EQ(hb->Now() - start, 1000u);
  EXPECT_LE(Application->BlockingWaits(), 2u);

  int ticks = 0;
  NewTimer(form, 10, [&](TObject*) { ++ticks; });
  // The second pause begins where the first ended. With the start 1000 ms before the wrap, that is
  // tick 0 itself, so a timer and a deadline are also set up from a tick count of zero.
  start = hb->Now();
  Pause(1000);
  EXPECT_EQ(hb->Now() - start, 1000u);
  EXPECT_EQ(ticks, 100);
}

// From 1000 nothing wraps, as a plain comparison. 0xFFFFFF00 wraps 256 ms into the first pause.
// 0x1FFFFFFFF has all its low 32 bits set, so the wrap comes after 1 ms, with a 64-bit clock that
// is already past the 32-bit range.
INSTANTIATE_TEST_SUITE_P(Starts, LayerWrapTest,
                         ::testing::Values(std::uint64_t{1000}, std::uint64_t{0xFFFFFF00u},
                                           std::uint64_t{0x100000000u - 1000},  // the deadline is tick 0
                                           std::uint64_t{0x1FFFFFFFFu}));

// ---- the outer loop

using LayerRunTest = LayerTest;

// A control without a hint of its own takes its parent's: label a gives "panel" and label c gives
// "form". The first "bee" comes from the pointer's place left by the drained moves, over b, which
// the loop's idle step reports before the first scripted move is due.
TEST_F(LayerRunTest, HintsFollowThePointerOnlyInTheOuterLoop) {
  form->SetHint("form");
  TPanel* panel = Add<TPanel>(form, 0, 0, 100, 100);
  panel->SetHint("panel");
  TLabel* a = Add<TLabel>(panel, 10, 10, 0, 0);
  a->SetCaption("a");
  TLabel* b = Add<TLabel>(panel, 10, 50, 0, 0);
  b->SetCaption("b");
  b->SetHint("bee");
  TLabel* c = Add<TLabel>(form, 150, 10, 0, 0);
  c->SetCaption("c");
  std::vector<std::string> hints;
  Application->OnHint = [&](TObject*) { hints.push_back(Application->Hint()); };

  hb->MoveToClient(12, 12);
  hb->MoveToClient(12, 52, 10);
  Drain();
  EXPECT_TRUE(hints.empty()) << "the pump runs no idle step";

  hb->MoveToClient(12, 12, 10);
  hb->MoveToClient(152, 12, 10);
  hb->MoveToClient(153, 13, 10);  // the same control: no new hint
  hb->MoveToClient(12, 52, 10);
  // Comes after the last move, and lets Run return.
  hb->CloseWindow(10);
  Application->Run();
  EXPECT_EQ(hints, (std::vector<std::string>{"bee", "panel", "form", "bee"}));
}

// ---- closing

struct CloseCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Must arrange for the form to close 50 ms after the call and return at once; the test starts
  // its clock right afterwards.
  std::function<void(plat::HeadlessBackend&, TForm*)> closeAt50;
};

class LayerCloseTest : public LayerTest, public ::testing::WithParamInterface<CloseCase> {};

// The close at 50 ms cuts the 10 s pause short, and every wait after it returns without blocking
// or moving the clock, WaitMessage with no deadline included. The key is scripted to come after
// the close, so it must not reach the form. Run then ends by itself, and neither it nor
// DoneApplication may destroy the form a second time.
TEST_P(LayerCloseTest, ClosingEndsEveryWaitAndTheLoopAndDestroysOnce) {
  int destroyed = 0, keys = 0;
  form->OnDestroy = [&](TObject*) { ++destroyed; };
  form->OnKeyDown = [&](TObject*, int&, TShiftState) { ++keys; };
  GetParam().closeAt50(*hb, form);
  hb->Key('A', 0, 60);
  const std::uint64_t start = hb->Now();

  Pause(10000);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(hb->Now() - start, 50u);

  const std::uint64_t waits = Application->BlockingWaits();
  Pause(1000);
  Application->WaitMessage();
  Application->WaitMessageUntil(GetTickCount() + 1000);
  EXPECT_EQ(hb->Now() - start, 50u);
  EXPECT_EQ(Application->BlockingWaits(), waits);
  EXPECT_EQ(keys, 0);

  Application->Run();
  EXPECT_EQ(destroyed, 1);
  DoneApplication();
  EXPECT_EQ(destroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LayerCloseTest,
                         ::testing::Values(CloseCase{"WindowManager", [](plat::HeadlessBackend& b,
                                                                         TForm*) { b.CloseWindow(50); }},
                                           CloseCase{"FormClose",
                                                     [](plat::HeadlessBackend&, TForm* f) {
                                                       TTimer* t = Create<TTimer>(f);
                                                       t->SetInterval(50);
                                                       // The form is captured by value because the handler
                                                       // runs long after this function and its parameters
                                                       // are gone.
                                                       t->OnTimer = [f](TObject*) { f->Close(); };
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerRunTest, RunEndsWhenTheWindowIsClosedAndDestroysTheFormOnce) {
  int destroyed = 0, ticks = 0;
  form->OnDestroy = [&](TObject*) { ++destroyed; };
  NewTimer(form, 10, [&](TObject*) { ++ticks; });
  // 55 lies between the ticks at 50 and 60, so the count of 5 does not hang on which of two events
  // in the same millisecond goes first.
  hb->CloseWindow(55);
  const std::uint64_t start = hb->Now();
  Application->Run();
  EXPECT_EQ(hb->Now() - start, 55u);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(destroyed, 1);
  DoneApplication();
  EXPECT_EQ(destroyed, 1);
}

// ---- timers

using LayerTimerTest = LayerTest;

// The next tick is counted from when the last one was due, not from when its handler ended.
// Counted from the end, 3 ms of work each time would give 10, 23, 36 and 49 instead.
TEST_F(LayerTimerTest, TicksStayOnTheirGridWhileHandlersTakeTime) {
  const std::uint64_t t0 = hb->Now();
  Ticks at;
  NewTimer(form, 10, [&](TObject*) {
    at.push_back(hb->Now() - t0);
    hb->WaitEvent(3);  // busy for 3 ms without pumping
  });
  Pause(55);
  EXPECT_EQ(at, (Ticks{10, 20, 30, 40, 50}));
}

// The first tick, at 10, pauses inside its handler until 45, while the timer comes due again at
// 20, 30 and 40. Those ticks may not enter the handler a second time, nor keep the inner pause
// awake: it may take two waits at most. Afterwards the missed ticks are not fired in a row, hence
// gaps of at least 10 ms, and a last tick at 90 or later shows that the timer still runs.
TEST_F(LayerTimerTest, AHandlerThatWaitsLongNeitherSpinsNorReentersNorLeavesABurst) {
  const std::uint64_t t0 = hb->Now();
  Ticks at;
  int depth = 0, maxDepth = 0;
  std::uint64_t innerWaits = 0;
  NewTimer(form, 10, [&](TObject*) {
    maxDepth = std::max(maxDepth, ++depth);
    at.push_back(hb->Now() - t0);
    if (at.size() == 1) {
      std::uint64_t w = Application->BlockingWaits();
      Pause(35);
      innerWaits = Application->BlockingWaits() - w;
    }
    --depth;
  });
  Pause(100);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_LE(innerWaits, 2u);
  ASSERT_GE(at.size(), 3u);
  EXPECT_EQ(at[0], 10u);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 10u) << "tick " << i;
  EXPECT_GE(at.back(), 90u);
}

// A way to stop a timer from its own handler and the matching way to start it again. Setting the
// interval anew to 20 gives 5 ticks in 100 ms; enabling it again keeps the old interval of 10 and
// gives 10.
struct StopCase {
  const char* name;
  std::function<void(TTimer*)> stop, restart;
  int ticksAfterRestart;  // in 100 ms
};

class LayerTimerStopTest : public LayerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LayerTimerStopTest, AHandlerCanStopItsOwnTimer) {
  int ticks = 0;
  // Made without a handler first, so that the handler can refer to t once it has its value.
  TTimer* t = NewTimer(form, 10, nullptr);
  t->OnTimer = [&](TObject*) {
    // Stops on the third tick, while the timer is still in the middle of firing. The 200 ms pause
    // would otherwise see 20 ticks.
    if (++ticks == 3) GetParam().stop(t);
  };
  Pause(200);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(t->Active());

  const std::uint64_t waits = Application->BlockingWaits();
  Pause(1000);
  EXPECT_EQ(ticks, 3);
  EXPECT_LE(Application->BlockingWaits() - waits, 2u) << "a stopped timer wakes no wait";

  GetParam().restart(t);
  Pause(100);
  EXPECT_EQ(ticks, 3 + GetParam().ticksAfterRestart);
}

INSTANTIATE_TEST_SUITE_P(Ways, LayerTimerStopTest,
                         ::testing::Values(StopCase{"IntervalZero", [](TTimer* t) { t->SetInterval(0); },
                                                    [](TTimer* t) { t->SetInterval(20); }, 5},
                                           StopCase{"Disabled", [](TTimer* t) { t->SetEnabled(false); },
                                                    [](TTimer* t) { t->SetEnabled(true); }, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTimerTest, AHandlerCanSwitchToAnother) {
  // The first handler's captures must live until it returns, though it replaces itself. After the switch
  // it touches only statics, so that a fault shows as a failure rather than as a read of freed memory.
  static bool alive, aliveAfterSwitch;
  // Statics outlive the test, so they are set anew in case it is run more than once in a process.
  alive = true;
  aliveAfterSwitch = false;
  struct Probe {
    ~Probe() { alive = false; }
  };
  // Held by a shared_ptr because std::function needs a handler that can be copied. The probe's
  // destructor then runs when the last copy of the handler is gone.
  auto probe = std::make_shared<Probe>();
  int first = 0, second = 0;
  TTimer* t = NewTimer(form, 10, nullptr);
  t->OnTimer = [&first, &second, t, probe](TObject*) {
    ++first;
    t->OnTimer = [&second](TObject*) { ++second; };
    aliveAfterSwitch = alive;
  };
  // From here the handler holds the only reference, so alive turns false exactly when the handler
  // is released. The first tick comes at 10 and the switched handler takes 20, 30, 40 and 50,
  // which makes 4.
  probe.reset();
  Pause(50);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 4);
  EXPECT_TRUE(aliveAfterSwitch);
  EXPECT_FALSE(alive) << "the replaced handler is released afterwards";
}

// Both timers are due at 10, so the victim is already due when the first handler frees it. The
// round of firing must notice that and not call into the freed timer.
TEST_F(LayerTimerTest, ATimerFreedByAnotherHandlerDoesNotFire) {
  int fired = 0;
  TTimer* victim = nullptr;
  NewTimer(form, 10, [&](TObject*) {
    form->FreeComponent(victim);
    // The first timer goes on ticking at 20 and 30, and without this it would free the same
    // pointer again. The variable is captured by reference because it gets its value after this
    // handler is made.
    victim = nullptr;
  });
  victim = NewTimer(form, 10, [&](TObject*) { ++fired; });
  Pause(30);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(victim, nullptr);
}

// ---- keys
// The hook, then the form, then the focused control.

class LayerKeyTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    edit = Add<TEdit>(form, 10, 10, 100, 24);
    button = Add<TButton>(form, 10, 50, 80, 30);
    // The hook logs before it decides, so a message it drops still leaves its own line, and the
    // lack of any further line shows that nobody else got it.
    Application->OnMessage = [this](TMsg& m, bool& handled) {
      if (m.message == WM_KEYDOWN) log.push_back("hook.down " + std::to_string(m.wParam));
      if (m.message == WM_CHAR) log.push_back("hook.char " + std::to_string(m.wParam));
      if (dropTab && m.message == WM_KEYDOWN && m.wParam == VK_TAB) handled = true;
    };
    form->OnKeyDown = [this](TObject*, int& k, TShiftState) {
      log.push_back("form.down " + std::to_string(k));
    };
    form->OnKeyPress = [this](TObject*, TChar& k) { log.push_back("form.char " + std::to_string(k)); };
    edit->OnKeyDown = [this](TObject*, int& k, TShiftState) {
      log.push_back("edit.down " + std::to_string(k));
    };
    edit->OnKeyPress = [this](TObject*, TChar& k) { log.push_back("edit.char " + std::to_string(k)); };
    button->OnClick = [this](TObject*) { log.push_back("button.click"); };
  }
  // Shared by the hook and all handlers, so the order of its entries is the order in which a key
  // travels.
  std::vector<std::string> log;
  bool dropTab = false;
  TEdit* edit = nullptr;
  TButton* button = nullptr;
};

// A key such as Return gives a key-down and then a character, each going the whole way before the
// next starts, while typed text comes as characters alone, without a key-down. The characters 13
// and 27 reach the edit's handler too but leave no trace in its text, which is just "a".
TEST_F(LayerKeyTest, EveryKeyPassesTheHookThenTheFormThenTheFocusedControl) {
  edit->SetFocus();
  hb->Key(VK_RETURN);
  hb->Type("a");
  hb->Key(VK_ESCAPE);
  Drain();
  EXPECT_EQ(log, (std::vector<std::string>{"hook.down 13", "form.down 13", "edit.down 13", "hook.char 13",
                                           "form.char 13", "edit.char 13", "hook.char 97", "form.char 97",
                                           "edit.char 97",  //
                                           "hook.down 27", "form.down 27", "edit.down 27", "hook.char 27",
                                           "form.char 27", "edit.char 27"}));
  EXPECT_EQ(edit->Text(), "a");
}

TEST_F(LayerKeyTest, TheFormsKeyPressCanSwallowOrChangeACharacter) {
  edit->SetFocus();
  // The character is passed by reference: setting it to 0 ends its way, and another value is what
  // the edit receives. So "xay" loses its x, has its a turned into b, and arrives as "by". Escape
  // is swallowed the same way.
  form->OnKeyPress = [](TObject*, TChar& k) {
    if (k == 'x' || k == VK_ESCAPE) k = 0;
    if (k == 'a') k = 'b';
  };
  edit->OnKeyPress = [this](TObject*, TChar& k) { log.push_back("edit.char " + std::to_string(k)); };
  hb->Type("xay");
  hb->Key(VK_ESCAPE);
  Drain();
  EXPECT_EQ(edit->Text(), "by");
  EXPECT_EQ(std::count(log.begin(), log.end(), "edit.char 27"), 0);
}

TEST_F(LayerKeyTest, AHookThatTakesTabDropsItForEveryControl) {
  // Three states of focus, tried in order: as the set-up leaves it, on the edit, and on the
  // button.
  const std::vector<std::function<void()>> focus = {[] {}, [this] { edit->SetFocus(); },
                                                    [this] { button->SetFocus(); }};
  for (std::size_t i = 0; i < focus.size(); ++i) {
    SCOPED_TRACE(i);
    focus[i]();
    log.clear();
    dropTab = true;
    hb->Key(VK_TAB);
    Drain();
    // The key-down is the only entry: taking it also keeps the character from being made, or
    // "hook.char 9" would follow.
    EXPECT_EQ(log, (std::vector<std::string>{"hook.down 9"}));
    dropTab = false;
    log.clear();
    hb->Key(VK_TAB);
    Drain();
    EXPECT_EQ(std::count(log.begin(), log.end(), "form.char 9"), 1) << "without the hook Tab goes on";
  }
}

// ---- painting

using LayerPaintTest = LayerTest;

TEST_F(LayerPaintTest, OnlyWhatChangedIsPresentedAndTheWindowMatchesTheFrame) {
  for (int i = 0; i < 6; ++i) Add<TLabel>(form, 10 + 30 * i, 100, 0, 0)->SetCaption("w" + std::to_string(i));
  TLabel* l = Add<TLabel>(form, 40, 20, 0, 0);
  l->SetCaption("a");
  Application->ProcessMessages();
  const TRect before = l->BoundsRect();
  const std::uint64_t presents = hb->Presents();

  l->SetCaption("bb");
  Application->ProcessMessages();
  EXPECT_EQ(hb->Presents(), presents + 1);
  // The old text has to be erased and the new one drawn, so the area allowed is both bounds
  // together. A rectangle that equals its intersection with the area lies wholly inside it. The
  // check for an empty list comes first, as the loop would pass with nothing to look at.
  const TRect area = before.Union(l->BoundsRect());
  ASSERT_FALSE(hb->LastPresented().empty());
  for (const TRect& r : hb->LastPresented()) EXPECT_EQ(r.Intersect(area), r) << r.Left << "," << r.Top;
  // The top byte is set on both sides, so the comparison is of colours and not of alpha.
  for (int y = 0; y < form->Height(); ++y)
    for (int x = 0; x < form->Width(); ++x)
      ASSERT_EQ(hb->FramePixel(x, y) | 0xFF000000u, form->Frame().PixelAt(x, y) | 0xFF000000u)
          << x << "," << y;

  Application->ProcessMessages();
  EXPECT_EQ(hb->Presents(), presents + 1) << "nothing changed: nothing presented";
}

TEST_F(LayerPaintTest, AChildPaintsOnlyWithinItsParent) {
  form->SetColor(clWhite);
  TPanel* panel = Add<TPanel>(form, 20, 20, 50, 40);
  panel->SetColor(clGreen);
  TLabel* l = Add<TLabel>(panel, 30, 10, 0, 0);
  // Turned off before the bounds are set, so that the label keeps the size it is given instead of
  // fitting its caption.
  l->SetAutoSize(false);
  l->SetBounds(30, 10, 60, 60);  // reaches past the panel's right and bottom edges
  l->SetColor(clRed);
  // The panel covers 20 to 69 across and 20 to 59 down, and the label starts at 50, 30 in the
  // form. So 69, 59 is the last pixel both share, 70, 35 and 55, 60 lie just past the panel's
  // edges, and 49, 35 is panel just left of the label.
  EXPECT_EQ(FramePixel(69, 59), clRed);
  EXPECT_EQ(FramePixel(70, 35), clWhite);
  EXPECT_EQ(FramePixel(55, 60), clWhite);
  EXPECT_EQ(FramePixel(49, 35), clGreen);
}

TEST_F(LayerPaintTest, AHiddenFormPresentsNothing) {
  TLabel* l = Add<TLabel>(form, 10, 10, 0, 0);
  Application->ProcessMessages();
  form->Hide();
  Application->ProcessMessages();
  const std::uint64_t presents = hb->Presents();
  // Three separate reasons to paint, a caption, a colour and an expose, none of which may present
  // while the form is hidden. Showing it gives a single present that already has the new colour.
  l->SetCaption("changed");
  form->SetColor(clRed);
  hb->Expose();
  Drain();
  EXPECT_EQ(hb->Presents(), presents);

  form->Show();
  Application->ProcessMessages();
  EXPECT_EQ(hb->Presents(), presents + 1);
  EXPECT_EQ(ShownPixel(form->Width() - 1, form->Height() - 1), clRed);
}

// Drawing on an image's picture (a card laid on the table) presents what was drawn on, not the image.
TEST_F(LayerPaintTest, DrawingOnAPicturePresentsOnlyWhatItDrewOn) {
  TImage* table = Add<TImage>(form, 0, 0, 200, 150);
  table->Canvas().Brush.Color = clGreen;
  table->Canvas().FillRect({0, 0, 200, 150});
  TBitmap card(12, 16);
  card.Canvas().Brush.Color = clRed;
  card.Canvas().FillRect({0, 0, 12, 16});
  Application->ProcessMessages();

  table->Canvas().Draw(30, 40, card);
  Application->ProcessMessages();
  ASSERT_FALSE(hb->LastPresented().empty());
  // The image sits at 0, 0, so places in the picture and in the form are the same. The card covers
  // 30 to 41 across and 40 to 55 down: 41, 55 is its last pixel and 42, 55 is table again.
  for (const TRect& r : hb->LastPresented()) EXPECT_EQ(r.Intersect(Bounds(30, 40, 12, 16)), r);
  EXPECT_EQ(ShownPixel(30, 40), clRed);
  EXPECT_EQ(ShownPixel(41, 55), clRed);
  EXPECT_EQ(ShownPixel(42, 55), clGreen);
  for (int y = 0; y < form->Height(); ++y)
    for (int x = 0; x < form->Width(); ++x)
      ASSERT_EQ(hb->FramePixel(x, y) | 0xFF000000u, form->Frame().PixelAt(x, y) | 0xFF000000u)
          << x << "," << y;
}

// A picture drawn transparently leaves out the colour of its bottom-left pixel: drawing over that pixel
// changes what shows everywhere in it.
TEST_F(LayerPaintTest, DrawingOverTheTransparentColourRepaintsTheWholePicture) {
  form->SetColor(clWhite);
  TImage* image = Add<TImage>(form, 10, 10, 40, 30);
  image->Canvas().Brush.Color = clBlue;
  image->Canvas().FillRect({0, 0, 40, 30});
  image->Canvas().Brush.Color = clRed;
  image->Canvas().FillRect({20, 0, 40, 10});
  image->SetTransparent(true);
  Application->ProcessMessages();
  EXPECT_EQ(ShownPixel(15, 35), clWhite);  // blue, the bottom-left colour, is left out
  EXPECT_EQ(ShownPixel(35, 15), clRed);

  image->Canvas().Brush.Color = clGreen;
  // Covers the picture's pixels 0 to 4 across and 25 to 29 down, the deciding one at 0, 29 among
  // them. Form pixel 15, 35 is picture pixel 5, 25, just right of the patch, so it is still blue.
  // Repainting the patch alone would leave it and 40, 30 white.
  image->Canvas().FillRect({0, 25, 5, 30});  // the bottom-left corner: green is left out now
  Application->ProcessMessages();
  for (const TRect& r : hb->LastPresented()) EXPECT_EQ(r.Intersect(Bounds(10, 10, 40, 30)), r);
  EXPECT_EQ(ShownPixel(12, 37), clWhite) << "the corner, green, is left out";
  EXPECT_EQ(ShownPixel(40, 30), clBlue) << "blue shows now, far from what was drawn";
  EXPECT_EQ(ShownPixel(15, 35), clBlue);
  EXPECT_EQ(ShownPixel(35, 15), clRed);
}

// What lies beneath an opaque picture is not painted there; what lies above it still is.
TEST_F(LayerPaintTest, AnOpaquePictureHidesWhatIsBeneathAndNotWhatIsAbove) {
  form->SetColor(clWhite);
  TLabel* below = Add<TLabel>(form, 0, 0, 0, 0);
  below->SetAutoSize(false);
  below->SetBounds(20, 20, 30, 30);
  below->SetTransparent(false);
  below->SetColor(clRed);
  TImage* image = Add<TImage>(form, 10, 10, 80, 60);
  image->Canvas().Brush.Color = clGreen;
  image->Canvas().FillRect({0, 0, 80, 60});
  TLabel* above = Add<TLabel>(form, 0, 0, 0, 0);
  above->SetAutoSize(false);
  above->SetBounds(60, 40, 10, 10);
  above->SetTransparent(false);
  above->SetColor(clBlue);
  // Controls made later lie above earlier ones. The three areas are one inside the hidden label,
  // one over the whole scene and one inside the upper label, so the result must not depend on how
  // much is repainted.
  for (TRect r : {Bounds(25, 25, 5, 5), Bounds(0, 0, 200, 150), Bounds(62, 42, 3, 3)}) {
    form->InvalidateRect(r);
    Application->ProcessMessages();
    EXPECT_EQ(ShownPixel(25, 25), clGreen);
    EXPECT_EQ(ShownPixel(62, 42), clBlue);
    EXPECT_EQ(ShownPixel(5, 5), clWhite);
  }
}

// A picture given by a loader is drawn when first shown or read, not while it stays hidden.
TEST_F(LayerPaintTest, APictureFromALoaderIsMadeWhenFirstNeeded) {
  int loads = 0;
  // Both images get this loader, and the count is captured by reference, so loads adds up the
  // calls of both.
  auto loader = [&loads](TBitmap& b) {
    ++loads;
    b.SetSize(8, 8);
    b.Canvas().Brush.Color = clRed;
    b.Canvas().FillRect({0, 0, 8, 8});
  };
  TImage* shown = Add<TImage>(form, 10, 10, 8, 8);
  shown->Hide();
  shown->SetPictureLoader(loader);
  TImage* read = Add<TImage>(form, 30, 10, 8, 8);
  read->Hide();
  read->SetPictureLoader(loader);
  Application->ProcessMessages();
  EXPECT_EQ(loads, 0);

  shown->Show();
  Application->ProcessMessages();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(ShownPixel(13, 13), clRed);
  // Reading the picture makes it although the image is still hidden. Hiding and showing the other
  // one again must not call the loader a second time.
  EXPECT_EQ(read->Picture().Width(), 8);
  EXPECT_EQ(loads, 2);
  shown->Hide();
  shown->Show();
  Application->ProcessMessages();
  EXPECT_EQ(loads, 2) << "once only";
}

// A screen that nobody looks at gets no frames; once it is looked at again, it gets the whole frame.
TEST_F(LayerPaintTest, NoFramesWhileTheBackendShowsNoneThenTheWholeFrame) {
  TLabel* l = Add<TLabel>(form, 10, 10, 0, 0);
  l->SetCaption("a");
  Application->ProcessMessages();
  const std::uint64_t presents = hb->Presents();
  hb->SetKeepFrames(false);
  l->SetCaption("changed");
  form->SetColor(clRed);
  Application->ProcessMessages();
  EXPECT_EQ(hb->Presents(), presents);
  // The changes count as dealt with even though no frame went out, so the form does not stay dirty
  // as long as nobody looks.
  EXPECT_FALSE(form->HasDirty());

  hb->SetKeepFrames(true);
  Application->ProcessMessages();
  EXPECT_EQ(hb->Presents(), presents) << "nothing changed since: nothing to present yet";
  l->SetCaption("again");
  Application->ProcessMessages();
  EXPECT_EQ(hb->Presents(), presents + 1);
  ASSERT_EQ(hb->LastPresented().size(), 1u);
  // Only the label changed, but the frame before it, with the red form, was never shown.
  // Presenting the label's area alone would leave the old colour in the far corner.
  EXPECT_EQ(hb->LastPresented()[0], form->ClientRect());
  EXPECT_EQ(ShownPixel(form->Width() - 1, form->Height() - 1), clRed);
}

using LayerUnshownTest = HeadlessTest;

// Without Show there is no window, and neither Repaint nor the pump may make one on the way. The
// fixture is the plain headless one, so the form here is the test's own.
TEST_F(LayerUnshownTest, AFormNeverShownMakesNoWindowAndPresentsNothing) {
  TForm* f = Application->CreateForm<TForm>();
  f->SetClientWidth(50);
  f->SetClientHeight(40);
  TLabel* l = Create<TLabel>(f);
  l->SetParent(f);
  l->SetCaption("x");
  f->Repaint();
  Application->ProcessMessages();
  EXPECT_FALSE(hb->Created());
  EXPECT_EQ(hb->Presents(), 0u);
}
