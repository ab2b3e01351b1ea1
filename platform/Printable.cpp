#include "platform/Printable.h"

#include <cstdlib>

namespace plat {

namespace {

// The length of the well-formed UTF-8 sequence at text[i] and its code point, or 0.
std::size_t utf8Sequence(std::string_view text, std::size_t i, char32_t& cp) {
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

void escapeByte(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
}

bool namesUtf8(const char* value) {
    std::string_view v(value);
    for (std::size_t i = 0; i + 3 < v.size(); ++i) {
        auto lower = [&](std::size_t k) { return static_cast<char>(v[k] >= 'A' && v[k] <= 'Z' ? v[k] + 32 : v[k]); };
        if (lower(i) == 'u' && lower(i + 1) == 't' && lower(i + 2) == 'f') {
            std::size_t k = i + 3;
            if (k < v.size() && v[k] == '-') ++k;
            if (k < v.size() && v[k] == '8') return true;
        }
    }
    return false;
}

}  // namespace

bool terminalIsUtf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return namesUtf8(value);
    }
    return false;
}

std::string printableLine(std::string_view text, bool utf8Terminal) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
            escapeByte(out, c);
            ++i;
            continue;
        }
        if (c < 0x80 || !utf8Terminal) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = utf8Sequence(text, i, cp);
        if (len == 0) {
            // Not UTF-8 (a byte of another code page): shown as it is, being no control.
            out += static_cast<char>(c);
            ++i;
        } else if (cp >= 0x80 && cp <= 0x9F) {
            for (std::size_t k = 0; k < len; ++k) escapeByte(out, static_cast<unsigned char>(text[i + k]));
            i += len;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

}  // namespace plat
