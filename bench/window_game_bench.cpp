// A whole game in the real window: the game and its SDL backend as the program runs them, played by a
// scripted player whose mouse and keyboard are synthetic X events (XTest) sent through the X server.
// Measures the CPU over the game and over an idle spell on the table afterwards, the timing of every
// animation, how the waits end, and the peak RSS. Needs an X display (bench/window_game.sh starts one).
// With --poll the waits poll instead of blocking (a wrapper around the backend), to show what blocking
// saves. Game figures are the sums over all N games. With --xserver PID the X server's CPU over the
// same spans is given beside the program's. Sections: what the animations took, the scripted player's
// hands, the report.
//   window_game_bench [--idle SECONDS] [--games N] [--poll] [--xserver PID] [--log]
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_player.h"
#include "clocks.h"
#include "machine.h"
#include "observed_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "unit1.h"
#include "xinput.h"

namespace {

using bench::CpuMs;
using bench::Median;
using bench::MonoMs;
using bench::PeakRssMb;
using bench::ThreadCpuMs;

// ---- what the animations took

struct Animation {
  double start = 0, end = 0;
  int steps = 0;
  double stepMs = 0;
  bool lateStep = false;  // a step presented more than 1 ms after its time: a late wake-up, or a slow server
  double Ratio() const { return (end - start) / (steps * stepMs); }
};

class Timing {
 public:
  std::map<std::string, std::vector<Animation>> done;

  // Timer ticks: how late after their due time they ran, and whether each was due one interval after
  // the one before.
  double tickLateMin = 1e9, tickLateMax = -1e9;
  long ticks = 0, driftedTicks = 0;
  long rebasedTicks = 0;  // after a tick over a whole interval late the next is due an interval on, by design

  bool log = false;  // every animation as it ends, on stderr

  // `frames`: when each step was presented, shown in the log for an animation off its time.
  void Add(const std::string& kind, double start, double end, int steps, double stepMs,
           const std::vector<double>& frames = {}) {
    if (steps <= 0) return;
    bool late = false;
    for (std::size_t i = 1; i < frames.size(); ++i) late = late || frames[i] - frames[i - 1] > stepMs + 1;
    done[kind].push_back({start, end, steps, stepMs, late});
    if (!log) return;
    const double ratio = (end - start) / (steps * stepMs);
    std::fprintf(stderr, "%12.3f %-28s %4d x %3g ms: %8.2f ms = %.4f\n", start, kind.c_str(), steps, stepMs,
                 end - start, ratio);
    if (ratio < 0.98 || ratio > 1.02) {
      std::fprintf(stderr, "             steps presented after (ms):");
      for (std::size_t i = 1; i < frames.size(); ++i)
        std::fprintf(stderr, " %.2f", frames[i] - frames[i - 1]);
      std::fprintf(stderr, "\n");
    }
  }
};

// Watches the window: the timers' animations through their handlers, the slides through the table's
// canvas lock, the bonus flash through what is presented, the fade-in through the opacity.
class Watcher {
 public:
  Watcher(TForm1* f, Timing& t) : f_(f), t_(t) {}

  void Begin() {
    if (watching_) return;
    watching_ = true;
    Wrap(0, f_->Timer1, "drop");
    Wrap(1, f_->Timer2, "lottery");
    Wrap(2, f_->Timer3, "flight");
  }

  // Every clock reading: a timer's (re)start reads it, so does every wait of a slide's step.
  void OnNow() {
    if (!watching_) return;
    for (Timer& w : timers_) {
      if (!w.t) continue;
      const bool active = w.t->Active();
      if (active && !w.active) {
        w.start = MonoMs();
        w.interval = w.t->Interval();
        w.ticks = 0;
        w.at.assign(1, w.start);
      }
      w.active = active;
    }
    const bool locked = f_->hig->Canvas().LockCount() > 0;
    if (locked && !slide_.on) {
      slide_ = {true, MonoMs(), MonoMs(), 0, f_->beginner};
    } else if (!locked && slide_.on) {
      // The slide ended with its last step's wait; what follows (a card picture drawn for the first
      // time, say) is not the slide's.
      t_.Add(slide_.player ? "slide back (player's miss)" : "slide (computer)", slide_.start, slide_.lastWait,
             slide_.presents, 15, frames_);
      slide_.on = false;
    }
  }

