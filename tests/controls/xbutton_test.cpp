// Tests of the shaded push button on a real form (headless): its colour tables and gradient, its looks,
// the caption, the events that switch the looks, and that it still clicks like the layer's push button.
// Sections: colours, gradient, looks, caption, events, setters and composition.
#include "controls/xbutton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "support/headless.h"

namespace {

constexpr TColor Grey(int v) { return RGB(v, v, v); }

constexpr TXArray kWhite{255, 255, 255};

// The standard frame row: top line, rectangle and bottom line of each frame.
constexpr TColor kFocusTop = 0xF0D8B8, kFocusRect = 0xECBEA0, kFocusBottom = 0xEE8269;
constexpr TColor kCaptureTop = 0xCFF0FF, kCaptureRect = 0x71CEFC, kCaptureBottom = 0x0097E5;

using Mask = std::set<std::pair<int, int>>;

int FloorHalf(int v) { return int(std::floor(v / 2.0)); }

// The black pixels inside the outline: where a black caption has full cover, whatever lay beneath.
Mask BlackOf(const TBitmap& bm) {
  Mask m;
  for (int y = 1; y < bm.Height() - 1; ++y)
    for (int x = 1; x < bm.Width() - 1; ++x)
      if (PixelToColor(bm.PixelAt(x, y)) == clBlack) m.insert({x, y});
  return m;
}

// Where the button puts the caption's cell: centred, upright or reading upwards.
TPoint Centre(const TFont& font, const std::string& s, int w, int h, bool upward) {
  TBitmap probe(1, 1);
  probe.Canvas().Font.Assign(font);
  TPoint e = probe.Canvas().TextExtent(s);
  if (!upward) return {FloorHalf(w - e.x), FloorHalf(h - e.y)};
  return {FloorHalf(w - e.y), h - FloorHalf(h - e.x)};
}

// Draws `s` as a caption is drawn, without a background.
void Write(TBitmap& bm, const TFont& font, const std::string& s, TPoint at, TColor colour,
           bool upward = false) {
  TCanvas& c = bm.Canvas();
  c.Font.Assign(font);
  c.Font.SetOrientation(upward ? 900 : 0);
  c.Font.SetColor(colour);
  c.Brush.Style = bsClear;
  c.TextOut(at.x, at.y, s);
}

// "" when the pictures agree inside the outline (drawn last, over the caption), else the first difference.
std::string Differ(const TBitmap& got, const TBitmap& want) {
  if (got.Width() != want.Width() || got.Height() != want.Height()) return "size";
  for (int y = 1; y < got.Height() - 1; ++y)
    for (int x = 1; x < got.Width() - 1; ++x)
      if ((got.PixelAt(x, y) ^ want.PixelAt(x, y)) & 0xFFFFFF)
        return std::to_string(x) + ", " + std::to_string(y);
  return "";
}

enum class Look { Plain, Pressed, Hover, Focus, Disabled, Other };

const char* Name(Look l) {
  switch (l) {
    case Look::Plain: return "plain";
    case Look::Pressed: return "pressed";
    case Look::Hover: return "capture frame";
    case Look::Focus: return "focus frame";
    case Look::Disabled: return "disabled";
    case Look::Other: break;
  }
  return "other";
}

class XButtonTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    form = Application->CreateForm<TForm>();
    form->SetClientWidth(240);
    form->SetClientHeight(160);
    form->SetColor(RGB(10, 90, 40));
  }

  TXButton* Add(const std::string& caption = "", int left = 20, int top = 20) {
    TXButton* b = Create<TXButton>(form);
    b->SetParent(form);
    b->SetLeft(left);
    b->SetTop(top);
    b->SetColor(kButtonBack);
    b->SetCaption(caption);
    return b;
  }

  void ShowForm() {
    form->Show();
    Application->ProcessMessages();
  }

  // A pixel of the button as the window shows it now.
  TColor Px(const TXButton* b, int x, int y) const {
    return PixelToColor(form->Frame().PixelAt(b->Left() + x, b->Top() + y));
  }
  // The button's pixels as the window shows them.
  void Grab(const TXButton* b, TBitmap& bm) const {
    std::vector<std::uint32_t> px;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) px.push_back(form->Frame().PixelAt(b->Left() + x, b->Top() + y));
    bm.LoadPixels(b->Width(), b->Height(), px.data());
  }
  Mask Black(const TXButton* b) const {
    TBitmap bm;
    Grab(b, bm);
    return BlackOf(bm);
  }
  // The button as it shows now, against its bare look (grabbed before) with `s` written on it.
  std::string AgainstBare(const TXButton* b, const TBitmap& bare, const std::string& s, TPoint at,
                          bool upward = false) const {
    TBitmap got, want;
    Grab(b, got);
    want.Assign(bare);
    Write(want, b->Font(), s, at, b->Font().Color(), upward);
    return Differ(got, want);
  }

  // Row 0 is the outline, row 1 in the middle tells the decoration apart.
  Look LookOf(const TXButton* b) const {
    const int w = b->Width(), h = b->Height();
    TColor outline = Px(b, w / 2, 0), mark = Px(b, w / 2, 1);
    if (outline == clGray) return Look::Disabled;
    if (outline != kButtonOutline) return Look::Other;
    if (mark == clWhite) return Look::Pressed;
    if (mark == kCaptureTop) return Look::Hover;
    if (mark == kFocusTop) return Look::Focus;
    return Px(b, 1, h / 2) == clWhite ? Look::Plain : Look::Other;
  }

  // Holds the left button down on `b`, pointer inside.
  void Hold(const TXButton* b) {
    hb->MoveToClient(b->Left() + 5, b->Top() + 5);
    hb->Press();
    Drain();
  }

  TForm* form = nullptr;
};

