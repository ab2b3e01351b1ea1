// The reading of one F25 record against its layout, from its fields and what its file has
// shown so far: no reader state.
#include "converter/readers/F25Reader.h"

#include "converter/TextRoutines.h"
#include "converter/readers/F25Records.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace velkorn {

using namespace f25table;

namespace f25 {
namespace {

// Whether a field holds a value of its kind (F25RecordRule::kinds).
bool ofKind(char kind, std::string_view item) {
    // An empty field is a value left out, which shifts nothing.
    if (item.empty()) return true;
    switch (kind) {
    case 'W':
        return plat::grammar::Digits(item, 999999999).has_value();
    case 'N':
        return plat::grammar::IsPlainNumber(item);
    case 'M':
        return item == "N0" || plat::grammar::IsPlainNumber(item);
    default:
        return true;
    }
}

// A field left at zero, empty, or holding a word that says "none" gives nothing: a writer
// that leaves a value unset writes it so ("0", "000", "Non"). A check that compares fields
// within a record never finds a disagreement in one.
bool notGiven(std::string_view item) {
    std::string_view t = plat::TrimSpacesAndTabs(item);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = plat::TrimSpacesAndTabs(t.substr(1, t.size() - 2));
    if (t.empty() || t.find_first_not_of('0') == std::string_view::npos) return true;
    for (const std::string_view none : {"Non", "None", "N0", "NA", "N/A", "-", "--"})
        if (plat::equalsNoCase(t, none)) return true;
    return false;
}

// The forms a field is written in (FileShown), as bits: a whole number by its count of digits.
enum Form : std::uint8_t {
    kQuoted = 1,
    kWord = 2,
    kFraction = 4,
    kDigits1 = 8,  // then 2, 3, 4, and 5 or more digits
    kWhole = 8 | 16 | 32 | 64 | 128,
};

std::uint8_t formOf(std::string_view item) {
    // Nearly every field is digits, a sign and a point perhaps, blanks around them: judged in
    // one pass, without reading it as a number.
    std::size_t i = 0, end = item.size();
    while (i < end && (item[i] == ' ' || item[i] == '\t')) ++i;
    while (end > i && (item[end - 1] == ' ' || item[end - 1] == '\t')) --end;
    if (i == end) return 0;
    // A quoted text of blanks alone is a text left empty: it shows nothing of how its place is written.
    // "N0" marks a value not measured in a place of a number: it shows nothing of how the place is written.
    if (end - i == 2 && item[i] == 'N' && item[i + 1] == '0') return 0;
    if (item[i] == '"') {
        const std::size_t inside = item.find_first_not_of(" \t\"", i);
        return inside == std::string_view::npos || inside >= end ? 0 : kQuoted;
    }
    const std::size_t start = i;
    if (item[i] == '+' || item[i] == '-') ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < end; ++i) {
        const char c = item[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (i == end && digits > 0)
        return point ? std::uint8_t{kFraction} : static_cast<std::uint8_t>(kDigits1 << (std::min<std::size_t>(digits, 5) - 1));
    return plat::grammar::IsNumber(item.substr(start, end - start)) ? kFraction : kWord;
}

std::size_t ruleIndex(const F25RecordRule& rule) { return static_cast<std::size_t>(&rule - kF25Records); }

// What a place of a record holds, for where a decimal comma can stand (rd::PlaceHolds).
rd::PlaceHolds placeHolds(const F25RecordRule& rule, std::size_t i) {
    const std::string_view kinds = rule.kinds;
    const char kind = i < kinds.size() ? kinds[i] : '.';
    if (kind == 'W') return rd::PlaceHolds::Whole;
    if (kind == 'N' || kind == 'M' || kind == 'V') return rd::PlaceHolds::Fraction;
    for (const F25Value& v : rule.values) {
        if (v.fields[0] == 0) break;
        if (v.read == ReadAs::Positions && i >= v.fields[0]) return rd::PlaceHolds::Fraction;
        for (std::uint8_t f : v.fields) {
            if (f != i) continue;
            switch (v.read) {
            case ReadAs::Number:
            case ReadAs::Gain:
            case ReadAs::Diameter:
            case ReadAs::Carried:
            case ReadAs::Temperatures:
                return rd::PlaceHolds::Fraction;
            case ReadAs::Date:
            case ReadAs::Time:
            case ReadAs::UnitCode:
            case ReadAs::SampleCount:
                return rd::PlaceHolds::Whole;
            default:
                return rd::PlaceHolds::Text;
            }
        }
    }
    return rd::PlaceHolds::Text;
}

// The part of a date or time each place of each record holds (0 to 4: year, month, day,
// hour, minute; -1 none), from the record table.
struct DateTimeParts {
    std::int8_t part[std::size(kF25Records)][kF25MaxFields + 1];
};
constexpr DateTimeParts dateTimeParts() {
    DateTimeParts p{};
    for (std::size_t r = 0; r < std::size(kF25Records); ++r) {
        for (auto& place : p.part[r]) place = -1;
        for (const F25Value& v : kF25Records[r].values) {
            if (v.read != ReadAs::Date && v.read != ReadAs::Time) continue;
            for (std::size_t k = 0; k < std::size(v.fields) && v.fields[k] != 0; ++k)
                p.part[r][v.fields[k]] = static_cast<std::int8_t>((v.read == ReadAs::Date ? 0 : 3) + k);
        }
    }
    return p;
}
constexpr DateTimeParts kDateTimeParts = dateTimeParts();

// The part of a date or time place i of a record holds, or none.
std::optional<std::size_t> dateOrTimePart(const F25RecordRule& rule, std::size_t i) {
    if (i > kF25MaxFields) return std::nullopt;
    const std::int8_t part = kDateTimeParts.part[ruleIndex(rule)][i];
    if (part < 0) return std::nullopt;
    return static_cast<std::size_t>(part);
}

constexpr std::string_view kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// One record's fields and its layout, judged in its readings: as written, or with two fields
// read as one number (a decimal comma between them), the fields after them one place back.
class RecordJudge {
public:
    RecordJudge(const F25RecordRule& rule, std::span<const std::string_view> fields, const FileShown& shown)
        : rule_(rule), fields_(fields), shown_(shown) {}

    RecordReading judge() const;

private:
    // The reading of the record as it stands, its fields all in their places.
    RecordReading judgeInPlace() const;
    // Field i as written, without the blanks and tabs around it (empty past the last).
    std::string_view field(std::size_t i) const {
        return i >= 1 && i <= fields_.size() ? plat::TrimSpacesAndTabs(fields_[i - 1]) : std::string_view();
    }
    std::size_t count() const { return fields_.size(); }
    // Field i as reading `r` takes it.
    std::string_view asRead(std::size_t i, const RecordReading& r) const {
        if (r.joined == 0 || i < r.joined) return field(i);
        if (i == r.joined) return r.joinedText;
        return field(i + 1);
    }
    std::size_t countAsRead(const RecordReading& r) const { return r.joined ? count() - 1 : count(); }
    bool kindsFit(const RecordReading& r, bool readToo) const;
    bool wholeFits(const RecordReading& r) const;
    // Whether `item`, read as field k of value `v`, is within what its place can hold (an item
    // that is no number is judged by its kind).
    bool withinBounds(const F25Value& v, std::size_t k, std::string_view item) const;
    // The positions a reading of a position record gives: its fields from the first position to
    // the "N0" marker.
    std::size_t positionsOf(const RecordReading& r) const;
    // Empty where the weekday, its name and the day of the year after a date (where given)
    // name its day; else the fields that disagree and the day the date falls on. Nothing where
    // the date is no calendar date.
    std::optional<std::string> dayFault(const RecordReading& r) const;
    bool fits(const RecordReading& r, bool readToo, bool whole) const {
        if (!kindsFit(r, readToo)) return false;
        if (rule_.weekdayAfter) {
            const auto fault = dayFault(r);
            if (!fault || !fault->empty()) return false;
        }
        return !whole || wholeFits(r);
    }
    // Whether fields i and i + 1 read as one number written with a decimal comma, where one
    // can stand (rd::SplitByDecimalComma): the one place a comma is looked for.
    bool commaBetween(std::size_t i) const {
        // As written, blanks kept: a blank at the comma parts two fields.
        return i >= 1 && i + 1 <= count() && rd::SplitByDecimalComma(placeHolds(rule_, i), fields_[i - 1], fields_[i]);
    }
    // The reading with fields i and i + 1 read as one number, where a decimal comma can stand
    // between them.
    std::optional<RecordReading> joinedAt(std::size_t i) const;
    // Whether every field of the reading within the layout is written as the file writes its
    // place (FileShown::asWritten); its texts judged too only `strictly`, between two readings
    // (a file may write a place's text quoted in one record and bare in another).
    bool writtenAsTheFileWrites(const RecordReading& r, bool strictly) const;
    RecordReading otherDayOr(Reading otherwise) const;
    // Whether the record is a sensor record of the other program's layout, its factor's place
    // holding none (RecordReading::noFactor).
    bool noFactor() const;
    // A gain or factor that a decimal comma split, as the record itself shows it: the reading
    // with it and the field after it read as one number.
    std::optional<RecordReading> gainSplit(bool noFactor) const;

    const F25RecordRule& rule_;
    std::span<const std::string_view> fields_;
    const FileShown& shown_;
};

bool RecordJudge::kindsFit(const RecordReading& r, bool readToo) const {
    const std::size_t n = countAsRead(r);
    const std::string_view kinds = rule_.kinds;
    for (std::size_t i = 2; i < kinds.size() && i <= n; ++i) {
        if (kinds[i] == '.' || (!readToo && valueField(rule_, i))) continue;
        if (!ofKind(kinds[i], asRead(i, r))) return false;
    }
    return true;
}

// Its dates and times a calendar date and a clock time (or not given), its numbers within
// what their places can hold, and its sensor positions running to the "N0" marker, with a
// marker in every place after it to the end of the layout.
bool RecordJudge::wholeFits(const RecordReading& r) const {
    const std::size_t n = countAsRead(r);
    for (const F25Value& v : rule_.values) {
        if (v.fields[0] == 0) break;
        if (v.read == ReadAs::Date || v.read == ReadAs::Time) {
            if (v.fields[v.read == ReadAs::Date ? 2 : 1] > n) continue;
            const std::string_view a = asRead(v.fields[0], r), b = asRead(v.fields[1], r);
            const std::string_view c = v.read == ReadAs::Date ? asRead(v.fields[2], r) : std::string_view();
            if (a.empty() && b.empty() && c.empty()) continue;
            if (v.read == ReadAs::Date ? !plat::grammar::CalendarDate(a, b, c) : !plat::grammar::ClockTimeOf(a, b))
                return false;
        }
        for (std::size_t k = 0; k < std::size(v.fields) && v.fields[k] != 0; ++k) {
            if (v.read != ReadAs::Positions && v.fields[k] <= n && !withinBounds(v, k, asRead(v.fields[k], r)))
                return false;
        }
        // The marker in the layout's last place at the latest, or in the place after it (the
        // other program writes one place more); past the layout, what a writer adds. Each
        // position within what its place can hold.
        if (v.read == ReadAs::Positions && n >= rule_.shape) {
            bool marker = false;
            for (std::size_t k = v.fields[0]; k <= std::min<std::size_t>(n, rule_.shape + 1u); ++k) {
                const std::string_view item = asRead(k, r);
                if (k > v.fields[0] && plat::equalsNoCase(item, "N0")) {
                    marker = true;
                    continue;
                }
                if (marker && k > rule_.shape) break;
                if (marker || (!item.empty() && !plat::grammar::IsPlainNumber(item)) || !withinBounds(v, 0, item))
                    return false;
            }
            if (!marker) return false;
        }
    }
    return true;
}

bool RecordJudge::withinBounds(const F25Value& v, std::size_t k, std::string_view item) const {
    if (v.most[k] <= 0 && v.least[k] <= 0) return true;
    const auto x = plat::grammar::Number(item);
    if (!x) return true;
    // A length's bounds in millimetres, in the file's unit; where it gives none, the least of
    // inches and the most of millimetres. A temperature's in degrees Celsius; where the file
    // gives no unit, the most of Fahrenheit.
    double least = v.least[k], most = v.most[k];
    const FileShown::Units units = shown_.unitsOf(v.scale);
    if (v.scale == Scale::Length && units != FileShown::Units::Metric) least /= 25.4;
    if (v.scale == Scale::Length && units == FileShown::Units::English) most /= 25.4;
    if (v.scale == Scale::Temperature && units != FileShown::Units::Metric) most = most * 9 / 5 + 32;
    return !((most > 0 && std::fabs(*x) > most) || (least > 0 && *x > 0 && *x < least));
}

std::size_t RecordJudge::positionsOf(const RecordReading& r) const {
    for (const F25Value& v : rule_.values) {
        if (v.read != ReadAs::Positions) continue;
        const std::size_t n = countAsRead(r);
        std::size_t k = v.fields[0] + 1u;
        while (k <= n && !plat::equalsNoCase(asRead(k, r), "N0")) ++k;
        return k - v.fields[0];
    }
    return 0;
}

// The weekday (field 9, Monday 1 to Sunday 7), its name (field 10) and the day of the year
// (field 11) after a date of fields 4 to 6, where the record gives them (a field left at zero,
// empty or "none" gives nothing).
std::optional<std::string> RecordJudge::dayFault(const RecordReading& r) const {
    const std::string_view weekday = asRead(9, r), name = asRead(10, r), dayOfYear = asRead(11, r);
    const bool weekdayGiven = !notGiven(weekday), nameGiven = !notGiven(name), dayGiven = !notGiven(dayOfYear);
    if (!weekdayGiven && !nameGiven && !dayGiven) return std::string();
    const auto date = plat::grammar::CalendarDate(asRead(4, r), asRead(5, r), asRead(6, r));
    if (!date) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{date->year},
                                          std::chrono::month{static_cast<unsigned>(date->month)},
                                          std::chrono::day{static_cast<unsigned>(date->day)}};
    const unsigned iso = std::chrono::weekday{std::chrono::sys_days{ymd}}.iso_encoding();
    const std::chrono::sys_days first{std::chrono::year_month_day{ymd.year(), std::chrono::January, std::chrono::day{1}}};
    const long long ordinal = (std::chrono::sys_days{ymd} - first).count() + 1;
    const std::string_view dayName = kDayNames[iso - 1];
    std::string fault;
    auto disagree = [&fault](std::string_view what, std::string_view item, std::size_t field) {
        // A quoted text is named by what it holds, quoted once.
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
        fault += (fault.empty() ? "its " : " and its ") + std::string(what) + " " + plat::grammar::Quoted(item) +
                 " (field " + std::to_string(field) + ")";
    };
    if (weekdayGiven) {
        const auto w = plat::grammar::Digits(weekday, 7);
        if (!w || static_cast<unsigned>(*w) != iso) disagree("weekday", weekday, 9);
    }
    if (nameGiven) {
        // A name of a day (its first three letters or more); other text names none.
        std::string_view n = name;
        if (n.size() >= 2 && n.front() == '"' && n.back() == '"') n = plat::TrimSpacesAndTabs(n.substr(1, n.size() - 2));
        for (const std::string_view day : kDayNames)
            if (n.size() >= 3 && n.size() <= day.size() && plat::equalsNoCase(n, day.substr(0, n.size())) &&
                day != dayName) {
                disagree("weekday's name", name, 10);
                break;
            }
    }
    if (dayGiven) {
        const auto d = plat::grammar::Digits(dayOfYear, 366);
        if (!d || *d != ordinal) disagree("day of the year", dayOfYear, 11);
    }
    if (fault.empty()) return fault;
    return fault + " disagree" + (fault.find(" and its ") == std::string::npos ? "s" : "") +
           " with its date (fields 4 to 6), " + rd::DateText(*date) + ", which falls on a " + std::string(dayName) +
           ", day " + std::to_string(ordinal) + " of its year";
}

std::optional<RecordReading> RecordJudge::joinedAt(std::size_t i) const {
    const std::size_t n = count();
    if (i + 1 > n || i > rule_.shape) return std::nullopt;
    // The layout's last field and the first a writer adds after it are two items.
    if (i == rule_.shape && (!valueField(rule_, i) || shown_.appends(n - rule_.shape))) return std::nullopt;
    if (!commaBetween(i)) return std::nullopt;
    RecordReading r;
    r.joined = i;
    r.joinedText.assign(field(i)).append(".").append(field(i + 1));
    return r;
}

bool RecordJudge::writtenAsTheFileWrites(const RecordReading& r, bool strictly) const {
    const std::size_t last = std::min<std::size_t>(countAsRead(r), rule_.shape);
    for (std::size_t i = 2; i <= last; ++i) {
        if (!strictly && placeHolds(rule_, i) == rd::PlaceHolds::Text) continue;
        if (!shown_.asWritten(rule_, i, asRead(i, r), strictly)) return false;
    }
    return true;
}

// A record none of whose readings fits: where its fields are of their kinds and its dates
// and times whole as written, and only the day after its date disagrees, the day is named.
RecordReading RecordJudge::otherDayOr(Reading otherwise) const {
    RecordReading r;
    if (rule_.weekdayAfter && kindsFit(r, true) && wholeFits(r)) {
        if (auto fault = dayFault(r); fault && !fault->empty()) {
            r.reading = Reading::OtherDay;
            r.dayFault = std::move(*fault);
            return r;
        }
    }
    r.reading = otherwise;
    return r;
}

// A record of its layout or shorter: shifted where a field it passes over is not of its kind,
// or (commaShift 2) where a value and the field passed over after it read as one number with
// a decimal comma; named where its weekday or day of the year names another day. A longer
// record (a newer writer adds fields at its end, or a decimal comma split a value): read as
// written where it fits so; where only the reading with two fields joined fits, a decimal
// comma; where both fit, the one whose fields are written as the file writes their places in
// its other records, and where that settles neither, which is meant is not known.
// Another program writes a sensor record of serial, a number and one gain: its factor is not
// given, where the field before the gain is a number. So it is where the file shows that its
// writer adds a field or two at the end of every record, or that its writer is that program
// (its position records one place longer): the field in the factor's place is one it added. A
// record of the other shape cut short has lost its factor (its field before the gain is not a
// number).
bool RecordJudge::noFactor() const {
    const std::size_t n = count();
    if (rule_.fit != Fit::SensorShape || rule_.otherLength == 0 || n < rule_.otherLength ||
        !plat::grammar::IsNumber(field(3)))
        return false;
    if (n == rule_.otherLength) return field(rule_.shape).empty();
    const std::size_t added = n - rule_.otherLength;
    const bool addedShown = shown_.appends(added) || (shown_.otherProgramsPositionsShown() && added <= 2);
    return addedShown && plat::grammar::IsNumber(field(rule_.otherLength));
}

// A whole gain or factor and the field after it that read as one number written with a
// decimal comma, where the record shows the comma: the field after it, one no value is read
// from, begins with a zero ("1,0013" read as the factor 1), or the record holds a count of
// fields no writer of the file writes (a load cell record of 6, between the 5 and 7 writers
// write, or of 8; a writer that adds fields at the end of every record writes those counts and
// its own).
std::optional<RecordReading> RecordJudge::gainSplit(bool noFactor) const {
    const std::size_t n = count(), added = shown_.appendedMost();
    const bool unwritten = rule_.otherLength != 0 && n != rule_.shape && n != rule_.otherLength &&
                           n != rule_.shape + added && n != rule_.otherLength + added;
    for (const F25Value& v : rule_.values) {
        const std::size_t f = v.fields[0];
        if (v.read != ReadAs::Gain || f + 1 > n || (noFactor && f == rule_.shape)) continue;
        const bool digitsAfter = !valueField(rule_, f + 1) && rd::FractionDigits(field(f + 1));
        if ((!digitsAfter && !unwritten) || !commaBetween(f)) continue;
        RecordReading r;
        r.reading = Reading::Joined;
        r.joined = f;
        r.joinedBy = digitsAfter ? RecordReading::JoinedBy::DigitsAfter : RecordReading::JoinedBy::UnwrittenCount;
        return r;
    }
    return std::nullopt;
}

RecordReading RecordJudge::judge() const {
    // A sensor record of the other program's layout: no value of it stands past its gain.
    const bool withoutFactor = noFactor();
    if (auto split = gainSplit(withoutFactor)) return std::move(*split);
    if (withoutFactor) {
        RecordReading r;
        r.noFactor = true;
        return r;
    }
    RecordReading r = judgeInPlace();
    // A record its writer writes short of its layout (an end record without its weekday, a
    // GPS record without its satellites), in a file whose writer adds fields at the end of
    // every record: the added fields stand in places the writer left out. Read without them,
    // where it then fits; a record that is shifted or split within what it writes stays so.
    // Where it reads both ways, a reading fits only with every value within what its place
    // can hold (an added "2014" is no air temperature); a record that reads one way keeps
    // what it holds.
    const std::size_t n = count();
    auto shorterReading = [&](std::size_t added) { return shown_.appends(added) && added + 1 < n; };
    bool readsShorter = false;
    for (std::size_t added = 1; added <= FileShown::kMostAppended; ++added) readsShorter = readsShorter || shorterReading(added);
    if (readsShorter && r.reading == Reading::AsWritten && r.joined == 0 && !wholeFits(r)) r.reading = Reading::Shifted;
    if (r.reading != Reading::Shifted && r.reading != Reading::OtherDay) return r;
    for (std::size_t added = 1; added <= FileShown::kMostAppended; ++added) {
        if (!shorterReading(added)) continue;
        const RecordJudge shorterJudge(rule_, fields_.first(n - added), shown_);
        RecordReading shorter = shorterJudge.judgeInPlace();
        if (shorter.reading == Reading::AsWritten && shorterJudge.wholeFits(shorter)) {
            shorter.passedOver = added;
            return shorter;
        }
    }
    return r;
}

RecordReading RecordJudge::judgeInPlace() const {
    const std::size_t n = count();
    const RecordReading asWritten;
    if (rule_.shape == 0 || n <= rule_.shape) {
        if (!fits(asWritten, false, false)) return otherDayOr(Reading::Shifted);
        // A value and the field passed over after it that read as one number: split by a
        // comma in a record cut short of its layout (the field after it may be the comma's),
        // or where the file writes that place with a fraction in its other records, never a
        // whole number. A whole altitude before the satellites' count of a whole record is none.
        if (rule_.commaShift == 2)
            for (const F25Value& v : rule_.values)
                for (std::uint8_t f : v.fields)
                    if (f != 0 && f < n && !valueField(rule_, f + 1u) &&
                        (n < rule_.shape || shown_.writesFractionsOnly(rule_, f)) &&
                        commaBetween(f))
                        return otherDayOr(Reading::Shifted);
        return {};
    }
    // Longer than its writer writes it, where the file does not show that its writer adds the
    // fields to every record: read as written only where its fields are written as the file
    // writes their places.
    const bool unlikeItsFile = !shown_.appends(n - rule_.shape) && !writtenAsTheFileWrites(asWritten, false);
    std::optional<RecordReading> candidate;
    std::vector<RecordReading::Fitting> fitting;
    bool joinedFits = false;
    for (std::size_t j = 2; j <= rule_.shape; ++j) {
        std::optional<RecordReading> r = joinedAt(j);
        if (!r) continue;
        if (fits(*r, true, true)) {
            fitting.push_back({j, positionsOf(*r)});
            if (joinedFits) continue;
            joinedFits = true;
            candidate = std::move(r);
        } else if (!candidate) {
            candidate = std::move(r);
        }
    }
    // No value that a decimal comma may have split: the kinds alone judge it.
    if (!candidate) {
        if (fits(asWritten, true, false) && !unlikeItsFile) return {};
        return otherDayOr(Reading::Shifted);
    }
    const bool asWrittenFits = fits(asWritten, true, true) && !unlikeItsFile;
    if (asWrittenFits && !joinedFits) return {};
    RecordReading r = std::move(*candidate);
    if (joinedFits && !asWrittenFits) {
        r.reading = Reading::Joined;
        return r;
    }
    if (!asWrittenFits) {
        RecordReading other = otherDayOr(Reading::Shifted);
        if (other.reading != Reading::Shifted) return other;
        r.reading = Reading::Shifted;
        return r;
    }
    fitting.insert(fitting.begin(), {0, positionsOf(asWritten)});
    r.fitting = std::move(fitting);
    // Both fit: what the file's other records show may settle it.
    const bool writtenAsWritten = writtenAsTheFileWrites(asWritten, true),
               joinedAsWritten = writtenAsTheFileWrites(r, true);
    if (writtenAsWritten && !joinedAsWritten) return {};
    r.reading = joinedAsWritten && !writtenAsWritten ? Reading::Joined : Reading::Ambiguous;
    return r;
}

}  // namespace

void FileShown::learn(const F25RecordRule& rule, std::span<const std::string_view> fields) {
    constexpr std::size_t places = kF25MaxFields + 1;
    if (forms_.empty()) {
        forms_.assign(std::size(kF25Records) * places, 0);
        quiet_.assign(std::size(kF25Records), 0);
    }
    const std::size_t n = fields.size();
    const std::size_t last = rule.shape != 0 ? std::min<std::size_t>(n, rule.shape) : n;
    const std::size_t index = ruleIndex(rule);
    // A kind whose records have shown nothing new for a while is learned from every eighth
    // record only, until one shows something new: a file's writer writes a kind alike.
    std::uint32_t& quiet = quiet_[index];
    if (quiet >= kQuietRecords && ++quiet % 8 != 0) {
        countLength(rule, n);
        return;
    }
    std::uint8_t* forms = forms_.data() + index * places;
    const std::int8_t* parts = kDateTimeParts.part[index];
    bool shownNew = false;
    for (std::size_t i = 2; i <= last && i < places; ++i) {
        const std::uint8_t form = formOf(fields[i - 1]);
        shownNew = shownNew || (forms[i] | form) != forms[i];
        forms[i] |= form;
        if (parts[i] >= 0) parts_[parts[i]] |= form & kWhole;
    }
    if (shownNew)
        quiet = 0;
    else if (quiet < kQuietRecords)
        ++quiet;
    for (const F25Value& v : rule.values)
        if (v.unitOf != Scale::None && v.fields[0] <= n) {
            const std::string_view code = plat::TrimSpacesAndTabs(fields[v.fields[0] - 1]);
            Units& units = units_[static_cast<std::size_t>(v.unitOf)];
            if (code == "0") units = Units::Metric;
            if (code == "1") units = Units::English;
        }
    countLength(rule, n);
}

void FileShown::countLength(const F25RecordRule& rule, std::size_t n) {
    if (rule.shape == 0 || rule.fit == Fit::SensorShape || n < rule.shape) return;
    if (n == rule.shape)
        ++laidOut_;
    else if (n - rule.shape <= kMostAppended)
        ++appended_[n - rule.shape];
    else
        ++longer_;
}

bool FileShown::asWritten(const F25RecordRule& rule, std::size_t place, std::string_view item, bool strictly) const {
    const std::uint8_t form = formOf(item);
    if (form == 0 || place > kF25MaxFields) return true;
    const std::uint8_t shown = forms_.empty() ? 0 : forms_[ruleIndex(rule) * (kF25MaxFields + 1) + place];
    // A part of a date or time has as many digits as the file writes it with in this place of
    // its other records, or where they show none, in its records of any kind.
    if (const auto part = dateOrTimePart(rule, place); part && (form & kWhole)) {
        const std::uint8_t digits = (shown & kWhole) ? shown : parts_[*part];
        if ((digits & kWhole) && !(digits & form)) return false;
    }
    if (shown == 0) return true;
    if (form & (kQuoted | kWord)) return !strictly || (shown & form) != 0;
    // A bare number where the file writes numbers; strictly, one with a fraction only where it
    // writes one.
    if ((shown & (kFraction | kWhole)) == 0) return false;
    return !strictly || !(form & kFraction) || (shown & kFraction);
}

FileShown::Units FileShown::unitsOf(Scale scale) const { return units_[static_cast<std::size_t>(scale)]; }

bool FileShown::writesFractionsOnly(const F25RecordRule& rule, std::size_t place) const {
    if (forms_.empty() || place > kF25MaxFields) return false;
    return forms_[ruleIndex(rule) * (kF25MaxFields + 1) + place] == kFraction;
}

bool FileShown::appends(std::size_t added) const {
    if (added < 1 || added > kMostAppended || appended_[added] < 2) return false;
    // More of the records read so far hold that many fields past their layout than hold any
    // other count (a record a writer writes shorter than its layout may then hold its layout).
    std::size_t others = laidOut_ + longer_;
    for (std::size_t k = 1; k <= kMostAppended; ++k)
        if (k != added) others += appended_[k];
    return appended_[added] > others;
}

std::size_t FileShown::appendedMost() const {
    for (std::size_t k = kMostAppended; k > 0; --k)
        if (appends(k)) return k;
    return 0;
}

RecordReading JudgeRecord(const F25RecordRule& rule, std::span<const std::string_view> fields, const FileShown& shown) {
    return RecordJudge(rule, fields, shown).judge();
}

namespace {
// The fields of a record's text, as the reader splits a line, and its layout.
struct SplitRecord {
    std::string_view views[kF25MaxFields + 1];
    std::size_t count = 0;
    const F25RecordRule* rule = nullptr;
    explicit SplitRecord(std::string_view record) {
        count = SplitCommaViews(rd::WithoutEndComma(record), views);
        if (const auto number = RecordNumber(views[1])) rule = ruleOf(*number);
    }
    std::span<const std::string_view> fields() const { return {views + 1, count}; }
};
}  // namespace

RecordReading JudgeRecord(std::string_view record, const FileShown& shown) {
    const SplitRecord split(record);
    if (!split.rule) return {};
    return JudgeRecord(*split.rule, split.fields(), shown);
}

bool OtherProgramsPositions(const F25RecordRule& rule, std::span<const std::string_view> fields) {
    const std::size_t n = fields.size();
    if (rule.shape == 0 || n <= rule.shape) return false;
    for (const F25Value& v : rule.values)
        if (v.read == ReadAs::Positions) {
            for (std::size_t k = rule.shape + 1u; k <= n; ++k)
                if (!plat::equalsNoCase(plat::TrimSpacesAndTabs(fields[k - 1]), "N0")) return false;
            return true;
        }
    return false;
}

RecordReading JudgeAndLearn(const F25RecordRule& rule, std::span<const std::string_view> fields, FileShown& shown) {
    RecordReading r = JudgeRecord(rule, fields, shown);
    if (r.reading == Reading::AsWritten && !r.noFactor) shown.learn(rule, fields.first(fields.size() - r.passedOver));
    if (OtherProgramsPositions(rule, fields)) shown.otherProgramsPositions();
    return r;
}

void LearnRecord(FileShown& shown, std::string_view record) {
    const SplitRecord split(record);
    if (split.rule) JudgeAndLearn(*split.rule, split.fields(), shown);
}

void PrintTo(const FileShown& shown, std::ostream* os) {
    // A form's bits by name, a whole number by its digits.
    auto forms = [](std::uint8_t f) {
        std::string t;
        if (f & kQuoted) t += " quoted";
        if (f & kWord) t += " word";
        if (f & kFraction) t += " fraction";
        for (std::size_t d = 0; d < 5; ++d)
            if (f & (kDigits1 << d)) t += " " + std::to_string(d + 1) + (d == 4 ? "+" : "") + "-digit";
        return t;
    };
    *os << "{";
    constexpr std::size_t places = kF25MaxFields + 1;
    for (std::size_t r = 0; r < std::size(kF25Records) && !shown.forms_.empty(); ++r)
        for (std::size_t i = 0; i < places; ++i)
            if (const std::uint8_t f = shown.forms_[r * places + i])
                *os << " " << kF25Records[r].first << "." << i << ":" << forms(f) << ";";
    static constexpr const char* kParts[] = {"years", "months", "days", "hours", "minutes"};
    for (std::size_t p = 0; p < std::size(kParts); ++p)
        if (shown.parts_[p]) *os << " " << kParts[p] << ":" << forms(shown.parts_[p]) << ";";
    *os << " records at their layout " << shown.laidOut_ << ", 1 past it " << shown.appended_[1] << ", 2 past it "
        << shown.appended_[2] << ", more " << shown.longer_;
    if (shown.otherProgramsPositions_) *os << "; the other program's positions";
    static constexpr const char* kUnits[] = {"not given", "metric", "English"};
    *os << "; lengths " << kUnits[static_cast<std::size_t>(shown.units_[static_cast<std::size_t>(Scale::Length)])]
        << ", temperatures "
        << kUnits[static_cast<std::size_t>(shown.units_[static_cast<std::size_t>(Scale::Temperature)])] << " }";
}

}  // namespace f25

}  // namespace velkorn
