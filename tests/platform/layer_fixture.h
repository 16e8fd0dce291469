// A shown form on the headless backend, with the layer's pause under a spin guard and a few helpers, for the
// window layer's tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "support/headless.h"

// Table rows with a name print as that name in failure messages.
template <class Row>
requires requires(const Row& r) { std::string_view(r.name); }
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class LayerTest : public HeadlessTest {
 protected:
  explicit LayerTest(std::uint64_t startMs = 1000) : HeadlessTest(startMs) {}

  void SetUp() override {
    HeadlessTest::SetUp();
    form = Application->CreateForm<TForm>();
    form->SetClientWidth(200);
    form->SetClientHeight(150);
    form->Show();
    Application->ProcessMessages();
  }

  template <class T>
  T* Add(TWinControl* parent, int l, int t, int w, int h) {
    T* c = Create<T>(form);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
  }

  // The layer's pause. A wait that spins fails the test after `maxWaits` blocking waits instead of hanging:
  // the backend's bound on an idle robot ends the run.
  void Pause(std::uint32_t ms, std::uint64_t maxWaits = 10000) {
    if (!hb->Robot) hb->Robot = [](plat::HeadlessBackend&) {};
    hb->LimitRobot(hb->RobotCalls() + maxWaits, 0);
    try {
      Application->Pause(ms);
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << "the wait spins: " << e.what();
    }
  }

  // The form's composed pixel after a full repaint.
  TColor FramePixel(int x, int y) {
    form->Repaint();
    return PixelToColor(form->Frame().PixelAt(x, y));
  }
  // The pixel the window shows (what was presented).
  TColor ShownPixel(int x, int y) const { return PixelToColor(hb->FramePixel(x, y)); }

  TForm* form = nullptr;
};
