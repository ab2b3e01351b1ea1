// The RTF reader, its plain text, find and replace, the writer, and edits of the source in place.
#include "platform/FileSystem.h"
#include "platform/Rtf.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Encodes each code point in 1 to 4 bytes, chosen by its range, for comparison with the expected
// strings; for example U+03A9 (0x3A9) is below 0x800, so it becomes 0xC0|0x0E = 0xCE followed by
// 0x80|0x29 = 0xA9.
std::string utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A compact picture of a document: paragraphs joined by "|", runs by "/", a run's
// formatting other than the default in brackets before its text (UTF-8), a paragraph's
// alignment other than left as "=c ", "=r " or "=j " before its runs.
std::string describe(const RtfDocument& doc) {
    // The format every run is measured against: the default format with the document's \deff font,
    // so a run in the default font prints no "f" attribute.
    RtfCharFormat plain;
    plain.font = doc.defaultFont;
    std::string out;
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        const RtfParagraph& p = doc.paragraphs[i];
        if (i > 0) out += '|';
        if (p.align == RtfAlign::Center) out += "=c ";
        if (p.align == RtfAlign::Right) out += "=r ";
        if (p.align == RtfAlign::Justify) out += "=j ";
        for (std::size_t j = 0; j < p.runs.size(); ++j) {
            const RtfCharFormat& f = p.runs[j].format;
            if (j > 0) out += '/';
            // Attributes always appear in the order b, i, u, fs, f, cf, separated by blanks inside
            // one pair of brackets, for example "[b i u fs30]".
            std::vector<std::string> attrs;
            if (f.bold) attrs.push_back("b");
            if (f.italic) attrs.push_back("i");
            if (f.underline) attrs.push_back("u");
            // The size is printed in half points as stored: "fs30" is 15 points.
            if (f.halfPoints != plain.halfPoints) attrs.push_back("fs" + std::to_string(f.halfPoints));
            if (f.font != plain.font) attrs.push_back("f" + std::to_string(f.font));
            if (f.color != plain.color) attrs.push_back("cf" + std::to_string(f.color));
            if (!attrs.empty()) {
                out += '[';
                for (std::size_t k = 0; k < attrs.size(); ++k) out += (k ? " " : "") + attrs[k];
                out += ']';
            }
            out += utf8(p.runs[j].text);
        }
    }
    return out;
}

// One row of the parse table: a name for the test, the input bytes, and the description of the
// document they must give.
struct ParseCase {
    const char* name;
    std::string rtf;
    std::string expected;  // describe() of the result
};

