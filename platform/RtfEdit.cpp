// Plain text, find and replace on the RTF document model, and the RTF writer.
#include "platform/Rtf.h"

#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cstdio>

namespace plat {

namespace {

// One character of the document, or the mark that ends a paragraph (which carries the
// paragraph's alignment and mark format). Editing works on this flat form; documents are
// small (a certificate stays below 32,768 characters), so rebuilding is cheap.
struct Item {
    char32_t ch = 0;
    bool mark = false;
    RtfCharFormat format;
    RtfAlign align = RtfAlign::Left;
    std::vector<int> tabStops;  // a mark's paragraph tab stops
};

std::vector<Item> flatten(const RtfDocument& doc) {
    std::vector<Item> items;
    for (const RtfParagraph& p : doc.paragraphs) {
        for (const RtfRun& r : p.runs)
            for (char32_t c : r.text) items.push_back(Item{c, false, r.format, RtfAlign::Left, {}});
        items.push_back(Item{kRtfParagraphEnd, true, p.markFormat, p.align, p.tabStops});
    }
    return items;
}

std::vector<RtfParagraph> rebuild(const std::vector<Item>& items) {
    std::vector<RtfParagraph> paras;
    RtfParagraph cur;
    for (const Item& it : items) {
        if (it.mark) {
            cur.align = it.align;
            cur.tabStops = it.tabStops;
            cur.markFormat = it.format;
            paras.push_back(std::move(cur));
            cur = RtfParagraph{};
            continue;
        }
        if (cur.runs.empty() || !(cur.runs.back().format == it.format)) cur.runs.push_back(RtfRun{{}, it.format});
        cur.runs.back().text.push_back(it.ch);
    }
    return paras;
}

std::u32string plainU32(const RtfDocument& doc) {
    std::u32string out;
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        if (i > 0) out.push_back(kRtfParagraphEnd);
        for (const RtfRun& r : doc.paragraphs[i].runs) out += r.text;
    }
    return out;
}

std::u32string fromCp1252(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) out.push_back(b < 0x80 ? static_cast<char32_t>(b) : cp1252ToUnicode(b));
    return out;
}

// Case folding for the letters of Windows-1252: both cases of a letter fold to the code
// page's capital (upper1252); a character outside the code page stays as it is.
char32_t foldCase(char32_t c) {
    const char byte = unicodeToCp1252(c);
    if (byte == '?' && c != U'?') return c;
    return cp1252ToUnicode(upper1252(static_cast<unsigned char>(byte)));
}

}  // namespace

std::string plainText(const RtfDocument& doc) {
    std::string out;
    for (char32_t c : plainU32(doc)) out.push_back(c < 0x80 ? static_cast<char>(c) : unicodeToCp1252(c));
    return out;
}

std::size_t plainLength(const RtfDocument& doc) {
    std::size_t n = doc.paragraphs.empty() ? 0 : doc.paragraphs.size() - 1;
    for (const RtfParagraph& p : doc.paragraphs)
        for (const RtfRun& r : p.runs) n += r.text.size();
    return n;
}

std::optional<std::size_t> findText(const RtfDocument& doc, std::string_view needle, std::size_t from,
                                    bool matchCase) {
    if (needle.empty()) return std::nullopt;
    std::u32string hay = plainU32(doc);
    std::u32string pat = fromCp1252(needle);
    if (!matchCase) {
        for (char32_t& c : hay) c = foldCase(c);
        for (char32_t& c : pat) c = foldCase(c);
    }
    if (from > hay.size()) return std::nullopt;
    const std::size_t at = hay.find(pat, from);
    if (at == std::u32string::npos) return std::nullopt;
    return at;
}

