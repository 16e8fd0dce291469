// The game window with its settings file in a temporary folder of its own. The window is created by
// Start(), so that a test can lay out the folder first, and ended by End(), which writes the file.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "support/form1_fixture.h"
#include "support/temp_folder.h"

class ShellTest : public Form1Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.Made());
    TForm1::settingsFolder = dir;
  }
  void TearDown() override {
    DoneApplication();
    TForm1::settingsFolder.clear();
  }

  void Start() { Form1Test::SetUp(); }
  // The program ends: the window is destroyed and writes the settings.
  void End() {
    DoneApplication();
    f = nullptr;
    hb = nullptr;
  }

  std::string File() const { return dir + "/kluini.mrk"; }
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Pumps the intro until the name entry shows. No wait after that: with nothing left to come, the
  // headless backend would take the player for gone and close the window.
  void ToNameEntry() {
    ShowWindow();
    ASSERT_TRUE(Application->WaitUntil([this] { return f->Edit1->Visible(); }));
  }
  // The player types a name and presses Enter: the table between games.
  void EnterName(const std::string& name = "SPIELER") {
    ToNameEntry();
    hb->Type(name);
    hb->Key(VK_RETURN);
    Drain();
    ASSERT_TRUE(f->spieler->Visible());
  }
  void Click(TControl* c) {
    TPoint p = Center(c);
    hb->ClickClient(p.x, p.y);
    Drain();
  }

  TempFolder temp{"kolu-shell"};
  const std::string dir = temp.String();
};
