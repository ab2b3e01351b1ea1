#pragma once
// The character tests the platform's readers share (for the folder's own files). They test
// the plain ASCII ranges of a byte, whatever the locale: the <cctype> tests follow the
// locale and want an unsigned char.
#include <string_view>

namespace plat {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Not empty and only the digits 0-9.
inline bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

}  // namespace plat
