#pragma once
// A calendar date and time of day, as the programs store, format, read and count them, in
// the C locale whatever the user's locale, with English month names.
#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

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

// True when the year, month (1 to 12) and day name a day of the proleptic Gregorian
// calendar (the 29th of February in leap years only); year -32767 to 32767.
inline bool IsCalendarDate(int year, int month, int day) {
    if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

// Format(date, pattern): "dd-mmm-yyyy", "mm-dd-yyyy", "yyyymmdd", "hh:nn", "hh:nn:ss",
// "hh:mm:ss" ("mm" after "hh" means minutes), the named formats ("Short Date", "Long Time",
// ...); an empty pattern is the general date.
std::string Format(const DateTime& value, std::string_view pattern);
std::string FormatShortDate(const DateTime& d);  // m/d/yyyy
// The two readers of the dates and times of files and boxes, each of its own kind, so that a
// time in a date's place is not the day 30-Dec-1899, nor a date in a time's place midnight:
// a calendar date "m/d/yyyy", "dd-mmm-yyyy", "yyyy-mm-dd" (a time "hh:nn[:ss]", "AM" or "PM"
// after it allowed), never a time alone; and a clock time alone ("hh:nn[:ss]", "AM" or "PM"
// after it), never a date, read as that time of day 0 (30-Dec-1899). There is no reader of
// either kind: a text read as a date is read by the first.
std::optional<DateTime> ParseCalendarDate(std::string_view text);
std::optional<DateTime> ParseClockTime(std::string_view text);
// Serial day numbers as the classic Date type keeps them (days since 30-Dec-1899 + fraction).
// FromSerial throws OverflowError (platform/ClassicErrors.h) outside 1-Jan-100 to 31-Dec-9999.
double ToSerial(const DateTime& d);
DateTime FromSerial(double serial);
std::string MonthName(int month, bool abbreviate = false);  // "January" / "Jan"

}  // namespace plat
