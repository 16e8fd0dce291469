// TForm1: the game's one window, its controls and the game's state (its books, game/books.h).
// The members are grouped by the file that implements them, in folder order: the map of the class.
// Sections: controls, game/deck.cpp, game/turns.cpp, game/opponent.cpp, game/play.cpp,
// table/table.cpp, table/move.cpp, table/feedback.cpp, table/result.cpp, shell/layout.cpp, shell/window.cpp,
// shell/intro.cpp, shell/options.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "controls/radio.h"
#include "controls/xbutton.h"
#include "game/books.h"
#include "game/moves.h"
#include "platform/forms.h"

class TIniFile;

class TForm1 : public TForm, public Books {
 public:
  explicit TForm1(TComponent* owner);
  ~TForm1() override;

  // ---- controls
  // Of the window, in stacking order (shell/layout.cpp builds them).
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
  TXButton* Button1;
  TEdit* Edit1;
  TXButton* Button2;
  TPanel* Panel1;
  TImage *Imagep, *smil, *wein, *gleich;
  TLabel* Label3;
  TXButton* XButton1;
  TTimer *Timer1, *Timer2, *Timer3;

  // ---- game/deck.cpp
  // The deck and the random draws.
  std::mt19937 zz;  // seeded from the clock at every shuffle
  void belegen();
  void zufall(std::vector<std::string>& bld);
  int Random(int n);  // uniform in 0 .. n - 1

  // ---- game/turns.cpp
  // The turn cycle and what the window keeps of the move it shows.
  std::array<std::string, 4> frb{"1", "2", "3", "4"};  // the suit each row takes
  bool lauf = false;                                   // input lock
  bool fertig = false;                                 // the scoring display of the move is over
  int zahl = 0;                                        // ticks left in the beginner lottery
  int mwert = 0;                                       // slot of the card being moved
  int value = 0;                                       // card value of the card being moved
  TImage* dummy = nullptr;
  TLabel* mlabel = nullptr;
  TLabel* lba = nullptr;
  TPoint merk;
  void Button1Click(TObject* Sender);
  void los();
  void Timer2Timer(TObject* Sender);
  void anzeige();
  void leuchten(TControl* lb);
  // The change of turn, already booked, and the end of the move shown: each false when the program is
  // closing.
  bool wechsel();
  bool neu(const Shown& s);
  void wv();

  // ---- game/opponent.cpp
  // The computer's move (its choice is ChooseCard in game/moves.h); false when the program is closing.
  bool testen();

  // ---- game/play.cpp
  // Playing out a decided move, either side's (the rules decide it, game/moves.h).
  // The side whose turn it is plays `m`: booked whole first (BookMove), then shown to the end of its neu;
  // false when the program is closing.
  bool PlayMove(const Move& m);
  // The divisor hint of a move without bonus as the hint of row-sum label l.
  void teilbar(TLabel* l, const std::string& hint);

  // ---- table/table.cpp
  // Geometry and drawing of the table.
  int stelle = 0;           // left edge of open-card slot 0
  int rechts = 0;           // left edge of the computer's card column
  std::array<int, 4> ak{};  // top edge of each row
  void makehig(TImage* Img, const std::string& s);
  void rand(TCanvas& canvas);
  void leer();
  void weg();
  void makelabel();
  void mitte(TLabel* l);

  // ---- table/move.cpp
  // The player's move by drag and drop.
  int id = 0;                // tag of the card being dragged
  bool isdown = false;       // a drag is in progress
  int diffw = 0, diffs = 0;  // pointer minus the dragged control's left and top at the start
  void myMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void myMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void myMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Re-places the pointer where it is, so its shape and the control under it are found anew.
  void kursor();
  // p: the pointer where the press was, in screen coordinates.
  void festlegen(TControl* tco, TPoint p);
  void verschieben(TControl* tco, int m2, int m3);
  // Slides the card to `wohin`; false when the program is closing.
  bool rutsch(TImage* Sender, TPoint wohin);
  // Lays the card onto the table at (X, Y) and readies its image for the refill `next` (none: empty).
  void anfang(int X, int Y, TImage* Sender, const std::string& next);

  // ---- table/feedback.cpp
  // Value flight, bonus award, faces, refill drop, hint lines.
  // Flies the value label Num from the side's column x to lba, driven by Timer3 at `period` ms; false
  // when the program is closing.
  bool FlyValue(int x, unsigned period);
  int flightStep =
      0;  // the flight's step: rightwards from the player's column, leftwards from the computer's
  void Timer3Timer(TObject* Sender);
  // The bonus award, ending with the mover's total `total` shown; false when the program is closing.
  bool setbonus(int bo, TLabel* w, TLabel* l, int total);
  void lch(TImage* pc);
  void HorzFlip(TBitmap& bmp);
  TImage* FaceImage(Face face) const;
  // The player's face of a move with bonus s (as PlayerFaceFor in game/moves.h decides it): without a
  // bonus with its one-second wait, with one followed by a round of messages. False when the program is
  // closing.
  bool PlayerFace(Face face, int s);
  // The computer's face (as ComputerFaceFor decides it): the same, the round of messages only when a face
  // shows.
  bool ComputerFace(Face face, int s);
  void myTimer(TObject* Sender);
  void DisplayHint(TObject* Sender);
  void lb0MouseEnter(TObject* Sender);
  void lb0MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  // Attaches the handlers above to the timer, the application and the row-sum labels.
  void BindFeedback();

  // ---- table/result.cpp
  // The result panel at the end of a game.
  bool ShowResult();  // the end branch of neu; false when the program is closing
  void XButton1Click(TObject* Sender);
  void ImagepMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ImagepMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void ImagepMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void BindResult();  // the panel's handlers, attached when the window is created

  // ---- shell/layout.cpp
  // The controls with their design values.
  void CreateControls();

  // ---- shell/window.cpp
  // Creation, showing, title bar, keys, version, shut-down.
  bool first = false;  // the fade-in of the first showing is still due
  std::string datei;   // full path of the settings file
  // The folder FormCreate puts the settings file in; empty: as settings::FileFor decides. Tests and tools
  // set it before the window is created, so that they never read or write the player's file.
  static inline std::string settingsFolder;
  std::unique_ptr<TBitmap> bm;   // scratch bitmap of the drawing code
  std::array<TImage*, 6> im6{};  // the six open cards
  std::array<TImage*, 6> im{};   // the six crosses of exhausted slots
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormKeyPress(TObject* Sender, TChar& Key);
  void Sperren(TMsg& Msg, bool& Handled);
  void Label4MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ShowTitleBarPictures(bool show);
  void ausMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ausMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void miniMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void miniMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  std::string GetVersion(const std::string& FileName);

  // ---- shell/intro.cpp
  // The intro and the player's name.
  void Timer1Timer(TObject* Sender);
  void Edit1Change(TObject* Sender);
  void Edit1KeyPress(TObject* Sender, TChar& Key);
  void Button2Click(TObject* Sender);
  bool weiter();  // true when the name was accepted

  // ---- shell/options.cpp
  // The options and the settings file (they set grenze and abzug).
  void lesen();
  void schreiben();
  // The four keys as schreiben writes them, into `ini`.
  void WriteChoices(TIniFile& ini);
  void leichtClick(TObject* Sender);
  void schwerClick(TObject* Sender);
  void n50Click(TObject* Sender);
  void Label15Click(TObject* Sender);
  void Label12Click(TObject* Sender);
  void Label17Click(TObject* Sender);
  void r50Change(TObject* Sender);
  void Radio1Change(TObject* Sender);
};

extern TForm1* Form1;
