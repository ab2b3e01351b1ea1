/*
 * Formats and reads the platform's DateTime values. Format maps the named formats to fixed
 * patterns and otherwise has tokenizeDate split a pattern into tokens, which formatDate writes
 * from the value's fields. ParseCalendarDate and ParseClockTime are told apart by whether the
 * first word holds a colon, and both read through the grammar's ShortDate and TimeOfDay. ToSerial
 * and FromSerial convert between a DateTime and a count of days from 30-Dec-1899 with the time as
 * a fraction of a day.
 */
#include "platform/DateTime.h"

#include "platform/Grammar.h"

#include "platform/CharClass.h"
#include "platform/ClassicErrors.h"
#include "platform/Text1252.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

namespace {

// Day 0 of the serial scale; DayNumber differences from it give serial days.
const long long kEpoch = DayNumber(1899, 12, 30);

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Pads to at least two digits: 7 gives "07", 123 stays "123".
std::string two(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

enum class DTok { Literal, Day, Day2, DayName3, DayName, ShortDate, LongDate, Month, Month2, MonthName3, MonthName,
                  DayOfYear, Year2, Year4, Hour, Hour2, Minute, Minute2, Second, Second2, AmPm, Weekday, Quarter };
struct DToken {
    DTok kind;
    std::string text;  // literal text, or the AM/PM spelling
};

// Letters form runs of the same letter whatever their case, and the run length picks the token:
// "dd-mmm-yyyy" gives Day2, Literal "-", MonthName3, Literal "-", Year4.
std::vector<DToken> tokenizeDate(std::string_view p) {
    std::vector<DToken> toks;
    // Adjacent literal text merges into one token.
    auto literal = [&](std::string_view s) {
        if (!toks.empty() && toks.back().kind == DTok::Literal)
            toks.back().text += s;
        else
            toks.push_back({DTok::Literal, std::string(s)});
    };
    // The length is checked first so that substr never passes the end of the pattern.
    auto startsNoCase = [&](std::size_t i, std::string_view w) {
        return p.size() - i >= w.size() && equalsNoCase(p.substr(i, w.size()), w);
    };
    for (std::size_t i = 0; i < p.size();) {
        const char c = p[i];
        const char lc = foldAscii(c);
        const bool letter = lc >= 'a' && lc <= 'z';
        std::size_t run = 1;
        while (letter && i + run < p.size() && foldAscii(p[i + run]) == lc) ++run;
        // A backslash makes the next character literal; a backslash at the very end falls through
        // to the default case as literal text.
        if (c == '\\' && i + 1 < p.size()) {
            literal(p.substr(i + 1, 1));
            i += 2;
            continue;
        }
        // Quoted text is literal; a quote without its closing quote runs to the end of the
        // pattern.
        if (c == '"') {
            const std::size_t close = p.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? p.size() : close;
            literal(p.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // AM/PM spellings are checked before the letter cases so their "m" is not read as a month.
        if (startsNoCase(i, "am/pm")) {
            toks.push_back({DTok::AmPm, std::string(p.substr(i, 5))});
            i += 5;
            continue;
        }
        if (startsNoCase(i, "a/p")) {
            toks.push_back({DTok::AmPm, std::string(p.substr(i, 3))});
            i += 3;
            continue;
        }
        switch (lc) {
        case 'd':
            // Runs of 1 to 5 d's map in turn, and six or more give the long date.
            toks.push_back({run == 1 ? DTok::Day : run == 2 ? DTok::Day2 : run == 3 ? DTok::DayName3 : run == 4 ? DTok::DayName
                            : run == 5 ? DTok::ShortDate : DTok::LongDate, ""});
            break;
        case 'm':
            toks.push_back({run == 1 ? DTok::Month : run == 2 ? DTok::Month2 : run == 3 ? DTok::MonthName3 : DTok::MonthName, ""});
            break;
        case 'y':
            // A single "y" is the day of the year; three or more y's give the four-digit year.
            toks.push_back({run == 1 ? DTok::DayOfYear : run == 2 ? DTok::Year2 : DTok::Year4, ""});
            break;
        case 'h': toks.push_back({run == 1 ? DTok::Hour : DTok::Hour2, ""}); break;
        case 'n': toks.push_back({run == 1 ? DTok::Minute : DTok::Minute2, ""}); break;
        case 's': toks.push_back({run == 1 ? DTok::Second : DTok::Second2, ""}); break;
        case 'w':
            // Only a single "w" is the weekday; longer runs stay literal.
            if (run == 1) toks.push_back({DTok::Weekday, ""});
            else literal(p.substr(i, run));
            break;
        // Any run of q's, however long, gives one quarter token.
        case 'q': toks.push_back({DTok::Quarter, ""}); break;
        default: literal(p.substr(i, run)); break;
        }
        i += run;
    }
    // "m" or "mm" right after an hour, or right before a second, means minutes.
    for (std::size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].kind != DTok::Month && toks[i].kind != DTok::Month2) continue;
        bool minutes = false;
        // The scan goes back over literals to the nearest real token: "hh:mm" becomes Hour2, ":",
        // Minute2, while "mm/dd" keeps its month because Day2 follows.
        for (std::size_t j = i; j-- > 0;) {
            if (toks[j].kind == DTok::Literal) continue;
            minutes = toks[j].kind == DTok::Hour || toks[j].kind == DTok::Hour2;
            break;
        }
        for (std::size_t j = i + 1; !minutes && j < toks.size(); ++j) {
            if (toks[j].kind == DTok::Literal) continue;
            minutes = toks[j].kind == DTok::Second || toks[j].kind == DTok::Second2;
            break;
        }
        if (minutes) toks[i].kind = toks[i].kind == DTok::Month ? DTok::Minute : DTok::Minute2;
    }
    return toks;
}

int weekday(const DateTime& d) {  // 1 = Sunday
    const long long days = DayNumber(d.year, d.month, d.day) - kEpoch;  // day 0 was a Saturday
    // The + 7 lifts a negative remainder: days 0 gives (0 + 13) % 7 + 1 = 7 (Saturday), days 1
    // gives 1 (Sunday), days -1 gives 6 (Friday).
    return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

std::string formatDate(const DateTime& d, std::string_view pattern) {
    const std::vector<DToken> toks = tokenizeDate(pattern);
    bool twelve = false;
    for (const auto& t : toks)
        if (t.kind == DTok::AmPm) twelve = true;
    int h = d.hour;
    // Any AM/PM token switches every hour token to twelve-hour: 0 becomes 12 and 13 becomes 1.
    if (twelve) {
        h %= 12;
        if (h == 0) h = 12;
    }
    std::string out;
    for (const auto& t : toks) {
        switch (t.kind) {
        case DTok::Literal: out += t.text; break;
        case DTok::Day: out += std::to_string(d.day); break;
        case DTok::Day2: out += two(d.day); break;
        case DTok::DayName3: out += std::string(kDays[static_cast<std::size_t>(weekday(d) - 1)]).substr(0, 3); break;
        case DTok::DayName: out += kDays[static_cast<std::size_t>(weekday(d) - 1)]; break;
        case DTok::ShortDate: out += FormatShortDate(d); break;
        // The long date expands through the same formatter.
        case DTok::LongDate: out += formatDate(d, "dddd, mmmm d, yyyy"); break;
        case DTok::Month: out += std::to_string(d.month); break;
        case DTok::Month2: out += two(d.month); break;
        case DTok::MonthName3: out += MonthName(d.month, true); break;
        case DTok::MonthName: out += MonthName(d.month, false); break;
        case DTok::DayOfYear:
            out += std::to_string(DayNumber(d.year, d.month, d.day) - DayNumber(d.year, 1, 1) + 1);
            break;
        // The double modulo keeps two digits for negative years too.
        case DTok::Year2: out += two(((d.year % 100) + 100) % 100); break;
        case DTok::Year4: {
            std::string y = std::to_string(d.year);
            // Years 0 and up are padded to four digits, e.g. 99 gives "0099".
            if (d.year >= 0 && y.size() < 4) y.insert(0, 4 - y.size(), '0');
            out += y;
            break;
        }
        case DTok::Hour: out += std::to_string(h); break;
        case DTok::Hour2: out += two(h); break;
        case DTok::Minute: out += std::to_string(d.minute); break;
        case DTok::Minute2: out += two(d.minute); break;
        case DTok::Second: out += std::to_string(d.second); break;
        case DTok::Second2: out += two(d.second); break;
        case DTok::AmPm: {
            const bool pm = d.hour >= 12;
            // Only the first letter's case picks the output's: "AM/PM" writes "PM", "a/p" writes
            // "p".
            const bool upper = t.text[0] == 'A' || t.text[0] == 'P';
            if (t.text.size() == 3) out += pm ? (upper ? "P" : "p") : (upper ? "A" : "a");
            else out += pm ? (upper ? "PM" : "pm") : (upper ? "AM" : "am");
            break;
        }
        case DTok::Weekday: out += std::to_string(weekday(d)); break;
        case DTok::Quarter: out += std::to_string((d.month - 1) / 3 + 1); break;
        }
    }
    return out;
}

}  // namespace

std::string Format(const DateTime& value, std::string_view pattern) {
    // The date part is left out when the day is serial day 0 and the time part when it is
    // midnight, so the pair of zeros prints as the short date alone.
    if (pattern.empty() || equalsNoCase(pattern, "General Date")) {
        const bool hasDate = !(value.year == 1899 && value.month == 12 && value.day == 30);
        const bool hasTime = value.hour || value.minute || value.second;
        if (hasDate && hasTime) return FormatShortDate(value) + " " + formatDate(value, "h:nn:ss AM/PM");
        if (hasTime) return formatDate(value, "h:nn:ss AM/PM");
        return FormatShortDate(value);
    }
    // The named formats are matched without case, and any other pattern is formatted as given.
    if (equalsNoCase(pattern, "Short Date")) return FormatShortDate(value);
    if (equalsNoCase(pattern, "Long Date")) return formatDate(value, "dddd, mmmm d, yyyy");
    if (equalsNoCase(pattern, "Medium Date")) return formatDate(value, "dd-mmm-yy");
    if (equalsNoCase(pattern, "Short Time")) return formatDate(value, "hh:nn");
    if (equalsNoCase(pattern, "Medium Time")) return formatDate(value, "hh:nn AM/PM");
    if (equalsNoCase(pattern, "Long Time")) return formatDate(value, "h:nn:ss AM/PM");
    return formatDate(value, pattern);
}

std::string FormatShortDate(const DateTime& d) {
    // Month and day carry no padding; the year goes through the yyyy token for four digits.
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + formatDate(d, "yyyy");
}

std::string MonthName(int month, bool abbreviate) {
    // A month outside 1..12 throws, so the month name tokens throw for such a value.
    if (month < 1 || month > 12) throw std::invalid_argument("Invalid month " + std::to_string(month));
    std::string n = kMonths[static_cast<std::size_t>(month - 1)];
    return abbreviate ? n.substr(0, 3) : n;
}

namespace {

// The date of the programs' own files and boxes, in the one grammar of dates.
bool readDatePart(std::string_view s, DateTime& out) {
    const auto d = grammar::ShortDate(s);
    if (!d) return false;
    out.year = d->year;
    out.month = d->month;
    out.day = d->day;
    return true;
}

bool readTimePart(std::string_view s, DateTime& out) {
    const auto time = grammar::TimeOfDay(s);
    if (!time) return false;
    out.hour = time->hour;
    out.minute = time->minute;
    out.second = time->second;
    return true;
}

}  // namespace

namespace {

// Whether the text is a time alone: its first word holds a colon.
bool timeAlone(std::string_view trimmed) {
    // The first word ends at the first space or tab; with none the whole text is the first word.
    const std::string_view first = trimmed.substr(0, trimmed.find_first_of(" \t"));
    return first.find(':') != std::string_view::npos;
}

// A date (a time may follow it) or a time alone, whichever the text is.
std::optional<DateTime> dateOrTime(std::string_view text) {
    // The trimmed copy outlives the views into it taken below.
    const std::string t(TrimSpacesAndTabs(text));
    if (t.empty()) return std::nullopt;
    DateTime out;
    const std::size_t blank = t.find_first_of(" \t");
    const std::string_view first = std::string_view(t).substr(0, blank);
    // A time alone leaves the date fields as DateTime starts them.
    if (timeAlone(t)) {  // a time alone
        if (!readTimePart(t, out)) return std::nullopt;
        return out;
    }
    if (!readDatePart(first, out)) return std::nullopt;
    // Text after the first blank must read as a time, or the whole text fails.
    if (blank != std::string::npos && !readTimePart(std::string_view(t).substr(blank), out)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<DateTime> ParseCalendarDate(std::string_view text) {
    // A calendar date refuses a time alone, and ParseClockTime accepts only one.
    if (timeAlone(TrimSpacesAndTabs(text))) return std::nullopt;
    return dateOrTime(text);
}

std::optional<DateTime> ParseClockTime(std::string_view text) {
    if (!timeAlone(TrimSpacesAndTabs(text))) return std::nullopt;
    return dateOrTime(text);
}

double ToSerial(const DateTime& d) {
    const long long day = DayNumber(d.year, d.month, d.day) - kEpoch;
    // The time is a fraction of 86400 seconds: 06:00 gives 0.25.
    const double frac = (d.hour * 3600.0 + d.minute * 60.0 + d.second) / 86400.0;
    // Before day 0 the time still counts away from the day: -1.25 is 29-Dec-1899 06:00.
    return day >= 0 ? static_cast<double>(day) + frac : static_cast<double>(day) - frac;
}

DateTime FromSerial(double serial) {
    // The classic Date type spans 1-Jan-100 to 31-Dec-9999.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) throw OverflowError();
    double dayPart = std::trunc(serial);
    // The day part truncates toward zero and the seconds come from the fraction's size, matching
    // ToSerial: -1.25 gives day -1 and 21600 seconds, 06:00.
    long long seconds = std::llround(std::fabs(serial - dayPart) * 86400.0);
    // Rounding up to a whole day carries into the next day away from zero: 0.9999999 rounds to
    // 86400 seconds and becomes day 1 at 00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        dayPart += serial < 0 ? -1 : 1;
    }
    DateTime d = DateOfDayNumber(static_cast<long long>(dayPart) + kEpoch);
    d.hour = static_cast<int>(seconds / 3600);
    d.minute = static_cast<int>((seconds / 60) % 60);
    d.second = static_cast<int>(seconds % 60);
    return d;
}

}  // namespace plat
