// The classic BASIC conversions and Format patterns, case by case.
#include "platform/Format.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace plat;

namespace {

struct NumCase {
    double value;
    const char* pattern;
    const char* expected;
};

void PrintTo(const NumCase& c, std::ostream* os) { *os << c.value << " as \"" << c.pattern << "\""; }

using FormatNumber = skmtest::Rows;

TEST_P(FormatNumber, Pattern) {
    const auto& c = skmtest::caseOf<NumCase>();
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " with \"" << c.pattern << "\"";
}

const NumCase kFormatNumberTableCases[] = {
    // Fixed decimals; halves away from zero on the 15-digit decimal form.
    NumCase{7, "0", "7"}, NumCase{2.5, "0", "3"}, NumCase{-2.5, "0", "-3"}, NumCase{0.4, "0", "0"},
    NumCase{3.14159, "0.0", "3.1"}, NumCase{2.675, "0.00", "2.68"}, NumCase{1.005, "0.00", "1.01"},
    NumCase{0.125, "0.00", "0.13"}, NumCase{1.0005, "0.000", "1.001"}, NumCase{12.34567, "0.0000", "12.3457"},
    NumCase{0.5, "0.000", "0.500"}, NumCase{9.9999, "0.000", "10.000"}, NumCase{-1.5, "0.00", "-1.50"},
    NumCase{1234567.891, "0.00", "1234567.89"},
    // The classic Format keeps the minus of a negative value that rounds to zero.
    NumCase{-0.001, "0.00", "-0.00"}, NumCase{-0.4, "0", "-0"}, NumCase{-0.0, "0.00", "0.00"},
    // "#" digits shown only when significant.
    NumCase{0.123, "#0.000", "0.123"}, NumCase{12.3456, "#0.000", "12.346"}, NumCase{5, "#0.00", "5.00"},
    NumCase{0.05, "#0.0000", "0.0500"}, NumCase{7, "#0", "7"}, NumCase{7, "##0", "7"}, NumCase{123, "##0.0", "123.0"},
    NumCase{0.25, "##0.0", "0.3"}, NumCase{0, "#", ""}, NumCase{0.4, "#", ""}, NumCase{5, "#", "5"},
    NumCase{1.5, "#0.000#", "1.500"}, NumCase{1.23456, "#0.000#", "1.2346"}, NumCase{1.23451, "#0.000#", "1.2345"},
    NumCase{1.0, "0.0##", "1.0"}, NumCase{1.25, "0.0##", "1.25"}, NumCase{1.2345, "0.0##", "1.235"},
    NumCase{0.5, "#0.0#", "0.5"},
    // Leading zeros.
    NumCase{5, "000", "005"}, NumCase{1234, "000", "1234"}, NumCase{5, "00", "05"}, NumCase{7.25, "000.0", "007.3"},
    NumCase{3.14159, "00.00", "03.14"},
    // Thousands separators and scaling commas.
    NumCase{1234.56, "#,##0.0", "1,234.6"}, NumCase{1234567, "#,##0", "1,234,567"}, NumCase{999.5, "#,##0", "1,000"},
    NumCase{12, "#,##0", "12"}, NumCase{0, "#,##0", "0"}, NumCase{-1234.5, "#,##0", "-1,235"},
    NumCase{1234.5678, "#,##0.00#", "1,234.568"}, NumCase{1234.5, "#,##0.00#", "1,234.50"},
    NumCase{1234.5, "#,##0.00", "1,234.50"}, NumCase{24000, "#00,000", "24,000"}, NumCase{950, "#00,000", "00,950"},
    NumCase{1234.5, "#,000", "1,235"}, NumCase{12, "#,000", "012"}, NumCase{40.2, "##,000", "040"},
    NumCase{0, "##,###", ""}, NumCase{0.3, "##,###", ""}, NumCase{12345, "##,###", "12,345"}, NumCase{7, "##,##0", "7"},
    NumCase{1234.56, "0,000.0", "1,234.6"}, NumCase{1234.56, "#,000.0", "1,234.6"}, NumCase{1234567, "#,##0,", "1,235"},
    // Literal characters and blanks pass through.
    NumCase{7, "##,##0 ", "7 "}, NumCase{7, "##,##0  ", "7  "}, NumCase{5, "# ", "5 "}, NumCase{5, " #    ", " 5    "},
    NumCase{5, "    #  ", "    5  "}, NumCase{3.5, "0.0 kN", "3.5 kN"}, NumCase{3.5, "\\#0.0", "#3.5"},
    NumCase{3.5, "\"x=\"0.0", "x=3.5"}, NumCase{12345, "00-000", "12-345"}, NumCase{42, " 00", " 42"},
    // Scientific.
    NumCase{12345.678, "0.0000E+00", "1.2346E+04"}, NumCase{0.5, "0.00E+00", "5.00E-01"},
    NumCase{0.000123456, "0.000E+00", "1.235E-04"}, NumCase{-0.000123456, "0.000E+00", "-1.235E-04"},
    NumCase{9.9999, "0.00E+00", "1.00E+01"}, NumCase{0, "0.00E+00", "0.00E+00"}, NumCase{1e100, "0.0E+00", "1.0E+100"},
    NumCase{123456.7, "0.00000E+00", "1.23457E+05"}, NumCase{1.5e-7, "0.0000000E+00", "1.5000000E-07"},
    NumCase{1234, "0.00E-00", "1.23E03"}, NumCase{0.01234, "0.00E-00", "1.23E-02"}, NumCase{1234, "0.00e+00", "1.23e+03"},
    NumCase{12345, "00.0E+00", "12.3E+03"},
    // The report pictures: a two-digit mantissa, leading "#" places only when significant.
    NumCase{1234.5, "##.00000e+00", "12.34500e+02"}, NumCase{0.5, "##.00000e+00", "50.00000e-02"},
    NumCase{0, "##.00000e+00", ".00000e+00"}, NumCase{72.5, "##0.0", "72.5"}, NumCase{-0.0012, "#0.000000", "-0.001200"},
    NumCase{9.999, "00.00", "10.00"}, NumCase{999.96, "000.0", "1000.0"}, NumCase{1234.5, "0,000.0", "1,234.5"},
    NumCase{12345.6, "#,000.0", "12,345.6"}, NumCase{950, "#,000.0", "950.0"}, NumCase{5, "000.0", "005.0"},
    // Percent and sections.
    NumCase{0.0123, "Percent", "1.23%"}, NumCase{0.5, "0%", "50%"}, NumCase{1234.5, "Standard", "1,234.50"},
    NumCase{2.345, "Fixed", "2.35"}, NumCase{-5, "0.0;(0.0)", "(5.0)"}, NumCase{5, "0.0;(0.0)", "5.0"},
    NumCase{0, "0.0;(0.0);\"zero\"", "zero"},
    // No pattern: the general conversion.
    NumCase{0.1, "", "0.1"}, NumCase{-2.5, "", "-2.5"}, NumCase{123456789, "General Number", "123456789"}
};

INSTANTIATE_TEST_SUITE_P(Table, FormatNumber, skmtest::rowsOf(kFormatNumberTableCases));

// A difference that rounds to zero at the pattern's digits has no sign; any other keeps
// Format's text, its sign included.
TEST(FormatDifference, ZeroAtThePatternsDigitsHasNoSign) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {-0.00004, "0.0000", "0.0000"},       {-0.0, "0.0000", "0.0000"},
        {0.00004, "0.0000", "0.0000"},        {-0.00005, "0.0000", "-0.0001"},
        {-0.004, "0.0000", "-0.0040"},        {-0.00004, "Percent", "0.00%"},
        {-0.00006, "Percent", "-0.01%"},      {-0.0004, "0.0%", "0.0%"},
        {-0.0006, "0.0%", "-0.1%"},           {-0.00004, "#0.0000", "0.0000"},
        {-1e-9, "0.0000E+00", "-1.0000E-09"}, {-12.5, "#0.0", "-12.5"},
        {-0.04, "0", "0"},
        // The patterns of the pages' signed boxes and report lines.
        {-0.00004, "+#0.0000", "+0.0000"},    {-0.00004, " #0.0000", " 0.0000"},
        {-0.4, "#,##0", "0"},                 {-0.04, "#,##0.0", "0.0"},
        {-0.0000004, "#0.000000", "0.000000"}, {-0.04, "##0.0", "0.0"},
        {-1.2, "+#0.0000", "-+1.2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(plat::FormatDifference(c.value, c.pattern), c.text);
    }
}

