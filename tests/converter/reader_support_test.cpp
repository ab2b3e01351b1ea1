/*
 * Tests the helpers that format readers share. It covers three number grammars (strict, plain
 * decimal-point and 16-bit whole), building and writing dates, and the notes for lines passed
 * over. It also covers the three ways a field is read: computed, carried with a warning, or
 * refused. The remaining tests cover column slicing, line splitting, the block-wise LineSource,
 * and end-of-file marks in the sample files. Carried reads report through a FieldPlace that points
 * at a ConverterRunState, whose Warnings collect one entry per value written as missing; with no
 * run state the same text is thrown as a LineError.
 */
#include "converter/readers/ReaderSupport.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

using namespace velkorn;

namespace {

// One strict-grammar case: the text, whether ParseNumber and IsNumber accept it, and the value
// expected when accepted.
struct NumberCase {
    std::string text;
    bool number;
    double value;
};

TEST(StrictNumber, OneGrammarInTheCLocale) {
    // The accepted form is an optional sign, digits with an optional point, and an optional
    // exponent, padded by blanks or tabs. Commas, hex, units, inf and nan are refused. An
    // underflow such as "1e-400" reads as 0, while an overflow such as "1e400" is refused.
    const NumberCase cases[] = {
        {"5", true, 5},          {".998", true, 0.998},  {"5.", true, 5},         {"-1.5e3", true, -1500},
        {" +2 ", true, 2},       {"1E-2", true, 0.01},   {"-.5", true, -0.5},     {"007", true, 7},
        {"1e-400", true, 0},     {"1,000", false, 0},    {"1,5", false, 0},       {"&H10", false, 0},
        {"1d2", false, 0},       {"$5", false, 0},       {"", false, 0},          {"  ", false, 0},
        {".", false, 0},         {"-", false, 0},        {"e5", false, 0},        {"1e", false, 0},
        {"1e+", false, 0},       {"inf", false, 0},      {"nan", false, 0},       {"0x10", false, 0},
        {"1e400", false, 0},     {"\t5", true, 5},      {"5 5", false, 0},       {"++5", false, 0},
        {"5%", false, 0},        {"1.2.3", false, 0},
    };
    for (const NumberCase& c : cases) {
        // Seeded with -99 so that an accepted parse which left the value unset would fail the
        // value check; on refusal the value is not checked.
        double v = -99;
        EXPECT_EQ(rd::ParseNumber(c.text, v), c.number) << '"' << c.text << '"';
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
        // IsNumber must agree with ParseNumber on every case.
        EXPECT_EQ(rd::IsNumber(c.text), c.number) << c.text;
    }
}

// What a drop's list may hold: one number in decimal-point notation, padded by blanks or
// tabs; no decimal comma, exponent, unit or second point.
TEST(PlainNumber, OneDecimalPointNumberAnItem) {
    // Unlike the strict grammar, any exponent is refused here ("1e3"), a trailing point passes
    // ("+2."), and a blank between sign and digits is refused ("- 5").
    const std::pair<const char*, bool> cases[] = {
        {"5", true},     {" 87.4 ", true}, {"\t0732\t", true}, {"-.5", true},  {"+2.", true},    {"1,5", false},
        {"1.2.3", false}, {"15.2.", false}, {"1e3", false},      {"", false},    {" \t ", false}, {".", false},
        {"87.4mm", false}, {"N0", false},   {"5 5", false},      {"- 5", false}, {"0x10", false},  {"1,", false},
    };
    for (const auto& [item, plain] : cases) EXPECT_EQ(rd::IsPlainNumber(item), plain) << '"' << item << '"';
    // With the trailing true a blank item passes; without it the same blank item is a DropMisfit.
    EXPECT_NO_THROW(rd::RequirePlainNumber(" ", "the load", "1, ,2", true));
    EXPECT_THROW(rd::RequirePlainNumber(" ", "the load", "1, ,2"), rd::DropMisfit);
    try {
        // The message is checked as a prefix (rfind at 0), so the text after the stated reason may
        // vary.
        rd::RequirePlainNumber("1010,0", "the load", "1010,0   260");
        ADD_FAILURE() << "taken";
    } catch (const rd::DropMisfit& e) {
        EXPECT_EQ(std::string(e.what()).rfind("the record \"1010,0   260\" gives \"1010,0\" as the load, which is not "
                                              "one number written with a decimal point", 0),
                  0u)
            << e.what();
    }
}

// A comma at a record's end is no item: it goes with the blanks and tabs around it.
TEST(PlainNumber, TheCommaEndingARecordIsNoItem) {
    // Only the final comma and the blanks or tabs around it go: "1,," keeps "1,", inner commas
    // stay, and "," alone becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"18.6 20.2,", "18.6 20.2"}, {"9.2 3 4 ,", "9.2 3 4"},   {"1\t15,2,\t", "1\t15,2"},
        {"1,2", "1,2"},              {"a, ", "a"},               {",", ""},
        {"1 2", "1 2"},              {"", ""},                   {"1,,", "1,"},
    };
    for (const auto& [record, without] : cases) EXPECT_EQ(rd::WithoutEndComma(record), without) << '"' << record << '"';
}

