/*
 * Tests for the text grammar: numbers, whole numbers, decimal commas, clock times, times of day,
 * calendar dates and fault wording. Most tests run a table of texts through one function and
 * compare what it reads, or check that it refuses. Number is held to a double's range by the value
 * the text writes, not by how many digits it uses. The date tests show which day-month-year orders
 * each reader accepts, and that impossible days are refused rather than rolled over.
 */
#include "platform/Grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace g = plat::grammar;

namespace {

// Blanks and tabs around a number are allowed, and so are a lone sign or a trailing point. A value
// too large for a double is refused ("1e400"), while one too small reads as 0 ("1e-400"). Commas,
// hex, "nan", "inf" and inner blanks are all refused.
TEST(Grammar, NumbersOfTheFilesAndNoOther) {
    struct Case {
        const char* text;
        bool number;
        double value;
        bool plain;
    };
    // "plain" is false for every exponent form even when Number accepts it; for example, "1E-05"
    // reads as 1e-5 but is not plain.
    const std::vector<Case> cases = {
        {"1.0234", true, 1.0234, true},   {" -5 ", true, -5, true},       {"\t.998\t", true, 0.998, true},
        {"5.", true, 5, true},            {"+2", true, 2, true},          {"1E-05", true, 1e-5, false},
        {"1.5e+3", true, 1500, false},    {"1e-400", true, 0, false},     {"1e400", false, 0, false},
        {"1,02", false, 0, false},        {"1,020.5", false, 0, false},   {"&H10", false, 0, false},
        {"1.0.2", false, 0, false},       {"1-2", false, 0, false},       {"5 mm", false, 0, false},
        {"", false, 0, false},            {".", false, 0, false},         {"-", false, 0, false},
        {"1e", false, 0, false},          {"1O10.0", false, 0, false},    {"0x10", false, 0, false},
        {"nan", false, 0, false},         {"inf", false, 0, false},       {"1 2", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = g::Number(c.text);
        EXPECT_EQ(v.has_value(), c.number);
        // The value is compared only when Number returned one.
        if (v) {
            EXPECT_DOUBLE_EQ(*v, c.value);
        }
        // IsPlainNumber is checked on every row, whatever Number answered.
        EXPECT_EQ(g::IsPlainNumber(c.text), c.plain);
    }
}

// A number of many digits is judged by its value, its digits and its exponent together: past
// a double either way by its exponent's sign alone, "1" and 400 zeros "e-1" (a number of 400
// digits) would read as 0. What a double holds reads, however many digits say it.
TEST(Grammar, ManyDigitsAreJudgedByTheirValue) {
    // With 400 digits the digits alone overflow, so only the exponent brings the value back: "1" +
    // zeros + "e-400" is 10^400 × 10^-400 = 1.
    const std::string zeros(400, '0');
    struct Case {
        std::string text;
        bool number;
        double value;
    };
    // "1" + zeros + "e-92" is 10^308, which a double holds, but "e-91" makes 10^309, past the
    // largest double. "0." + zeros + "1" is 10^-401 and reads as 0, as does any huge negative
    // exponent.
    const std::vector<Case> cases = {
        {"1" + zeros + "e-1", false, 0},          {"-1" + zeros + "e-1", false, 0},
        {"1" + zeros, false, 0},                   {"1" + zeros + ".5e-10", false, 0},
        {"1" + zeros + "e-400", true, 1},          {"-1" + zeros + "e-399", true, -10},
        {zeros + "1", true, 1},                    {zeros + "1e2", true, 100},
        {"0." + zeros + "1e401", true, 1},         {"0." + zeros + "25E+400", true, 0.25},
        {"0." + zeros + "1", true, 0},             {"0." + zeros + "1e-99999999999999999999", true, 0},
        {"1e99999999999999999999", false, 0},      {"1e-99999999999999999999", true, 0},
        {"0e99999999999999999999", true, 0},       {zeros + "e-1", true, 0},
        {"1" + zeros + "e-92", true, 1e308},       {"1" + zeros + "e-91", false, 0},
    };
    for (const Case& c : cases) {
        // Long texts are cut to their first and last 12 characters so that the trace of a failure
        // stays readable.
        SCOPED_TRACE(c.text.size() > 60 ? c.text.substr(0, 12) + "..." + c.text.substr(c.text.size() - 12) : c.text);
        const auto v = g::Number(c.text);
        EXPECT_EQ(v.has_value(), c.number);
        if (v && c.number) {
            EXPECT_DOUBLE_EQ(*v, c.value);
        }
    }
}

// Only an optional minus and digits are read, with leading zeros allowed, and the value must lie
// within the given bounds. "101" fails against a top of 100, and "7.0" and "7e0" fail although
// their value is whole.
TEST(Grammar, WholeNumbersAreDigitsAlone) {
    EXPECT_EQ(g::Whole(" 7 ", 0, 100), 7);
    EXPECT_EQ(g::Whole("-3", -10, 10), -3);
    EXPECT_EQ(g::Whole("007", 0, 10), 7);
    for (const char* no : {"2.6", "7.0", "7e0", "", "+", "1,0", "12x", "101", "99999999999999999999"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(g::Whole(no, 0, 100).has_value());
    }
    // 32767 is the largest signed 16-bit value, so 32768 is refused.
    EXPECT_EQ(g::Whole16("32767"), 32767);
    EXPECT_FALSE(g::Whole16("32768").has_value());
    EXPECT_FALSE(g::Digits("-1", 10).has_value());
}

// Only a single comma with digits on both sides becomes a point. Thousands separators, repeated
// commas, a comma at either end, or a letter such as O beside it leave the text unchanged.
TEST(Grammar, DecimalCommaMadeAPointOnlyWhereItIsOne) {
    EXPECT_EQ(g::WithDecimalPoint("0,9988"), "0.9988");
    EXPECT_EQ(g::WithDecimalPoint("-1,5"), "-1.5");
    for (const char* same : {"1,020.5", "1,2,3", ",5", "5,", "a,b", "1.5", "09988", "1,5.0", ",", "", "5,a", "1 ,5",
                             "1,0234e0x,", "12,O", "O,12"})
        EXPECT_EQ(g::WithDecimalPoint(same), same);
    // Appended after what a row already holds, the comma's place is the value's own.
    for (const auto& [value, turned] : std::vector<std::pair<std::string, std::string>>{
             {"250,5", "250.5"}, {" 1,5 ", " 1.5 "}, {"1,0234e0", "1.0234e0"}, {"50", "50"}, {"15,2,3", "15,2,3"}}) {
        // The row already holds commas as separators, so only the appended value is judged.
        // "15,2,3" goes in unchanged, while "250,5" becomes "250.5".
        std::string row = "1,2,";
        g::AppendWithDecimalPoint(row, value);
        EXPECT_EQ(row, "1,2," + turned) << value;
    }
}

// Hours run 0 to 23, minutes and seconds 0 to 59, and the seconds may be left out. IsClockTime
// takes the parts apart and fails on any part that is not digits.
TEST(Grammar, ClockTimes) {
    EXPECT_TRUE(g::ClockTimeOf("9:07").has_value());
    EXPECT_EQ(g::ClockTimeOf("23:59:59")->second, 59);
    for (const char* no : {"24:00", "12:60", "12:30:60", "27:75", "12", "12:30:", "a:00", "12:-1", "1.5:00"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(g::ClockTimeOf(no).has_value());
    }
    EXPECT_TRUE(g::IsClockTime("12", "30"));
    EXPECT_FALSE(g::IsClockTime("12", "30", "x"));
}

// The one reading of a time of day on either clock: with "AM" or "PM" the hour is 1 to 12.
TEST(Grammar, TimesOfDayOnEitherClock) {
    // "12 AM" is hour 0, "12 PM" is hour 12 and "5 PM" is hour 17. The suffix matches in any case,
    // with or without a blank before it.
    const struct {
        const char* text;
        int hour, minute, second;
    } times[] = {{"9:07", 9, 7, 0},          {"23:59:59", 23, 59, 59}, {"12:00 AM", 0, 0, 0}, {"12:05 PM", 12, 5, 0},
                 {"5:30:05 PM", 17, 30, 5},   {"5:30:05pm", 17, 30, 5}, {" 1:00 am ", 1, 0, 0}, {"11:59:59 PM", 23, 59, 59}};
    for (const auto& t : times) {
        SCOPED_TRACE(t.text);
        const auto read = g::TimeOfDay(t.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->hour, t.hour);
        EXPECT_EQ(read->minute, t.minute);
        EXPECT_EQ(read->second, t.second);
    }
    // An hour of 13 or more, or of 0, with AM or PM is refused, as are three-digit parts such as
    // "009" and a suffix with no time.
    for (const char* no : {"17:30:05 PM", "0:30:05 AM", "13:00 am", "25:30:05", "24:00", "12:60 PM", "009:07",
                           "9:007", "PM", "9 PM", "9:30 XM", "", "12:30:"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(g::TimeOfDay(no).has_value());
    }
}

// Two-digit years are widened (9 becomes 2009, 45 becomes 1945), and a day the month lacks is
// refused, never moved into the next month.
TEST(Grammar, CalendarDatesAreNeverRolledOver) {
    EXPECT_EQ(g::CalendarDate(9, 3, 24)->year, 2009);
    EXPECT_EQ(g::CalendarDate(45, 3, 24)->year, 1945);
    EXPECT_TRUE(g::CalendarDate(2024, 2, 29).has_value());
    EXPECT_FALSE(g::CalendarDate(2023, 2, 29).has_value());
    EXPECT_FALSE(g::CalendarDate(2024, 13, 1).has_value());
    EXPECT_FALSE(g::CalendarDate(2024, 4, 31).has_value());
    EXPECT_FALSE(g::CalendarDate("2024", "1x", "1").has_value());
}

// The given order decides which part is the day. Parts may be split by a dot, slash, dash or
// blank, or written as six digits; the month may be a short English name with an optional dot.
// "24/03/2009" fails as month-first because 24 is no month.
TEST(Grammar, DatesInTheirOrder) {
    using O = g::DateOrder;
    const auto d = g::DateInOrder("24.03.2009", O::DayMonthYear);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->month, 3);
    EXPECT_EQ(g::DateInOrder("03/24/09", O::MonthDayYear)->day, 24);
    EXPECT_EQ(g::DateInOrder("2009-03-24", O::YearMonthDay)->day, 24);
    EXPECT_EQ(g::DateInOrder("090324", O::YearMonthDay)->day, 24);
    EXPECT_EQ(g::DateInOrder("24-Mar-2009", O::DayMonthYear)->month, 3);
    EXPECT_EQ(g::DateInOrder(" 4/ 3/2009", O::DayMonthYear)->month, 3);  // blanks around a part
    EXPECT_EQ(g::DateInOrder("12 Mar. 2003", O::DayMonthYear)->day, 12);
    EXPECT_FALSE(g::DateInOrder("24/03/2009", O::MonthDayYear).has_value());
    EXPECT_FALSE(g::DateInOrder("031345", O::YearMonthDay).has_value());
}

// Any order a device might write is accepted, but a foreign month name, a comma separator, a
// letter O in place of a zero, or a missing or extra part is not.
TEST(Grammar, ADayNamedInAnyOrderADeviceWrites) {
    for (const char* day : {"24/03/2009", "24.03.2009", "2009/03/24", "20090324", "12 May 2003", "29/02/2024",
                            "3/24/2009", "24-Mar-2009", "2009-03-24", "May 12, 2003", "12-SEPT-2003", "24.03.09",
                            "12/ 5/2003", "12 Mar. 2003"}) {
        SCOPED_TRACE(day);
        EXPECT_TRUE(g::NamesADay(day));
    }
    for (const char* no : {"45/13/2009", "2009-13-45", "29/02/2023", "20091345", "", "yesterday", "12 Mai 2003",
                           "24/03", "24/03/2009/1", "2400324", "24/O3/2009", "24,03,2009"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(g::NamesADay(no));
    }
}

// Month-first with a slash or dash, day-month-name-year and year-month-day are read. Day-first,
// dotted and eight-digit forms are refused. "7" widens to 2007, "123" stays year 123, and "0024"
// is refused.
TEST(Grammar, TheProgramsOwnShortDates) {
    struct Case {
        const char* text;
        int year, month, day;  // 0: no date
    };
    for (const Case& c : std::vector<Case>{{"3/24/2009", 2009, 3, 24},
                                           {" 03/05/7 ", 2007, 3, 5},
                                           {"24-Mar-2009", 2009, 3, 24},
                                           {"5-sept-1998", 1998, 9, 5},
                                           {"2009-03-24", 2009, 3, 24},
                                           {"3-24-2009", 2009, 3, 24},
                                           {"1/1/123", 123, 1, 1},
                                           {"24/3/2009", 0, 0, 0},
                                           {"2/29/2023", 0, 0, 0},
                                           {"24.03.2009", 0, 0, 0},
                                           {"20090324", 0, 0, 0},
                                           {"1/1/0024", 0, 0, 0},
                                           {"3/24/2009 10:00", 0, 0, 0},
                                           {"Mar 24, 2009", 0, 0, 0}}) {
        SCOPED_TRACE(c.text);
        const auto d = g::ShortDate(c.text);
        ASSERT_EQ(d.has_value(), c.year != 0);
        if (d) {
            EXPECT_EQ(d->year, c.year);
            EXPECT_EQ(d->month, c.month);
            EXPECT_EQ(d->day, c.day);
        }
    }
}

// Fault trims the text and quotes it, and Quoted keeps 40 of 45 characters and adds "...".
TEST(Grammar, OneWordingOfAFault) {
    EXPECT_EQ(g::Fault("the load", " 1O10.0 ", g::kNotANumber), "the load \"1O10.0\" is not one number");
    EXPECT_EQ(g::Quoted(std::string(45, 'x')), "\"" + std::string(40, 'x') + "...\"");
}

}  // namespace
