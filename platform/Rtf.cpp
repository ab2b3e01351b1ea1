// The RTF reader: a byte scanner with an explicit stack of group states.
#include "platform/Rtf.h"

#include "platform/CharClass.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace plat {

// Linear search that returns the first font with that number; commitFont never stores a number
// twice.
const RtfFont* RtfDocument::findFont(int number) const {
    for (const RtfFont& f : fonts)
        if (f.number == number) return &f;
    return nullptr;
}

// Index 0, any index past the table and an automatic entry all give null; with three colours,
// index 3 gives null.
const RtfColor* RtfDocument::findColor(int index) const {
    if (index <= 0 || static_cast<std::size_t>(index) >= colors.size()) return nullptr;
    const RtfColor& c = colors[static_cast<std::size_t>(index)];
    return c.automatic ? nullptr : &c;
}

// Only blanks, tabs and line ends may come before "{\rtf", and the match is case-sensitive.
bool looksLikeRtf(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

namespace {

// Groups nested deeper than this share the deepest state (their formatting is not undone
// when they close), which bounds memory for hostile input.
constexpr std::size_t kMaxDepth = 256;
constexpr std::size_t kMaxWordLength = 32;     // longer control words are kept truncated (and so unknown)
constexpr std::size_t kMaxFontName = 256;
constexpr int kMaxUnicodeSkip = 16;            // \ucN beyond this is taken as this
constexpr std::size_t kMaxTabStops = 64;       // tab stops of one paragraph

// What the characters and words of the current group feed: shown text, nothing, the font table or
// the colour table.
enum class Dest { Text, Skip, FontTable, ColorTable };

struct State {
    RtfCharFormat chr;
    RtfAlign align = RtfAlign::Left;
    std::vector<int> tabStops;
    Dest dest = Dest::Text;
    int uc = 1;
};

// Destinations whose content is not shown.
constexpr std::array<std::string_view, 76> kSkippedDestinations = {
    "info", "stylesheet", "pict", "object", "objdata", "objclass", "objname",
    "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
    "footnote", "annotation", "atnid", "atnauthor", "atndate", "atnref", "atrfstart", "atrfend",
    "xe", "tc", "txe", "rxe", "fldinst", "themedata", "colorschememapping", "latentstyles",
    "datastore", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "pn",
    "filetbl", "revtbl", "pgdsctbl", "bkmkstart", "bkmkend", "nonshppict", "shpinst", "template",
    "private", "userprops", "docvar", "mmathPr", "fchars", "lchars", "operator", "author",
    "title", "subject", "keywords", "comment", "doccomm", "buptim", "creatim", "printim",
    "revtim", "company", "manager", "category", "hlinkbase", "ftnsep", "ftnsepc", "ftncn",
    "aftnsep", "aftnsepc", "aftncn", "background", "formfield", "wgrffmtfilter",
};

// An exact, case-sensitive match against the list of hidden destinations.
bool isSkippedDestination(std::string_view word) {
    return std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) != kSkippedDestinations.end();
}

bool isUnderlineWord(std::string_view w) {
    static constexpr std::array<std::string_view, 18> kWords = {
        "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
        "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave",
        "ulhair",
    };
    return std::find(kWords.begin(), kWords.end(), w) != kWords.end();
}

struct SpecialChar {
    std::string_view word;
    char32_t cp;
};
// Words that stand for one character; textWord looks them up only after every other word it knows.
constexpr std::array<SpecialChar, 11> kSpecialChars = {{
    {"emdash", U'\u2014'}, {"endash", U'\u2013'}, {"bullet", U'\u2022'},
    {"lquote", U'\u2018'}, {"rquote", U'\u2019'}, {"ldblquote", U'\u201C'}, {"rdblquote", U'\u201D'},
    {"emspace", U'\u2003'}, {"enspace", U'\u2002'}, {"qmspace", U'\u2005'}, {"zwbo", U'\u200B'},
}};

// Gives -1 for a character that is no hex digit, which controlSymbol takes as a malformed \'
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class Parser {
public:
    Parser(std::string_view in, RtfSourceMap* map) : in_(in), map_(map) {}

    RtfDocument run() {
        stack_.push_back(State{});
        while (pos_ < in_.size()) {
            tokenStart_ = pos_;
            const char c = in_[pos_];
            switch (c) {
            case '{':
                ++pos_;
                ucSkip_ = 0;
                openGroup();
                break;
            case '}':
                ++pos_;
                ucSkip_ = 0;
                closeGroup();
                break;
            case '\\':
                ++pos_;
                readControl();
                break;
            case '\r':
            case '\n':
                ++pos_;
                break;
            default:
                ++pos_;
                // Plain text in the group means a later word can no longer name its destination.
                groupStart_ = false;
                if (ucSkip_ > 0) {
                    --ucSkip_;
                    extendFallback();
                    break;
                }
                charOut(byteToChar(static_cast<unsigned char>(c)));
                break;
            }
        }
        flushSurrogate();
        if (!para_.runs.empty()) endParagraph();
        finishMap();
        return std::move(doc_);
    }

private:
    State& cur() { return stack_.back(); }

    // A tab is kept, other C0 bytes become 0 (which emit drops), and the rest map through
    // Windows-1252.
    static char32_t byteToChar(unsigned char b) {
        if (b == '\t') return U'\t';
        if (b < 0x20) return 0;  // dropped by charOut
        return cp1252ToUnicode(b);
    }

    // Past kMaxDepth nothing is pushed; overflow_ counts those '{' so the same number of '}' are
    // swallowed before a real pop.
    void openGroup() {
        if (overflow_ > 0 || stack_.size() >= kMaxDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(stack_.back());
        groupStart_ = true;
    }

    void closeGroup() {
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        // The base state is never popped, so cur() always has a state.
        if (stack_.size() <= 1) return;  // a stray '}': nothing to close
        flushSurrogate();
        const Dest dest = cur().dest;
        // A font entry that lacks its ';' is committed when its group closes.
        if (dest == Dest::FontTable) commitFont();
        // The colour table group ends its last entry even without the closing ';'.
        if (dest == Dest::ColorTable && stack_.size() >= 2 && stack_[stack_.size() - 2].dest != Dest::ColorTable &&
            colorHasValue_)
            commitColor();
        // Closing the outermost group ends the document's last paragraph under the
        // paragraph formatting that was in effect inside it.
        if (stack_.size() == 2 && !para_.runs.empty()) endParagraph();
        stack_.pop_back();
    }

    // A non-letter after the backslash is a control symbol. Letters form a word cut to
    // kMaxWordLength, then come an optional minus and digits. The parameter saturates: digits stop
    // adding once the value reaches INT_MAX, so "\fs99999999999" gives INT_MAX, and the 64-bit
    // value cannot overflow in the meantime.
    void readControl() {
        if (pos_ >= in_.size()) return;  // a lone backslash at the end
        const char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        std::string word;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            if (word.size() < kMaxWordLength) word.push_back(in_[pos_]);
            ++pos_;
        }
        bool hasParam = false;
        bool negative = false;
        std::int64_t value = 0;
        // A minus with no digit after it is left for the next token.
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            hasParam = true;
            if (value < std::numeric_limits<int>::max()) value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        value = std::min<std::int64_t>(value, std::numeric_limits<int>::max());
        const int param = static_cast<int>(negative ? -value : value);
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiting blank belongs to the word
        controlWord(word, hasParam, param);
    }

    // True when this control word or symbol is part of a \u fallback and is to be skipped.
    bool skippedAsFallback() {
        if (ucSkip_ <= 0) return false;
        --ucSkip_;
        extendFallback();
        return true;
    }

    // --- The source map -------------------------------------------------------------
    void record(RtfSourceSpan span) {
        if (map_ != nullptr) map_->push_back(span);
    }
    // A character's span runs from its token's start, or from charBegin_ for a surrogate pair, to
    // the current position.
    RtfSourceSpan tokenSpan() const { return {charBegin_ != kNoBegin ? charBegin_ : tokenStart_, pos_}; }
    // A \u character's fallback belongs to it.
    void extendFallback() {
        if (map_ != nullptr && fallbackOwner_ && !map_->empty()) map_->back().end = pos_;
    }
    // The last paragraph's end is no character of the plain text. A map that does not match
    // the text (it cannot happen) is given back empty rather than wrong.
    void finishMap() {
        if (map_ == nullptr) return;
        if (!doc_.paragraphs.empty() && !map_->empty()) map_->pop_back();
        if (map_->size() != plainLength(doc_)) map_->clear();
    }

    void controlSymbol(char c) {
        // A control symbol also ends the group's start, so "\*" counts only as the group's first
        // token.
        const bool atStart = std::exchange(groupStart_, false);
        if (c == '\'') {
            // "\'" takes exactly two hex digits: "\'e4" gives byte 0xE4, then its Windows-1252
            // character. A malformed escape still counts as one fallback token.
            int hi = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
            int lo = hi >= 0 && pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0) {
                // A truncated or malformed escape: consume the hex digits there are, show nothing.
                if (hi >= 0) ++pos_;
                skippedAsFallback();
                return;
            }
            pos_ += 2;
            if (skippedAsFallback()) return;
            charOut(byteToChar(static_cast<unsigned char>(hi * 16 + lo)));
            return;
        }
        if (skippedAsFallback()) return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            charOut(static_cast<char32_t>(c));
            break;
        case '~':
            charOut(U'\u00A0');
            break;
        case '_':
            charOut(U'-');
            break;
        case '*':
            // An ignorable destination: none of them is shown by this reader.
            if (atStart) {
                // With Skip set, controlWord returns at its Skip check for the name and for every
                // later word of the group.
                cur().dest = Dest::Skip;
                return;  // the destination's name still follows
            }
            break;
        case '\r':
        case '\n':
            // A backslash before a line end is a paragraph break.
            if (cur().dest == Dest::Text) paragraphBreak();
            break;
        case '\t':
            charOut(U'\t');
            break;
        default:  // \- optional hyphen, \: index subentry, \| formula: nothing to show
            break;
        }
    }

    void controlWord(const std::string& w, bool hasParam, int p) {
        // Destinations are named by the first control word of their group.
        const bool atStart = std::exchange(groupStart_, false);
        // Handled before the fallback check so its bytes are never read as RTF. A missing or
        // non-positive count skips nothing, and the count is cut to what remains of the input.
        if (w == "bin") {
            // Binary data: skip its bytes whatever the destination.
            const std::size_t n = hasParam && p > 0 ? static_cast<std::size_t>(p) : 0;
            pos_ += std::min(n, in_.size() - pos_);
            skippedAsFallback();
            return;
        }
        if (skippedAsFallback()) return;
        State& s = cur();
        // Nested groups copy Skip, so everything inside a hidden destination is ignored, even the
        // names of inner destinations.
        if (s.dest == Dest::Skip) return;
        if (atStart && w == "fonttbl") {
            s.dest = Dest::FontTable;
            return;
        }
        if (atStart && w == "colortbl") {
            s.dest = Dest::ColorTable;
            // A new colour table replaces any earlier one.
            doc_.colors.clear();
            color_ = RtfColor{};
            colorHasValue_ = false;
            return;
        }
        if (atStart && isSkippedDestination(w)) {
            s.dest = Dest::Skip;
            return;
        }
        if (s.dest == Dest::FontTable) {
            fontTableWord(w, hasParam, p);
            return;
        }
        if (s.dest == Dest::ColorTable) {
            colorTableWord(w, hasParam, p);
            return;
        }
        textWord(w, hasParam, p);
    }

    void fontTableWord(const std::string& w, bool hasParam, int p) {
        if (w == "f") {
            commitFont();
            font_ = RtfFont{};
            font_.number = hasParam ? std::max(p, 0) : 0;
            fontActive_ = true;
        } else if (w == "fcharset") {
            if (fontActive_) font_.charset = hasParam ? p : 0;
        } else if (w == "u" && hasParam) {
            unicodeOut(p);
        } else if (w == "uc") {
            cur().uc = hasParam ? std::clamp(p, 0, kMaxUnicodeSkip) : 1;
        }
    }

    void colorTableWord(const std::string& w, bool hasParam, int p) {
        // A missing parameter gives 0 and values are clamped to 0-255, so \red300 gives 255. Other
        // words leave the entry unmarked.
        const auto component = static_cast<std::uint8_t>(std::clamp(hasParam ? p : 0, 0, 255));
        if (w == "red") color_.red = component;
        else if (w == "green") color_.green = component;
        else if (w == "blue") color_.blue = component;
        else return;
        color_.automatic = false;
        colorHasValue_ = true;
    }

    void textWord(const std::string& w, bool hasParam, int p) {
        State& s = cur();
        // A toggle with no parameter, or with a nonzero one, turns on; "\b0" turns off.
        const bool on = !hasParam || p != 0;
        if (w == "par") paragraphBreak();
        else if (w == "line" || w == "lbr") addChar(kRtfLineBreak);
        else if (w == "tab") charOut(U'\t');
        else if (w == "b") s.chr.bold = on;
        else if (w == "i") s.chr.italic = on;
        else if (isUnderlineWord(w)) s.chr.underline = on;
        else if (w == "ulnone") s.chr.underline = false;
        else if (w == "fs") s.chr.halfPoints = hasParam ? std::clamp(p, 2, 3276) : 24;
        else if (w == "f") s.chr.font = hasParam ? std::max(p, 0) : 0;
        else if (w == "cf") s.chr.color = hasParam ? std::max(p, 0) : 0;
        else if (w == "plain") {
            // Resets the character format but keeps the default font set by \deff.
            s.chr = RtfCharFormat{};
            s.chr.font = doc_.defaultFont;
        } else if (w == "pard") {
            s.align = RtfAlign::Left;
            s.tabStops.clear();
        } else if (w == "tx" && hasParam) {
            // A bounded number of stops, kept in order, each once.
            const int at = std::clamp(p, 0, 31680);
            if (s.tabStops.size() < kMaxTabStops &&
                std::find(s.tabStops.begin(), s.tabStops.end(), at) == s.tabStops.end()) {
                s.tabStops.insert(std::upper_bound(s.tabStops.begin(), s.tabStops.end(), at), at);
            }
        }
        else if (w == "ql") s.align = RtfAlign::Left;
        else if (w == "qc") s.align = RtfAlign::Center;
        else if (w == "qr") s.align = RtfAlign::Right;
        else if (w == "qj" || w == "qd") s.align = RtfAlign::Justify;
        else if (w == "deff") {
            doc_.defaultFont = hasParam ? std::max(p, 0) : 0;
            s.chr.font = doc_.defaultFont;
        } else if (w == "uc") s.uc = hasParam ? std::clamp(p, 0, kMaxUnicodeSkip) : 1;
        else if (w == "u" && hasParam) unicodeOut(p);
        else if (w == "cell" || w == "nestcell") {
            // Cell tabs are deferred. They come out before the next character of text, in addChar,
            // or at \row, so the last cell adds no tab. Three \cell then \row give two tabs, each
            // mapped to its \cell word.
            ++pendingCellTabs_;
            pendingCellSpans_.push_back({tokenStart_, pos_});
        } else if (w == "row" || w == "nestrow") {
            // n cells give n - 1 separating tabs on the row's line.
            const int tabs = pendingCellTabs_ - 1;
            pendingCellTabs_ = 0;
            for (int i = 0; i < tabs; ++i) {
                appendToRun(U'\t');
                record(pendingCellSpans_[static_cast<std::size_t>(i)]);
            }
            pendingCellSpans_.clear();
            paragraphBreak();
        } else if (w == "page" || w == "sect") paragraphBreak();
        else {
            for (const SpecialChar& sc : kSpecialChars)
                if (w == sc.word) {
                    charOut(sc.cp);
                    return;
                }
            // Any other control word changes nothing that this reader shows.
        }
    }

    void unicodeOut(int p) {
        char32_t cp = p < 0 ? static_cast<char32_t>(p + 65536) : static_cast<char32_t>(p);
        if (p < -32768) cp = U'\uFFFD';
        // The next uc tokens are this character's fallback.
        ucSkip_ = cur().uc;
        const std::size_t before = map_ != nullptr ? map_->size() : 0;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            flushSurrogate();
            highSurrogate_ = cp;
            highStart_ = tokenStart_;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            if (highSurrogate_ != 0) {
                // For example, D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                const char32_t full = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
                highSurrogate_ = 0;
                charBegin_ = highStart_;  // the pair is one character
                emit(full);
                charBegin_ = kNoBegin;
            } else {
                emit(U'\uFFFD');
            }
        } else {
            flushSurrogate();
            emit(cp);
        }
        fallbackOwner_ = map_ != nullptr && map_->size() > before;
    }

    // A high surrogate that no low one followed is shown as a replacement character.
    void flushSurrogate() {
        if (highSurrogate_ == 0) return;
        highSurrogate_ = 0;
        emit(U'\uFFFD');
    }

    void charOut(char32_t cp) {
        flushSurrogate();
        emit(cp);
    }

    // Routes one character to the destination in effect.
    void emit(char32_t cp) {
        // Code points beyond U+10FFFF and the noncharacters FFFE and FFFF become U+FFFD.
        if (cp > 0x10FFFF || cp == 0xFFFE || cp == 0xFFFF) cp = U'\uFFFD';
        switch (cur().dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            // ';' ends the entry. Text before any \f opens an entry numbered by the count of fonts
            // so far, capped at 1000000. Names are kept in Windows-1252, up to kMaxFontName
            // characters.
            if (cp == U';') {
                commitFont();
            } else if (cp >= 0x20) {
                if (!fontActive_) {
                    font_ = RtfFont{};
                    font_.number = static_cast<int>(std::min<std::size_t>(doc_.fonts.size(), 1000000));
                    fontActive_ = true;
                }
                if (font_.name.size() < kMaxFontName) font_.name.push_back(unicodeToCp1252(cp));
            }
            return;
        case Dest::ColorTable:
            if (cp == U';') commitColor();
            return;
        case Dest::Text:
            if (cp < 0x20 && cp != U'\t') return;
            addChar(cp);
            return;
        }
    }

    // Checks the destination itself because \line comes here without emit. Deferred cell tabs come
    // first, then the character, each with its own span.
    void addChar(char32_t cp) {
        if (cur().dest != Dest::Text) return;
        for (std::size_t i = 0; i < pendingCellSpans_.size(); ++i) {
            appendToRun(U'\t');
            record(pendingCellSpans_[i]);
        }
        pendingCellTabs_ = 0;
        pendingCellSpans_.clear();
        appendToRun(cp);
        record(tokenSpan());
    }

    void appendToRun(char32_t cp) {
        const RtfCharFormat& f = cur().chr;
        // A new run starts whenever the character format differs from the last run's.
        if (para_.runs.empty() || !(para_.runs.back().format == f)) para_.runs.push_back(RtfRun{{}, f});
        para_.runs.back().text.push_back(cp);
    }

    void paragraphBreak() {
        // A break outside text, such as \par in the font table, does nothing. A paragraph end
        // discards pending cell tabs.
        if (cur().dest != Dest::Text) return;
        flushSurrogate();
        pendingCellTabs_ = 0;
        pendingCellSpans_.clear();
        endParagraph();
    }

    // The paragraph takes the alignment, tab stops and format in effect at its end, and its end is
    // mapped to the breaking token.
    void endParagraph() {
        record(tokenSpan());
        para_.align = cur().align;
        para_.tabStops = cur().tabStops;
        para_.markFormat = cur().chr;
        doc_.paragraphs.push_back(std::move(para_));
        para_ = RtfParagraph{};
    }

    // The name is trimmed, and an entry whose number is already in the table is dropped, so the
    // first one wins.
    void commitFont() {
        if (!fontActive_) return;
        fontActive_ = false;
        font_.name = std::string(TrimSpacesAndTabs(font_.name));
        if (doc_.findFont(font_.number) == nullptr) doc_.fonts.push_back(std::move(font_));
        font_ = RtfFont{};
    }

    // An entry with no component keeps RtfColor's defaults, as the leading ';' of a colour table
    // does.
    void commitColor() {
        doc_.colors.push_back(color_);
        color_ = RtfColor{};
        colorHasValue_ = false;
    }

    static constexpr std::size_t kNoBegin = static_cast<std::size_t>(-1);

    std::string_view in_;
    RtfSourceMap* map_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t tokenStart_ = 0;           // where the token being read began
    std::size_t charBegin_ = kNoBegin;     // a character that began before its token (a surrogate pair)
    std::size_t highStart_ = 0;            // where the pending high surrogate's \u began
    bool fallbackOwner_ = false;           // the last \u made a character that its fallback belongs to
    std::vector<RtfSourceSpan> pendingCellSpans_;  // the \cell words whose tabs are not out yet
    RtfDocument doc_;
    std::vector<State> stack_;
    // How many '{' past kMaxDepth are not yet closed.
    std::size_t overflow_ = 0;
    RtfParagraph para_;
    // The \cell words since the last row or character of text.
    int pendingCellTabs_ = 0;
    int ucSkip_ = 0;
    // A high surrogate waiting for its low one, or 0 for none.
    char32_t highSurrogate_ = 0;
    RtfFont font_;
    bool fontActive_ = false;
    RtfColor color_;
    bool colorHasValue_ = false;
    bool groupStart_ = false;  // nothing but '{' read yet in the current group
};

