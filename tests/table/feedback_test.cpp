// What a move earned: the value flight, the faces, the bonus award, the refill drop, the hint lines.
// Sections: flight, faces, bonus, drop, hint lines.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "resources/load.h"
#include "support/form1_fixture.h"

namespace {

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Pixels(), b.Pixels(), sizeof(std::uint32_t) * std::size_t(a.Width() * a.Height())) ==
             0;
}

class FeedbackTest : public Form1Test {
 protected:
  // The table as a game leaves it to the feedback: labels placed, row sums shown, no intro running.
  void Table() {
    f->Timer1->SetEnabled(false);
    ShowWindow();
    for (TLabel* l : f->lb) {
      l->SetCaption("1");
      l->Show();
    }
    for (TLabel* l : {f->GS, f->GC, f->BS, f->BC}) l->Show();
    f->BS->SetCaption("0");
    f->BC->SetCaption("0");
    f->spieler->Show();
    f->Label6->Show();
  }
  int ZOrder(TControl* c) const {
    for (int i = 0; i < f->ControlCount(); ++i)
      if (f->Controls(i) == c) return i;
    return -1;
  }
};

// ---- flight

TEST_F(FeedbackTest, ValueFliesStepByStepUntilItReachesTheRowSum) {
  Table();
  struct Case {
    bool player;
    const char* value;
    const char* shown;
    int row;
  };
  const Case cases[] = {
      {true, "7", " 7 ", 0}, {true, "12", "12", 2}, {false, "3", " 3 ", 5}, {false, "13", "13", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + std::string(c.player ? " player" : " computer"));
    f->beginner = c.player;
    f->lba = f->lb[std::size_t(c.row)];
    f->lba->SetCaption(c.player ? "1" : "14");
    f->mlabel = f->r[1];
    f->mlabel->SetCaption(c.value);
    const int x = c.player ? 25 : f->rechts;
    const unsigned period = c.player ? 16 : 19;

    struct Start {
      bool seen = false, visible = false;
      int left = 0, top = 0;
      unsigned interval = 0;
    } start;
    hb->Robot = [&](plat::HeadlessBackend&) {
      if (start.seen) return;
      start = {true, f->Num->Visible(), f->Num->Left(), f->Num->Top(), f->Timer3->Interval()};
    };
    std::vector<int> lefts;
    auto step = f->Timer3->OnTimer;
    f->Timer3->OnTimer = [&](TObject* s) {
      step(s);
      lefts.push_back(f->Num->Left());
    };
    const std::uint64_t t0 = hb->Now();
    f->FlyValue(x, period);
    f->Timer3->OnTimer = step;
    hb->Robot = nullptr;

    EXPECT_EQ(f->Num->Caption(), c.shown);
    const int w = f->Num->Width();
    ASSERT_TRUE(start.seen);
    EXPECT_TRUE(start.visible);
    EXPECT_EQ(start.interval, period);
    EXPECT_EQ(start.top, f->lba->Top() - 4);
    EXPECT_EQ(start.left, x + (62 - w) / 2);
    // The number passes beneath the row sum.
    EXPECT_GT(ZOrder(f->lba), ZOrder(f->Num));

    ASSERT_FALSE(lefts.empty());
    const int dir = c.player ? 2 : -2;
    for (std::size_t i = 0; i < lefts.size(); ++i) EXPECT_EQ(lefts[i], start.left + dir * int(i + 1)) << i;
    EXPECT_EQ(hb->Now() - t0, lefts.size() * period);
    EXPECT_FALSE(f->Num->Visible());
    EXPECT_EQ(f->Timer3->Interval(), 0u);

    // The last step is the first that leaves the window of the flight.
    const int ll = f->lba->Left(), lr = f->lba->Left() + f->lba->Width();
    auto goesOn = [&](int left) {
      return c.player ? left + w < lr && left < ll : left > ll && left + w > lr;
    };
    EXPECT_FALSE(goesOn(lefts.back()));
    EXPECT_TRUE(goesOn(lefts.back() - dir));
  }
}

// ---- faces