TEST(FormatNumber, NotFiniteValues) {
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), "0.00"), "NaN");
    EXPECT_EQ(Format(-std::numeric_limits<double>::infinity(), "0.00"), "-Inf");
}

// Patterns are worked out once and kept: a file formatting with many patterns (more than
// are kept) and then the first ones again gets every number right each time.
TEST(FormatNumber, ManyPatternsInTurnEachKeepTheirOwnForm) {
    for (int round = 0; round < 2; ++round) {
        for (int places = 0; places < 300; ++places) {
            const std::string pattern = "0." + std::string(static_cast<std::size_t>(places % 12 + 1), '0') +
                                        std::string(static_cast<std::size_t>(places / 12), '#');
            const std::string shown = Format(2.5, pattern);
            ASSERT_EQ(shown, "2." + std::string(1, '5') + std::string(static_cast<std::size_t>(places % 12), '0'))
                << pattern << " in round " << round;
        }
        EXPECT_EQ(Format(-1234.5678, "#,##0.00;(#,##0.00)"), "(1,234.57)");
        EXPECT_EQ(Format(0.012345, "0.0000E+00"), "1.2345E-02");
    }
}

// A drop file's samples go the short way ("0.0000E+00"); with an empty second section the
// same pattern goes the general way. Both give the same text for every value.
// Values that a sample's scientific form rounds, carries, pads or writes with three
// exponent digits, and a spread of ordinary ones.
std::vector<double> scientificSampleValues() {
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 9.99995, 9.99994999, 0.000123455, -0.000123445, 1e-5, 99999.5,
                                  123456789012345.0, 1e100, -2.5e-100, 0.99999999, 4.999995e7, 1.00005, 1.000049999,
                                  9.99999999999999e-5, 4.9e-324, -1.7976931348623157e308, 0.5, 95.0};
    for (int k = 0; k < 400; ++k) values.push_back(std::sin(k * 1.7) * std::pow(10.0, k % 17 - 8));
    // Any double: bit patterns of a fixed sequence, the ones that are no numbers left out.
    std::uint64_t bits = 88172645463325252ull;
    while (values.size() < 3000) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    return values;
}

