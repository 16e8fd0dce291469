// The benchmarks' scripted player: from the window's state, the next thing a player does, in client
// coordinates. A driver carries it out (queued headless input, or synthetic X events) and asks again
// once the window has taken it.
#pragma once

#include "game/cards.h"
#include "platform/headless/headless_backend.h"
#include "support/card_drag.h"
#include "unit1.h"

namespace bench {

enum class Step { Wait, EnterName, StartGame, Drag, CloseResult, Quit };

struct Move {
  Step step = Step::Wait;
  TPoint grip{}, target{};  // Drag: press at grip, release at target; StartGame, CloseResult: click at grip
  bool miss = false;        // Drag: beside the rows, so the card slides back
  int slot = -1;            // Drag: the open card taken
  TPoint to{};              // Drag: where the card's top-left lies when the pointer reaches target
};

inline TPoint Centre(TControl* c) {
  TPoint o = c->FormOrigin();
  return {o.x + c->Width() / 2, o.y + c->Height() / 2};
}

class Player {
 public:
  explicit Player(TForm1* form) : f_(form) {}

  int gamesWanted = 1;
  // One drop per game beside the rows, so that the player's slide back is in every game too.
  bool missOnce = true;
  int gamesFinished = 0;

  // The game runs: from the press of Start to its result panel.
  bool InGame() const { return f_->Button1->Caption() == "Stopp" || f_->Panel1->Visible(); }
  bool PlayersTurn() const {
    return f_->Button1->Caption() == "Stopp" && f_->beginner && !f_->lauf && f_->Button1->Enabled();
  }

  Move Next() {
    Move m;
    if (f_->Edit1->Visible() && f_->Edit1->Text().empty()) {
      m.step = Step::EnterName;
    } else if (f_->Panel1->Visible()) {
      m.step = Step::CloseResult;
      m.grip = Centre(f_->XButton1);
      ++gamesFinished;
      missed_ = false;
    } else if (f_->Button1->Visible() && f_->Button1->Enabled() && f_->Button1->Caption() != "Stopp") {
      m.step = gamesFinished >= gamesWanted ? Step::Quit : Step::StartGame;
      m.grip = Centre(f_->Button1);
    } else if (PlayersTurn()) {
      Aim(m);
    }
    return m;
  }

 private:
  // The first open card onto its row.
  void Aim(Move& m) {
    for (int k = 0; k < 6; ++k) {
      TImage* card = f_->im6[std::size_t(k)];
      if (!card->Visible() || f_->rh[std::size_t(k)].i <= 0) continue;
      const int row = TagCode(card->Tag())[0] - '1';
      m.step = Step::Drag;
      m.grip = {card->Left() + 20, card->Top() + 30};
      const bool miss = missOnce && !missed_;
      // Beside the rows: the middle of the table, between the two columns of rows.
      const TPoint to = miss ? TPoint{185, f_->ak[1]} : TPoint{25, f_->ak[std::size_t(row)]};
      const TPoint by = DragOffset(card, to);
      m.target = {m.grip.x + by.x, m.grip.y + by.y};
      m.miss = miss;
      m.slot = k;
      m.to = to;
      missed_ = missed_ || miss;
      return;
    }
  }

  TForm1* f_;
  bool missed_ = false;
};

// A move carried out as queued headless input.
inline void Carry(plat::HeadlessBackend& b, const bench::Move& m) {
  switch (m.step) {
    case bench::Step::Wait: break;
    case bench::Step::EnterName:
      b.Type("TESTER");
      b.Key(VK_RETURN);
      break;
    case bench::Step::StartGame:
    case bench::Step::CloseResult: b.ClickClient(m.grip.x, m.grip.y); break;
    case bench::Step::Drag:
      b.MoveToClient(m.grip.x, m.grip.y);
      b.Press();
      b.MoveToClient((m.grip.x + m.target.x) / 2, (m.grip.y + m.target.y) / 2);
      b.MoveToClient(m.target.x, m.target.y);
      b.Release();
      break;
    case bench::Step::Quit: b.CloseWindow(); break;
  }
}

}  // namespace bench
