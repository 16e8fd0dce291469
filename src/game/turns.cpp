// The turn cycle: the main button, the deal with its lottery, the change of turn, and finishing a move.
// Sections: main button, deal, lottery, turn owner, change of turn, finishing a move, counter.
#include <string>

#include "game/cards.h"
#include "resources/load.h"
#include "unit1.h"

// ---- main button

void TForm1::Button1Click(TObject*) {
  if (isdown) return;  // the player holds a card
  if (Button1->Caption() == "Start" || Button1->Caption() == "Neu") {
    // The caption is the button's state, so it changes before los(), which handles messages in its
    // waits and returns late.
    Button1->SetCaption("Stopp");
    los();
  } else if (Button1->Caption() == "Stopp") {
    Button1->SetCaption("Start");
    Button1->SetShading(xbtnYellow);
    weg();
  }
}

// ---- deal

void TForm1::los() {
  lauf = true;
  // Off until the end of the deal: los() handles messages inside its waits, and a click arriving
  // there would read "Stopp" and call weg() in the middle of it.
  Button1->SetEnabled(false);
  version->Hide();
  for (TRadio* d : {ral, ras, r50, rx, Radio1, Radio2}) d->SetEnabled(false);
  for (TLabel* l : {leicht, schwer, n50, Label15, Label12, Label17}) {
    l->SetCursor(100);
    l->Font().SetColor(clGray);
  }
  belegen();
  if (Radio2->Checked()) {
    beginner = false;
    Label11->Hide();
    anzeige();
  } else {
    // A draw of 0 gives 20 ticks, a draw of 1 gives 21. The tick count only varies the show;
    // beginner is settled here, before the first tick.
    const int draw = Random(2);
    zahl = 20 + draw;
    beginner = draw == 1;
  }
  cfirst = !beginner;
  Deal(*this);
  Image2->Hide();
  Label11->SetVisible(!Radio2->Checked());
  if (!Radio2->Checked()) {
    // The interval doubles as the end signal: setting it starts the ticks, and Timer2Timer() puts
    // it to 0 when zahl runs out.
    Timer2->SetInterval(155);
    if (!Application->WaitUntil([this] { return Timer2->Interval() == 0; })) return;
  }
  for (int row = 0; row < 4; ++row) {
    for (TLabel* l : {lb[std::size_t(row)], lb[std::size_t(row + 4)]}) {
      l->SetCaption("1");
      l->SetHint("1");
      l->Show();
    }
  }
  for (int k = 0; k < 6; ++k) {
    const std::string& c = bild[std::size_t(k)];
    TImage* card = im6[std::size_t(k)];
    card->SetBounds(stelle + 67 * k, 50, card->Width(), card->Height());
    im[std::size_t(k)]->SetBounds(stelle + 67 * k + 14, 74, im[std::size_t(k)]->Width(),
                                  im[std::size_t(k)]->Height());
    im[std::size_t(k)]->Hide();
    LoadBitmap(card->Picture(), CardPicture(c));
    card->SetTag(CardTag(c));
    TLabel* v = r[std::size_t(k)];
    // Caption first: an autosized label takes its width from the text, and the centring below
    // needs the new width.
    v->SetCaption(std::to_string(rh[std::size_t(k)].i));
    v->SetBounds(card->Left() + (card->Width() - v->Width()) / 2, card->Top() + card->Height() + 2,
                 v->Width(), v->Height());
    v->Show();
    card->SetTransparent(true);
    card->Show();
  }
  Label8->Show();
  Bonus->Show();
  GS->SetCaption("4");
  GC->SetCaption("4");
  BS->SetCaption("0");
  BC->SetCaption("0");
  for (TLabel* l : {GS, GC, BS, BC}) l->Show();
  wv();
  wvLabel->Show();
  kursor();
  if (!Application->Pause(0)) return;
  // lauf was set at the start of the deal; here it is cleared for the player's turn, or kept while
  // testen() runs for the computer.
  if (beginner)
    lauf = false;
  else if (!Application->Pause(1100) || !testen())
    return;
  Button1->SetShading(xbtnRed);
  Button1->SetEnabled(true);
}

// ---- lottery

void TForm1::Timer2Timer(TObject*) {
  --zahl;
  // Odd counts light spieler, even ones Label6: from 20 the first tick makes 19 and lights
  // spieler. At 0 Label6 is lit whoever drew the start, so anzeige() has to set the colours once
  // more.
  TLabel* lit = zahl % 2 == 1 ? spieler : Label6;
  TLabel* other = lit == spieler ? Label6 : spieler;
  lit->Font().SetColor(kMoverText);
  lit->SetTransparent(false);
  other->Font().SetColor(clRed);
  other->SetTransparent(true);
  if (zahl == 0) {
    Timer2->SetInterval(0);
    Label11->Hide();
    anzeige();
    leuchten(beginner ? spieler : Label6);
    Beg->SetLeft(beginner ? 23 : ClientWidth() - Beg->Width() - 23);
    Beg->Show();
  }
}

// ---- turn owner

void TForm1::anzeige() {
  TLabel* mover = beginner ? spieler : Label6;
  TLabel* other = beginner ? Label6 : spieler;
  mover->Font().SetColor(kMoverText);
  mover->SetTransparent(false);
  other->Font().SetColor(clRed);
  other->SetTransparent(true);
  // The player's frame is left to the callers, which call leuchten() themselves.
  if (!beginner) leuchten(Label6);
}

void TForm1::leuchten(TControl* l) {
  lt->SetBounds(l->Left() - 1, l->Top() - 1, l->Width() + 2, l->Height() + 2);
  lt->Show();
}

// ---- change of turn

bool TForm1::wechsel() {
  lauf = !beginner;
  anzeige();
  lach->Hide();
  Label6->Show();
  if (!Application->Pause(0)) return false;
  if (beginner) {
    leuchten(spieler);
    return true;
  }
  leuchten(Label6);
  return Application->Pause(611) && testen();
}

// ---- finishing a move

bool TForm1::neu(const Shown& s) {
  if (!s.next.empty()) {
    dummy->Show();
    // As with Timer2, an interval of 0 means done: the card has landed, and only then are its
    // value and the new count shown.
    Timer1->SetInterval(10);
    if (!Application->WaitUntil([this] { return Timer1->Interval() == 0; })) return false;
    mlabel->SetCaption(std::to_string(rh[std::size_t(mwert)].i));
    mlabel->SetLeft(dummy->Left() + (dummy->Width() - mlabel->Width()) / 2);
    mlabel->Show();
    wv();
  } else {
    im[std::size_t(mwert)]->Show();
  }
  if (s.counterFull) wvLabel->Font().SetColor(clGreen);
  return s.last ? ShowResult() : wechsel();
}

// ---- counter

void TForm1::wv() {
  wvLabel->SetCaption(std::to_string(wieviel) + " Karten von " + std::to_string(grenze) + " aufgedeckt");
  mitte(wvLabel);
}
