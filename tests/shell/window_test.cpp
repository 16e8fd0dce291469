// The main window: placements, showing and fade-in, title bar, keys, version line, cursors, stacking.
// Sections: placements and showing, title bar, keys, version line, cursors and stacking.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/version.h"
#include "resources/pictures.h"
#include "support/form1_fixture.h"

namespace {

// The value lies far below the lowest real position in the table, -232, so it cannot be mistaken
// for an expected one.
constexpr int A = -9999;  // not checked

struct Place {
  const char* name;
  int left, top, width, height;
};

// A name that is not found and a component that is not a control both end as null. The failure is
// recorded without stopping the test, so the caller has to skip a null result itself.
TControl* Find(TForm1* f, const std::string& name) {
  auto* c = dynamic_cast<TControl*>(f->FindComponent(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

}  // namespace

// ---- placements and showing

TEST_F(Form1Test, ControlsStandWhereTheLayoutPutsThem) {
  ShowWindow();
  // Measures marked A are left out here, and some of them are checked further down through their
  // relation to other controls, such as the top of P. The smil, wein and gleich pictures share one
  // rectangle. The rows lb0 to lb3 lie 88 pixels apart, and lb4 to lb7 repeat their tops on the
  // right side.
  const Place table[] = {
      {"hig", 0, 0, 432, 700},        {"Imagep", 0, 0, 307, 243},    {"klu", 65, 535, 302, 115},
      {"Button1", 171, 630, 89, 37},  {"Button2", 177, 630, 77, 33}, {"aus", 400, 6, 25, 25},
      {"mini", 373, 6, 25, 25},       {"Label4", 0, 0, 432, 36},     {"Image1", 2, 2, 32, 32},
      {"Image2", 109, 367, 214, 253}, {"Edit1", 128, 513, 176, 24},  {"smil", 105, 31, 96, 95},
      {"wein", 105, 31, 96, 95},      {"gleich", 105, 31, 96, 95},   {"XButton1", 115, 182, 77, 33},
      {"Label13", 25, 630, A, A},     {"Image3", 90, 260, 251, 83},  {"Panel1", -232, 259, 307, 243},
      {"lb0", 94, 224, 28, 22},       {"lb1", 94, 312, 28, 22},      {"lb2", 94, 400, 28, 22},
      {"lb3", 94, 488, 28, 22},       {"lb4", 309, 224, 28, 22},     {"lb5", 309, 312, 28, 22},
      {"lb6", 309, 400, 28, 22},      {"lb7", 309, 488, 28, 22},     {"GS", 94, 584, 28, 22},
      {"BS", 94, 547, 27, 22},        {"GC", 309, 581, A, 22},       {"BC", 309, 550, A, 22},
      {"wvLabel", 158, 478, 150, 54}, {"Label10", A, 372, A, A},     {"P", 185, A, 62, 58},
      {"ras", 137, 208, 12, 12},      {"ral", 137, 228, 12, 12},     {"r50", 137, 258, 12, 12},
      {"rx", 137, 278, 12, 12},       {"Radio1", 137, 308, 12, 12},  {"Radio2", 137, 338, 12, 12},
      {"schwer", 149, 204, A, A},     {"leicht", 149, 224, A, A},    {"n50", 149, 254, A, A},
      {"Label15", 149, 274, A, A},    {"Label12", 149, 304, A, A},   {"Label17", 149, 334, A, A},
      {"version", A, 673, A, A},      {"Label11", A, 365, 130, A},   {"Beg", A, 549, A, A},
  };
  for (const Place& p : table) {
    TControl* c = Find(f, p.name);
    if (!c) continue;
    // The name is added to each failure until the end of this pass, since the checks below print
    // only numbers.
    SCOPED_TRACE(p.name);
    if (p.left != A) {
      EXPECT_EQ(c->Left(), p.left);
    }
    if (p.top != A) {
      EXPECT_EQ(c->Top(), p.top);
    }
    if (p.width != A) {
      EXPECT_EQ(c->Width(), p.width);
    }
    if (p.height != A) {
      EXPECT_EQ(c->Height(), p.height);
    }
  }
  EXPECT_EQ(f->stelle, 17);
  EXPECT_EQ(f->rechts, 345);
  // What follows from the text sizes: right edges, centring, the name labels above the rows.
  EXPECT_EQ(f->Label6->Left() + f->Label6->Width(), 407);
  // The right edge at 407 leaves 25 pixels of the 432, the same margin that spieler has on the
  // left.
  EXPECT_EQ(f->Label14->Left() + f->Label14->Width(), 407);
  EXPECT_EQ(f->Label14->Top(), 630);
  EXPECT_EQ(f->spieler->Left(), 25);
  EXPECT_EQ(f->spieler->Top() + f->spieler->Height(), 188);
  EXPECT_EQ(f->Label6->Top(), f->spieler->Top());
  EXPECT_EQ(f->lach->Top(), f->Label6->Top() - 12);
  EXPECT_EQ(f->P->Top(), f->Label10->Top() + f->Label10->Height() + 5);
  for (TLabel* l : {f->Label1, f->Label2, f->Label5, f->Label7, f->Label8, f->Bonus, f->Label9, f->Label11,
                    f->Label16, f->version}) {
    SCOPED_TRACE(l->Name());
    // The division drops a half pixel: a label 101 wide stands at 165, with 166 pixels free on its
    // right.
    EXPECT_EQ(l->Left(), (432 - l->Width()) / 2);
  }
}

TEST_F(Form1Test, WindowIsCentredAndFadesInOnlyTheFirstTime) {
  std::vector<double> opacities;
  // The robot is called at the waits of the program. Only changes are stored, so several waits at
  // one opacity count once and the index below matches the step of the fade.
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (opacities.empty() || opacities.back() != b.Opacity()) opacities.push_back(b.Opacity());
  };
  std::uint64_t t0 = hb->Now();
  ShowWindow();
  EXPECT_EQ(f->ClientWidth(), 432);
  EXPECT_EQ(f->ClientHeight(), 700);
  // This is the middle of a 1280 x 1024 area: (1280 - 432) / 2 = 424 and (1024 - 700) / 2 = 162.
  EXPECT_EQ(hb->WindowPos(), (TPoint{424, 162}));
  ASSERT_GE(opacities.size(), 25u);
  // The steps run from 10/255 to 250/255, so full opacity is not one of them but is set
  // afterwards.
  for (int i = 1; i <= 25; ++i) EXPECT_NEAR(opacities[std::size_t(i - 1)], 10.0 * i / 255, 1e-9) << i;
  EXPECT_DOUBLE_EQ(hb->Opacity(), 1.0);
  // 25 steps of 44 ms, then the 600 ms before the intro starts.
  EXPECT_EQ(hb->Now() - t0, 25u * 44 + 600);
  // An interval of 10 shows that the intro is running; the tests that close early expect 0 here.
  EXPECT_EQ(f->Timer1->Interval(), 10u);
  EXPECT_TRUE(hb->Raised());

  // The window is moved away and the record emptied, so the checks below can only be met by what
  // the second Show does.
  hb->SetWindowPos(0, 0);
  opacities.clear();
  f->Show();
  EXPECT_EQ(hb->WindowPos(), (TPoint{424, 162}));
  // A second Show may pass without any wait, which leaves the record empty; if there was one, the
  // window must have been opaque at the last.
  EXPECT_TRUE(opacities.empty() || opacities.back() == 1.0);
}

// The task bar's picture is drawn once the first frame is on screen, not before it.
TEST_F(Form1Test, IconFollowsTheFirstFrame) {
  // The first wait of the fade comes once its first frame is presented.
  std::uint64_t presents = 0;
  // The -1 means that no wait has been seen yet. A width of 0 is a real reading, namely that no
  // icon was set at that moment.
  int iconWidth = -1;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (iconWidth >= 0) return;
    presents = b.Presents();
    iconWidth = b.Icon().width;
  };
  ShowWindow();
  EXPECT_GE(presents, 1u);
  EXPECT_EQ(iconWidth, 0);
  EXPECT_EQ(hb->Icon().width, 256);
  EXPECT_EQ(hb->Icon().height, 256);
  EXPECT_EQ(hb->Icon().pixels.size(), 256u * 256u);
}

// Centred on the usable area; where that is lower than the window, its title bar stays at the top.
struct WorkAreaCase {
  // The area is given by its left, top, right and bottom edges in screen coordinates, and pos is
  // the expected top left corner of the window.
  const char* name;
  TPoint screen;
  TRect workArea;
  TPoint pos;
};
// GoogleTest finds this function by the type of its argument and prints the case by name instead
// of as raw bytes.
void PrintTo(const WorkAreaCase& c, std::ostream* os) { *os << c.name; }
// The parameter comes in through WithParamInterface because the fixture Form1Test is already the
// base class.
class WorkAreaTest : public Form1Test, public testing::WithParamInterface<WorkAreaCase> {};

TEST_P(WorkAreaTest, WindowIsCentredOnItWithItsTitleBarOnScreen) {
  // The screen and its area have to be set before the window is shown, because showing is what
  // places it.
  hb->SetScreenSize(GetParam().screen.x, GetParam().screen.y);
  hb->SetWorkArea(GetParam().workArea);
  ShowWindow();
  EXPECT_EQ(hb->WindowPos(), GetParam().pos);
}

// With the dock, x is 64 + (1216 - 432) / 2 = 456 and y is (990 - 700) / 2 = 145. On 800 x 600 the
// centred y would be -50, so the top of the area is used instead: 0, or 28 below the panel. The
// empty area gives the same place as the whole screen would. The names become part of the test
// names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Form1Test, WorkAreaTest,
    testing::Values(WorkAreaCase{"PanelAtTheTop", {1280, 1024}, {0, 32, 1280, 1024}, {424, 178}},
                    WorkAreaCase{"DockLeftPanelBelow", {1280, 1024}, {64, 0, 1280, 990}, {456, 145}},
                    WorkAreaCase{"LowerThanTheWindow", {800, 600}, {}, {184, 0}},
                    WorkAreaCase{"LowerAndAPanelAbove", {800, 600}, {0, 28, 800, 600}, {184, 28}},
                    WorkAreaCase{"SecondDisplay", {1920, 1080}, {1920, 0, 3840, 1040}, {2664, 170}}),
    [](const testing::TestParamInfo<WorkAreaCase>& i) { return std::string(i.param.name); });

