#pragma once
// The one strict reading of a UTF-8 sequence, for every place that tells UTF-8 from other bytes.
#include <cstddef>
#include <string_view>

namespace plat {

// The length of the well-formed UTF-8 sequence of two to four bytes at text[i] and its code
// point in `cp`, or 0 (an overlong form, a surrogate, a value past U+10FFFF, a cut or broken
// sequence, or a single byte).
inline std::size_t utf8SequenceAt(std::string_view text, std::size_t i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
    if (len == 0 || i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace plat