TEST(FormatNumber, ScientificSamplesTheShortWayAsTheGeneralWay) {
    const std::vector<double> values = scientificSampleValues();
    for (const char* pattern : {"0.0000E+00", "0.0000000E+00", "0.0E+00", "0.00000000000000000000E+00"}) {
        const std::string general = std::string(pattern) + ";";
        for (const double v : values) EXPECT_EQ(Format(v, pattern), Format(v, general)) << v << " with " << pattern;
    }
    EXPECT_EQ(Format(0.012345, "0.0000E+00"), "1.2345E-02");
    EXPECT_EQ(Format(-99999.5, "0.0000E+00"), "-1.0000E+05");
    EXPECT_EQ(Format(0, "0.0000000E+00"), "0.0000000E+00");
}

TEST(FormatNumber, TextPatternsOnNumbersAndTexts) {
    EXPECT_EQ(Format(42, "@@@@@@@@"), "      42");
    EXPECT_EQ(FormatText("SN123", "@@@@@@@@"), "   SN123");
    EXPECT_EQ(FormatText("SERIAL123456", "@@@@@@@@"), "SERIAL123456");  // longer texts kept whole
    EXPECT_EQ(FormatText("ab", "&&&&"), "ab");
    EXPECT_EQ(FormatText("ab", "!@@@@"), "ab  ");
    EXPECT_EQ(FormatText("ab", ">@@@"), " AB");
}

struct DateCase {
    DateTime value;
    const char* pattern;
    const char* expected;
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << "\"" << c.pattern << "\" giving \"" << c.expected << "\""; }

using FormatDate = skmtest::Rows;

TEST_P(FormatDate, Pattern) {
    const auto& c = skmtest::caseOf<DateCase>();
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.pattern;
}

const DateTime kMar5{2005, 3, 5, 14, 7, 9};
const DateTime kMorning{2008, 1, 15, 0, 5, 0};