// A count or code is a whole number: digits alone with an optional sign, never a number
// rounded to one ("2.6" read as three sensors, "7.0" as seven).
TEST(StrictNumber, SixteenBitWholeNumbersAreDigitsAlone) {
    // The range is exactly the signed 16-bit one, -32768 to 32767; a plus sign and leading zeros
    // are allowed.
    const std::pair<std::string, int> ok[] = {{" 7 ", 7}, {"-32768", -32768}, {"32767", 32767}, {"+2", 2}, {"007", 7}};
    for (const auto& [text, value] : ok) EXPECT_EQ(rd::Whole16(text, "the count"), value) << text;
    // "7." and "7.0" are refused although their values are whole. Each refusal is a LineError
    // worded "<name> <quoted text> is not a whole number".
    for (const std::string bad : {"2.6", "7.0", "2.5", "1e2", "32768", "-32769", "x", "", "1,5", "7."}) {
        try {
            rd::Whole16(bad, "the count");
            ADD_FAILURE() << bad;
        } catch (const rd::LineError& e) {
            EXPECT_EQ(std::string(e.what()), "the count " + rd::Quoted(bad) + " is not a whole number");
        }
    }
}

TEST(ReaderSupport, DatesFromPartsAreCalendarDatesOrRefused) {
    // The parts are long long, so out-of-range values such as year 32767 reach CalendarDate
    // without narrowing.
    const struct {
        long long y, m, d;
        const char* text;  // nullptr: no calendar date
    } cases[] = {{3, 5, 12, "12-May-2003"}, {99, 12, 31, "31-Dec-1999"}, {29, 1, 1, "01-Jan-2029"},
                 {30, 1, 1, "01-Jan-1930"},  {2004, 2, 29, "29-Feb-2004"}, {2000, 2, 29, "29-Feb-2000"},
                 {2004, 13, 1, nullptr},     {2004, 2, 30, nullptr},       {1900, 2, 29, nullptr},
                 {2004, 1, 0, nullptr},      {2004, 0, 1, nullptr},        {2013, 13, 45, nullptr},
                 {2004, 4, 31, nullptr},     {32767, 1, 1, nullptr},       {-5, 1, 1, nullptr},
                 {9999, 12, 32, nullptr},    {9999, 12, 31, "31-Dec-9999"}};
    // By these cases, two-digit year 29 becomes 2029 and 30 becomes 1930. The leap-year rules
    // refuse 29 Feb 1900 and accept 29 Feb 2000. Year 9999 is the last accepted, and negative
    // years are refused.
    for (const auto& c : cases) {
        if (c.text) {
            // value_or("") turns a refused date into an empty string, which then fails against the
            // expected text.
            EXPECT_EQ(rd::CalendarDate(c.y, c.m, c.d).value_or(""), c.text) << c.y << "-" << c.m << "-" << c.d;
        } else {
            EXPECT_FALSE(rd::CalendarDate(c.y, c.m, c.d)) << c.y << "-" << c.m << "-" << c.d;
        }
    }
}