  void AfterWait() {
    if (slide_.on) slide_.lastWait = MonoMs();
  }

  void AfterPresent() {
    if (fade_.on && fade_.start == 0) fade_.start = MonoMs();
    if (!watching_) return;
    const double now = MonoMs();
    if (slide_.on) {
      if (slide_.presents++ == 0) frames_.clear();
      frames_.push_back(now);
    }
    if (!bonus_.w) {
      // The award's word shows for the whole award; the bonus sum then holds the points.
      if (f_->Button1->Caption() != "Stopp" || !f_->Label10->Visible()) return;
      auto bonus = [](TLabel* l) {
        const std::string& c = l->Caption();
        return c == "22" || c == "35" || c == "50";
      };
      TLabel* w = bonus(f_->BS) ? f_->BS : bonus(f_->BC) ? f_->BC : nullptr;
      if (!w) return;
      bonus_ = {w, w->Top(), std::atoi(w->Caption().c_str()), now, 1, 0, 0};
      frames_.assign(1, now);
    } else if (bonus_.slideStart == 0) {
      const bool over = bonus_.w->Caption() == "0";  // a total already level with the player's: no slide
      frames_.push_back(now);
      if (bonus_.w->Top() == bonus_.top && !over) {
        ++bonus_.phases;
        return;
      }
      const char* kind = bonus_.bo == 50   ? "bonus flash (prime)"
                         : bonus_.bo == 35 ? "bonus flash (7)"
                                           : "bonus flash (repdigit)";
      t_.Add(kind, bonus_.flashStart, now, bonus_.phases, 100, frames_);
      if (over) {
        bonus_ = {};
        return;
      }
      bonus_.slideStart = now;
      bonus_.slideSteps = 1;
      frames_.assign(1, now);
    } else if (bonus_.w->Caption() == "0") {
      frames_.push_back(now);
      t_.Add("bonus slide", bonus_.slideStart, now, bonus_.slideSteps, 4, frames_);
      bonus_ = {};
    } else {
      ++bonus_.slideSteps;
      frames_.push_back(now);
    }
  }

  // The fade-in runs from the first frame the player sees (the window appears with it) to full opacity.
  void OnOpacity(double v) {
    if (v == 0) {
      fade_ = {true, 0, 0};
    } else if (fade_.on && v < 1) {
      ++fade_.steps;
    } else if (fade_.on) {
      t_.Add("fade-in", fade_.start, MonoMs(), fade_.steps, 44);
      fade_.on = false;
    }
  }

 private:
  struct Timer {
    TTimer* t = nullptr;
    const char* kind = "";
    bool active = false;
    double start = 0;
    unsigned interval = 0;
    int ticks = 0;
    std::uint64_t firstDue = 0;
    std::vector<double> at;  // when each tick ran, the start first
  };

  void Wrap(int i, TTimer* t, const char* kind) {
    Timer& w = timers_[std::size_t(i)];
    w.t = t;
    w.kind = kind;
    w.active = t->Active();
    TNotifyEvent handler = t->OnTimer;
    t->OnTimer = [this, i, handler](TObject* s) {
      Timer& w = timers_[std::size_t(i)];
      // The tick's own due time: the timer has moved on by one interval before calling its handler (or,
      // after a tick over a whole interval late, to an interval from now: no burst of catch-ups).
      const std::uint64_t due = w.t->Due() - w.t->Interval();
      if (w.ticks == 0) w.firstDue = due;
      const std::uint64_t grid = w.firstDue + std::uint64_t(w.ticks) * w.interval;
      const double late = MonoMs() - double(grid);
      t_.tickLateMin = std::min(t_.tickLateMin, late);
      t_.tickLateMax = std::max(t_.tickLateMax, late);
      ++t_.ticks;
      if (due != grid) {
        if (due >= grid + w.interval) {
          ++t_.rebasedTicks;
          w.firstDue = due - std::uint64_t(w.ticks) * w.interval;
        } else {
          ++t_.driftedTicks;
        }
      }
      ++w.ticks;
      w.at.push_back(MonoMs());
      handler(s);
      if (!w.t->Active()) {
        std::string kind = w.kind;
        if (kind == "flight") kind += w.interval == 16 ? " (player, 16 ms)" : " (computer, 19 ms)";
        t_.Add(kind, w.start, MonoMs(), w.ticks, w.interval, w.at);
        w.active = false;
      }
    };
  }

