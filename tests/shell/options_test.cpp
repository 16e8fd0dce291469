// The options: the settings file read at creation and written at the end, the caption clicks, the lock.
// Sections: the settings file, the clicks, the lock.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/inifiles.h"
#include "support/shell_fixture.h"

namespace {

// Follows the four choices from the settings file to the form's dots and back. A test writes a
// file, or leaves it out, calls Start, checks the dots and the numbers derived from them, perhaps
// clicks, and reads the file again after End. Clicks need EnterName first, because the dots show
// only at the table between games. The file is compared byte for byte where its whole content is
// known, otherwise by fragments and single keys. This text is what the end writes when nothing was
// chosen.
constexpr const char* kDefaults = "[setup]\nral=0\nr50=0\nri1=1\nri2=0\n";

// The order is that of the keys ral, r50, ri1 and ri2. The key ral holds the state of the dot ras,
// not of ral: ral=1 in the file means strong.
struct Choice {
  bool strong, deck104, faces234, computerBegins;
};

}  // namespace

class OptionsTest : public ShellTest {
 protected:
  // The four choices as the dots hold them; the partner of each pair must hold the opposite.
  Choice Dots() const {
    // ras with ral and r50 with rx are pairs of which exactly one is checked. Radio1 and Radio2
    // are no such pair; each is on or off by itself.
    EXPECT_NE(f->ras->Checked(), f->ral->Checked());
    EXPECT_NE(f->r50->Checked(), f->rx->Checked());
    return {f->ras->Checked(), f->r50->Checked(), f->Radio1->Checked(), f->Radio2->Checked()};
  }
  void ExpectChoice(const Choice& want) const {
    const Choice got = Dots();
    EXPECT_EQ(got.strong, want.strong);
    EXPECT_EQ(got.deck104, want.deck104);
    EXPECT_EQ(got.faces234, want.faces234);
    EXPECT_EQ(got.computerBegins, want.computerBegins);
    // The game's numbers must follow the dots, whether a choice came from the file or from a
    // click: 104 or 56 for the deck, 9 or 0 for abzug.
    EXPECT_EQ(f->grenze, want.deck104 ? 104 : 56);
    EXPECT_EQ(f->abzug, want.faces234 ? 9 : 0);
  }
};

// ---- the settings file

TEST_F(OptionsTest, NoFileGivesTheDesignChoicesAndTheEndWritesThem) {
  Start();
  EnterName();
  ExpectChoice({false, false, true, false});
  End();
  EXPECT_EQ(Read(), kDefaults);
}

// The end writes the file even if the player never reached the table, and a choice read from it
// must survive that.
TEST_F(OptionsTest, EscDuringTheIntroStillWritesTheFile) {
  Write("[setup]\nral=1\n");
  Start();
  hb->Robot = [](plat::HeadlessBackend& b) {
    // The logo starts at 535 and moves by 3, so the limit is passed at 499, after 12 moves. No key
    // is sent while the backend still has something pending.
    if (Form1->klu->Top() < 500 && !b.Pending()) b.Key(VK_ESCAPE);
  };
  Application->Run();
  ASSERT_TRUE(Application->Terminated());
  // The key that was there keeps its value, and the three missing ones follow with their defaults.
  EXPECT_EQ(Read(), "[setup]\nral=1\nr50=0\nri1=1\nri2=0\n");
}

