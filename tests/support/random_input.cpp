// Random input through the real window: the stream generator, the player that feeds it to the program
// one event at a time from inside the program's waits, the rules checked at every wait, and shrinking.
// Sections: generator, description, player, player: sessions, player: feeding, player: the rules,
// shrinking.
#include "support/random_input.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <utility>

#include "game/cards.h"
#include "game/numbers.h"
#include "platform/headless/headless_backend.h"
#include "shell/settings_path.h"
#include "support/phase.h"
#include "unit1.h"

namespace randin {

namespace {

// Controls a pointer can be aimed at; indices past the end are the six open cards.
const char* const kTargets[] = {
    "Button1", "XButton1", "Edit1",   "Button2", "mini",    "Label4", "Image1",  "Imagep", "smil",
    "Label3",  "lb0",      "lb1",     "lb2",     "lb3",     "lb4",    "lb5",     "lb6",    "lb7",
    "r0",      "r3",       "ras",     "ral",     "r50",     "rx",     "Radio1",  "Radio2", "leicht",
    "schwer",  "n50",      "Label15", "Label12", "Label17", "GS",     "GC",      "BS",     "BC",
    "wvLabel", "version",  "klu",     "Image2",  "Image3",  "P",      "Label10", "lach",   "Num",
    "spieler", "Label6",   "Label13", "Label14", "Beg",     "hig",    "aus"};
// With 52 names the named targets are 0 to 51 and the open cards 52 to 57. Target picks by
// position, so inserting or reordering names shifts its ranges too.
constexpr int kNamed = int(std::size(kTargets));
// The close picture must stay the last name: R(kAus) yields 0 to 50 and so can't reach it.
constexpr int kAus = kNamed - 1;  // the close picture: aimed at only rarely
constexpr int kCard0 = kNamed;

// Draws go straight from mt19937 through a modulo, without the library's distributions, whose
// results may differ between implementations. A draw added or removed anywhere changes all that
// follows it for the same seed.
class Gen {
 public:
  explicit Gen(std::uint32_t seed) : rng_(seed) {}
  // Yields 0 to n-1. For n of 1 or less it yields 0 without using up a random number, which also
  // avoids a division by zero.
  int R(int n) { return n <= 1 ? 0 : int(rng_() % std::uint32_t(n)); }
  // Both ends are included: Between(20, 31) is 20 + R(12), so 20 to 31.
  int Between(int lo, int hi) { return lo + R(hi - lo + 1); }
  bool Chance(int percent) { return R(100) < percent; }

  // Half the pauses are 0 to 20 ms, 30% up to 300 ms, 15% up to 1200 ms and 5% up to 3000 ms, so
  // input falls both within animations and after them.
  std::uint32_t Pause() {
    int p = R(100);
    if (p < 50) return std::uint32_t(R(21));
    if (p < 80) return std::uint32_t(Between(20, 300));
    if (p < 95) return std::uint32_t(Between(300, 1200));
    return std::uint32_t(Between(1200, 3000));
  }
  // 0 is left (80%), 1 right (13%) and 2 middle (7%); Push turns the numbers into the backend's
  // buttons.
  int Button() {
    int p = R(100);
    return p < 80 ? 0 : p < 93 ? 1 : 2;
  }
  int Target() {
    // Start and Stopp sparingly, or hardly a game would reach its end.
    int p = R(100);
    // p is compared with running totals: 2% Button1, 5% XButton1, 4% Edit1, 4% Button2, 15%
    // options, 15% cards, and the remaining 55% any named control but the last.
    if (p < 2) return 0;                 // Button1
    if (p < 7) return 1;                 // XButton1, OK of the result panel
    if (p < 11) return 2;                // Edit1
    if (p < 15) return 3;                // Button2
    // Positions 20 to 31 in kTargets run from "ras" to "Label17".
    if (p < 30) return Between(20, 31);  // the option dots and their captions
    if (p < 45) return kCard0 + R(6);
    return R(kAus);  // anything but the close picture
  }
  // n counts alphabet entries, not bytes. Some entries are UTF-8 sequences of two or three bytes,
  // so ten entries can make up to 30 bytes, and no character is ever split.
  std::string Chars(int n) {
    static const char* const kAlphabet[] = {"A",        "B",        "K", "O",           "X", "a",
                                            "z",        "m",        " ", "0",           "7", "\xC3\x84",
                                            "\xC3\xB6", "\xC3\x9F", "-", "\xE2\x82\xAC"};
    std::string s;
    for (int i = 0; i < n; ++i) s += kAlphabet[R(int(std::size(kAlphabet)))];
    return s;
  }

  std::vector<Event> out;
  // What a, b and c hold depends on the act: coordinates, a target with a place on it, offsets
  // with a row, a button, or a key with its shift state. Push and Describe must read them the same
  // way.
  void Emit(Act act, std::uint32_t delay, int a = 0, int b = 0, int c = 0, std::string text = {}) {
    Event e;
    e.act = act;
    e.delay = delay;
    e.a = a;
    e.b = b;
    e.c = c;
    e.text = std::move(text);
    out.push_back(std::move(e));
  }
  // The ranges reach past the edges on purpose of the test: client positions go 30 pixels beyond
  // the 432 by 700 area that the intents use.
  void Anywhere(std::uint32_t delay) {
    if (Chance(30))
      Emit(Act::MoveScreen, delay, Between(-60, 1340), Between(-60, 1084));
    else
      Emit(Act::MoveClient, delay, Between(-30, 462), Between(-30, 730));
  }
  // The place is given in thousandths of the control's size. At most 999, it stays inside the
  // control whatever size that has when Push works it out.
  void Aim(int target, std::uint32_t delay) {
    Emit(Act::MoveOnto, delay, target, Between(0, 999), Between(0, 999));
  }

