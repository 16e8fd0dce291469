// The main window: creation, showing with the fade-in, the title bar, the keys, the version line and
// shut-down. Sections: creation, showing, title bar, keys, version, shut-down.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/version.h"
#include "resources/load.h"
#include "resources/pictures.h"
#include "shell/settings_path.h"
#include "unit1.h"

// Builds the main window, fades it in, handles its title bar and keys, and releases what it made.
// The constructor creates the controls, binds the handlers and then calls OnCreate itself, so
// FormCreate has laid out the window before it is shown. FormShow fades in on the first showing,
// places the table's labels and sets Timer1 going. FormCreate also picks the settings path in
// datei and makes bm, the one bitmap that makehig and leer load their pictures into. FormDestroy
// undoes this and ends with schreiben.
TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  Font().SetName("Arial");
  Font().SetHeight(16);
  Font().SetColor(kWindowText);
  SetCursor(100);
  KeyPreview = true;
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
  // What was drawn at the old scale is no longer shown anywhere.
  OnRescale = [](TObject*) { res::KeepOnlyScale(plat::DeviceScale()); };
  OnKeyPress = [this](TObject* s, TChar& k) { FormKeyPress(s, k); };
  SetClientWidth(432);
  SetClientHeight(650);
  CreateControls();
  Label4->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Label4MouseDown(s, b, sh, x, y);
  };
  // Copies the handler just bound to Label4, so a press on this picture drags the window too; it
  // has to come after that binding.
  Image1->OnMouseDown = Label4->OnMouseDown;
  aus->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ausMouseDown(s, b, sh, x, y);
  };
  aus->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    ausMouseUp(s, b, sh, x, y);
  };
  mini->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    miniMouseDown(s, b, sh, x, y);
  };
  mini->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    miniMouseUp(s, b, sh, x, y);
  };
  Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
  Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
  Edit1->OnKeyPress = [this](TObject* s, TChar& k) { Edit1KeyPress(s, k); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  leicht->OnClick = [this](TObject* s) { leichtClick(s); };
  schwer->OnClick = [this](TObject* s) { schwerClick(s); };
  n50->OnClick = [this](TObject* s) { n50Click(s); };
  Label15->OnClick = [this](TObject* s) { Label15Click(s); };
  Label12->OnClick = [this](TObject* s) { Label12Click(s); };
  Label17->OnClick = [this](TObject* s) { Label17Click(s); };
  r50->OnChange = [this](TObject* s) { r50Change(s); };
  rx->OnChange = r50->OnChange;
  Radio1->OnChange = [this](TObject* s) { Radio1Change(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Timer2->OnTimer = [this](TObject* s) { Timer2Timer(s); };
  // Nothing else in the constructor runs FormCreate. It reads and places the controls, so
  // CreateControls must come first.
  OnCreate(this);
  BindFeedback();
  BindResult();
}

// Clears the global only while it still points here, so destroying one form does not lose another
// that has taken its place.
TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

// ---- creation

void TForm1::FormCreate(TObject*) {
  first = true;
  AlphaBlend = true;
  Application->OnMessage = [this](TMsg& m, bool& h) { Sperren(m, h); };
  // A given settingsFolder wins; otherwise FileFor decides from the executable's folder.
  if (!settingsFolder.empty())
    datei = (std::filesystem::path(settingsFolder) / settings::kFileName).string();
  else
    datei = settings::FileFor(std::filesystem::path(ExecutablePath()).parent_path().string());
  // The final size comes before the layout, since the positions below are worked out from
  // ClientWidth and ClientHeight.
  SetClientHeight(700);
  SetClientWidth(432);

  TCanvas& ltc = lt->Canvas();
  ltc.Brush.Color = clGreen;
  ltc.FloodFill(1, 1, ltc.Pixel(1, 1), fsSurface);

  klu->SetTop(ClientHeight() - klu->Height() - 50);
  // Left edge of the right-hand column: 432 - 25 - 62 = 345, mirroring the left column's margin of
  // 25. leer draws the second set of aces here.
  rechts = ClientWidth() - 25 - 62;
  // Must exist before the first makehig, which loads the tile into it and lends it to the brush.
  bm = std::make_unique<TBitmap>();

  hig->SetBounds(0, 0, hig->Width(), hig->Height());
  hig->Picture().SetSize(ClientWidth(), ClientHeight());
  Imagep->SetBounds(0, 0, Imagep->Width(), Imagep->Height());
  Imagep->Picture().SetSize(Panel1->Width(), Panel1->Height());
  // makehig fills by the control's size, not the picture's, so Imagep needs the panel's size
  // before ShowResult tiles it.
  Imagep->SetBounds(0, 0, Panel1->Width(), Panel1->Height());
  makehig(hig, "grn");

  Button1->SetLeft((ClientWidth() - Button1->Width()) / 2);
  Button1->SetTop(ClientHeight() - Button1->Height() - 33);
  Button2->SetLeft((ClientWidth() - Button2->Width()) / 2);
  Button2->SetTop(Button1->Top());
  klu->SetLeft((ClientWidth() - klu->Width()) / 2);
  for (TLabel* l : {Label1, Label2, Label7, Label8, Bonus}) mitte(l);
  // The frame goes on after the tile, which would otherwise paint over it.
  rand(hig->Canvas());

  aus->SetTop(6);
  aus->SetLeft(ClientWidth() - 7 - aus->Width());
  mini->SetTop(aus->Top());
  mini->SetLeft(aus->Left() - mini->Width() - 2);
  Label4->SetHeight(Image1->Height() + 4);
  Image1->SetBounds(2, 2, Image1->Width(), Image1->Height());

  Image2->SetLeft((ClientWidth() - Image2->Width()) / 2);
  Edit1->SetLeft((ClientWidth() - Edit1->Width()) / 2);
  mitte(Label5);
  Edit1->SetText("");

  Screen->SetCursor(100, [] { return LoadCursor("braun"); });
  Screen->SetCursor(98, [] { return LoadCursor("hand"); });

  // Left edge of the first card slot: (432 - 372 - 25) / 2 = 17 in whole numbers. myMouseUp finds
  // a card's slot as (merk.x - stelle) / 67, so a card picked up at 151 came from slot 2.
  stelle = (ClientWidth() - 372 - 25) / 2;

  for (std::size_t i = 0; i < 6; ++i) {
    im6[i] = Create<TImage>(this);
    im6[i]->SetParent(this);
    im6[i]->SetCursor(98);
    im6[i]->Hide();
    im6[i]->SetAutoSize(true);
    // The six cards share these handlers and are told apart by Sender; the crosses in im get none.
    im6[i]->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      myMouseDown(s, b, sh, x, y);
    };
    im6[i]->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      myMouseUp(s, b, sh, x, y);
    };
    im6[i]->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { myMouseMove(s, sh, x, y); };
    im[i] = Create<TImage>(this);
    im[i]->SetParent(this);
    im[i]->Hide();
    im[i]->SetAutoSize(true);
    LoadBitmap(im[i]->Picture(), "kreuz");
    im[i]->SetTransparent(true);
  }

  spieler->SetLeft(25);
  // Ends the name 7 above 195, the height at which leer starts the aces.
  spieler->SetTop(195 - spieler->Height() - 7);
  Label6->SetTop(spieler->Top());
  Label6->SetLeft(ClientWidth() - Label6->Width() - 25);
  lach->SetTop(Label6->Top() - 12);
  Image2->SetTop(Button1->Top() - Image2->Height() - 10);
  P->SetLeft((ClientWidth() - P->Width()) / 2);
  Label11->SetTop(365);
  mitte(Label11);
  smil->SetLeft((Panel1->Width() - smil->Width()) / 2);
  XButton1->SetLeft((Panel1->Width() - XButton1->Width()) / 2);
  // The three faces lie on one spot, because ShowResult makes just one of them visible. smil must
  // be placed first.
  wein->SetBounds(smil->Left(), smil->Top(), smil->Width(), smil->Height());
  gleich->SetBounds(smil->Left(), smil->Top(), smil->Width(), smil->Height());
  mitte(Label9);

  // mitte centres by the present width, so the caption is set before it.
  version->SetCaption("ZEK-Software Version " + GetVersion(ExecutablePath()));
  mitte(version);

  Label13->SetBounds(25, Button1->Top(), Label13->Width(), Label13->Height());
  Label13->SetCaption("");
  Label14->SetTop(Button1->Top());
  Label14->SetCaption("");
  Label14->SetLeft(ClientWidth() - Label14->Width() - 25);
  Image3->SetTop(260);
  Image3->SetLeft((ClientWidth() - Image3->Width()) / 2);
  Beg->SetTop(549);
  mitte(Label16);

  lesen();
}

