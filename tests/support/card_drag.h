// Dragging a card by the pointer: a pressed card lifts by (3, -3) and then follows the pointer.
#pragma once

#include "platform/controls.h"

// How far the pointer must move from its press on `card` for the card to come to rest at `to`.
inline TPoint DragOffset(const TImage* card, TPoint to) {
  return {to.x - (card->Left() + 3), to.y - (card->Top() - 3)};
}
