// A fresh game window on the headless backend for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/headless_backend.h"
#include "support/headless.h"
#include "support/temp_folder.h"
#include "unit1.h"

class Form1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings file goes to a folder of the test's own, never beside the test program.
    if (TForm1::settingsFolder.empty()) {
      own.emplace("kolu-test");
      ASSERT_TRUE(own->Made());
      ownFolder = own->String();
      TForm1::settingsFolder = ownFolder;
    }
    auto b = std::make_unique<plat::HeadlessBackend>(StartTick());
    hb = b.get();
    InitApplication(std::move(b));
    Form1 = Application->CreateForm<TForm1>();
    f = Form1;
  }
  void TearDown() override {
    DoneApplication();
    if (own) {
      TForm1::settingsFolder.clear();
      own.reset();
    }
  }
  virtual std::uint64_t StartTick() const { return 1000; }

  // Shows the window as the message loop does: centring, fade-in, placements, the 600 ms.
  void ShowWindow() { f->Show(); }
  void Drain() { DrainInput(*hb); }
  // Through the intro and the name entry to the table between games.
  void ToTable(const std::string& name = "TESTER") {
    ShowWindow();
    Application->WaitUntil([this] { return f->Edit1->Visible(); });
    hb->Type(name);
    hb->Key(VK_RETURN);
    Drain();
  }
  TPoint Center(TControl* c) const {
    TPoint o = c->FormOrigin();
    return {o.x + c->Width() / 2, o.y + c->Height() / 2};
  }

  plat::HeadlessBackend* hb = nullptr;
  TForm1* f = nullptr;
  std::optional<TempFolder> own;
  std::string ownFolder;
};
