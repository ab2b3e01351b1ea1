#include "platform/Grammar.h"

#include "platform/CharClass.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace plat::grammar {

namespace {

std::string_view trimmed(std::string_view text) { return TrimSpacesAndTabs(text); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string q(1, '"');
    q += text.substr(0, kShown);
    if (text.size() > kShown) q += "...";
    q += '"';
    return q;
}

std::string Fault(std::string_view what, std::string_view found, std::string_view wording) {
    std::string s(what);
    s += ' ';
    s += Quoted(trimmed(found));
    s += ' ';
    s += wording;
    return s;
}

std::optional<double> Number(std::string_view text) {
    const std::string_view t = trimmed(text);
    const std::size_t n = t.size();
    std::size_t i = 0, digits = 0;
    // The power of ten of the first digit that is not zero, as the digits stand (before the
    // exponent): 2 in "123.4", -3 in "0.00123"; none while only zeros were seen.
    long long magnitude = 0;
    bool significant = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    long long place = -1;  // the power of ten of the digit being read, counted up before the point
    const std::size_t intStart = i;
    while (i < n && isDigit(t[i])) ++i, ++digits;
    for (std::size_t k = intStart; k < i; ++k)
        if (t[k] != '0') {
            magnitude = static_cast<long long>(i - k) - 1;
            significant = true;
            break;
        }
    if (i < n && t[i] == '.') {
        ++i;
        for (; i < n && isDigit(t[i]); ++i, ++digits, --place)
            if (!significant && t[i] != '0') {
                magnitude = place;
                significant = true;
            }
    }
    if (digits == 0) return std::nullopt;
    // The exponent's value, held back from overflowing: past a billion either way it says all
    // there is to say of the magnitude.
    constexpr long long kFar = 1'000'000'000;
    long long exponent = 0;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
        std::size_t expDigits = 0;
        for (; i < n && isDigit(t[i]); ++i, ++expDigits) exponent = std::min(kFar, exponent * 10 + (t[i] - '0'));
        if (expDigits == 0) return std::nullopt;
        if (negative) exponent = -exponent;
    }
    if (i != n) return std::nullopt;
    // The grammar is checked above; from_chars takes no leading "+".
    const std::string_view body = t[0] == '+' ? t.substr(1) : t;
    double v = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Out of a double's range on one side or the other, judged by the value's own
        // magnitude (its digits and its exponent together), not by the exponent's sign:
        // "1" and 400 zeros "e-1" is far above the largest double, "0.001e-400" far below
        // the smallest. Far below is zero; far above is no number a double holds.
        if (significant && magnitude + exponent < 0) return body[0] == '-' ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (res.ec != std::errc() || res.ptr != body.data() + body.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> Whole(std::string_view text, long long lo, long long hi) {
    const std::string_view t = trimmed(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    const std::string_view digits = t.substr(i);
    if (!allDigits(digits)) return std::nullopt;
    // Leading zeros aside, more than 18 digits is past any range asked for.
    std::size_t first = 0;
    while (first + 1 < digits.size() && digits[first] == '0') ++first;
    if (digits.size() - first > 18) return std::nullopt;
    long long v = 0;
    for (std::size_t k = first; k < digits.size(); ++k) v = v * 10 + (digits[k] - '0');
    if (negative) v = -v;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<long long> Digits(std::string_view text, long long most) {
    const std::string_view t = trimmed(text);
    if (!allDigits(t)) return std::nullopt;
    return Whole(t, 0, most);
}

void AppendWithDecimalPoint(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out += text;
    // One pass: the comma, and whether a second one or a point rules the turn out.
    std::size_t comma = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || (c == ',' && comma != std::string_view::npos)) return;
        if (c == ',') comma = i;
    }
    if (comma == std::string_view::npos || comma == 0 || comma + 1 >= text.size()) return;
    if (isDigit(text[comma - 1]) && isDigit(text[comma + 1])) out[at + comma] = '.';
}

std::string WithDecimalPoint(std::string_view text) {
    std::string s;
    AppendWithDecimalPoint(s, text);
    return s;
}

std::optional<ClockTime> ClockTimeOf(std::string_view hour, std::string_view minute, std::string_view second) {
    const auto h = Digits(hour, 23), m = Digits(minute, 59);
    if (!h || !m) return std::nullopt;
    ClockTime t{static_cast<int>(*h), static_cast<int>(*m), 0};
    if (!trimmed(second).empty()) {
        const auto s = Digits(second, 59);
        if (!s) return std::nullopt;
        t.second = static_cast<int>(*s);
    }
    return t;
}

std::optional<ClockTime> ClockTimeOf(std::string_view text) {
    const std::string_view t = trimmed(text);
    const std::size_t a = t.find(':');
    if (a == std::string_view::npos) return std::nullopt;
    const std::size_t b = t.find(':', a + 1);
    const std::string_view hour = t.substr(0, a);
    const std::string_view minute = t.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
    if (b == std::string_view::npos) return ClockTimeOf(hour, minute);
    const std::string_view second = t.substr(b + 1);
    if (trimmed(second).empty()) return std::nullopt;  // "12:30:" is cut, not a time
    return ClockTimeOf(hour, minute, second);
}

std::optional<ClockTime> TimeOfDay(std::string_view text) {
    std::string_view t = trimmed(text);
    int half = 0;  // 1 before noon, 2 after
    if (t.size() >= 2) {
        const char a = lower(t[t.size() - 2]), m = lower(t.back());
        if ((a == 'a' || a == 'p') && m == 'm') {
            half = a == 'a' ? 1 : 2;
            t = trimmed(t.substr(0, t.size() - 2));
        }
    }
    // Each part one or two digits: "009:07" is no hour.
    for (std::size_t start = 0;;) {
        const std::size_t colon = t.find(':', start);
        if ((colon == std::string_view::npos ? t.size() : colon) - start > 2) return std::nullopt;
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    std::optional<ClockTime> time = ClockTimeOf(t);
    if (!time || half == 0) return time;
    if (time->hour < 1 || time->hour > 12) return std::nullopt;
    if (time->hour == 12) time->hour = 0;
    if (half == 2) time->hour += 12;
    return time;
}

std::optional<DateTime> CalendarDate(long long year, long long month, long long day) {
    if (year >= 0 && year <= 29) year += 2000;
    else if (year >= 30 && year <= 99) year += 1900;
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (!IsCalendarDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day))) return std::nullopt;
    DateTime d;
    d.year = static_cast<int>(year);
    d.month = static_cast<int>(month);
    d.day = static_cast<int>(day);
    d.hour = d.minute = d.second = 0;
    return d;
}

std::optional<DateTime> CalendarDate(std::string_view year, std::string_view month, std::string_view day) {
    const auto y = Digits(year, 9999), m = Digits(month, 99), d = Digits(day, 99);
    if (!y || !m || !d) return std::nullopt;
    return CalendarDate(*y, *m, *d);
}

namespace {

// A month by its English name or its abbreviation ("Sep" and "Sept"), any case, a point
// after an abbreviation allowed: 1 to 12, 0 when it is none.
int monthByName(std::string_view text) {
    static constexpr std::array<std::string_view, 12> kNames = {"january", "february", "march",     "april",
                                                                "may",     "june",     "july",      "august",
                                                                "september", "october", "november", "december"};
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    if (text.size() < 3) return 0;
    std::string t;
    for (char c : text) t += lower(c);
    for (std::size_t m = 0; m < kNames.size(); ++m) {
        if (t == kNames[m] || t == kNames[m].substr(0, 3) || (m == 8 && t == "sept")) return static_cast<int>(m) + 1;
    }
    return 0;
}

// One part of a date: its digits' value, or its month's number when it is a month's name.
struct Part {
    std::string_view text;
    int month = 0;  // by name
    bool digits = false;
};

Part partOf(std::string_view text) {
    Part p;
    p.text = text;
    p.digits = allDigits(text) && text.size() <= 4;
    if (!p.digits) p.month = monthByName(text);
    return p;
}

// The three parts of `parts`, each a number or a month's name; nothing otherwise.
std::optional<std::array<Part, 3>> threeParts(const std::vector<std::string_view>& parts) {
    if (parts.size() != 3) return std::nullopt;
    std::array<Part, 3> out;
    for (std::size_t k = 0; k < 3; ++k) {
        out[k] = partOf(parts[k]);
        if (!out[k].digits && out[k].month == 0) return std::nullopt;
    }
    return out;
}

// The parts of a date parted by one kind of separator: "/", ".", "-" (blanks around a part
// allowed, "4/ 3/2009") or blanks alone (a comma or an abbreviation's point after a part
// allowed, "May 12, 2003", "12 Mar. 2003"). Nothing when the text is not three parts so parted.
std::optional<std::array<Part, 3>> splitDate(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.empty()) return std::nullopt;
    const std::size_t at = t.find_first_of("/.-");
    if (at != std::string_view::npos) {
        std::vector<std::string_view> parts;
        for (std::size_t start = 0;;) {
            const std::size_t end = t.find(t[at], start);
            parts.push_back(trimmed(t.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        if (auto out = threeParts(parts)) return out;
    }
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < t.size();) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
        std::string_view w = t.substr(start, i - start);
        if (!w.empty() && w.back() == ',') w.remove_suffix(1);
        if (!w.empty()) words.push_back(w);
    }
    return threeParts(words);
}

// `anyYearLength`: a year of one to four digits (the programs' own dates); else two or four,
// as devices write them.
std::optional<DateTime> fromParts(const Part& year, const Part& month, const Part& day, bool anyYearLength = false) {
    if (!year.digits || !day.digits) return std::nullopt;
    if (!anyYearLength && year.text.size() != 2 && year.text.size() != 4) return std::nullopt;
    if (day.text.size() > 2) return std::nullopt;
    long long m = month.month;
    if (month.digits) {
        if (month.text.size() > 2) return std::nullopt;
        m = *Digits(month.text, 99);
    }
    // A year of one or two digits is of the window; one of three or four digits is as written.
    const long long y = *Digits(year.text, 9999);
    if (year.text.size() > 2 && y < 100) return std::nullopt;
    return CalendarDate(y, m, *Digits(day.text, 99));
}

std::optional<DateTime> inOrder(const std::array<Part, 3>& p, DateOrder order, bool anyYearLength = false) {
    switch (order) {
    case DateOrder::DayMonthYear: return fromParts(p[2], p[1], p[0], anyYearLength);
    case DateOrder::MonthDayYear: return fromParts(p[2], p[0], p[1], anyYearLength);
    case DateOrder::YearMonthDay: return fromParts(p[0], p[1], p[2], anyYearLength);
    }
    return std::nullopt;
}

std::optional<DateTime> compact(std::string_view t, DateOrder order) {
    if (!allDigits(t) || (t.size() != 6 && t.size() != 8)) return std::nullopt;
    const std::size_t yl = t.size() == 8 ? 4 : 2;
    auto part = [](std::string_view s) { return partOf(s); };
    switch (order) {
    case DateOrder::DayMonthYear: return fromParts(part(t.substr(4, yl)), part(t.substr(2, 2)), part(t.substr(0, 2)));
    case DateOrder::MonthDayYear: return fromParts(part(t.substr(4, yl)), part(t.substr(0, 2)), part(t.substr(2, 2)));
    case DateOrder::YearMonthDay: return fromParts(part(t.substr(0, yl)), part(t.substr(yl, 2)), part(t.substr(yl + 2, 2)));
    }
    return std::nullopt;
}

}  // namespace

std::optional<DateTime> DateInOrder(std::string_view text, DateOrder order) {
    const std::string_view t = trimmed(text);
    if (allDigits(t)) return compact(t, order);
    const auto parts = splitDate(t);
    if (!parts) return std::nullopt;
    return inOrder(*parts, order);
}

std::optional<DateTime> ShortDate(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.find(' ') != std::string_view::npos || t.find('\t') != std::string_view::npos) return std::nullopt;
    const std::size_t slash = t.find('/'), dash = t.find('-');
    if (slash == std::string_view::npos && dash == std::string_view::npos) return std::nullopt;
    const auto parts = splitDate(t);
    if (!parts) return std::nullopt;
    if (slash != std::string_view::npos) return inOrder(*parts, DateOrder::MonthDayYear, true);
    if (dash == 4) return inOrder(*parts, DateOrder::YearMonthDay, true);
    // d-mmm-yyyy names its month; m-d-yyyy, the short date with hyphens, gives digits alone.
    return inOrder(*parts, (*parts)[1].digits ? DateOrder::MonthDayYear : DateOrder::DayMonthYear, true);
}

bool NamesADay(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (allDigits(t)) return t.size() == 8 && compact(t, DateOrder::YearMonthDay).has_value();
    const auto parts = splitDate(t);
    if (!parts) return false;
    for (const DateOrder order : {DateOrder::DayMonthYear, DateOrder::MonthDayYear, DateOrder::YearMonthDay})
        if (inOrder(*parts, order)) return true;
    return false;
}

}  // namespace plat::grammar