// ---- colours

TEST_F(XButtonTest, NewButtonIsGreyWithBothFramesAndStandardFrameColours) {
  TXButton* b = Add();
  EXPECT_EQ(b->Width(), 75);
  EXPECT_EQ(b->Height(), 25);
  EXPECT_EQ(b->MinWidth(), 10);
  EXPECT_EQ(b->MinHeight(), 10);
  EXPECT_EQ(b->Shading(), xbtnGray);
  EXPECT_EQ(b->Kind(), xbtnHorizontal);
  EXPECT_TRUE(b->FocusFrame());
  EXPECT_TRUE(b->CaptureFrame());
  EXPECT_TRUE(b->TextMoving());
  EXPECT_TRUE(b->DefaultFrames());
  EXPECT_TRUE(b->Bright());
  EXPECT_EQ(b->Font().Color(), clBlack);
  EXPECT_EQ(b->ShadeColor(), (TXArray{191, 191, 191}));
  TXButton::FrameColors f = b->Frames();
  EXPECT_EQ(f.Rh, kFocusTop);
  EXPECT_EQ(f.Rd, kFocusBottom);
  EXPECT_EQ(f.Rm, kFocusRect);
  EXPECT_EQ(f.RCh, kCaptureTop);
  EXPECT_EQ(f.RCd, kCaptureBottom);
  EXPECT_EQ(f.RCm, kCaptureRect);
}

// One button walks every shading: a table row read in the wrong order or a darkening that built on
// the previous value would show.
TEST_F(XButtonTest, ShadeTableBrightAndDark) {
  struct Row {
    TXShading s;
    TXArray bright, dark;
  };
  const Row rows[] = {
      {xbtnBlue, {197, 197, 255}, {101, 101, 159}},  {xbtnBrown, {208, 176, 128}, {112, 80, 32}},
      {xbtnGray, {191, 191, 191}, {95, 95, 95}},     {xbtnGreen, {165, 229, 165}, {69, 133, 69}},
      {xbtnOrange, {255, 218, 149}, {159, 122, 53}}, {xbtnPurple, {232, 187, 232}, {136, 91, 136}},
      {xbtnRed, {255, 174, 174}, {159, 78, 78}},     {xbtnYellow, {216, 216, 153}, {120, 120, 57}},
      {TXShading(8), {191, 191, 191}, {95, 95, 95}}, {TXShading(255), {191, 191, 191}, {95, 95, 95}},
  };
  TXButton* b = Add();
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.s));
    b->SetShading(r.s);
    EXPECT_EQ(b->ShadeColor(), r.bright);
    b->SetBright(false);
    EXPECT_EQ(b->ShadeColor(), r.dark);
    b->SetBright(true);
    EXPECT_EQ(b->ShadeColor(), r.bright);
  }
}