TEST(ReaderSupport, EveryDateIsWrittenDayMonthNameYear) {
    const struct {
        plat::DateTime date;
        const char* text;
    } cases[] = {{{1998, 3, 5}, "05-Mar-1998"}, {{2026, 12, 17}, "17-Dec-2026"}, {{100, 1, 1}, "01-Jan-0100"},
                 {{9999, 12, 31}, "31-Dec-9999"}, {{2004, 9, 30}, "30-Sep-2004"}};
    // The day is always two digits and the year four, zero-padded as in "01-Jan-0100", with a
    // three-letter month between hyphens.
    for (const auto& c : cases) EXPECT_EQ(rd::DateText(c.date), c.text) << c.text;
}

TEST(ReaderSupport, ALineStartsLikeANumberByItsFirstCharacter) {
    const struct {
        const char* text;
        bool number;
    } cases[] = {{"0", true},       {"9x", true},    {"-1", true},      {"+", true},      {".5", true},
                 {",5", true},      {"", false},     {" 1", false},     {"x1", false},    {"S1", false},
                 {"\t1", false},    {"e5", false},   {"\xB2", false},   {"/1", false},    {"Sensor", false}};
    // Only the first character decides: a digit, a sign, a point or a comma counts. Blank, tab,
    // letters and slash do not, and the empty text is false.
    for (const auto& c : cases) EXPECT_EQ(rd::StartsLikeANumber(c.text), c.number) << rd::Quoted(c.text);
}

// A line passed over is said in one wording, and a refusal it may explain lists the lines in
// one form, in the file's order, whatever order a reader met or kept them in.
TEST(ReaderSupport, LinesPassedOverAreSaidAndListedOneWay) {
    // The wording is "<path>: line <n>: <reason>; passed over".
    EXPECT_EQ(rd::PassedOverWarning("d/RUN.FWD", 7, "the line \"note\" is no record of the format"),
              "d/RUN.FWD: line 7: the line \"note\" is no record of the format; passed over");
    // A collector with nothing added reports empty and gives an empty note.
    rd::PassedOverLines none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.note(), "");
    const struct {
        std::vector<std::pair<std::size_t, std::string>> added;
        std::string note;
    } cases[] = {
        {{{4, " \"Xlope\""}}, " (passed over: line 4 \"Xlope\")"},
        {{{12, " \"b\""}, {3, " \"a\""}}, " (passed over: line 3 \"a\", line 12 \"b\")"},
        {{{3, ""}, {5, " \"c\""}}, " (passed over: line 3, line 5 \"c\")"},
        {{{1, " \"a\""}, {2, " \"b\""}, {3, " \"c\""}, {4, " \"d\""}, {5, " \"e\""}, {6, " \"f\""}},
         " (passed over: line 1 \"a\", line 2 \"b\", line 3 \"c\", line 4 \"d\", and 2 lines more)"},
    };
    for (const auto& c : cases) {
        rd::PassedOverLines lines;
        for (const auto& [line, shown] : c.added) lines.add(line, shown);
        EXPECT_FALSE(lines.empty());
        EXPECT_EQ(lines.note(), c.note);
    }
}