// Which face is the rule's (PlayerFaceFor, ComputerFaceFor); here: that it shows in place of the name, and
// how long it holds the move.
TEST_F(FeedbackTest, PlayerFaceShowsInPlaceOfTheNameAndOnlyWithoutABonusHoldsTheMove) {
  Table();
  struct Case {
    bool cfirst;
    int gess, gesc, s;
    TImage* TForm1::*face;  // nullptr: no face
  };
  const Case cases[] = {
      {true, 40, 60, 50, &TForm1::zunge},   {true, 40, 100, 50, &TForm1::traurig},
      {true, 40, 90, 50, nullptr},          {true, 70, 75, 35, &TForm1::lachen},
      {true, 60, 75, 22, &TForm1::grinsen}, {true, 80, 75, 0, &TForm1::normal},
      {true, 70, 75, 0, nullptr},           {false, 80, 75, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gess) + " vs " + std::to_string(c.gesc) + " + " + std::to_string(c.s) +
                 (c.cfirst ? " cfirst" : ""));
    f->lach->Hide();
    f->lach->Picture().SetSize(0, 0);
    f->spieler->Show();
    const std::uint64_t t0 = hb->Now();
    EXPECT_TRUE(f->PlayerFace(PlayerFaceFor(c.cfirst, c.gess, c.gesc, c.s), c.s));
    const bool shown = c.face != nullptr;
    EXPECT_EQ(f->lach->Visible(), shown);
    EXPECT_EQ(f->spieler->Visible(), !shown);
    if (shown) {
      EXPECT_TRUE(SamePixels(f->lach->Picture(), (f->*c.face)->Picture()));
    }
    // Only the face without a bonus holds the move for a second.
    EXPECT_EQ(hb->Now() - t0, shown && c.s == 0 ? 1000u : 0u);
  }
}

TEST_F(FeedbackTest, ComputerFaceShowsTheTongueMirroredAndWithoutABonusGivesTheNameBack) {
  Table();
  TBitmap tongue;
  tongue.Assign(f->zunge->Picture());
  const int w = tongue.Width();
  bool symmetric = true;
  for (int y = 0; y < tongue.Height() && symmetric; ++y)
    for (int x = 0; x < w; ++x)
      if (tongue.PixelAt(x, y) != tongue.PixelAt(w - 1 - x, y)) symmetric = false;
  ASSERT_FALSE(symmetric) << "the tongue face must tell left from right";

  // One case per face; which face a score earns is the rule's table (tests/game/rules_test.cpp).
  struct Case {
    int gess, gesc, s;
    TImage* TForm1::*face;
  };
  const Case cases[] = {
      {60, 40, 50, &TForm1::zunge},
      {60, 40, 35, &TForm1::lachen},
      {60, 40, 22, &TForm1::grinsen},
      {70, 75, 0, &TForm1::normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gesc) + " + " + std::to_string(c.s) + " vs " + std::to_string(c.gess));
    f->lach->Hide();
    f->lach->Picture().SetSize(0, 0);
    f->Label6->Show();
    bool duringWait = false;
    hb->Robot = [&](plat::HeadlessBackend&) { duringWait = f->lach->Visible() && !f->Label6->Visible(); };
    const std::uint64_t t0 = hb->Now();
    EXPECT_TRUE(f->ComputerFace(ComputerFaceFor(false, c.gess, c.gesc, c.s), c.s));
    hb->Robot = nullptr;
    if (c.s == 0) {
      // The face without a bonus shows for a second, then the name comes back.
      EXPECT_TRUE(duringWait);
      EXPECT_EQ(hb->Now() - t0, 1000u);
      EXPECT_FALSE(f->lach->Visible());
      EXPECT_TRUE(f->Label6->Visible());
    } else {
      EXPECT_EQ(hb->Now() - t0, 0u);
      EXPECT_TRUE(f->lach->Visible());
      EXPECT_FALSE(f->Label6->Visible());
    }
    const TBitmap& got = f->lach->Picture();
    if (c.face == &TForm1::zunge) {
      ASSERT_EQ(got.Width(), w);
      int wrong = 0;
      for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < w; ++x)
          if ((got.PixelAt(x, y) & 0xFFFFFF) != (tongue.PixelAt(w - 1 - x, y) & 0xFFFFFF)) ++wrong;
      EXPECT_EQ(wrong, 0);
      // Only the copy is mirrored.
      EXPECT_TRUE(SamePixels(f->zunge->Picture(), tongue));
    } else {
      EXPECT_TRUE(SamePixels(got, (f->*c.face)->Picture()));
    }
  }
}

