#pragma once
// A small rich-text (RTF) reader and writer for the rich-text boxes of the message and
// certificate pages. The reader turns RTF bytes into a Qt-free document model: a list of
// paragraphs, each a list of runs of equally formatted text. platform/qt/RtfTextDocument.h
// turns the model into a QTextDocument for display.
//
// What is read: groups, control words with parameters, control symbols, \par \line \tab,
// \b \i \ul \ulnone \plain \pard, \tx (tab stops, in twips), \fs (half-points), \f with the font table, \cf with the
// colour table, \'xx (Windows-1252), \uN with \ucN fallback skipping, \ql \qc \qr \qj,
// tables (\cell and \row) as tab-separated lines, and the common special characters
// (\emdash, \bullet, quotes, \~ ...). \'xx bytes are read as Windows-1252 whatever
// \ansicpg or a font's \fcharset says. Destinations that carry no visible text (\*\...,
// \info, \stylesheet, \pict, headers, footers, field instructions, ...) are skipped; unknown
// control words are ignored. Bytes that do not start with "{\rtf" are read as plain
// Windows-1252 text, one paragraph per line.
//
// Malformed input never throws: unbalanced braces, truncated escapes, huge parameters and
// deep nesting give the text that could be read. The parser keeps an explicit stack with a
// depth limit, never recursion.
//
// Text in the model is Unicode code points (std::u32string) so that \u characters outside
// Windows-1252 survive to the display. The find and replace operations take and give
// Windows-1252 bytes; every character of the model is one character of the plain text, so
// positions in plainText() are positions in the document.
//
// Editing (for filling a template): findText() searches the plain text; replaceRange()
// replaces characters of the model, and the inserted text takes the character formatting
// of the first replaced character, so a placeholder split over several control words (for
// example "Cert{\b ifi}cate" or an \'xx inside it) is found and replaced as one word with
// its formatting kept. writeRtf() then writes the model back as RTF; the source is
// regenerated from the model, not patched, so replacements can never break the RTF syntax.
// Tables come back as tab-separated paragraphs (the reader keeps no table structure).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Characters of the model with a meaning of their own.
inline constexpr char32_t kRtfTab = U'\t';
inline constexpr char32_t kRtfLineBreak = U'\v';       // \line: a line break inside a paragraph
inline constexpr char32_t kRtfParagraphEnd = U'\n';    // only in plain text, between paragraphs

enum class RtfAlign { Left, Center, Right, Justify };

struct RtfCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;   // \fs: font size in half-points (24 = 12 pt), kept within 2 .. 3276
    int font = 0;          // \f: a font number of the font table (may name no entry)
    int color = 0;         // \cf: an index into the colour table; 0 (or any index past it) = automatic

    bool operator==(const RtfCharFormat&) const = default;
};

struct RtfRun {
    std::u32string text;   // never empty in a parsed document; tabs and \v line breaks included
    RtfCharFormat format;

    bool operator==(const RtfRun&) const = default;
};

struct RtfParagraph {
    RtfAlign align = RtfAlign::Left;
    std::vector<int> tabStops;    // \txN: left tab stops in twips from the left margin, ascending
    std::vector<RtfRun> runs;     // adjacent runs differ in format
    RtfCharFormat markFormat;     // the format at the paragraph mark (sets an empty line's height)

    bool operator==(const RtfParagraph&) const = default;
};

struct RtfFont {
    int number = 0;         // the \fN of the font table
    std::string name;       // Windows-1252
    int charset = 0;        // \fcharset

    bool operator==(const RtfFont&) const = default;
};

struct RtfColor {
    bool automatic = true;  // an empty entry ";" of the colour table
    std::uint8_t red = 0, green = 0, blue = 0;

    bool operator==(const RtfColor&) const = default;
};

struct RtfDocument {
    std::vector<RtfFont> fonts;
    std::vector<RtfColor> colors;
    int defaultFont = 0;                 // \deff
    std::vector<RtfParagraph> paragraphs;
    bool wasRtf = true;                  // false when the bytes were read as plain text

    // The font table entry of a font number, or nullptr.
    const RtfFont* findFont(int number) const;
    // The colour of a \cf index; nullptr for automatic or an index past the table.
    const RtfColor* findColor(int index) const;

    bool operator==(const RtfDocument&) const = default;
};

// True when the bytes start (after blanks and line ends) with "{\rtf".
bool looksLikeRtf(std::string_view bytes);

// Reads RTF bytes, or plain Windows-1252 text when looksLikeRtf() is false. Never throws
// for any input.
RtfDocument parseRtf(std::string_view bytes);

