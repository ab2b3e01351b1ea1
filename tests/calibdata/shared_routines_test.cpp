/*
 * Tests the helpers in SharedRoutines: the sample standard deviation from running sums, small
 * conversions, picking list items, format strings by kind and units, and the print layout. In the
 * layout, lines are wrapped at 86 columns, each line gets a 6-space left margin, four blank lines
 * start a page, and a form feed on a line of its own starts a new page. The last section prints
 * files through the fake printer and checks the failure messages in the fake message box.
 */
#include "calibdata/SharedRoutines.h"

#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace calibdata;

namespace {

using Pages = std::vector<std::vector<std::string>>;

// Four empty lines start every page that begins the text or follows a form feed; a page reached
// only because the last one was full gets none.
const std::vector<std::string> kTopMargin(4, "");
// Six spaces go before every printed line, including empty ones.
const std::string kMargin(6, ' ');

// ---- Standard deviation from sums -------------------------------------------------------

struct StdDevCase {
    const char* name;
    double sum, sumOfSquares;
    int n;
    double expected;
};

class StdDevFromSumsValues : public ::testing::TestWithParam<StdDevCase> {};

TEST_P(StdDevFromSumsValues, GivesSampleStandardDeviation)
{
    const StdDevCase& c = GetParam();
    EXPECT_NEAR(StdDevFromSums(c.sum, c.sumOfSquares, c.n), c.expected, 1e-12);
}

// Worked case OneAndTwo: variance is (5 - 3*3/2)/(2-1) = 0.5, and its root is 0.7071. Case
// TwoToEight: sum 40 and squares 232 give (232 - 1600/8)/7 = 32/7.
const StdDevCase kStdDevCases[] = {
    StdDevCase{"EqualValues", 10, 50, 2, 0.0},
    StdDevCase{"OneAndTwo", 3, 5, 2, 0.70710678118654757},
    StdDevCase{"TwoToEight", 2 + 4 + 4 + 4 + 5 + 5 + 7 + 9, 4 + 16 + 16 + 16 + 25 + 25 + 49 + 81, 8,
               std::sqrt(32.0 / 7.0)},
    // Rounding can leave a tiny negative variance: that is 0, not a NaN.
    StdDevCase{"NegativeVarianceIsZero", 0.3, 0.03 - 1e-17, 3, 0.0},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, StdDevFromSumsValues,
    ::testing::ValuesIn(kStdDevCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StdDevFromSums, FewerThanTwoValuesAreAFailureForTheCaller)
{
    // With one value, n-1 is zero; with none there is nothing to measure. Both throw domain_error.
    EXPECT_THROW(StdDevFromSums(5, 25, 1), std::domain_error);
    EXPECT_THROW(StdDevFromSums(0, 0, 0), std::domain_error);
}

// ---- Small conversions -------------------------------------------------------------

TEST(SmallRoutines, ZeroIfEmpty)
{
    // Only the truly empty string becomes "0"; a single blank is returned unchanged.
    EXPECT_EQ(ZeroIfEmpty(""), "0");
    EXPECT_EQ(ZeroIfEmpty(" "), " ");
    EXPECT_EQ(ZeroIfEmpty("12.5"), "12.5");
}

TEST(SmallRoutines, TemperatureConversions)
{
    // F = C*9/5 + 32 and back; -40 is the point where both scales agree.
    EXPECT_DOUBLE_EQ(CtoF(100), 212);
    EXPECT_DOUBLE_EQ(CtoF(-40), -40);
    EXPECT_DOUBLE_EQ(CtoF(0), 32);
    EXPECT_DOUBLE_EQ(FtoC(32), 0);
    EXPECT_DOUBLE_EQ(FtoC(212), 100);
    EXPECT_DOUBLE_EQ(FtoC(-40), -40);
}

TEST(SmallRoutines, MinAndMax)
{
    EXPECT_EQ(MinDouble(2, 2), 2);
    EXPECT_EQ(MaxDouble(2, 2), 2);
    EXPECT_EQ(MinDouble(-1, 3), -1);
    EXPECT_EQ(MinDouble(3, -1), -1);
    EXPECT_EQ(MaxDouble(-1, 3), 3);
    EXPECT_EQ(MaxDouble(3, -1), 3);
}

TEST(SmallRoutines, ColumnLetter)
{
    // Columns 1 to 23 give A to W; anything outside that range gives "".
    EXPECT_EQ(ColumnLetter(1), "A");
    EXPECT_EQ(ColumnLetter(2), "B");
    EXPECT_EQ(ColumnLetter(23), "W");
    EXPECT_EQ(ColumnLetter(24), "");
    EXPECT_EQ(ColumnLetter(0), "");
    EXPECT_EQ(ColumnLetter(-1), "");
}

TEST(SmallRoutines, RandomSignFollowsTheRandomSource)
{
    plat::ScopedFakeSeams fakes;
    // Above 0.5 gives 1; 0.5 itself and below give -1.
    fakes.random.sequence = {0.75, 0.5, 0.0, 0.5000001, 0.25};
    EXPECT_EQ(RandomSign(), 1);
    EXPECT_EQ(RandomSign(), -1);
    EXPECT_EQ(RandomSign(), -1);
    EXPECT_EQ(RandomSign(), 1);
    EXPECT_EQ(RandomSign(), -1);
}

// ---- Collapsing blanks and list items ------------------------------------------------

TEST(CollapseSpaces, TrimsAndReducesRuns)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"  a   b  c ", "a b c"},
        {"", ""},
        {"     ", ""},
        {"abc", "abc"},
        {"a , b,  c", "a , b, c"},
        {"a\t\tb", "a\t\tb"},  // only the space character is a blank here
        {"\ta  b\t", "\ta b\t"},
    };
    // Only runs of spaces are shortened and trimmed; tabs are kept.
    for (const Case& c : cases)
        EXPECT_EQ(CollapseSpaces(c.in), c.out) << '"' << c.in << '"';
}