// Built once on first call and kept for the life of the program, so every parameterised test reads
// the same rows.
const std::vector<ParseCase>& parseCases() {
    static const std::vector<ParseCase> cases = {
        {"PlainWords", "{\\rtf1 Hello world}", "Hello world"},
        {"Paragraphs", "{\\rtf1 a\\par b}", "a|b"},
        {"FinalParDoesNotAddEmptyParagraph", "{\\rtf1 a\\par }", "a"},
        {"EmptyParagraphKept", "{\\rtf1 a\\par\\par b\\par}", "a||b"},
        {"BoldOnOff", "{\\rtf1 x\\b y\\b0 z}", "x/[b]y/z"},
        {"GroupRestoresFormat", "{\\rtf1 a{\\b\\i b}c}", "a/[b i]b/c"},
        {"PlainResets", "{\\rtf1\\b\\i\\ul\\fs30 a\\plain b}", "[b i u fs30]a/b"},
        {"UnderlineKindsAndUlnone", "{\\rtf1\\uldb a\\ulnone b\\ul c\\ul0 d}", "[u]a/b/[u]c/d"},
        {"FontSizeHalfPoints", "{\\rtf1\\fs30 a}", "[fs30]a"},
        {"FontFromTable",
         "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}}\\f1 a\\f0 b}",
         "[f1]a/b"},
        {"ColourIndex", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 a\\cf0 b}", "[cf1]a/b"},
        {"HexEscapesAreWindows1252", "{\\rtf1 caf\\'e9 \\'80\\'93}", "caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C"},
        {"UnicodeWithFallbackSkipped", "{\\rtf1 \\u937?x}", "\xCE\xA9x"},
        {"UnicodeFallbackHexEscape", "{\\rtf1 \\u8364\\'80x}", "\xE2\x82\xAC" "x"},
        {"UcZeroSkipsNothing", "{\\rtf1\\uc0\\u937 x}", "\xCE\xA9x"},
        {"UcTwoSkipsTwo", "{\\rtf1\\uc2\\u937 abc}", "\xCE\xA9" "c"},
        {"UcIsScopedByGroup", "{\\rtf1{\\uc2\\u937 ab}\\u937?c}", "\xCE\xA9\xCE\xA9" "c"},
        {"NegativeUnicodeSurrogatePair", "{\\rtf1\\u-10179?\\u-8694?}", "\xF0\x9F\x98\x8A"},
        {"LoneSurrogateReplaced", "{\\rtf1\\u55357?x}", "\xEF\xBF\xBDx"},
        {"AlignmentPerParagraph", "{\\rtf1\\qc a\\par\\pard b\\par\\qr c\\par\\qj d}", "=c a|b|=r c|=j d"},
        {"AlignmentTakenAtParagraphEnd", "{\\rtf1 a\\qc\\par\\pard b}", "=c a|b"},
        {"AlignmentLastsUntilPard", "{\\rtf1\\qr a\\par b}", "=r a|=r b"},
        {"LastParagraphKeepsAlignmentInsideRoot", "{\\rtf1\\qc a}", "=c a"},
        {"TableRowsAsTabSeparatedLines",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
         "\\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell \\cell\\row\\pard after\\par}",
         "a\tb|c\t|after"},
        {"EmptyCellInTheMiddle", "{\\rtf1\\trowd a\\cell\\cell b\\cell\\row}", "a\t\tb"},
        {"DestinationsSkipped",
         "{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\*\\generator Gen;}"
         "{\\*\\unknowndest x}{\\pict\\pngblip 89504e47}{\\header H}{\\footer F}a}",
         "a"},
        {"FieldResultKeptInstructionSkipped",
         "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"ListTextKept", "{\\rtf1{\\pntext\\'b7\\tab}x}", "\xC2\xB7\tx"},
        {"UnknownWordsIgnored", "{\\rtf1\\foo12 a\\bar-3 b\\lang1033 c}", "abc"},
        {"StarInsideTextIsNotADestination", "{\\rtf1 a\\*b}", "ab"},
        {"ControlSymbols", "{\\rtf1 \\{\\}\\\\\\~\\emdash\\tab\\line x\\-y}",
         "{}\\\xC2\xA0\xE2\x80\x94\t\vxy"},
        {"QuotesAndBullet", "{\\rtf1\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\endash}",
         "\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\xA2\xE2\x80\x93"},
        {"DelimiterBlankConsumed", "{\\rtf1\\b  a}", "[b] a"},
        {"BackslashNewlineIsParagraph", "{\\rtf1 a\\\nb}", "a|b"},
        {"SourceLineEndsIgnored", "{\\rtf1 a\r\nb\rc\nd}", "abcd"},
        {"BinaryDataSkipped", "{\\rtf1 a{\\pict\\bin3 }}}}b}", "ab"},
        {"PageAndSectionBreakParagraphs", "{\\rtf1 a\\page b\\sect c}", "a|b|c"},
        {"PlainTextFile", "Hello\r\nWorld\n\nx\t\xe9", "Hello|World||x\t\xC3\xA9"},
        {"EmptyInput", "", ""},
        // Malformed input: what could be read.
        {"MissingClosingBraces", "{\\rtf1 abc{\\b def", "abc/[b]def"},
        {"StrayClosingBraces", "{\\rtf1 a}}}b", "a|b"},
        {"TruncatedHexEscape", "{\\rtf1 a\\'4", "a"},
        {"BadHexEscape", "{\\rtf1 a\\'zz b}", "azz b"},
        {"LoneBackslashAtEnd", "{\\rtf1 a\\", "a"},
        {"HugeFontSizeClamped", "{\\rtf1\\fs99999999999999999999 a}", "[fs3276]a"},
        {"NegativeFontSizeClamped", "{\\rtf1\\fs-40 a}", "[fs2]a"},
        {"HugeUnicodeReplaced", "{\\rtf1\\u99999999999?a}", "\xEF\xBF\xBD" "a"},
        {"HugeBinaryLength", "{\\rtf1 a\\bin999999999 b}", "a"},
        {"NegativeColourIndex", "{\\rtf1\\cf-4 a}", "a"},
        {"HeaderOnly", "{\\rtf", ""},
        {"ControlCharactersDropped", std::string("{\\rtf1 a\x01\x00z}", 12), "az"},
    };
    return cases;
}

// Lets googletest name a failing row by its name instead of printing its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

using RtfParse = skmtest::Rows;

TEST_P(RtfParse, GivesExpectedParagraphsAndRuns) {
    // caseOf<ParseCase>() gives the row of the current instance.
    EXPECT_EQ(describe(parseRtf(skmtest::caseOf<ParseCase>().rtf)), skmtest::caseOf<ParseCase>().expected);
}

// Whatever was read is written back so that reading it again gives the same document.
TEST_P(RtfParse, WriterRoundTrips) {
    const RtfDocument doc = parseRtf(skmtest::caseOf<ParseCase>().rtf);
    // Whatever the input was, writeRtf writes RTF, so the reread document is RTF even for a
    // plain-text row.
    RtfDocument again = parseRtf(writeRtf(doc));
    EXPECT_TRUE(again.wasRtf);
    // Copies the original flag so the comparison below covers everything else in the document.
    again.wasRtf = doc.wasRtf;
    EXPECT_EQ(again, doc) << writeRtf(doc);
}

// One instance of each TEST_P per row, named by the row's name.
INSTANTIATE_TEST_SUITE_P(Cases, RtfParse, skmtest::rowsOf(parseCases()),
                         skmtest::caseName<ParseCase>);

TEST(RtfParseTables, FontAndColourTables) {
    // The font entry for f2 has no braces of its own and is still read, and its name keeps its raw
    // Windows-1252 byte.
    const RtfDocument doc = parseRtf(
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
        "{\\f1\\froman\\fcharset2 Symbol{\\*\\panose 0502}{\\*\\falt Sym};}\\f2 Caf\\'e9 Sans;}"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue999;}x}");
    ASSERT_EQ(doc.fonts.size(), 3u);
    // \fcharset is kept per font, and the nested \panose and \falt groups add nothing to the name
    // "Symbol".
    EXPECT_EQ(doc.fonts[0], (RtfFont{0, "Calibri", 0}));
    EXPECT_EQ(doc.fonts[1], (RtfFont{1, "Symbol", 2}));
    EXPECT_EQ(doc.fonts[2], (RtfFont{2, "Caf\xe9 Sans", 0}));
    // \deff1 makes font 1 the default.
    EXPECT_EQ(doc.defaultFont, 1);
    ASSERT_EQ(doc.colors.size(), 3u);
    EXPECT_TRUE(doc.colors[0].automatic);
    // \blue999 is held at 255; entry 0, which gives no components, is the automatic colour.
    EXPECT_EQ(doc.colors[2], (RtfColor{false, 0, 128, 255}));
    // findColor gives null for the automatic entry and for any index past the table.
    EXPECT_EQ(doc.findColor(0), nullptr);
    EXPECT_EQ(doc.findColor(3), nullptr);  // past the table: automatic, not a read past the array
    ASSERT_NE(doc.findColor(1), nullptr);
    EXPECT_EQ(doc.findColor(1)->red, 255);
    // An unknown font number also gives null.
    EXPECT_EQ(doc.findFont(7), nullptr);
    // \deff sets the font of text that names none.
    EXPECT_EQ(doc.paragraphs.at(0).runs.at(0).format.font, 1);
}

TEST(RtfParseTables, NotRtfIsPlainText) {
    // Text counts as RTF only when it starts with {\rtf; otherwise braces and control words are
    // plain text.
    EXPECT_FALSE(parseRtf("Just {\\b text}").wasRtf);
    EXPECT_EQ(describe(parseRtf("Just {\\b text}")), "Just {\\b text}");
    // Leading CR LF and blanks before {\rtf are passed over.
    EXPECT_TRUE(parseRtf("\r\n {\\rtf1 x}").wasRtf);
}

TEST(RtfParseMalformed, DeepNestingNeitherCrashesNorLosesText) {
    const std::size_t depth = 200000;
    // Two hundred thousand nested groups around "x", then "y" after they close; both letters must
    // come through.
    const std::string deep = "{\\rtf1 " + std::string(depth, '{') + "x" + std::string(depth, '}') + "y}";
    EXPECT_EQ(describe(parseRtf(deep)), "xy");

    std::string bold = "{\\rtf1 ";
    // Five thousand groups that never close: the last \b is still in force at the end of input.
    for (int i = 0; i < 5000; ++i) bold += "{\\b ";
    bold += "x";
    EXPECT_EQ(describe(parseRtf(bold)), "[b]x");
}

TEST(RtfParseMalformed, VeryLongControlWordIsUnknown) {
    // A control word of 100000 letters is unknown and dropped; a parameter of 100000 nines is held
    // at 3276 like any huge size.
    EXPECT_EQ(describe(parseRtf("{\\rtf1\\" + std::string(100000, 'b') + " x}")), "x");
    EXPECT_EQ(describe(parseRtf("{\\rtf1\\fs" + std::string(100000, '9') + " x}")), "[fs3276]x");
}

// --- Plain text, find and replace ---------------------------------------------------------

TEST(RtfPlainText, ParagraphsTabsLineBreaksAndUnmappable) {
    // Plain text maps \tab to a tab, \line to \v, a paragraph end to \n, a character outside
    // Windows-1252 to "?", and every other character to its code page byte; nothing follows the
    // last paragraph.
    const RtfDocument doc = parseRtf("{\\rtf1 a\\tab b\\line c\\par \\u937?\\'e9\\par}");
    EXPECT_EQ(plainText(doc), "a\tb\vc\n?\xe9");
    EXPECT_EQ(plainLength(doc), plainText(doc).size());
    // An empty document has no plain text at all.
    EXPECT_EQ(plainLength(RtfDocument{}), 0u);
}

// One search: a needle, the plain-text offset to start from, whether case counts, and the offset
// expected, or nullopt for no match.
struct FindCase {
    const char* name;
    std::string needle;
    std::size_t from;
    bool matchCase;
    std::optional<std::size_t> expected;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

using RtfFind = skmtest::Rows;

// Plain text "The Calibration\nDate caf\xe9 CAF\xc9": "Calibration" at 4, the paragraph end
// at 15, "caf\xe9" at 21 and "CAF\xc9" at 26.
TEST_P(RtfFind, FindsInPlainText) {
    // "{\b Cali}bration" puts one word in two runs, so the search must run across run boundaries.
    const RtfDocument doc = parseRtf("{\\rtf1 The {\\b Cali}bration\\par Date caf\\'e9 CAF\\'c9}");
    ASSERT_EQ(plainText(doc), "The Calibration\nDate caf\xe9 CAF\xc9");
    const FindCase& c = skmtest::caseOf<FindCase>();
    EXPECT_EQ(findText(doc, c.needle, c.from, c.matchCase), c.expected);
}

// Offsets in the plain text above: "bRAT" hits the "b" of "Calibration" at 4+4 = 8; "tion" starts
// at 4+7 = 11; starting at 22 passes "café" at 21 and finds "CAFÉ" at 26 once case is ignored;
// "the" exists only at 0, so starting at 1 misses; an empty needle never matches.
const FindCase kRtfFindCases[] = {FindCase{"AcrossRuns", "calibration", 0, false, 4},
                                           FindCase{"InsideLongerWord", "bRAT", 0, false, 8},
                                           FindCase{"MatchCaseMisses", "calibration", 0, true, std::nullopt},
                                           FindCase{"MatchCaseHits", "Calibration", 0, true, 4},
                                           FindCase{"FromSkipsEarlierMatch", "the", 1, false, std::nullopt},
                                           FindCase{"AcrossParagraphEnd", "tion\nDate", 0, false, 11},
                                           FindCase{"AccentedLettersFoldCase", "CAF\xc9", 0, false, 21},
                                           FindCase{"AccentedMatchCase", "CAF\xc9", 0, true, 26},
                                           FindCase{"SecondOccurrenceFrom", "caf\xe9", 22, false, 26},
                                           FindCase{"EmptyNeedle", "", 0, false, std::nullopt},
                                           FindCase{"FromAtEnd", "x", 29, false, std::nullopt},
                                           FindCase{"FromPastEnd", "a", 1000, false, std::nullopt},
                                           FindCase{"Missing", "Messages:", 0, false, std::nullopt}};

INSTANTIATE_TEST_SUITE_P(Cases, RtfFind, skmtest::rowsOf(kRtfFindCases), skmtest::caseName<FindCase>);

// The letter pairs of the code page outside its accented block (S, OE and Z with caron, Y with
// diaeresis) fold too; the multiplication and division signs, the micro sign and sharp s are
// no pairs, and a character the code page lacks matches only itself.
TEST(RtfFindNoCase, FoldsOnlyTheCodePagesLetterPairs) {
    const RtfDocument doc = parseRtf("{\\rtf1 \\'8a\\'8c\\'8e\\'9f \\'d7 \\'b5\\'df \\u937?}");
    ASSERT_EQ(plainText(doc), "\x8a\x8c\x8e\x9f \xd7 \xb5\xdf ?");
    // The four small letters \x9a, \x9c, \x9e and \xff find their capitals at 0.
    EXPECT_EQ(findText(doc, "\x9a\x9c\x9e\xff", 0, false), std::optional<std::size_t>(0));
    // The division sign is no partner of the multiplication sign.
    EXPECT_FALSE(findText(doc, "\xf7", 0, false).has_value());
    // The micro sign and sharp s have no partner and match only themselves, at 7.
    EXPECT_EQ(findText(doc, "\xb5\xdf", 0, false), std::optional<std::size_t>(7));
    EXPECT_FALSE(findText(doc, "?", 0, false).has_value());
}

// One replacement: the source, the field to find (case ignored), the value to put in its place,
// and the description expected afterwards.
struct ReplaceCase {
    const char* name;
    std::string rtf;
    std::string field;
    std::string value;
    std::string expected;  // describe() after the replacement
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

using RtfReplace = skmtest::Rows;

TEST_P(RtfReplace, ReplacesFirstMatchKeepingFormat) {
    const ReplaceCase& c = skmtest::caseOf<ReplaceCase>();
    RtfDocument doc = parseRtf(c.rtf);
    // Searching from 0, the field must be found, which makes replaceFirst return true.
    EXPECT_TRUE(replaceFirst(doc, c.field, c.value, 0));
    EXPECT_EQ(describe(doc), c.expected);
    // The edited model is still a well-formed document for the writer.
    RtfDocument again = parseRtf(writeRtf(doc));
    EXPECT_EQ(describe(again), c.expected);
}

// The value takes the format of the first matched character: bold "Calib" makes the whole date
// bold. Each CR LF, CR or LF in the value ends a paragraph, and the new paragraphs keep the
// alignment of the one split, so " y" becomes its own "=r" paragraph. A match across paragraphs
// leaves one paragraph with the format of the last, so "=c" is lost.
const ReplaceCase kRtfReplaceCases[] = {
        ReplaceCase{"InsideOneRun", "{\\rtf1 Owner: {\\b FWDOwner} here}", "fwdowner", "Road Lab",
                    "Owner: /[b]Road Lab/ here"},
        ReplaceCase{"SplitOverControlWordsTakesFirstCharFormat",
                    "{\\rtf1 Date: {\\b Calib}{\\i ration}Date end}", "CalibrationDate", "01-Jan-2024",
                    "Date: /[b]01-Jan-2024/ end"},
        ReplaceCase{"SplitByHexEscape", "{\\rtf1 x Caf\\'e9Name y}", "caf\xe9name", "Z", "x Z y"},
        ReplaceCase{"ByEmptyText", "{\\rtf1 a LC3 b}", "LC3", "", "a  b"},
        ReplaceCase{"TabsAndLineEndsBecomeParagraphs", "{\\rtf1\\qc Head\\par\\qr x SN1 y\\par\\pard z}", "SN1",
                    "s1\t1.000\r\ns2\t2.000\r\n", "=c Head|=r x s1\t1.000|=r s2\t2.000|=r  y|z"},
        ReplaceCase{"LoneCrAndLfAlsoParagraphs", "{\\rtf1 a X b}", "X", "1\r2\n3", "a 1|2|3 b"},
        ReplaceCase{"AcrossParagraphsKeepsLastParagraph", "{\\rtf1 keep\\par\\qc LOAD\\par\\qr x\\par DEFL\\par y}",
                    "LOAD\nx\n", "", "keep|=r DEFL|=r y"},
        ReplaceCase{"OnlyFirstOccurrence", "{\\rtf1 LC1 LC1}", "lc1", "1", "1 LC1"}};

INSTANTIATE_TEST_SUITE_P(Cases, RtfReplace, skmtest::rowsOf(kRtfReplaceCases), skmtest::caseName<ReplaceCase>);

// With no match, replaceFirst returns false and the document stays equal to its copy.
TEST(RtfReplace, MissingFieldChangesNothing) {
    RtfDocument doc = parseRtf("{\\rtf1 {\\b a}b}");
    const RtfDocument before = doc;
    EXPECT_FALSE(replaceFirst(doc, "nothing", "x"));
    EXPECT_EQ(doc, before);
}

TEST(RtfReplace, FirstCharacterIsNeverMatchedFromOne) {
    RtfDocument doc = parseRtf("{\\rtf1 LC1 and LC1}");
    // Starting at 1 passes the "LC1" at 0, so only the second one is replaced.
    EXPECT_TRUE(replaceFirst(doc, "LC1", "1", 1));
    EXPECT_EQ(plainText(doc), "LC1 and 1");
}

TEST(RtfReplace, RemovingASectionByPositions) {
    RtfDocument doc = parseRtf(
        "{\\rtf1 Head\\par {\\b LOAD CELL CALIBRATION}\\par gain\\par {\\b DEFLECTION SENSOR CALIBRATION}\\par"
        " table\\par Messages:\\par}");
    // In "Head\nLOAD CELL CALIBRATION\ngain\nDEFLECTION …" the first heading is at 5 and the
    // second at 32.
    const auto p1 = findText(doc, "LOAD CELL CALIBRATION", 1);
    const auto p2 = findText(doc, "DEFLECTION SENSOR CALIBRATION", 1);
    ASSERT_TRUE(p1 && p2);
    // Removes 32 - 5 = 27 characters, the first section up to the next heading, which keeps its
    // bold.
    replaceRange(doc, *p1, *p2 - *p1, "");
    EXPECT_EQ(describe(doc), "Head|[b]DEFLECTION SENSOR CALIBRATION|table|Messages:");
}

TEST(RtfReplace, InsertionTakesFormatOfCharacterBefore) {
    RtfDocument doc = parseRtf("{\\rtf1 {\\b ab}c}");
    // An insertion of length 0 at 2 takes the bold of the "b" before it.
    replaceRange(doc, 2, 0, "X");
    EXPECT_EQ(describe(doc), "[b]abX/c");
    replaceRange(doc, 0, 0, "Y");  // at a paragraph start: the format of the paragraph mark
    EXPECT_EQ(describe(doc), "Y/[b]abX/c");
}

// The plain text is "ab\ncd", 5 characters.
TEST(RtfReplace, RangesAreClampedToTheText) {
    RtfDocument doc = parseRtf("{\\rtf1 ab\\par cd}");
    // A length of 1000 from 4 is cut to the single "d".
    replaceRange(doc, 4, 1000, "!");
    EXPECT_EQ(plainText(doc), "ab\nc!");
    // A position of 1000 is moved to the end, so the text is appended.
    replaceRange(doc, 1000, 5, "?");
    EXPECT_EQ(plainText(doc), "ab\nc!?");
}

TEST(RtfReplace, IntoEmptyDocumentMakesAParagraph) {
    RtfDocument doc;
    doc.defaultFont = 3;
    // Empty text into an empty document makes no paragraph.
    replaceRange(doc, 0, 0, "");
    EXPECT_TRUE(doc.paragraphs.empty());
    // Position 5 and length 2 are held at 0 in an empty document, and the new run takes
    // defaultFont 3.
    replaceRange(doc, 5, 2, "a\tb");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(describe(doc), "a\tb");
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.font, 3);
}

TEST(RtfReplace, AValueHoldingALaterFieldIsReplacedFirst) {
    // The first-match rule: a value inserted earlier that contains a later field is hit first.
    RtfDocument doc = parseRtf("{\\rtf1 Owner: FWDOwner / Unit: FWDUnit}");
    // The plain text is now "Owner: fwdunit owner / Unit: FWDUnit".
    ASSERT_TRUE(replaceFirst(doc, "FWDOwner", "fwdunit owner", 1));
    // Case is ignored, so "fwdunit" at 7 is the first match from 1, ahead of the field itself.
    ASSERT_TRUE(replaceFirst(doc, "FWDUnit", "X", 1));
    EXPECT_EQ(plainText(doc), "Owner: X owner / Unit: FWDUnit");
}

// --- Writer ------------------------------------------------------------------------------------

TEST(RtfWrite, ExactSource) {
    // Built by hand so the writer's exact bytes can be checked.
    RtfDocument doc;
    doc.fonts = {RtfFont{0, "Times New Roman", 0}};
    doc.colors = {RtfColor{}, RtfColor{false, 255, 0, 0}};
    RtfParagraph p;
    p.align = RtfAlign::Center;
    RtfCharFormat bold;
    bold.bold = true;
    p.runs = {RtfRun{U"A", bold}, RtfRun{U"\u20AC\u03A9\t{\\}", RtfCharFormat{}}};
    RtfParagraph q;
    RtfCharFormat big;
    big.halfPoints = 30;
    big.color = 1;
    q.runs = {RtfRun{U"x\vy\U0001F60A", big}};
    q.markFormat = big;
    doc.paragraphs = {p, q};
    EXPECT_EQ(writeRtf(doc),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\r\n"
              "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
              "\\viewkind4\\uc1\r\n"
              "\\pard\\qc \\b A\\b0 \\'80\\u937?\\tab \\{\\\\\\}\\par\r\n"
              "\\pard \\fs30\\cf1 x\\line y\\u-10179?\\u-8694?\\par\r\n"
              "}");
    RtfDocument again = parseRtf(writeRtf(doc));
    // Reading the exact source back gives the hand-built document.
    EXPECT_EQ(again, doc);
}

TEST(RtfWrite, PlainTextDocumentWrittenWithoutFontTable) {
    // A plain-text document has no font or colour table; each line becomes a paragraph, and the
    // final CR LF adds no empty one.
    const std::string out = writeRtf(parseRtf("line one\r\nline two\r\n"));
    EXPECT_EQ(out, "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n\\viewkind4\\uc1\r\n\\pard line one\\par\r\n"
                   "\\pard line two\\par\r\n}");
}

// Paragraph tab stops: read from \tx, reset by \pard, written back, carried by the
// paragraphs a replacement makes, and kept by a slice.
TEST(RtfTabStops, ReadWrittenAndCarriedThroughEdits) {
    // \tx positions are sorted and duplicates are dropped: 2000, 1000, 1000 becomes 1000, 2000;
    // \pard clears them for "c".
    const RtfDocument doc = parseRtf("{\\rtf1\\pard\\tx2000\\tx1000\\tx1000 a\\tab b\\par\\pard c\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    EXPECT_EQ(doc.paragraphs[0].tabStops, (std::vector<int>{1000, 2000}));
    EXPECT_TRUE(doc.paragraphs[1].tabStops.empty());
    const std::string out = writeRtf(doc);
    EXPECT_NE(out.find("\\pard\\tx1000\\tx2000 a\\tab b\\par"), std::string::npos) << out;
    EXPECT_EQ(parseRtf(out), doc);

    RtfDocument edited = doc;
    // Replacing "a" with "x\r\ny" splits the first paragraph; both pieces keep its tab stops.
    replaceRange(edited, 0, 1, "x\r\ny");
    ASSERT_EQ(edited.paragraphs.size(), 3u);
    EXPECT_EQ(edited.paragraphs[0].tabStops, (std::vector<int>{1000, 2000}));
    EXPECT_EQ(edited.paragraphs[1].tabStops, (std::vector<int>{1000, 2000}));
    EXPECT_TRUE(edited.paragraphs[2].tabStops.empty());
}

TEST(RtfSlice, TheRangeAloneWithItsParagraphs) {
    RtfDocument doc = parseRtf("{\\rtf1\\pard\\qc Title\\par\\pard\\tx500 {\\b one}\\tab two\\par\\pard three\\par}");
    const std::string text = plainText(doc);
    const std::size_t at = text.find("tle");
    // Plain text "Title\none\ttwo\nthree": at is 2 and "tw" is at 10, so the length is 10 + 2 - 2
    // = 10, covering "tle\none\ttw".
    const RtfDocument part = sliceDocument(doc, at, text.find("tw") + 2 - at);
    EXPECT_EQ(plainText(part), "tle\none\ttw");
    ASSERT_EQ(part.paragraphs.size(), 2u);
    EXPECT_EQ(part.paragraphs[0].align, RtfAlign::Center);
    EXPECT_EQ(part.paragraphs[1].tabStops, (std::vector<int>{500}));
    EXPECT_TRUE(part.paragraphs[1].runs[0].format.bold);
    // The slice keeps its paragraphs' alignment, tab stops and run formats, and the whole font
    // table.
    EXPECT_EQ(part.fonts, doc.fonts);
    // A slice starting past the end is empty.
    EXPECT_EQ(plainText(sliceDocument(doc, 1000, 5)), "");
}

class RtfFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
    }
    skmtest::TempDir tmp_;
    std::filesystem::path dir_;
};

TEST_F(RtfFiles, SaveReplacesFileAndReadsBack) {
    const auto path = dir_ / "CalibrationCertificate01-Jan-2024.rtf";
    {
        std::ofstream old(path, std::ios::binary);
        // The old content must be replaced, not added to.
        old << "old content";
    }
    RtfDocument doc = parseRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b Hello\\b0  there}");
    saveRtfFile(path, writeRtf(doc));
    const RtfDocument back = readRtfFile(path);
    EXPECT_EQ(back, doc);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
}

// A template in the form a word processor writes (generator, paragraph spacing, language
// words, a NUL after the closing brace), filled the way the certificate is.
TEST_F(RtfFiles, TemplateFilledSectionRemovedAndSaved) {
    // The template comes from the test data folder named by SKM_TEST_DATA_DIR.
    RtfDocument doc = readRtfFile(std::filesystem::path(SKM_TEST_DATA_DIR) / "platform" / "certificate_template.rtf");
    // Generator, spacing and language words add no text, and the NUL after the closing brace adds
    // no paragraph.
    EXPECT_EQ(describe(doc),
              "=c [b fs32 f1]Calibration Certificate|[fs22 f1]Date:\tCalibrationDate|"
              "[b fs22 f1]LOAD CELL CALIBRATION|[fs22 f1]Gain:\t/[fs22 f1 cf1]LCG1|"
              "[b fs22 f1]DEFLECTION SENSOR CALIBRATION|[fs22 f1]SN1|[fs22 f1]Messages:");

    // Fields are replaced from 1, the way the certificate is filled.
    ASSERT_TRUE(replaceFirst(doc, "CalibrationDate", "01-Jan-2024", 1));
    ASSERT_TRUE(replaceFirst(doc, "LCG1", "1.234", 1));
    const auto p1 = findText(doc, "DEFLECTION SENSOR CALIBRATION", 1);
    const auto p2 = findText(doc, "Messages:", 1);
    ASSERT_TRUE(p1 && p2);
    // Cuts the deflection section, from its heading up to "Messages:".
    replaceRange(doc, *p1, *p2 - *p1, "");
    // The value ends in CR LF, so an empty paragraph follows "     ok"; that is the trailing "|"
    // of the expected description.
    ASSERT_TRUE(replaceFirst(doc, "Messages:", "Messages:\r\nLoad Cell:\r\n     ok\r\n", 1));

    std::string source = writeRtf(doc);
    const std::string margins = "\\viewkind4\\margl1440\\margr1440";
    const std::size_t at = source.find("\\viewkind4");
    ASSERT_NE(at, std::string::npos);
    // Puts margin words the writer does not emit in place of the 10 characters of "\viewkind4",
    // and a CR LF is added after the closing brace, to show that reading passes over both.
    source.replace(at, 10, margins);
    const auto path = dir_ / "CalibrationCertificate01-Jan-2024.rtf";
    saveRtfFile(path, source + "\r\n");

    EXPECT_EQ(describe(readRtfFile(path)),
              "=c [b fs32 f1]Calibration Certificate|[fs22 f1]Date:\t01-Jan-2024|"
              "[b fs22 f1]LOAD CELL CALIBRATION|[fs22 f1]Gain:\t/[fs22 f1 cf1]1.234|"
              "[fs22 f1]Messages:|[fs22 f1]Load Cell:|[fs22 f1]     ok|");
}

TEST_F(RtfFiles, MissingFileThrowsFileErrorNamingIt) {
    const auto path = dir_ / "CertificateTemplate.rtf";
    try {
        // A missing file throws FileError, which must carry the path and a description.
        readRtfFile(path);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_FALSE(e.description().empty());
    }
}

TEST_F(RtfFiles, SaveIntoMissingFolderThrowsAndWritesNothing) {
    // Saving into a folder that does not exist throws FileError and creates no folder.
    EXPECT_THROW(saveRtfFile(dir_ / "no" / "such" / "x.rtf", "{\\rtf1}"), FileError);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no"));
}

}  // namespace