// Where each character of plainText() stands in the RTF source it was read from: the bytes
// [begin, end) of the control word, symbol or byte that made it (a paragraph end: its \par,
// \row, ...; a \u character: with its fallback). In source order, one entry per character.
struct RtfSourceSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
using RtfSourceMap = std::vector<RtfSourceSpan>;

// parseRtf() that also gives the source map of the document (empty for plain text).
RtfDocument parseRtf(std::string_view bytes, RtfSourceMap& map);

// Reads a file with parseRtf(). Throws plat::FileError naming the path when it cannot be read.
RtfDocument readRtfFile(const std::filesystem::path& path);

// --- Plain text, find and replace ----------------------------------------------------------

// The document's characters as Windows-1252 bytes: paragraphs separated by '\n', line breaks
// as '\v', tabs as '\t'; characters without a 1252 byte become '?'. One byte per character.
std::string plainText(const RtfDocument& doc);
// The number of characters of plainText().
std::size_t plainLength(const RtfDocument& doc);

// The position of the first occurrence of `needle` (Windows-1252) in the plain text at or
// after `from`, or nullopt. Without matchCase, letters compare without regard to case
// (ASCII and the accented letters of Windows-1252). A match may span runs, and a "\n" in the
// needle matches a paragraph end. An empty needle is never found.
std::optional<std::size_t> findText(const RtfDocument& doc, std::string_view needle,
                                    std::size_t from = 0, bool matchCase = false);

// Replaces `length` characters of the plain text from `pos` (both clamped to the text) by
// `text` (Windows-1252). The inserted characters take the character format of the first
// replaced character (for an insertion: of the character before, else of the paragraph
// mark). In `text`, CR LF, CR and LF become paragraph ends (the new paragraphs keep the
// alignment of the paragraph they split), '\t' a tab and '\v' a line break; other control
// bytes are dropped. Removing paragraph ends joins paragraphs; the joined paragraph keeps
// the alignment and mark of the last one, as a word processor does.
void replaceRange(RtfDocument& doc, std::size_t pos, std::size_t length, std::string_view text);

// The characters from `pos` to `pos + length` (clamped to the text) as a document of their
// own: the same tables, the runs cut to the range, each paragraph keeping its alignment and
// tab stops. What a printed selection shows.
RtfDocument sliceDocument(const RtfDocument& doc, std::size_t pos, std::size_t length);

// The plain text with its letters folded as findText() compares them without regard to
// case, to the code page's capitals (upper1252; a word searched in it is folded with
// toUpper1252): for searching one document many times, each search a plain string search.
std::string foldedPlainText(const RtfDocument& doc);

// An edit of the plain text: `length` characters from `pos` replaced by `text`
// (Windows-1252; CR LF, CR or LF a paragraph end, '\t' a tab, '\v' a line break).
struct RtfTextEdit {
    std::size_t pos = 0;
    std::size_t length = 0;
    std::string text;
};

// Applies edits of the plain text to the RTF source itself, in one pass: everything the
// edits do not touch (pictures, headers and footers, style sheets, tables, page setup,
// fields) stays byte for byte. The replaced characters' bytes go, together with the
// groups that lie wholly among them (a picture inside a removed part); the control words
// among them that set formatting stay, so the text after an edit keeps its look. The new
// text stands where the first replaced character stood and takes its formatting. `map` is
// the source map of `source`; edits must not overlap (they are applied in position order).
// Time linear in the source and the edits.
std::string editRtfSource(std::string_view source, const RtfSourceMap& map, std::vector<RtfTextEdit> edits);

// findText(doc, field, from) and, when found, replaceRange() of it by `value`. Returns
// whether it was found.
bool replaceFirst(RtfDocument& doc, std::string_view field, std::string_view value,
                  std::size_t from = 0, bool matchCase = false);

// --- Writing -------------------------------------------------------------------------------

// The document as RTF source, in the form a word processor's rich-text box writes it:
//   {\rtf1\ansi\ansicpg1252\deffN{\fonttbl...}{\colortbl...}\viewkind4\uc1 \pard...\par ...}
// with CR LF between the header lines and after the paragraphs, ending in the closing brace
// (no line end after it). Characters outside
// Windows-1252 are written as \uN with a '?' fallback. A plain-text document is written
// with no font table. parseRtf(writeRtf(doc)) gives back doc (wasRtf aside).
std::string writeRtf(const RtfDocument& doc);

// Writes `source` (for example writeRtf() output after a caller's own edits) to `path`
// atomically. Throws plat::FileError; a failed write leaves any old file intact.
void saveRtfFile(const std::filesystem::path& path, std::string_view source);

}  // namespace plat
