// The result panel: the verdict of each outcome, the half second before it shows, OK, and dragging it.
// Sections: the verdict, OK, the drag, the end of the wait.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "resources/pictures.h"
#include "support/form1_fixture.h"

namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFF;

class ResultTest : public Form1Test {
 protected:
  void SetUp() override {
    Form1Test::SetUp();
    ToTable();
  }

  // The table as the last move of a game leaves it: totals on show, the pointer hidden by the drag.
  void EndOfGame(int gess, int gesc) {
    // The scores go into the fields and the captions alike, so the two agree whichever is read.
    f->gess = gess;
    f->gesc = gesc;
    f->GS->SetCaption(std::to_string(gess));
    f->GC->SetCaption(std::to_string(gesc));
    for (TLabel* l : {f->GS, f->GC, f->BS, f->BC}) l->Show();
    f->GS->SetColor(kTotalBack);
    f->GC->SetColor(kTotalBack);
    f->lt->Hide();
    f->Button1->SetCaption("Stopp");
    f->Button1->SetEnabled(false);
    // RunResult notes whether the pointer is visible at the panel's first idle wait, and the
    // outcome test expects it back by then.
    ShowCursor(false);
  }

  // Runs the end of the game. While the panel is shown, each wait with no input pending runs the next
  // stage (the first sees the panel as it appeared); after the last one OK is clicked.
  void RunResult(std::vector<std::function<void()>> stages = {}) {
    // Both locals are captured by reference in the robot, which therefore has to be taken off the
    // backend before this method returns.
    std::size_t next = 0;
    bool clicked = false;
    hb->Robot = [&](plat::HeadlessBackend& b) {
      if (!f->Panel1->Visible()) {
        // shownAt stays 0 until the panel has been seen, so these samples cover just the time
        // before it. Once OK has hidden the panel again, nothing more is added.
        if (!shownAt) hiddenSeen.push_back({b.Now(), f->GS->Color(), f->GC->Color()});
        return;
      }
      // Waiting for an empty queue lets the input of one stage take full effect before the next
      // stage looks at the form.
      if (clicked || b.Pending()) return;
      if (!shownAt) {
        shownAt = b.Now();
        pointerShown = b.PointerVisible();
      }
      if (next < stages.size()) {
        // The index moves on before the stage runs, so no stage runs twice. One that queued input
        // ends this call; one that only looked falls through, and if it was the last, OK is
        // clicked in the same call.
        stages[next++]();
        if (b.Pending()) return;
      }
      if (next < stages.size()) return;
      clicked = true;
      TPoint ok = Center(f->XButton1);
      b.ClickClient(ok.x, ok.y);
    };
    // A test may run several game ends on one fixture; a shownAt left from the last run would stop
    // both the sampling and the new time from being taken.
    shownAt = 0;
    hiddenSeen.clear();
    startedAt = hb->Now();
    // Control stays in here until the wait for OK ends, which is why all input has to come from
    // the robot.
    f->ShowResult();
    hb->Robot = nullptr;
  }

  struct Seen {
    std::uint64_t at;
    TColor gs, gc;
  };
  std::uint64_t startedAt = 0, shownAt = 0;
  bool pointerShown = false;
  std::vector<Seen> hiddenSeen;
};

}  // namespace

// ---- the verdict

