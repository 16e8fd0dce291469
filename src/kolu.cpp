// The program's entry: create the window on the real display and run the message loop.
#include <cstdio>
#include <stdexcept>

#include "platform/graphics.h"
#include "platform/sdl/endings.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text.h"
#include "unit1.h"

int main() {
  plat::InstallEndings();
  try {
    // Both before the window exists, so that a start that cannot show the game writes nothing.
    auto backend = plat::CreateSdlBackend();
    if (!plat::TextEngine::Get().HasFont(plat::FontSpec{}))
      throw std::runtime_error("no font: fontconfig has none for \"Arial\", nor a sans font in its place");
    plat::SetDeviceScale(backend->PreferredScale());
    InitApplication(std::move(backend));
    Form1 = Application->CreateForm<TForm1>();
    Form1->SetCaption("KOLU\u00a0 ");
    // The settings need no window: they are written also when the display goes away under us.
    plat::OnDisplayLost([] { Form1->schreiben(); });
    Application->Run();
    plat::OnDisplayLost(nullptr);
  } catch (const std::runtime_error& e) {
    // Only the window system and the fonts can fail here (no display, say): tell the one who started us.
    std::fprintf(stderr, "kolu: %s\n", e.what());
    DoneApplication();
    return 1;
  }
  DoneApplication();
  return 0;
}
