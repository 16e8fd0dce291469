// Developer tool: runs the window headless to a named point and writes what it shows as PNG (or, named
// *.ppm, as a binary PPM, which the window tests compare with the screen).
//   snapshot [--scale N] [--name-file FILE] POINT OUT.png
//   N: device pixels to a window pixel (1..4, default 1); FILE: one line of UTF-8, the name typed for the
//   points past the name entry instead of "Spieler"; POINT: fade (during the fade-in), table (the table as
//   the intro starts), intro (the logo half-way up), name (a name typed into the entry), refused (the
//   computer's name refused), between (the table between games), deal (a game dealt, the player to move),
//   flight (a value flying to its row), bonus (a bonus flashing), face (a face commenting the score), result
//   (the result panel), won, lost, draw (the result panel of a game the player won, lost or drew)
// The robot plays the player: it types a name and presses Enter; for the game's points it starts a
// game and drags the first open card onto its row whenever it is the player's turn. The settings file lives
// in a fresh temporary folder, so every run starts from the default options and leaves nothing behind. The
// robot's games are the same on every run; for won, lost and draw a salt of the random seed, found by trying,
// deals a game with that outcome. Should a change to the game spoil one, the point is not reached and another
// salt is to be found.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/cards.h"
#include "platform/headless/headless_backend.h"
#include "support/card_drag.h"
#include "support/temp_folder.h"
#include "unit1.h"

namespace {

struct Point {
  const char* typed;  // the name the robot types once the entry shows, nullptr: none
  bool enter;         // and then presses Enter
  std::function<bool()> reached;
  bool play = false;       // start a game and play the player's moves
  std::uint64_t salt = 0;  // mixed into the random seed
};

bool NameEntryShows() { return Form1->Edit1->Visible(); }

bool PlayersTurn() {
  return Form1->Button1->Caption() == "Stopp" && Form1->beginner && !Form1->lauf && Form1->Button1->Enabled();
}

// One move of the player: the first open card onto the row of its suit.
void PlayFirstCard(plat::HeadlessBackend& b) {
  for (int k = 0; k < 6; ++k) {
    TImage* card = Form1->im6[std::size_t(k)];
    if (!card->Visible()) continue;
    int row = TagCode(card->Tag())[0] - '1';
    TPoint grip{card->Left() + 20, card->Top() + 40};
    const auto [dx, dy] = DragOffset(card, {25, Form1->ak[std::size_t(row)]});
    b.MoveToClient(grip.x, grip.y, 200);
    b.Press();
    b.MoveToClient(grip.x + dx, grip.y + dy, 100);
    b.Release(mbLeft, 100);
    return;
  }
}

}  // namespace

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The name of one line of FILE, in UTF-8: a Windows command line passes no UTF-8 to main.
bool ReadName(const char* path, std::string& name) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char line[256];
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  if (!read) return false;
  name = line;
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return !name.empty();
}

bool SavePpm(const plat::HeadlessBackend& b, const char* path) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", b.FrameWidth(), b.FrameHeight());
  for (const std::uint32_t p : b.Frame()) {
    const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
    std::fwrite(rgb, 1, 3, f);
  }
  return std::fclose(f) == 0;
}

int main(int argc, char** argv) {
  const std::map<std::string, Point> points = {
      {"fade", {nullptr, false, [] { return Form1->AlphaBlendValue() == 130; }}},
      {"table", {nullptr, false, [] { return Form1->Timer1->Interval() == 10; }}},
      {"intro", {nullptr, false, [] { return Form1->klu->Top() <= (535 + 259) / 2; }}},
      {"name", {"Spieler", false, [] { return NameEntryShows() && Form1->Edit1->Text() == "SPIELER"; }}},
      {"refused", {"computer", true, [] { return Form1->Label16->Visible(); }}},
      {"between", {"Spieler", true, [] { return Form1->spieler->Visible(); }}},
      {"deal", {"Spieler", true, PlayersTurn, true}},
      {"flight", {"Spieler", true, [] { return Form1->Num->Visible() && Form1->Num->Left() > 60; }, true}},
      {"bonus", {"Spieler", true, [] { return Form1->Label10->Visible(); }, true}},
      {"face", {"Spieler", true, [] { return Form1->lach->Visible(); }, true}},
      {"result", {"Spieler", true, [] { return Form1->Panel1->Visible(); }, true}},
      {"won",
       {"Spieler", true, [] { return Form1->Panel1->Visible() && Form1->gess > Form1->gesc; }, true, 2}},
      {"lost",
       {"Spieler", true, [] { return Form1->Panel1->Visible() && Form1->gess < Form1->gesc; }, true, 0}},
      {"draw",
       {"Spieler", true, [] { return Form1->Panel1->Visible() && Form1->gess == Form1->gesc; }, true, 1146}},
  };
  int scale = 1;
  std::string name;
  bool usable = true;
  while (argc >= 3 && std::string(argv[1]).starts_with("--")) {
    const std::string option = argv[1];
    if (option == "--scale")
      scale = std::atoi(argv[2]);
    else if (option != "--name-file" || !ReadName(argv[2], name))
      usable = false;
    argv += 2;
    argc -= 2;
  }
  if (!usable || argc != 3 || !points.count(argv[1]) || scale < 1 || scale > 4) {
    std::fprintf(stderr, "usage: snapshot [--scale N] [--name-file FILE] POINT OUT.png\npoints:");
    for (auto& [name, _] : points) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const std::string folder = MakeTempFolder("kolu-snapshot").string();
  if (folder.empty()) {
    std::perror("snapshot: temporary folder");
    return 1;
  }
  TForm1::settingsFolder = folder;

  plat::SetDeviceScale(scale);
  auto backend = std::make_unique<plat::HeadlessBackend>();
  plat::HeadlessBackend* hb = backend.get();
  const Point& point = points.at(argv[1]);
  hb->SetSeedSalt(point.salt);
  InitApplication(std::move(backend));
  Form1 = Application->CreateForm<TForm1>();
  bool typed = false, saved = false, ok = false;
  hb->Robot = [&](plat::HeadlessBackend& b) {
    if (saved) return;
    if (point.typed && !typed && NameEntryShows()) {
      b.Type(name.empty() ? point.typed : name, 300);
      if (point.enter) b.Key(VK_RETURN, 0, 200);
      typed = true;
      return;
    }
    if (b.Pending()) return;
    if (!point.reached()) {
      if (!point.play || !typed || NameEntryShows()) return;
      if (Form1->Button1->Visible() && Form1->Button1->Enabled() && Form1->Button1->Caption() == "Start")
        b.Key(VK_RETURN, 0, 200);
      else if (PlayersTurn())
        PlayFirstCard(b);
      return;
    }
    Form1->Repaint();
    ok = EndsWith(argv[2], ".ppm") ? SavePpm(b, argv[2]) : b.SavePng(argv[2]);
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