void replaceRange(RtfDocument& doc, std::size_t pos, std::size_t length, std::string_view text) {
    std::vector<Item> items = flatten(doc);
    if (items.empty()) {
        if (text.empty()) return;
        RtfCharFormat f;
        f.font = doc.defaultFont;
        items.push_back(Item{kRtfParagraphEnd, true, f, RtfAlign::Left, {}});
    }
    const std::size_t total = items.size() - 1;  // the last paragraph's mark is not in the text
    pos = std::min(pos, total);
    length = std::min(length, total - pos);

    // The paragraph that survives the edit: the one whose mark follows the replaced range.
    std::size_t markAt = pos + length;
    while (!items[markAt].mark) ++markAt;
    const Item& survivor = items[markAt];

    RtfCharFormat format;
    if (length > 0) format = items[pos].format;  // a mark's format is its paragraph's mark format
    else if (pos > 0 && !items[pos - 1].mark) format = items[pos - 1].format;
    else format = survivor.format;
    const RtfAlign align = survivor.align;
    const std::vector<int> tabStops = survivor.tabStops;

    std::vector<Item> inserted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            inserted.push_back(Item{kRtfParagraphEnd, true, format, align, tabStops});
        } else if (b == '\t') {
            inserted.push_back(Item{kRtfTab, false, format, RtfAlign::Left, {}});
        } else if (b == '\v') {
            inserted.push_back(Item{kRtfLineBreak, false, format, RtfAlign::Left, {}});
        } else if (b >= 0x20) {
            inserted.push_back(Item{b < 0x80 ? static_cast<char32_t>(b) : cp1252ToUnicode(b), false, format,
                                    RtfAlign::Left, {}});
        }
    }
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(pos);
    const auto it = items.erase(first, first + static_cast<std::ptrdiff_t>(length));
    items.insert(it, inserted.begin(), inserted.end());
    doc.paragraphs = rebuild(items);
}

RtfDocument sliceDocument(const RtfDocument& doc, std::size_t pos, std::size_t length) {
    RtfDocument out = doc;
    out.paragraphs.clear();
    const std::vector<Item> items = flatten(doc);
    if (items.empty()) return out;
    const std::size_t total = items.size() - 1;
    pos = std::min(pos, total);
    length = std::min(length, total - pos);
    std::vector<Item> kept(items.begin() + static_cast<std::ptrdiff_t>(pos),
                           items.begin() + static_cast<std::ptrdiff_t>(pos + length));
    // The last paragraph of the range ends with its own mark.
    std::size_t markAt = pos + length;
    while (!items[markAt].mark) ++markAt;
    kept.push_back(items[markAt]);
    out.paragraphs = rebuild(kept);
    return out;
}

std::string foldedPlainText(const RtfDocument& doc) {
    std::string out;
    out.reserve(plainLength(doc));
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        if (i > 0) out.push_back('\n');
        for (const RtfRun& r : doc.paragraphs[i].runs)
            for (char32_t c : r.text) {
                const char32_t f = foldCase(c);
                out.push_back(f < 0x80 ? static_cast<char>(f) : unicodeToCp1252(f));
            }
    }
    return out;
}