// ---- showing

void TForm1::FormShow(TObject*) {
  // Centred on the usable area; on a screen lower than the window the title bar stays on it.
  const TRect wa = Screen->WorkAreaRect();
  // A window 700 high on an area 600 high would start 50 above it; max brings it back to the
  // area's top.
  SetWindowPos(wa.Left + (wa.Width() - Width()) / 2, std::max(wa.Top, wa.Top + (wa.Height() - Height()) / 2));
  if (first) {
    // Cleared before the loop, so a further showing does not fade again.
    first = false;
    int opacity = 0;
    SetAlphaBlendValue(opacity);
    std::optional<std::uint32_t> due;
    do {
      opacity += 10;
      SetAlphaBlendValue(opacity);
      if (!Application->NextFrame(44, due)) return;
      // Drawing the task bar's picture would hold back the first frame; it follows it.
      if (Icon.width == 0) SetIcon(LoadIcon("mainicon"));
    } while (opacity != 250);
    // The loop stops at exactly 250, after 25 steps of 10; this last step makes the window fully
    // opaque. Another step size must still hit 250, or the loop runs past it.
    SetAlphaBlendValue(255);
  }
  makelabel();
  if (!Application->Pause(600)) return;
  Activate();
  Timer1->SetInterval(10);
}

// ---- title bar

