// The number tests of a row sum and the divisor hint of a sum without bonus.
#include "game/numbers.h"

#include <cmath>
#include <string>

bool isprim(int v) {
  int m = int(std::sqrt(double(v))) + 1;
  for (int d = 2; d <= m; ++d)
    if (d < v && v % d == 0) return false;
  return true;
}

bool is7(int i) { return i % 7 == 0; }

bool isschnaps(const std::string& s) {
  if (s.size() < 2) return false;
  for (std::size_t k = 1; k < s.size(); ++k)
    if (s[k] != s[k - 1]) return false;
  return true;
}

int BonusFor(int sum) {
  if (isprim(sum)) return 50;
  if (is7(sum)) return 35;
  if (isschnaps(std::to_string(sum))) return 22;
  return 0;
}

std::string DivisorHint(int n) {
  // The largest proper divisor first found, so the smallest factor leads.
  for (int d = n - 1; d >= 2; --d)
    if (n % d == 0) return std::to_string(n / d) + " x " + std::to_string(d) + " = " + std::to_string(n);
  return std::to_string(n);
}