const DateCase kFormatDateCases[] = {
    DateCase{kMar5, "dd-mmm-yyyy", "05-Mar-2005"}, DateCase{kMar5, "mm-dd-yyyy", "03-05-2005"},
    DateCase{kMar5, "dd-mm-yyyy", "05-03-2005"}, DateCase{kMar5, "yyyymmdd", "20050305"},
    DateCase{kMar5, "hh:nn", "14:07"}, DateCase{kMar5, "hh:nn:ss", "14:07:09"}, DateCase{kMar5, "hh:mm:ss", "14:07:09"},
    DateCase{kMar5, "hh:mm", "14:07"}, DateCase{kMar5, "mmm", "Mar"}, DateCase{kMar5, "mmmm", "March"},
    DateCase{kMar5, "d", "5"}, DateCase{kMar5, "dd", "05"}, DateCase{kMar5, "m/d/yyyy", "3/5/2005"},
    DateCase{kMar5, "yyyy", "2005"}, DateCase{kMar5, "nn", "07"}, DateCase{kMar5, "hh", "14"},
    DateCase{kMar5, " dd-mmm-yyyy", " 05-Mar-2005"}, DateCase{kMar5, "d-mmm-yyyy", "5-Mar-2005"},
    DateCase{kMar5, "ddd dddd", "Sat Saturday"}, DateCase{kMar5, "DD-MMM-YYYY", "05-Mar-2005"},
    DateCase{kMar5, "h:nn AM/PM", "2:07 PM"}, DateCase{kMorning, "h:nn am/pm", "12:05 am"},
    DateCase{kMorning, "yy", "08"}, DateCase{kMar5, "Short Date", "3/5/2005"},
    DateCase{kMar5, "", "3/5/2005 2:07:09 PM"}, DateCase{kMar5, "\"day\" d", "day 5"}};

INSTANTIATE_TEST_SUITE_P(Table, FormatDate, skmtest::rowsOf(kFormatDateCases));

TEST(FormatDate, NumberWithDatePatternIsASerialDay) {
    EXPECT_EQ(Format(38416.0, "dd-mmm-yyyy"), "05-Mar-2005");
    EXPECT_EQ(Format(1e12, "N/A"), "N/A");  // no date that far: the text as it stands
}

TEST(FormatDate, MonthNames) {
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12, true), "Dec");
    EXPECT_THROW(MonthName(13), std::invalid_argument);
    EXPECT_THROW(Format(DateTime{2005, 0, 1}, "mmm"), std::invalid_argument);
}

// CStr: 15 significant digits, shortest form. Exponent form when the decimal exponent is
// 15 or more (1E+15 and up) or below -4 (under 0.0001), with at least two exponent digits.
struct StrCase {
    double value;
    const char* cstr;
};

void PrintTo(const StrCase& c, std::ostream* os) { *os << "\"" << c.cstr << "\""; }

using CStrTable = skmtest::Rows;

TEST_P(CStrTable, Converts) {
    EXPECT_EQ(CStr(skmtest::caseOf<StrCase>().value), skmtest::caseOf<StrCase>().cstr);
}

const StrCase kCStrTableCases[] = {
    StrCase{0, "0"}, StrCase{-0.0, "0"}, StrCase{0.5, "0.5"}, StrCase{-0.5, "-0.5"}, StrCase{1, "1"},
    StrCase{100, "100"}, StrCase{1.5, "1.5"}, StrCase{0.1 + 0.2, "0.3"}, StrCase{1.0 / 3, "0.333333333333333"},
    StrCase{2.0 / 3, "0.666666666666667"}, StrCase{123456789012345.0, "123456789012345"},
    StrCase{999999999999999.0, "999999999999999"}, StrCase{1e15, "1E+15"}, StrCase{1.5e16, "1.5E+16"},
    StrCase{1e20, "1E+20"}, StrCase{0.0001, "0.0001"}, StrCase{0.00012, "0.00012"}, StrCase{0.00001, "1E-05"},
    StrCase{1.5e-7, "1.5E-07"}, StrCase{-2.5e-10, "-2.5E-10"}, StrCase{1e-300, "1E-300"},
    StrCase{12345.6789, "12345.6789"}, StrCase{9.87654321098765432, "9.87654321098765"}};

INSTANTIATE_TEST_SUITE_P(Table, CStrTable, skmtest::rowsOf(kCStrTableCases));

