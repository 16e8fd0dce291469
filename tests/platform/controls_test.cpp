// The window layer's controls on a form: where input goes (hit-testing, stacking, capture, hover,
// cursors), and how labels, images, edits and buttons behave.
// Sections: where mouse input goes, labels, images, edits, buttons.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/layer_fixture.h"

namespace {

// A 4 x 4 cursor of opaque pixels (16 = 4 * 4) that carry the tag in their low bits, so cursors
// made for different numbers hold different pictures: tag 3 fills it with 0xFF000003.
plat::CursorImage CursorPicture(int tag) {
  plat::CursorImage c;
  c.width = c.height = 4;
  c.pixels.assign(16, 0xFF000000u | std::uint32_t(tag));
  return c;
}

// A 2 x 2 (or larger) bitmap from rows of colours.
void Fill(TBitmap& bm, const std::vector<std::vector<TColor>>& rows) {
  // The first row gives the width, so there must be at least one row and no later row may be
  // shorter; the loops below index the rows without a check.
  bm.SetSize(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < bm.Height(); ++y)
    for (int x = 0; x < bm.Width(); ++x) bm.Canvas().SetPixel(x, y, rows[std::size_t(y)][std::size_t(x)]);
}

}  // namespace

// ---- where mouse input goes

class LayerInputTest : public LayerTest {
 protected:
  // Records which control got a press.
  void Watch(TControl* c, const std::string& name) {
    // The handler outlives this call, so it holds its own copy of the name. It takes the place of
    // an earlier OnMouseDown. The position is written in the control's own coordinates, as in
    // "label 2,4".
    c->OnMouseDown = [this, name](TObject*, TMouseButton, TShiftState, int x, int y) {
      got.push_back(name + " " + std::to_string(x) + "," + std::to_string(y));
    };
  }
  // A coloured rectangle to aim at. Auto-sizing goes off before the bounds are set, as otherwise
  // the label would size itself to its empty caption. The position counts from the parent, not
  // from the form.
  TLabel* Box(TWinControl* parent, int l, int t, int w, int h, TColor color) {
    TLabel* b = Add<TLabel>(parent, 0, 0, 0, 0);
    b->SetAutoSize(false);
    b->SetBounds(l, t, w, h);
    b->SetColor(color);
    return b;
  }
  // The presses in the order they came, from every control given to Watch. A test that clicks in
  // several rounds has to clear it in between.
  std::vector<std::string> got;
};

// The offsets add up: window 100,50 plus panel 20,30 plus label 5,6 puts the label's corner at
// 125,86 on the screen, and screen point 127,90 is then 2,4 in the label.
TEST_F(LayerInputTest, InputArrivesInTheControlsOwnCoordinates) {
  form->SetWindowPos(100, 50);
  TPanel* panel = Add<TPanel>(form, 20, 30, 100, 80);
  TLabel* label = Box(panel, 5, 6, 30, 20, clRed);
  Watch(label, "label");
  int clicks = 0;
  label->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_EQ(label->ClientToScreen({0, 0}), (TPoint{125, 86}));
  EXPECT_EQ(label->ScreenToClient({127, 90}), (TPoint{2, 4}));

  // Client coordinates leave the window's position out: the label starts at 25,36 in the form, so
  // 27,40 is again its point 2,4.
  hb->ClickClient(27, 40);
  Drain();
  EXPECT_EQ(got, (std::vector<std::string>{"label 2,4"}));
  EXPECT_EQ(clicks, 1);
}

// One way to put a control out of reach. `receiver` is the name, as given to Watch, of the control
// that must get the press instead.
struct BlockCase {
  const char* name;
  std::function<void(TPanel*, TLabel*)> block;
  const char* receiver;
};

class LayerBlockedInputTest : public LayerInputTest, public ::testing::WithParamInterface<BlockCase> {};