  // One gesture of a player: a few events that belong together.
  void Gesture() {
    const std::uint32_t d = Pause();
    // Each branch takes its weight off g, and the first to bring it below zero wins. With g =
    // 2500, 1000 leaves 1500, 1200 leaves 300, and 3000 goes negative: the card drag. The weights
    // add up to 8157, so the last branch gets the other 1843 of 10000.
    int g = R(10000);
    if ((g -= 1000) < 0) {
      // The loop counts down, so i == 1 is the last move: it gets the long pause, the ones before
      // it follow within 40 ms.
      for (int i = Between(1, 4); i > 0; --i) Anywhere(i == 1 ? d : std::uint32_t(R(40)));
    } else if ((g -= 1200) < 0) {
      Aim(Target(), d);
      const int b = Button();
      Emit(Act::Press, std::uint32_t(R(30)), b);
      // One release in ten draws its button anew, so it may not match the press.
      Emit(Act::Release, std::uint32_t(R(200)), Chance(90) ? b : Button());
    } else if ((g -= 3000) < 0) {
      // The drag a player means: an open card onto its row, mostly close to its place.
      Emit(Act::MoveOnto, d, kCard0 + R(6), Between(150, 850), Between(150, 850));
      Emit(Act::Press, std::uint32_t(R(30)), 0);
      const bool wide = Chance(25);
      // -1 stands for the row of the card itself, worked out by Push when the move is delivered; 0
      // to 3 name a row that may be the wrong one.
      const int row = Chance(65) ? -1 : R(4);
      for (int i = Between(1, 4); i > 0; --i) {
        // The jitter is up to 10 pixels either way in three drags of four, and up to 80 in the
        // fourth.
        const int j = wide ? 80 : 10;
        Emit(Act::MoveOverRow, std::uint32_t(R(40)), Between(-j, j), Between(-j, j), row);
      }
      Emit(Act::Release, std::uint32_t(R(60)), 0);
    } else if ((g -= 500) < 0) {
      // A drag that may start and end anywhere, with any button, or never end.
      if (Chance(70))
        Aim(R(kAus + 7) < kAus ? R(kAus) : kCard0 + R(6), d);
      else
        Anywhere(d);
      Emit(Act::Press, std::uint32_t(R(30)), Button());
      for (int i = Between(1, 6); i > 0; --i) {
        if (Chance(30))
          Emit(Act::MoveOverRow, std::uint32_t(R(40)), Between(-120, 120), Between(-120, 120), R(5) - 1);
        else
          Anywhere(std::uint32_t(R(40)));
      }
      // Without the release the button stays down into later gestures. If nothing lets go of it
      // before the stream ends, OnWait does.
      if (Chance(80)) Emit(Act::Release, std::uint32_t(R(60)), Button());
    } else if ((g -= 300) < 0) {
      // A press or a release on its own, so that presses can come doubled and releases without a
      // press.
      Emit(Chance(50) ? Act::Press : Act::Release, d, Button());
    } else if ((g -= 800) < 0) {
      int k = R(100);
      if (k < 3) {
        Emit(Act::Key, d, VK_RETURN);
      } else if (k < 40) {
        Emit(Act::Key, d, VK_TAB, Chance(30) ? ssShift : 0);
      } else if (k < 60) {
        Emit(Act::Key, d, VK_SPACE);
        // The key and the character it types are separate events, sent without delay between them.
        // Shrinking may remove either one alone.
        Emit(Act::Text, 0, 0, 0, 0, " ");
      } else if (k < 85) {
        const int letter = R(26);
        Emit(Act::Key, d, 'A' + letter, Chance(20) ? ssShift : 0);
        Emit(Act::Text, 0, 0, 0, 0, std::string(1, char('a' + letter)));
      } else {
        Emit(Act::Key, d, VK_BACK);
      }
    } else if ((g -= 400) < 0) {
      int p = R(100);
      // A fifth of the names equal "COMPUTER", a tenth start with two spaces, and the rest are one
      // to ten entries of the alphabet.
      std::string name = p < 20 ? "COMPUTER" : p < 30 ? "  " + Chars(Between(1, 6)) : Chars(Between(1, 10));
      Emit(Act::Text, d, 0, 0, 0, name);
      if (Chance(5)) Emit(Act::Key, std::uint32_t(R(50)), VK_RETURN);
    } else if ((g -= 300) < 0) {
      static const char* const kOdd[] = {"\n", "\r\n", "\t", "\x01", "\x7f", " ", "  x  "};
      std::string s;
      // Zero pieces are possible, so the pasted text can be empty.
      for (int i = Between(0, 8); i > 0; --i)
        s += Chance(70) ? Chars(Between(1, 6)) : kOdd[R(int(std::size(kOdd)))];
      Emit(Act::Paste, d, 0, 0, 0, s);
    } else if ((g -= 100) < 0) {
      Emit(Act::Expose, d);
    } else if ((g -= 250) < 0) {
      // a selects the intent. b and c are a fallback pointer place for when the window isn't in a
      // state that fits it.
      Emit(Act::Intent, d, R(3), Between(0, 431), Between(0, 699));
    } else if ((g -= 300) < 0) {
      // Time passes: the animations run on without input.
      Emit(Act::MoveClient, std::uint32_t(Between(1000, 4000)), Between(0, 431), Between(0, 699));
    } else if ((g -= 3) < 0) {
      // Escape, the window manager's close and a click on the close picture together get 7 of
      // 10000 gestures. A window that closes early costs a restart, as Run opens another one for
      // the rest of the stream.
      Emit(Act::Key, d, VK_ESCAPE);
    } else if ((g -= 2) < 0) {
      Emit(Act::Close, d);
    } else if ((g -= 2) < 0) {
      Aim(kAus, d);
      Emit(Act::Press, std::uint32_t(R(30)), 0);
      Emit(Act::Release, std::uint32_t(R(100)), 0);
    } else {
      Anywhere(d);
    }
  }

