// The intro, the name entry and the table between games that an accepted name opens.
// Sections: the intro, the name entry, the table between games.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/pictures.h"
#include "support/shell_fixture.h"

namespace {
// Runs the form on the headless backend and checks what the player would see at three stages. Each
// test opens the form with Start, goes on to the name entry or past it, feeds keys, text,
// clipboard or clicks, and then reads the controls' state. The intro is followed tick by tick, the
// name entry by a table of inputs, and the table between games by positions and single pixels.
// This mask drops the top byte, so that pixel comparisons look at the colour alone.
constexpr std::uint32_t kRgb = 0x00FFFFFF;
}

// ---- the intro

TEST_F(ShellTest, IntroMovesTheLogoNinetyTwoTimesThenShowsTheNameEntry) {
  Start();
  struct Tick {
    std::uint64_t at;
    int top;
    bool aces, entry, closable;
  };
  std::vector<Tick> ticks;
  auto step = f->Timer1->OnTimer;
  // The wrapper runs the real step first and records afterwards, so each entry holds the state a
  // tick leaves behind. It has to be in place before ToNameEntry lets the intro run.
  f->Timer1->OnTimer = [&](TObject* s) {
    step(s);
    ticks.push_back({hb->Now(), f->klu->Top(), f->Image3->Visible(), f->Edit1->Visible(), f->aus->Visible()});
  };
  EXPECT_EQ(f->klu->Top(), 535);
  ToNameEntry();
  // The entry has no time limit and the intro step never comes back.
  Application->Pause(2000);
  // 92 ticks move the logo and one more opens the entry. A timer still running during the pause
  // would have added a 94th record.
  ASSERT_EQ(ticks.size(), 93u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const int k = int(i) + 1;
    SCOPED_TRACE(k);
    if (i > 0) {
      EXPECT_EQ(ticks[i].at - ticks[i - 1].at, 10u);
    }
    // The logo rises 3 pixels a tick: 532 after the first, 535 - 276 = 259 after the 92nd. Tick 93
    // leaves it there.
    EXPECT_EQ(ticks[i].top, k <= 92 ? 535 - 3 * k : 259);
    // Hidden on the tick that finds the logo at 271, after its 88th move.
    EXPECT_EQ(ticks[i].aces, k <= 88);
    EXPECT_EQ(ticks[i].entry, k == 93);
    EXPECT_EQ(ticks[i].closable, k == 93);
  }
  EXPECT_EQ(f->klu->Top(), 259);
  EXPECT_TRUE(f->klu->Visible());
  // An interval of 0 is what stops a timer here; the handler itself stays assigned.
  EXPECT_EQ(f->Timer1->Interval(), 0u);
  for (TControl* c :
       std::initializer_list<TControl*>{f->Edit1, f->Label5, f->Label7, f->Button2, f->aus, f->mini})
    EXPECT_TRUE(c->Visible()) << c->Name();
  // The field is still empty, so there is no name that OK could accept.
  EXPECT_FALSE(f->Button2->Enabled());
  EXPECT_FALSE(f->Label16->Visible());
  EXPECT_EQ(f->ActiveControl(), f->Edit1);
  EXPECT_EQ(f->Edit1->Text(), "");
  // Still the intro's table: the headlines stand, nothing of the game shows.
  for (TControl* c : std::initializer_list<TControl*>{f->Label1, f->Label2, f->Label9})
    EXPECT_TRUE(c->Visible());
  for (TControl* c : std::initializer_list<TControl*>{f->Button1, f->spieler, f->Label6, f->ras, f->version})
    EXPECT_FALSE(c->Visible()) << c->Name();
}

// Esc has to end the program from within the intro, without a further move of the logo and without
// the entry opening.
TEST_F(ShellTest, EscDuringTheIntroStopsTheLogoWhereItIs) {
  Start();
  int topAtEsc = 0;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    // The 0 in topAtEsc means that Esc has not been pressed yet, which keeps it to a single press.
    // In steps of 3 from 535 the logo meets the limit exactly at 400, after 45 moves.
    if (topAtEsc == 0 && Form1->klu->Top() <= 400) {
      topAtEsc = Form1->klu->Top();
      b.Key(VK_ESCAPE);
    }
  };
  // Run returns only once the application ends, so the Esc sent by the robot is what brings the
  // test past this line.
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(f->klu->Top(), topAtEsc);
  EXPECT_FALSE(f->Edit1->Visible());
}