TEST_F(XButtonTest, FrameColoursAreTheStandardRowUnlessTheShadingsOwnIsWanted) {
  TXButton* b = Add();
  for (int s = 0; s < 9; ++s) {
    b->SetShading(TXShading(s));
    EXPECT_EQ(b->Frames().RCh, kCaptureTop) << s;
    EXPECT_EQ(b->Frames().Rd, kFocusBottom) << s;
  }
  struct Row {
    TXShading s;
    TXButton::FrameColors f;
  };
  const Row rows[] = {
      {xbtnGreen, {0x80FF80, 0x00C000, 0x66E066, 0x00F000, 0x008000, 0x00C000}},
      {xbtnYellow, {0x00E0E0, 0x009999, 0x22C0C0, 0x00C0C0, 0x006666, 0x00A0A0}},
      {xbtnBrown, {0xB0C0E0, 0x444499, 0xA0A0C0, 0x70A0C0, 0x505080, 0x9090A0}},
      {TXShading(9), {0xC8C8C8, 0x909090, 0xB4B4B4, 0xB0B0B0, 0x666666, 0x909090}},
  };
  b->SetDefaultFrames(false);
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.s));
    b->SetShading(r.s);
    TXButton::FrameColors f = b->Frames();
    EXPECT_EQ(f.Rh, r.f.Rh);
    EXPECT_EQ(f.Rd, r.f.Rd);
    EXPECT_EQ(f.Rm, r.f.Rm);
    EXPECT_EQ(f.RCh, r.f.RCh);
    EXPECT_EQ(f.RCd, r.f.RCd);
    EXPECT_EQ(f.RCm, r.f.RCm);
  }
  b->SetDefaultFrames(true);
  EXPECT_EQ(b->Frames().RCm, kCaptureRect);
}

// ---- gradient

TEST_F(XButtonTest, BandsRoundHalfToEvenAndEndOnBothColours) {
  struct Case {
    TXArray c1, c2;
    int y, n;
    TColor want;
  };
  const TXArray grey{191, 191, 191}, yellow{216, 216, 153}, off{176, 176, 176};
  const Case cases[] = {
      {kWhite, grey, 0, 25, Grey(255)},
      {kWhite, grey, 1, 25, Grey(252)},
      {kWhite, grey, 12, 25, Grey(223)},
      {kWhite, grey, 24, 25, Grey(191)},
      {kWhite, yellow, 6, 37, RGB(248, 248, 238)},  // 248.5 goes down to the even 248
      {kWhite, yellow, 18, 37, RGB(236, 236, 204)},
      {kWhite, yellow, 30, 37, RGB(222, 222, 170)},
      {kWhite, yellow, 36, 37, RGB(216, 216, 153)},
      {kWhite, off, 12, 25, Grey(216)},            // 215.5 goes up to the even 216
      {grey, kWhite, 1, 25, Grey(194)},            // reversed, rising
      {yellow, kWhite, 0, 1, RGB(216, 216, 153)},  // one band: no divisor, the first colour
      {kWhite, grey, 0, 1, Grey(255)},
  };
  for (const Case& c : cases) EXPECT_EQ(TXButton::Band(c.c1, c.c2, c.y, c.n), c.want) << c.y << " of " << c.n;
}

// The bands on the screen: rows of the upright kind, columns of the vertical one, reversed while held,
// white to 176 when disabled. Rows 0 and H - 1 lie under the outline.
TEST_F(XButtonTest, GradientRunsAlongTheHeightOrTheWidth) {
  TXButton* b = Add();
  TXButton* v = Add("", 120, 20);
  v->SetKind(xbtnVertical);
  TXButton* y = Add("", 20, 60);
  y->SetShading(xbtnYellow);
  y->SetBounds(20, 60, 89, 37);
  ShowForm();
  for (auto [row, want] : {std::pair{1, 252}, {2, 250}, {12, 223}, {23, 194}}) {
    EXPECT_EQ(Px(b, 10, row), Grey(want)) << "row " << row;
    EXPECT_EQ(Px(v, row, 10), Grey(want)) << "column " << row;
  }
  EXPECT_EQ(Px(y, 10, 6), RGB(248, 248, 238));
  EXPECT_EQ(Px(y, 10, 18), RGB(236, 236, 204));
  EXPECT_EQ(Px(y, 10, 30), RGB(222, 222, 170));

  Hold(b);
  for (auto [row, want] : {std::pair{2, 196}, {12, 223}, {22, 250}})
    EXPECT_EQ(Px(b, 10, row), Grey(want)) << row;
  hb->Release();
  Drain();

  b->SetEnabled(false);
  Application->ProcessMessages();
  for (auto [row, want] : {std::pair{2, 248}, {12, 216}, {22, 183}})
    EXPECT_EQ(Px(b, 10, row), Grey(want)) << row;
}