 private:
  std::mt19937 rng_;
};

}  // namespace

// ---- generator

std::vector<Event> Generate(std::uint32_t seed, std::size_t count) {
  // The arithmetic wraps at 32 bits. The factor is odd, so different seeds stay different while
  // neighbours end up far apart: 1 gives 2654435778 and 2 gives 1013904243.
  Gen g(seed * 2654435761u + 17);
  while (g.out.size() < count) g.Gesture();
  // Each gesture emits at least one event, so the loop ends, but the last may overshoot count.
  // Cutting it can leave a press without its release.
  g.out.resize(count);
  // out is a member of a local object, which a plain return would copy; the move hands its storage
  // over.
  return std::move(g.out);
}

// ---- description

std::string Describe(const Event& e) {
  std::ostringstream s;
  s << "+" << e.delay << "ms ";
  const char* button[] = {"left", "right", "middle"};
  switch (e.act) {
    case Act::MoveScreen: s << "move to screen " << e.a << "," << e.b; break;
    case Act::MoveClient: s << "move to client " << e.a << "," << e.b; break;
    case Act::MoveOnto:
      // The cards must be told apart first, because their indices lie past the end of kTargets.
      if (e.a >= kCard0)
        s << "move onto open card " << (e.a - kCard0) % 6;
      else
        s << "move onto " << kTargets[e.a];
      // Thousandths become whole percents, rounded down: 437 prints as 43%.
      s << " at " << e.b / 10 << "%," << e.c / 10 << "%";
      break;
    case Act::MoveOverRow:
      s << "held card over " << (e.c < 0 ? std::string("its row") : "row " + std::to_string(e.c)) << " "
        << (e.a >= 0 ? "+" : "") << e.a << "," << (e.b >= 0 ? "+" : "") << e.b;
      break;
    // The clamp keeps a hand-written event with another button number inside the three names.
    case Act::Press: s << "press " << button[std::clamp(e.a, 0, 2)]; break;
    case Act::Release: s << "release " << button[std::clamp(e.a, 0, 2)]; break;
    case Act::Key: s << "key " << e.a << (e.b & ssShift ? " with shift" : ""); break;
    case Act::Text: s << "text \"" << e.text << "\""; break;
    case Act::Paste: {
      s << "paste \"";
      // The byte is taken unsigned: as a signed char, the bytes of UTF-8 characters could be
      // negative, pass for less than 32 and be escaped too.
      for (unsigned char ch : e.text)
        if (ch < 32 || ch == 127) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", ch);
          s << buf;
        } else {
          s << char(ch);
        }
      s << "\"";
      break;
    }
    case Act::Close: s << "window manager's close"; break;
    case Act::Expose: s << "expose"; break;
    case Act::Intent:
      s << (e.a == 0 ? "start a game" : e.a == 1 ? "OK on the result" : "a name and Enter");
      break;
  }
  return s.str();
}

// Adds up the counts only. Whether the other run failed, and how, isn't carried over, so the
// caller has to look at that before adding.
void Result::Add(const Result& o) {
  delivered += o.delivered;
  waits += o.waits;
  restarts += o.restarts;
  games += o.games;
  moves += o.moves;
  for (const auto& [k, v] : o.checks) checks[k] += v;
  for (const auto& [k, v] : o.phases) phases[k] += v;
}

// ---- player

namespace {

namespace fs = std::filesystem;

// Settings files to start from, and what each must read after a run with the dots as they are then.
struct Start {
  // Null means that the run starts with no settings file at all.
  const char* text;
  std::string (*expected)(const std::array<char, 4>& v);  // ral, r50, ri1, ri2 as '0' or '1'
};
std::string Kv(const char* k, char v) { return std::string(k) + "=" + v + "\n"; }
// In the expected texts a key that was there keeps its line, and missing ones are added at the end
// of [setup] in the order ral, r50, ri1, ri2. Other lines and sections stay untouched.
const Start kStarts[] = {
    {"; kept\n[setup]\nri1=0\nextra=1\n[other]\nx=y\n",
     [](const std::array<char, 4>& v) {
       // With the dots at 1, 0, 1, 0 this gives ri1=1 in its old place, extra=1, then ral=1, r50=0
       // and ri2=0, all before [other].
       return "; kept\n[setup]\n" + Kv("ri1", v[2]) + "extra=1\n" + Kv("ral", v[0]) + Kv("r50", v[1]) +
              Kv("ri2", v[3]) + "[other]\nx=y\n";
     }},
    {"[setup]\nr50=1\nral=1\n",
     [](const std::array<char, 4>& v) {
       return "[setup]\n" + Kv("r50", v[1]) + Kv("ral", v[0]) + Kv("ri1", v[2]) + Kv("ri2", v[3]);
     }},
    {"[setup]\nri2=1\n",
     [](const std::array<char, 4>& v) {
       return "[setup]\n" + Kv("ri2", v[3]) + Kv("ral", v[0]) + Kv("r50", v[1]) + Kv("ri1", v[2]);
     }},
    {nullptr,
     [](const std::array<char, 4>& v) {
       return "[setup]\n" + Kv("ral", v[0]) + Kv("r50", v[1]) + Kv("ri1", v[2]) + Kv("ri2", v[3]);
     }},
};

// Plays one stream through as many windows as it takes. Run opens them and checks the settings
// file after each, while OnWait, called from the program's waits, checks the rules and then feeds
// the next event. The books kept here are worked out separately from the form's own numbers and
// compared with them.
class Player {
 public:
  Player(const std::vector<Event>& events, std::uint32_t seed, const std::string& folder)
      : events_(events), seed_(seed), folder_(folder), start_(kStarts[seed % std::size(kStarts)]) {}

  Result Run() {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string file = (fs::path(folder_) / settings::kFileName).string();
    // A file left by an earlier play in the same folder would defeat the start without a file.
    // Errors go to ec, since there may be nothing to remove.
    fs::remove(file, ec);
    // The stream is a temporary, closed at the end of the statement, so the text is written out
    // before the first window is created.
    if (start_.text) std::ofstream(file, std::ios::binary) << start_.text;
    // The folder is a static member shared with other tests, so it is put back after the last
    // window.
    const std::string savedFolder = TForm1::settingsFolder;
    TForm1::settingsFolder = folder_;
    bool fileHasAllKeys = false;
    std::array<char, 4> lastDots{};
    for (;;) {
      Session();
      if (result_.ok) {
        // FormDestroy ran inside Run, and wrote the file.
        Check(f_->bm == nullptr && std::all_of(f_->im6.begin(), f_->im6.end(), [](TImage* c) { return !c; }),
              "end", "FormDestroy did not run");
        // Read before DoneApplication, while the form can still be asked.
        const std::array<char, 4> dots = Dots();
        std::ifstream in(file, std::ios::binary);
        const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The first window has to turn the start text into its expected form. From then on the
        // file holds all four keys, and a later window may change only their values.
        const std::string want = fileHasAllKeys ? Rewritten(lastFile_, dots) : start_.expected(dots);
        Check(got == want, "settings", "the settings file reads\n" + got + "instead of\n" + want);
        if (restarted_)
          Check(firstDots_ == lastDots, "settings", "a fresh window did not start with the last choices");
        // Kept for the next window: its file is checked against this text, and its first dots
        // against these.
        lastFile_ = got;
        lastDots = dots;
        fileHasAllKeys = true;
      }
      DoneApplication();
      // Cleared because the pointers are dead now; Fail tests both before it uses them.
      f_ = nullptr;
      hb_ = nullptr;
      // A window closed in mid-stream, with no failure and events left, leads to another window
      // that goes on with the same next_. The loop stops on a failure, after a rest was reached,
      // or when the events are used up.
      if (!result_.ok || ended_ || next_ >= events_.size()) break;
      ++result_.restarts;
      restarted_ = true;
    }
    TForm1::settingsFolder = savedFolder;
    // Counts the events taken from the stream, including those Push found no target for. Shrink
    // relies on it to cut off the tail.
    result_.delivered = next_;
    return result_;
  }

