// A fresh application on the headless backend for every test: virtual clock, scripted input.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/forms.h"
#include "platform/headless/headless_backend.h"

// Pumps until the scripted input has been delivered and handled. Waits only while more is to come: a
// wait with nothing scripted and no timer would make the headless backend take the player for gone.
inline void DrainInput(plat::HeadlessBackend& hb) {
  Application->Until([&hb] { return !hb.Pending(); });
}

class HeadlessTest : public ::testing::Test {
 protected:
  explicit HeadlessTest(std::uint64_t startMs = 1000) : startMs_(startMs) {}

  void SetUp() override {
    auto b = std::make_unique<plat::HeadlessBackend>(startMs_);
    hb = b.get();
    InitApplication(std::move(b));
  }
  void TearDown() override { DoneApplication(); }

  void Drain() { DrainInput(*hb); }

  plat::HeadlessBackend* hb = nullptr;

 private:
  std::uint64_t startMs_;
};
