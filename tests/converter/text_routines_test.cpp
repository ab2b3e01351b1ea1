/*
 * Tests the text routines the converter's readers rely on. SplitComma, SplitTabbed and SplitSpaces
 * fill a FieldArray whose element 0 holds the field count as decimal text and whose fields run
 * from 1. UnitName maps unit spellings to their full names, and ContainsText matches text
 * regardless of case, letters of Windows-1252 included. FileTypeName and ConverterFileTypeCaption
 * map type codes 0 to 10 to text. FindFilesByExtension lists a folder, and BrowseForFolder answers
 * through the fake folder seam.
 */
#include "converter/TextRoutines.h"

#include "calibdata/ConverterFileType.h"
#include "platform/FakeSeams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace velkorn;

namespace {

// Reads fields 1 to count() and skips element 0, the count text; for this to equal the expected
// fields, count() must report the fields of the last split, not the array's capacity.
std::vector<std::string> fieldsOf(const FieldArray& f) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= f.count(); ++i) out.push_back(f[i]);
    return out;
}

// Chooses which of the three splitters a case runs, so one table can drive all of them.
enum class Splitter { Comma, Tabbed, Spaces };

// The count that element 0 is expected to hold is fields.size(), so no case states it separately.
struct SplitCase {
    const char* name;
    Splitter splitter;
    std::string text;
    std::vector<std::string> fields;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// Element 0 must read as the count in decimal, the fields must match in order, and every element
// past them up to 8 must be empty.
TEST_P(SplitTest, FieldsAndCount) {
    const SplitCase& c = GetParam();
    // A capacity of 8 still allows index 8 through at(), so the array holds element 0 plus eight
    // fields.
    FieldArray f(8);
    // Leftovers of an earlier, longer line must not survive.
    for (std::size_t i = 0; i <= 8; ++i) f.at(i) = "old";
    // The case's text is copied because SplitSpaces takes its argument by reference and changes
    // it.
    std::string text = c.text;
    switch (c.splitter) {
    case Splitter::Comma: SplitComma(text, f); break;
    case Splitter::Tabbed: SplitTabbed(text, f); break;
    case Splitter::Spaces: SplitSpaces(text, f); break;
    }
    EXPECT_EQ(f[0], std::to_string(c.fields.size()));
    EXPECT_EQ(fieldsOf(f), c.fields);
    for (std::size_t i = c.fields.size() + 1; i <= 8; ++i) EXPECT_EQ(f[i], "") << "element " << i;
}

// The comma splitter keeps quotes, blanks and empty fields, and a separator at the end stays in
// the last field. Empty text gives one empty field. The tab splitter reads commas as text. The
// space splitter merges runs of blanks and drops empty fields, so blank text gives zero fields.
const SplitCase kSplitTestSplittersCases[] = {
        SplitCase{"CommaThree", Splitter::Comma, "1,2,3", {"1", "2", "3"}},
        SplitCase{"CommaEmptyMiddle", Splitter::Comma, "a,,b", {"a", "", "b"}},
        SplitCase{"CommaQuoted", Splitter::Comma, "\"x,y\",z", {"\"x,y\"", "z"}},
        SplitCase{"CommaTrailingSeparatorStays", Splitter::Comma, "a,b,", {"a", "b,"}},
        SplitCase{"CommaLeadingSeparator", Splitter::Comma, ",a", {"", "a"}},
        SplitCase{"CommaEmptyText", Splitter::Comma, "", {""}},
        SplitCase{"CommaOneCharacter", Splitter::Comma, ",", {","}},
        SplitCase{"CommaBlanksKept", Splitter::Comma, " a , b", {" a ", " b"}},
        SplitCase{"CommaUnclosedQuote", Splitter::Comma, "\"a,b,c", {"\"a,b,c"}},
        // Lines longer than the splitter's blocks of sixteen characters.
        SplitCase{"CommaLongFields", Splitter::Comma, "aaaaaaaaaaaaaaaaaaaa,bbbbbbbbbbbbbbbbbbbbb,,c,1234567890123456",
                  {"aaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbb", "", "c", "1234567890123456"}},
        SplitCase{"CommaQuoteOverABlock", Splitter::Comma,
                  "x,\"0123456789abcdef,ghijklmnopqrstu,vwxyz\",0123456789abcdefgh,y",
                  {"x", "\"0123456789abcdef,ghijklmnopqrstu,vwxyz\"", "0123456789abcdefgh", "y"}},
        SplitCase{"CommaLongTrailingSeparatorStays", Splitter::Comma, "0123456789abcdef,0123456789abcde,",
                  {"0123456789abcdef", "0123456789abcde,"}},
        SplitCase{"TabbedLong", Splitter::Tabbed, "0123456789abcdef\t0123456789,abcdef\t\tz",
                  {"0123456789abcdef", "0123456789,abcdef", "", "z"}},
        SplitCase{"TabbedSingleTab", Splitter::Tabbed, "\t", {"\t"}},
        SplitCase{"TabbedTwo", Splitter::Tabbed, "a\tb", {"a", "b"}},
        SplitCase{"TabbedCommaIsText", Splitter::Tabbed, "a,b\tc", {"a,b", "c"}},
        SplitCase{"SpacesRuns", Splitter::Spaces, "  12  34 ", {"12", "34"}},
        SplitCase{"SpacesEmpty", Splitter::Spaces, "", {}},
        SplitCase{"SpacesAllBlank", Splitter::Spaces, "    ", {}},
        SplitCase{"SpacesTabIsText", Splitter::Spaces, "a\tb c", {"a\tb", "c"}},
        SplitCase{"SpacesQuotesAreText", Splitter::Spaces, "\"a b\"", {"\"a", "b\""}},
        SplitCase{"SpacesOneWord", Splitter::Spaces, "x", {"x"}}
};

// Each instance is named after its case, e.g. Splitters/SplitTest.FieldsAndCount/CommaQuoted.
INSTANTIATE_TEST_SUITE_P(
    Splitters, SplitTest,
    ::testing::ValuesIn(kSplitTestSplittersCases),
    [](const auto& info) { return std::string(info.param.name); });

// The caller's text gains one blank at its end, "  12  34 " becoming "  12  34  ", so callers that
// reuse the text see that blank.
TEST(SplitSpaces, AppendsOneBlankToTheCallersText) {
    FieldArray f(4);
    std::string text = "  12  34 ";
    SplitSpaces(text, f);
    EXPECT_EQ(text, "  12  34  ");
}

// "1,2,3,4" needs four fields in an array of three, so out_of_range is thrown. Fields 1 to 3
// already hold "1", "2" and "3", while element 0 still reads "1" from the earlier split of "x".
// The space splitter throws the same way.
TEST(SplitComma, TooManyFieldsThrowsAndKeepsTheCount) {
    FieldArray f(3);
    SplitComma("x", f);
    EXPECT_THROW(SplitComma("1,2,3,4", f), std::out_of_range);
    EXPECT_EQ(f[0], "1");  // the count of the earlier line stays
    EXPECT_EQ(f[1], "1");  // the fields before the one that did not fit are stored
    EXPECT_EQ(f[3], "3");
    FieldArray s(1);
    std::string text = "a b";
    EXPECT_THROW(SplitSpaces(text, s), std::out_of_range);
}

// Reading with [] past the upper bound, at 3 or even 1000, gives empty text instead of failing.
TEST(FieldArray, IndexesAboveTheUpperBoundReadEmpty) {
    FieldArray f(2);
    SplitComma("a,b", f);
    EXPECT_EQ(f[3], "");
    EXPECT_EQ(f[1000], "");
}

struct UnitCase {
    std::string in;
    std::string out;
};

// The matching ignores case, and parentheses around the unit are dropped ("(CM)" gives
// centimeter). Unknown text comes back unchanged, a leading blank included (" kN"), and empty
// stays empty.
TEST(UnitName, Table) {
    const UnitCase cases[] = {
        {"kn", "kilo-Newton"}, {"KN", "kilo-Newton"},   {"mi", "mile"},         {"Ft", "foot"},
        {"in", "inch"},        {"(in)", "inch"},        {"m", "meter"},         {"\xB5m", "micron"},
        {"cm", "centimeter"},  {"(CM)", "centimeter"},  {"mm", "millimeter"},   {"um", "micron"},
        {"lbf", "pound-force"}, {"kgf", "kilogram-force"}, {"\xB0""f", "Fahrenheit"}, {"F", "Fahrenheit"},
        {"\xB0""C", "Celsius"}, {"c", "Celsius"},        {"hz", "Hertz"},        {"Mils", "mil"},
        {"kPa", "kPa"},        {" kN", " kN"},          {"", ""},               {"mil", "mil"},
        // Windows-1252 letters fold too; the micro and degree signs have no case.
        {"\xB5M", "micron"},  {"\xB0""c", "Celsius"},  {"\xB5\xF6", "\xB5\xF6"},
    };
    for (const UnitCase& c : cases) EXPECT_EQ(UnitName(c.in), c.out) << "input \"" << c.in << "\"";
}

// The first argument is looked for inside the second. Empty text is found in anything, but nothing
// non-empty is found in empty text. The last check shows a byte pair 0x20 apart that is not folded
// as a letter pair.
TEST(ContainsText, IgnoresCase) {
    EXPECT_TRUE(ContainsText("load", "Peak LOAD [kN]"));
    EXPECT_TRUE(ContainsText("", "anything"));
    EXPECT_FALSE(ContainsText("loads", "load"));
    EXPECT_FALSE(ContainsText("x", ""));
    // Labels are Windows-1252: "Operat\xF6r" in any case.
    EXPECT_TRUE(ContainsText("Operat\xF6r", "IOPERAT\xD6R"));
    EXPECT_TRUE(ContainsText("OPERAT\xD6R", "the operat\xF6r name"));
    EXPECT_FALSE(ContainsText("Operator", "Operat\xF6r"));
    EXPECT_FALSE(ContainsText("\xF7", "\xD7"));
}

// The name of each code is at that code's index in the table; codes outside 0 to 10 give empty
// text.
TEST(FileTypeName, EveryCode) {
    const char* names[] = {"PDDX",         "Dynatest F25",   "Dynatest F20 or FWD", "Carl Bro FWD",
                           "Carl Bro INI", "Carl Bro History", "JILS DAT",          "JILS Setup.Par",
                           "KUAB FWD",     "KUAB FVO.INI",   "JILS CFG"};
    for (int code = 0; code <= 10; ++code) EXPECT_EQ(FileTypeName(code), names[code]) << code;
    EXPECT_EQ(FileTypeName(11), "");
    EXPECT_EQ(FileTypeName(-1), "");
}

// The captions differ from FileTypeName for several codes (2, 4, 6, 7, 9 and 10), so the two
// functions cannot stand in for each other.
TEST(ConverterFileTypeCaption, TheOpenDialogsOptionOfEveryCode) {
    const char* captions[] = {"PDDX",         "Dynatest F25",     "Dynatest F20",     "Carl Bro FWD",
                              "Carl Bro Configuration (Text)", "Carl Bro History", "Jils DAT",
                              "JILS PAR (Setup)", "KUAB FWD", "KUAB INI", "JILS CFG (Load cell)"};
    for (int code = 0; code <= 10; ++code) EXPECT_EQ(calibdata::ConverterFileTypeCaption(code), captions[code]) << code;
    EXPECT_EQ(calibdata::ConverterFileTypeCaption(11), "");
    EXPECT_EQ(calibdata::ConverterFileTypeCaption(-1), "");
}

// dir is built from tmp, which works only because tmp is declared before it; touch writes a
// one-byte file there.
class FolderTest : public ::testing::Test {
protected:
    void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    skmtest::TempDir tmp;
    std::filesystem::path dir = tmp.path();
};

// Matching is by the end of the name, not by the part after a dot, so "RUNDAT" is found. A folder
// named "sub.dat" is not found, and the results are bare names. The list is sorted because its
// order is not fixed.
TEST_F(FolderTest, FindFilesByExtensionMatchesTheEndOfTheNameWithoutRegardToCase) {
    touch("DATA.DAT");
    touch("b.dat");
    touch("c.txt");
    touch("RUNDAT");
    std::filesystem::create_directory(dir / "sub.dat");
    std::vector<std::string> found = FindFilesByExtension(dir.string(), "DAT");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"DATA.DAT", "RUNDAT", "b.dat"}));
}

TEST_F(FolderTest, FindFilesByExtensionInAnEmptyFolderFindsNothing) {
    EXPECT_TRUE(FindFilesByExtension(dir.string(), "F25").empty());
}

// A folder that does not exist throws rather than giving an empty list.
TEST_F(FolderTest, FindFilesByExtensionOfAMissingFolderThrows) {
    EXPECT_ANY_THROW(FindFilesByExtension((dir / "missing").string(), "F25"));
}

}  // namespace

namespace {

// The fake answers in turn: a folder, then nullopt, which stands for a cancelled dialog and gives
// empty text. Every title asked is recorded.
TEST(BrowseForFolder, ReturnsTheChosenFolderOrEmptyText) {
    plat::ScopedFakeSeams fakes;
    fakes.folders.answers.push_back(std::string("/data/fwd"));
    fakes.folders.answers.push_back(std::nullopt);
    EXPECT_EQ(BrowseForFolder("Select folder where input data files are located."), "/data/fwd");
    EXPECT_EQ(BrowseForFolder("again"), "");
    ASSERT_EQ(fakes.folders.asked.size(), 2u);
    EXPECT_EQ(fakes.folders.asked[0].title, "Select folder where input data files are located.");
}

}  // namespace
