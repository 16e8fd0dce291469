// The phase the game window is in, told by what it shows: for figures and failure messages.
#pragma once

#include <string>

#include "unit1.h"

inline std::string PhaseOf(TForm1* f) {
  if (!f->Edit1->Visible() && !f->Button1->Visible()) return "intro";
  if (f->Edit1->Visible()) return "name entry";
  if (f->Panel1->Visible()) return "result panel";
  if (f->Button1->Caption() != "Stopp") return "between games";
  if (f->Timer2->Interval() != 0) return "lottery";
  if (f->isdown) return "drag";
  if (f->beginner && !f->lauf) return "player to move";
  if (f->Label10->Visible()) return "bonus flash";
  if (f->Num->Visible()) return "value flight";
  if (f->Timer1->Interval() != 0) return "drop";
  if (f->hig->Canvas().LockCount() > 0) return "slide";
  return f->beginner ? "player's move" : "computer's move";
}