  TForm1* f_;
  Timing& t_;
  bool watching_ = false;
  std::vector<double> frames_;  // the presents of the slide in progress
  std::array<Timer, 3> timers_{};
  struct {
    bool on = false;
    double start = 0, lastWait = 0;
    int presents = 0;
    bool player = false;
  } slide_;
  struct {
    TLabel* w = nullptr;
    int top = 0, bo = 0;
    double flashStart = 0;
    int phases = 0;
    double slideStart = 0;
    int slideSteps = 0;
  } bonus_;
  struct {
    bool on = false;
    double start = 0;
    int steps = 0;
  } fade_;
};

// ---- the scripted player's hands

class Robot {
 public:
  Robot(TForm1* f, bench::XInput& x, Watcher& w, int games, double idleSeconds, int xserver)
      : f_(f),
        x_(x),
        watch_(w),
        player_(f),
        idleSeconds_(idleSeconds),
        xserver_(xserver),
        stageSince_(MonoMs()) {
    player_.gamesWanted = games;
  }

  // Figures; those of the games are sums over every game played.
  int games = 0;  // played to the result panel
  double gameWall = 0, gameCpu = 0, gameServerCpu = 0;
  double idleStartWall = 0, idleEndWall = 0, idleStartCpu = 0, idleEndCpu = 0;
  double idleStartServer = 0, idleEndServer = 0;
  double driverCpuMs = 0;      // the robot's own injections
  double driverCpuInGame = 0;  // of which during the games
  std::uint64_t gamePresents = 0, gamePixels = 0;
  int drags = 0;
  bool stuck = false;
  std::string stuckAt;

  bool InGame() const { return inGame_; }

  // How long the program may wait before the deadline of what it does now is looked at again. Not in the
  // idle spell: its waker ends it, and a wake-up of ours there would be counted as the program's.
  std::int64_t WaitCap() const { return (stuck || (idleStartWall > 0 && idleEndWall == 0)) ? -1 : kCheckMs; }

