// The result panel at the end of a game: the verdict, its OK that clears the table, and dragging it.
// Sections: showing, OK, dragging, binding.
#include <initializer_list>

#include "unit1.h"

// ---- showing

void TForm1::ShowResult() {
  // A game ends inside the player's drop, so the pointer is still hidden here.
  ShowCursor(true);
  kursor();
  if (!pause(0)) return;

  constexpr TColor kMarked = 255;
  if (gess < gesc) {
    makehig(Imagep, "rot");
    Label3->SetCaption("Du hast verloren");
    GC->SetColor(kMarked);
    leuchten(GC);
  } else if (gess == gesc) {
    makehig(Imagep, "hig");
    Label3->SetCaption("GLEICHSTAND");
    GC->SetColor(kMarked);
    GS->SetColor(kMarked);
  } else {
    makehig(Imagep, "grn");
    Label3->SetCaption("Du hast gewonnen");
    GS->SetColor(kMarked);
    leuchten(GS);
  }
  rand(Imagep->Canvas());
  smil->SetVisible(gess > gesc);
  wein->SetVisible(gess < gesc);
  gleich->SetVisible(gess == gesc);

  // Wherever it was dragged last time, the panel starts from the middle again.
  Panel1->SetTop(195);
  Panel1->SetLeft((ClientWidth() - Panel1->Width()) / 2);
  Label3->SetLeft((Panel1->Width() - Label3->Width()) / 2);

  // The marked totals stand alone for a moment before the panel covers the table.
  if (!pause(500)) return;
  Panel1->Show();
  WaitUntil([this] { return !Panel1->Visible(); });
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