// A close during the face's second ends it where it is, and the face says so.
TEST_F(FeedbackTest, FaceWithoutABonusSaysTheProgramIsClosingDuringItsSecond) {
  for (bool player : {true, false}) {
    SCOPED_TRACE(player ? "player" : "computer");
    TearDown();
    SetUp();
    Table();
    hb->Robot = [](plat::HeadlessBackend& b) { b.CloseWindow(); };
    EXPECT_FALSE(player ? f->PlayerFace(Face::normal, 0) : f->ComputerFace(Face::normal, 0));
    EXPECT_TRUE(f->lach->Visible());
    EXPECT_FALSE((player ? f->spieler : f->Label6)->Visible());
  }
}

// ---- bonus

TEST_F(FeedbackTest, BonusFlashesEndsInTheFlashColourSlidesToTheTotalAndShowsItThere) {
  Table();
  struct Case {
    int bo;
    bool player;
    int row;
    int phases;
    TColor fb, wordColour;
    const char* word;
    const char* picture;
  };
  const Case cases[] = {
      {50, true, 1, 13, clRed, clWhite, "Primzahl", "p"},
      {35, false, 6, 11, clYellow, clBlack, "Teilbar durch 7", "c"},
      {22, true, 3, 9, kSchnapsBack, clYellow, "Schnapszahl", "sps"},
      {50, false, 4, 13, clRed, clWhite, "Primzahl", "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bo) + (c.player ? " player" : " computer"));
    TLabel* w = c.player ? f->BS : f->BC;
    TLabel* total = c.player ? f->GS : f->GC;
    TLabel* l = f->lb[std::size_t(c.row)];
    l->SetHint("");
    l->SetTag(int(kDivisorHint));
    f->gess = 30;
    f->gesc = 27;
    f->GS->SetCaption("30");
    f->GC->SetCaption("27");
    const int t = w->Top();
    const int target = f->GS->Top() - 5;
    ASSERT_EQ(target, 579);

    struct Seen {
      std::uint64_t at;
      int top;
      std::string caption, totalCaption;
      TColor font, back, rowFont, rowBack, totalBack, totalFont;
      bool fertig, bonusShown;
    };
    std::vector<Seen> seen;
    hb->Robot = [&](plat::HeadlessBackend&) {
      seen.push_back({hb->Now(), w->Top(), w->Caption(), total->Caption(), w->Font().Color(), w->Color(),
                      l->Font().Color(), l->Color(), total->Color(), total->Font().Color(), f->fertig,
                      f->Label10->Visible() && f->P->Visible()});
    };
    const std::uint64_t t0 = hb->Now();
    EXPECT_TRUE(f->setbonus(c.bo, w, l, (c.player ? 30 : 27) + c.bo));
    hb->Robot = nullptr;

    const std::size_t slide = std::size_t(target - t);
    ASSERT_EQ(seen.size(), std::size_t(c.phases) + slide + 1);
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_FALSE(seen[i].fertig) << i;
      EXPECT_TRUE(seen[i].bonusShown) << i;
    }
    for (int i = 0; i < c.phases; ++i) {
      const Seen& s = seen[std::size_t(i)];
      SCOPED_TRACE("phase " + std::to_string(i));
      EXPECT_EQ(s.at - t0, 100u * unsigned(i));
      EXPECT_EQ(s.top, t);
      EXPECT_EQ(s.caption, std::to_string(c.bo));
      const bool flash = i % 2 == 0;
      EXPECT_EQ(s.font, flash ? clBlack : clWhite);
      EXPECT_EQ(s.back, flash ? c.fb : kBonusBack);
      EXPECT_EQ(s.rowBack, flash ? c.fb : kRowBack);
      EXPECT_EQ(s.rowFont, s.font);
      EXPECT_EQ(s.totalBack, kTotalBack);
    }
    // The slide starts from the flash colour, one pixel per 4 ms, under a red total.
    for (std::size_t k = 0; k < slide; ++k) {
      const Seen& s = seen[std::size_t(c.phases) + k];
      SCOPED_TRACE("slide " + std::to_string(k));
      EXPECT_EQ(s.top, t + int(k) + 1);
      EXPECT_EQ(s.at - t0, 100u * unsigned(c.phases) + 4u * k);
      EXPECT_EQ(s.back, c.fb);
      EXPECT_EQ(s.totalBack, clRed);
      EXPECT_EQ(s.totalFont, clYellow);
    }
    EXPECT_EQ(seen[std::size_t(c.phases) + slide - 1].top, 579);
    // Back at its own top, then in the total while the total is still marked.
    const Seen& booked = seen.back();
    EXPECT_EQ(booked.top, t);
    EXPECT_EQ(booked.caption, "0");
    EXPECT_EQ(booked.back, kBonusBack);
    EXPECT_EQ(booked.rowBack, kRowBack);
    EXPECT_EQ(booked.rowFont, clWhite);
    EXPECT_EQ(booked.totalBack, clRed);
    EXPECT_EQ(booked.totalCaption, std::to_string((c.player ? 30 : 27) + c.bo));
    EXPECT_EQ(hb->Now() - t0, 100u * unsigned(c.phases) + 4u * slide + 200u);

    EXPECT_TRUE(f->fertig);
    EXPECT_EQ(f->GS->Caption(), c.player ? std::to_string(30 + c.bo) : "30");
    EXPECT_EQ(f->GC->Caption(), c.player ? "27" : std::to_string(27 + c.bo));
    // The award shows the books; it keeps none.
    EXPECT_EQ(f->gess, 30);
    EXPECT_EQ(f->gesc, 27);
    EXPECT_EQ(w->Caption(), "0");
    EXPECT_EQ(w->Top(), t);
    for (TLabel* g : {f->GS, f->GC}) {
      EXPECT_EQ(g->Color(), kTotalBack);
      EXPECT_EQ(g->Font().Color(), clWhite);
    }
    EXPECT_EQ(l->Hint(), c.word);
    EXPECT_EQ(TColor(l->Tag()), kBonusHint);
    EXPECT_FALSE(f->Label10->Visible());
    EXPECT_FALSE(f->P->Visible());
    EXPECT_EQ(f->Label10->Caption(), " " + std::string(c.word) + " ");
    EXPECT_EQ(f->Label10->Font().Color(), c.wordColour);
    EXPECT_EQ(f->Label10->Color(), c.fb);
    EXPECT_EQ(f->Label10->Left(), (432 - f->Label10->Width()) / 2);
    TBitmap want;
    ASSERT_TRUE(LoadBitmap(want, c.picture));
    EXPECT_TRUE(SamePixels(f->P->Picture(), want));
  }
}

