// Cost of painting the game's window: a full frame, a card-sized rectangle and a changed label,
// each composed and presented, once at the name entry (the fewest controls showing) and once in the
// middle of a game (cards, row sums, options, every label of the table). Headless, so no display is
// needed and the present is a plain copy.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench_player.h"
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

// The three paints and the present alone, on the window as it stands.
void Series(plat::HeadlessBackend& backend, const char* where) {
  const TRect all = Form1->ClientRect();
  const TRect card = Bounds(25, 195, 62, 83);  // the first ace's place
  int shown = 0;
  for (int i = 0; i < Form1->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(Form1->Components(i)); c && c->Showing()) ++shown;
  std::printf("\n%s: window %dx%d, %d controls showing\n", where, all.Width(), all.Height(), shown);

  Report("full frame: compose + present", 2000, [&](int) {
    Form1->InvalidateRect(all);
    Form1->PaintDirty();
  });
  Report("rectangle 62x83: compose + present", 20000, [&](int) {
    Form1->InvalidateRect(card);
    Form1->PaintDirty();
  });
  const std::string hint = Form1->Label13->Caption();
  Report("hint label's caption changed", 20000, [&](int i) {
    Form1->Label13->SetCaption(i % 2 ? "Ziehen Sie eine Karte" : "Sie sind dran");
    Form1->PaintDirty();
  });
  Form1->Label13->SetCaption(hint);
  Form1->PaintDirty();

  // The headless present alone, to tell composing from copying.
  const std::vector<TRect> full{all}, small{card};
  const TBitmap& frame = Form1->Frame();
  Report("of which present alone, full frame", 2000,
         [&](int) { backend.Present(frame.Pixels(), frame.Width(), frame.Height(), full); });
  Report("of which present alone, 62x83", 20000,
         [&](int) { backend.Present(frame.Pixels(), frame.Width(), frame.Height(), small); });
}

}  // namespace

int main() {
  constexpr int kMidGameDrags = 6;  // of the player's 12 or so in a game of 48 cards
  auto owned = std::make_unique<plat::HeadlessBackend>();
  plat::HeadlessBackend* backend = owned.get();
  InitApplication(std::move(owned));
  Form1 = Application->CreateForm<TForm1>();
  // Played as the test robots play it: the name entry shows inside one of the intro's waits, and the
  // middle of the game is the player's turn after some moves. Each series runs where it is met.
  bench::Player player(Form1);
  player.missOnce = false;
  int drags = 0;
  bool named = false;
  backend->Robot = [&](plat::HeadlessBackend& b) {
    if (b.Pending() || Application->Terminated()) return;
    if (!named && Form1->Edit1->Visible()) {
      named = true;
      Form1->PaintDirty();
      Series(b, "at the name entry");
    }
    if (drags >= kMidGameDrags && player.PlayersTurn()) {
      Form1->PaintDirty();
      Series(b, "mid-game, the player's turn after 6 moves of the player");
      b.CloseWindow();
      return;
    }
    const bench::Move m = player.Next();
    drags += m.step == bench::Step::Drag;
    bench::Carry(b, m);
  };
  Application->Run();
  const bool stalled = backend->Stalled();

  DoneApplication();
  if (stalled || drags < kMidGameDrags) {
    std::fprintf(stderr, "frame_bench: the game did not reach its middle\n");
    return 1;
  }
  return 0;
}