  void BeforeWait() {
    if (Application->Terminated() || stuck) return;
    if (f_->Edit1->Visible()) watch_.Begin();
    const double now = MonoMs();
    if (stage_ != Stage::None) {
      if (!StageDone()) {
        if (now - stageSince_ > kStageMs) GiveUp(StageName());
        return;
      }
      if (stage_ == Stage::DragPress) return Inject(Stage::DragMove, now);
      if (stage_ == Stage::DragMove) return Inject(Stage::DragRelease, now);
      stage_ = Stage::None;
    }
    if (idleStartWall > 0 && idleEndWall == 0) {
      if (now - idleStartWall < idleSeconds_ * 1e3) return;
      idleEndWall = now;
      idleEndCpu = CpuMs();
      idleEndServer = bench::ProcessCpuMs(xserver_);
      stageSince_ = now;
    }
    m_ = player_.Next();
    switch (m_.step) {
      case bench::Step::Wait:
        // The intro, the computer's move, the result's panel: each well within this.
        if (now - stageSince_ > kGameWaitMs) GiveUp("waiting for the game to go on");
        return;
      case bench::Step::EnterName: return Inject(Stage::Name, now);
      case bench::Step::StartGame:
        inGame_ = true;
        startWall_ = now;
        startCpu_ = CpuMs();
        startDriver_ = driverCpuMs;
        startServer_ = bench::ProcessCpuMs(xserver_);
        return Inject(Stage::Start, now);
      case bench::Step::Drag: ++drags; return Inject(Stage::DragPress, now);
      case bench::Step::CloseResult:
        inGame_ = false;
        ++games;
        gameWall += now - startWall_;
        gameCpu += CpuMs() - startCpu_;
        driverCpuInGame += driverCpuMs - startDriver_;
        gameServerCpu += bench::ProcessCpuMs(xserver_) - startServer_;
        return Inject(Stage::Ok, now);
      case bench::Step::Quit:
        if (idleSeconds_ > 0 && idleStartWall == 0) {
          // The table between games: nothing runs until the waker's pointer move after the spell.
          // The waker's own X connection is opened before the spell: its cost is the benchmark's.
          wakerInput_ = std::make_unique<bench::XInput>();
          waker_ = std::thread([s = idleSeconds_, p = last_, x = wakerInput_.get()] {
            std::this_thread::sleep_for(std::chrono::duration<double>(s + 0.05));
            x->MoveTo(p.x + 1, p.y);
            x->Flush();
          });
          idleStartWall = now;
          idleStartCpu = CpuMs();
          idleStartServer = bench::ProcessCpuMs(xserver_);
          return;
        }
        return Inject(Stage::Quit, now);
    }
  }

  void AfterPresent(const std::vector<TRect>& rects) {
    if (!InGame()) return;
    ++gamePresents;
    for (const TRect& r : rects) gamePixels += std::uint64_t(r.Width()) * std::uint64_t(r.Height());
  }

  void Join() {
    if (waker_.joinable()) waker_.join();
  }

 private:
  enum class Stage { None, Name, Start, DragPress, DragMove, DragRelease, Ok, Quit };
  // Deadlines: for what one injection must bring about, and for the game to ask for the next one.
  static constexpr double kStageMs = 5000, kGameWaitMs = 60000;
  static constexpr std::int64_t kCheckMs = 500;

  void GiveUp(const char* where) {
    stuck = true;
    stuckAt = where;
    Application->Terminate();
  }

  // The screen is in device pixels: the window's place there, and the client scaled.
  TPoint Screen(TPoint client) const {
    const TPoint w = Application->Backend().WindowPos();
    const int s = plat::DeviceScale();
    return {w.x + client.x * s, w.y + client.y * s};
  }
  void MoveTo(TPoint client) {
    last_ = Screen(client);
    x_.MoveTo(last_.x, last_.y);
  }
  void Click(TPoint client) {
    MoveTo(client);
    x_.Button(true);
    x_.Button(false);
  }

  void Inject(Stage s, double now) {
    const double c0 = ThreadCpuMs();
    stage_ = s;
    stageSince_ = now;
    switch (s) {
      case Stage::None: break;
      case Stage::Name:
        MoveTo(bench::Centre(f_->Edit1));
        x_.FocusWindowUnderPointer();
        for (const char* k : {"t", "e", "s", "t", "e", "r", "Return"}) x_.Key(k);
        break;
      case Stage::Start:
      case Stage::Ok: Click(m_.grip); break;
      case Stage::DragPress:
        MoveTo(m_.grip);
        x_.Button(true);
        break;
      case Stage::DragMove:
        MoveTo({(m_.grip.x + m_.target.x) / 2, (m_.grip.y + m_.target.y) / 2});
        MoveTo(m_.target);
        break;
      case Stage::DragRelease: x_.Button(false); break;
      case Stage::Quit: x_.Key("Escape"); break;
    }
    x_.Flush();
    driverCpuMs += ThreadCpuMs() - c0;
  }

