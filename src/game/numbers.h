// The number tests of a row sum, in the order they are applied: prime, divisible by 7, repdigit.
#pragma once

#include <string>

bool isprim(int v);  // for v >= 3
bool is7(int i);
bool isschnaps(const std::string& s);  // at least two characters, all equal

// The bonus a new row sum earns: 50, 35, 22, or 0.
int BonusFor(int sum);

// The hint of a sum without bonus: "2 x 6 = 12", the smallest factor first; the bare number when it has
// no proper divisor.
std::string DivisorHint(int n);