struct ListCase {
    const char* name;
    int k;
    const char* list;
    const char* item;
    // GetListItem takes the list by reference and leaves it with its space runs collapsed and its
    // ends trimmed, as "a,  b,c" becoming "a, b,c" shows.
    const char* listAfter;  // the caller's list afterwards
};

class GetListItemValues : public ::testing::TestWithParam<ListCase> {};

TEST_P(GetListItemValues, PicksTheItem)
{
    const ListCase& c = GetParam();
    std::string list = c.list;
    // The item keeps the blank that follows its comma (" b"), and an index past the last item, or
    // a list of blanks only, gives "".
    EXPECT_EQ(GetListItem(static_cast<std::int16_t>(c.k), list), c.item);
    EXPECT_EQ(list, c.listAfter);
}

const ListCase kListCases[] = {
    ListCase{"First", 1, "1.01,0.99,1.02", "1.01", "1.01,0.99,1.02"},
    ListCase{"Middle", 2, "1.01,0.99,1.02", "0.99", "1.01,0.99,1.02"},
    ListCase{"Last", 3, "1.01,0.99,1.02", "1.02", "1.01,0.99,1.02"},
    ListCase{"BeyondTheEnd", 4, "1.01,0.99,1.02", "", "1.01,0.99,1.02"},
    ListCase{"FarBeyondTheEnd", 32767, "a,b", "", "a,b"},
    ListCase{"BlanksKeptButCollapsed", 2, "a,  b,c", " b", "a, b,c"},
    ListCase{"JoinedWithCommaBlank", 3, "1, 2, 3", " 3", "1, 2, 3"},
    ListCase{"EmptyBetweenCommas", 2, "a,,c", "", "a,,c"},
    ListCase{"AfterEmptyItem", 3, "a,,c", "c", "a,,c"},
    ListCase{"TrailingComma", 2, "a,", "", "a,"},
    ListCase{"SingleItem", 1, "  solo  ", "solo", "solo"},
    ListCase{"OnlyBlanks", 1, "   ", "", ""},
    ListCase{"OnlyBlanksSecondItem", 2, "   ", "", ""},
    ListCase{"EmptyList", 1, "", "", ""},
    ListCase{"EmptyListAnyIndex", 0, "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, GetListItemValues,
    ::testing::ValuesIn(kListCases),
    [](const auto& info) { return std::string(info.param.name); });

// An index below 1 throws invalid_argument on a list that is not empty; the empty list with index
// 0 in kListCases gives "" instead.
TEST(GetListItem, IndexBelowOneIsInvalid)
{
    for (int k : {0, -1}) {
        std::string list = "a,  b";
        EXPECT_THROW(GetListItem(static_cast<std::int16_t>(k), list), std::invalid_argument) << k;
    }
}

// ---- Format table -------------------------------------------------------------------

struct FormatCase {
    // The kind is a double: 1.5, -1 and 99 match no kind and get the default pair.
    double kind;
    const char* english;
    const char* metric;
};

TEST(GetFormatString, ByKindAndUnits)
{
    // Kinds 0, 1 and 7 depend on the units; kinds 2 to 6 give the same format either way.
    const FormatCase cases[] = {
        {0, "#0.000", "#,##0.0"},      {1, "#,##0", "#0.00"},         {2, "dd-mmm-yyyy", "dd-mmm-yyyy"},
        {3, "hh:nn:ss", "hh:nn:ss"},   {4, "#0.00", "#0.00"},         {5, "#0.000", "#0.000"},
        {6, "#0.0000", "#0.0000"},     {7, "#0.000#", "#,##0.00#"},   {-1, "#0.000#", "#,##0.00#"},
        {1.5, "#0.000#", "#,##0.00#"}, {99, "#0.000#", "#,##0.00#"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(GetFormatString(c.kind, true), c.english) << c.kind;
        EXPECT_EQ(GetFormatString(c.kind, false), c.metric) << c.kind;
    }
}

TEST(GetFormatString, ReadsTheUnitsOfTheCalibrationState)
{
    CalibState state;
    state.EnglishUnits = true;
    // This overload picks the units from the state's EnglishUnits flag.
    EXPECT_EQ(GetFormatString(0, state), "#0.000");
    state.EnglishUnits = false;
    EXPECT_EQ(GetFormatString(0, state), "#,##0.0");
}

// ---- Print layout -------------------------------------------------------------------

std::string repeat(char c, std::size_t n)
{
    return std::string(n, c);
}

struct WrapCase {
    const char* name;
    std::string line;
    std::vector<std::string> pieces;
};

class WrapPrintLineCases : public ::testing::TestWithParam<WrapCase> {};

// Worked case FullStopAt86: 40 a's, a blank and 44 b's fill 85 columns, so the full stop is column
// 86 and ends an 86-character piece.
TEST_P(WrapPrintLineCases, SplitsAt86Columns)
{
    const WrapCase& c = GetParam();
    EXPECT_EQ(WrapPrintLine(c.line), c.pieces);
}

const WrapCase kWrapCases[] = {
    WrapCase{"Empty", "", {""}},
    WrapCase{"Exactly86", repeat('x', 86), {repeat('x', 86)}},
    WrapCase{"NoBlanks120", repeat('x', 120), {repeat('x', 86), repeat('x', 34)}},
    WrapCase{"NoBlanks200", repeat('x', 200), {repeat('x', 86), repeat('x', 86), repeat('x', 28)}},
    // A full stop or question mark at column 86 ends the piece there, blanks or not.
    WrapCase{"FullStopAt86", repeat('a', 40) + " " + repeat('b', 44) + "." + repeat('c', 14),
             {repeat('a', 40) + " " + repeat('b', 44) + ".", repeat('c', 14)}},
    WrapCase{"QuestionMarkAt86", repeat('a', 85) + "?" + " rest", {repeat('a', 85) + "?", " rest"}},
    // Otherwise the piece ends with the last blank of the 86 columns.
    WrapCase{"BreakAfterLastBlank", repeat('a', 49) + " " + repeat('b', 50),
             {repeat('a', 49) + " ", repeat('b', 50)}},
    WrapCase{"BreakAfterLastOfSeveralBlanks", "aa bb " + repeat('c', 70) + " " + repeat('d', 30),
             {"aa bb " + repeat('c', 70) + " ", repeat('d', 30)}},
    // Blank at column 86 and at 87: the piece is 85 columns and both blanks are dropped.
    WrapCase{"BlanksAt86And87", repeat('a', 85) + "  " + repeat('b', 10), {repeat('a', 85), repeat('b', 10)}},
    // Blank at column 86 only: the piece keeps it.
    WrapCase{"BlankAt86Only", repeat('a', 85) + " " + repeat('b', 10), {repeat('a', 85) + " ", repeat('b', 10)}},
    // Only the two blanks at the edge are dropped; a third one starts the next piece.
    WrapCase{"ThirdBlankCarriedOver", repeat('a', 85) + "   " + repeat('b', 10),
             {repeat('a', 85), " " + repeat('b', 10)}},
    WrapCase{"ThreePieces", repeat('a', 80) + " " + repeat('b', 80) + " " + repeat('c', 80),
             {repeat('a', 80) + " ", repeat('b', 80) + " ", repeat('c', 80)}},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapPrintLineCases,
    ::testing::ValuesIn(kWrapCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutTextForPrinting, EmptyFileIsOnePageOfTopMargin)
{
    // Empty input still gives one page, holding only the top margin.
    EXPECT_EQ(LayoutTextForPrinting({}), Pages{kTopMargin});
}

TEST(LayoutTextForPrinting, EveryLineBehindTheLeftMargin)
{
    std::vector<std::string> page = kTopMargin;
    page.insert(page.end(), {kMargin + "Title", kMargin, kMargin + "  indented"});
    EXPECT_EQ(LayoutTextForPrinting({"Title", "", "  indented"}), Pages{page});
}

TEST(LayoutTextForPrinting, FormFeedStartsAPageWithTopMargin)
{
    std::vector<std::string> page1 = kTopMargin, page2 = kTopMargin;
    page1.push_back(kMargin + "A");
    page2.push_back(kMargin + "B");
    // A line that is a lone form feed starts the next page and is not printed itself.
    EXPECT_EQ(LayoutTextForPrinting({"A", "\f", "B"}), (Pages{page1, page2}));

    // Two form feeds in a row leave a page of top margin only; a form feed with other
    // text on its line is printed as text.
    const Pages twice = LayoutTextForPrinting({"A", "\f", "\f", "\fB"});
    ASSERT_EQ(twice.size(), 3u);
    EXPECT_EQ(twice[1], kTopMargin);
    std::vector<std::string> page3 = kTopMargin;
    page3.push_back(kMargin + "\fB");
    EXPECT_EQ(twice[2], page3);
}

TEST(LayoutTextForPrinting, WrappedPiecesEachGetTheMargin)
{
    std::vector<std::string> page = kTopMargin;
    page.push_back(kMargin + repeat('x', 86));
    page.push_back(kMargin + repeat('x', 34));
    page.push_back(kMargin + "next");
    EXPECT_EQ(LayoutTextForPrinting({repeat('x', 120), "next"}), Pages{page});
}

// With a page length of 6, the first page holds 4 margin lines and L1 and L2, the next sheet takes
// L3 to L8 with no margin, and L9 spills onto a third.
TEST(LayoutTextForPrinting, FullPageContinuesWithoutNewTopMargin)
{
    // Six lines a page: 4 top margin lines and 2 text lines, then 6 text lines a sheet.
    std::vector<std::string> lines;
    for (int i = 1; i <= 9; ++i)
        lines.push_back("L" + std::to_string(i));
    const Pages pages = LayoutTextForPrinting(lines, 6);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], (std::vector<std::string>{"", "", "", "", kMargin + "L1", kMargin + "L2"}));
    EXPECT_EQ(pages[1], (std::vector<std::string>{kMargin + "L3", kMargin + "L4", kMargin + "L5", kMargin + "L6",
                                                  kMargin + "L7", kMargin + "L8"}));
    EXPECT_EQ(pages[2], (std::vector<std::string>{kMargin + "L9"}));
}

TEST(LayoutTextForPrinting, FormFeedAfterAFullPageMakesNoEmptySheet)
{
    // The form feed right after a full page starts one page with a top margin, not an empty sheet
    // followed by a second one.
    const Pages pages = LayoutTextForPrinting({"L1", "L2", "\f", "L3"}, 6);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], (std::vector<std::string>{"", "", "", "", kMargin + "L3"}));
}

