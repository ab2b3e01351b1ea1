#pragma once
// The one reading of the lines of a file of INI syntax (the center configuration, the saves
// and records of a calibration, the FWD's history and data sets, every PDDX file). The INI
// service (platform/IniFile.h), the check of a saved calibration, the converter's PDDX
// reader and the line numbers of its messages take each line for what this reading says it
// is, so that a file means one thing to all of them.
//
// The rules:
// - A UTF-8 byte-order mark at the very start of the text (a Windows editor writes one
//   when it saves a file) is no part of the file: the first line begins after it. The same
//   bytes anywhere else are bytes of their line.
// - Lines end at CR LF, LF or CR; a last line without an end counts; an empty text has no
//   lines.
// - Blanks and tabs around a line are no part of it.
// - A line starting with "[" is a section heading, as the classic profile functions and a
//   Windows editor take it: the name is what stands between the "[" and the first "]", or
//   the line's end when there is no "]", blanks and tabs around it removed; what follows
//   the "]" is ignored. (A heading whose "]" was lost still heads its own section, and no
//   such line reads as a key whose name no writer could write.)
// - A line starting with ";" is a comment.
// - Any other line with an "=" after its first character is a key line: the key is what
//   stands before the first "=" and the value what follows it, each without the blanks and
//   tabs around it; one pair of matching quotes (" or ') around the whole value is dropped.
//   A line without "=", or with nothing before it (a blank key), is nothing.
// - Key lines before the first section heading belong to no section and are not read.
//
// The writer (IniFile::set) takes a name only when the line it writes with it reads back,
// by these same rules, as that name (ReadWrittenLine): every name the reader gives can be
// written, and every name written reads back as itself.
//
// Everything here is inline: the INI service parses PDDX files of hundreds of megabytes
// with it, a line at a time.
#include "platform/CharClass.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace plat::ini {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How many bytes of `text` the byte-order mark at its start takes: 3 or 0.
inline std::size_t ByteOrderMarkSize(std::string_view text) {
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
}

// `text` without the byte-order mark at its start.
inline std::string_view WithoutByteOrderMark(std::string_view text) { return text.substr(ByteOrderMarkSize(text)); }

enum class LineKind { Nothing, Section, Key };

struct Line {
    LineKind kind = LineKind::Nothing;
    std::string_view name;   // the section's name, or the key
    std::string_view value;  // a key line's value
};

// One pair of matching quotes around the whole value is not part of it.
inline std::string_view Unquoted(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// What one line (without its line end) is, by the rules above; the views are into `raw`.
inline Line ReadLine(std::string_view raw) {
    const std::string_view t = TrimSpacesAndTabs(raw);
    Line line;
    if (t.empty()) return line;
    if (t.front() == '[') {
        line.kind = LineKind::Section;
        line.name = TrimSpacesAndTabs(t.substr(1, t.find(']') - 1));  // npos - 1: to the end
        return line;
    }
    if (t.front() == ';') return line;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos || eq == 0) return line;
    std::string_view key = t.substr(0, eq);
    while (!key.empty() && isBlank(key.back())) key.remove_suffix(1);
    line.kind = LineKind::Key;
    line.name = key;
    line.value = Unquoted(TrimSpacesAndTabs(t.substr(eq + 1)));
    return line;
}

// What `line` reads as when a writer puts it into a file as one line: Nothing when it holds
// a line end, which would make it two lines.
inline Line ReadWrittenLine(std::string_view line) {
    return hasLineBreak(line) ? Line{} : ReadLine(line);
}

// How many bytes the line end at offset `end` of `text` takes (the offset just after a
// line's last byte): 2 for CR LF, 1 for LF or CR, 0 at the end of the text.
inline std::size_t LineEndSize(std::string_view text, std::size_t end) {
    if (end >= text.size()) return 0;
    return text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
}

// Calls f(start, raw) for each line of `text` after its byte-order mark: `start` is the
// offset in `text` of the line's first byte, `raw` the line without its end. When f returns
// a bool, false stops the reading.
template <class F>
void ForEachRawLine(std::string_view text, F&& f) {
    const char* base = text.data();
    const std::size_t n = text.size();
    std::size_t pos = ByteOrderMarkSize(text);
    while (pos < n) {
        const std::size_t end = static_cast<std::size_t>(findLineBreak(base + pos, base + n) - base);
        const std::string_view raw(base + pos, end - pos);
        if constexpr (std::is_same_v<decltype(f(pos, raw)), bool>) {
            if (!f(pos, raw)) return;
        } else {
            f(pos, raw);
        }
        pos = end + std::max<std::size_t>(LineEndSize(text, end), 1);
    }
}

// Reads `text` by the rules above and calls f(line, start) for each section heading and
// each key line within a section, in file order (`start` as ForEachRawLine gives it). When f
// returns a bool, false stops the reading.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
    bool inSection = false;
    ForEachRawLine(text, [&](std::size_t start, std::string_view raw) {
        const Line line = ReadLine(raw);
        if (line.kind == LineKind::Section) inSection = true;
        if (line.kind == LineKind::Nothing || !inSection) return true;
        if constexpr (std::is_same_v<decltype(f(line, start)), bool>) {
            return f(line, start);
        } else {
            f(line, start);
            return true;
        }
    });
}

}  // namespace plat::ini
