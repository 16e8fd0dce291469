// A test robot that plays KOLU through the real window: it types a name, presses Start, drags cards
// onto their rows when it is the player's turn, closes the result panel, and keeps the books.
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>

#include "game/cards.h"
#include "game/numbers.h"
#include "platform/headless/headless_backend.h"
#include "support/card_drag.h"
#include "unit1.h"

struct PlayerRobot {
  PlayerRobot(TForm1* form, plat::HeadlessBackend* backend) : f(form), hb(backend) {}
  TForm1* f;
  plat::HeadlessBackend* hb;
  int gamesWanted = 1;
  // Chooses the slot to play among the open cards; default: the first one.
  std::function<int(TForm1*)> choose;

  int gamesFinished = 0;
  int playerMoves = 0, computerMoves = 0;
  int playerBonus = 0, computerBonus = 0;
  bool lastMoveByPlayer = false;
  int greenAt = 0;  // the count of revealed cards at which the counter was first seen green
  std::array<int, 4> seenPrs{}, seenPrc{};
  std::string outcome;                    // the verdict text of the last finished game
  std::function<void(TForm1*)> onResult;  // looks at the finished game before OK
  static constexpr int kOkClicks = 3;
  int okClicks = 0;  // on the result panel that shows now

  void operator()(plat::HeadlessBackend& b) {
    if (b.Pending() || Application->Terminated()) return;
    Book();
    if (f->Edit1->Visible() && f->Edit1->Text().empty()) {
      b.Type("TESTER");
      b.Key(VK_RETURN);
      return;
    }
    if (f->Panel1->Visible()) {
      if (okClicks == 0) {
        outcome = f->Label3->Caption();
        if (onResult) onResult(f);
        ++gamesFinished;
      }
      TPoint ok = f->XButton1->FormOrigin();
      // A click that misses (the panel or its button placed wrongly) would otherwise be tried for ever.
      if (++okClicks > kOkClicks)
        throw std::runtime_error("the robot's click on OK at (" + std::to_string(ok.x + 10) + ", " +
                                 std::to_string(ok.y + 10) + ") left the result panel open, " +
                                 std::to_string(kOkClicks) + " times");
      b.ClickClient(ok.x + 10, ok.y + 10);
      return;
    }
    okClicks = 0;
    if (f->Button1->Visible() && f->Button1->Enabled() && f->Button1->Caption() != "Stopp") {
      if (gamesFinished >= gamesWanted) {
        b.CloseWindow();
        return;
      }
      StartGame();
      b.Key(VK_RETURN);
      return;
    }
    if (f->Button1->Caption() == "Stopp" && f->beginner && !f->lauf && f->Button1->Enabled()) Drag(b);
  }

  void StartGame() {
    seenPrs.fill(1);
    seenPrc.fill(1);
    playerMoves = computerMoves = playerBonus = computerBonus = greenAt = 0;
    waitingForDeal = true;
  }
  bool waitingForDeal = false;  // the last game's sums stand until the new deal

  // Every change of a row sum is one move; its bonus follows from the new sum.
  void Book() {
    if (f->Button1->Caption() != "Stopp" && !f->Panel1->Visible()) return;
    if (waitingForDeal) {
      if (f->wieviel != 14 || !f->im6[5]->Visible()) return;
      for (int i = 0; i < 4; ++i)
        if (f->prs[std::size_t(i)] != 1 || f->prc[std::size_t(i)] != 1) return;
      waitingForDeal = false;
    }
    if (!greenAt && f->wvLabel->Font().Color() == clGreen) greenAt = f->wieviel;
    for (int i = 0; i < 4; ++i) {
      if (f->prs[std::size_t(i)] != seenPrs[std::size_t(i)] && f->prs[std::size_t(i)] > 1) {
        seenPrs[std::size_t(i)] = f->prs[std::size_t(i)];
        ++playerMoves;
        playerBonus += BonusFor(f->prs[std::size_t(i)]);
        lastMoveByPlayer = true;
      }
      if (f->prc[std::size_t(i)] != seenPrc[std::size_t(i)] && f->prc[std::size_t(i)] > 1) {
        seenPrc[std::size_t(i)] = f->prc[std::size_t(i)];
        ++computerMoves;
        computerBonus += BonusFor(f->prc[std::size_t(i)]);
        lastMoveByPlayer = false;
      }
    }
  }

  void Drag(plat::HeadlessBackend& b) {
    int slot = choose ? choose(f) : -1;
    if (slot < 0)
      for (int k = 0; k < 6; ++k)
        if (f->im6[std::size_t(k)]->Visible() && f->rh[std::size_t(k)].i > 0) {
          slot = k;
          break;
        }
    if (slot < 0) return;
    TImage* card = f->im6[std::size_t(slot)];
    int row = TagCode(card->Tag())[0] - '1';
    TPoint grip{card->Left() + 20, card->Top() + 30};
    const auto [dx, dy] = DragOffset(card, {25, f->ak[std::size_t(row)]});
    b.MoveToClient(grip.x, grip.y);
    b.Press();
    b.MoveToClient(grip.x + dx / 2, grip.y + dy / 2, 5);
    b.MoveToClient(grip.x + dx, grip.y + dy, 5);
    b.Release(mbLeft, 5);
  }
};
