// The game's own start (the same steps as kolu.cpp) up to its first presented frame, then it ends.
// Reports when main began, each start step, the scale chosen and the present to the descriptor in
// $KOLU_BENCH_FRAME_FD.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "observed_backend.h"
#include "platform/graphics.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/settings_path.h"
#include "unit1.h"

namespace {
// Taken while this file's statics are initialised, before main runs; main reports it later, once
// the descriptor is open.
const double kMainEntered = bench::MonoMs();
}

int main() {
  const double entered = bench::MonoMs();
  FILE* out = nullptr;
  if (const char* fd = std::getenv("KOLU_BENCH_FRAME_FD")) out = fdopen(std::atoi(fd), "w");
  // Writes a name, a space and an absolute monotonic time; the reader splits at the last space, so
  // names may contain spaces, and subtracts its fork time: 5012.300 against a fork at 5000.000
  // gives 12.3 ms. Without the variable, out stays null and nothing is written.
  auto stamp = [&](const char* what, double t) {
    if (out) std::fprintf(out, "%s %.3f\n", what, t);
  };
  stamp("static init", kMainEntered);
  stamp("main", entered);
  std::string folder = (std::filesystem::temp_directory_path() / "kolu-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 1;
  TForm1::settingsFolder = folder;

  std::unique_ptr<plat::Backend> sdl = plat::CreateSdlBackend();
  plat::SetDeviceScale(sdl->PreferredScale());
  settings::KeepPicturesBetweenRuns();
  stamp("scale chosen", bench::MonoMs());
  if (out) std::fprintf(out, "chose scale %d\n", plat::DeviceScale());
  auto owned = std::make_unique<bench::ObservedBackend>(std::move(sdl));
  // Kept because InitApplication takes ownership below, while the hooks must be in place before
  // the window is created.
  bench::ObservedBackend* backend = owned.get();
  bool presented = false;
  backend->OnStep = [&](const char* step) {
    if (!presented) stamp(step, bench::MonoMs());
  };
  // Runs once the inner present has returned; the flag silences steps of later frames.
  backend->AfterPresent = [&](const std::vector<TRect>&) {
    if (presented) return;
    presented = true;
    stamp("presented", bench::MonoMs());
    Application->Terminate();
  };
  int rc = 0;
  try {
    InitApplication(std::move(owned));
    stamp("application", bench::MonoMs());
    Form1 = Application->CreateForm<TForm1>();
    stamp("form created", bench::MonoMs());
    Form1->SetCaption("KOLU\u00a0 ");
    Application->Run();
  } catch (const std::exception& e) {
    // The nonzero exit makes the parent reject this start, even if "presented" was already
    // reported.
    std::fprintf(stderr, "first_frame_game: %s\n", e.what());
    rc = 1;
  }
  DoneApplication();
  // Flushes the buffered stamps to the pipe.
  if (out) std::fclose(out);
  std::filesystem::remove_all(folder);
  return rc;
}
