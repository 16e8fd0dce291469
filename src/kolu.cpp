// The program's entry: create the window on the real display and run the message loop.
#include <stdexcept>
#include <string>

#include "platform/graphics.h"
#include "platform/inifiles.h"
#include "platform/sdl/endings.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text.h"
#include "shell/settings_path.h"
#include "unit1.h"

namespace {

// The choices can change only in the outer loop's handlers: after them the commit is made anew.
void KeepSettingsReady() {
  static int kept = -1;
  const int now = int(Form1->ras->Checked()) | int(Form1->r50->Checked()) << 1 |
                  int(Form1->Radio1->Checked()) << 2 | int(Form1->Radio2->Checked()) << 3;
  if (now == kept) return;
  kept = now;
  TIniFile ini(Form1->datei);
  Form1->WriteChoices(ini);
  plat::KeepReady(ini.PrepareCommit());
}

}  // namespace

int main() {
  plat::InstallEndings();
  try {
    // Both before the window exists, so that a start that cannot show the game writes nothing.
    auto backend = plat::CreateSdlBackend();
    settings::KeepPicturesBetweenRuns();
    if (!plat::TextEngine::Get().HasFont(plat::FontSpec{}))
      throw std::runtime_error("no font: fontconfig has none for \"Arial\", nor a sans font in its place");
    plat::SetDeviceScale(backend->PreferredScale());
    InitApplication(std::move(backend));
    Form1 = Application->CreateForm<TForm1>();
    Form1->SetCaption("KOLU\u00a0 ");
    // The settings need no window: they are written also when the display goes away under us, and kept
    // ready for a signal that finds the display not answering.
    plat::OnDisplayLost([] { Form1->schreiben(); });
    KeepSettingsReady();
    Application->OnIdle = [](TObject*) { KeepSettingsReady(); };
    Application->Run();
    plat::OnDisplayLost(nullptr);
  } catch (const std::runtime_error& e) {
    // Only the window system and the fonts can fail here (no display, say): tell the one who started us.
    plat::TellStartFailure(std::string("kolu: ") + e.what());
    DoneApplication();
    return 1;
  }
  DoneApplication();
  plat::EndingsDone();
  return 0;
}