 private:
  // ---- player: sessions
  // One window from creation to the end of its message loop.
  void Session() {
    auto b = std::make_unique<plat::HeadlessBackend>(1000);
    // The raw pointer is taken before ownership moves to the application, and is good until
    // DoneApplication.
    hb_ = b.get();
    // Each window of a play gets its own salt, repeatable from the seed: seed 3 gives 23757 for
    // the first window and 23758 for the second. The multiplication is done in 64 bits, so it
    // can't overflow.
    hb_->SetSeedSalt(std::uint64_t(seed_) * 7919 + result_.restarts);
    InitApplication(std::move(b));
    f_ = Form1 = Application->CreateForm<TForm1>();
    // Taken before the message loop runs, so these are the choices as loaded, not yet touched by
    // input.
    firstDots_ = Dots();
    // Only what belongs to one window is reset; next_, result_ and the settings texts carry on
    // across restarts.
    inGame_ = dealt_ = panelShown_ = false;
    lastCaption_.clear();
    // 0 means that the quiet time hasn't begun. The virtual clock starts at 1000, so it can't be
    // mistaken for a time.
    quietSince_ = 0;
    hb_->Robot = [this](plat::HeadlessBackend& be) { OnWait(be); };
    Application->Run();
  }

  std::array<char, 4> Dots() const {
    auto c = [](bool v) { return v ? '1' : '0'; };
    // The order is that of the keys ral, r50, ri1, ri2. Mind the first: the value kept under ral
    // is the state of the ras dot.
    return {c(f_->ras->Checked()), c(f_->r50->Checked()), c(f_->Radio1->Checked()), c(f_->Radio2->Checked())};
  }
  // A file that already holds all four keys keeps its layout; only their values change.
  static std::string Rewritten(const std::string& before, const std::array<char, 4>& v) {
    std::string out;
    std::istringstream in(before);
    std::string line;
    bool inSetup = false;
    while (std::getline(in, line)) {
      // Each section header switches the flag, so a key of the same name in another section is
      // left as it is.
      if (!line.empty() && line[0] == '[') inSetup = line == "[setup]";
      static const char* const kKeys[] = {"ral=", "r50=", "ri1=", "ri2="};
      // A prefix test; as the key includes its equals sign, a longer name that merely begins alike
      // doesn't match.
      for (int i = 0; i < 4; ++i)
        if (inSetup && line.rfind(kKeys[i], 0) == 0) line = std::string(kKeys[i]) + v[std::size_t(i)];
      out += line + "\n";
    }
    return out;
  }

  // ---- player: feeding
  // One event at a time, from inside the program's waits.
  void OnWait(plat::HeadlessBackend& b) {
    // Closing can bring further waits, and the form may be half taken down by then, so nothing is
    // checked or fed any more.
    if (ended_) return;
    ++result_.waits;
    // The rules are checked before anything new goes in, so a failure belongs to the events
    // already delivered.
    Observe();
    if (!result_.ok) return End(b);
    // Earlier input must be used up first. Otherwise the event number in a failure would say
    // little about its cause.
    if (b.Pending()) return;
    // An event whose target doesn't exist is passed over, and the next one is tried in the same
    // wait.
    while (next_ < events_.size())
      if (Push(events_[next_++])) return;
    // The stream is over: let go of the buttons, then the program must come to rest by itself.
    if (TShiftState held = b.GlobalButtons()) {
      // One wait releases the buttons that are held; the return lets the program handle that
      // before the quiet time starts.
      if (held & ssLeft) b.Release(mbLeft);
      if (held & ssRight) b.Release(mbRight);
      if (held & ssMiddle) b.Release(mbMiddle);
      return;
    }
    if (quietSince_ == 0) quietSince_ = b.Now();
    // A negative timeout means that no timer is running, so nothing but input could end this wait.
    if (b.WaitTimeout() < 0) {
      // At rest, and Observe found the rest allowed.
      ended_ = true;
      b.CloseWindow();
      return;
    }
    // Two minutes on the virtual clock, counted from the first wait with the stream used up and no
    // button held. A timer that keeps running would otherwise hold the play here for ever.
    if (b.Now() - quietSince_ > 120000) {
      Fail("rest", "without input the program did not come to rest within two minutes");
      End(b);
    }
  }
  void End(plat::HeadlessBackend& b) {
    // Set before closing, so that the waits on the way out return at once and Run opens no further
    // window.
    ended_ = true;
    b.CloseWindow();
  }

  TControl* Target(int t) const {
    if (t >= kCard0) return f_->im6[std::size_t((t - kCard0) % 6)];
    // The cast yields null for an unknown name as well as for a component that isn't a control;
    // Push then skips the event.
    return dynamic_cast<TControl*>(f_->FindComponent(kTargets[t]));
  }
  // The card that has the mouse capture, or null. Slots may be null, as they are after
  // FormDestroy.
  TImage* HeldCard() const {
    for (TImage* c : f_->im6)
      if (c && f_->CaptureControl() == c) return c;
    return nullptr;
  }

