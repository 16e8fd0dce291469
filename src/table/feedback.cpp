// What a move earned, shown on the table: the value flight, the faces, the bonus award, the drop of
// the refilled card and the two hint lines. Sections: flight, faces, bonus, drop, hint lines, binding.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resources/load.h"
#include "unit1.h"

// ---- flight

bool TForm1::FlyValue(int x, unsigned period) {
  Num->SetTop(lba->Top() - 4);
  // The number ends up sliding beneath the row sum.
  lba->BringToFront();
  std::string text = mlabel->Caption();
  if (text.size() == 1) text = " " + text + " ";
  Num->SetCaption(text);
  Num->SetLeft(x + (62 - Num->Width()) / 2);
  Num->Show();
  // The row sums stand between the two columns.
  flightStep = x < lba->Left() ? 2 : -2;
  Timer3->SetInterval(period);
  return Application->WaitUntil([this] { return Timer3->Interval() == 0; });
}

void TForm1::Timer3Timer(TObject*) {
  bool goOn;
  if (flightStep > 0) {
    Num->SetLeft(Num->Left() + 2);
    goOn = Num->Left() + Num->Width() < lba->Left() + lba->Width() && Num->Left() < lba->Left();
  } else {
    Num->SetLeft(Num->Left() - 2);
    goOn = Num->Left() > lba->Left() && Num->Left() + Num->Width() > lba->Left() + lba->Width();
  }
  if (goOn) return;
  Timer3->SetInterval(0);
  Num->Hide();
}

// ---- faces

void TForm1::lch(TImage* pc) {
  lach->Picture().Assign(pc->Picture());
  lach->Show();
  spieler->Hide();
}

void TForm1::HorzFlip(TBitmap& bmp) {
  bmp.Apply([](TBitmap& b) {
    const int w = b.DeviceWidth(), h = b.DeviceHeight();
    std::vector<std::uint32_t> px(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[std::size_t(y) * std::size_t(w) + std::size_t(w - 1 - x)] = b.PixelAt(x, y);
    b.LoadPixels(b.Width(), b.Height(), px.data(), b.Scale());
  });
}

TImage* TForm1::FaceImage(Face face) const {
  switch (face) {
    case Face::zunge: return zunge;
    case Face::lachen: return lachen;
    case Face::grinsen: return grinsen;
    case Face::normal: return normal;
    case Face::traurig: return traurig;
    case Face::none: break;
  }
  return nullptr;
}

bool TForm1::PlayerFace(Face face, int s) {
  if (face != Face::none) lch(FaceImage(face));
  // Without a bonus the face has the table to itself for a second; with one, the award follows, face
  // or not, once the face is on screen.
  if (s != 0) return Application->Pause(0);
  return face == Face::none || Application->Pause(1000);
}

bool TForm1::ComputerFace(Face face, int s) {
  if (face == Face::none) return true;
  lach->Picture().Assign(FaceImage(face)->Picture());
  // The computer sits on the right: its tongue points the other way.
  if (face == Face::zunge) HorzFlip(lach->Picture());
  lach->Show();
  Label6->Hide();
  if (s != 0) return Application->Pause(0);
  if (!Application->Pause(1000)) return false;
  lach->Hide();
  Label6->Show();
  return true;
}

// ---- bonus

bool TForm1::setbonus(int bo, TLabel* w, TLabel* l, int total) {
  // On termination the display stops where it is; fertig still says the feedback is over.
  auto giveUp = [this] {
    fertig = true;
    return false;
  };
  fertig = false;
  l->SetTag(int(kBonusHint));
  std::string word;
  TColor font, fb;
  const char* picture;
  int oft;
  if (bo == 22) {
    word = "Schnapszahl", font = clYellow, fb = kSchnapsBack, picture = "sps", oft = 8;
  } else if (bo == 35) {
    word = "Teilbar durch 7", font = clBlack, fb = clYellow, picture = "c", oft = 10;
  } else {
    word = "Primzahl", font = clWhite, fb = clRed, picture = "p", oft = 12;
  }
  l->SetHint(word);
  Label10->SetCaption(" " + word + " ");
  Label10->Font().SetColor(font);
  LoadBitmap(P->Picture(), picture);
  P->Show();
  Label10->SetColor(fb);
  mitte(Label10);
  Label10->Show();

  const int t = w->Top();
  const bool sp = w == BS;
  w->SetCaption(std::to_string(bo));
  // Even phases flash, so the first and the last one do.
  std::optional<std::uint32_t> due;
  for (int i = 0; i <= oft; ++i) {
    if (i % 2 == 1) {
      w->Font().SetColor(clWhite);
      w->SetColor(kBonusBack);
      l->SetColor(kRowBack);
    } else {
      w->Font().SetColor(clBlack);
      w->SetColor(fb);
      l->SetColor(fb);
    }
    l->Font().SetColor(w->Font().Color());
    if (!Application->NextFrame(100, due)) return giveUp();
  }

  TLabel* totalLabel = sp ? GS : GC;
  totalLabel->SetColor(clRed);
  totalLabel->Font().SetColor(clYellow);
  // Both sides slide to the player's total: the two totals stand nearly level.
  due.reset();
  while (w->Top() < GS->Top() - 5) {
    w->SetTop(w->Top() + 1);
    if (!Application->NextFrame(4, due)) return giveUp();
  }

  w->SetCaption("0");
  w->SetTop(t);
  w->Font().SetColor(clWhite);
  w->SetColor(kBonusBack);
  l->Font().SetColor(clWhite);
  l->SetColor(kRowBack);
  if (!Application->Pause(0)) return giveUp();

  totalLabel->SetCaption(std::to_string(total));
  if (!Application->Pause(200)) return giveUp();
  for (TLabel* g : {GC, GS}) {
    g->Font().SetColor(clWhite);
    g->SetColor(kTotalBack);
  }
  Label10->Hide();
  P->Hide();
  fertig = true;
  return true;
}

// ---- drop

void TForm1::myTimer(TObject*) {
  dummy->SetTop(dummy->Top() + 5);
  if (dummy->Top() >= 50) {
    dummy->SetTop(50);
    Timer1->SetInterval(0);
  }
}

// ---- hint lines

void TForm1::DisplayHint(TObject*) {
  TPoint p;
  GetCursorPos(p);
  // The player's rows lie in the left half, the computer's in the right.
  if (p.x < WindowPos().x + Width() / 2)
    Label13->SetCaption(Application->Hint());
  else
    Label14->SetCaption(Application->Hint());
}

void TForm1::lb0MouseEnter(TObject* Sender) {
  auto* l = static_cast<TLabel*>(Sender);
  Label13->Font().SetColor(TColor(l->Tag()));
  Label14->Font().SetColor(Label13->Font().Color());
}

void TForm1::lb0MouseMove(TObject* Sender, TShiftState, int, int) { lb0MouseEnter(Sender); }

// ---- binding

void TForm1::BindFeedback() {
  Timer3->OnTimer = [this](TObject* s) { Timer3Timer(s); };
  Application->OnHint = [this](TObject* s) { DisplayHint(s); };
  for (TLabel* l : lb) {
    l->OnMouseEnter = [this](TObject* s) { lb0MouseEnter(s); };
    l->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { lb0MouseMove(s, sh, x, y); };
  }
}
