// Developer tool: runs the window headless to a named point and writes what it shows as PNG.
//   snapshot POINT OUT.png      POINT: fade (during the fade-in), table (the table as the intro starts),
//   intro (the logo half-way up), name (a name typed into the entry), refused (the computer's name
//   refused), between (the table between games)
// The robot plays the player: it types a name and presses Enter. The settings file lives in a fresh
// temporary folder, so every run starts from the default options and leaves nothing behind.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/headless/headless_backend.h"
#include "unit1.h"

namespace {

struct Point {
  const char* typed;  // the name the robot types once the entry shows, nullptr: none
  bool enter;         // and then presses Enter
  std::function<bool()> reached;
};

bool NameEntryShows() { return Form1->Edit1->Visible(); }

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, Point> points = {
      {"fade", {nullptr, false, [] { return Form1->AlphaBlendValue() == 130; }}},
      {"table", {nullptr, false, [] { return Form1->Timer1->Interval() == 10; }}},
      {"intro", {nullptr, false, [] { return Form1->klu->Top() <= (535 + 259) / 2; }}},
      {"name", {"Spieler", false, [] { return NameEntryShows() && Form1->Edit1->Text() == "SPIELER"; }}},
      {"refused", {"computer", true, [] { return Form1->Label16->Visible(); }}},
      {"between", {"Spieler", true, [] { return Form1->spieler->Visible(); }}},
  };
  if (argc != 3 || !points.count(argv[1])) {
    std::fprintf(stderr, "usage: snapshot POINT OUT.png\npoints:");
    for (auto& [name, _] : points) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::string folder = (std::filesystem::temp_directory_path() / "kolu-snapshot-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    std::perror("snapshot: temporary folder");
    return 1;
  }
  TForm1::settingsFolder = folder;

  auto backend = std::make_unique<plat::HeadlessBackend>();
  plat::HeadlessBackend* hb = backend.get();
  InitApplication(std::move(backend));
  Form1 = Application->CreateForm<TForm1>();
  const Point& point = points.at(argv[1]);
  bool typed = false, saved = false, ok = false;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (saved) return;
    if (point.typed && !typed && NameEntryShows()) {
      b.Type(point.typed, 300);
      if (point.enter) b.Key(VK_RETURN, 0, 200);
      typed = true;
      return;
    }
    if (b.Pending() || !point.reached()) return;
    Form1->Repaint();
    ok = b.SavePng(argv[2]);
    saved = true;
    b.CloseWindow();
  };
  Application->Run();
  DoneApplication();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  if (!ok)
    std::fprintf(stderr, "snapshot: %s\n", saved ? "cannot write the file" : "the point was not reached");
  return ok ? 0 : 1;
}