// With the minimum lowered a gradient can be one pixel long (or none): it draws without fault, and
// everything that shows is outline and corners.
TEST_F(XButtonTest, TinyButtonsDrawWithoutFault) {
  TXButton* b = Add();
  b->SetMinHeight(0);
  b->SetMinWidth(0);
  b->SetBounds(20, 20, 30, 1);
  TXButton* v = Add("X", 60, 20);
  v->SetMinWidth(0);
  v->SetKind(xbtnVertical);
  v->SetWidth(1);
  TXButton* none = Add("X", 80, 20);
  none->SetMinHeight(0);
  none->SetHeight(0);
  ShowForm();
  EXPECT_EQ(b->Height(), 1);
  EXPECT_EQ(v->Width(), 1);
  EXPECT_EQ(Px(b, 15, 0), kButtonOutline);
  EXPECT_EQ(Px(v, 0, 10), kButtonOutline);
  EXPECT_EQ(PixelToColor(form->Frame().PixelAt(85, 20)), RGB(10, 90, 40));
}

// ---- looks

struct PixelWant {
  int x, y;
  TColor c;
};

// Each look on a 75 x 25 button (25 x 75 when vertical) with the standard frame colours and no caption.
TEST_F(XButtonTest, LooksPixelByPixel) {
  enum Situation { Idle, Hovered, Focused, Held, Disabled };
  struct Case {
    const char* name;
    TXDirection kind;
    Situation how;
    std::vector<PixelWant> px;
  };
  const TColor g2 = Grey(250), g12 = Grey(223);  // the plain gradient at rows 2 and 12
  const std::vector<PixelWant> corners{{0, 0, kButtonBack},   {1, 1, kButtonBack},  {74, 0, kButtonBack},
                                       {73, 1, kButtonBack},  {0, 24, kButtonBack}, {1, 23, kButtonBack},
                                       {74, 24, kButtonBack}, {73, 23, kButtonBack}};
  auto with = [](std::vector<PixelWant> a, const std::vector<PixelWant>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"plain: outline, corners, white strokes in columns 1 and 73 over rows 3 to 22", xbtnHorizontal, Idle,
       with(corners, {{1, 0, kButtonOutline},
                      {0, 1, kButtonOutline},
                      {37, 0, kButtonOutline},
                      {37, 24, kButtonOutline},
                      {0, 12, kButtonOutline},
                      {74, 12, kButtonOutline},
                      {1, 3, clWhite},
                      {1, 22, clWhite},
                      {73, 3, clWhite},
                      {73, 22, clWhite},
                      {1, 2, g2},
                      {2, 23, Grey(194)},
                      {2, 12, g12}})},
      {"pressed: white rounded rectangle inside the outline", xbtnHorizontal, Held,
       with(corners, {{37, 1, clWhite},
                      {2, 1, clWhite},
                      {1, 12, clWhite},
                      {73, 12, clWhite},
                      {37, 23, clWhite},
                      {37, 0, kButtonOutline},
                      {2, 12, g12},
                      {37, 2, Grey(196)}})},
      {"capture frame",
       xbtnHorizontal,
       Hovered,
       {{1, 1, kCaptureTop},
        {37, 1, kCaptureTop},
        {73, 1, kCaptureTop},
        {37, 2, kCaptureRect},
        {1, 12, kCaptureRect},
        {73, 12, kCaptureRect},
        {37, 22, kCaptureRect},
        {2, 12, kCaptureRect},
        {72, 12, kCaptureRect},
        {37, 23, kCaptureBottom},
        {2, 23, kCaptureBottom},
        {1, 23, kButtonBack},
        {3, 12, g12},
        {0, 0, kButtonBack},
        {37, 0, kButtonOutline}}},
      {"focus frame",
       xbtnHorizontal,
       Focused,
       {{37, 1, kFocusTop},
        {37, 2, kFocusRect},
        {1, 12, kFocusRect},
        {37, 23, kFocusBottom},
        {2, 12, clWhite},
        {72, 12, clWhite},
        {2, 3, clWhite},
        {2, 21, clWhite},
        {2, 22, kFocusRect}}},
      {"disabled: grey outline, no strokes, no frame", xbtnHorizontal, Disabled,
       with(corners, {{37, 0, clGray}, {0, 12, clGray}, {1, 12, Grey(216)}, {37, 1, Grey(252)}})},
      {"vertical plain: white strokes in rows 1 and 73 over columns 2 to 22",
       xbtnVertical,
       Idle,
       {{2, 1, clWhite},
        {22, 1, clWhite},
        {2, 73, clWhite},
        {22, 73, clWhite},
        {1, 1, kButtonBack},
        {23, 73, kButtonBack},
        {1, 37, Grey(252)},
        {0, 37, kButtonOutline},
        {12, 0, kButtonOutline}}},
      {"vertical capture frame",
       xbtnVertical,
       Hovered,
       {{1, 37, kCaptureTop},
        {1, 2, kCaptureTop},
        {1, 72, kCaptureTop},
        {2, 37, kCaptureRect},
        {22, 37, kCaptureRect},
        {12, 1, kCaptureRect},
        {12, 73, kCaptureRect},
        {23, 37, kCaptureBottom},
        {12, 2, kCaptureRect},
        {3, 72, kCaptureRect},
        {21, 2, kCaptureRect},
        {12, 3, g12}}},
      {"vertical focus frame",
       xbtnVertical,
       Focused,
       {{1, 37, kFocusTop},
        {22, 37, kFocusRect},
        {23, 37, kFocusBottom},
        {12, 2, clWhite},
        {12, 72, clWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TXButton* b = Add();
    b->SetKind(c.kind);
    ShowForm();
    const TPoint inside{b->Left() + 5, b->Top() + 5};
    if (c.how == Hovered || c.how == Held) hb->MoveToClient(inside.x, inside.y);
    if (c.how == Held) hb->Press();
    if (c.how == Focused) b->SetFocus();
    Drain();
    if (c.how == Disabled) {
      b->SetFocus();
      hb->MoveToClient(inside.x, inside.y);
      Drain();
      b->SetEnabled(false);
      Application->ProcessMessages();
    }
    for (const PixelWant& p : c.px) EXPECT_EQ(Px(b, p.x, p.y), p.c) << "at " << p.x << ", " << p.y;
  }
}

// ---- caption

TEST_F(XButtonTest, CaptionIsCentredWithoutItsFirstAmpersand) {
  struct Case {
    const char* caption;
    const char* drawn;
  };
  const Case cases[] = {{"OK", "OK"}, {"&OK", "OK"}, {"A&&B", "A&B"},    {"Neu&", "Neu&"},
                        {"&", "&"},   {"", ""},      {"St&art", "Start"}};
  TXButton* b = Add();
  ShowForm();
  TBitmap bare;
  Grab(b, bare);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    b->SetCaption(c.caption);
    Application->ProcessMessages();
    EXPECT_EQ(AgainstBare(b, bare, c.drawn, Centre(b->Font(), c.drawn, 75, 25, false)), "");
  }
}

// A caption wider than the button overhangs both sides alike, an odd pixel more on the left.
TEST_F(XButtonTest, WideCaptionOverhangsBothSides) {
  const std::string s = "WWWWWWWWWW";
  TXButton* b = Add();
  TBitmap probe(1, 1);
  probe.Canvas().Font.Assign(b->Font());
  b->SetWidth(probe.Canvas().TextWidth(s) - 5);
  ShowForm();
  TBitmap bare;
  Grab(b, bare);
  b->SetCaption(s);
  Application->ProcessMessages();
  EXPECT_EQ(AgainstBare(b, bare, s, {-3, Centre(b->Font(), s, 75, 25, false).y}), "");
}

// In both kinds: an upward caption moves right and down too.
TEST_F(XButtonTest, PressedCaptionMovesOnePixelRightAndDownOnlyWithTextMoving) {
  for (TXDirection kind : {xbtnHorizontal, xbtnVertical}) {
    SCOPED_TRACE(int(kind));
    TearDown();
    SetUp();
    TXButton* b = Add();
    b->SetKind(kind);
    const bool upward = kind == xbtnVertical;
    ShowForm();
    Hold(b);
    TBitmap bare;
    Grab(b, bare);
    b->SetCaption("Kolu");
    Application->ProcessMessages();
    const TPoint at = Centre(b->Font(), "Kolu", b->Width(), b->Height(), upward);
    EXPECT_EQ(AgainstBare(b, bare, "Kolu", {at.x + 1, at.y + 1}, upward), "");
    b->SetTextMoving(false);
    EXPECT_EQ(AgainstBare(b, bare, "Kolu", at, upward), "");
  }
}

// Disabled: the caption in white one pixel right and down, then in grey at its place; enabled again,
// the font's own colour returns.
TEST_F(XButtonTest, DisabledCaptionIsEmbossed) {
  TXButton* b = Add();
  b->Font().SetColor(RGB(90, 0, 0));
  ShowForm();
  TBitmap bare, bareDisabled;
  Grab(b, bare);
  b->SetEnabled(false);
  Application->ProcessMessages();
  Grab(b, bareDisabled);

  b->SetCaption("Kolu");
  Application->ProcessMessages();
  const TPoint at = Centre(b->Font(), "Kolu", 75, 25, false);
  TBitmap got, want;
  Grab(b, got);
  want.Assign(bareDisabled);
  Write(want, b->Font(), "Kolu", {at.x + 1, at.y + 1}, clWhite);
  Write(want, b->Font(), "Kolu", at, clGray);
  EXPECT_EQ(Differ(got, want), "");

  b->SetEnabled(true);
  Application->ProcessMessages();
  EXPECT_EQ(AgainstBare(b, bare, "Kolu", at), "");
}

// Kind vertical exchanges width and height and turns the caption to read upwards: the upright caption's
// pixel (x, y) lands at (y, W - 1 - x). Back to upright, all is as before.
TEST_F(XButtonTest, VerticalKindExchangesTheSidesAndTurnsTheCaption) {
  TXButton* b = Add("Kolu");
  ShowForm();
  const Mask upright = Black(b);
  ASSERT_FALSE(upright.empty());
  b->SetKind(xbtnVertical);
  EXPECT_EQ(b->Width(), 25);
  EXPECT_EQ(b->Height(), 75);
  Mask turned;
  for (auto [x, y] : upright) turned.insert({y, 74 - x});
  EXPECT_EQ(Black(b), turned);

  b->SetKind(xbtnHorizontal);
  EXPECT_EQ(b->Width(), 75);
  EXPECT_EQ(b->Height(), 25);
  EXPECT_EQ(Black(b), upright);
}

// The caption follows the control's font at once; a face that is not TrueType reads upwards in Arial,
// and the upright caption has its own face back.
TEST_F(XButtonTest, FontFollowsTheControlAndUpwardTextNeedsTrueType) {
  TXButton* b = Add();
  b->SetKind(xbtnVertical);
  ShowForm();
  TBitmap bare;
  Grab(b, bare);
  b->SetCaption("Kolu");
  Application->ProcessMessages();
  std::uint64_t before = hb->Presents();
  b->Font().SetHeight(20);
  EXPECT_EQ(hb->Presents(), before + 1);
  EXPECT_EQ(AgainstBare(b, bare, "Kolu", Centre(b->Font(), "Kolu", 25, 75, true), true), "");
  // A TrueType face of our own dependencies: a DejaVu Sans asked of fontconfig may be matched by a face
  // that is not TrueType (Debian testing has none, and gives Nimbus Sans).
  b->Font().SetName("Liberation Serif");
  ASSERT_TRUE(plat::TextEngine::Get().TrueType(b->Font().ToFontSpec()));
  EXPECT_EQ(AgainstBare(b, bare, "Kolu", Centre(b->Font(), "Kolu", 25, 75, true), true), "");

  plat::FontSpec other;
  other.name = "Nimbus Sans Narrow";
  const bool onlyTrueType = plat::TextEngine::Get().TrueType(other);
  if (!onlyTrueType) {
    b->Font().SetName(other.name);
    TFont arial;
    arial.Assign(b->Font());
    arial.SetName("Arial");
    TBitmap got, want;
    Grab(b, got);
    want.Assign(bare);
    Write(want, arial, "Kolu", Centre(arial, "Kolu", 25, 75, true), clBlack, true);
    EXPECT_EQ(Differ(got, want), "");
    EXPECT_NE(AgainstBare(b, bare, "Kolu", Centre(b->Font(), "Kolu", 25, 75, true), true), "");
  }

  // Checked with either face: the skip below covers only the upward text.
  b->SetCaption("");
  b->SetKind(xbtnHorizontal);
  Grab(b, bare);
  b->SetCaption("Kolu");
  Application->ProcessMessages();
  EXPECT_EQ(AgainstBare(b, bare, "Kolu", Centre(b->Font(), "Kolu", 75, 25, false)), "");
  if (onlyTrueType) GTEST_SKIP() << "no face other than TrueType here: upward text in Arial unchecked";
}

// ---- events

// The button's table of events (press, release, pointer in and out, capture lost, click, default state,
// draw request) walked on one button, with a platform button beside it to take the focus: which look
// each event leaves and which events the handlers see.
TEST_F(XButtonTest, EventsSwitchTheLooks) {
  TXButton* b = Add("OK");
  TButton* other = Create<TButton>(form);
  other->SetParent(form);
  other->SetBounds(130, 20, 60, 25);
  std::vector<std::string> log;
  b->OnMouseEnter = [&](TObject*) { log.push_back("enter"); };
  b->OnMouseLeave = [&](TObject*) { log.push_back("leave"); };
  b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
  b->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
  b->OnClick = [&](TObject*) { log.push_back("click"); };
  hb->MoveToClient(150, 120);
  ShowForm();
  Drain();

  auto in = [&] { hb->MoveToClient(50, 30); };
  auto out = [&] { hb->MoveToClient(150, 120); };
  struct Step {
    const char* event;
    std::function<void()> act;
    Look look;
    std::vector<std::string> fired;
  };
  const Step steps[] = {
      {"nothing yet", [] {}, Look::Plain, {}},
      {"pointer enters: hover", in, Look::Hover, {"enter"}},
      {"left press", [&] { hb->Press(); }, Look::Pressed, {"down"}},
      {"out with the button held", out, Look::Hover, {"leave"}},
      {"back in with the button held", in, Look::Pressed, {"enter"}},
      {"release inside: capture gone, click", [&] { hb->Release(); }, Look::Hover, {"click", "up"}},
      {"pointer leaves: the focus frame", out, Look::Focus, {"leave"}},
      {"default state lost", [&] { other->SetFocus(); }, Look::Plain, {}},
      {"default state back", [&] { b->SetFocus(); }, Look::Focus, {}},
      {"Space clicks", [&] { hb->Key(VK_SPACE); }, Look::Focus, {"click"}},
      {"Enter clicks", [&] { hb->Key(VK_RETURN); }, Look::Focus, {"click"}},
      {"pointer enters", in, Look::Hover, {"enter"}},
      {"left press", [&] { hb->Press(); }, Look::Pressed, {"down"}},
      {"out with the button held", out, Look::Hover, {"leave"}},
      {"release outside: no click, no second leave", [&] { hb->Release(); }, Look::Focus, {"up"}},
      {"pointer enters", in, Look::Hover, {"enter"}},
      {"right press", [&] { hb->Press(mbRight); }, Look::Hover, {"down"}},
      {"right release", [&] { hb->Release(mbRight); }, Look::Hover, {"up"}},
      {"left press", [&] { hb->Press(); }, Look::Pressed, {"down"}},
      {"capture taken away", [&] { form->ReleaseCapture(); }, Look::Hover, {}},
      {"release: no click", [&] { hb->Release(); }, Look::Hover, {"up"}},
      {"disabled under the pointer: it leaves", [&] { b->SetEnabled(false); }, Look::Disabled, {"leave"}},
      {"enabled again: no hover until the pointer moves", [&] { b->SetEnabled(true); }, Look::Plain, {}},
      {"pointer moves: enters again", [&] { hb->MoveToClient(51, 31); }, Look::Hover, {"enter"}},
      {"hidden and shown under the pointer: it left",
       [&] {
         b->Hide();
         b->Show();
       },
       Look::Plain,
       {"leave"}},
      {"left press, hidden and shown, released: no click",
       [&] {
         hb->MoveToClient(50, 30);
         hb->Press();
         Drain();
         b->Hide();
         b->Show();
         hb->Release();
       },
       Look::Hover,
       {"enter", "down", "leave", "up", "enter"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.event);
    log.clear();
    s.act();
    Drain();
    EXPECT_STREQ(Name(LookOf(b)), Name(s.look));
    EXPECT_EQ(log, s.fired);
  }
}

// Without the frames only the plain, pressed and disabled looks remain, as on the window's buttons.
TEST_F(XButtonTest, FramesSwitchedOffLeaveThePlainLook) {
  struct Case {
    bool focusFrame, captureFrame;
    Look hovered, focused, heldOutside;
  };
  const Case cases[] = {
      {false, false, Look::Plain, Look::Plain, Look::Plain},
      {true, false, Look::Focus, Look::Focus, Look::Focus},
      {false, true, Look::Hover, Look::Plain, Look::Hover},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.focusFrame) + " " + std::to_string(c.captureFrame));
    TearDown();
    SetUp();
    TXButton* b = Add();
    b->SetFocusFrame(c.focusFrame);
    b->SetCaptureFrame(c.captureFrame);
    ShowForm();
    b->SetFocus();
    hb->MoveToClient(30, 30);
    Drain();
    EXPECT_STREQ(Name(LookOf(b)), Name(c.hovered));  // hovered and focused
    hb->MoveToClient(150, 120);
    Drain();
    EXPECT_STREQ(Name(LookOf(b)), Name(c.focused));
    Hold(b);
    hb->MoveToClient(150, 120);
    Drain();
    EXPECT_STREQ(Name(LookOf(b)), Name(c.heldOutside));
  }
}

