// TForm1: the game's one window, its controls and the game's state.
// The members are grouped by the file that implements them, in folder order: the map of the class.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "controls/radio.h"
#include "platform/forms.h"

class TForm1 : public TForm {
public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  // ---- controls of the window, in stacking order (shell/layout.cpp builds them)
  TImage* hig;
  TLabel *Label1, *Label2;
  TImage* Image2;
  std::array<TLabel*, 8> lb;  // lb0 .. lb7
  TLabel *Label5, *Label7, *Label8, *Bonus, *BS, *BC, *Label4;
  TImage *aus, *mini, *Image1;
  std::array<TLabel*, 6> r;  // r0 .. r5
  TLabel *wvLabel, *Label10;
  TImage* P;
  TLabel *Label11, *Label9, *leicht, *schwer;
  TRadio *ral, *ras;
  TLabel* n50;
  TRadio* r50;
  TLabel *version, *Label13, *Label14;
  TImage *Image3, *klu;
  TRadio* rx;
  TLabel* Label15;
  TImage* lt;
  TLabel *spieler, *Label6;
  TImage *lach, *zunge, *grinsen, *lachen;
  TLabel *GC, *GS;
  TImage* normal;
  TLabel* Beg;
  TImage* traurig;
  TLabel *Num, *Label12;
  TRadio* Radio1;
  TLabel* Label16;
  TRadio* Radio2;
  TLabel* Label17;
  TButton* Button1;
  TEdit* Edit1;
  TButton* Button2;
  TPanel* Panel1;
  TImage *Imagep, *smil, *wein, *gleich;
  TLabel* Label3;
  TButton* XButton1;
  TTimer *Timer1, *Timer2, *Timer3;

  // ---- table/table.cpp: geometry and drawing of the table
  int stelle = 0;            // left edge of open-card slot 0
  int rechts = 0;            // left edge of the computer's card column
  std::array<int, 4> ak{};   // top edge of each row
  void makehig(TImage* Img, const std::string& s);
  void rand(TCanvas& canvas);
  void leer();
  void weg();
  void makelabel();
  void mitte(TLabel* l);

  // ---- shell/layout.cpp: the controls with their design values
  void CreateControls();

  // ---- shell/window.cpp: creation, showing, title bar, keys, version, shut-down, waits
  bool first = false;        // the fade-in of the first showing is still due
  std::string datei;         // full path of the settings file
  std::unique_ptr<TBitmap> bm;  // scratch bitmap of the drawing code
  std::array<TImage*, 6> im6{};  // the six open cards
  std::array<TImage*, 6> im{};   // the six crosses of exhausted slots
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormKeyPress(TObject* Sender, TChar& Key);
  void Sperren(TMsg& Msg, bool& Handled);
  void Label4MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ausMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ausMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void miniMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void miniMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  std::string GetVersion(const std::string& FileName);
  // Pumps messages for c milliseconds (at least once), blocking in between; ends early on termination.
  void pause(unsigned c);
  // Re-places the pointer where it is, so its shape and the control under it are found anew.
  void kursor();
};

extern TForm1* Form1;
