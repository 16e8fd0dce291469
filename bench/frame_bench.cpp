// Cost of painting the game's window: a full frame, a card-sized rectangle and a changed label,
// each composed and presented. Headless, so no display is needed and the present is a plain copy.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

void Report(const char* what, int runs, const std::function<void(int)>& step) {
  for (int i = 0; i < runs / 10; ++i) step(i);  // caches, glyphs and branch predictors settle first
  std::vector<double> us(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    step(i);
    us[std::size_t(i)] = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  }
  const double mean = std::accumulate(us.begin(), us.end(), 0.0) / runs;
  std::sort(us.begin(), us.end());
  std::printf("%-44s mean %8.1f us   median %8.1f us   min %8.1f us   (%d runs)\n", what, mean,
              us[us.size() / 2], us.front(), runs);
}

}  // namespace

int main() {
  auto owned = std::make_unique<plat::HeadlessBackend>();
  plat::HeadlessBackend* backend = owned.get();
  InitApplication(std::move(owned));
  Form1 = Application->CreateForm<TForm1>();
  Form1->Show();  // on the virtual clock the fade-in and the intro's pause take no time
  Form1->PaintDirty();

  const TRect all = Form1->ClientRect();
  const TRect card = Bounds(25, 195, 62, 83);  // the first ace's place
  std::printf("window %dx%d, %d controls\n", all.Width(), all.Height(), Form1->ControlCount());

  Report("full frame: compose + present", 2000, [&](int) {
    Form1->InvalidateRect(all);
    Form1->PaintDirty();
  });
  Report("rectangle 62x83: compose + present", 20000, [&](int) {
    Form1->InvalidateRect(card);
    Form1->PaintDirty();
  });
  Report("hint label's caption changed", 20000, [&](int i) {
    Form1->Label13->SetCaption(i % 2 ? "Ziehen Sie eine Karte" : "Sie sind dran");
    Form1->PaintDirty();
  });

  // The headless present alone, to tell composing from copying.
  const std::vector<TRect> full{all}, small{card};
  const TBitmap& frame = Form1->Frame();
  Report("of which present alone, full frame", 2000,
         [&](int) { backend->Present(frame.Pixels(), frame.Width(), frame.Height(), full); });
  Report("of which present alone, 62x83", 20000,
         [&](int) { backend->Present(frame.Pixels(), frame.Width(), frame.Height(), small); });

  DoneApplication();
  return 0;
}
