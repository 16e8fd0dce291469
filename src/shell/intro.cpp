// The intro (the logo sliding up) and the name entry that turns the window into the table between games.
// Sections: intro, name field, accepting the name.
#include <random>
#include <string>

#include "resources/load.h"
#include "unit1.h"

// ---- intro

void TForm1::Timer1Timer(TObject*) {
  // The aces are hidden while the logo still stands at 271, before it covers them.
  if (klu->Top() <= 272) Image3->Hide();
  if (klu->Top() > 260) {
    klu->SetTop(klu->Top() - 3);
  } else {
    Timer1->SetInterval(0);
    // From now on the timer drops refilled cards into their slots.
    Timer1->OnTimer = [this](TObject* s) { myTimer(s); };
    Edit1->Show();
    Label5->Show();
    Label7->Show();
    Edit1->SetFocus();
    ShowTitleBarPictures(true);
    Button2->Show();
  }
}

// ---- name field

void TForm1::Edit1Change(TObject*) {
  const std::string t = Edit1->Text();
  const std::size_t lead = t.find_first_not_of(' ');
  // Setting the text runs this handler once more, with no blank left in front.
  if (lead != 0) Edit1->SetText(lead == std::string::npos ? std::string() : t.substr(lead));
  // Characters, not bytes: "ÄÖ" is two.
  Button2->SetEnabled(Utf8ToU32(Edit1->Text()).size() > 2);
  Label16->Hide();
}

void TForm1::Edit1KeyPress(TObject*, TChar& Key) {
  if (Key == 13 && Button2->Enabled()) {
    Key = 0;
    weiter();
  }
}

void TForm1::Button2Click(TObject*) { weiter(); }

// ---- accepting the name

bool TForm1::weiter() {
  const std::string t = Edit1->Text();
  const std::size_t first = t.find_first_not_of(' ');
  const std::string name =
      first == std::string::npos ? std::string() : t.substr(first, t.find_last_not_of(' ') - first + 1);
  if (name == "COMPUTER") {
    Label16->Show();
    return false;
  }
  klu->Hide();
  zz.seed(std::mt19937::result_type(Application->Backend().RandomSeed()));
  version->Show();
  for (TControl* c : std::initializer_list<TControl*>{Label5, Label7, Button2, Edit1}) c->Hide();

  makehig(hig, "hig");
  leer();

  Button1->Show();
  for (TLabel* l : {Label1, Label2, Label9}) l->Hide();

  rand(hig->Canvas());
  Image2->Show();

  // leer left bm transparent: the placeholders' rounded corners show the table.
  for (int i = 0; i < 6; ++i) {
    LoadBitmap(*bm, "kle");
    hig->Canvas().Draw(stelle + 67 * i, 50, *bm);
  }

  // The name as typed, trailing blanks included.
  spieler->SetCaption(" " + t + " ");
  spieler->Show();
  Label6->Show();

  hig->SetCursor(100);

  for (TControl* c : std::initializer_list<TControl*>{ras, r50, rx, Label15, Radio1, Label12, Radio2, Label17,
                                                      ral, leicht, schwer, n50})
    c->Show();
  return true;
}
