// libFuzzer target: any bytes as the settings file, read and written back by the game window (headless).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/settings_check.h"
#include "platform/headless/headless_backend.h"

namespace {
// Kept at namespace scope because the exit handler, a lambda without captures, must reach folder;
// constructed before that handler is registered, it is destroyed only after it has run.
std::string folder, scratch;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = (std::filesystem::temp_directory_path() / "kolu-settings-fuzz-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so the path may be copied only after this call.
  if (!::mkdtemp(dir.data())) std::abort();
  TForm1::settingsFolder = folder = dir;
  scratch = dir + "/kluini.mrk";
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  InitApplication(std::make_unique<plat::HeadlessBackend>(1000));
  Form1 = Application->CreateForm<TForm1>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure =
      settingscheck::Check(Form1, scratch, std::string(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "settings check failed: %s\n", failure.c_str());
    // libFuzzer takes a crash, not a return value, as a finding and then saves the input.
    std::abort();
  }
  return 0;
}