// Turns text that is not RTF into one paragraph per line. Bytes are read as Windows-1252, and C0
// controls other than tab are dropped. An empty line still gives an empty paragraph.
RtfDocument parsePlainText(std::string_view bytes) {
    RtfDocument doc;
    doc.wasRtf = false;
    for (const std::string& line : splitLines(bytes)) {
        RtfParagraph para;
        RtfRun run;
        for (unsigned char b : line) {
            if (b < 0x20 && b != '\t') continue;
            run.text.push_back(b == '\t' ? U'\t' : cp1252ToUnicode(b));
        }
        if (!run.text.empty()) para.runs.push_back(std::move(run));
        doc.paragraphs.push_back(std::move(para));
    }
    return doc;
}

}  // namespace

RtfDocument parseRtf(std::string_view bytes) {
    if (!looksLikeRtf(bytes)) return parsePlainText(bytes);
    return Parser(bytes, nullptr).run();
}

RtfDocument parseRtf(std::string_view bytes, RtfSourceMap& map) {
    map.clear();
    // Plain text has no source map, so the map stays empty.
    if (!looksLikeRtf(bytes)) return parsePlainText(bytes);
    map.reserve(bytes.size() / 2);  // most templates hold more text than control words
    return Parser(bytes, &map).run();
}

RtfDocument readRtfFile(const std::filesystem::path& path) {
    return parseRtf(readFileBytes(path));
}

// Writes the bytes unchanged through writeFileAtomic.
void saveRtfFile(const std::filesystem::path& path, std::string_view source) {
    writeFileAtomic(path, source);
}

}  // namespace plat