void TForm1::Label4MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  // During the intro the close picture is hidden and the window stays where it is.
  if (Button != mbLeft || !aus->Visible()) return;
  // The press has captured the mouse; the capture is let go before the window move takes over.
  ReleaseCapture();
  DragMove();
}

// With the close picture the window manager or compositor takes Label4MouseDown's presses: the title
// bar less its two pictures, which lie above it.
void TForm1::ShowTitleBarPictures(bool show) {
  // The visibility of aus is also what Label4MouseDown tests, so hiding the pictures stops
  // dragging as well.
  aus->SetVisible(show);
  mini->SetVisible(show);
  if (show)
    SetMoveArea(Label4->BoundsRect(), {aus->BoundsRect(), mini->BoundsRect()});
  else
    SetMoveArea({});
}

void TForm1::ausMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  aus->SetBounds(aus->Left() + 1, aus->Top() + 1, aus->Width(), aus->Height());
}

// Takes back the one-pixel shift of the press and leaves 80 ms to see it. The result of Pause is
// not needed, since the window closes either way.
void TForm1::ausMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  aus->SetBounds(aus->Left() - 1, aus->Top() - 1, aus->Width(), aus->Height());
  Application->Pause(80);
  Close();
}

void TForm1::miniMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  mini->SetBounds(mini->Left() + 1, mini->Top() + 1, mini->Width(), mini->Height());
}

void TForm1::miniMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  mini->SetBounds(mini->Left() - 1, mini->Top() - 1, mini->Width(), mini->Height());
  if (!Application->Pause(80)) return;
  Application->Minimize();
}

// ---- keys

void TForm1::Sperren(TMsg& Msg, bool& Handled) {
  // Marking Tab as handled here, in the application's message hook, keeps it from reaching any
  // control.
  if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_TAB) Handled = true;
}

// KeyPreview brings keys here before the focused control, and setting Key to 0 keeps them from it.
// Enter counts only while Button1 can be clicked, so it does nothing here during a move, when
// myMouseUp has disabled the button.
void TForm1::FormKeyPress(TObject*, TChar& Key) {
  if (Key == 13 && Button1->Visible() && Button1->Enabled()) {
    Key = 0;
    Button1->Click();
  } else if (Key == 27) {
    Key = 0;
    Close();
  }
}

// ---- version

std::string TForm1::GetVersion(const std::string& FileName) {
  // Stays as the answer when the file has no version record. Otherwise only the first two parts
  // are shown, so 2, 5 gives "2.5".
  std::string result = "nicht ermittelt";
  if (auto rec = ReadVersionRecord(FileName)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.%d", int(rec->file.major), int(rec->file.minor));
    result = buf;
  }
  return result;
}

// ---- shut-down

void TForm1::FormDestroy(TObject*) {
  // No brush still points at the bitmap, as makehig takes it back after each fill.
  bm.reset();
  for (std::size_t i = 0; i < 6; ++i) {
    TImage* a = im6[i];
    // The entry is emptied before its image is freed, so the array never holds a dead pointer.
    im6[i] = nullptr;
    FreeComponent(a);
    TImage* b = im[i];
    im[i] = nullptr;
    FreeComponent(b);
  }
  // Runs with bm and both image arrays already empty, so it must not use them.
  schreiben();
}