  bool StageDone() {
    TImage* card = m_.slot >= 0 ? f_->im6[std::size_t(m_.slot)] : nullptr;
    switch (stage_) {
      case Stage::None: return true;
      case Stage::Name: return !f_->Edit1->Visible();
      case Stage::Start: return f_->Button1->Caption() == "Stopp";
      case Stage::DragPress: return f_->isdown;
      case Stage::DragMove: return card && card->Left() == m_.to.x && card->Top() == m_.to.y;
      case Stage::DragRelease: return !f_->isdown;
      case Stage::Ok: return !f_->Panel1->Visible();
      case Stage::Quit:
        if (MonoMs() - stageSince_ > 3000) f_->Close();  // the key went astray: end all the same
        return Application->Terminated();
    }
    return true;
  }

  const char* StageName() const {
    switch (stage_) {
      case Stage::None: return "none";
      case Stage::Name: return "typing the name";
      case Stage::Start: return "pressing Start";
      case Stage::DragPress: return "pressing on a card";
      case Stage::DragMove: return "dragging a card";
      case Stage::DragRelease: return "releasing a card";
      case Stage::Ok: return "closing the result";
      case Stage::Quit: return "quitting";
    }
    return "?";
  }

  TForm1* f_;
  bench::XInput& x_;
  Watcher& watch_;
  bench::Player player_;
  double idleSeconds_;
  int xserver_;  // its pid, or 0
  bench::Move m_;
  bool inGame_ = false;
  double startWall_ = 0, startCpu_ = 0, startDriver_ = 0, startServer_ = 0;  // of the game in play
  Stage stage_ = Stage::None;
  double stageSince_ = 0;
  TPoint last_{};
  std::unique_ptr<bench::XInput> wakerInput_;  // outlives the waker thread
  std::thread waker_;
};

// ---- the report

const char* Verdict(bool ok) { return ok ? "PASS" : "FAIL"; }

}  // namespace