TEST(CStrSingle, SevenDigitsOfTheSingleValue) {
    const std::pair<double, std::string> cases[] = {
        {1.000, "1"},          {0.98765432, "0.9876543"}, {1.002, "1.002"},        {1.01, "1.01"},
        {-0.5, "-0.5"},        {0, "0"},                 {1234567, "1234567"},     {12345678, "1.234568E+07"},
        {0.012345678, "0.01234568"}, {0.00001, "1E-05"}, {3.4e38, "3.4E+38"},     {1.0 / 3, "0.3333333"},
        {16777217, "1.677722E+07"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(CStrSingle(in), out) << in;
    EXPECT_THROW(CStrSingle(1e39), OverflowError);
}

TEST(CStr, IntegersAndStr) {
    EXPECT_EQ(CStr(42LL), "42");
    EXPECT_EQ(CStr(-7LL), "-7");
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(0.5), " 0.5");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(CStr(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(CInt, HalfToEvenAndRange) {
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.6, 3},
        {32767, 32767}, {-32768, -32768}, {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(CInt(c.in), c.out) << c.in;
    for (double bad : {32767.5, 32768.0, -32768.6, -40000.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()})
        EXPECT_THROW(CInt(bad), OverflowError) << bad;
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(CLng(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(CLng(100000.5), 100000);
    EXPECT_THROW(CLng(2147483647.5), OverflowError);
    EXPECT_THROW(CLng(-3e9), OverflowError);
}

TEST(CDbl, ReadsNumbersAndRejectsTheRest) {
    const struct { const char* in; double out; } good[] = {
        {"1.5", 1.5}, {"  -2.25  ", -2.25}, {"+3", 3}, {".5", 0.5}, {"-.5", -0.5}, {"5.", 5}, {"1e3", 1000},
        {"1.5E-2", 0.015}, {"2D2", 200}, {"1,234.5", 1234.5}, {"\t7\t", 7}, {"&H10", 16}, {"&HFFFF", -1},
        {"&O17", 15}, {"1e-400", 0},
    };
    for (const auto& c : good) EXPECT_DOUBLE_EQ(CDbl(c.in), c.out) << c.in;
    for (const char* bad : {"", "   ", "abc", "1.2.3", "12abc", "1 2", "e5", "1e", "--1", ",5", "5,", ".", "-", "&H", "&HG"})
        EXPECT_THROW(CDbl(bad), TypeMismatchError) << '"' << bad << '"';
    EXPECT_THROW(CDbl("1e400"), OverflowError);
    EXPECT_EQ(CInt(std::string_view(" 2.5 ")), 2);
    EXPECT_EQ(CInt(std::string_view("-7")), -7);
    EXPECT_THROW(CInt(std::string_view("40000")), OverflowError);
    EXPECT_THROW(CInt(std::string_view("x")), TypeMismatchError);
    EXPECT_EQ(CLng(std::string_view("100000")), 100000);
    EXPECT_TRUE(IsNumeric(" 12.5 "));
    EXPECT_FALSE(IsNumeric("12a"));
    EXPECT_FALSE(IsNumeric(""));
    // Past a Double: no conversion takes it, so it is no number; a magnitude too small reads as 0.
    for (const char* huge : {"1e400", "-1E+999", "1e309", "&H1FFFFFFFF"}) EXPECT_FALSE(IsNumeric(huge)) << huge;
    EXPECT_TRUE(IsNumeric("1e-400"));
    EXPECT_TRUE(IsNumeric("1.7976931348623157e308"));
}

TEST(Val, ReadsTheNumericPrefix) {
    const struct { const char* in; double out; } cases[] = {
        {"12abc", 12}, {"", 0}, {" 1 2", 12}, {"abc", 0}, {"-3.5x", -3.5}, {"1e3", 1000}, {"1e", 1},
        {"1e+", 1}, {"  .5", 0.5}, {"&H10", 16}, {"&O10", 8}, {"1,234", 1}, {"12.5.6", 12.5}, {"\t-\t4", -4},
        {"+", 0}, {"2.5D1", 25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << '"' << c.in << '"';
    EXPECT_THROW(Val("1e999"), OverflowError);
}

// Round: halves to even, judged on the value's 15-digit decimal form (2.675 is a half).
TEST(Round, HalfToEven) {
    const struct { double in; int digits; double out; } cases[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {0.5, 0, 0}, {1.5, 0, 2}, {2.51, 0, 3},
        {0.125, 2, 0.12}, {0.135, 2, 0.14}, {2.675, 2, 2.68}, {2.665, 2, 2.66}, {1.23456, 3, 1.235},
        {-1.23456, 3, -1.235}, {1234.5678, 1, 1234.6}, {0.0004, 3, 0}, {7, 2, 7}, {99.95, 1, 100.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Round(c.in, c.digits), c.out) << c.in << " to " << c.digits;
    EXPECT_THROW(Round(1.5, -1), std::invalid_argument);
}

// A value with nothing to round comes back bit for bit, also past 15 significant digits.
TEST(Round, NothingToRoundLeavesTheValueAlone) {
    const struct { double in; int digits; } cases[] = {
        {9007199254740992.0, 0}, {9007199254740993.0 + 2, 0}, {123456789012345678.0, 2},
        {0.30000000000000004, 17}, {0.30000000000000004, 20}, {0.1, 1}, {-1e-300, 400}, {1e308, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Round(c.in, c.digits), c.in) << c.in << " to " << c.digits;
    EXPECT_EQ(Round(0.30000000000000004, 16), 0.3);
}

// The calendar dates of files and boxes, a time after them allowed; a clock time alone is
// read by the reader of times, as that time of day 0, and neither reads the other's kind.
TEST(ParseCalendarDate, AcceptedForms) {
    const struct { const char* in; DateTime out; } cases[] = {
        {"3/5/2005", {2005, 3, 5}},
        {"12/31/1999", {1999, 12, 31}},
        {"05-Mar-2005", {2005, 3, 5}},
        {"5-mar-2005", {2005, 3, 5}},
        {"05-March-2005", {2005, 3, 5}},
        {"2005-03-05", {2005, 3, 5}},
        {"03-05-2005", {2005, 3, 5}},
        {"2/29/2004", {2004, 2, 29}},
        {" 3/5/2005 ", {2005, 3, 5}},
        {"3/5/05", {2005, 3, 5}},
        {"3/5/99", {1999, 3, 5}},
        {"05-Mar-2005 14:30", {2005, 3, 5, 14, 30, 0}},
        {"2005-03-05 14:30:15", {2005, 3, 5, 14, 30, 15}},
        {"3/5/2005 2:30 PM", {2005, 3, 5, 14, 30, 0}},
        {"3/5/2005 12:00 AM", {2005, 3, 5, 0, 0, 0}},
        {"14:30", {1899, 12, 30, 14, 30, 0}},
    };
    for (const auto& c : cases) {
        const bool time = c.out.year == 1899;
        const auto d = time ? ParseClockTime(c.in) : ParseCalendarDate(c.in);
        ASSERT_TRUE(d.has_value()) << c.in;
        EXPECT_EQ(*d, c.out) << c.in;
        EXPECT_FALSE((time ? ParseCalendarDate(c.in) : ParseClockTime(c.in)).has_value()) << c.in;
    }
}

TEST(ParseCalendarDate, RejectsInvalidDates) {
    for (const char* bad : {"", "abc", "2/30/2005", "2/29/2005", "13/1/2005", "0/1/2005", "1/0/2005", "31-Apr-2005",
                            "05-Foo-2005", "2005-13-01", "3/5", "3/5/2005 25:00", "3/5/2005 10:60", "3/5/2005 17:30 PM", "3/5/2005 0:30 AM", "3/5/2005 x",
                            "1/2/3/4", "3/5/20055", "--", "5-Mar-"})
        EXPECT_FALSE(ParseCalendarDate(bad).has_value()) << '"' << bad << '"';
    for (const char* bad : {"25:00", "10:60", "17:30 PM", "0:30 AM", "14:30 x", "14:30 3/5/2005"})
        EXPECT_FALSE(ParseClockTime(bad).has_value()) << '"' << bad << '"';
    EXPECT_TRUE(ParseCalendarDate("05-Mar-2005").has_value());
    EXPECT_FALSE(ParseCalendarDate("yesterday").has_value());
}

TEST(Serial, DayZeroAndRoundTrips) {
    EXPECT_DOUBLE_EQ(ToSerial(DateTime{1899, 12, 30}), 0.0);
    EXPECT_DOUBLE_EQ(ToSerial(DateTime{1900, 1, 1}), 2.0);
    EXPECT_DOUBLE_EQ(ToSerial(DateTime{2005, 3, 5}), 38416.0);
    EXPECT_DOUBLE_EQ(ToSerial(DateTime{2005, 3, 5, 12, 0, 0}), 38416.5);
    EXPECT_DOUBLE_EQ(ToSerial(DateTime{1899, 12, 29, 6, 0, 0}), -1.25);
    EXPECT_EQ(FromSerial(-1.25), (DateTime{1899, 12, 29, 6, 0, 0}));
    EXPECT_EQ(FromSerial(38416.75), (DateTime{2005, 3, 5, 18, 0, 0}));
    EXPECT_EQ(FromSerial(0.99999999), (DateTime{1899, 12, 31, 0, 0, 0}));  // rounds to the next day
    for (const DateTime& d : {DateTime{2000, 2, 29, 23, 59, 59}, DateTime{1900, 3, 1}, DateTime{9999, 12, 31, 1, 2, 3},
                              DateTime{100, 1, 1}})
        EXPECT_EQ(FromSerial(ToSerial(d)), d);
    EXPECT_THROW(FromSerial(3e6), OverflowError);
    EXPECT_THROW(FromSerial(std::nan("")), OverflowError);
    EXPECT_EQ(FormatShortDate(DateTime{2005, 3, 5}), "3/5/2005");
}

}  // namespace

// The classic Print form of numbers in text files: a sign place, no 0 before the point
// below 1, one blank after; tabs and print zones of 14 columns.
TEST(PrintNumber, SignPlaceNoLeadingZeroTrailingBlank) {
    const std::pair<double, const char*> cases[] = {
        {0.5, " .5 "},       {-0.5, "-.5 "},        {2, " 2 "},        {-2, "-2 "},
        {0, " 0 "},          {12.34, " 12.34 "},    {4.5E-05, " 4.5E-05 "}, {-1.25E+20, "-1.25E+20 "},
        {1.0 / 3, " .333333333333333 "},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(plat::PrintNumber(value), expected) << value;
}

// A drop file's rows put the scientific form of a sample straight into the line: the
// same text as Format's, for every number of decimals (the short way up to a few dozen,
// Format itself beyond) and for the values that are no numbers.
TEST(PrintLine, ScientificIsFormatsText) {
    std::vector<double> values = scientificSampleValues();
    values.insert(values.end(), {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()});
    for (const int decimals : {1, 4, 7, 14, 15, 20, 39, 40, 41, 60}) {
        const std::string pattern = "0." + std::string(static_cast<std::size_t>(decimals), '0') + "E+00";
        for (const double v : values) {
            plat::PrintLine l;
            l.text("x").scientific(v, decimals).text(",");
            EXPECT_EQ(l.str(), "x" + Format(v, pattern) + ",") << v << " with " << decimals;
        }
    }
    plat::PrintLine l;
    EXPECT_EQ(l.scientific(0.5, 0).str(), Format(0.5, "0.E+00"));
}

// Lines printed one after another: each line's columns count from its own start.
TEST(PrintLine, EndLineStartsTheColumnsAgain) {
    plat::PrintLine l(std::string("left over from the file before"));
    l.text("Sample,").tab(10).text("Time,").endLine();
    l.text("1,").tab(9).text("x").endLine();
    l.text("123456789").tab(5).text("y").zone().text("z");
    EXPECT_EQ(l.take(), "Sample,  Time,\r\n1,      x\r\n123456789\r\n    y         z");
    EXPECT_EQ(l.str(), "");
}

TEST(PrintLine, TabsAndZones) {
    plat::PrintLine tabs;
    tabs.text("1,").tab(9).text("x").tab(9).text("y");
    EXPECT_EQ(tabs.str(), "1,      x\r\n        y") << "a column already passed goes on on a new line";

    // After a number the next item starts at the first zone start at or after the column
    // that follows the number's trailing blank.
    const std::pair<const char*, const char*> zones[] = {
        {"", ""},                          // column 1 is a zone start
        {"B(g) =  .01 ", "  "},            // next column 13: zone 15
        {"12345678901234", ""},            // next column 15 is a zone start
        {"123456789012345", "             "},  // next column 16: zone 29
    };
    for (const auto& [before, pad] : zones) {
        plat::PrintLine l;
        l.text(before).zone().text("|");
        EXPECT_EQ(l.str(), std::string(before) + pad + "|") << before;
    }
}