TEST_F(Form1Test, EscDuringTheFadeInEndsTheShowAtOnce) {
  // The key is queued before the show and falls due after 100 ms, in the middle of the fade.
  hb->Key(VK_ESCAPE, 0, 100);
  std::uint64_t t0 = hb->Now();
  ShowWindow();
  EXPECT_TRUE(Application->Terminated());
  // The key can fall due just after a wait has begun, so up to one more step of 44 ms is allowed.
  EXPECT_LE(hb->Now() - t0, 100u + 44);
  EXPECT_EQ(f->Timer1->Interval(), 0u);
}

// ---- title bar

TEST_F(Form1Test, TitleBarMovesTheWindowOnlyOnceTheClosePictureShows) {
  ShowWindow();
  TPoint start = hb->WindowPos();
  // The press is given in client coordinates but the moves in screen coordinates, counted from
  // where the window stood at the start. Client coordinates would shift along with the window once
  // it follows the pointer. From the press at (200, 10) to the last point at (250, 40) the way is
  // (50, 30).
  auto drag = [&](TMouseButton b) {
    TPoint w = hb->WindowPos();
    hb->MoveToClient(200, 10);
    hb->Press(b);
    hb->MoveTo(w.x + 230, w.y + 25);
    hb->MoveTo(w.x + 250, w.y + 40);
    hb->Release(b);
    Drain();
  };
  drag(mbLeft);  // the intro hides the close picture: nothing moves
  EXPECT_EQ(hb->WindowPos(), start);
  // This brings about the state after the intro without playing it.
  f->ShowTitleBarPictures(true);
  drag(mbRight);
  EXPECT_EQ(hb->WindowPos(), start);
  drag(mbLeft);
  EXPECT_EQ(hb->WindowPos(), (TPoint{start.x + 50, start.y + 30}));
  // The icon is part of the title bar.
  hb->MoveToClient(10, 10);
  // The pointer goes from (10, 10) to (5, 15), so the window shifts by (-5, 5) from the place the
  // last drag left it.
  hb->Press();
  hb->MoveToClient(5, 15);
  hb->Release();
  Drain();
  EXPECT_EQ(hb->WindowPos(), (TPoint{start.x + 45, start.y + 35}));
  // A capture left behind would send later mouse input to the title bar.
  EXPECT_EQ(f->CaptureControl(), nullptr);
}