TEST_F(ResultTest, EachOutcomeShowsItsTileFaceVerdictAndMarkedTotals) {
  struct Case {
    int gess, gesc;
    const char* tile;
    int face;  // 0 smil, 1 wein, 2 gleich
    const char* text;
    TColor gs, gc;
    int highlighted;  // 0 GS, 1 GC, -1 none
  };
  const Case cases[] = {
      {300, 412, "rot", 1, "Du hast verloren", kTotalBack, clRed, 1},
      {350, 350, "hig", 2, "GLEICHSTAND", clRed, clRed, -1},
      {420, 419, "grn", 0, "Du hast gewonnen", clRed, kTotalBack, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EndOfGame(c.gess, c.gesc);
    // Left somewhere else by an earlier drag.
    f->Panel1->SetBounds(100, 400, f->Panel1->Width(), f->Panel1->Height());
    RunResult({[&] {
      const TBitmap& pic = f->Imagep->Picture();
      const res::Picture* tile = res::FindPicture(c.tile);
      ASSERT_NE(tile, nullptr);
      for (auto [x, y] : {std::pair{50, 50}, {150, 20}, {301, 239}, {203, 140}})
        EXPECT_EQ(pic.PixelAt(x, y) & kRgb, tile->At(x % 100, y % 100) & kRgb) << x << "," << y;
      EXPECT_EQ(pic.PixelAt(1, 120) & kRgb, ColorToPixel(kTitleBar) & kRgb);
      EXPECT_EQ(pic.PixelAt(305, 120) & kRgb, ColorToPixel(kTitleBar) & kRgb);
      TImage* faces[] = {f->smil, f->wein, f->gleich};
      for (int i = 0; i < 3; ++i) EXPECT_EQ(faces[i]->Visible(), i == c.face) << faces[i]->Name();
      EXPECT_EQ(f->Label3->Caption(), c.text);
      EXPECT_EQ(f->Label3->Left(), (307 - f->Label3->Width()) / 2);
      EXPECT_EQ(f->Panel1->Left(), 62);
      EXPECT_EQ(f->Panel1->Top(), 195);
      EXPECT_EQ(f->GS->Color(), c.gs);
      EXPECT_EQ(f->GC->Color(), c.gc);
      EXPECT_EQ(f->lt->Visible(), c.highlighted >= 0);
      if (c.highlighted >= 0) {
        TLabel* total = c.highlighted == 0 ? f->GS : f->GC;
        EXPECT_EQ(f->lt->BoundsRect(),
                  Bounds(total->Left() - 1, total->Top() - 1, total->Width() + 2, total->Height() + 2));
      }
    }});
    ASSERT_FALSE(Application->Terminated());
    EXPECT_TRUE(pointerShown);
    // The marked totals stood alone on the table for half a second.
    EXPECT_GE(shownAt - startedAt, 500u);
    EXPECT_LT(shownAt - startedAt, 520u);
    ASSERT_FALSE(hiddenSeen.empty());
    EXPECT_EQ(hiddenSeen.back().gs, c.gs);
    EXPECT_EQ(hiddenSeen.back().gc, c.gc);
  }
}

// ---- OK

TEST_F(ResultTest, OkClearsTheTableAndOffersANewGame) {
  EndOfGame(100, 90);
  for (TLabel* l : f->lb) l->Show();
  f->Image2->Hide();
  for (TRadio* d : {f->ral, f->ras, f->r50, f->rx, f->Radio1, f->Radio2}) d->SetEnabled(false);
  // Has to be read while the panel is up, because OK enables the button again before RunResult
  // returns.
  bool buttonDisabled = false;
  RunResult({[&] { buttonDisabled = !f->Button1->Enabled(); }});
  ASSERT_FALSE(Application->Terminated());
  EXPECT_TRUE(buttonDisabled);
  EXPECT_FALSE(f->Panel1->Visible());
  EXPECT_EQ(f->Button1->Caption(), "Neu");
  EXPECT_TRUE(f->Button1->Enabled());
  // weg ran: totals back to normal and hidden, the highlight gone, the options free again.
  EXPECT_EQ(f->GS->Color(), kTotalBack);
  EXPECT_EQ(f->GC->Color(), kTotalBack);
  EXPECT_FALSE(f->GS->Visible());
  EXPECT_FALSE(f->lt->Visible());
  for (TLabel* l : f->lb) EXPECT_FALSE(l->Visible());
  EXPECT_TRUE(f->Image2->Visible());
  for (TRadio* d : {f->ral, f->ras, f->r50, f->rx, f->Radio1, f->Radio2}) EXPECT_TRUE(d->Enabled());
}

// ---- the drag

TEST_F(ResultTest, PanelDragIsClampedForEveryButtonAndHandle) {
  f->Panel1->SetBounds(62, 195, f->Panel1->Width(), f->Panel1->Height());
  f->Panel1->Show();
  Application->ProcessMessages();
  struct Handle {
    TControl* c;
    TImage* face;  // the one face on show
  };
  // Each face is grabbed while it is the one on show, since a hidden control gets no mouse input.
  const Handle handles[] = {{f->Imagep, f->gleich},
                            {f->smil, f->smil},
                            {f->wein, f->wein},
                            {f->gleich, f->gleich},
                            {f->Label3, f->smil}};
  for (const Handle& h : handles)
    for (TMouseButton b : {mbLeft, mbRight, mbMiddle}) {
      SCOPED_TRACE(h.c->Name() + " button " + std::to_string(int(b)));
      for (TImage* face : {f->smil, f->wein, f->gleich}) face->SetVisible(face == h.face);
      // The round before left the panel at 3, 36; every combination starts from the same place.
      f->Panel1->SetBounds(62, 195, f->Panel1->Width(), f->Panel1->Height());
      Application->ProcessMessages();
      // Grab the handle away from the faces and the verdict where it is the background.
      TPoint grab = h.c == f->Imagep ? TPoint{62 + 20, 195 + 200} : Center(h.c);
      const TPoint offset{grab.x - 62, grab.y - 195};
      hb->MoveToClient(grab.x, grab.y);
      hb->Press(b);
      Drain();
      struct Step {
        int dx, dy, left, top;
      };
      // From 62, 195 the first step gives 72, 215. The second would reach 572 and stops at 122,
      // the third would reach 815 and stops at 455. The next two hit the lower limits 3 and 36,
      // and the last pushes against both at once.
      const Step steps[] = {{10, 20, 72, 215}, {500, 0, 122, 215}, {0, 600, 122, 455},
                            {-700, 0, 3, 455}, {0, -900, 3, 36},   {-3, -7, 3, 36}};
      for (const Step& s : steps) {
        // Read afresh for each step, because the clamp pulls the pointer back along with the
        // panel: the step of -700 starts from the panel at 122, not at 572.
        TPoint p = hb->GlobalPointer();
        hb->MoveTo(p.x + s.dx, p.y + s.dy);
        Drain();
        EXPECT_EQ(f->Panel1->Left(), s.left) << s.dx << "," << s.dy;
        EXPECT_EQ(f->Panel1->Top(), s.top) << s.dx << "," << s.dy;
        // The pointer is held where it grabbed the clamped panel.
        TPoint at = f->ScreenToClient(hb->GlobalPointer());
        EXPECT_EQ(at.x - f->Panel1->Left(), offset.x);
        EXPECT_EQ(at.y - f->Panel1->Top(), offset.y);
      }
      hb->Release(b);
      Drain();
      EXPECT_FALSE(f->isdown);
      // Released: the pointer moves on, the panel stays.
      TPoint p = hb->GlobalPointer();
      // A drag still going on would take the panel to 33, 66.
      hb->MoveTo(p.x + 30, p.y + 30);
      Drain();
      EXPECT_EQ(f->Panel1->Left(), 3);
      EXPECT_EQ(f->Panel1->Top(), 36);
    }
}

TEST_F(ResultTest, NextGameEndShowsThePanelInTheMiddleAgain) {
  EndOfGame(10, 20);
  TPoint dragged{};
  RunResult({[&] {
               // This stage only queues the drag. The next one runs once the queue is empty and so
               // reads the final place, 62 + 40 and 195 + 100.
               TPoint grab{62 + 20, 195 + 200};
               hb->MoveToClient(grab.x, grab.y);
               hb->Press(mbLeft);
               hb->MoveToClient(grab.x + 40, grab.y + 100);
               hb->Release(mbLeft);
             },
             [&] {
               dragged = {f->Panel1->Left(), f->Panel1->Top()};
             }});
  EXPECT_EQ(dragged, (TPoint{102, 295}));
  EndOfGame(30, 20);
  TPoint shown{};
  RunResult({[&] { shown = {f->Panel1->Left(), f->Panel1->Top()}; }});
  EXPECT_EQ(shown, (TPoint{62, 195}));
  EXPECT_FALSE(f->Panel1->Visible());
}

// ---- the end of the wait

TEST_F(ResultTest, ClosingTheWindowEndsTheWaitForOk) {
  EndOfGame(10, 20);
  // RunResult would click OK, so this robot only closes the window, and the check for pending
  // input keeps it from asking again while the first request is queued.
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (f->Panel1->Visible() && !b.Pending()) b.CloseWindow();
  };
  f->ShowResult();
  hb->Robot = nullptr;
  EXPECT_TRUE(Application->Terminated());
  // The caption would be "Neu" had the steps that follow OK been run.
  EXPECT_EQ(f->Button1->Caption(), "Stopp");
}
