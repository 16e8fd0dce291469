// The program's entry: create the window on the real display and run the message loop.
#include <cstdio>

#include "platform/sdl/sdl_backend.h"
#include "unit1.h"

int main() {
  auto backend = plat::CreateSdlBackend();
  if (!backend) return 1;
  InitApplication(std::move(backend));
  Form1 = Application->CreateForm<TForm1>();
  Form1->SetCaption("KOLU\u00a0 ");
  Application->Run();
  DoneApplication();
  return 0;
}