TEST(ReaderSupport, TheThreeReadsOfAField) {
    // Computed: one number or refused, naming the value.
    EXPECT_EQ(rd::ComputedText(" 150.0\t", "the plate radius"), "150.0");
    // The trailing true lets an empty field through as empty; without it an empty field is
    // refused, as the loop below shows.
    EXPECT_EQ(rd::ComputedText("", "the gain", true), "");
    for (const char* bad : {"15O", "", "1,5", "1.5.0", "150 mm"}) {
        try {
            rd::ComputedText(bad, "the plate radius");
            ADD_FAILURE() << bad;
        } catch (const rd::LineError& e) {
            // Every refusal is a LineError worded "<name> <quoted text> is not one number".
            EXPECT_EQ(std::string(e.what()), std::string("the plate radius ") + rd::Quoted(bad) + " is not one number");
        }
    }
    // Carried: the value, or missing with one warning naming the file and the line.
    velkorn::ConverterRunState state;
    const std::string path = "RUN.F25";
    // The place holds the run state, the file path and the line number; the path and line open
    // each warning the state collects.
    const rd::FieldPlace place{&state, &path, 7};
    EXPECT_EQ(rd::CarriedNumber(place, " 21.5 ", "the air temperature"), "21.5");
    // An empty carried field is simply missing and adds no warning, which the next line checks.
    EXPECT_EQ(rd::CarriedNumber(place, "", "the air temperature"), "");
    EXPECT_TRUE(state.Warnings.empty());
    // A carried value that is no number comes back empty and adds one warning.
    EXPECT_EQ(rd::CarriedNumber(place, "2O.5", "the air temperature"), "");
    // The hour, minute and second parts are checked, the fourth argument is the text returned, and
    // the last is the text quoted in a warning ("9:05" gives "09:05:00"). Hour 27, minute 75,
    // second 60 and a letter in a part are each refused.
    EXPECT_EQ(rd::CarriedTime(place, "12", "30", "05", "12:30:05", "the time", "12:30:05"), "12:30:05");
    EXPECT_EQ(rd::CarriedTime(place, "9", "05", "", "09:05:00", "the time", "9:05"), "09:05:00");
    EXPECT_EQ(rd::CarriedTime(place, "27", "75", "", "27:75:00", "the time", "27:75"), "");
    EXPECT_EQ(rd::CarriedTime(place, "1O", "42", "00", "1O:42:00", "the time", "1O:42:00"), "");
    EXPECT_EQ(rd::CarriedTime(place, "23", "59", "60", "23:59:60", "the time", "23:59:60"), "");
    // Year, month and day parts give the day-month-name-year form; the last argument is what a
    // warning quotes.
    EXPECT_EQ(rd::CarriedDate(place, "2024", "2", "29", "the date", "2024,2,29"), "29-Feb-2024");
    EXPECT_EQ(rd::CarriedDate(place, "2024", "13", "45", "the date", "2024,13,45"), "");
    EXPECT_EQ(rd::CarriedDate(place, "200O", "5", "12", "the date", "200O-05-12"), "");
    // Six warnings, in call order: the number at index 0, the three refused times at 1 to 3, the
    // two refused dates at 4 and 5.
    ASSERT_EQ(state.Warnings.size(), 6u);
    EXPECT_EQ(state.Warnings[0], "RUN.F25: line 7: the air temperature \"2O.5\" is not one number; written as missing");
    EXPECT_EQ(state.Warnings[1], "RUN.F25: line 7: the time \"27:75\" is not a time of day; written as missing");
    EXPECT_EQ(state.Warnings[3], "RUN.F25: line 7: the time \"23:59:60\" is not a time of day; written as missing");
    EXPECT_EQ(state.Warnings[5],
              "RUN.F25: line 7: the date \"200O-05-12\" is not a calendar date; written as missing");
    // Without a run state, a line read alone: refused, as nobody could be warned.
    EXPECT_THROW(rd::CarriedNumber(rd::FieldPlace{}, "2O.5", "the air temperature"), rd::LineError);
    EXPECT_EQ(rd::CarriedNumber(rd::FieldPlace{}, "20.5", "the air temperature"), "20.5");
}

