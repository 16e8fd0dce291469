// Closing at the k-th wait: the game is played once by the robot; at each chosen wait the process forks,
// and the copy closes the window there and checks how it ended, while the original plays on.
// Sections: the game and its state, the closer, the report.
#include "support/close_at_waits.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>

#include "platform/headless/headless_backend.h"
#include "shell/settings_path.h"
#include "support/file_bytes.h"
#include "support/phase.h"
#include "support/player_robot.h"
#include "unit1.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace closing {

// ---- the game and its state

const char* Name(Way w) {
  return w == Way::Esc ? "Esc" : w == Way::ClosePicture ? "the close picture" : "the window manager's close";
}

namespace {

namespace fs = std::filesystem;

// For each game: a settings file that sets its options with lines the program must keep, and the file as
// it must be written back.
struct Game {
  const char* start;
  const char* written;
};
constexpr Game kGameFiles[kGames] = {
    {"; Einstellungen\n[setup]\nral=1\nri1=0\nfarbe=rot\n[andere]\nx=1\n",
     "; Einstellungen\n[setup]\nral=1\nri1=0\nfarbe=rot\nr50=0\nri2=0\n[andere]\nx=1\n"},
    {"[setup]\nr50=1\nri2=1\n", "[setup]\nr50=1\nri2=1\nral=0\nri1=1\n"},
};

// What the game shows and holds, apart from `fertig`, which a move sets as it gives up.
std::string GameState(TForm1* f) {
  std::string s;
  auto add = [&s](const auto& v) { s += std::to_string(v) + " "; };
  for (int v : f->prs) add(v);
  for (int v : f->prc) add(v);
  for (const auto& slot : f->rh) add(slot.i), s += slot.s + " ";
  for (int v :
       {f->gess, f->gesc, f->wieviel, f->welche, f->zahl, f->mwert, f->value, int(f->lauf), int(f->beginner),
        int(f->isdown), f->klu->Top(), f->Num->Left(), int(f->Num->Visible()), f->BS->Top(), f->BC->Top(),
        f->AlphaBlendValue(), int(f->Panel1->Visible()), int(f->Button1->Enabled())})
    add(v);
  for (TLabel* l : f->lb) s += l->Caption() + " ";
  for (TLabel* l : {f->GS, f->GC, f->BS, f->BC, f->wvLabel}) s += l->Caption() + " ";
  return s + f->Button1->Caption();
}

// ---- the closer

class Closer {
 public:
  Closer(Way way, int game, std::uint64_t stride, unsigned jobs, const std::string& folder)
      : way_(way),
        game_(kGameFiles[std::clamp(game, 0, kGames - 1)]),
        stride_(std::max<std::uint64_t>(stride, 1)),
        jobs_(std::max(jobs, 1u)),
        folder_(folder) {}

  Report Run() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    PutFile(fs::path(folder_) / settings::kFileName, game_.start);
    const std::string saved = TForm1::settingsFolder;
    TForm1::settingsFolder = folder_;
    auto backend = std::make_unique<plat::HeadlessBackend>(1000);
    hb_ = backend.get();
    InitApplication(std::move(backend));
    f_ = Form1 = Application->CreateForm<TForm1>();
    PlayerRobot robot{f_, hb_};
    robot.gamesWanted = 1;
    hb_->Robot = [this, &robot](plat::HeadlessBackend& b) {
      if (OnWait(b)) robot(b);
    };
    Application->Run();
    if (child_) ChildEnd();  // does not return

    while (!children_.empty()) Collect();
    report_.waits = k_;
    if (robot.gamesFinished != 1 || hb_->Stalled())
      report_.failures.push_back("the game itself, not closed, did not play to its end");
    DoneApplication();
    TForm1::settingsFolder = saved;
    return report_;
  }

 private:
  struct Child {
    pid_t pid;
    int fd;
    std::uint64_t wait;
    std::string phase;
  };

  // True when the robot is to act at this wait.
  bool OnWait(plat::HeadlessBackend& b) {
    if (child_) {
      if (Application->Terminated()) waitedAfterEnd_ = true;
      return false;
    }
    ++k_;
    const std::string phase = PhaseOf(f_);
    const bool starts = phase != lastPhase_;
    lastPhase_ = phase;
    if ((k_ - 1) % stride_ != 0 && !starts) return true;
    if (way_ == Way::ClosePicture && (!f_->aus->Visible() || b.GlobalButtons() != 0)) {
      ++report_.notClickable;
      return true;
    }
    if (!Fork(b, phase)) {
      report_.phaseStarts += starts ? 1 : 0;
      return true;
    }
    return false;
  }