TEST(LayoutTextForPrinting, DefaultPageLength)
{
    // kPrintLinesPerPage minus 4 lines fill the first page exactly; one more line goes onto a
    // second sheet with no top margin.
    std::vector<std::string> lines(kPrintLinesPerPage - 4, "x");
    EXPECT_EQ(LayoutTextForPrinting(lines).size(), 1u);
    lines.push_back("y");
    const Pages pages = LayoutTextForPrinting(lines);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), kPrintLinesPerPage);
    EXPECT_EQ(pages[1], std::vector<std::string>{kMargin + "y"});
}

// ---- Printing a file ------------------------------------------------------------------

class PrintTextFileTest : public ::testing::Test {
protected:
    // dir is copied from tmp's path once tmp exists.
    void SetUp() override { dir = tmp.path(); }
    skmtest::TempDir tmp;

    plat::ScopedFakeSeams fakes;
    std::filesystem::path dir;
};

TEST_F(PrintTextFileTest, PrintsTheFileInCourierNew10)
{
    const auto path = dir / "report.txt";
    // "\fline" has text after its form feed, so it is printed as text; the lone "\f" starts page
    // 2, and the 120 x's wrap into 86 and 34.
    plat::writeFileAtomic(path, "Report\r\n\fline\r\n\f\r\nPage 2\r\n" + repeat('x', 120) + "\r\n");
    PrintTextFile(path.string());

    EXPECT_TRUE(fakes.box.asked.empty());
    ASSERT_EQ(fakes.printer.jobs.size(), 1u);
    const plat::PrintJob& job = fakes.printer.jobs[0];
    EXPECT_EQ(job.fontName, "Courier New");
    EXPECT_EQ(job.fontSize, 10.0);
    EXPECT_TRUE(job.portrait);
    std::vector<std::string> page1 = kTopMargin, page2 = kTopMargin;
    page1.insert(page1.end(), {kMargin + "Report", kMargin + "\fline"});
    page2.insert(page2.end(), {kMargin + "Page 2", kMargin + repeat('x', 86), kMargin + repeat('x', 34)});
    EXPECT_EQ(job.pages, (Pages{page1, page2}));
}

