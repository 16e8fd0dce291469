// A fresh game window on the headless backend for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless_backend.h"
#include "unit1.h"

class Form1Test : public ::testing::Test {
protected:
  void SetUp() override {
    auto b = std::make_unique<plat::HeadlessBackend>(StartTick());
    hb = b.get();
    InitApplication(std::move(b));
    Form1 = Application->CreateForm<TForm1>();
    f = Form1;
  }
  void TearDown() override { DoneApplication(); }
  virtual std::uint64_t StartTick() const { return 1000; }

  // Shows the window as the message loop does: centring, fade-in, placements, the 600 ms.
  void ShowWindow() { f->Show(); }
  // Pumps until the scripted input has been delivered and handled.
  void Drain() {
    while (hb->Pending() && !Application->Terminated()) {
      Application->ProcessMessages();
      Application->WaitMessage();
    }
    Application->ProcessMessages();
  }
  TPoint Center(TControl* c) const {
    TPoint o = c->FormOrigin();
    return {o.x + c->Width() / 2, o.y + c->Height() / 2};
  }

  plat::HeadlessBackend* hb = nullptr;
  TForm1* f = nullptr;
};