  // True in the copy.
  bool Fork(plat::HeadlessBackend& b, const std::string& phase) {
    while (children_.size() >= jobs_) Collect();
    int p[2];
    if (::pipe(p) != 0) {
      report_.failures.push_back("no pipe for a copy");
      return false;
    }
    // A leak check scans the whole heap: at the first close in each phase and at every 16th.
    checkLeaks_ = report_.tried % 16 == 0 || !leakChecked_.count(phase);
    if (checkLeaks_) leakChecked_.insert(phase);
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(p[0]);
      ::close(p[1]);
      report_.failures.push_back("no copy could be forked");
      return false;
    }
    if (pid == 0) {
      ::close(p[0]);
      ::alarm(10);  // a copy that never ends is killed, and counts as failed (it needs milliseconds)
      child_ = true;
      fd_ = p[1];
      childFolder_ = folder_ + "/at" + std::to_string(k_);
      std::error_code ec;
      fs::create_directories(childFolder_, ec);
      PutFile(fs::path(childFolder_) / settings::kFileName, game_.start);
      f_->datei = (fs::path(childFolder_) / settings::kFileName).string();
      // The player leaves in the middle of whatever the robot was doing.
      b.DropPending();
      closedAt_ = b.Now();
      stateAtClose_ = GameState(f_);
      if (way_ == Way::Esc) {
        b.Key(VK_ESCAPE);
      } else if (way_ == Way::WindowManager) {
        b.CloseWindow();
      } else {
        TPoint o = f_->aus->FormOrigin();
        b.MoveToClient(o.x + f_->aus->Width() / 2, o.y + f_->aus->Height() / 2);
        b.Press();
        b.Release();
      }
      return true;
    }
    ::close(p[1]);
    children_.push_back({pid, p[0], k_, phase});
    ++report_.tried;
    ++report_.phases[phase];
    return false;
  }

  void Collect() {
    Child c = children_.front();
    children_.pop_front();
    std::string verdict;
    char buf[1024];
    for (ssize_t n; (n = ::read(c.fd, buf, sizeof buf)) > 0;) verdict.append(buf, std::size_t(n));
    ::close(c.fd);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
      verdict = "the copy did not end within 10 s: a wait goes on after the end";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      verdict = WIFSIGNALED(status) ? "the copy died of signal " + std::to_string(WTERMSIG(status))
                                    : "the copy exited with " + std::to_string(WEXITSTATUS(status));
    if (verdict != "ok")
      report_.failures.push_back("closed by " + std::string(Name(way_)) + " at wait " +
                                 std::to_string(c.wait) + " (" + c.phase + "): " + verdict);
  }

  // The copy: the window was closed at one wait; now everything must have ended, at once and cleanly.
  [[noreturn]] void ChildEnd() {
    std::string fail;
    auto check = [&fail](bool ok, const std::string& what) {
      if (!ok && fail.empty()) fail = what;
    };
    check(Application->Terminated(), "the program did not end");
    check(!hb_->Stalled(), "the close went unheard: the program waited for input");
    check(!waitedAfterEnd_, "the program waited again after it was told to end");
    // Esc and the window manager end it at once; the close picture first shows its press for 80 ms.
    const std::uint64_t took = hb_->Now() - closedAt_, limit = way_ == Way::ClosePicture ? 80 : 0;
    check(took <= limit, "it ended " + std::to_string(took) + " ms of virtual time after the close");
    // Every routine that waited gave up at once and changed nothing more; the close picture's own wait
    // lets the timers run for its 80 ms.
    if (way_ != Way::ClosePicture) {
      const std::string now = GameState(f_);
      check(now == stateAtClose_, "the game went on after the close:\n  " + stateAtClose_ + "\n  " + now);
    }
    check(f_->bm == nullptr && std::all_of(f_->im6.begin(), f_->im6.end(), [](TImage* c) { return !c; }),
          "FormDestroy did not run");
    DoneApplication();
    const std::string got = FileBytes((fs::path(childFolder_) / settings::kFileName).string());
    check(got == game_.written, "the settings file reads\n" + got);
#ifdef __SANITIZE_ADDRESS__
    if (checkLeaks_) {
      // The report goes into the verdict; a clean check would only print its list of suppressions.
      const std::string report = childFolder_ + "/leaks.txt";
      const int saved = ::dup(2), out = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 2);
      const bool leaked = __lsan_do_recoverable_leak_check() != 0;
      ::dup2(saved, 2);
      check(!leaked, "memory leaked:\n" + FileBytes(report).substr(0, 3000));
    }
#endif
    std::error_code ec;
    fs::remove_all(childFolder_, ec);
    const std::string out = fail.empty() ? "ok" : fail;
    [[maybe_unused]] const ssize_t n = ::write(fd_, out.data(), out.size());
    ::_exit(0);
  }

  Way way_;
  Game game_;
  std::uint64_t stride_;
  unsigned jobs_;
  std::string folder_;
  Report report_;
  TForm1* f_ = nullptr;
  plat::HeadlessBackend* hb_ = nullptr;
  std::uint64_t k_ = 0;
  std::string lastPhase_;
  std::deque<Child> children_;

  std::set<std::string> leakChecked_;
  bool checkLeaks_ = false;

  bool child_ = false, waitedAfterEnd_ = false;
  int fd_ = -1;
  std::string childFolder_;
  std::uint64_t closedAt_ = 0;
  std::string stateAtClose_;
};

}  // namespace

// ---- the report

Report CloseAtWaits(Way way, int game, std::uint64_t stride, unsigned jobs, const std::string& folder) {
  return Closer(way, game, stride, jobs, folder).Run();
}

}  // namespace closing