namespace {

// Edits of the plain text applied to the source: the bytes that come out, the plain text
// they read as, and the source map of every case covering the plain text character by
// character.
TEST(RtfSourceEdit, EditsInPlaceKeepEverythingElse) {
    // One source, edits to its plain text (position, length, new text), and the exact source
    // expected.
    struct Case {
        const char* name;
        std::string source;
        std::vector<RtfTextEdit> edits;
        std::string expected;
    };
    // Header, footer and picture are groups whose text is not plain text, so an edit must leave
    // their bytes as they are.
    const std::string header = "{\\header \\pard\\qc Center header\\par}";
    const std::string footer = "{\\footer \\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
    const std::string logo = "{\\pict\\pngblip\\picw10\\pich10 89504e470d0a}";
    const Case cases[] = {
        {"a word replaced", "{\\rtf1 Hello NAME\\par}", {{6, 4, "Bob"}}, "{\\rtf1 Hello Bob\\par}"},
        {"a word spread over groups", "{\\rtf1 A Cert{\\b ifi}cate\\par}", {{2, 11, "X"}}, "{\\rtf1 A X\\par}"},
        {"a word inside a group keeps its format", "{\\rtf1 A {\\b NAME} B\\par}", {{2, 4, "Bob"}},
         "{\\rtf1 A {\\b Bob} B\\par}"},
        {"escapes, tabs, paragraph and line ends", "{\\rtf1 [X]\\par}", {{1, 1, "a\\b{c}\r\n\tz \xe9\v!"}},
         "{\\rtf1 [a\\\\b\\{c\\}\\par \\tab z \\'e9\\line !]\\par}"},
        {"header, footer and picture stay", "{\\rtf1 " + header + footer + "A " + logo + "NAME\\par}",
         {{2, 4, "Bob"}}, "{\\rtf1 " + header + footer + "A " + logo + "Bob\\par}"},
        {"a cut takes its picture, keeps the formatting after it",
         "{\\rtf1 A\\par CUT " + logo + "\\b more\\par\\pard\\qc B\\par}", {{2, 9, ""}},
         "{\\rtf1 A\\par \\b \\pard\\qc B\\par}"},
        {"a cut ends inside a group", "{\\rtf1 AB{\\i CD}E\\par}", {{1, 2, ""}}, "{\\rtf1 A{\\i D}E\\par}"},
        {"a value after a control word without its blank", "{\\rtf1\\fs20\\'e9tude\\par}", {{0, 1, "5"}},
         "{\\rtf1\\fs20 5tude\\par}"},
        {"a cut joins a control word and text", "{\\rtf1 X\\b0\\'e9Y\\par}", {{0, 2, ""}}, "{\\rtf1 \\b0 Y\\par}"},
        {"a unicode character with its fallback", "{\\rtf1\\uc1 A\\u8212?B\\par}", {{1, 1, "-"}},
         "{\\rtf1\\uc1 A-B\\par}"},
        {"a table cell", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row\\pard C\\par}",
         {{2, 1, "Bob"}}, "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl A\\cell Bob\\cell\\row\\pard C\\par}"},
        {"several edits, in any order", "{\\rtf1 ONE two THREE\\par}", {{8, 5, "3"}, {0, 3, "1"}},
         "{\\rtf1 1 two 3\\par}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfSourceMap map;
        const RtfDocument doc = parseRtf(c.source, map);
        // The source map holds one entry per plain-text character.
        ASSERT_EQ(map.size(), plainLength(doc));
        // What the edits do to the plain text is what the edited source reads as.
        std::string expectedPlain = plainText(doc);
        std::vector<RtfTextEdit> byEnd = c.edits;
        // The expected plain text is built from the last edit backwards, so earlier positions stay
        // valid.
        std::sort(byEnd.begin(), byEnd.end(), [](const auto& a, const auto& b) { return a.pos > b.pos; });
        for (const RtfTextEdit& e : byEnd) {
            std::string text = e.text;
            // A CR LF in an edit is one paragraph end, a single "\n" in the plain text.
            for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
            expectedPlain.replace(e.pos, e.length, text);
        }
        // editRtfSource takes the edits in any order; the case with two edits gives them out of
        // order.
        const std::string out = editRtfSource(c.source, map, c.edits);
        EXPECT_EQ(out, c.expected);
        // Reading the edited source gives exactly the plain text the edits describe.
        EXPECT_EQ(plainText(parseRtf(out)), expectedPlain);
    }
}

}  // namespace