// Where a window manager or compositor takes the move, it takes the presses the title bar would take.
TEST_F(Form1Test, TheWindowManagersMoveAreaIsTheTitleBarOnceTheClosePictureShows) {
  ShowWindow();
  // The points test the edges: y = 36 is the first row below the bar, which is 36 high, and x = 36
  // lies just right of the icon. The two pictures are hit in their middle.
  struct Case {
    const char* what;
    int x, y;
    bool moves;  // once the close picture shows
  } cases[] = {
      {"bar", 200, 18, true},
      {"bar's left end", 36, 1, true},
      {"icon", 10, 10, true},
      {"close picture", 412, 18, false},
      {"minimise picture", 385, 18, false},
      {"below the bar", 200, 36, false},
      {"outside", 500, 10, false},
  };
  for (const Case& c : cases) EXPECT_FALSE(hb->InMoveArea(c.x, c.y)) << "during the intro: " << c.what;
  f->ShowTitleBarPictures(true);
  for (const Case& c : cases) EXPECT_EQ(hb->InMoveArea(c.x, c.y), c.moves) << c.what;
  // A press held (here the right button's, on the bar itself) keeps its own release.
  hb->MoveToClient(200, 18);
  hb->Press(mbRight);
  Drain();
  EXPECT_FALSE(hb->InMoveArea(200, 18));
  hb->Release(mbRight);
  Drain();
  EXPECT_TRUE(hb->InMoveArea(200, 18));
  // Hiding the pictures has to take the area back, so it follows their present state and not
  // merely the end of the intro.
  f->ShowTitleBarPictures(false);
  for (const Case& c : cases) EXPECT_FALSE(hb->InMoveArea(c.x, c.y)) << "the pictures hidden: " << c.what;
}

