#pragma once
// The grammar of every value the two programs read from a file: a number, a whole number, a
// calendar date and a clock time, each written once here with the one wording of its fault.
// Every reader of a file reads its values through these, in the C locale whatever the
// user's locale, with no digit loop, date parser or number check of its own. (What an
// operator types into a box is read by the classic conversions of platform/Format.h.)
//
// A value of another grammar is no value here: a decimal comma ("1,02"), a thousands
// separator ("1,020.5"), a hexadecimal "&H10", a unit ("5 mm"), a second point or a sign
// inside the digits are each no number, never read as another number. A maker whose files
// write decimal commas turns them into points first, in one place (WithDecimalPoint).
#include "platform/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::grammar {

// ---- The one wording of each fault ----
// A fault is worded "<what> \"<found>\" <wording>" (Fault), as in
// `the load "1O10.0" is not one number`.
inline constexpr std::string_view kNotANumber = "is not one number";
inline constexpr std::string_view kNotAWholeNumber = "is not a whole number";
inline constexpr std::string_view kNotADate = "is not a calendar date";
inline constexpr std::string_view kNotATime = "is not a time of day";

// The text in double quotes as a message shows it: its first 40 characters, "..." after
// them when it is longer.
std::string Quoted(std::string_view text);
// "<what> \"<found>\" <wording>", `found` without the blanks and tabs around it.
std::string Fault(std::string_view what, std::string_view found, std::string_view wording);

// ---- Numbers ----
// A number: blanks and tabs around it; an optional sign; digits with an optional decimal
// point, at least one digit on one side of it (".998", "5." and "5"); an optional exponent
// ("E", "e", an optional sign and digits). Nothing else. A magnitude past a double is no
// number; one far below the smallest is zero.
std::optional<double> Number(std::string_view text);
inline bool IsNumber(std::string_view text) { return Number(text).has_value(); }

// A number in decimal-point notation: the same without an exponent (a load, a deflection, a
// gain as the files write them). `item` becomes the text without the blanks and tabs around
// it; true when it is then empty or one plain number. One pass, inline: readers call it on
// every item of every drop.
inline bool TrimPlainItem(std::string_view& item) {
    const char* b = item.data();
    const char* e = b + item.size();
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
    item = std::string_view(b, static_cast<std::size_t>(e - b));
    if (b == e) return true;
    const char* p = b;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (p < e && *p >= '0' && *p <= '9') ++p, digits = true;
    if (p < e && *p == '.') {
        ++p;
        while (p < e && *p >= '0' && *p <= '9') ++p, digits = true;
    }
    return digits && p == e;
}
// One plain number (not empty).
inline bool IsPlainNumber(std::string_view text) { return TrimPlainItem(text) && !text.empty(); }

// A whole number: blanks and tabs around it, an optional sign and digits alone (no point,
// no exponent: "2.6" and "7.0" are no count), within [lo, hi].
std::optional<long long> Whole(std::string_view text, long long lo, long long hi);
// A whole number within 16 bits, as counts and codes are kept.
inline std::optional<std::int16_t> Whole16(std::string_view text) {
    const auto v = Whole(text, -32768, 32767);
    return v ? std::optional<std::int16_t>(static_cast<std::int16_t>(*v)) : std::nullopt;
}
// Digits alone (blanks and tabs around them allowed, no sign), as the parts of a date or a
// time are written, up to `most`.
std::optional<long long> Digits(std::string_view text, long long most);

// `text` with its decimal comma made a point, for a maker whose files write numbers with a
// decimal comma: one comma between digits and no point ("0,9988" gives "0.9988"); any other
// text is returned as it is (and the grammar then judges it).
std::string WithDecimalPoint(std::string_view text);
// The same appended to `out`, without a string of its own (a drop row of an export holds a
// dozen such values, and an export tens of thousands of rows).
void AppendWithDecimalPoint(std::string& out, std::string_view text);

// ---- Clock times ----
struct ClockTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};
// A clock time from its parts, each digits alone (blanks around allowed): the hour 0 to 23,
// the minute and second 0 to 59; an empty second is none (0).
std::optional<ClockTime> ClockTimeOf(std::string_view hour, std::string_view minute, std::string_view second = {});
inline bool IsClockTime(std::string_view hour, std::string_view minute, std::string_view second = {}) {
    return ClockTimeOf(hour, minute, second).has_value();
}
// A clock time written "h:mm" or "h:mm:ss" (blanks around allowed).
std::optional<ClockTime> ClockTimeOf(std::string_view text);
// A time of day as a device or a person writes it, on either clock: "h:mm" or "h:mm:ss",
// each part one or two digits; on the 12-hour clock "AM" or "PM" follows (any case, blanks
// before it allowed), and the hour is then 1 to 12 ("12:05 AM" is five past midnight,
// "12:05 PM" five past noon): "17:30 PM" and "0:30 AM" are no time, nor "25:30".
std::optional<ClockTime> TimeOfDay(std::string_view text);

// ---- Calendar dates ----
// A calendar date from numbers: a year of 0 to 29 is 2000 to 2029 and 30 to 99 is 1930 to
// 1999; the date must be a real day (never carried into another: month 13 or 31-Apr is no
// date) of the years 100 to 9999. The time of day is midnight.
std::optional<DateTime> CalendarDate(long long year, long long month, long long day);
// The same from texts, each digits alone (blanks around allowed).
std::optional<DateTime> CalendarDate(std::string_view year, std::string_view month, std::string_view day);

// The order of a date's parts as a device writes them.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };
// A date written in a known order: three parts parted by one of "/", ".", "-" or blanks
// (the same separator twice), or compact digits (6: two digits each, or 8: the year's four),
// each part digits alone, the month also its English name or three-letter abbreviation in
// any case. A year of one or two digits as CalendarDate; one of three or four as written.
std::optional<DateTime> DateInOrder(std::string_view text, DateOrder order);
// A date as the programs write their own and read them back: the short date "m/d/yyyy",
// "d-mmm-yyyy" (the month by its name or abbreviation), "yyyy-mm-dd", or "m-d-yyyy"; a year
// of one or two digits as CalendarDate. Nothing for any other text: a date written day first
// with digits alone ("13/12/2003") is no short date and is never read as another day.
std::optional<DateTime> ShortDate(std::string_view text);
// Whether a text names a day in an order a device writes, whichever it is: day, month and
// year in any of the three orders with any of the separators above (a comma after a part
// allowed, "May 12, 2003"), a month by its name or abbreviation, or compact "yyyymmdd".
// A date kept as the file writes it is kept when this holds.
bool NamesADay(std::string_view text);

}  // namespace plat::grammar