namespace {

bool isRtfLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isRtfDigit(char c) { return c >= '0' && c <= '9'; }

// True when `out` ends in a control word without its delimiting blank ("\b", "\fs22"):
// text put right after it would run into it.
bool endsInBareControlWord(std::string_view out) {
    std::size_t i = out.size();
    while (i > 0 && isRtfDigit(out[i - 1])) --i;
    if (i > 0 && i < out.size() && out[i - 1] == '-') --i;
    const std::size_t lettersEnd = i;
    while (i > 0 && isRtfLetter(out[i - 1])) --i;
    if (i == lettersEnd || i == 0 || out[i - 1] != '\\') return false;
    std::size_t slashes = 0;
    while (slashes < i && out[i - 1 - slashes] == '\\') ++slashes;
    return slashes % 2 == 1;
}

// Joins a piece to the output; a blank keeps a control word at the join from taking in
// the letters, digits or blank that follow it.
void join(std::string& out, std::string_view piece) {
    if (piece.empty()) return;
    const char c = piece.front();
    if ((isRtfLetter(c) || isRtfDigit(c) || c == ' ' || c == '-') && endsInBareControlWord(out)) out += ' ';
    out.append(piece);
}

// Control words that stand for characters of the text: they go with the characters.
bool isCharacterWord(std::string_view w) {
    static constexpr std::string_view kWords[] = {
        "par", "line", "lbr", "tab", "cell", "nestcell", "row", "nestrow", "page", "sect", "u", "bin",
        "emdash", "endash", "bullet", "lquote", "rquote", "ldblquote", "rdblquote", "emspace", "enspace", "qmspace",
        "zwbo",
    };
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

struct RtfToken {
    std::size_t begin, end;
    enum Kind { Open, Close, Word, Other } kind;
    bool keep = false;  // a formatting word, or a brace whose partner lies outside the range
};

// The bytes of [from, to) of the source that stay when the characters there are removed:
// braces whose partner is outside the range and the control words that are no character,
// each at its place; whole groups inside the range go.
void keptOfRange(std::string& out, std::string_view src, std::size_t from, std::size_t to) {
    std::vector<RtfToken> tokens;
    std::vector<std::size_t> open;  // indexes of '{' tokens not yet closed
    std::size_t i = from;
    while (i < to) {
        const std::size_t start = i;
        const char c = src[i];
        if (c == '{') {
            open.push_back(tokens.size());
            tokens.push_back({start, ++i, RtfToken::Open, true});
            continue;
        }
        if (c == '}') {
            ++i;
            if (!open.empty()) {
                // A group wholly inside the range: nothing of it stays.
                tokens[open.back()].keep = false;
                tokens.resize(open.back() + 1);
                tokens.back().end = i;
                tokens.back().kind = RtfToken::Other;
                open.pop_back();
            } else {
                tokens.push_back({start, i, RtfToken::Close, true});
            }
            continue;
        }
        if (c == '\\' && i + 1 < to && isRtfLetter(src[i + 1])) {
            ++i;
            while (i < to && isRtfLetter(src[i])) ++i;
            const std::string_view word = src.substr(start + 1, i - start - 1);
            if (i < to && src[i] == '-') ++i;
            std::size_t digits = i;
            while (i < to && isRtfDigit(src[i])) ++i;
            if (word == "bin") {
                std::size_t n = 0;
                for (std::size_t k = digits; k < i && n < to; ++k) n = n * 10 + static_cast<std::size_t>(src[k] - '0');
                if (i < to && src[i] == ' ') ++i;
                i = std::min(to, i + n);
            } else if (i < to && src[i] == ' ') {
                ++i;
            }
            if (!isCharacterWord(word)) tokens.push_back({start, i, RtfToken::Word, true});
            continue;
        }
        // Text bytes and control symbols are characters: they go, and need no token.
        if (c == '\\' && i + 1 < to) {
            i += src[i + 1] == '\'' ? std::min<std::size_t>(4, to - i) : 2;
        } else {
            ++i;
        }
    }
    for (const RtfToken& t : tokens)
        if (t.keep) join(out, src.substr(t.begin, t.end - t.begin));
}

void appendEscaped(std::string& out, std::string_view text) {
    std::string piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            piece += "\\par ";
        } else if (b == '\t') {
            piece += "\\tab ";
        } else if (b == '\v') {
            piece += "\\line ";
        } else if (b == '\\' || b == '{' || b == '}') {
            piece += '\\';
            piece += static_cast<char>(b);
        } else if (b >= 0x80) {
            static const char kHex[] = "0123456789abcdef";
            piece += "\\'";
            piece += kHex[b >> 4];
            piece += kHex[b & 15];
        } else if (b >= 0x20) {
            piece += static_cast<char>(b);
        }
    }
    join(out, piece);
}

}  // namespace

std::string editRtfSource(std::string_view source, const RtfSourceMap& map, std::vector<RtfTextEdit> edits) {
    std::sort(edits.begin(), edits.end(), [](const RtfTextEdit& a, const RtfTextEdit& b) { return a.pos < b.pos; });
    std::string out;
    out.reserve(source.size() + source.size() / 8);
    std::size_t copied = 0;  // the source bytes before this are out
    bool seam = false;       // the next copy joins pieces that did not stand together
    auto copyTo = [&](std::size_t to) {
        if (to <= copied) return;
        const std::string_view piece = source.substr(copied, to - copied);
        if (seam) join(out, piece);
        else out.append(piece);
        copied = to;
        seam = false;
    };
    for (const RtfTextEdit& e : edits) {
        if (e.pos >= map.size() && !(e.pos == map.size() && e.length == 0)) continue;
        const std::size_t length = std::min(e.length, map.size() - e.pos);
        // Where the new text goes: at the first replaced character, or (an insertion) after
        // the character before.
        std::size_t at = length > 0 ? map[e.pos].begin : (e.pos > 0 ? map[e.pos - 1].end : map.empty() ? source.size() : map[0].begin);
        if (at < copied) continue;  // overlaps an earlier edit
        copyTo(at);
        appendEscaped(out, e.text);
        if (length > 0) {
            const std::size_t end = map[e.pos + length - 1].end;
            keptOfRange(out, source, at, end);
            copied = end;
        }
        seam = true;
    }
    copyTo(source.size());
    return out;
}

