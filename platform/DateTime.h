#pragma once
// A calendar date and time of day, as the programs store and format them.
#include <chrono>
#include <compare>

namespace plat {

struct DateTime {
    int year = 1899;
    int month = 12;   // 1..12
    int day = 30;     // 1..31
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;
};

// The number of a date's day, counted from 1-Jan-1970 (day 0) on the proleptic Gregorian
// calendar; month 1 to 12, year -32767 to 32767. A day past the month's end counts on into
// the next months (31-Apr is 1-May, day 0 the month's eve).
inline long long DayNumber(int year, int month, int day) {
    const std::chrono::year_month_day first{std::chrono::year{year},
                                            std::chrono::month{static_cast<unsigned>(month)}, std::chrono::day{1}};
    return (std::chrono::sys_days{first} + std::chrono::days{day - 1}).time_since_epoch().count();
}

// The date of a day number (DayNumber), at midnight; the day number's year must lie within
// -32767 to 32767.
inline DateTime DateOfDayNumber(long long dayNumber) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{dayNumber}}};
    DateTime d;
    d.year = static_cast<int>(date.year());
    d.month = static_cast<int>(static_cast<unsigned>(date.month()));
    d.day = static_cast<int>(static_cast<unsigned>(date.day()));
    d.hour = d.minute = d.second = 0;
    return d;
}

}  // namespace plat