// A step of the flash or the slide that wakes late is made up by the next one, so the award keeps its
// time; a step over a whole step late is not made up, and the steps after it keep their spacing.
TEST_F(FeedbackTest, BonusKeepsItsTimeWhenAStepWakesLate) {
  Table();
  const int phases = 13, slide = 32;  // a prime from the player's row 1 at the table's own tops
  const unsigned nominal = 100u * phases + 4u * slide + 200u;
  struct Case {
    const char* what;
    int wait;  // 0-based: the phases, then the slide's steps, then the pause after the total shows it
    unsigned late;
    unsigned longer;  // than nominal
  };
  const Case cases[] = {
      {"a flash phase 30 ms late", 3, 30, 0},
      {"a slide step 3 ms late", phases + 5, 3, 0},
      {"a slide step exactly a step late", phases + 5, 4, 4},
      {"a slide step 9 ms late", phases + 5, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f->fertig = false;
    f->lb[1]->SetTag(int(kDivisorHint));
    f->BS->SetTop(f->GS->Top() - 5 - slide);
    int wait = 0;
    std::vector<std::uint64_t> at;
    hb->Robot = [&](plat::HeadlessBackend& b) {
      if (wait++ == c.wait) b.Advance(c.late);
      at.push_back(b.Now());
    };
    const std::uint64_t t0 = hb->Now();
    EXPECT_TRUE(f->setbonus(50, f->BS, f->lb[1], 80));
    hb->Robot = nullptr;
    ASSERT_EQ(wait, phases + slide + 1);
    EXPECT_EQ(hb->Now() - t0, nominal + c.longer);
    // Past the late step and the one that makes up for it, the slide's steps are 4 ms apart again.
    for (int k = std::max(c.wait + 3, phases + 1); k < phases + slide; ++k)
      EXPECT_EQ(at[std::size_t(k)] - at[std::size_t(k - 1)], 4u) << "step " << k - phases;
  }
}

// The wait at which the program ends (1-based: 13 flash phases, 32 slide steps, the pause after the
// total shows it) and whether the total shows the bonus by then.
struct EndAt {
  int wait;
  bool booked;
};
std::string Name(const EndAt& e) { return "Wait" + std::to_string(e.wait) + (e.booked ? "Booked" : ""); }
void PrintTo(const EndAt& e, std::ostream* os) { *os << Name(e); }

class FeedbackEndTest : public FeedbackTest, public ::testing::WithParamInterface<EndAt> {};

TEST_P(FeedbackEndTest, TerminationAtAWaitOfTheBonusStopsItWhereItIsAndEndsTheMoversWait) {
  const EndAt c = GetParam();
  Table();
  f->GS->SetCaption("30");
  int waits = 0, after = 0;
  hb->Robot = [&](plat::HeadlessBackend&) {
    if (Application->Terminated()) {
      ++after;
      return;
    }
    if (++waits == c.wait) Application->Terminate();
  };
  EXPECT_FALSE(f->setbonus(50, f->BS, f->lb[0], 80));
  EXPECT_TRUE(f->fertig);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(f->GS->Caption(), c.booked ? "80" : "30");
  // Nothing is tidied up on the way out.
  EXPECT_TRUE(f->Label10->Visible());
  EXPECT_EQ(f->GS->Color(), c.wait > 13 ? clRed : kTotalBack);
}

INSTANTIATE_TEST_SUITE_P(Waits, FeedbackEndTest,
                         ::testing::Values(EndAt{1, false}, EndAt{13, false}, EndAt{20, false},
                                           EndAt{46, true}),
                         [](const auto& info) { return Name(info.param); });

// ---- drop

TEST_F(FeedbackTest, RefilledCardDropsFromUnderTheTitleBarAndLandsAtFifty) {
  Table();
  TImage* card = f->im6[2];
  LoadBitmap(card->Picture(), "k1a");
  card->SetBounds(f->stelle + 134, f->Label4->Height() - 83, card->Width(), card->Height());
  ASSERT_EQ(card->Top(), -47);
  f->dummy = card;
  f->Timer1->SetInterval(0);
  f->Timer1->SetEnabled(true);
  f->Timer1->OnTimer = [this](TObject* s) { f->myTimer(s); };
  std::vector<int> tops;
  auto step = f->Timer1->OnTimer;
  f->Timer1->OnTimer = [&](TObject* s) {
    step(s);
    tops.push_back(card->Top());
  };
  // As the refill starts it.
  card->Show();
  f->Timer1->SetInterval(10);
  const std::uint64_t t0 = hb->Now();
  ASSERT_TRUE(Application->WaitUntil([this] { return f->Timer1->Interval() == 0; }));
  ASSERT_EQ(tops.size(), 20u);
  for (std::size_t i = 0; i + 1 < tops.size(); ++i) EXPECT_EQ(tops[i], -47 + 5 * int(i + 1));
  EXPECT_EQ(tops.back(), 50);
  EXPECT_EQ(hb->Now() - t0, 200u);
  Application->Pause(100);
  EXPECT_EQ(tops.size(), 20u);

  // A drop caught by the end of the program stops where it is: no tick after the end, and the wait
  // for it says so.
  card->SetTop(-47);
  tops.clear();
  f->Timer1->SetInterval(10);
  hb->Robot = [&](plat::HeadlessBackend&) {
    if (tops.size() == 3) Application->Terminate();
  };
  EXPECT_FALSE(Application->WaitUntil([this] { return f->Timer1->Interval() == 0; }));
  hb->Robot = nullptr;
  EXPECT_EQ(tops.size(), 3u);
  EXPECT_EQ(card->Top(), -47 + 15);
  Application->ProcessMessages();
  EXPECT_EQ(tops.size(), 3u);
}

// ---- hint lines

TEST_F(FeedbackTest, HintLinesShowTheRowUnderThePointerOnItsSide) {
  f->Timer1->SetEnabled(false);
  for (TLabel* l : f->lb) l->Show();
  f->lb[0]->SetHint("Primzahl");
  f->lb[0]->SetTag(int(kBonusHint));
  f->lb[4]->SetHint("2 x 6 = 12");
  f->lb[4]->SetTag(int(kDivisorHint));
  f->Label14->SetCaption("rechts");

  struct Seen {
    std::string left, right;
    TColor leftColour, rightColour;
    int leftShown, rightShown;  // pixels of the line's colour on each half of the hint row, as presented
  };
  // The hint line as the player sees it: what was presented when the program went to wait.
  auto shown = [&](int x0, int x1, TColor c) {
    int n = 0;
    for (int y = f->Label13->Top(); y < f->Label13->Top() + f->Label13->Height(); ++y)
      for (int x = x0; x < x1; ++x) n += PixelToColor(hb->FramePixel(x, y)) == c;
    return n;
  };
  std::vector<Seen> seen;
  std::vector<std::function<void(plat::HeadlessBackend&)>> script = {
      [&](plat::HeadlessBackend& b) { b.MoveToClient(Center(f->lb[0]).x, Center(f->lb[0]).y); },
      [&](plat::HeadlessBackend& b) {
        // A move over the same label takes up a changed colour.
        f->lb[0]->SetTag(int(clRed));
        b.MoveToClient(Center(f->lb[0]).x + 1, Center(f->lb[0]).y);
      },
      [&](plat::HeadlessBackend& b) { b.MoveToClient(150, 480); },  // the bare table, left half
      [&](plat::HeadlessBackend& b) { b.MoveToClient(Center(f->lb[4]).x, Center(f->lb[4]).y); },
      [&](plat::HeadlessBackend& b) {
        // The hint changes under a resting pointer, as a computer's move leaves it.
        f->lb[4]->SetHint("");
        b.Expose();
      },
      [&](plat::HeadlessBackend& b) { b.CloseWindow(); },
  };
  std::size_t next = 0;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    // The outer loop runs once FormShow has started the intro's timer.
    if (b.Pending() || f->Timer1->Interval() == 0 || next >= script.size()) return;
    const TColor c = f->Label13->Font().Color();
    seen.push_back({f->Label13->Caption(), f->Label14->Caption(), c, f->Label14->Font().Color(),
                    shown(0, 216, c), shown(216, 432, c)});
    script[next++](b);
  };
  Application->Run();

  ASSERT_EQ(seen.size(), 6u);
  ASSERT_LT(Center(f->lb[0]).x, 216);
  ASSERT_GE(Center(f->lb[4]).x, 216);
  // Before the first move only the right line has a text; each hint is on screen before the wait.
  EXPECT_EQ(seen[0].leftShown, 0);
  EXPECT_GT(seen[0].rightShown, 0);
  seen.erase(seen.begin());
  EXPECT_GT(seen[0].leftShown, 0);
  EXPECT_GT(seen[0].rightShown, 0);
  EXPECT_GT(seen[1].leftShown, 0);
  EXPECT_GT(seen[1].rightShown, 0);
  EXPECT_EQ(seen[2].leftShown, 0);
  EXPECT_GT(seen[2].rightShown, 0);
  EXPECT_EQ(seen[3].leftShown, 0);
  EXPECT_GT(seen[3].rightShown, 0);
  EXPECT_EQ(seen[0].left, "Primzahl");
  EXPECT_EQ(seen[0].right, "rechts");
  EXPECT_EQ(seen[0].leftColour, kBonusHint);
  EXPECT_EQ(seen[0].rightColour, kBonusHint);
  EXPECT_EQ(seen[1].left, "Primzahl");
  EXPECT_EQ(seen[1].leftColour, 255u);
  EXPECT_EQ(seen[1].rightColour, 255u);
  EXPECT_EQ(seen[2].left, "");
  EXPECT_EQ(seen[2].right, "rechts");
  EXPECT_EQ(seen[3].left, "");
  EXPECT_EQ(seen[3].right, "2 x 6 = 12");
  EXPECT_EQ(seen[3].leftColour, kDivisorHint);
  EXPECT_EQ(seen[3].rightColour, kDivisorHint);
  EXPECT_EQ(seen[4].right, "");
  EXPECT_EQ(seen[4].rightShown, 0);
}

}  // namespace
