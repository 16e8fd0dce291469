// Every colour of the program, each named once, as TColor (0x00BBGGRR): the standard ones by the
// names the game uses, the others by what they colour. The pictures' own colours are drawn in
// src/resources. Sections: standard colours, the standard button, the self-drawn buttons, the game.
#pragma once

#include "types.h"

// ---- standard colours

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGray = 0x808080;  // also the options' captions while locked, a disabled button's
constexpr TColor clBtnFace = 0xF0F0F0;

// ---- the standard button

constexpr TColor kButtonFace = RGB(225, 225, 225);
constexpr TColor kButtonHot = RGB(229, 241, 251);
constexpr TColor kButtonDown = RGB(204, 204, 204);
constexpr TColor kButtonEdge = RGB(173, 173, 173);
constexpr TColor kButtonFocusEdge = RGB(0, 120, 215);
constexpr TColor kButtonDisabledText = RGB(160, 160, 160);

// ---- the self-drawn buttons

constexpr TColor kButtonOutline = 0x484848;
constexpr TColor kButtonBack = 2543833;  // the game's buttons' colour: their corners

// ---- the game

constexpr TColor kWindowText = 3038076;  // the window's text, the options' captions
constexpr TColor kTitleBar = 4210816;
constexpr TColor kPromptText = 1078298;     // the request for a name
constexpr TColor kPromptHint = 1009687;     // its length
constexpr TColor kNameText = 3302400;       // the name as typed
constexpr TColor kNameBack = 14350334;      // the players' names on the table
constexpr TColor kDarkRed = RGB(64, 0, 0);  // the Start button's caption, the lottery's line, the word's
constexpr TColor kBeginnerText = 798464;
constexpr TColor kMoverText = RGB(48, 128, 64);  // the name of the side to move
constexpr TColor kVersionText = 6648212;
constexpr TColor kCounterText = 4425142;   // the card counter; green once the deck is revealed
constexpr TColor kRowBack = 5548032;       // the row sums
constexpr TColor kBonusBack = 1477812;     // the bonus labels
constexpr TColor kTotalBack = 11733696;    // the totals
constexpr TColor kNumBack = 16512;         // a value on its way to its row
constexpr TColor kWordBack = 8454143;      // the word's label, as laid out
constexpr TColor kSchnapsBack = 16728128;  // the word of a Schnapszahl
constexpr TColor kBonusHint = 16723968;    // the hint line of a bonus word
constexpr TColor kDivisorHint = 1914958;   // the hint lines, and a divisor's
constexpr TColor kPanelBack = 4227327;     // the result panel