  // Aimed events find their place now, in the window as it is.
  bool Push(const Event& e) {
    plat::HeadlessBackend& b = *hb_;
    const std::uint64_t d = e.delay;
    // Counted before the target is looked up, so skipped events are in the phase figures too.
    ++result_.phases[Phase()];
    auto button = [](int a) { return a == 1 ? mbRight : a == 2 ? mbMiddle : mbLeft; };
    switch (e.act) {
      case Act::MoveScreen: b.MoveTo(e.a, e.b, d); break;
      case Act::MoveClient: b.MoveToClient(e.a, e.b, d); break;
      case Act::MoveOnto: {
        TControl* c = Target(e.a);
        if (!c) return false;
        TPoint o = c->FormOrigin();
        // On a control 80 wide, b = 250 aims 20 pixels in from its left edge.
        b.MoveToClient(o.x + c->Width() * e.b / 1000, o.y + c->Height() * e.c / 1000, d);
        break;
      }
      case Act::MoveOverRow: {
        TImage* card = HeldCard();
        int row = e.c;
        // The first character of a card's code is its suit, '1' to '4', which is also its row: '3'
        // gives row 2. With no card held, row 0 serves.
        if (row < 0) row = card ? TagCode(card->Tag())[0] - '1' : 0;
        row = std::clamp(row, 0, 3);
        // The place the card's top left corner should get, not the pointer: a = -10 asks for left
        // 15.
        const int left = 25 + e.a, top = f_->ak[std::size_t(row)] + e.b;
        if (card && f_->isdown)
          b.MoveTo(left + f_->diffw, top + f_->diffs, d);  // diffw, diffs: screen pointer less client place
        else
          b.MoveToClient(left + 20, top + 30, d);
        break;
      }
      case Act::Press: b.Press(button(e.a), d); break;
      case Act::Release: b.Release(button(e.a), d); break;
      case Act::Key: b.Key(e.a, TShiftState(e.b), d); break;
      case Act::Text: b.Type(e.text, d); break;
      case Act::Paste:
        // The clipboard is filled before the key is queued, so the paste finds this event's text.
        b.SetClipboard(e.text);
        b.Key('V', ssCtrl, d);
        break;
      case Act::Close: b.CloseWindow(d); break;
      case Act::Expose: b.Expose(d); break;
      case Act::Intent: {
        TControl* c = nullptr;
        // The caption test keeps this intent from stopping a game that is already running.
        if (e.a == 0 && f_->Button1->Visible() && f_->Button1->Enabled() && f_->Button1->Caption() != "Stopp")
          c = f_->Button1;
        else if (e.a == 1 && f_->Panel1->Visible())
          c = f_->XButton1;
        if (e.a == 2 && f_->Edit1->Visible()) {
          // The delay goes to the first input only; the Enter follows directly.
          b.Type("SPIELER", d);
          b.Key(VK_RETURN);
        } else if (c) {
          TPoint o = c->FormOrigin();
          b.MoveToClient(o.x + c->Width() / 2, o.y + c->Height() / 2, d);
          b.Press(mbLeft);
          b.Release(mbLeft);
        } else {
          // The intent doesn't fit the moment, so a pointer move takes its place and its delay
          // still passes.
          b.MoveToClient(e.b % 432, e.c % 700, d);
        }
        break;
      }
    }
    return true;
  }

  // ---- player: the rules

  void Fail(const char* kind, const std::string& what) {
    // Only the first failure is kept, since later ones are often just its consequences and Shrink
    // goes by the kind.
    if (!result_.ok) return;
    result_.ok = false;
    result_.kind = kind;
    std::ostringstream s;
    s << kind << ": " << what << "\n  after event " << next_ << " of " << events_.size() << ", seed " << seed_
      << ", window " << result_.restarts + 1;
    if (hb_) s << ", at " << hb_->Now() << " ms virtual";
    if (f_) s << ", phase " << Phase() << "\n  " << State();
    result_.failure = s.str();
  }
  bool Check(bool ok, const char* kind, const std::string& what) {
    // Passed checks are counted as well, so the figures show whether a rule was exercised at all.
    ++result_.checks[kind];
    if (!ok) Fail(kind, what);
    return ok;
  }
  // Takes a function for messages that are costly to build: it is called only on failure, while
  // these checks run at nearly every wait.
  bool Check(bool ok, const char* kind, const std::function<std::string()>& what) {
    ++result_.checks[kind];
    if (!ok) Fail(kind, what());
    return ok;
  }

  std::string Phase() const { return PhaseOf(f_); }
  std::string State() const {
    std::ostringstream s;
    auto list = [&s](const auto& a) {
      for (std::size_t i = 0; i < a.size(); ++i) s << (i ? "," : "") << a[i];
    };
    s << "wieviel " << f_->wieviel << " welche " << f_->welche << " deck " << f_->bild.size() << " prs ";
    list(f_->prs);
    s << " prc ";
    list(f_->prc);
    s << " gess " << f_->gess << " gesc " << f_->gesc << " lauf " << f_->lauf << " beginner " << f_->beginner
      << " isdown " << f_->isdown << " open";
    for (TImage* c : f_->im6)
      s << " " << (c && c->Visible() ? TagCode(c->Tag()) : "--")
        << (c ? "@" + std::to_string(c->Left()) + "," + std::to_string(c->Top()) : "");
    s << " laid " << laid_.size() << " bonus " << bonus_[0] << "/" << bonus_[1] << " caption "
      << f_->Button1->Caption();
    return s.str();
  }

  // The slots stand 67 pixels apart, so slot 3 rests at stelle + 201.
  int RestLeft(int k) const { return f_->stelle + 67 * k; }

  void Observe() {
    const std::string caption = f_->Button1->Caption();
    // Only the change to "Stopp" starts a game. The deal is awaited separately, because the sums
    // of the game before may still stand.
    if (caption == "Stopp" && lastCaption_ != "Stopp") inGame_ = true, dealt_ = false;
    // While the result panel shows, the game counts as still on, whatever the caption says.
    if (caption != "Stopp" && !f_->Panel1->Visible()) inGame_ = dealt_ = false;
    lastCaption_ = caption;
    if (f_->Panel1->Visible() != panelShown_) {
      panelShown_ = !panelShown_;
      // Counted when the panel appears, not at each wait while it stays open.
      if (panelShown_) ++result_.games;
    }
    if (inGame_ && !dealt_ && FreshDeal()) Deal();
    if (dealt_) Table();
    if (!result_.ok) return;
    Options();
    Rest();
  }