int main(int argc, char** argv) {
  double idleSeconds = 30;
  int games = 1, xserver = 0;
  bool log = false, poll = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0) log = true;
    if (std::strcmp(argv[i], "--poll") == 0) poll = true;
    if (i + 1 >= argc) continue;
    if (std::strcmp(argv[i], "--idle") == 0)
      idleSeconds = std::atof(argv[++i]);
    else if (std::strcmp(argv[i], "--games") == 0)
      games = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--xserver") == 0)
      xserver = std::atoi(argv[++i]);
  }
  bench::XInput x;
  if (!x.Ok()) {
    std::fprintf(stderr, "window_game_bench: no X display with the XTest extension\n");
    return 2;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "kolu-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 2;
  TForm1::settingsFolder = folder;  // the defaults: easy opponent, 48 cards

  const double wall0 = MonoMs(), cpu0 = CpuMs();
  std::unique_ptr<plat::Backend> sdl = plat::CreateSdlBackend();
  plat::SetDeviceScale(sdl->PreferredScale());  // as the program chooses it: KOLU_SCALE, the desktop's
  const int scale = plat::DeviceScale();
  // The goals at 1x; at a higher scale each present moves s x s as many pixels.
  const double cpuGoal = scale == 1 ? 0.01 : 0.015, rssGoal = scale == 1 ? 30 : 60;
  if (poll) sdl = std::make_unique<bench::PollingBackend>(std::move(sdl));
  auto owned = std::make_unique<bench::ObservedBackend>(std::move(sdl));
  bench::ObservedBackend* backend = owned.get();
  Timing timing;
  timing.log = log;
  // Waits that ran out: how long each really took against what it was given.
  double earliest = 1e9, latest = -1e9;
  long timedOut = 0, waits = 0;
  try {
    InitApplication(std::move(owned));
    Form1 = Application->CreateForm<TForm1>();
    Form1->SetCaption("KOLU\u00a0 ");
    Watcher watch(Form1, timing);
    Robot robot(Form1, x, watch, games, idleSeconds, xserver);
    backend->WaitCap = [&] { return robot.WaitCap(); };
    backend->BeforeWait = [&] {
      ++waits;
      robot.BeforeWait();
    };
    backend->AfterWait = [&](bool got, double past) {
      watch.AfterWait();
      if (got) return;
      ++timedOut;
      earliest = std::min(earliest, past);
      latest = std::max(latest, past);
    };
    backend->OnNow = [&] { watch.OnNow(); };
    backend->AfterPresent = [&](const std::vector<TRect>& r) {
      robot.AfterPresent(r);
      watch.AfterPresent();
    };
    backend->OnOpacity = [&](double v) { watch.OnOpacity(v); };
    Application->Run();
    robot.Join();
    const double rss = PeakRssMb();
    const long pointerReads = backend->pointerReads;
    DoneApplication();
    std::filesystem::remove_all(folder);
    const double wall1 = MonoMs(), cpu1 = CpuMs();

    if (robot.stuck || robot.games < games) {
      std::fprintf(stderr, "window_game_bench: the game did not run to its end (stuck %s)\n",
                   robot.stuck ? robot.stuckAt.c_str() : "nowhere");
      return 1;
    }

    bench::PrintMachine();
    std::printf(
        "window: SDL on $DISPLAY=%s at scale %d (%d x %d device pixels), waits: %s; easy opponent, 48 "
        "cards, %d game(s), %d drags of the player\n",
        std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "", scale, 432 * scale, 700 * scale,
        poll ? "polling" : "blocking", robot.games, robot.drags);

    const double gWall = robot.gameWall;
    const double gCpu = robot.gameCpu;
    const double gProgram = gCpu - robot.driverCpuInGame;
    const double gRatio = gProgram / gWall;
    std::printf("\n%d whole game(s), Start to the result panel: %.2f s wall\n", robot.games, gWall / 1e3);
    std::printf("  CPU user+sys %.1f ms, of which the player's injections %.2f ms; the program %.1f ms\n",
                gCpu, robot.driverCpuInGame, gProgram);
    std::printf("  program CPU / wall = %.5f   goal <= %g: %s\n", gRatio, cpuGoal,
                Verdict(gRatio <= cpuGoal));
    std::printf("  %llu presents, %.1f Mpixels presented (%.0f pixels a present)\n",
                static_cast<unsigned long long>(robot.gamePresents), double(robot.gamePixels) / 1e6,
                robot.gamePresents ? double(robot.gamePixels) / double(robot.gamePresents) : 0.0);
    if (xserver)
      std::printf("  the X server meanwhile: CPU %.0f ms = %.5f of wall\n", robot.gameServerCpu,
                  robot.gameServerCpu / gWall);
    std::printf("  pointer reads (place or buttons) %ld over the whole run\n", pointerReads);
    std::printf("RESULT game_wall_ms=%.1f game_cpu_ms=%.2f game_ratio=%.6f game_server_ms=%.0f\n", gWall,
                gProgram, gRatio, robot.gameServerCpu);

    if (robot.idleEndWall > 0) {
      const double iWall = robot.idleEndWall - robot.idleStartWall;
      const double iCpu = robot.idleEndCpu - robot.idleStartCpu;
      const double iRatio = iCpu / iWall;
      std::printf("\nidle on the table between games: %.1f s wall, CPU %.2f ms = %.6f   goal <= 0.001: %s\n",
                  iWall / 1e3, iCpu, iRatio, Verdict(iRatio <= 0.001));
      const double iServer = robot.idleEndServer - robot.idleStartServer;
      if (xserver)
        std::printf("  the X server meanwhile: CPU %.0f ms = %.6f of wall\n", iServer, iServer / iWall);
      std::printf("RESULT idle_wall_ms=%.1f idle_cpu_ms=%.3f idle_ratio=%.7f idle_server_ms=%.0f\n", iWall,
                  iCpu, iRatio, iServer);
    }

    std::printf("\nwhole run, start to exit: %.2f s wall, CPU %.1f ms (the player's injections %.2f ms)\n",
                (wall1 - wall0) / 1e3, cpu1 - cpu0, robot.driverCpuMs);
    std::printf("peak RSS (ru_maxrss): %.1f MB   goal <= %g MB: %s\n", rss, rssGoal, Verdict(rss <= rssGoal));
    std::printf("RESULT peak_rss_mb=%.2f scale=%d\n", rss, scale);

    std::printf(
        "\nwaits: %ld, %ld ran out; a wait that ran out ended %+.3f .. %+.3f ms after its deadline:"
        " %s\n",
        waits, timedOut, earliest, latest, timedOut == 0 || earliest >= 0 ? "none early" : "EARLY");
    std::printf(
        "timer ticks: %ld, each %+.3f .. %+.3f ms after its due time; due one interval after the "
        "one before: %ld off (%ld set anew after a tick over an interval late)   %s\n",
        timing.ticks, timing.tickLateMin, timing.tickLateMax, timing.driftedTicks, timing.rebasedTicks,
        Verdict(timing.tickLateMin >= 0 && timing.driftedTicks == 0));

    std::printf("\nanimations, measured / nominal (goal 0.98 .. 1.02):\n");
    std::printf("  %-28s %5s %-16s %8s %8s %8s  %s\n", "", "count", "nominal", "min", "median", "max", "");
    bool allOk = true;
    for (const char* kind :
         {"fade-in", "lottery", "drop", "flight (player, 16 ms)", "flight (computer, 19 ms)",
          "slide (computer)", "slide back (player's miss)", "bonus flash (prime)", "bonus flash (7)",
          "bonus flash (repdigit)", "bonus slide"}) {
      auto it = timing.done.find(kind);
      if (it == timing.done.end()) {
        std::printf("  %-28s %5d (none in this game)\n", kind, 0);
        continue;
      }
      std::vector<double> ratios;
      std::vector<int> steps;
      for (const Animation& a : it->second) {
        ratios.push_back(a.Ratio());
        steps.push_back(a.steps);
      }
      const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
      const auto [sLo, sHi] = std::minmax_element(steps.begin(), steps.end());
      char nominal[48];
      if (*sLo == *sHi)
        std::snprintf(nominal, sizeof nominal, "%d x %g ms", *sLo, it->second[0].stepMs);
      else
        std::snprintf(nominal, sizeof nominal, "%d..%d x %g ms", *sLo, *sHi, it->second[0].stepMs);
      const bool ok = *lo >= 0.98 && *hi <= 1.02;
      allOk = allOk && ok;
      int off = 0, offLate = 0;
      for (const Animation& a : it->second)
        if (a.Ratio() < 0.98 || a.Ratio() > 1.02) {
          ++off;
          offLate += a.lateStep ? 1 : 0;
        }
      std::printf("  %-28s %5zu %-16s %8.4f %8.4f %8.4f  %s", kind, ratios.size(), nominal, *lo,
                  Median(ratios), *hi, Verdict(ok));
      if (off > 0) std::printf("  (%d off, %d of them with a step over 1 ms late)", off, offLate);
      std::printf("\n");
    }
    std::printf("  every animation within 0.98 .. 1.02: %s\n", Verdict(allOk));
    std::printf("RESULT timing_ok=%d\n", allOk ? 1 : 0);

    // The machine's own share: how often a plain sleep of one bonus-slide step wakes late.
    constexpr int kSleeps = 1000;
    int late1 = 0, late3 = 0;
    double worst = 0;
    for (int i = 0; i < kSleeps; ++i) {
      const double t0 = MonoMs();
      timespec d{0, 4'000'000};
      nanosleep(&d, nullptr);
      const double late = MonoMs() - t0 - 4;
      late1 += late > 1;
      late3 += late > 3;
      worst = std::max(worst, late);
    }
    std::printf(
        "the machine itself: of %d plain 4 ms sleeps, %d woke over 1 ms late, %d over 3 ms (worst %.2f ms)\n",
        kSleeps, late1, late3, worst);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "window_game_bench: %s\n", e.what());
    return 2;
  }
  return 0;
}
