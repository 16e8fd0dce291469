// Windows: the layer's strings are UTF-8, Windows' own are UTF-16.
#pragma once

#ifdef _WIN32
#include <string>

namespace plat {
// Empty for text that is no valid UTF-8 (and for empty text).
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
// Windows' own upper case of a letter of one UTF-16 unit (all a keyboard types), the same for every
// locale; ß stays as it is. 0 where Windows cannot tell.
char32_t SystemUpperCase(char32_t c);
}  // namespace plat
#endif