// ---- setters and composition

TEST_F(XButtonTest, SettersRepaintAtOnceButNotForTheSameValue) {
  TXButton* b = Add();
  ShowForm();
  struct Setter {
    const char* name;
    std::function<void()> same, changed;
  };
  const Setter setters[] = {
      {"TextMoving", [&] { b->SetTextMoving(true); }, [&] { b->SetTextMoving(false); }},
      {"Shading", [&] { b->SetShading(xbtnGray); }, [&] { b->SetShading(xbtnRed); }},
      {"Bright", [&] { b->SetBright(true); }, [&] { b->SetBright(false); }},
      {"Kind", [&] { b->SetKind(xbtnHorizontal); }, [&] { b->SetKind(xbtnVertical); }},
      {"FocusFrame", [&] { b->SetFocusFrame(true); }, [&] { b->SetFocusFrame(false); }},
      {"CaptureFrame", [&] { b->SetCaptureFrame(true); }, [&] { b->SetCaptureFrame(false); }},
      {"DefaultFrames", [&] { b->SetDefaultFrames(true); }, [&] { b->SetDefaultFrames(false); }},
  };
  for (const Setter& s : setters) {
    SCOPED_TRACE(s.name);
    std::uint64_t before = hb->Presents();
    s.same();
    EXPECT_EQ(hb->Presents(), before);
    EXPECT_FALSE(form->HasDirty());
    s.changed();
    EXPECT_EQ(hb->Presents(), before + 1);
    EXPECT_FALSE(form->HasDirty());
  }
  EXPECT_EQ(b->Shading(), xbtnRed);
  EXPECT_EQ(b->Kind(), xbtnVertical);
}

