// The result panel at the end of a game: the verdict, its OK that clears the table, and dragging it.
// Sections: showing, OK, dragging, binding.
#include <initializer_list>

#include "unit1.h"

// ---- showing

bool TForm1::ShowResult() {
  // A game ends inside the player's drop, so the pointer is still hidden here.
  ShowCursor(true);
  kursor();
  if (!Application->Pause(0)) return false;

  const Outcome v = OutcomeFor(gess, gesc);
  makehig(Imagep, v.tile);
  rand(Imagep->Canvas());
  Label3->SetCaption(v.text);
  smil->SetVisible(v.kind == Outcome::won);
  wein->SetVisible(v.kind == Outcome::lost);
  gleich->SetVisible(v.kind == Outcome::draw);
  // The winner's total is marked and framed; a draw marks both and frames neither.
  if (v.kind != Outcome::won) GC->SetColor(clRed);
  if (v.kind != Outcome::lost) GS->SetColor(clRed);
  if (v.kind != Outcome::draw) leuchten(v.kind == Outcome::won ? GS : GC);

  // Wherever it was dragged last time, the panel starts from the middle again.
  Panel1->SetTop(195);
  Panel1->SetLeft((ClientWidth() - Panel1->Width()) / 2);
  Label3->SetLeft((Panel1->Width() - Label3->Width()) / 2);

  // The marked totals stand alone for a moment before the panel covers the table.
  if (!Application->Pause(500)) return false;
  Panel1->Show();
  return Application->WaitUntil([this] { return !Panel1->Visible(); });
}

// ---- OK

void TForm1::XButton1Click(TObject*) {
  weg();
  Button1->SetCaption("Neu");
  Button1->SetEnabled(true);
  Panel1->Hide();
}

// ---- dragging

void TForm1::ImagepMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
  festlegen(Panel1, static_cast<TControl*>(Sender)->ClientToScreen({X, Y}));
}

void TForm1::ImagepMouseMove(TObject*, TShiftState, int, int) { verschieben(Panel1, 92, 245); }

void TForm1::ImagepMouseUp(TObject*, TMouseButton, TShiftState, int, int) { isdown = false; }

// ---- binding

void TForm1::BindResult() {
  for (TControl* c : std::initializer_list<TControl*>{Imagep, smil, Label3, wein, gleich}) {
    c->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      ImagepMouseDown(s, b, sh, x, y);
    };
    c->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { ImagepMouseMove(s, sh, x, y); };
    c->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      ImagepMouseUp(s, b, sh, x, y);
    };
  }
  XButton1->OnClick = [this](TObject* s) { XButton1Click(s); };
}
