// Tests of the radio dot: its pictures and tints, the group rules, its size, and how it looks and
// answers clicks on a real form (headless). Sections: pictures, size, checking and groups, on the form.
#include "controls/radio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/headless/headless_backend.h"

namespace {

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}
constexpr std::uint32_t Hex(std::uint32_t rrggbb) { return 0xFF000000u | rrggbb; }
constexpr std::uint32_t Grey(int v) { return Rgb(v, v, v); }

constexpr std::uint32_t kYellow = Hex(0xFFFF00);
constexpr std::uint32_t kBlack = Grey(0);

struct Cell {
  int row, col;
};

// The eight pixels where the bezel meets its surround.
constexpr Cell kEdges[] = {{0, 3}, {0, 8}, {3, 0}, {3, 11}, {8, 0}, {8, 11}, {11, 3}, {11, 8}};

class RadioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication(std::make_unique<plat::HeadlessBackend>());
    form = Application->CreateForm<TForm>();
    form->SetClientWidth(120);
    form->SetClientHeight(60);
  }
  void TearDown() override { DoneApplication(); }

  TRadio* NewRadio(int left = 0, int top = 0, std::uint16_t group = 0) {
    TRadio* r = Create<TRadio>(form);
    r->SetParent(form);
    r->SetBounds(left, top, 12, 12);
    r->SetGroupIndex(group);
    return r;
  }

  // Counts OnChange per control, and logs OnChange and OnClick in the order they come.
  void Watch(TRadio* r, const std::string& name) {
    r->OnChange = [this, r, name](TObject* s) {
      EXPECT_EQ(s, r);
      ++changes[r];
      log.push_back(name + ".change");
    };
    r->OnClick = [this, name](TObject*) { log.push_back(name + ".click"); };
  }

  void ShowForm() {
    Application->MainForm()->Show();
    Application->ProcessMessages();
  }

  void ClickAt(int x, int y) {
    auto& hb = static_cast<plat::HeadlessBackend&>(Application->Backend());
    hb.ClickClient(x, y);
    Application->ProcessMessages();
  }

  std::uint32_t FramePx(int x, int y) const { return form->Frame().PixelAt(x, y); }

  TForm* form = nullptr;
  std::map<TRadio*, int> changes;
  std::vector<std::string> log;
};

// ---- pictures

TEST_F(RadioTest, PicturesAreTheTablesInRedGreenBlue) {
  TRadio* r = NewRadio();
  r->SetEnabled(false);  // the point in its table greys
  struct Px {
    int row, col;
    std::uint32_t px;
  };
  // Non-grey bezel pixels catch a swapped byte order; the rest catch a shifted row or column.
  const Px bezel[] = {{0, 0, kYellow},        {0, 4, Hex(0x717272)},  {4, 0, Hex(0x737373)},
                      {6, 11, Hex(0x888989)}, {11, 7, Hex(0x737373)}, {7, 0, Hex(0x747575)},
                      {3, 4, Hex(0xBDC2C7)},  {2, 4, Hex(0xC6C9CD)},  {5, 6, Hex(0xE4E4E5)},
                      {9, 3, Hex(0xF0F0F1)},  {11, 11, kYellow},      {3, 0, Hex(0xB9BABA)}};
  for (const Px& p : bezel)
    EXPECT_EQ(r->Bezel().PixelAt(p.col, p.row), p.px) << "bezel row " << p.row << " col " << p.col;
  const Px point[] = {{0, 0, kBlack},    {0, 2, Grey(215)}, {2, 2, Grey(255)},
                      {3, 1, Grey(146)}, {5, 6, Grey(133)}, {6, 5, Grey(132)},
                      {6, 6, Grey(206)}, {7, 3, Grey(198)}, {7, 7, kBlack}};
  for (const Px& p : point)
    EXPECT_EQ(r->Point().PixelAt(p.col, p.row), p.px) << "point row " << p.row << " col " << p.col;

  EXPECT_EQ(r->Bezel().Width(), 12);
  EXPECT_EQ(r->Point().Width(), 8);
  EXPECT_TRUE(r->Bezel().Transparent());
  EXPECT_TRUE(r->Point().Transparent());
  EXPECT_EQ(r->Bezel().TransparentColor(), clYellow);
  EXPECT_EQ(r->Point().TransparentColor(), clBlack);
}