// Enabling and disabling between moves switches back and forth: each look must come back the same, and
// whatever else changed meanwhile (the caption, the font's colour) must show.
TEST_F(XButtonTest, ALookThatComesBackIsTheSameAndAChangedOneIsNew) {
  TXButton* b = Add("Start");
  TXButton* fresh = Add("Stopp", 20, 80);
  ShowForm();
  TBitmap enabled, disabled, again;
  Grab(b, enabled);
  b->SetEnabled(false);
  Application->ProcessMessages();
  Grab(b, disabled);
  EXPECT_NE(Differ(disabled, enabled), "");
  b->SetEnabled(true);
  Application->ProcessMessages();
  Grab(b, again);
  EXPECT_EQ(Differ(again, enabled), "");
  b->SetEnabled(false);
  Application->ProcessMessages();
  Grab(b, again);
  EXPECT_EQ(Differ(again, disabled), "");

  b->SetEnabled(true);
  b->SetCaption("Stopp");
  Application->ProcessMessages();
  TBitmap renamed, other;
  Grab(b, renamed);
  Grab(fresh, other);
  EXPECT_EQ(Differ(renamed, other), "") << "as a button made with that caption";
  b->Font().SetColor(clRed);
  Application->ProcessMessages();
  Grab(b, again);
  bool red = false;
  for (int y = 0; y < again.Height(); ++y)
    for (int x = 0; x < again.Width(); ++x) red = red || PixelToColor(again.PixelAt(x, y)) == clRed;
  EXPECT_TRUE(red) << "the caption in the font's new colour";
}

TEST_F(XButtonTest, NeverSmallerThanItsMinimum) {
  TXButton* b = Add();
  b->SetBounds(5, 6, 3, 4);
  EXPECT_EQ(b->BoundsRect(), Bounds(5, 6, 10, 10));
  b->SetWidth(-20);
  EXPECT_EQ(b->Width(), 10);
  b->SetMinWidth(40);
  EXPECT_EQ(b->Width(), 40);
  b->SetMinWidth(1);
  b->SetWidth(1);
  EXPECT_EQ(b->Width(), 1);
  EXPECT_EQ(b->Height(), 10);
}

// The whole button reaches the screen in one copy of its off-screen picture.
TEST_F(XButtonTest, ComposedOffScreenAndCopiedInOneBlock) {
  TXButton* b = Add("OK");
  TBitmap target(75, 25);
  int draws = 0;
  target.Canvas().OnChange = [&] { ++draws; };
  b->DrawButton(target.Canvas(), {});
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(PixelToColor(target.PixelAt(37, 0)), kButtonOutline);
  EXPECT_EQ(PixelToColor(target.PixelAt(1, 12)), clWhite);
}

}  // namespace