// The press lands where form, panel and label all lie. A blocked label lets it through to the
// panel, a blocked panel takes its label out of reach too and lets it through to the form.
TEST_P(LayerBlockedInputTest, HiddenAndDisabledControlsGetNoMouseInput) {
  Watch(form, "form");
  TPanel* panel = Add<TPanel>(form, 10, 10, 100, 100);
  Watch(panel, "panel");
  TLabel* label = Box(panel, 10, 10, 40, 20, clRed);
  Watch(label, "label");
  std::vector<std::string> hovered;
  label->OnMouseEnter = [&](TObject*) { hovered.push_back("label"); };
  // The block is in place before the pointer comes near, so the label must not hear an enter
  // either.
  GetParam().block(panel, label);
  hb->MoveToClient(25, 25);
  hb->Press();
  hb->Release();
  Drain();
  // Exactly one control hears the press: it is not passed on to the parents as well. This must
  // stop the test on failure, since the next line reads the first entry.
  ASSERT_EQ(got.size(), 1u);
  // Entries read "name x,y"; the part before the space is the name, so the cases need not state
  // coordinates.
  EXPECT_EQ(got[0].substr(0, got[0].find(' ')), GetParam().receiver);
  EXPECT_TRUE(hovered.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LayerBlockedInputTest,
    ::testing::Values(BlockCase{"LabelHidden", [](TPanel*, TLabel* l) { l->Hide(); }, "panel"},
                      BlockCase{"LabelDisabled", [](TPanel*, TLabel* l) { l->SetEnabled(false); }, "panel"},
                      BlockCase{"PanelHidden", [](TPanel* p, TLabel*) { p->Hide(); }, "form"},
                      BlockCase{"PanelDisabled", [](TPanel* p, TLabel*) { p->SetEnabled(false); }, "form"}),
    [](const auto& info) { return std::string(info.param.name); });

// The boxes cover 10 to 49 and 30 to 69 both ways, so 40,40 lies in both. The one added later
// starts on top. Paint and hit-testing are checked side by side after each change of order,
// because what is seen must be what is clicked.
TEST_F(LayerInputTest, TheTopmostControlIsHitAndPaintedOnTop) {
  TLabel* a = Box(form, 10, 10, 40, 40, clRed);
  TLabel* b = Box(form, 30, 30, 40, 40, clBlue);
  Watch(a, "a");
  Watch(b, "b");
  // Clicks into the overlap and gives the first letter of the control that got it, or "?" when
  // none or more than one did. Clearing first keeps the rounds apart.
  auto top = [&] {
    got.clear();
    hb->ClickClient(40, 40);
    Drain();
    return got.size() == 1 ? got[0].substr(0, 1) : std::string("?");
  };
  EXPECT_EQ(FramePixel(40, 40), clBlue);
  EXPECT_EQ(top(), "b");
  a->BringToFront();
  EXPECT_EQ(FramePixel(40, 40), clRed);
  EXPECT_EQ(top(), "a");
  a->SendToBack();
  EXPECT_EQ(FramePixel(40, 40), clBlue);
  EXPECT_EQ(top(), "b");
  EXPECT_EQ(FramePixel(15, 15), clRed) << "the lower one still shows where it is not covered";
}

// A kind of window control to try. `make` must return it already parented to the form; the test
// sets its bounds and colour.
struct WinKind {
  const char* name;
  std::function<TWinControl*(LayerTest&, TForm*)> make;
};

class LayerWindowAboveTest : public LayerInputTest, public ::testing::WithParamInterface<WinKind> {};

// The label is added later, covers the window control entirely and is brought to the front, yet it
// must stay beneath: BringToFront reorders drawn controls among themselves and does not lift one
// over a window control.
TEST_P(LayerWindowAboveTest, WindowControlsLieAboveEveryDrawnControl) {
  TWinControl* w = GetParam().make(*this, form);
  w->SetBounds(10, 10, 60, 30);
  w->SetColor(clGreen);
  TLabel* label = Box(form, 0, 0, 100, 100, clRed);
  label->BringToFront();
  Watch(w, "window");
  Watch(label, "label");
  // The check is just that the label's red does not show here, as an edit or a button may paint
  // something other than its plain colour at this point.
  EXPECT_NE(FramePixel(12, 12), clRed);
  EXPECT_EQ(FramePixel(80, 80), clRed);
  hb->ClickClient(12, 12);
  hb->ClickClient(80, 80);
  Drain();
  // 12,12 is 2,2 inside the window control at 10,10. The label starts at 0,0, so its coordinates
  // equal the form's.
  EXPECT_EQ(got, (std::vector<std::string>{"window 2,2", "label 80,80"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayerWindowAboveTest,
                         ::testing::Values(WinKind{"Panel",
                                                   [](LayerTest&, TForm* f) -> TWinControl* {
                                                     auto* p = Create<TPanel>(f);
                                                     p->SetParent(f);
                                                     return p;
                                                   }},
                                           WinKind{"Edit",
                                                   [](LayerTest&, TForm* f) -> TWinControl* {
                                                     auto* e = Create<TEdit>(f);
                                                     e->SetParent(f);
                                                     return e;
                                                   }},
                                           WinKind{"Button",
                                                   [](LayerTest&, TForm* f) -> TWinControl* {
                                                     auto* b = Create<TButton>(f);
                                                     b->SetParent(f);
                                                     return b;
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the pointer goes while the button is down. `hoverAfter` names what lies under it at the
// release: "a" and "b" change the expected log, while "form" and "none" expect the same, since
// neither has a handler that writes to it.
struct ReleaseCase {
  const char* name;
  std::function<void(plat::HeadlessBackend&)> moveAway;
  bool clicked;
  const char* hoverAfter;
};

class LayerCaptureTest : public LayerInputTest, public ::testing::WithParamInterface<ReleaseCase> {};

// While a holds the pointer, moves and the release go to a wherever the pointer is, and b hears
// nothing until the capture ends. A click needs the release to be on a as well.
TEST_P(LayerCaptureTest, APressHoldsThePointerForThePressedControlUntilRelease) {
  TLabel* a = Box(form, 10, 10, 40, 20, clRed);
  TLabel* b = Box(form, 100, 10, 40, 20, clBlue);
  std::vector<std::string> log;
  int clicks = 0;
  a->OnClick = [&](TObject*) { ++clicks; };
  // The entry notes the capture and the left button as they stand while the handler runs, which
  // tells the plain first move from the one made during the press.
  a->OnMouseMove = [&](TObject*, TShiftState s, int, int) {
    log.push_back(std::string("a.move") + (hb->Captured() ? " captured" : "") +
                  ((s & ssLeft) ? " left" : ""));
  };
  a->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("a.up"); };
  b->OnMouseMove = [&](TObject*, TShiftState, int, int) { log.push_back("b.move"); };
  b->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("b.up"); };
  a->OnMouseLeave = [&](TObject*) { log.push_back("a.leave"); };
  b->OnMouseEnter = [&](TObject*) { log.push_back("b.enter"); };

  hb->MoveToClient(20, 20);
  hb->Press();
  GetParam().moveAway(*hb);
  hb->Release();
  Drain();
  // The pressed control hears the pointer leave it at once; another hears it come only after the release.
  std::vector<std::string> want = {"a.move"};
  // The leave comes before the move that caused it, so it goes in ahead of "a.move captured left".
  if (std::string(GetParam().hoverAfter) != "a") want.push_back("a.leave");
  want.insert(want.end(), {"a.move captured left", "a.up"});
  // b gets an enter but no move: the release makes it the hovered control without the pointer
  // moving again.
  if (std::string(GetParam().hoverAfter) == "b") want.push_back("b.enter");
  EXPECT_EQ(log, want);
  EXPECT_EQ(clicks, GetParam().clicked ? 1 : 0);
  // The capture is kept in two places, by the platform and by the form, and both must have let go.
  EXPECT_FALSE(hb->Captured());
  EXPECT_EQ(form->CaptureControl(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LayerCaptureTest,
    ::testing::Values(
        ReleaseCase{"OnIt", [](plat::HeadlessBackend& b) { b.MoveToClient(30, 25); }, true, "a"},
        ReleaseCase{"OverAnother", [](plat::HeadlessBackend& b) { b.MoveToClient(110, 20); }, false, "b"},
        ReleaseCase{"OnTheForm", [](plat::HeadlessBackend& b) { b.MoveToClient(80, 100); }, false, "form"},
        ReleaseCase{"OutsideTheWindow", [](plat::HeadlessBackend& b) { b.MoveTo(900, 700); }, false, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// One control is hovered at a time. Going from a straight onto b inside the panel gives the panel
// no enter; it gets one when the pointer passes from b to the panel's bare part, where b hears its
// leave first.
TEST_F(LayerInputTest, EnterAndLeaveFollowThePointer) {
  TPanel* panel = Add<TPanel>(form, 60, 60, 80, 60);
  TLabel* a = Box(form, 10, 10, 40, 20, clRed);
  TLabel* b = Box(panel, 10, 10, 40, 20, clBlue);
  std::vector<std::string> log;
  auto watch = [&](TControl* c, const std::string& n) {
    c->OnMouseEnter = [&log, n](TObject*) { log.push_back(n + ".enter"); };
    c->OnMouseLeave = [&log, n](TObject*) { log.push_back(n + ".leave"); };
  };
  watch(a, "a");
  watch(b, "b");
  watch(panel, "panel");
  hb->MoveToClient(20, 20);
  // Moving within the same control must add nothing to the log.
  hb->MoveToClient(25, 22);   // still on a
  hb->MoveToClient(75, 75);   // b, inside the panel
  hb->MoveToClient(65, 110);  // the panel beside b
  hb->MoveToClient(5, 5);     // the bare form
  hb->MoveToClient(20, 20);
  Drain();
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.leave", "b.enter", "b.leave", "panel.enter",
                                           "panel.leave", "a.enter"}));
  // The log shows what the handlers heard; this shows that the form's own record agrees with it.
  EXPECT_EQ(form->HoverControl(), a);
}

// A control without a cursor of its own takes its parent's: inPanel gets 3 from the panel, onForm
// gets 2 from the form. A cursor set on the control itself, as the 5 further down, comes before
// the parent's.
TEST_F(LayerInputTest, ThePointerTakesTheCursorOfTheNearestControlThatSetsOne) {
  for (TCursor n : {2, 3, 5}) Screen->SetCursor(n, CursorPicture(n));
  form->SetCursor(2);
  TPanel* panel = Add<TPanel>(form, 60, 60, 80, 60);
  panel->SetCursor(3);
  TLabel* inPanel = Box(panel, 10, 10, 40, 20, clBlue);
  TLabel* onForm = Box(form, 10, 10, 40, 20, clRed);
  EXPECT_EQ(form->CursorAt(inPanel), 3);
  EXPECT_EQ(form->CursorAt(onForm), 2);
  EXPECT_EQ(form->CursorAt(panel), 3);

  hb->MoveToClient(75, 75);
  Drain();
  EXPECT_EQ(hb->PointerShape(), Screen->Cursor(3));
  inPanel->SetCursor(5);  // under the pointer: at once
  // Nothing is drained in between: a new cursor on the control under the pointer must not wait for
  // the next message or move.
  EXPECT_EQ(hb->PointerShape(), Screen->Cursor(5));
  hb->MoveToClient(20, 20);
  Drain();
  EXPECT_EQ(hb->PointerShape(), Screen->Cursor(2));

  // Held down, the pointer keeps the pressed control's cursor.
  hb->MoveToClient(75, 75);
  // The press is on inPanel, so its 5 stays while the pointer is over onForm; once released, the
  // shape follows what lies under the pointer again, which gives the form's 2.
  hb->Press();
  hb->MoveToClient(20, 20);
  Drain();
  EXPECT_EQ(hb->PointerShape(), Screen->Cursor(5));
  hb->Release();
  Drain();
  EXPECT_EQ(hb->PointerShape(), Screen->Cursor(2));

  // Moved by the program: the shape and the hover follow, no move handler runs.
  int moves = 0;
  // The handler is attached only now, so the moves made earlier in the test do not count.
  inPanel->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  form->SetWindowPos(300, 200);
  // SetCursorPos takes screen coordinates. With the window at 300,200 this is client point 75,75,
  // which lies on inPanel.
  SetCursorPos(300 + 75, 200 + 75);
  Drain();
  EXPECT_EQ(form->HoverControl(), inPanel);
  EXPECT_EQ(hb->PointerShape(), Screen->Cursor(5));
  EXPECT_EQ(moves, 0);
  TPoint p;
  // Reading the position back gives screen coordinates too: 300 + 75 and 200 + 75.
  GetCursorPos(p);
  EXPECT_EQ(p, (TPoint{375, 275}));

  // 5,5 is bare form, so once the form's own cursor is gone there is no parent left to ask.
  form->SetCursor(crDefault);
  SetCursorPos(300 + 5, 200 + 5);
  EXPECT_EQ(hb->PointerShape(), nullptr) << "nothing set anywhere: the system arrow";

  // One hide is undone by the first show; a further show must leave the pointer visible.
  ShowCursor(false);
  EXPECT_FALSE(hb->PointerVisible());
  ShowCursor(true);
  ShowCursor(true);
  EXPECT_TRUE(hb->PointerVisible());
}

// The form keeps three references into the panel here: the label as hovered and as captured, the
// edit as active. They must be gone when the panel goes, although the two children themselves
// still exist.
TEST_F(LayerInputTest, FreeingAParentLeavesTheFormNoReferenceToItsChildren) {
  TPanel* panel = Add<TPanel>(form, 10, 10, 150, 100);
  TLabel* label = Box(panel, 10, 10, 40, 20, clRed);
  TEdit* edit = Add<TEdit>(panel, 10, 50, 100, 24);
  edit->SetFocus();
  hb->MoveToClient(25, 25);
  hb->Press();
  Drain();
  // Makes sure there is a reference to lose; without the capture the checks below would prove
  // nothing.
  ASSERT_EQ(form->CaptureControl(), label);
  // The checks come right after this call and before the children are freed, so it is the freeing
  // of the panel alone that must clear the references.
  form->FreeComponent(panel);
  EXPECT_EQ(form->HoverControl(), nullptr);
  EXPECT_EQ(form->CaptureControl(), nullptr);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_FALSE(hb->Captured());
  EXPECT_FALSE(hb->TextInput());
  // The children belong to the form, not to the panel, so they outlive it and are freed one by
  // one.
  form->FreeComponent(label);
  form->FreeComponent(edit);
  hb->MoveToClient(100, 100);  // would reach the freed ones through stale pointers
  hb->Release();
  hb->Key('A');
  Drain();
  // With the panel gone, the bare form lies under the pointer, and the hover works again.
  EXPECT_EQ(form->HoverControl(), form);
}

// A label that tells when it loses the capture, as a window control would hear it.
class CaptureWatch : public TLabel {
 public:
  using TLabel::TLabel;
  // Must be set before the control can lose a capture: CaptureLost uses it without a check.
  std::vector<std::string>* log = nullptr;
  void CaptureLost() override { log->push_back("lost"); }
};

// What the pressed control and the one under the pointer hear, in order, when the press ends one way or
// another, or the control goes out of reach under the pointer.
TEST_F(LayerInputTest, CaptureLostAndLeaveComeAsThePlatformSendsThem) {
  // `press` says whether the left button is down when `act` runs. `heard` is what the control
  // hears from then until the messages are handled.
  struct Case {
    const char* name;
    bool press;
    std::function<void(TPanel*, TControl*)> act;
    std::vector<std::string> heard;
  };
  // Losing the capture is heard before the mouse-up. A control that goes out of reach also hears a
  // leave, but no mouse-up. One that is freed along with its parent hears nothing, not even the
  // leave.
  const Case cases[] = {
      {"released on it", true, [this](TPanel*, TControl*) { hb->Release(); }, {"lost", "up"}},
      {"capture taken away, then released",
       true,
       [this](TPanel*, TControl*) {
         // The pointer still rests on the control, so the mouse-up reaches it without the capture.
         // "lost" must come once, for this call, and not again at the release.
         form->ReleaseCapture();
         hb->Release();
       },
       {"lost", "up"}},
      {"hidden while held", true, [](TPanel*, TControl* c) { c->Hide(); }, {"lost", "leave"}},
      {"disabled while held", true, [](TPanel*, TControl* c) { c->SetEnabled(false); }, {"lost", "leave"}},
      {"hidden under the pointer", false, [](TPanel*, TControl* c) { c->Hide(); }, {"leave"}},
      {"parent disabled under the pointer",
       false,
       [](TPanel* p, TControl*) { p->SetEnabled(false); },
       {"leave"}},
      {"freed under the pointer: nothing",
       false,
       [this](TPanel* p, TControl*) { form->FreeComponent(p); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPanel* panel = Add<TPanel>(form, 10, 10, 150, 100);
    auto* w = Create<CaptureWatch>(form);
    w->SetParent(panel);
    w->SetBounds(10, 10, 40, 20);
    std::vector<std::string> log;
    // The log and the handlers are in place before the pointer arrives, so nothing the control
    // hears is missed.
    w->log = &log;
    w->OnMouseLeave = [&](TObject*) { log.push_back("leave"); };
    w->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    hb->MoveToClient(25, 25);
    if (c.press) hb->Press();
    Drain();
    // Each case starts from a hovered control; if this did not hold, a missing leave would mean
    // nothing.
    ASSERT_EQ(form->HoverControl(), w);
    c.act(panel, w);
    Drain();
    // Compared before the button is let go below, so that release cannot add to what is checked.
    EXPECT_EQ(log, c.heard);
    EXPECT_EQ(form->CaptureControl(), nullptr);
    if (c.press) hb->Release();
    Drain();
    form->FreeComponent(panel);
    // The watch is owned by the form and survives its panel. It has to go within this turn,
    // because its handlers refer to a log that ends with it.
    form->FreeComponent(w);
  }
}

// A press held with another button must not go on feeding a control that was hidden or disabled since:
// a hidden name field took the focus and the Enter key, a hidden OK button still clicked.
TEST_F(LayerInputTest, AControlHiddenOrDisabledWhileHeldTakesNoMoreInput) {
  struct Case {
    const char* name;
    bool edit;  // the held control: the edit, else the button
    // Gets the panel and the held control, so a case can block either the control itself or its
    // parent.
    std::function<void(TPanel*, TWinControl*)> change;
  };
  const Case cases[] = {
      {"button hidden", false, [](TPanel*, TWinControl* c) { c->Hide(); }},
      {"button disabled", false, [](TPanel*, TWinControl* c) { c->SetEnabled(false); }},
      {"button's parent hidden", false, [](TPanel* p, TWinControl*) { p->Hide(); }},
      {"edit hidden", true, [](TPanel*, TWinControl* c) { c->Hide(); }},
      {"edit disabled", true, [](TPanel*, TWinControl* c) { c->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPanel* panel = Add<TPanel>(form, 10, 10, 150, 100);
    TButton* button = Add<TButton>(panel, 10, 10, 60, 24);
    TEdit* edit = Add<TEdit>(panel, 10, 50, 100, 24);
    // The cast gives both branches a common type; an edit pointer and a button pointer do not
    // convert to each other.
    TWinControl* held = c.edit ? static_cast<TWinControl*>(edit) : button;
    int clicks = 0, keys = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    edit->OnKeyPress = [&](TObject*, TChar&) { ++keys; };
    // Five pixels inside the held control, counted from the form: the panel's offset of 10 plus
    // the control's own. For the button that is 25,25, for the edit 25,65.
    hb->MoveToClient(10 + held->Left() + 5, 10 + held->Top() + 5);
    // The middle button takes the capture without clicking, so a click counted later can only come
    // from the left press below.
    hb->Press(mbMiddle);
    Drain();
    ASSERT_EQ(form->CaptureControl(), held);
    c.change(panel, held);
    // Checked without draining: the capture has to end inside the call that hides or disables, not
    // with a later message.
    EXPECT_EQ(form->CaptureControl(), nullptr);
    EXPECT_FALSE(hb->Captured());
    hb->Press();  // the left one, the middle still down
    hb->Release();
    // Enter would click a focused button or reach a focused edit's OnKeyPress, so the two counters
    // would show a focus that should not be there.
    hb->Key(VK_RETURN);
    hb->Release(mbMiddle);
    Drain();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    form->FreeComponent(panel);
  }
}

// The whole name is compared, ignoring case: neither the shorter "Label" nor the longer "Label40"
// finds "Label4". Components that are not controls, such as the timer, are found the same way.
TEST_F(LayerInputTest, ComponentsAreFoundByNameInAnyCase) {
  TLabel* l = Box(form, 0, 0, 10, 10, clRed);
  l->SetName("Label4");
  l->SetTag(7);
  TTimer* t = Create<TTimer>(form);
  t->SetName("Timer1");
  EXPECT_EQ(form->FindComponent("label4"), l);
  EXPECT_EQ(form->FindComponent("LABEL4"), l);
  EXPECT_EQ(form->FindComponent("timer1"), t);
  EXPECT_EQ(form->FindComponent("Label"), nullptr);
  EXPECT_EQ(form->FindComponent("Label40"), nullptr);
  // The lookup returns a component; the cast down is valid because this name was given to a label.
  // The tag shows that it is the same object.
  EXPECT_EQ(static_cast<TControl*>(form->FindComponent("Label4"))->Tag(), 7);
}

// ---- labels

using LayerLabelTest = LayerTest;

// A font and a caption with the pixel size it must give. `lineHeight` is the height of a single
// line. The numbers hold for Arial as the layer draws it, so they depend on the font's metrics.
struct SizeCase {
  int height;
  TFontStyles style;
  const char* caption;
  int width, lineHeight;
  // The test framework prints the parameter through this when a case fails; without it the message
  // would show raw bytes.
  friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.caption; }
};

class LayerLabelSizeTest : public LayerTest, public ::testing::WithParamInterface<SizeCase> {};

// A caption repeated on a second line keeps the width and doubles the height: "lb4" goes from 28 x
// 22 to 28 x 44.
TEST_P(LayerLabelSizeTest, ALabelSizesItselfToItsText) {
  const SizeCase& c = GetParam();
  TLabel* l = Add<TLabel>(form, 10, 10, 0, 0);
  l->Font().SetName("Arial");
  l->Font().SetHeight(c.height);
  l->Font().SetStyle(c.style);
  l->SetCaption(c.caption);
  EXPECT_EQ(l->Width(), c.width);
  EXPECT_EQ(l->Height(), c.lineHeight);
  l->SetCaption(std::string(c.caption) + "\n" + c.caption);
  EXPECT_EQ(l->Width(), c.width);
  EXPECT_EQ(l->Height(), 2 * c.lineHeight);
  // The shorter caption that follows would shrink an auto-sized label, so an unchanged width shows
  // that the sizing is off.
  l->SetAutoSize(false);
  l->SetCaption("x");
  EXPECT_EQ(l->Width(), c.width) << "not auto-sized: the bounds stay";
}

INSTANTIATE_TEST_SUITE_P(Fonts, LayerLabelSizeTest,
                         ::testing::Values(SizeCase{19, fsBold, "lb4", 28, 22},
                                           SizeCase{24, fsBold, "PRIMZAHLEN", 157, 28}));

// Auto-sizing moves the edge opposite to the alignment: a right-justified label grows and shrinks
// at its left, so its Left changes while Left + Width stays.
TEST_F(LayerLabelTest, AnAlignedLabelKeepsItsEdgeWhenItsTextOrFontChanges) {
  for (TAlignment a : {taRightJustify, taLeftJustify}) {
    SCOPED_TRACE(int(a));
    TLabel* l = Add<TLabel>(form, 0, 10, 0, 0);
    l->SetAlignment(a);
    l->SetCaption("1");
    l->SetLeft(100);
    // Taken after SetLeft with the caption "1" in place; these are the edges that later changes
    // must keep.
    const int left = l->Left(), right = l->Left() + l->Width();
    const int oneWide = l->Width();
    // Longer, empty and back to the start: the edge must survive a width that grows, collapses and
    // returns.
    for (const char* text : {"12345", "", "1"}) {
      l->SetCaption(text);
      if (a == taRightJustify)
        EXPECT_EQ(l->Left() + l->Width(), right) << text;
      else
        EXPECT_EQ(l->Left(), left) << text;
    }
    l->Font().SetHeight(30);
    // Shows that the larger font did change the width; otherwise the edge checks below would pass
    // without a test.
    EXPECT_GT(l->Width(), oneWide);
    if (a == taRightJustify)
      EXPECT_EQ(l->Left() + l->Width(), right);
    else
      EXPECT_EQ(l->Left(), left);
  }
}

// 25,25 lies where the two labels overlap, 50,25 where l has just the form beneath it. A
// transparent l must therefore show yellow at the first point and green at the second.
TEST_F(LayerLabelTest, AnOpaqueLabelPaintsItsColourATransparentOneShowsWhatLiesBeneath) {
  form->SetColor(clGreen);
  TLabel* under = Add<TLabel>(form, 0, 0, 0, 0);
  under->SetAutoSize(false);
  under->SetBounds(10, 10, 20, 40);
  under->SetColor(clYellow);
  TLabel* l = Add<TLabel>(form, 0, 0, 0, 0);
  l->SetAutoSize(false);
  l->SetBounds(20, 20, 40, 20);
  l->SetColor(clRed);
  EXPECT_EQ(FramePixel(25, 25), clRed);
  EXPECT_EQ(FramePixel(50, 25), clRed);
  l->SetTransparent(true);
  EXPECT_EQ(FramePixel(25, 25), clYellow);
  EXPECT_EQ(FramePixel(50, 25), clGreen);
  l->SetTransparent(false);
  // Lets the pending paint happen without asking for one, then looks at what the window really
  // shows.
  Application->ProcessMessages();
  EXPECT_EQ(ShownPixel(50, 25), clRed) << "switching repaints by itself";
}

// The label starts with no height: wrapping keeps the width of 120 and lets auto-sizing find the
// height from the number of lines.
TEST_F(LayerLabelTest, WordWrapBreaksAtSpacesWithinTheWidthAndCentresEachLine) {
  TLabel* l = Add<TLabel>(form, 20, 10, 120, 0);
  l->SetColor(clWhite);
  l->Font().SetColor(clBlack);
  l->SetAlignment(taCenter);
  l->SetWordWrap(true);
  l->SetCaption("one two three four five six seven eight");
  TCanvas measure;
  measure.Font.Assign(l->Font());
  // The height of a line comes from the font and not from the text, so an empty string is enough
  // to measure it.
  const int lineH = measure.TextHeight("");
  ASSERT_EQ(l->Width(), 120);
  const int lines = l->Height() / lineH;
  // The division above rounds down, so this also proves that the height is a whole number of lines
  // with nothing left over.
  EXPECT_EQ(l->Height(), lines * lineH);
  EXPECT_GE(lines, 3);

  form->Repaint();
  const TBitmap& fr = form->Frame();
  for (int k = 0; k < lines; ++k) {
    // Start values that the first inked pixel replaces; a maxX still at -1 means that the line had
    // no ink.
    int minX = 1 << 30, maxX = -1;
    for (int y = l->Top() + k * lineH; y < l->Top() + (k + 1) * lineH; ++y)
      for (int x = 0; x < form->Width(); ++x)
        if ((fr.PixelAt(x, y) & 0xFFFFFF) != 0xFFFFFF && l->BoundsRect().Contains(x, y)) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
        }
    ASSERT_GE(maxX, 0) << "line " << k << " has ink";
    // The last column inside the label is Left + Width - 1. For a label from 20 to 139, ink from
    // 30 to 129 leaves 10 on both sides.
    const int leftGap = minX - l->Left(), rightGap = l->Left() + l->Width() - 1 - maxX;
    // A few pixels are allowed, since an odd remainder cannot be halved evenly and letters have
    // blank margins of their own.
    EXPECT_LE(std::abs(leftGap - rightGap), 3) << "line " << k;
  }

  l->SetWidth(60);
  EXPECT_GT(l->Height(), lines * lineH) << "narrower: more lines";
}

// ---- images

using LayerImageTest = LayerTest;

// The control follows its picture however the picture gets its size, by SetSize or by loading
// pixels, and its corner stays at 5,5.
TEST_F(LayerImageTest, AnAutoSizedImageTakesThePicturesSize) {
  TImage* img = Add<TImage>(form, 5, 5, 10, 10);
  img->SetAutoSize(true);
  img->Picture().SetSize(30, 20);
  EXPECT_EQ(img->BoundsRect(), Bounds(5, 5, 30, 20));
  std::vector<std::uint32_t> px(8 * 6, 0xFF00FF00u);
  img->Picture().LoadPixels(8, 6, px.data());
  EXPECT_EQ(img->BoundsRect(), Bounds(5, 5, 8, 6));

  TImage* fixed = Add<TImage>(form, 50, 5, 10, 10);
  fixed->Picture().SetSize(30, 20);
  EXPECT_EQ(fixed->BoundsRect(), Bounds(50, 5, 10, 10));
  // Without auto-sizing the two sizes are separate: the control stays 10 x 10, but its canvas
  // draws on the picture and so has the picture's 30 x 20.
  EXPECT_EQ(fixed->Canvas().ClipRect(), (TRect{0, 0, 30, 20}));
  TImage* blank = Add<TImage>(form, 100, 5, 12, 7);
  EXPECT_EQ(blank->Canvas().ClipRect(), (TRect{0, 0, 12, 7})) << "an empty picture takes the control's size";
}

// Unstretched, the 2 x 2 picture fills just four pixels at the corner of the 40 x 40 control.
// Stretched, each of its pixels becomes a block of 20 x 20, from 10 to 29 and from 30 to 49.
TEST_F(LayerImageTest, AnImageDrawsItsPicturePlainOrStretched) {
  form->SetColor(clWhite);
  TImage* img = Add<TImage>(form, 10, 10, 40, 40);
  Fill(img->Picture(), {{clRed, clGreen}, {clBlue, clYellow}});
  EXPECT_EQ(FramePixel(10, 10), clRed);
  EXPECT_EQ(FramePixel(11, 10), clGreen);
  EXPECT_EQ(FramePixel(11, 11), clYellow);
  EXPECT_EQ(FramePixel(12, 10), clWhite) << "beside the picture the form shows";

  img->SetStretch(true);
  // Two opposite corners of each block, so that a boundary off by one pixel shows up.
  const struct {
    int x, y;
    TColor c;
  } want[] = {{10, 10, clRed},  {29, 29, clRed},  {30, 10, clGreen},  {49, 29, clGreen},
              {10, 30, clBlue}, {29, 49, clBlue}, {30, 30, clYellow}, {49, 49, clYellow}};
  for (auto& w : want) EXPECT_EQ(FramePixel(w.x, w.y), w.c) << w.x << "," << w.y;

  // Drawing on the picture shows without being asked.
  img->Picture().Canvas().Brush.Color = clBlack;
  // Right and bottom are exclusive, so this paints the single pixel 0,0. Stretched, it covers 10
  // to 29 both ways, which includes 15,15.
  img->Picture().Canvas().FillRect({0, 0, 1, 1});
  Application->ProcessMessages();
  EXPECT_EQ(ShownPixel(15, 15), clBlack);
}

// Fuchsia stands at the bottom left and in the middle. Both must vanish, the reference pixel
// included, and the blue ones stay.
TEST_F(LayerImageTest, ATransparentImageLeavesOutTheColourOfItsBottomLeftPixel) {
  form->SetColor(clWhite);
  // The image and its picture both have the switch, and either one alone must be enough.
  const std::vector<std::function<void(TImage*)>> ways = {
      [](TImage* i) { i->SetTransparent(true); }, [](TImage* i) { i->Picture().SetTransparent(true); }};
  for (std::size_t k = 0; k < ways.size(); ++k) {
    SCOPED_TRACE(k);
    // Each way gets a new image 40 pixels further right, so the first, already transparent, does
    // not lie under the second.
    TImage* img = Add<TImage>(form, 10 + 40 * int(k), 10, 3, 3);
    Fill(img->Picture(),
         {{clBlue, clBlue, clBlue}, {clBlue, clFuchsia, clBlue}, {clFuchsia, clBlue, clBlue}});
    const int x = img->Left(), y = img->Top();
    EXPECT_EQ(FramePixel(x + 1, y + 1), clFuchsia) << "opaque first";
    ways[k](img);
    EXPECT_EQ(FramePixel(x + 1, y + 1), clWhite);
    EXPECT_EQ(FramePixel(x, y + 2), clWhite);
    EXPECT_EQ(FramePixel(x, y), clBlue);
    EXPECT_EQ(FramePixel(x + 2, y + 2), clBlue);
  }
}

// ---- edits

class LayerEditTest : public LayerTest {
 protected:
  // The base set-up comes first, as it provides the form that these controls go on. The edit sits
  // in a panel so that tests can block it through its parent. Client point 20,20 is in the edit,
  // 20,60 on the button.
  void SetUp() override {
    LayerTest::SetUp();
    panel = Add<TPanel>(form, 0, 0, 200, 40);
    edit = Add<TEdit>(panel, 10, 10, 150, 24);
    button = Add<TButton>(form, 10, 50, 80, 30);
  }
  TPanel* panel = nullptr;
  TEdit* edit = nullptr;
  TButton* button = nullptr;
};

// The platform's text input has to go on and off together with the edit's focus, whether a click
// or the program moves it.
TEST_F(LayerEditTest, TextComesInOnlyWhileTheEditHasTheFocus) {
  hb->Type("ab");
  Drain();
  EXPECT_EQ(edit->Text(), "");
  EXPECT_FALSE(hb->TextInput());

  hb->ClickClient(20, 20);
  Drain();
  EXPECT_TRUE(edit->Focused());
  EXPECT_TRUE(hb->TextInput());
  hb->Type("ab");
  Drain();
  EXPECT_EQ(edit->Text(), "ab");

  hb->ClickClient(20, 60);
  Drain();
  EXPECT_TRUE(button->Focused());
  EXPECT_FALSE(hb->TextInput());
  hb->Type("c");
  // Backspace goes to the focused button and must leave the edit's text alone.
  hb->Key(VK_BACK);
  Drain();
  EXPECT_EQ(edit->Text(), "ab");

  // The caret is still behind "ab" when the focus returns, so the next character is appended.
  edit->SetFocus();
  hb->Type("c");
  Drain();
  EXPECT_EQ(edit->Text(), "abc");
}

// The text is made of spaces, which leave no ink, so a black pixel at mid-height can only be the
// caret. It stands at x0 plus the width of the text before it.
TEST_F(LayerEditTest, TheCaretShowsWhileFocusedWhereTheTextIsEdited) {
  edit->Font().SetColor(clBlack);
  // One pixel inside the edit's left edge is where the caret stands before the first character.
  const int midY = edit->FormOrigin().y + edit->Height() / 2, x0 = edit->FormOrigin().x + 1;
  TCanvas measure;
  measure.Font.Assign(edit->Font());
  const int space = measure.TextWidth(" ");
  Application->ProcessMessages();
  EXPECT_EQ(ShownPixel(x0, midY), clWhite) << "no caret without the focus";

  edit->SetFocus();
  Application->ProcessMessages();
  EXPECT_EQ(ShownPixel(x0, midY), clBlack);
  hb->Type("   ");
  Drain();
  // The old place must be painted over when the caret moves, or two carets would show.
  EXPECT_EQ(ShownPixel(x0, midY), clWhite);
  EXPECT_EQ(ShownPixel(x0 + 3 * space, midY), clBlack);
  hb->Key(VK_LEFT);
  Drain();
  EXPECT_EQ(ShownPixel(x0 + 2 * space, midY), clBlack);
  EXPECT_EQ(ShownPixel(x0 + 3 * space, midY), clWhite);

  // A click puts the caret at the nearest character boundary.
  hb->ClickClient(x0 + space + space / 3, midY);
  Drain();
  EXPECT_EQ(edit->SelStart(), 1);
  // A click beyond the end of the text puts the caret behind the last character, here 3.
  hb->ClickClient(edit->FormOrigin().x + edit->Width() - 2, midY);
  Drain();
  EXPECT_EQ(edit->SelStart(), 3);

  button->SetFocus();
  Application->ProcessMessages();
  EXPECT_EQ(ShownPixel(x0 + 3 * space, midY), clWhite);
}

// A way to put the focused edit out of reach, by itself or through its panel.
struct LoseCase {
  const char* name;
  std::function<void(TPanel*, TEdit*)> act;
};

class LayerEditLoseFocusTest : public LayerEditTest, public ::testing::WithParamInterface<LoseCase> {};

// The focus must go during the call itself, as nothing is drained before it is checked. The edit
// does not get it back for the keys that follow.
TEST_P(LayerEditLoseFocusTest, AnEditThatCanTakeNoInputLosesTheFocus) {
  edit->SetFocus();
  edit->SetText("ab");
  GetParam().act(panel, edit);
  EXPECT_FALSE(edit->Focused());
  EXPECT_FALSE(hb->TextInput());
  hb->Type("x");
  // "x" and Backspace could cancel each other out and leave "ab" even in an edit that still
  // listened. Home and Delete would then take the "a", so a leftover focus cannot go unnoticed.
  hb->Key(VK_BACK);
  hb->Key(VK_HOME);
  hb->Key(VK_DELETE);
  Drain();
  EXPECT_EQ(edit->Text(), "ab");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LayerEditLoseFocusTest,
    ::testing::Values(LoseCase{"Hidden", [](TPanel*, TEdit* e) { e->Hide(); }},
                      LoseCase{"Disabled", [](TPanel*, TEdit* e) { e->SetEnabled(false); }},
                      LoseCase{"ParentHidden", [](TPanel* p, TEdit*) { p->Hide(); }},
                      LoseCase{"ParentDisabled", [](TPanel* p, TEdit*) { p->SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One piece of input: a key, or text to type when there is no key. With a key, `text` is not used.
struct Step {
  int vk;  // 0: type `text`
  const char* text;
};

// The input for an edit that starts with "ABCD", and the text and caret it must end with. The
// caret is the number of characters before it.
struct EditingCase {
  std::vector<Step> steps;
  const char* text;
  int caret;
  friend void PrintTo(const EditingCase& c, std::ostream* os) { *os << "to " << c.text; }
};

class LayerEditKeysTest : public LayerEditTest, public ::testing::WithParamInterface<EditingCase> {};

TEST_P(LayerEditKeysTest, TheCaretMovesAndTheTextChangesWithTheKeys) {
  // Setting the text leaves the caret at its end: the case that just types "ef" gets "ABCDef".
  edit->SetText("ABCD");
  edit->SetFocus();
  for (const Step& s : GetParam().steps)
    if (s.vk)
      hb->Key(s.vk);
    else
      hb->Type(s.text);
  Drain();
  EXPECT_EQ(edit->Text(), GetParam().text);
  EXPECT_EQ(edit->SelStart(), GetParam().caret);
}

// Moves and deletions stop at the ends of the text without an error. Two Lefts take the caret from
// 4 to 2; Delete then removes the C after it and Backspace the B before it, which leaves "AD" with
// the caret at 1.
INSTANTIATE_TEST_SUITE_P(
    Steps, LayerEditKeysTest,
    ::testing::Values(
        EditingCase{{{0, "ef"}}, "ABCDef", 6}, EditingCase{{{VK_BACK, ""}}, "ABC", 3},
        EditingCase{{{VK_HOME, ""}, {VK_DELETE, ""}}, "BCD", 0},
        EditingCase{{{VK_HOME, ""}, {VK_BACK, ""}}, "ABCD", 0}, EditingCase{{{VK_DELETE, ""}}, "ABCD", 4},
        EditingCase{{{VK_LEFT, ""}, {VK_LEFT, ""}, {0, "x"}}, "ABxCD", 3},
        EditingCase{{{VK_LEFT, ""}, {VK_LEFT, ""}, {VK_DELETE, ""}, {VK_BACK, ""}}, "AD", 1},
        EditingCase{{{VK_HOME, ""}, {0, "12"}}, "12ABCD", 2},
        EditingCase{{{VK_HOME, ""}, {VK_RIGHT, ""}, {VK_END, ""}, {VK_RIGHT, ""}}, "ABCD", 4},
        EditingCase{{{VK_LEFT, ""}, {VK_LEFT, ""}, {VK_LEFT, ""}, {VK_LEFT, ""}, {VK_LEFT, ""}}, "ABCD", 0}));

// A `maxLength` of 0 means no limit.
struct CaseCase {
  TEditCharCase charCase;
  int maxLength;
  const char* typed;
  const char* text;
  friend void PrintTo(const CaseCase& c, std::ostream* os) { *os << c.typed; }
};

class LayerEditCaseTest : public LayerEditTest, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(LayerEditCaseTest, TypingFollowsTheCaseAndTheLengthLimit) {
  edit->SetCharCase(GetParam().charCase);
  edit->SetMaxLength(GetParam().maxLength);
  edit->SetFocus();
  hb->Type(GetParam().typed);
  Drain();
  EXPECT_EQ(edit->Text(), GetParam().text);
}

// The limit counts characters and not bytes: "xäyzw" cut to 4 keeps "XÄYZ", although the umlaut
// takes two bytes in UTF-8. What comes in beyond the limit is dropped and the text before it
// stays.
INSTANTIATE_TEST_SUITE_P(Rules, LayerEditCaseTest,
                         ::testing::Values(CaseCase{ecUpperCase, 0, "abcäöüéßÿ1", "ABCÄÖÜÉßŸ1"},
                                           // Beyond Latin-1: Cyrillic, Greek, Armenian, a digraph, the
                                           // dotless i, the long s; signs and capitals stay.
                                           CaseCase{ecUpperCase, 0, "жαֆǆıſ€Ж", "ЖΑՖǄIS€Ж"},
                                           CaseCase{ecNormal, 0, "aÄö", "aÄö"},
                                           CaseCase{ecNormal, 3, "abcd", "abc"},
                                           CaseCase{ecUpperCase, 4, "xäyzw", "XÄYZ"}));

// The first two paste. Insert without Shift is there to show that it does nothing.
enum class PasteKey { CtrlV, ShiftInsert, PlainInsert };

// `before` and `caret` are the state before the key, `after` and `caretAfter` the state it must
// lead to. The caret moves on by the number of characters that went in.
struct PasteCase {
  const char* clipboard;
  TEditCharCase charCase;
  int maxLength;
  const char* before;
  int caret;
  PasteKey key;
  const char* after;
  int caretAfter;
  friend void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.clipboard << " into " << c.before; }
};

class LayerEditPasteTest : public LayerEditTest, public ::testing::WithParamInterface<PasteCase> {};

// Pasted text obeys the same case and length rules as typed text, and it goes in at the caret
// instead of replacing the text.
TEST_P(LayerEditPasteTest, PastingInsertsAtTheCaretWithinTheRules) {
  const PasteCase& p = GetParam();
  edit->SetText(p.before);
  edit->SetCharCase(p.charCase);
  edit->SetMaxLength(p.maxLength);
  // The caret is placed before the edit takes the focus, so this also relies on SetFocus leaving
  // it where it is.
  edit->SetSelStart(p.caret);
  edit->SetFocus();
  hb->SetClipboard(p.clipboard);
  if (p.key == PasteKey::CtrlV) hb->Key('V', ssCtrl);
  if (p.key == PasteKey::ShiftInsert) hb->Key(VK_INSERT, ssShift);
  if (p.key == PasteKey::PlainInsert) hb->Key(VK_INSERT);
  Drain();
  EXPECT_EQ(edit->Text(), p.after);
  EXPECT_EQ(edit->SelStart(), p.caretAfter);
}

// With a limit of 5, "ABC" has room for two more, so "xyz" goes in as "XY" and the caret moves
// from 1 to 3. A full edit takes nothing and keeps its caret. Of several lines just the first is
// pasted.
INSTANTIATE_TEST_SUITE_P(
    Clipboards, LayerEditPasteTest,
    ::testing::Values(PasteCase{"xy", ecNormal, 0, "AB", 1, PasteKey::CtrlV, "AxyB", 3},
                      PasteCase{"xy", ecUpperCase, 0, "AB", 1, PasteKey::ShiftInsert, "AXYB", 3},
                      PasteCase{"äb", ecUpperCase, 0, "", 0, PasteKey::CtrlV, "ÄB", 2},
                      PasteCase{"xyz", ecUpperCase, 5, "ABC", 1, PasteKey::CtrlV, "AXYBC", 3},
                      PasteCase{"xy", ecNormal, 5, "ABCDE", 2, PasteKey::CtrlV, "ABCDE", 2},
                      PasteCase{"one\ntwo", ecNormal, 0, "", 0, PasteKey::ShiftInsert, "one", 3},
                      PasteCase{"xy", ecNormal, 0, "AB", 1, PasteKey::PlainInsert, "AB", 1}));

TEST_F(LayerEditTest, OnChangeFollowsEveryChangeAndOnlyChanges) {
  std::vector<std::string> seen;
  // The handler reads the text itself, so the entries also show that the change is already made
  // when it runs.
  edit->OnChange = [&](TObject*) { seen.push_back(edit->Text()); };
  edit->SetFocus();
  hb->SetClipboard("q");
  hb->Type("ab");
  hb->Key(VK_BACK);
  hb->Key(VK_DELETE);  // at the end: nothing
  hb->Key(VK_HOME);
  hb->Key(VK_DELETE);
  hb->Key('V', ssCtrl);
  hb->Key(VK_LEFT);
  Drain();
  // The edit already holds "q" from the paste, so this must stay silent; the "r" after it is a
  // real change.
  edit->SetText("q");
  edit->SetText("r");
  // Typed "a" and "b", then Backspace, Delete at the start, the paste and the last SetText give
  // one entry each. Home, Left and the Delete at the end give none.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "a", "", "q", "r"}));
}

// The key comes by reference, and setting it to 0 drops it. The "b" sees "a" and not "aq", which
// shows that the "q" did not go in even for a moment.
TEST_F(LayerEditTest, OnKeyPressSeesACharacterBeforeItGoesInAndCanSwallowIt) {
  std::vector<std::string> before;
  edit->OnKeyPress = [&](TObject*, TChar& k) {
    before.push_back(edit->Text());
    if (k == 'q') k = 0;
  };
  edit->SetFocus();
  hb->Type("aqb");
  Drain();
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_EQ(before, (std::vector<std::string>{"", "a", "a"}));
}

// ---- buttons

class LayerButtonTest : public LayerTest {
 protected:
  // The button covers 50 to 129 across and 50 to 79 down; the tests take 60,60 as a point on it
  // and 20,20 as one beside it.
  void SetUp() override {
    LayerTest::SetUp();
    button = Add<TButton>(form, 50, 50, 80, 30);
    button->SetCaption("OK");
    button->OnClick = [this](TObject*) { ++clicks; };
    button->OnMouseEnter = [this](TObject*) { ++enters; };
    button->OnMouseLeave = [this](TObject*) { ++leaves; };
  }
  TButton* button = nullptr;
  // They start at 0 for each test, as the framework builds a new fixture every time. Cases looped
  // inside one test have to reset them.
  int clicks = 0, enters = 0, leaves = 0;
};

// `script` plays the mouse, and `focused` says whether the button has the focus afterwards, which
// does not depend on the click.
struct MouseCase {
  const char* name;
  std::function<void(plat::HeadlessBackend&)> script;
  int clicks;
  bool focused;
};

class LayerButtonMouseTest : public LayerButtonTest, public ::testing::WithParamInterface<MouseCase> {};

// The focus comes with the left press, the click with the release. A press on the button that ends
// elsewhere therefore focuses it without a click.
TEST_P(LayerButtonMouseTest, AClickIsAPressAndAReleaseOnTheButton) {
  GetParam().script(*hb);
  Drain();
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(button->Focused(), GetParam().focused);
}

// What counts is where the left button goes down and where it comes up: leaving and coming back in
// between still clicks, while a press begun beside the button does nothing, even if it ends on it.
INSTANTIATE_TEST_SUITE_P(
    Ways, LayerButtonMouseTest,
    ::testing::Values(MouseCase{"OnIt", [](plat::HeadlessBackend& b) { b.ClickClient(60, 60); }, 1, true},
                      MouseCase{"ReleasedBeside",
                                [](plat::HeadlessBackend& b) {
                                  b.MoveToClient(60, 60);
                                  b.Press();
                                  b.MoveToClient(20, 20);
                                  b.Release();
                                },
                                0, true},
                      MouseCase{"ReleasedOutsideTheWindow",
                                [](plat::HeadlessBackend& b) {
                                  b.MoveToClient(60, 60);
                                  b.Press();
                                  b.MoveTo(1000, 900);
                                  b.Release();
                                },
                                0, true},
                      MouseCase{"BackOnItBeforeRelease",
                                [](plat::HeadlessBackend& b) {
                                  b.MoveToClient(60, 60);
                                  b.Press();
                                  b.MoveToClient(20, 20);
                                  b.MoveToClient(70, 65);
                                  b.Release();
                                },
                                1, true},
                      MouseCase{"PressedBeside",
                                [](plat::HeadlessBackend& b) {
                                  b.MoveToClient(20, 20);
                                  b.Press();
                                  b.MoveToClient(60, 60);
                                  b.Release();
                                },
                                0, false},
                      MouseCase{"RightButton",
                                [](plat::HeadlessBackend& b) { b.ClickClient(60, 60, mbRight); }, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same keys are tried with and without the focus. A letter must not click even a focused
// button.
TEST_F(LayerButtonTest, SpaceAndEnterClickTheFocusedButtonOnly) {
  const struct {
    int key;
    bool focus;
    int clicks;
  } cases[] = {
      {VK_SPACE, true, 1}, {VK_RETURN, true, 1}, {'A', true, 0}, {VK_SPACE, false, 0}, {VK_RETURN, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Passing null takes the focus from the button, so that the previous case cannot lend it to
    // the next.
    form->SetActiveControl(c.focus ? button : nullptr);
    clicks = 0;
    hb->Key(c.key);
    Drain();
    EXPECT_EQ(clicks, c.clicks);
  }
}

// The second move stays on the button, so it must not count as another enter.
TEST_F(LayerButtonTest, EnterAndLeaveComeOncePerCrossing) {
  hb->MoveToClient(60, 60);
  hb->MoveToClient(70, 70);
  Drain();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 0);
  hb->MoveToClient(10, 10);
  Drain();
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
}

// Disabling takes the focus at once. The mouse and the keyboard are both tried while it is off,
// and a click works again as soon as it is enabled.
TEST_F(LayerButtonTest, ADisabledButtonGivesUpTheFocusAndIsNotClicked) {
  button->SetFocus();
  button->SetEnabled(false);
  EXPECT_FALSE(button->Focused());
  hb->ClickClient(60, 60);
  hb->Key(VK_SPACE);
  Drain();
  EXPECT_EQ(clicks, 0);
  button->SetEnabled(true);
  hb->ClickClient(60, 60);
  Drain();
  EXPECT_EQ(clicks, 1);
}
