// The four options between games: reading and writing the settings file, the caption clicks and the
// values the dots set. Sections: settings file, caption clicks, change notifications.
#include "platform/inifiles.h"
#include "unit1.h"

// ---- settings file

void TForm1::lesen() {
  {
    // The file object lives only while the keys are read.
    TIniFile ini(datei);
    ras->SetChecked(ini.ReadBool("setup", "ral", false));
    r50->SetChecked(ini.ReadBool("setup", "r50", false));
    Radio1->SetChecked(ini.ReadBool("setup", "ri1", true));
    Radio2->SetChecked(ini.ReadBool("setup", "ri2", false));
  }
  ral->SetChecked(!ras->Checked());
  rx->SetChecked(!r50->Checked());
}

void TForm1::schreiben() {
  // A file that cannot be written stays as it was; the player is not told.
  TIniFile ini(datei);
  WriteChoices(ini);
}

void TForm1::WriteChoices(TIniFile& ini) {
  ini.WriteBool("setup", "ral", ras->Checked());
  ini.WriteBool("setup", "r50", r50->Checked());
  ini.WriteBool("setup", "ri1", Radio1->Checked());
  ini.WriteBool("setup", "ri2", Radio2->Checked());
}

// ---- caption clicks

// During a game the dots are disabled and their captions must not work around that.
void TForm1::leichtClick(TObject*) {
  if (ral->Enabled()) ral->SetChecked(true);
}

void TForm1::schwerClick(TObject*) {
  if (ras->Enabled()) ras->SetChecked(true);
}

void TForm1::n50Click(TObject*) {
  if (r50->Enabled()) r50->SetChecked(true);
}

void TForm1::Label15Click(TObject*) {
  if (rx->Enabled()) rx->SetChecked(true);
}

void TForm1::Label12Click(TObject*) {
  if (Radio1->Enabled()) Radio1->SetChecked(!Radio1->Checked());
}

void TForm1::Label17Click(TObject*) {
  if (Radio2->Enabled()) Radio2->SetChecked(!Radio2->Checked());
}

// ---- change notifications

void TForm1::r50Change(TObject*) {
  grenze = 48 * (r50->Checked() ? 1 : 0) + 56;
  wv();
}

void TForm1::Radio1Change(TObject*) { abzug = 9 * (Radio1->Checked() ? 1 : 0); }
