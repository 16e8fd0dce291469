// Every wait of the game, and the pointer refresh. A wait handles what is pending, then blocks in the
// layer until the next event, timer or deadline; it gives up when the program is closing and says so.
#include <cstdint>
#include <functional>
#include <optional>

#include "unit1.h"

namespace {
// The one loop of every wait: at least one round of messages, then until `done` holds.
bool Until(const std::function<bool()>& done, std::optional<std::uint32_t> deadline) {
  for (;;) {
    Application->ProcessMessages();
    if (Application->Terminated()) return false;
    if (done()) return true;
    if (deadline)
      Application->WaitMessageUntil(*deadline);
    else
      Application->WaitMessage();
  }
}

bool UntilTick(std::uint32_t deadline) {
  return Until([deadline] { return TicksReached(GetTickCount(), deadline); }, deadline);
}
}  // namespace

bool TForm1::WaitUntil(const std::function<bool()>& done) {
  // Closing is said also when `done` already holds.
  if (Application->Terminated()) return false;
  return done() || Until(done, std::nullopt);
}

bool TForm1::pause(unsigned c) { return UntilTick(GetTickCount() + c); }

bool TForm1::NextFrame(unsigned c, std::optional<std::uint32_t>& due) {
  // The step just made is shown before the count begins; a close it brings ends the wait that follows.
  Application->ProcessMessages();
  const std::uint32_t now = GetTickCount();
  due = !due || TicksReached(now, *due + c) ? now + c : *due + c;
  return UntilTick(*due);
}

void TForm1::kursor() {
  TPoint p;
  GetCursorPos(p);
  SetCursorPos(p.x, p.y);
}
