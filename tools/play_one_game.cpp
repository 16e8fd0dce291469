// One whole game on the headless window, played by the test robot from the intro to the result's OK,
// then the window closed: a small program for Valgrind. Exit status 0 when the game was played out.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/headless/headless_backend.h"
#include "support/player_robot.h"
#include "unit1.h"

int main() {
  std::string dir = (std::filesystem::temp_directory_path() / "kolu-one-game-XXXXXX").string();
  if (!::mkdtemp(dir.data())) return 2;
  TForm1::settingsFolder = dir;
  auto backend = std::make_unique<plat::HeadlessBackend>(1000);
  plat::HeadlessBackend* hb = backend.get();
  InitApplication(std::move(backend));
  Form1 = Application->CreateForm<TForm1>();
  PlayerRobot robot{Form1, hb};
  robot.gamesWanted = 1;
  hb->Robot = std::ref(robot);
  Application->Run();
  const bool played = robot.gamesFinished == 1 && !hb->Stalled();
  std::printf("%s: %d moves of the player, %d of the computer, \"%s\"\n",
              played ? "played" : "NOT played out", robot.playerMoves, robot.computerMoves,
              robot.outcome.c_str());
  DoneApplication();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return played ? 0 : 1;
}
