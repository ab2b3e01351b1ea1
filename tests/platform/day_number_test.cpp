// The calendar's day numbers, which the date formats and the converter's readers share.
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

using namespace plat;

namespace {

// A date and its day number, counted from 1970-01-01 as day 0, so earlier dates are negative.
struct DayCase {
    int year, month, day;
    long long number;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << c.year << "-" << c.month << "-" << c.day; }

using DayNumbers = skmtest::Rows;

TEST_P(DayNumbers, BothWays) {
    const auto& c = skmtest::caseOf<DayCase>();
    EXPECT_EQ(DayNumber(c.year, c.month, c.day), c.number) << c.year << "-" << c.month << "-" << c.day;
    // Runs the row the other way: the day number back to a date.
    const DateTime d = DateOfDayNumber(c.number);
    EXPECT_EQ(d.year, c.year);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.day, c.day);
    // A day number carries no time of day, so the date comes back at midnight.
    EXPECT_EQ(d.hour + d.minute + d.second, 0);
}

// 1899-12-30 is day -25569, so 1900-03-01 is -25569 + 2 + 59 = -25508, which holds only if 1900
// has no February 29; 2000 has one (11016, then 11017).
const DayCase kDayCases[] = {
    DayCase{1970, 1, 1, 0}, DayCase{1969, 12, 31, -1}, DayCase{1899, 12, 30, -25569},
    DayCase{2000, 2, 29, 11016}, DayCase{2000, 3, 1, 11017}, DayCase{1900, 3, 1, -25508},
    DayCase{100, 1, 1, -683003}, DayCase{9999, 12, 31, 2932896}, DayCase{2024, 12, 31, 20088}};

// The table lives at namespace scope because rowsOf takes no temporary.
INSTANTIATE_TEST_SUITE_P(Table, DayNumbers, skmtest::rowsOf(kDayCases));

// DayNumber takes days outside the month and counts on: day 0 is the previous month's last day,
// and day 366 of 2023 (365 days) is 2024-01-01.
TEST(DayNumbers, ADayPastTheMonthsEndCountsOn) {
    EXPECT_EQ(DayNumber(2023, 4, 31), DayNumber(2023, 5, 1));
    EXPECT_EQ(DayNumber(2023, 2, 29), DayNumber(2023, 3, 1));
    EXPECT_EQ(DayNumber(2024, 1, 0), DayNumber(2023, 12, 31));
    EXPECT_EQ(DayNumber(2023, 1, 1 + 365), DayNumber(2024, 1, 1));
}

struct CalendarCase {
    int year, month, day;
    bool valid;
};

void PrintTo(const CalendarCase& c, std::ostream* os) { *os << c.year << "-" << c.month << "-" << c.day; }

using CalendarDates = skmtest::Rows;

// IsCalendarDate rejects the dates that DayNumber counts on from: the day is checked against its
// month's length, and month 0 and month 13 are rejected.
TEST_P(CalendarDates, LeapYearsAndMonthLengths) {
    const auto& c = skmtest::caseOf<CalendarCase>();
    EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.valid) << c.year << "-" << c.month << "-" << c.day;
}

const CalendarCase kCalendarCases[] = {
    CalendarCase{2024, 2, 29, true}, CalendarCase{2023, 2, 29, false}, CalendarCase{2000, 2, 29, true},
    CalendarCase{1900, 2, 29, false}, CalendarCase{2023, 2, 28, true}, CalendarCase{2023, 4, 31, false},
    CalendarCase{2023, 4, 30, true}, CalendarCase{2023, 12, 31, true}, CalendarCase{2023, 1, 32, false},
    CalendarCase{2023, 0, 1, false}, CalendarCase{2023, 13, 1, false}, CalendarCase{2023, 1, 0, false},
    CalendarCase{2023, 1, -1, false}, CalendarCase{2023, 1, 287, false}, CalendarCase{100, 1, 1, true},
    CalendarCase{32768, 1, 1, false}};

INSTANTIATE_TEST_SUITE_P(Table, CalendarDates, skmtest::rowsOf(kCalendarCases));

}  // namespace