// A carried value that is not what its place holds is written as missing with one warning in
// the one wording of its kind, or refused in the same words where nobody is there to warn.
TEST(ReaderSupport, ACarriedValueMissingIsWarnedInTheOneWordingOfItsKind) {
    // Each grammar kind selects its wording, used both in the warning and in the thrown message.
    const std::pair<std::string_view, std::string_view> kinds[] = {
        {plat::grammar::kNotADate, "is not a calendar date"},
        {plat::grammar::kNotATime, "is not a time of day"},
        {plat::grammar::kNotANumber, "is not one number"},
        {plat::grammar::kNotAWholeNumber, "is not a whole number"},
    };
    for (const auto& [kind, wording] : kinds) {
        velkorn::ConverterRunState state;
        const std::string path = "RUN.X";
        // The value " 3O " is trimmed before it is quoted, so the warning shows "3O".
        EXPECT_EQ(rd::CarriedOrMissing(rd::FieldPlace{&state, &path, 3}, false, "x", "the value", " 3O ", kind), "");
        ASSERT_EQ(state.Warnings.size(), 1u) << kind;
        EXPECT_EQ(state.Warnings[0], "RUN.X: line 3: the value \"3O\" " + std::string(wording) + "; written as missing")
            << kind;
        try {
            rd::CarriedOrMissing(rd::FieldPlace{}, false, "x", "the value", "3O", kind);
            ADD_FAILURE() << kind;
        } catch (const rd::LineError& e) {
            // The thrown text is the warning without its path, line and "; written as missing".
            EXPECT_EQ(std::string(e.what()), "the value \"3O\" " + std::string(wording)) << kind;
        }
    }
}

TEST(ReaderSupport, ColumnsAndLines) {
    // Columns are 1-based and inclusive: columns 2 to 4 of "abcdef" are "bcd". An end past the
    // text is clipped, and a start past it gives empty.
    EXPECT_EQ(rd::Columns("abcdef", 2, 4), "bcd");
    EXPECT_EQ(rd::Columns("abc", 2, 9), "bc");
    EXPECT_EQ(rd::Columns("abc", 5, 9), "");
    EXPECT_EQ(rd::ReplaceAll("a.F25/b.F25", ".F25", ".DDX"), "a.DDX/b.DDX");
    std::vector<std::pair<std::string, std::size_t>> lines;
    // CR LF, LF alone and CR alone each end a line, but LF followed by CR is two ends. So "b\n\rc"
    // yields "b", an empty line, then "c". A final CR adds no empty line, and numbering starts at
    // 1.
    rd::ForEachLine("a\r\nb\n\rc\r", "p", [&](std::string_view l, std::size_t n) { lines.emplace_back(l, n); });
    const std::vector<std::pair<std::string, std::size_t>> expected = {{"a", 1}, {"b", 2}, {"", 3}, {"c", 4}};
    EXPECT_EQ(lines, expected);
    try {
        rd::ForEachLine("ok\nbad\n", "d/f.X", [](std::string_view l, std::size_t) {
            // A LineError thrown by the callback surfaces as a ConversionError prefixed with
            // "<path>: line <n>: ".
            if (l == "bad") throw rd::LineError("what was wrong");
        });
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "d/f.X: line 2: what was wrong");
    }
}

}  // namespace

