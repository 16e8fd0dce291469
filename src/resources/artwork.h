// The drawing function behind each picture name, grouped by the file that holds it.
#pragma once

#include "resources/canvas.h"

namespace res::art {

// cards.cpp: 62 x 83 cards and the small pictures that go with them.
constexpr int kCardWidth = 62, kCardHeight = 83;
// Draws a card (value 1 ace .. 13 king) at the origin onto a transparent ground.
void DrawCard(cairo_t* cr, Suit suit, int value);
Picture Card(Suit suit, int value);
Picture EmptyCard();
Picture Cross();
Picture SevenBadge();
Picture PrimeBadge();
Picture ShotGlassBadge();

// tiles.cpp: 100 x 100 table cloths that repeat without seams.
enum class Tile { Green, Sand, Salmon };
Picture TablePattern(Tile tile);
// The cloth's mean colour: what the edges of a keyed picture lying on it fade into.
Rgb TileMean(Tile tile);

// cursors.cpp
Picture ArrowCursor();
Picture HandCursor();

// icon.cpp: the program's icon, drawn anew for each size.
void DrawIcon(cairo_t* cr, int size);
Picture Icon(int size);

// window_art.cpp: the window's own pictures.
Picture TitleIcon();
Picture CloseButton();
Picture MinimizeButton();
Picture Rules();
Picture Aces();
Picture Logo();
Picture Dot();

// faces.cpp
enum class Mood { Winking, TongueOut, Grinning, Laughing, Sad, Crying };
// `ground` is the colour the face lies on, which its edge fades into.
Picture Face(Mood mood, Rgb skin, Rgb ground, int width, int height);

}  // namespace res::art
