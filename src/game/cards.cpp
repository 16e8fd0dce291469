// What a card code means: its value, its tag and its picture.
#include "game/cards.h"

#include <cstdio>

int FaceValue(const std::string& code) {
  if (code.size() != 2) return 0;
  char c = code[1];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

int CardValue(const std::string& code, int abzug) {
  int v = FaceValue(code);
  return v > 10 ? v - abzug : v;
}

int CardTag(const std::string& code) {
  int suit = code.empty() ? 0 : code[0] - '0';
  return suit * 16 + FaceValue(code);
}

std::string TagCode(int tag) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", unsigned(tag) & 0xFF);
  return buf;
}

std::string CardPicture(const std::string& code) { return "k" + code; }
