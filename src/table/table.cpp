// The table: its tile fill, frame, aces, the reset after a game and the placement of its labels.
// Sections: tile and frame, aces, reset, placement.
#include <string>

#include "resources/load.h"
#include "unit1.h"

// ---- tile and frame

void TForm1::makehig(TImage* Img, const std::string& s) {
  bm->SetTransparent(false);
  LoadBitmap(*bm, s);
  TCanvas& c = Img->Canvas();
  c.Brush.Style = bsSolid;
  c.Brush.Bitmap = bm.get();
  c.FillRect({0, 0, Img->Width(), Img->Height()});
  c.Brush.Bitmap = nullptr;
}

void TForm1::rand(TCanvas& canvas) {
  canvas.Pen.Width = 3;
  canvas.Pen.Color = Label4->Color();
  canvas.Brush.Style = bsClear;
  const TRect clip = canvas.ClipRect();
  canvas.Rectangle(1, 1, clip.Right - 1, clip.Bottom - 1);
}

// ---- aces

void TForm1::leer() {
  bm->SetTransparent(true);
  for (int i = 0; i < 4; ++i) {
    ak[std::size_t(i)] = 195 + i * (bm->Height() + 5);
    LoadBitmap(*bm, "k" + std::to_string(i + 1) + "1");
    hig->Canvas().Draw(25, ak[std::size_t(i)], *bm);
    hig->Canvas().Draw(rechts, ak[std::size_t(i)], *bm);
  }
  for (TImage* c : im6) c->Hide();
  for (TLabel* l : lb) l->SetHint("");
}

// ---- reset

void TForm1::weg() {
  GS->SetColor(kTotalBack);
  GC->SetColor(kTotalBack);
  Beg->Hide();
  lach->Hide();
  lt->Hide();
  wvLabel->Font().SetColor(kCounterText);
  for (TLabel* l : lb) l->Hide();
  for (TLabel* l : r) l->Hide();
  for (TImage* c : im) c->Hide();
  leer();
  Image2->Show();
  for (TControl* c : std::initializer_list<TControl*>{Label8, Bonus, GC, BC, GS, BS, wvLabel}) c->Hide();
  // Shown here on purpose: the computer's face may hide its name at a game's last move, and no change
  // of turn follows to show it again; the table between games and the next lottery need the name.
  Label6->Show();
  for (TLabel* l : {Label6, spieler}) {
    l->Font().SetColor(clMaroon);
    l->SetTransparent(true);
  }
  for (TRadio* d : {ras, rx, Radio1, Radio2, r50, ral}) d->SetEnabled(true);
  for (TLabel* l : {leicht, schwer, n50, Label15, Label12, Label17}) {
    l->SetCursor(98);
    l->Font().SetColor(kWindowText);
  }
}

// ---- placement

void TForm1::makelabel() {
  for (int i = 0; i < 4; ++i)
    lb[std::size_t(i)]->SetBounds(94, 88 * i + 195 + 41 - 12, lb[std::size_t(i)]->Width(),
                                  lb[std::size_t(i)]->Height());
  GS->SetLeft(94);
  BS->SetLeft(94);
  for (int i = 4; i < 8; ++i)
    lb[std::size_t(i)]->SetBounds(rechts - 36, 88 * (i - 4) + 195 + 41 - 12, lb[std::size_t(i)]->Width(),
                                  lb[std::size_t(i)]->Height());
  GC->SetLeft(rechts - 36);
  BC->SetLeft(rechts - 36);
  wvLabel->SetTop(lb[3]->Top() - 10);
  Label10->SetTop(lb[1]->Top() + 60);
  P->SetTop(Label10->Top() + Label10->Height() + 5);
  ras->SetBounds(137, lb[0]->Top() - 16, ras->Width(), ras->Height());
  ral->SetBounds(137, ras->Top() + 20, ral->Width(), ral->Height());
  r50->SetBounds(137, ral->Top() + 30, r50->Width(), r50->Height());
  rx->SetBounds(137, r50->Top() + 20, rx->Width(), rx->Height());
  Radio1->SetBounds(137, rx->Top() + 30, Radio1->Width(), Radio1->Height());
  Radio2->SetBounds(137, Radio1->Top() + 30, Radio2->Width(), Radio2->Height());
  const std::pair<TRadio*, TLabel*> captions[] = {{ras, schwer}, {ral, leicht},     {r50, n50},
                                                  {rx, Label15}, {Radio1, Label12}, {Radio2, Label17}};
  for (auto [dot, cap] : captions)
    cap->SetBounds(dot->Left() + dot->Width(), dot->Top() - 4, cap->Width(), cap->Height());
  version->SetTop(ClientHeight() - 27);
}

void TForm1::mitte(TLabel* l) { l->SetLeft((ClientWidth() - l->Width()) / 2); }