TEST_F(RadioTest, NewControlIsCheckedBrightBlueAloneAndUnlocked) {
  TRadio* r = NewRadio();
  EXPECT_TRUE(r->Checked());
  EXPECT_EQ(r->PointColor(), trcBlue);
  EXPECT_TRUE(r->BrightGround());
  EXPECT_EQ(r->GroupIndex(), 0);
  EXPECT_FALSE(r->GroupLock());
  EXPECT_EQ(r->Point().PixelAt(2, 2), Rgb(140, 150, 255));
}

// One control walks through every colour: a tint that built on the previous one would show.
TEST_F(RadioTest, EachColourTintsTheGreyTableAndTruncates) {
  struct Case {
    TRadioColor c;
    std::uint32_t full, dark;  // the point's grey 255 at x 2, y 2 and grey 146 at x 1, y 3
  };
  const Case cases[] = {
      {trcOrange, Rgb(252, 185, 0), Rgb(144, 105, 0)},
      {trcRed, Rgb(255, 135, 135), Rgb(146, 77, 77)},
      {trcBlue, Rgb(140, 150, 255), Rgb(80, 85, 146)},
      {trcGreen, Rgb(140, 250, 140), Rgb(80, 143, 80)},
      {trcYellow, Rgb(255, 255, 30), Rgb(146, 146, 17)},
      {trcFuchsia, Rgb(255, 150, 255), Rgb(146, 85, 146)},
      {trcFuchsia, Rgb(255, 150, 255), Rgb(146, 85, 146)},  // the same colour again
      {static_cast<TRadioColor>(6), Rgb(140, 150, 255), Rgb(80, 85, 146)},
      {static_cast<TRadioColor>(255), Rgb(140, 150, 255), Rgb(80, 85, 146)},
  };
  TRadio* r = NewRadio();
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.c));
    r->SetPointColor(k.c);
    EXPECT_EQ(r->PointColor(), k.c);
    EXPECT_EQ(r->Point().PixelAt(2, 2), k.full);
    EXPECT_EQ(r->Point().PixelAt(1, 3), k.dark);
    EXPECT_EQ(r->Point().PixelAt(0, 0), kBlack);
    EXPECT_EQ(r->Point().TransparentColor(), clBlack);
  }
}

TEST_F(RadioTest, DisabledPointIsGreyAndTheTintReturnsWhenEnabled) {
  TRadio* r = NewRadio();
  r->SetPointColor(trcOrange);
  r->SetEnabled(false);
  EXPECT_EQ(r->Point().PixelAt(2, 2), Grey(255));
  EXPECT_EQ(r->Point().PixelAt(1, 3), Grey(146));

  // A colour chosen while disabled is kept for later but not shown.
  r->SetPointColor(trcRed);
  EXPECT_EQ(r->PointColor(), trcRed);
  EXPECT_EQ(r->Point().PixelAt(1, 3), Grey(146));

  r->SetEnabled(true);
  EXPECT_EQ(r->Point().PixelAt(1, 3), Rgb(146, 77, 77));
  r->SetEnabled(true);  // enabling again re-tints from the table, not from the tint
  EXPECT_EQ(r->Point().PixelAt(1, 3), Rgb(146, 77, 77));
  EXPECT_TRUE(r->Checked());
}

TEST_F(RadioTest, BrightGroundSetsTheEightEdgesOfThisControlOnly) {
  TRadio* a = NewRadio(0, 0);
  TRadio* b = NewRadio(20, 0);
  auto edges = [](const TRadio* r, std::uint32_t want) {
    for (const Cell& e : kEdges)
      EXPECT_EQ(r->Bezel().PixelAt(e.col, e.row), want) << "edge row " << e.row << " col " << e.col;
  };
  edges(a, Hex(0xB9BABA));  // the table's own bright edge

  a->SetBrightGround(false);
  EXPECT_FALSE(a->BrightGround());
  edges(a, Grey(113));
  // Neighbours of the edges, one of them the same grey as an edge, stay as the table has them.
  EXPECT_EQ(a->Bezel().PixelAt(1, 3), Hex(0xB9BABA));
  EXPECT_EQ(a->Bezel().PixelAt(4, 0), Hex(0x717272));
  EXPECT_EQ(a->Bezel().PixelAt(10, 8), Hex(0xBABBBB));
  EXPECT_EQ(a->Bezel().PixelAt(0, 11), kYellow);

  edges(b, Hex(0xB9BABA));
  edges(NewRadio(40, 0), Hex(0xB9BABA));

  a->SetBrightGround(true);
  EXPECT_TRUE(a->BrightGround());
  edges(a, Grey(185));
  edges(b, Hex(0xB9BABA));
}