  bool FreshDeal() const {
    // 14 is the 8 aces and the 6 open cards, and each total is 4 for the side's own four aces. The
    // size test protects the look at the first six cards below.
    if (f_->wieviel != 14 || f_->gess != 4 || f_->gesc != 4 || f_->bild.size() < 6) return false;
    for (int i = 0; i < 4; ++i)
      if (f_->prs[std::size_t(i)] != 1 || f_->prc[std::size_t(i)] != 1) return false;
    // The open cards must be the first six of the new deck, in order.
    for (std::size_t k = 0; k < 6; ++k)
      if (!f_->im6[k]->Visible() || f_->im6[k]->Tag() != CardTag(f_->bild[k])) return false;
    return true;
  }

  void Deal() {
    dealt_ = true;
    deckSize_ = f_->r50->Checked() ? 96 : 48;
    // Copied at the deal, so the whole game is reckoned with the value it began with.
    abzug_ = f_->abzug;
    laid_.clear();
    bonus_ = {0, 0};
    prevPrs_ = f_->prs;
    prevPrc_ = f_->prc;
    prevWieviel_ = f_->wieviel;
    prevBeginner_ = f_->beginner;
    showing_ = false;
    for (std::size_t k = 0; k < 6; ++k) open_[k] = f_->im6[k]->Tag();
    full_.fill(0);
    // A tag is suit * 16 + face, so suit 3 with face 13 is 61. The 48 combinations occur once in
    // the small deck and twice in that of 96.
    for (int suit = 1; suit <= 4; ++suit)
      for (int face = 2; face <= 13; ++face) full_[std::size_t(suit * 16 + face)] += deckSize_ / 48;
    std::array<int, 256> deck{};
    for (const std::string& c : f_->bild) ++deck[std::size_t(CardTag(c) & 0xFF)];
    Check(int(f_->bild.size()) == deckSize_ && deck == full_, "deck",
          "the shuffled deck is not the whole deck");
    // The deck and the 8 aces: 56 or 104.
    Check(f_->grenze == deckSize_ + 8, "deck", "grenze does not fit the deck");
  }

  // The books at every wait: whole moves only, each a card of the mover's open slot on the row of its
  // suit, its bonus in the total, the slot refilled from the deck or crossed out, the turn passed. The
  // window shows the books, but for the slot whose move it is still showing.
  void Table() {
    const int n = deckSize_;
    // The aces are counted in wieviel but aren't in the deck. It is capped because wieviel runs on
    // past the last card: 62 would give 54 of a deck of 48.
    const int dealtCards = std::min(f_->wieviel - 8, n);
    // The books must take in a new move before they are compared, or each move would look like an
    // error.
    if (f_->wieviel != prevWieviel_) Booked();
    if (!result_.ok) return;
    // Totals: the four aces, the values laid, the bonuses earned.
    std::array<std::array<int, 4>, 2> ledger{};
    // Recomputed from the list of laid cards at each wait, so an error can't hide in a running
    // sum.
    for (const Laid& l : laid_)
      ledger[std::size_t(l.side)][std::size_t(l.row)] += CardValue(TagCode(l.tag), abzug_);
    for (int side = 0; side < 2; ++side) {
      const auto& rows = side == 0 ? f_->prs : f_->prc;
      int values = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        // Each row begins at 1 for its ace, which the fixed 4 in the total already covers.
        values += rows[i] - 1;
        Check(rows[i] == 1 + ledger[std::size_t(side)][i], "rows",
              "a row sum is not 1 + the values laid on it");
      }
      const int total = side == 0 ? f_->gess : f_->gesc;
      Check(total == 4 + values + bonus_[std::size_t(side)], "totals", [&] {
        return std::string(side == 0 ? "gess" : "gesc") + " is " + std::to_string(total) + ": 4 + " +
               std::to_string(values) + " laid + " + std::to_string(total - 4 - values) + " bonus, but " +
               std::to_string(bonus_[std::size_t(side)]) + " were earned";
      });
    }
    // Each deck card exactly once: in the deck beyond the dealt ones, open, or laid.
    std::array<int, 256> seen{};
    for (const Laid& l : laid_) ++seen[std::size_t(l.tag & 0xFF)];
    // These two complete the wieviel check below. At the deal it is 8 + 0 laid + 6 open = 14; at
    // the end of a deck of 48 it is 8 + 48 laid + 6 crossed out = 62, which is grenze + 6.
    int openCount = 0, crossed = 0;
    for (int t : open_)
      if (t >= 0)
        ++seen[std::size_t(t & 0xFF)], ++openCount;
      else
        ++crossed;
    // From the first undealt card on. The lower bound keeps a wieviel below 8 from giving a
    // negative index.
    for (int i = std::max(dealtCards, 0); i < n; ++i)
      ++seen[std::size_t(CardTag(f_->bild[std::size_t(i)]) & 0xFF)];
    Check(seen == full_, "deck", "the cards in the deck, open and laid are not the deck, each card once");
    // Once the deck is out, wieviel counts on with each slot crossed out.
    Check(f_->wieviel == 8 + int(laid_.size()) + openCount + crossed && f_->wieviel <= f_->grenze + 6 &&
              (crossed == 0 || dealtCards == n),
          "wieviel", [&] {
            return "wieviel is " + std::to_string(f_->wieviel) + " with 8 aces, " +
                   std::to_string(laid_.size()) + " cards laid, " + std::to_string(openCount) + " open and " +
                   std::to_string(crossed) + " slots crossed out";
          });
    // The open slots' records, and the window's cards and crosses.
    for (std::size_t k = 0; k < 6; ++k) {
      if (open_[k] >= 0) {
        const std::string code = TagCode(open_[k]);
        Check(f_->rh[k].i == CardValue(code, abzug_) && f_->rh[k].s == code.substr(0, 1), "slots",
              "an open card's slot record does not hold it");
      } else {
        Check(f_->rh[k].i == -1, "slots", "a crossed-out slot still holds a card");
      }
      // The books already hold the new card of the slot just played, while the window may still
      // show the old one, so that slot is compared later, by Rest.
      if (!InPlay(int(k))) SlotShown(k);
    }
    // At most one card away from its place: the one dragged, sliding or dropping.
    int away = 0;
    TImage* awayCard = nullptr;
    for (std::size_t k = 0; k < 6; ++k)
      if (f_->im6[k]->Visible() && (f_->im6[k]->Left() != RestLeft(int(k)) || f_->im6[k]->Top() != 50))
        ++away, awayCard = f_->im6[k];
    Check(away <= 1, "pointer", "more than one open card is away from its slot");
    if (TImage* held = HeldCard(); held && f_->isdown && awayCard)
      Check(awayCard == held, "pointer", "a card other than the one held is away from its slot");
  }