TEST_F(Form1Test, ClosePictureSinksOnPressAndClosesAfterRelease) {
  ShowWindow();
  f->ShowTitleBarPictures(true);
  hb->MoveToClient(412, 18);
  hb->Press(mbRight);
  // The press is handled alone here, so the sunken picture can be seen before the release is even
  // queued.
  Application->ProcessMessages();
  EXPECT_EQ(f->aus->Left(), 401);
  EXPECT_EQ(f->aus->Top(), 7);
  // The release closes wherever the pointer is by then.
  hb->MoveToClient(100, 300);
  hb->Release(mbRight);
  // The clock is read after the release is queued but before it is handled, so the picture's 80 ms
  // fall inside the measured time.
  std::uint64_t t0 = hb->Now();
  Drain();
  EXPECT_EQ(f->aus->Left(), 400);
  EXPECT_EQ(f->aus->Top(), 6);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_GE(hb->Now() - t0, 80u);
}

// A press on the close picture held into the title bar stays the picture's: the window moves neither by
// our own move nor by the window manager's, and the release closes as from the picture.
TEST_F(Form1Test, PressHeldFromTheClosePictureIntoTheTitleBarStartsNoMove) {
  ShowWindow();
  f->ShowTitleBarPictures(true);
  const TPoint start = hb->WindowPos();
  hb->MoveToClient(412, 18);
  hb->Press();
  hb->MoveToClient(300, 18);
  hb->MoveToClient(200, 12);
  Drain();
  EXPECT_FALSE(hb->InMoveArea(200, 12));
  // This point is still within the bar, so the release comes where a move would otherwise have
  // ended.
  hb->MoveToClient(150, 30);
  hb->Release();
  Drain();
  EXPECT_EQ(hb->WindowPos(), start);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(Form1Test, MinimisePictureMinimisesAfterRelease) {
  ShowWindow();
  f->ShowTitleBarPictures(true);
  hb->ClickClient(385, 18);
  Drain();
  // Ten pauses of 10 ms outlast the picture's 80 ms, after which it is back at its old place.
  for (int i = 0; i < 10; ++i) Application->Pause(10);
  EXPECT_TRUE(hb->Minimized());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(f->mini->Left(), 373);
}

// A close during the picture's 80 ms ends the program without minimising the window.
TEST_F(Form1Test, CloseDuringTheMinimisePicturesPressLeavesTheWindowAsItIs) {
  ShowWindow();
  f->ShowTitleBarPictures(true);
  hb->ClickClient(385, 18);
  // The robot is set after the click is queued and acts only at waits, so the close comes in while
  // the click is being handled.
  hb->Robot = [](plat::HeadlessBackend& b) { b.CloseWindow(); };
  Drain();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(hb->Minimized());
}

// A close in the moment between the fade-in and the intro: the intro does not start.
TEST_F(Form1Test, CloseBeforeTheIntroKeepsItFromStarting) {
  hb->Robot = [](plat::HeadlessBackend& b) {
    // The fade steps stay below 1.0, so this first holds in the 600 ms wait that follows them.
    if (b.Opacity() == 1.0) b.CloseWindow();
  };
  ShowWindow();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(f->Timer1->Interval(), 0u);
  EXPECT_FALSE(hb->Raised());
}

// ---- keys

TEST_F(Form1Test, TabDoesNothingAnywhere) {
  ShowWindow();
  // Edit and button are both visible, so Tab would have somewhere to move the focus if it were
  // acted on.
  f->Edit1->Show();
  f->Button1->Show();
  f->Edit1->SetFocus();
  std::vector<TChar> seen;
  f->Edit1->OnKeyPress = [&](TObject*, TChar& k) { seen.push_back(k); };
  int keyDowns = 0;
  f->Edit1->OnKeyDown = [&](TObject*, int&, TShiftState) { ++keyDowns; };
  hb->Key(VK_TAB);
  hb->Key(VK_TAB, ssShift);
  Drain();
  EXPECT_EQ(f->ActiveControl(), f->Edit1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(keyDowns, 0);
  // An ordinary letter shows that the handler is connected, so the empty record above really means
  // that Tab was swallowed.
  hb->Type("A");
  Drain();
  EXPECT_EQ(seen, std::vector<TChar>{U'A'});
}

TEST_F(Form1Test, EnterClicksStartOnlyWhileItIsVisibleAndEnabled) {
  ShowWindow();
  f->Edit1->Show();
  f->Edit1->SetFocus();
  int clicks = 0, editEnters = 0;
  // The handlers are replaced by counters, so a click does not start a game and each case begins
  // from the same state.
  f->Button1->OnClick = [&](TObject*) { ++clicks; };
  f->Edit1->OnKeyPress = [&](TObject*, TChar& k) {
    if (k == 13) ++editEnters;
  };
  struct Case {
    bool visible, enabled;
    int clicks, editEnters;
  };
  // Enter reaches exactly one receiver: the button if it is both visible and enabled, otherwise
  // the edit field as character 13.
  const Case cases[] = {{false, true, 0, 1}, {true, false, 0, 1}, {true, true, 1, 0}};
  for (const Case& c : cases) {
    clicks = editEnters = 0;
    f->Button1->SetVisible(c.visible);
    f->Button1->SetEnabled(c.enabled);
    hb->Key(VK_RETURN);
    Drain();
    EXPECT_EQ(clicks, c.clicks) << c.visible << c.enabled;
    EXPECT_EQ(editEnters, c.editEnters) << c.visible << c.enabled;
  }
  EXPECT_FALSE(Application->Terminated());
}

TEST_F(Form1Test, EscClosesTheWindowAndRunEnds) {
  hb->Robot = [](plat::HeadlessBackend& b) {
    // The interval of 10 means that the intro has begun. Asking for an empty queue keeps the robot
    // from adding another Esc at each wait before the first is handled.
    if (Form1->Timer1->Interval() == 10 && !b.Pending()) b.Key(VK_ESCAPE);
  };
  bool destroyed = false;
  // The form's own handler is kept and called from the new one, because its clean-up is what the
  // last checks look at. They read f after Run has returned, so the form object has to outlive its
  // OnDestroy.
  auto old = f->OnDestroy;
  f->OnDestroy = [&](TObject* s) {
    destroyed = true;
    old(s);
  };
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(hb->Stalled());
  for (TImage* c : f->im6) EXPECT_EQ(c, nullptr);
  EXPECT_EQ(f->bm, nullptr);
}

// ---- version line

TEST_F(Form1Test, VersionLineReadsTheExecutablesRecord) {
  EXPECT_EQ(f->version->Caption(), "ZEK-Software Version 2.6");
  EXPECT_EQ(f->GetVersion(ExecutablePath()), "2.6");
  // A missing file and an existing program without a readable version record give the same text,
  // so a caller gets something to display either way.
  EXPECT_EQ(f->GetVersion("/nonexistent/kolu"), "nicht ermittelt");
  EXPECT_EQ(f->GetVersion("/bin/sh"), "nicht ermittelt");
}

// ---- cursors and stacking

TEST_F(Form1Test, CursorsAreRegisteredAndFollowThePointer) {
  // The pointers are used in the next lines, so the test stops here if a cursor is missing.
  ASSERT_NE(Screen->Cursor(100), nullptr);
  ASSERT_NE(Screen->Cursor(98), nullptr);
  EXPECT_EQ(Screen->Cursor(100)->hotX, 0);
  EXPECT_EQ(Screen->Cursor(100)->hotY, 0);
  EXPECT_EQ(Screen->Cursor(98)->hotX, 12);
  EXPECT_EQ(Screen->Cursor(98)->hotY, 1);
  ShowWindow();
  hb->MoveToClient(200, 10);
  Drain();
  // The backend must hold the very object that is registered, not just an equal picture. The first
  // point lies on the title bar, the second on the table.
  EXPECT_EQ(hb->PointerShape(), Screen->Cursor(98));
  hb->MoveToClient(200, 400);
  Drain();
  EXPECT_EQ(hb->PointerShape(), Screen->Cursor(100));
}

TEST_F(Form1Test, CardImagesLieAboveTheLayoutAndBelowTheWindowControls) {
  ShowWindow();
  int lastLayoutDrawn = -1, firstCard = 1 << 30;
  // A higher index lies further in front. The loop looks for the foremost layout control that is
  // merely drawn and for the rearmost card. Window controls are passed over, since they lie above
  // drawn ones whatever their index, as the button shows below.
  for (int i = 0; i < f->ControlCount(); ++i) {
    TControl* c = f->Controls(i);
    bool card = std::find(f->im6.begin(), f->im6.end(), c) != f->im6.end() ||
                std::find(f->im.begin(), f->im.end(), c) != f->im.end();
    if (card)
      firstCard = std::min(firstCard, i);
    else if (!c->IsWinControl())
      lastLayoutDrawn = i;
  }
  EXPECT_LT(lastLayoutDrawn, firstCard);
  // A card under the Start button: the button takes the click.
  f->im6[0]->Show();
  // The card is 83 high and the button less than 60, so 5 pixels down both are under the point and
  // 60 pixels down only the card is.
  f->im6[0]->SetBounds(f->Button1->Left(), f->Button1->Top(), 62, 83);
  f->Button1->Show();
  EXPECT_EQ(f->ControlAtPos(f->Button1->Left() + 5, f->Button1->Top() + 5), f->Button1);
  EXPECT_EQ(f->ControlAtPos(f->Button1->Left() + 5, f->Button1->Top() + 60), f->im6[0]);
  EXPECT_EQ(f->im[0]->Width(), 33);
  EXPECT_EQ(f->im[0]->Height(), 34);
  EXPECT_TRUE(f->im[0]->Transparent());
}

TEST_F(Form1Test, FrameShowsTitleBarTableAndHeadlines) {
  ShowWindow();
  const std::uint32_t title = ColorToPixel(kTitleBar);
  // Besides the bar itself, the outermost columns 0 and 431 and the last row 699 carry its colour,
  // which makes a frame around the table. The point in the middle shows that the colour does not
  // fill the whole window.
  EXPECT_EQ(hb->FramePixel(200, 10), title);
  EXPECT_EQ(hb->FramePixel(0, 400), title);
  EXPECT_EQ(hb->FramePixel(431, 400), title);
  EXPECT_EQ(hb->FramePixel(216, 699), title);
  EXPECT_NE(hb->FramePixel(216, 400), title);
  // The icon at (2, 2).
  const res::Picture* icon = res::FindPicture("image1");
  ASSERT_NE(icon, nullptr);
  // The point is the middle of the 32 x 32 icon, moved by its place at (2, 2). The top byte is set
  // because the pixels of the frame are opaque.
  EXPECT_EQ(hb->FramePixel(2 + 16, 2 + 16), icon->At(16, 16) | 0xFF000000u);
}