// ---- size

TEST_F(RadioTest, AlwaysTwelveByTwelveWhereverItIsPut) {
  TRadio* r = Create<TRadio>(form);
  EXPECT_EQ(r->Width(), 12);
  EXPECT_EQ(r->Height(), 12);
  struct Request {
    int l, t, w, h;
  };
  const Request requests[] = {{5, 7, 30, 40}, {5, 7, 0, 0}, {9, 2, -3, 12}, {9, 2, 12, 1}, {0, 0, 13, 11}};
  for (const Request& q : requests) {
    r->SetBounds(q.l, q.t, q.w, q.h);
    EXPECT_EQ(r->BoundsRect(), Bounds(q.l, q.t, 12, 12)) << q.w << " x " << q.h;
  }
  r->SetWidth(100);
  r->SetHeight(3);
  r->SetLeft(50);
  EXPECT_EQ(r->BoundsRect(), Bounds(50, 0, 12, 12));
}

// ---- checking and groups

TEST_F(RadioTest, NotifiesOnlyRealChanges) {
  TRadio* r = NewRadio();
  Watch(r, "r");
  r->SetChecked(true);
  EXPECT_EQ(changes[r], 0);
  r->SetChecked(false);
  EXPECT_FALSE(r->Checked());
  r->SetChecked(false);
  EXPECT_EQ(changes[r], 1);
  r->SetChecked(true);
  EXPECT_EQ(changes[r], 2);
}

TEST_F(RadioTest, GroupZeroControlsAreIndependentAndIgnoreTheLock) {
  TRadio* a = NewRadio(0, 0);
  TRadio* b = NewRadio(20, 0);
  a->SetGroupLock(true);
  a->SetChecked(false);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  a->SetChecked(true);
  EXPECT_TRUE(b->Checked());
  a->Click();
  a->Click();
  a->Click();
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
}

TEST_F(RadioTest, CheckingAMemberSilentlyUnchecksTheOthersOfItsGroupOnly) {
  TRadio* a = NewRadio(0, 0, 1);
  TRadio* b = NewRadio(20, 0, 1);
  TRadio* c = NewRadio(40, 0, 1);
  TRadio* other = NewRadio(60, 0, 2);
  TRadio* loose = NewRadio(80, 0, 0);
  EXPECT_FALSE(a->Checked());  // each newcomer unchecked the earlier members when it joined
  EXPECT_FALSE(b->Checked());
  EXPECT_TRUE(c->Checked());
  for (TRadio* r : {a, b, c, other, loose}) Watch(r, "x");

  b->OnChange = [&](TObject*) {
    ++changes[b];
    EXPECT_FALSE(c->Checked()) << "the peers are unchecked before the checked one notifies";
  };
  b->SetChecked(true);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_FALSE(c->Checked());
  EXPECT_TRUE(other->Checked());
  EXPECT_TRUE(loose->Checked());
  EXPECT_EQ(changes[b], 1);
  EXPECT_EQ(changes[c], 0);
  EXPECT_EQ(changes[a] + changes[other] + changes[loose], 0);

  // Once the group rule is done, c notifies again for its own changes.
  c->SetChecked(true);
  EXPECT_EQ(changes[c], 1);
  EXPECT_EQ(changes[b], 1);
}

TEST_F(RadioTest, LockedGroupKeepsItsCheckedMember) {
  TRadio* a = NewRadio(0, 0, 3);
  TRadio* b = NewRadio(20, 0, 3);
  a->SetChecked(true);
  a->SetGroupLock(true);
  b->SetGroupLock(true);
  Watch(a, "a");
  Watch(b, "b");

  a->SetChecked(false);
  a->Click();
  EXPECT_TRUE(a->Checked());
  EXPECT_EQ(log, (std::vector<std::string>{"a.click"}));

  b->Click();
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_EQ(log, (std::vector<std::string>{"a.click", "b.change", "b.click"}));

  // The lock overridden for a while unchecking a still holds for it afterwards.
  a->SetChecked(true);
  EXPECT_EQ(changes[a], 1);
  a->SetChecked(false);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
}

TEST_F(RadioTest, UnlockedGroupCanBeLeftWithoutACheckedMember) {
  TRadio* a = NewRadio(0, 0, 4);
  TRadio* b = NewRadio(20, 0, 4);
  ASSERT_TRUE(b->Checked());
  b->Click();
  EXPECT_FALSE(a->Checked());
  EXPECT_FALSE(b->Checked());
}