  void SlotShown(std::size_t k) {
    const bool open = f_->im6[k]->Visible();
    // An open slot shows its card with the right tag and no cross; a crossed-out one shows the
    // cross and no card.
    Check(open == (open_[k] >= 0) && (!open || f_->im6[k]->Tag() == open_[k]) &&
              f_->im[k]->Visible() == (open_[k] < 0),
          "slots", [&] {
            return "slot " + std::to_string(k) + " shows " + (open ? TagCode(f_->im6[k]->Tag()) : "none") +
                   ", the books hold " + (open_[k] >= 0 ? TagCode(open_[k]) : "none");
          });
  }

  // The slot whose move the window is still showing, while it shows one.
  bool InPlay(int k) const { return showing_ && f_->mwert == k; }

  // wieviel moved on: one move was booked, whole.
  void Booked() {
    const int n = deckSize_;
    const int k = f_->mwert;
    showing_ = true;
    // A step of more than one would mean that two moves were booked between two waits. The test of
    // k also guards the indexing that follows.
    if (!Check(f_->wieviel == prevWieviel_ + 1 && k >= 0 && k < 6 && open_[std::size_t(k)] >= 0 &&
                   f_->dummy == f_->im6[std::size_t(k)],
               "deck", [&] {
                 return "wieviel went from " + std::to_string(prevWieviel_) + " to " +
                        std::to_string(f_->wieviel) + " with slot " + std::to_string(k) + " played";
               }))
      return;
    // The mover is taken from before the move, because beginner has already been passed on.
    const int side = prevBeginner_ ? 0 : 1;
    const auto& rows = side == 0 ? f_->prs : f_->prc;
    auto& prev = side == 0 ? prevPrs_ : prevPrc_;
    const auto& otherRows = side == 0 ? f_->prc : f_->prs;
    const auto& otherPrev = side == 0 ? prevPrc_ : prevPrs_;
    const std::string code = TagCode(open_[std::size_t(k)]);
    const std::size_t row = std::size_t(code[0] - '1');
    int changed = 0;
    // Counts changes over all eight rows, so a card booked twice or on the other side's row shows
    // up as well.
    for (std::size_t i = 0; i < 4; ++i) changed += (rows[i] != prev[i]) + (otherRows[i] != otherPrev[i]);
    const std::string who = side == 0 ? "player's" : "computer's";
    if (!Check(changed == 1 && rows[row] - prev[row] == CardValue(code, abzug_), "rows", [&] {
          return "card " + code + " of slot " + std::to_string(k) + " was not booked on the " + who +
                 " row " + std::to_string(row) + " alone";
        }))
      return;
    // Must come before the slot is refilled, which overwrites the played card's tag.
    laid_.push_back({open_[std::size_t(k)], side, int(row)});
    // The bonus depends on the new row sum, not on the card's value.
    bonus_[std::size_t(side)] += BonusFor(rows[row]);
    ++result_.moves;
    // prev is a reference to the mover's array, so this updates the books themselves.
    prev = rows;
    const int dealtCards = f_->wieviel - 8;
    // The first move makes wieviel 15, so 7 cards are dealt and the slot gets bild[6]. With 48
    // cards, wieviel 56 brings bild[47], the last, and from 57 on the slot is crossed out.
    open_[std::size_t(k)] = dealtCards <= n ? CardTag(f_->bild[std::size_t(dealtCards - 1)]) : -1;
    // For 48 cards this is 62: the 14 of the deal plus 48 moves.
    const bool last = f_->wieviel == f_->grenze + 6;
    Check(f_->beginner == (last ? prevBeginner_ : !prevBeginner_), "turn",
          "the turn did not pass with the move, or passed after the last one");
    prevWieviel_ = f_->wieviel;
    prevBeginner_ = f_->beginner;
  }

  void Options() {
    // The options are judged only while the button shows and no result panel is open.
    if (!f_->Button1->Visible() || f_->Panel1->Visible()) return;
    const bool locked = inGame_;
    for (TRadio* d : {f_->ral, f_->ras, f_->r50, f_->rx, f_->Radio1, f_->Radio2})
      Check(d->Enabled() != locked, "options",
            locked ? "an option is open during a game" : "an option is locked between games");
    Check(f_->ras->Checked() != f_->ral->Checked() && f_->r50->Checked() != f_->rx->Checked(), "options",
          "a pair of dots holds not exactly one choice");
  }