TEST_F(PrintTextFileTest, MissingFileShowsTheErrorAndPrintsNothing)
{
    const auto path = dir / "missing.txt";
    // The open failure is caught and shown in a box titled "Printing File..." that begins with
    // "Error :" and names the file.
    PrintTextFile(path.string());  // does not throw

    EXPECT_TRUE(fakes.printer.jobs.empty());
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    const plat::MessageBoxRequest& box = fakes.box.asked[0];
    EXPECT_EQ(box.title, "Printing File...");
    EXPECT_EQ(box.buttons, plat::vbOKOnly);
    EXPECT_EQ(box.icon, plat::vbCritical);
    ASSERT_GT(box.text.size(), 7u);
    EXPECT_EQ(box.text.substr(0, 7), "Error :");
    EXPECT_NE(box.text.find("missing.txt"), std::string::npos) << box.text;
}

TEST_F(PrintTextFileTest, PrinterFailureShowsItsDescription)
{
    const auto path = dir / "report.txt";
    plat::writeFileAtomic(path, "Report\r\n");
    // failWith makes the fake printer fail, and its description follows "Error :" directly.
    fakes.printer.failWith = "No printer is installed";
    PrintTextFile(path.string());

    ASSERT_EQ(fakes.box.asked.size(), 1u);
    const plat::MessageBoxRequest& box = fakes.box.asked[0];
    EXPECT_EQ(box.title, "Printing File...");
    EXPECT_EQ(box.icon, plat::vbCritical);
    EXPECT_EQ(box.text, "Error :No printer is installed");
}

}  // namespace
