// What a card code means: its value, its picture, its image tag; and the deck they come from. Plain
// functions, no window needed.
#pragma once

#include <random>
#include <string>
#include <vector>

// Code: the suit "1".."4", then the face value as one upper-case hexadecimal digit ("1" ace .. "D" king).
int FaceValue(const std::string& code);
// The value it adds to a row: the face value, less abzug for jack, queen and king.
int CardValue(const std::string& code, int abzug);
// The code read as a hexadecimal number ("4D" is 77), and back.
int CardTag(const std::string& code);
std::string TagCode(int tag);
// The picture's name: "k" + code.
std::string CardPicture(const std::string& code);

// The deck in its order before shuffling: every suit with every face value 2 .. D, once, or with
// `twice` (the 104-card option) twice; never an ace.
std::vector<std::string> Deck(bool twice);
// Uniform in 0 .. n - 1 (0 for n <= 1).
int Draw(std::mt19937& zz, int n);
// A forward Fisher-Yates shuffle with the draws of zz.
void Shuffle(std::vector<std::string>& deck, std::mt19937& zz);