  // A wait that only input can end must be one where the player is asked for something.
  void Rest() {
    plat::HeadlessBackend& b = *hb_;
    // With a timer due, the wait ends by itself and the game may be in the middle of a move.
    if (b.WaitTimeout() >= 0) return;
    // The backend holds the pointer but no control of the form does, with the left button down:
    // such a wait is ended by the release.
    const bool dragMove = b.Captured() && !f_->CaptureControl() && (b.GlobalButtons() & ssLeft);
    const bool panel = f_->Panel1->Visible();
    const bool between = f_->Button1->Visible() && !inGame_;
    const bool playerToMove = inGame_ && dealt_ && f_->beginner && !f_->lauf;
    // In a game that leaves the player's turn with lauf clear: lauf matches whose turn it is.
    if (!Check(dragMove || f_->isdown || f_->Edit1->Visible() || panel || between || playerToMove, "wait",
               "a wait that only input can end, while no input is asked for"))
      return;
    // In a drag the card is away from its slot and the books in the window aren't settled, so the
    // checks below don't apply.
    if (dragMove || f_->isdown) return;
    Check(CursorShown() && b.PointerVisible(), "pointer", "the pointer is hidden while the program rests");
    if (!inGame_ || panel || !dealt_) return;
    // The move shown to its end: its slot shows the books too.
    if (std::exchange(showing_, false) && f_->mwert >= 0 && f_->mwert < 6) SlotShown(std::size_t(f_->mwert));
    Check(f_->Button1->Enabled(), "lock", "Stopp is disabled on the player's turn");
    // welche is the index of the next card to deal: 6 after the deal, and held at the last index,
    // 47 or 95, once the deck runs out.
    Check(f_->welche == std::min(f_->wieviel - 8, deckSize_ - 1), "deck", "welche does not follow wieviel");
    for (std::size_t i = 0; i < 4; ++i) {
      // Labels 0 to 3 belong to the player's rows and 4 to 7 to the computer's.
      Check(f_->lb[i]->Caption() == std::to_string(f_->prs[i]) &&
                f_->lb[i + 4]->Caption() == std::to_string(f_->prc[i]),
            "rows", "a row-sum label does not show its row sum");
    }
    // Crossed-out slots push wieviel beyond the number of cards, so at 60 the counter for 48 cards
    // still reads 56.
    const int shown = std::min(f_->wieviel, f_->grenze);
    Check(f_->wvLabel->Caption() ==
              std::to_string(shown) + " Karten von " + std::to_string(f_->grenze) + " aufgedeckt",
          "wieviel", "the counter does not show the cards revealed");
    Check(f_->GS->Caption() == std::to_string(f_->gess) && f_->GC->Caption() == std::to_string(f_->gesc),
          "totals", "a total's label does not show the total");
    for (std::size_t k = 0; k < 6; ++k) {
      const bool open = f_->im6[k]->Visible();
      Check(f_->r[k]->Visible() == open && (!open || f_->r[k]->Caption() == std::to_string(f_->rh[k].i)),
            "slots", "a value label does not show its open card");
      Check(!open || (f_->im6[k]->Left() == RestLeft(int(k)) && f_->im6[k]->Top() == 50), "pointer",
            "an open card rests away from its slot");
    }
  }

  struct Laid {
    // side is 0 for the player and 1 for the computer; row is 0 to 3.
    int tag, side, row;
  };

  // Only a reference: the caller's vector has to outlive the player, as it does within Play.
  const std::vector<Event>& events_;
  std::uint32_t seed_;
  std::string folder_;
  Start start_;
  Result result_;
  // The index of the next event to take, carried over from window to window.
  std::size_t next_ = 0;
  bool ended_ = false, restarted_ = false;
  TForm1* f_ = nullptr;
  plat::HeadlessBackend* hb_ = nullptr;
  std::array<char, 4> firstDots_{};
  std::string lastFile_;
  std::uint64_t quietSince_ = 0;

  std::string lastCaption_;
  bool inGame_ = false, dealt_ = false, panelShown_ = false;
  // Placeholders until Deal sets them; Table, which uses them, runs only after a deal.
  int deckSize_ = 48, abzug_ = 9;
  // How often each tag occurs in the whole deck, the yardstick for the card count at each wait.
  std::array<int, 256> full_{};
  std::vector<Laid> laid_;
  std::array<int, 2> bonus_{};
  // The state at the last booked move, which Booked compares with the form to find what changed.
  std::array<int, 4> prevPrs_{}, prevPrc_{};
  std::array<int, 6> open_{};  // the books' open cards, as tags; -1: crossed out
  int prevWieviel_ = 0;
  bool prevBeginner_ = false;
  bool showing_ = false;  // the window is still showing the last move booked
};

}  // namespace

Result Play(const std::vector<Event>& events, std::uint32_t seed, const std::string& folder) {
  // A new Player for each call, so no books or counts carry over from one play to the next. That
  // lets Shrink repeat plays at will.
  return Player(events, seed, folder).Run();
}

// ---- shrinking

std::vector<Event> Shrink(std::vector<Event> events, std::uint32_t seed, const std::string& folder,
                          const std::string& kind, int plays) {
  // The kind must match too: a shorter stream that breaks a different rule would lead away from
  // the failure being sought.
  auto fails = [&](const std::vector<Event>& ev, std::size_t* delivered) {
    Result r = Play(ev, seed, folder);
    if (delivered) *delivered = r.delivered;
    return !r.ok && r.kind == kind;
  };
  // What came after the failure played no part in it.
  std::size_t delivered = events.size();
  // If the stream doesn't fail this way when replayed, there is nothing to shrink and it goes back
  // unchanged. This first play is made even when plays is 0.
  if (!fails(events, &delivered)) return events;
  --plays;
  if (delivered < events.size()) events.resize(delivered);
  // Starts with halves. When nothing can be left out, 100 events are tried in chunks of 50, 25,
  // 12, 6, 3 and 1.
  for (std::size_t chunk = std::max<std::size_t>(events.size() / 2, 1); plays > 0;) {
    bool shorter = false;
    for (std::size_t at = 0; at < events.size() && plays > 0;) {
      std::vector<Event> cut = events;
      // The end is capped, since the last chunk may be shorter than the others.
      cut.erase(cut.begin() + std::ptrdiff_t(at),
                cut.begin() + std::ptrdiff_t(std::min(at + chunk, cut.size())));
      --plays;
      if (fails(cut, &delivered)) {
        events = std::move(cut);
        // The shorter stream may fail earlier than before, so its unused tail goes too. at stays
        // put, because the events after the cut have moved up to it.
        if (delivered < events.size()) events.resize(delivered);
        shorter = true;
      } else {
        at += chunk;
      }
    }
    // A pass of single events that removes nothing ends the search. If one was removed, another
    // pass follows, since that may have made others dispensable.
    if (chunk == 1 && !shorter) break;
    // The chunk is halved only after a pass without success; as long as cuts of this size work,
    // they are tried again from the start.
    if (!shorter) chunk = std::max<std::size_t>(chunk / 2, 1);
  }
  return events;
}

}  // namespace randin