namespace {

// A file read a block (a quarter megabyte) at a time gives the lines, numbers and offsets the text
// in memory gives, wherever the blocks end: inside a CR LF, right after one, inside a line
// longer than a block. A byte-order mark is skipped at the start of the file only, not where
// a later block begins.
TEST(LineSource, AFileReadByBlocksGivesTheLinesOfTheWholeText) {
    // 1 << 18 is 262144 bytes, the quarter megabyte a block holds.
    constexpr std::size_t kBlock = 1u << 18;
    // The text is built from 100-byte steps (97 'a', CR LF, then 'b' opening the next line) while
    // 100 more still fit, then padded with 'c' up to exactly `at`. For at = 262143 the steps stop
    // at 262100 and 43 'c' follow.
    auto upTo = [](std::size_t at, const std::string& end) {  // lines so that `end` starts at byte `at`
        std::string s;
        while (s.size() + 100 < at) s += std::string(97, 'a') + "\r\n" + "b";
        s += std::string(at - s.size(), 'c');
        return s + end;
    };
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no line end at the end", "a\r\nb"},
        {"CR LF across the block end", upTo(kBlock - 1, "\r\nnext\r\n")},
        {"CR LF right at the block end", upTo(kBlock - 2, "\r\nnext\r\n")},
        {"CR alone at the block end", upTo(kBlock - 1, "\rnext\r")},
        {"LF alone after the block end", upTo(kBlock, "\n\nnext")},
        {"a line longer than a block", "first\r\n" + std::string(kBlock * 5 / 2, 'x') + "\r\nlast\r\n"},
        {"empty lines", "\r\n\r\n\n\r\r\n"},
        {"a byte-order mark at the start", "\xEF\xBB\xBF" "first\r\nnext\r\n"},
        {"a line beginning with the mark's bytes where a block begins", upTo(kBlock - 2, "\r\n\xEF\xBB\xBFnext\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id in the name keeps concurrent test processes from sharing one file.
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("skm-linesource-" + std::to_string(::getpid()) + ".txt");
        // Written in binary so the CR and LF bytes reach the file exactly as in the text.
        std::ofstream(file, std::ios::binary) << c.text;
        std::vector<std::tuple<std::string, std::size_t, std::size_t>> whole, blocks;
        // The in-memory source is the reference. Each callback gets the line, its number and its
        // byte offset.
        rd::LineSource(c.text).forEachLineAt("t", [&](std::string_view l, std::size_t n, std::size_t at) {
            whole.emplace_back(std::string(l), n, at);
        });
        const std::string path = file.string();
        rd::LineSource::File(path).forEachLineAt("t", [&](std::string_view l, std::size_t n, std::size_t at) {
            blocks.emplace_back(std::string(l), n, at);
        });
        std::filesystem::remove(file);
        EXPECT_EQ(blocks.size(), whole.size());
        // Text, number and offset must match line for line, in order.
        EXPECT_TRUE(blocks == whole);
    }
}

TEST(LineSource, AFileThatCannotBeReadIsAFileError) {
    // Both a missing path and a directory make the read throw plat::FileError.
    const std::string missing = "/nonexistent-skm-folder/RUN.F25";
    EXPECT_THROW(rd::LineSource::File(missing).forEachLine("t", [](std::string_view, std::size_t) {}),
                 plat::FileError);
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_THROW(rd::LineSource::File(folder).forEachLine("t", [](std::string_view, std::size_t) {}),
                 plat::FileError);
}

}  // namespace

// The end-of-file mark (Ctrl-Z) an old editor or copy leaves is no part of a file's last
// value, whether a line end comes before it or not: every maker's sample converts as without it.
TEST(ReaderSupport, AnEndOfFileMarkIsNoPartOfTheLastValue) {
    // Each sample file is paired with the reader code ReadOutcome converts it with.
    const std::pair<const char*, int> samples[] = {{"Run1.F25", 1},     {"Run20E.FWD", 2}, {"CarlBro1.FWD", 3},
                                                   {"CB7.TXT", 4},      {"Jils1.DAT", 6},  {"SETUP.PAR", 7},
                                                   {"Kuab1.FWD", 8},    {"FVO.INI", 9},    {"LOAD.CFG", 10}};
    for (const auto& [name, code] : samples) {
        const std::string text = convtest::SampleFile(name);
        std::string cut = text;
        while (!cut.empty() && (cut.back() == '\n' || cut.back() == '\r')) cut.pop_back();
        const readertest::Outcome plain = readertest::ReadOutcome(code, text, "d/RUN.X");
        ASSERT_TRUE(plain.written) << name << ": " << plain.error;
        // The three forms are: the mark after the final line end, the mark right after the last
        // value, and two marks. Each must give the unmarked output and warnings.
        for (const std::string& marked : {text + "\x1A", cut + "\x1A", cut + "\x1A\x1A"}) {
            const readertest::Outcome r = readertest::ReadOutcome(code, marked, "d/RUN.X");
            ASSERT_TRUE(r.written) << name << ": " << r.error;
            EXPECT_EQ(r.output, plain.output) << name;
            EXPECT_EQ(r.warnings, plain.warnings) << name;
        }
    }
}
