// The window's controls with their design values, created in stacking order (later lies above).
// Sections: how a label looks, labels and pictures, buttons and the name field, the result panel, timers.
#include <cstdint>
#include <string>

#include "resources/load.h"
#include "unit1.h"

namespace {

// ---- how a label looks

struct LabelLook {
  // The looks below are filled by position, so the order of these fields matters; fields left out
  // keep the defaults given here.
  int height = 16;
  TColor color = kWindowText;
  bool bold = false;
  bool opaque = false;
  TColor back = clBtnFace;
};

}  // namespace

// Has to run before any handler that uses the control pointers set here. Moving a creation line
// changes what covers what: klu comes after Image3 so that the logo passes over the aces.
void TForm1::CreateControls() {
  // ---- labels and pictures

  auto label = [this](const char* name, int l, int t, int w, int h, const std::string& caption, LabelLook k,
                      bool visible = false, TAlignment align = taLeftJustify) {
    // The caption is set after the bounds, so labels that need an exact size switch AutoSize off
    // afterwards and set their bounds a second time.
    TLabel* c = Create<TLabel>(this);
    c->SetName(name);
    c->SetParent(this);
    c->SetAlignment(align);
    c->SetTransparent(!k.opaque);
    c->SetColor(k.back);
    c->Font().SetHeight(k.height);
    c->Font().SetColor(k.color);
    c->Font().SetStyle(k.bold ? TFontStyles(fsBold) : 0u);
    c->SetBounds(l, t, w, h);
    c->SetCaption(caption);
    c->SetVisible(visible);
    return c;
  };
  auto image = [this](const char* name, int l, int t, int w, int h, const char* picture, bool transparent,
                      bool visible) {
    // A null picture leaves the image without a loader; its content has to come from elsewhere, as
    // hig gets it in weiter. The name is copied into the loader, which runs later and so does not
    // depend on the caller's pointer.
    TImage* c = Create<TImage>(this);
    c->SetName(name);
    c->SetParent(this);
    c->SetBounds(l, t, w, h);
    // Drawn when first needed: the first frame waits only for the pictures it shows.
    if (picture) c->SetPictureLoader([name = std::string(picture)](TBitmap& b) { LoadBitmap(b, name); });
    c->SetTransparent(transparent);
    c->SetVisible(visible);
    return c;
  };
  auto radio = [this](const char* name, int l, int t, unsigned group, TRadioColor color, bool checked) {
    TRadio* c = Create<TRadio>(this);
    c->SetName(name);
    c->SetParent(this);
    c->SetBounds(l, t, 12, 12);
    c->SetBrightGround(true);
    c->SetPointColor(color);
    c->SetChecked(checked);
    // Group 7 pairs ral with ras, and 14 pairs rx with r50. Radio1 and Radio2 both pass 0: they
    // are separate yes-or-no options, each toggled and saved on its own.
    c->SetGroupIndex(std::uint16_t(group));
    c->SetGroupLock(true);
    c->SetCursor(98);
    // The dots stay hidden through the intro and the name entry; weiter shows them.
    c->SetVisible(false);
    return c;
  };
  const LabelLook headline{24, clWhite, true};
  const LabelLook rowSum{19, clWhite, true, true, kRowBack};
  const LabelLook bonusSum{19, clWhite, true, true, kBonusBack};
  const LabelLook totalSum{19, clWhite, true, true, kTotalBack};
  const LabelLook windowFont{};
  const LabelLook nameLook{16, clMaroon, true, false, kNameBack};
  const LabelLook hintLine{16, kDivisorHint};

  // Starts with no size and no picture; weiter fills it through makehig once the name is accepted.
  hig = image("hig", 26, 414, 0, 0, nullptr, false, true);
  hig->SetAutoSize(true);
  // This headline, Label2 and Label9 are visible during the intro and hidden by weiter.
  Label1 = label("Label1", 64, 57, 157, 29, "PRIMZAHLEN", headline, true);
  Label2 = label("Label2", 36, 92, 212, 29, "SCHNAPSZAHLEN", headline, true);
  Image2 = image("Image2", 158, 389, 214, 253, "image2", false, false);
  Image2->SetCursor(100);
  // Two columns of four: 0 to 3 are left-aligned, 4 to 7 right-aligned. For example, lb5 sits at
  // 47, 288 and keeps its right edge at 75 when its number changes length.
  const int lbLeft[8] = {8, 8, 8, 4, 51, 47, 47, 42};
  const int lbTop[8] = {260, 296, 324, 348, 260, 288, 316, 344};
  for (int i = 0; i < 8; ++i) {
    std::string n = "lb" + std::to_string(i);
    lb[std::size_t(i)] = label(n.c_str(), lbLeft[i], lbTop[i], 28, 22, n, rowSum, false,
                               i < 4 ? taLeftJustify : taRightJustify);
    lb[std::size_t(i)]->SetCursor(crDefault);
  }
  // Label5 and Label7 belong to the name entry: Timer1Timer shows them when the logo has arrived,
  // and weiter hides them again.
  Label5 = label("Label5", 27, 485, 314, 22, "Bitte einen Spielernamen ausdenken!", {19, kPromptText});
  Label7 = label("Label7", 54, 543, 98, 18, "3 bis 8 Stellen", {16, kPromptHint});
  Label8 = label("Label8", 240, 584, 153, 18, "--------- Gesamt ---------", windowFont);
  Label8->SetCursor(100);
  Bonus = label("Bonus", 233, 550, 152, 18, "---------- Bonus ----------", windowFont);
  Bonus->SetCursor(100);
  BS = label("BS", 190, 547, 27, 22, "BS", bonusSum, false, taRightJustify);
  BS->SetCursor(100);
  BC = label("BC", 397, 550, 28, 22, "BC", bonusSum);
  BC->SetCursor(100);
  Label4 = label("Label4", 0, 0, 432, 32, "          KOLU", {16, clWhite, true, true, kTitleBar}, true);
  // With AutoSize off the bounds are set again, so the bar is 432 by 32 whatever size its caption
  // gave it.
  Label4->SetAutoSize(false);
  Label4->SetBounds(0, 0, 432, 32);
  Label4->SetLayout(tlCenter);
  Label4->SetCursor(98);
  // The title-bar pictures come after Label4, which is opaque and would cover them if it were
  // created later.
  aus = image("aus", 399, 8, 25, 25, "aus", true, false);
  aus->SetCursor(98);
  mini = image("mini", 368, 8, 25, 25, "mini", true, false);
  mini->SetCursor(98);
  Image1 = image("Image1", 0, 1, 32, 32, "image1", false, true);
  Image1->SetCursor(98);
  for (int i = 0; i < 6; ++i) {
    std::string n = "r" + std::to_string(i);
    // The step of 67 matches the card placeholders that weiter draws. The tops go down a pixel
    // each from 172 to 176, and the sixth label is back at 172, with its left at 41 + 335 = 376.
    r[std::size_t(i)] = label(n.c_str(), 41 + 67 * i, 172 + i % 5, 13, 17, n, {15, clBlack});
  }
  wvLabel = label("wvLabel", 158, 267, 150, 54, "14 Karten von 104 aufgedeckt", {16, kCounterText});
  wvLabel->SetAutoSize(false);
  wvLabel->SetWordWrap(true);
  wvLabel->SetAlignment(taCenter);
  wvLabel->SetBounds(158, 267, 150, 54);
  wvLabel->SetCursor(100);
  Label10 = label("Label10", 122, 327, 60, 19, "Label10", {16, kDarkRed, true, true, kWordBack});
  P = image("P", 311, 308, 62, 58, "p", false, false);
  Label11 = label("Label11", 39, 200, 130, 36, "", {16, kDarkRed});
  Label11->SetWordWrap(true);
  Label11->SetAlignment(taCenter);
  // Set only after word wrap and centring are on, so the text is laid out within the 130 px width.
  Label11->SetCaption("Der Beginner wird per Zufall ermittelt");
  Label9 = label("Label9", 19, 127, 271, 29, "TEILBARKEIT DURCH 7", headline, true);
  // The option captions are labels of their own beside the dots: leicht acts on ral, schwer on
  // ras, n50 on r50, Label15 on rx. Their click handlers pass the choice on while the dot is
  // enabled.
  leicht = label("leicht", 298, 39, 131, 18, " bequemer Gegner", windowFont);
  leicht->SetCursor(98);
  schwer = label("schwer", 300, 65, 108, 18, " starker Gegner", windowFont);
  schwer->SetCursor(98);
  // The checked states here and at the other dots equal the defaults that lesen uses for missing
  // keys; keep the two in step.
  ral = radio("ral", 270, 49, 7, trcOrange, true);
  ras = radio("ras", 270, 70, 7, trcOrange, false);
  n50 = label("n50", 300, 89, 81, 18, " 104 Karten", windowFont);
  n50->SetCursor(98);
  // Checked, it makes r50Change set grenze to 48 + 56 = 104; otherwise grenze is 56, the 52 cards
  // and 4 aces of rx.
  r50 = radio("r50", 270, 95, 14, trcGreen, false);
  version = label("version", 155, 612, 43, 16, "", {13, kVersionText});
  version->SetAlignment(taCenter);
  version->SetCursor(100);
  // Label13 and Label14 are visible from the start but have no text, so nothing shows until a
  // caption is set.
  Label13 = label("Label13", 27, 624, 57, 18, "", hintLine, true);
  Label14 = label("Label14", 311, 624, 57, 18, "", hintLine, true, taRightJustify);
  Image3 = image("Image3", 175, 219, 251, 83, "image3", true, true);
  // At this left only 51 of the 302 px reach into the window. Timer1Timer changes just the top, so
  // the sideways position has to be set elsewhere.
  klu = image("klu", -251, 389, 302, 115, "klu", true, true);
  rx = radio("rx", 266, 120, 14, trcGreen, true);
  Label15 = label("Label15", 284, 113, 147, 18, " 52 Karten (+ 4 Asse)", windowFont);
  Label15->SetCursor(98);
  lt = image("lt", 12, 48, 5, 5, "lt", false, false);
  lt->SetStretch(true);
  // The caption is a placeholder; weiter replaces it with the player's name between two blanks.
  spieler = label("spieler", 101, 259, 51, 19, "spieler", nameLook);
  // This is why weiter refuses COMPUTER as a player's name: both sides would carry the same
  // caption.
  Label6 = label("Label6", 309, 259, 101, 19, " COMPUTER ", nameLook);
  // Has no picture of its own at the start, unlike the other faces.
  lach = image("lach", 8, 72, 35, 35, nullptr, true, false);
  zunge = image("zunge", 49, 127, 35, 35, "zunge", true, false);
  grinsen = image("grinsen", 49, 38, 35, 34, "grinsen", true, false);
  lachen = image("lachen", 0, 113, 35, 34, "lachen", true, false);
  GC = label("GC", 399, 581, 29, 22, "GC", totalSum);
  GC->SetCursor(100);
  GS = label("GS", 189, 584, 28, 22, "GS", totalSum, false, taRightJustify);
  GS->SetCursor(100);
  normal = image("normal", 101, 38, 35, 35, "normal", true, false);
  Beg = label("Beg", 198, 34, 66, 17, " Beginner ", {15, kBeginnerText});
  traurig = image("traurig", 142, 38, 35, 34, "traurig", true, false);
  Num = label("Num", 395, 414, 53, 29, "Num", {24, clWhite, true, true, kNumBack});
  Label12 = label("Label12", 284, 137, 150, 18, " Bildkartenwert 2, 3, 4", windowFont);
  Label12->SetCursor(98);
  // Checked, it makes Radio1Change set abzug to 9, otherwise to 0.
  Radio1 = radio("Radio1", 266, 138, 0, trcFuchsia, true);
  // Shown by weiter when it refuses a name, and hidden by Edit1Change as soon as the text changes.
  Label16 = label("Label16", 39, 437, 247, 22, "Dieser Name ist nicht erlaubt!",
                  {19, clYellow, false, true, clBlack});
  Radio2 = radio("Radio2", 266, 162, 0, trcBlue, false);
  Label17 = label("Label17", 284, 162, 132, 18, " Computer f\u00e4ngt an", windowFont);
  Label17->SetCursor(98);

  // ---- buttons and the name field

  auto button = [this](const char* name, TWinControl* parent, int l, int t, int w, int h, const char* caption,
                       int fontHeight, TColor fontColor, TXShading shading) {
    TXButton* b = Create<TXButton>(this);
    b->SetName(name);
    // The parent is a parameter because XButton1 sits in the result panel, and its position counts
    // from there.
    b->SetParent(parent);
    b->SetBounds(l, t, w, h);
    b->SetCaption(caption);
    b->Font().SetHeight(fontHeight);
    b->Font().SetColor(fontColor);
    b->Font().SetStyle(0);
    b->SetColor(kButtonBack);
    b->SetShading(shading);
    b->SetTextMoving(true);
    b->SetBright(true);
    b->SetKind(xbtnHorizontal);
    b->SetFocusFrame(false);
    b->SetCaptureFrame(false);
    b->SetDefaultFrames(false);
    return b;
  };
  // The helper has no visibility argument, so buttons that must wait are hidden right after
  // creation; weiter shows this one.
  Button1 = button("Button1", this, 0, 581, 89, 37, "Start", 19, kDarkRed, xbtnYellow);
  Button1->Hide();
  Edit1 = Create<TEdit>(this);
  Edit1->SetName("Edit1");
  Edit1->SetParent(this);
  Edit1->SetBounds(85, 513, 176, 24);
  Edit1->SetColor(clWhite);
  Edit1->Font().SetHeight(21);
  Edit1->Font().SetColor(kNameText);
  Edit1->Font().SetStyle(0);
  // Upper case lets weiter compare with COMPUTER alone, however the name was typed.
  Edit1->SetCharCase(ecUpperCase);
  // Agrees with the 3 to 8 characters that Label7 promises; the lower limit is kept by
  // Edit1Change.
  Edit1->SetMaxLength(8);
  Edit1->Hide();
  Button2 = button("Button2", this, 54, 585, 77, 33, "OK", 16, clBlack, xbtnGreen);
  // Enabled by Edit1Change from three characters on. The Enter key checks the same state, so it
  // cannot get round the limit.
  Button2->SetEnabled(false);
  Button2->Hide();

  // ---- the result panel

  Panel1 = Create<TPanel>(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(-232, 259, 307, 243);
  Panel1->SetColor(kPanelBack);
  Panel1->SetCursor(100);
  Panel1->Hide();
  // The helpers for labels and images attach to the form; this moves a control into the panel,
  // where its coordinates count from the panel's corner.
  auto inPanel = [this](TControl* c) {
    c->SetParent(Panel1);
    return c;
  };
  // Imagep and the three faces are marked visible, yet none appears while the panel itself is
  // hidden.
  Imagep = image("Imagep", 4, 7, 291, 195, nullptr, false, true);
  smil = image("smil", 112, 31, 96, 95, "smil", true, true);
  wein = image("wein", 192, 52, 96, 95, "wein", true, true);
  gleich = image("gleich", 19, 73, 96, 95, "gleich", true, true);
  // Imagep goes first here too, as the ground on which the faces lie. The casts give the list one
  // common type.
  for (TControl* c : {static_cast<TControl*>(Imagep), static_cast<TControl*>(smil),
                      static_cast<TControl*>(wein), static_cast<TControl*>(gleich)})
    inPanel(c);
  Label3 = label("Label3", 112, 153, 97, 19, "GEWONNEN", {16, clBlack, true}, true);
  inPanel(Label3);
  XButton1 = button("XButton1", Panel1, 122, 182, 77, 33, "OK", 16, clBlack, xbtnOrange);

  // ---- timers

  auto timer = [this](const char* name) {
    TTimer* t = Create<TTimer>(this);
    t->SetName(name);
    // An interval of 0 keeps a timer idle until some code gives it another.
    t->SetInterval(0);
    return t;
  };
  // Serves twice: it moves the logo in the intro, then Timer1Timer stops it and hands its event to
  // myTimer.
  Timer1 = timer("Timer1");
  Timer2 = timer("Timer2");
  Timer3 = timer("Timer3");
}
