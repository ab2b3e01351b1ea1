/*
 * Makes outside text fit one line of standard error by escaping control bytes. It also tells from
 * the locale variables whether the terminal reads UTF-8. Bytes below 0x80, and every byte on a
 * non-UTF-8 terminal, are handled one at a time. On a UTF-8 terminal each sequence is decoded, so
 * a letter is copied whole while a C1 control is escaped.
 */
#include "platform/Printable.h"

#include "platform/Text1252.h"
#include "platform/Utf8.h"

#include <cstdlib>

namespace plat {

namespace {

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

// True when "utf" in any case is followed by "8" or "-8", as in "en_US.UTF-8" or "C.utf8".
bool namesUtf8(const char* value) {
    std::string_view v(value);
    for (std::size_t i = 0; i + 3 < v.size(); ++i) {
        auto lower = [&](std::size_t k) { return foldAscii(v[k]); };
        if (lower(i) == 'u' && lower(i + 1) == 't' && lower(i + 2) == 'f') {
            std::size_t k = i + 3;
            if (k < v.size() && v[k] == '-') ++k;
            if (k < v.size() && v[k] == '8') return true;
        }
    }
    return false;
}

}  // namespace

// The first variable that is set and not empty decides alone: LC_ALL="C" gives false even when
// LANG names UTF-8.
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
        // A raw byte from 0x80 to 0x9F is escaped even on a UTF-8 terminal, where it can only be a
        // stray continuation byte.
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
        const std::size_t len = utf8SequenceAt(text, i, cp);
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