TEST_F(RadioTest, JoiningAGroupCheckedUnchecksItsMembersSilently) {
  TRadio* a = NewRadio(0, 0, 5);
  a->SetGroupLock(true);
  TRadio* b = NewRadio(20, 0);
  TRadio* c = NewRadio(40, 0);
  c->SetChecked(false);
  for (TRadio* r : {a, b, c}) Watch(r, "x");

  c->SetGroupIndex(5);  // unchecked: nothing to do
  EXPECT_TRUE(a->Checked());
  b->SetGroupIndex(5);  // checked: wins over the lock
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  EXPECT_FALSE(c->Checked());
  b->SetGroupIndex(0);  // leaving to group 0 touches no one
  a->SetChecked(true);
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(changes[a], 1);  // only the assignment above
  EXPECT_EQ(changes[b] + changes[c], 0);
}

// Peers are the radios of the same owner, whatever their parent, subclasses included.
TEST_F(RadioTest, GroupIsTheOwnersRadios) {
  struct TBigRadio : TRadio {
    using TRadio::TRadio;
  };
  TPanel* panel = Create<TPanel>(form);
  panel->SetParent(form);
  panel->SetBounds(0, 30, 100, 30);
  TRadio* a = NewRadio(0, 0, 6);
  TRadio* onPanel = Create<TRadio>(form);
  onPanel->SetParent(panel);
  TRadio* derived = Create<TBigRadio>(form);
  TRadio* foreign = Create<TRadio>(panel);  // owned by the panel, shown on the form
  foreign->SetParent(form);
  for (TRadio* r : {onPanel, derived, foreign}) r->SetGroupIndex(6);
  auto orphan = std::make_unique<TRadio>(nullptr);
  orphan->SetGroupIndex(6);

  a->SetChecked(true);
  EXPECT_FALSE(onPanel->Checked());
  EXPECT_FALSE(derived->Checked());
  EXPECT_TRUE(foreign->Checked());
  EXPECT_TRUE(orphan->Checked());
  orphan->SetChecked(false);
  orphan->SetChecked(true);
  EXPECT_TRUE(a->Checked());
}

// ---- on the form

TEST_F(RadioTest, ClickThroughTheFormTogglesThenFiresOnClick) {
  TRadio* r = NewRadio(30, 20);
  Watch(r, "r");
  ShowForm();
  ClickAt(35, 25);
  EXPECT_FALSE(r->Checked());
  EXPECT_EQ(log, (std::vector<std::string>{"r.change", "r.click"}));
  ClickAt(30, 31);  // bottom-left corner: the surround still belongs to the control
  EXPECT_TRUE(r->Checked());
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(RadioTest, DisabledControlGetsNoClick) {
  TRadio* r = NewRadio(30, 20);
  Watch(r, "r");
  r->SetEnabled(false);
  ShowForm();
  ClickAt(35, 25);
  EXPECT_TRUE(r->Checked());
  EXPECT_TRUE(log.empty());
}

TEST_F(RadioTest, FrameShowsBezelAndPointButNeverTheSurround) {
  form->SetColor(RGB(10, 90, 40));
  TRadio* r = NewRadio(30, 20);
  ShowForm();
  const std::uint32_t ground = Rgb(10, 90, 40);
  auto noYellow = [&] {
    for (int y = 20; y < 32; ++y)
      for (int x = 30; x < 42; ++x) EXPECT_NE(FramePx(x, y), kYellow) << x << ", " << y;
  };
  EXPECT_EQ(FramePx(30, 20), ground);              // surround
  EXPECT_EQ(FramePx(34, 20), Hex(0x717272));       // bezel
  EXPECT_EQ(FramePx(32, 22), Hex(0xC3C3C3));       // the point's black corner shows the bezel
  EXPECT_EQ(FramePx(34, 24), Rgb(140, 150, 255));  // point
  noYellow();

  // Unchecking repaints at once, without waiting for the message loop.
  r->SetChecked(false);
  EXPECT_EQ(FramePx(34, 24), Hex(0xCBCFD5));
  noYellow();

  r->SetChecked(true);
  r->SetEnabled(false);
  r->SetBrightGround(false);
  Application->ProcessMessages();
  EXPECT_EQ(FramePx(34, 24), Grey(255));
  EXPECT_EQ(FramePx(33, 20), Grey(113));
}

}  // namespace