bool replaceFirst(RtfDocument& doc, std::string_view field, std::string_view value, std::size_t from,
                  bool matchCase) {
    const std::optional<std::size_t> at = findText(doc, field, from, matchCase);
    if (!at) return false;
    replaceRange(doc, *at, field.size(), value);  // one byte per character
    return true;
}

// --- Writer ----------------------------------------------------------------------------------

namespace {

void appendNumber(std::string& out, const char* word, long long value) {
    out += '\\';
    out += word;
    out += std::to_string(value);
}

void appendHexByte(std::string& out, unsigned char b) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

void appendUnicodeUnit(std::string& out, char32_t unit) {
    const long long v = unit > 32767 ? static_cast<long long>(unit) - 65536 : static_cast<long long>(unit);
    appendNumber(out, "u", v);
    out += '?';
}

void appendChar(std::string& out, char32_t c) {
    if (c == U'\\' || c == U'{' || c == U'}') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c == kRtfTab) {
        out += "\\tab ";
    } else if (c == kRtfLineBreak) {
        out += "\\line ";
    } else if (c < 0x20) {
        // no other control character is part of a document
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        const char b = unicodeToCp1252(c);
        if (b != '?' && cp1252ToUnicode(static_cast<unsigned char>(b)) == c) {
            appendHexByte(out, static_cast<unsigned char>(b));
        } else if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            appendUnicodeUnit(out, 0xD800 + (v >> 10));
            appendUnicodeUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendUnicodeUnit(out, c);
        }
    }
}

void appendFontName(std::string& out, const std::string& name) {
    for (unsigned char b : name) {
        if (b < 0x20 || b == ';') continue;
        if (b == '\\' || b == '{' || b == '}') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b >= 0x80) {
            appendHexByte(out, b);
        } else {
            out += static_cast<char>(b);
        }
    }
}

void appendFormatChange(std::string& out, RtfCharFormat& cur, const RtfCharFormat& want) {
    const std::size_t before = out.size();
    if (cur.bold != want.bold) out += want.bold ? "\\b" : "\\b0";
    if (cur.italic != want.italic) out += want.italic ? "\\i" : "\\i0";
    if (cur.underline != want.underline) out += want.underline ? "\\ul" : "\\ulnone";
    if (cur.font != want.font) appendNumber(out, "f", want.font);
    if (cur.halfPoints != want.halfPoints) appendNumber(out, "fs", want.halfPoints);
    if (cur.color != want.color) appendNumber(out, "cf", want.color);
    if (out.size() != before) out += ' ';
    cur = want;
}

}  // namespace

std::string writeRtf(const RtfDocument& doc) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252";
    appendNumber(out, "deff", doc.defaultFont);
    if (!doc.fonts.empty()) {
        out += "{\\fonttbl";
        for (const RtfFont& f : doc.fonts) {
            out += '{';
            appendNumber(out, "f", f.number);
            out += "\\fnil";
            appendNumber(out, "fcharset", f.charset);
            out += ' ';
            appendFontName(out, f.name);
            out += ";}";
        }
        out += '}';
    }
    out += kCrLf;
    if (!doc.colors.empty()) {
        out += "{\\colortbl ";
        for (const RtfColor& c : doc.colors) {
            if (!c.automatic) {
                appendNumber(out, "red", c.red);
                appendNumber(out, "green", c.green);
                appendNumber(out, "blue", c.blue);
            }
            out += ';';
        }
        out += "}" + kCrLf;
    }
    out += "\\viewkind4\\uc1";
    RtfCharFormat cur;
    cur.font = doc.defaultFont;
    for (const RtfParagraph& p : doc.paragraphs) {
        out += kCrLf + "\\pard";
        switch (p.align) {
        case RtfAlign::Left: break;
        case RtfAlign::Center: out += "\\qc"; break;
        case RtfAlign::Right: out += "\\qr"; break;
        case RtfAlign::Justify: out += "\\qj"; break;
        }
        for (int stop : p.tabStops) appendNumber(out, "tx", stop);
        out += ' ';
        for (const RtfRun& r : p.runs) {
            if (r.text.empty()) continue;
            appendFormatChange(out, cur, r.format);
            for (char32_t c : r.text) appendChar(out, c);
        }
        appendFormatChange(out, cur, p.markFormat);
        out += "\\par";
    }
    out += kCrLf + "}";
    return out;
}

}  // namespace plat