TEST_F(OptionsTest, FileIsReadBeforeTheWindowShows) {
  struct Case {
    const char* text;
    Choice want;
  };
  // A key left out keeps its default, so most cases change one choice only. Section and key names
  // match in any case, blanks, tabs and CRLF around them do not matter, and keys outside [setup]
  // or behind ; or # count for nothing.
  const Case cases[] = {
      {"[setup]\nral=1\n", {true, false, true, false}},
      {"[setup]\nr50=1\n", {false, true, true, false}},
      {"[setup]\nri1=0\n", {false, false, false, false}},
      {"[setup]\nri2=1\n", {false, false, true, true}},
      {"[setup]\nral=1\nr50=1\nri1=0\nri2=1\n", {true, true, false, true}},
      {"", {false, false, true, false}},
      {"[setup]\r\nral=1\r\nr50=1\r\nri1=0\r\nri2=1\r\n", {true, true, false, true}},
      {"  [setup]  \n  ral  =  1  \n\tr50\t=\t1\t\n", {true, true, true, false}},
      {"[SeTuP]\nRAL=1\nR50=1\nRI1=0\nRi2=1\n", {true, true, false, true}},
      // The first of two sections counts, as the first of a repeated key does.
      {"[setup]\nral=1\n[setup]\nral=0\nri2=1\n", {true, false, true, false}},
      {"[setup]\nral=1\nral=0\n", {true, false, true, false}},
      {"ral=1\n[andere]\nr50=1\n", {false, false, true, false}},
      {"[setup]\n; ral=1\n# r50=1\n", {false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    Start();
    ExpectChoice(c.want);
    // The form is not shown yet, so the choices checked above can only come from its creation.
    EXPECT_FALSE(f->IsShown());
    End();
  }
}

TEST_F(OptionsTest, EachKeyFallsBackToItsDefaultWhereItsValueIsNoInteger) {
  // Default is kept apart from False because an unreadable value must not count as 0.
  enum Reads { True, False, Default };
  struct Case {
    const char* value;
    Reads reads;
  };
  // Decimal numbers may carry a sign, hexadecimal ones start with 0x or $, and whatever is not
  // zero counts as true. Trailing characters, a prefix without digits and a number beyond 32 bits
  // make the value no integer.
  const Case cases[] = {
      {"1", True},     {"2", True},      {"-1", True},     {"0x1", True},     {"$ff", True},
      {"0X1F", True},  {"+7", True},     {"0", False},     {"$0", False},     {"0x0", False},
      {"-0", False},   {"yes", Default}, {"", Default},    {"true", Default}, {"1.0", Default},
      {"0x", Default}, {"$", Default},   {"1 2", Default}, {"0x1g", Default}, {"99999999999", Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    std::string text = "[setup]\n";
    // All four keys get the same value, so one file tests each of them.
    for (const char* key : {"ral", "r50", "ri1", "ri2"}) text += std::string(key) + "=" + c.value + "\n";
    Write(text);
    Start();
    // Only ri1 tells Default from False: its default is 1, while the other three default to 0 and
    // look the same either way.
    if (c.reads == Default)
      ExpectChoice({false, false, true, false});
    else
      ExpectChoice({c.reads == True, c.reads == True, c.reads == True, c.reads == True});
    End();
  }
}

// Bytes that are no settings file give the defaults and stay exactly as they were, whatever the player
// chose meanwhile: random bytes, a file too long, a file in UTF-16.
TEST_F(OptionsTest, FilesThatAreNoSettingsGiveTheDefaultsAndDoNotCrash) {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 gen(7);
  std::string garbage(65536, '\0');
  for (char& ch : garbage) ch = char(gen());
  std::string big;
  // More than 10 MB of comment lines come before a valid section. If the file were read to its
  // end, r50=1 would show in the dots.
  while (big.size() < 10u * 1024 * 1024)
    big += "; eine lange Zeile, die nichts bedeutet, nur Platz braucht ....\n";
  std::string utf16 = "\xFF\xFE";
  // Each ASCII character followed by a zero byte is UTF-16 in little-endian order, matching the
  // mark FF FE in front.
  for (const char ch : std::string("[setup]\r\nral=1\r\nr50=1\r\n")) utf16 += std::string{ch, '\0'};

  for (const std::string& bytes : {garbage, big + "[setup]\nr50=1\n", utf16}) {
    SCOPED_TRACE(bytes.size());
    Write(bytes);
    Start();
    ExpectChoice({false, false, true, false});
    EnterName();
    // The choice now differs from the defaults, so there would be something to save, and the file
    // must still stay untouched.
    Click(f->schwer);
    End();
    EXPECT_EQ(Read(), bytes);
  }

  // A folder in the place of the file can be neither read nor written as one. The file of the last
  // round has to go first, or the folder could not be created.
  std::filesystem::remove(File());
  std::filesystem::create_directory(File());
  Start();
  ExpectChoice({false, false, true, false});
  End();
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

TEST_F(OptionsTest, WritingBackKeepsEverythingElseOfTheFile) {
  // [danach] follows ri2 without an empty line, so keys added to [setup] must go in before it or
  // they would belong to the wrong section.
  const std::string before =
      "; Einstellungen\n[andere]\nx = 5\n\n[setup]\nfarbe=rot\nri2 = 1\n[danach]\ny=2\n";
  Write(before);
  Start();
  ExpectChoice({false, false, true, true});
  End();
  const std::string after = Read();
  // Only fragments are compared, which leaves open where in [setup] the new keys stand and how the
  // line of ri2 is spaced.
  for (const char* line :
       {"; Einstellungen\n", "[andere]\nx = 5\n\n[setup]\n", "farbe=rot\n", "[danach]\ny=2\n"})
    EXPECT_NE(after.find(line), std::string::npos) << line;
  TIniFile ini(File());
  // The "?" comes back only for a key that is not found, so it tells a missing key from one with
  // the value 0.
  EXPECT_EQ(ini.ReadString("setup", "ral", "?"), "0");
  EXPECT_EQ(ini.ReadString("setup", "r50", "?"), "0");
  EXPECT_EQ(ini.ReadString("setup", "ri1", "?"), "1");
  EXPECT_EQ(ini.ReadString("setup", "ri2", "?"), "1");
  EXPECT_EQ(ini.ReadString("andere", "x", "?"), "5");
  EXPECT_EQ(ini.ReadString("danach", "y", "?"), "2");
}

TEST_F(OptionsTest, UnwritableLocationLeavesTheOptionsUnsaved) {
  // A folder that is a regular file: not even root can create anything in it.
  const std::string blocker = dir + "/blocker";
  std::ofstream(blocker) << "kein Ordner\n";
  // The form works out its file name from this folder, so it has to be set before Start.
  TForm1::settingsFolder = blocker;
  Start();
  EXPECT_EQ(std::filesystem::path(f->datei), std::filesystem::path(blocker) / "kluini.mrk");
  EnterName();
  Click(f->schwer);
  // A place that cannot be written costs only the saving; the choice still works while the program
  // runs.
  ExpectChoice({true, false, true, false});
  End();
  std::ifstream in(blocker);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "kein Ordner\n");
  // The blocker is the one entry, so no settings or temporary file was left next to it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
            1);
  // The next run starts from the defaults.
  Start();
  ExpectChoice({false, false, true, false});
}

// ---- the clicks

TEST_F(OptionsTest, CaptionsAndDotsMoveTheChoiceAlike) {
  Start();
  EnterName();
  struct Step {
    const char* clicked;
    Choice after;
  };
  // The steps build on one another, each starting from the choice the one before left. In the two
  // pairs a click selects, and a second click on the same side changes nothing. Radio1 and Radio2
  // with their captions toggle, so Label12 clicked twice ends where it began.
  const Step steps[] = {
      {"leicht", {false, false, true, false}},  // the checked one: nothing changes
      {"ral", {false, false, true, false}},      {"schwer", {true, false, true, false}},
      {"schwer", {true, false, true, false}},    {"ras", {true, false, true, false}},
      {"ral", {false, false, true, false}},      {"ras", {true, false, true, false}},
      {"leicht", {false, false, true, false}},   {"Label15", {false, false, true, false}},
      {"n50", {false, true, true, false}},       {"n50", {false, true, true, false}},
      {"r50", {false, true, true, false}},       {"rx", {false, false, true, false}},
      {"r50", {false, true, true, false}},       {"Label15", {false, false, true, false}},
      {"Label12", {false, false, false, false}}, {"Label12", {false, false, true, false}},
      {"Radio1", {false, false, false, false}},  {"Label17", {false, false, false, true}},
      {"Radio2", {false, false, false, false}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.clicked);
    // Kept from before the click, since the counter is checked only on steps that really change
    // the deck size.
    const int grenze = f->grenze;
    Click(dynamic_cast<TControl*>(f->FindComponent(s.clicked)));
    ExpectChoice(s.after);
    // A new deck size rewrites the (hidden) card counter at once.
    if (f->grenze != grenze) {
      EXPECT_EQ(f->wvLabel->Caption(), "0 Karten von " + std::to_string(f->grenze) + " aufgedeckt");
      // The expected left edge is 141.
      EXPECT_EQ(f->wvLabel->Left(), (432 - 150) / 2);
    }
  }
}

// ---- the lock

TEST_F(OptionsTest, DisabledDotsAndTheirCaptionsIgnoreClicksUntilTheTableIsCleared) {
  Start();
  EnterName();
  // Start: the player is to move.
  hb->Key(VK_RETURN);
  Drain();
  // These conditions make sure a game is on and waiting for the player, so that an ignored click
  // is due to the lock.
  ASSERT_EQ(f->Button1->Caption(), "Stopp");
  ASSERT_TRUE(f->beginner && !f->lauf);
  // Caption and dot of each choice, on the side that would change the starting choice. A click on
  // the side already chosen would pass even without a lock.
  for (TControl* c :
       {static_cast<TControl*>(f->schwer), static_cast<TControl*>(f->ras), static_cast<TControl*>(f->n50),
        static_cast<TControl*>(f->r50), static_cast<TControl*>(f->Label12), static_cast<TControl*>(f->Radio1),
        static_cast<TControl*>(f->Label17), static_cast<TControl*>(f->Radio2)}) {
    SCOPED_TRACE(c->Name());
    // No card lies there: a caption takes the click, past a locked dot the table beneath.
    TControl* under = f->ControlAtPos(Center(c).x, Center(c).y);
    // A disabled dot does not take part in the hit test, so the table picture behind it is found
    // instead.
    EXPECT_TRUE(under == c || under == f->hig) << under->Name();
    Click(c);
    ExpectChoice({false, false, true, false});
  }
  // Stopp clears the table.
  hb->Key(VK_RETURN);
  Drain();
  ASSERT_EQ(f->Button1->Caption(), "Start");
  Click(f->schwer);
  Click(f->r50);
  Click(f->Label12);
  Click(f->Radio2);
  // The same kinds of click now flip all four choices, which shows that the lock is lifted for
  // each of them.
  ExpectChoice({true, true, false, true});
}

TEST_F(OptionsTest, RestartKeepsEveryChoice) {
  Start();
  EnterName();
  Click(f->schwer);
  Click(f->n50);
  Click(f->Label12);
  Click(f->Label17);
  End();
  // All four values are the opposite of the defaults, so a key that was not saved or not read
  // would show after the restart.
  EXPECT_EQ(Read(), "[setup]\nral=1\nr50=1\nri1=0\nri2=1\n");

  Start();
  ExpectChoice({true, true, false, true});
  EnterName();
  // Checked again past the name entry, since opening the table must not reset what was read from
  // the file.
  ExpectChoice({true, true, false, true});
  // And back: a choice undone is written as undone.
  Click(f->leicht);
  Click(f->Label15);
  Click(f->Radio1);
  Click(f->Radio2);
  End();
  // Choices back at their defaults are written out as such; leaving the keys alone would keep the
  // old values.
  EXPECT_EQ(Read(), kDefaults);
  Start();
  ExpectChoice({false, false, true, false});
}