namespace {

// What the player does after filling the field. Nothing is for the cases that are about the text
// and the OK button alone.
enum class Then { Nothing, Enter, ClickOK };

// One run through the entry: typed goes in key by key, pasted by Ctrl+V, and nullptr leaves that
// way out. The remaining fields are the expected outcome.
struct NameCase {
  const char* what;
  const char* typed;
  const char* pasted;
  Then then;
  const char* field;  // the field's text at the end
  bool ok;            // OK enabled at the end (while the entry still shows)
  const char* shown;  // the player's name label once accepted; nullptr: the entry stays
  bool refused;       // the message shows
};

}  // namespace

// ---- the name entry

TEST_F(ShellTest, NameEntryAcceptsThreeToEightCharactersButNotTheComputersName) {
  // The field turns letters into capitals, drops leading blanks and cuts at eight characters,
  // while a blank inside or at the end counts towards the three. The accepted label puts one blank
  // on either side of the text, so "AB " becomes " AB  ".
  const NameCase cases[] = {
      {"two letters", "AB", nullptr, Then::Nothing, "AB", false, nullptr, false},
      {"Enter with two letters", "AB", nullptr, Then::Enter, "AB", false, nullptr, false},
      {"two letters and a blank", "AB ", nullptr, Then::ClickOK, "AB ", true, " AB  ", false},
      {"blank inside", "A B", nullptr, Then::ClickOK, "A B", true, " A B ", false},
      {"Enter acts as OK", "xyz", nullptr, Then::Enter, "XYZ", true, " XYZ ", false},
      {"a blank into the empty field", " ", nullptr, Then::Nothing, "", false, nullptr, false},
      {"leading blanks typed", "  KLARA", nullptr, Then::Nothing, "KLARA", true, nullptr, false},
      {"pasted leading blanks", nullptr, "   XYZ", Then::Nothing, "XYZ", true, nullptr, false},
      {"pasted beyond eight", nullptr, "ABCDEFGHIJ", Then::Nothing, "ABCDEFGH", true, nullptr, false},
      {"computer in lower case", "computer", nullptr, Then::ClickOK, "COMPUTER", true, nullptr, true},
      {"computer by Enter", "computer", nullptr, Then::Enter, "COMPUTER", true, nullptr, true},
      {"a ninth letter is dropped", "COMPUTERS", nullptr, Then::ClickOK, "COMPUTER", true, nullptr, true},
      {"seven letters of it", "COMPUTE", nullptr, Then::ClickOK, "COMPUTE", true, " COMPUTE ", false},
      {"eight letters", "abcdefgh", nullptr, Then::Enter, "ABCDEFGH", true, " ABCDEFGH ", false},
      // Characters count, not bytes.
      {"two umlauts", "\u00e4\u00f6", nullptr, Then::Enter, "\u00c4\u00d6", false, nullptr, false},
      {"three umlauts", "\u00e4\u00f6\u00fc", nullptr, Then::Enter, "\u00c4\u00d6\u00dc", true,
       " \u00c4\u00d6\u00dc ", false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets a form of its own, closed by End at the foot of the loop, so no text or
    // message carries over to the next.
    Start();
    ToNameEntry();
    if (c.typed) hb->Type(c.typed);
    if (c.pasted) {
      hb->SetClipboard(c.pasted);
      hb->Key('V', ssCtrl);
    }
    Drain();
    EXPECT_EQ(f->Edit1->Text(), c.field);
    // OK depends on the length alone: it is enabled for COMPUTER too, and the refusal comes only
    // when the name is submitted.
    EXPECT_EQ(f->Button2->Enabled(), c.ok);
    // Enter is also sent while OK is disabled, as with "AB"; it must not get round the minimum
    // length.
    if (c.then == Then::Enter) hb->Key(VK_RETURN);
    if (c.then == Then::ClickOK) Click(f->Button2);
    Drain();
    EXPECT_EQ(f->Label16->Visible(), c.refused);
    if (c.shown) {
      EXPECT_TRUE(f->spieler->Visible());
      EXPECT_EQ(f->spieler->Caption(), c.shown);
      EXPECT_FALSE(f->Edit1->Visible());
    } else {
      EXPECT_FALSE(f->spieler->Visible());
      EXPECT_TRUE(f->Edit1->Visible());
      EXPECT_TRUE(f->klu->Visible());
      // Checked a second time because a refused or ignored submission must neither clear the field
      // nor disable OK.
      EXPECT_EQ(f->Edit1->Text(), c.field);
      EXPECT_EQ(f->Button2->Enabled(), c.ok);
    }
    End();
  }
}

// The message must leave the field usable: it goes away with the next edit, and a corrected name
// is then accepted.
TEST_F(ShellTest, RefusalShowsAboveTheFieldUntilTheNextChange) {
  Start();
  ToNameEntry();
  hb->Type("COMPUTER");
  hb->Key(VK_RETURN);
  Drain();
  ASSERT_TRUE(f->Label16->Visible());
  EXPECT_EQ(f->Label16->Caption(), "Dieser Name ist nicht erlaubt!");
  // Centred across a width of 432, with the caption's own width taken into account.
  EXPECT_EQ(f->Label16->Left(), (432 - f->Label16->Width()) / 2);
  EXPECT_EQ(f->Label16->Top(), 437);
  EXPECT_LT(f->Label16->Top() + f->Label16->Height(), f->Edit1->Top());
  EXPECT_EQ(f->ActiveControl(), f->Edit1);
  // Refused again and again: nothing else changes.
  Click(f->Button2);
  EXPECT_TRUE(f->Label16->Visible());
  EXPECT_TRUE(f->Edit1->Visible());
  // The click took the focus to the button; the player clicks back into the field.
  Click(f->Edit1);
  // The click may have set the caret anywhere in the text. End puts it behind the last letter, so
  // that Backspace removes the R.
  hb->Key(VK_END);
  hb->Key(VK_BACK);
  Drain();
  EXPECT_FALSE(f->Label16->Visible());
  EXPECT_EQ(f->Edit1->Text(), "COMPUTE");
  hb->Type("S");
  hb->Key(VK_RETURN);
  Drain();
  // COMPUTES has eight letters like the forbidden name, so only the exact word is refused.
  EXPECT_EQ(f->spieler->Caption(), " COMPUTES ");
}

// ---- the table between games

TEST_F(ShellTest, AcceptedNameTurnsTheWindowIntoTheTableBetweenGames) {
  Start();
  EnterName("Ina");
  EXPECT_EQ(f->spieler->Caption(), " INA ");

  // Everything of the intro and the entry must be gone, and nothing of a running game may show
  // yet.
  for (TControl* c : std::initializer_list<TControl*>{
           f->klu,    f->Image3,  f->Label5,  f->Label7,  f->Button2, f->Edit1,  f->Label1,
           f->Label2, f->Label9,  f->Label16, f->Label11, f->wvLabel, f->Label8, f->Bonus,
           f->GS,     f->GC,      f->BS,      f->BC,      f->Beg,     f->lach,   f->Panel1,
           f->P,      f->Label10, f->Num,     f->lt})
    EXPECT_FALSE(c->Visible()) << c->Name();
  for (TLabel* l : f->lb) EXPECT_FALSE(l->Visible()) << l->Name();
  for (TLabel* l : f->r) EXPECT_FALSE(l->Visible()) << l->Name();
  for (TImage* c : f->im6) EXPECT_FALSE(c->Visible());
  for (TImage* c : f->im) EXPECT_FALSE(c->Visible());

  struct Shown {
    TControl* c;
    int left, top;
  };
  // Each caption stands 12 pixels to the right of its dot and 4 above it, as with ras at 137, 208
  // and schwer at 149, 204. Label6 is aligned by its right edge at 407, so its left edge follows
  // from its width.
  const Shown shown[] = {
      {f->Button1, 171, 630},
      {f->Image2, 109, 367},
      {f->Label6, 407 - f->Label6->Width(), f->spieler->Top()},
      {f->aus, 400, 6},
      {f->mini, 373, 6},
      {f->ras, 137, 208},
      {f->ral, 137, 228},
      {f->r50, 137, 258},
      {f->rx, 137, 278},
      {f->Radio1, 137, 308},
      {f->Radio2, 137, 338},
      {f->schwer, 149, 204},
      {f->leicht, 149, 224},
      {f->n50, 149, 254},
      {f->Label15, 149, 274},
      {f->Label12, 149, 304},
      {f->Label17, 149, 334},
  };
  for (const Shown& s : shown) {
    SCOPED_TRACE(s.c->Name());
    EXPECT_TRUE(s.c->Visible());
    EXPECT_EQ(s.c->Left(), s.left);
    EXPECT_EQ(s.c->Top(), s.top);
  }
  EXPECT_EQ(f->Button1->Caption(), "Start");
  EXPECT_TRUE(f->spieler->Visible());
  EXPECT_EQ(f->spieler->Left(), 25);
  // The lower edge is what is fixed; the top moves with the height of the label.
  EXPECT_EQ(f->spieler->Top() + f->spieler->Height(), 188);
  EXPECT_TRUE(f->version->Visible());
  EXPECT_EQ(f->version->Top(), 673);
  EXPECT_EQ(f->hig->Cursor(), 100);
  EXPECT_EQ(f->ak, (std::array<int, 4>{195, 283, 371, 459}));

  // The picture: sand tile, frame over it, aces and the six blank places.
  const TBitmap& table = f->hig->Picture();
  const res::Picture* tile = res::FindPicture("hig");
  const res::Picture* kle = res::FindPicture("kle");
  const res::Picture* ace = res::FindPicture("k11");
  // The pictures are looked up by name and dereferenced below, so a missing one has to end the
  // test here.
  ASSERT_TRUE(tile && kle && ace);
  // The tile repeats every 100 pixels from the table's corner: the point 120, 650 shows the tile's
  // pixel 20, 50.
  for (TPoint p : {TPoint{200, 160}, TPoint{120, 650}, TPoint{5, 40}})
    EXPECT_EQ(table.PixelAt(p.x, p.y) & kRgb, tile->At(p.x % 100, p.y % 100) & kRgb) << p.x << "," << p.y;
  EXPECT_EQ(table.PixelAt(1, 400) & kRgb, ColorToPixel(kTitleBar) & kRgb);
  EXPECT_EQ(table.PixelAt(25 + 31, 195 + 41) & kRgb, ace->At(31, 41) & kRgb);
  // The first pixel of the bottom row gives the transparent colour of the place holder.
  const std::uint32_t key = kle->At(0, kle->height - 1) & kRgb;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // The six places are 67 pixels apart, with left edges from 17 to 352.
    const int left = 17 + 67 * i;
    // Counting first gives one failure for each place instead of one for every wrong pixel.
    int mismatches = 0;
    for (int y = 0; y < kle->height; ++y)
      for (int x = 0; x < kle->width; ++x) {
        // The tile is looked up by table coordinates, since its pattern does not start anew at
        // each place. In the second place, at left 84, the pixel 20, 60 lies over the tile's pixel
        // 4, 10.
        std::uint32_t want = kle->At(x, y) & kRgb;
        // Where the place holder has its transparent colour, the tile shows through.
        if (want == key) want = tile->At((left + x) % 100, (50 + y) % 100) & kRgb;
        if ((table.PixelAt(left + x, 50 + y) & kRgb) != want) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0);
  }
  // And it reaches the screen.
  Application->ProcessMessages();
  // The frame's pixels are compared with the top byte set, unlike those of the table, where it is
  // masked out. The point must be one where the place holder is not transparent.
  EXPECT_EQ(hb->FramePixel(17 + 31, 50 + 41), kle->At(31, 41) | 0xFF000000u);
}
