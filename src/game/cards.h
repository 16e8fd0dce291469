// What a card code means: its value, its picture, its image tag. Plain functions, no window needed.
#pragma once

#include <string>

// Code: the suit "1".."4", then the face value as one upper-case hexadecimal digit ("1" ace .. "D" king).
int FaceValue(const std::string& code);
// The value it adds to a row: the face value, less abzug for jack, queen and king.
int CardValue(const std::string& code, int abzug);
// The code read as a hexadecimal number ("4D" is 77), and back.
int CardTag(const std::string& code);
std::string TagCode(int tag);
// The picture's name: "k" + code.
std::string CardPicture(const std::string& code);
