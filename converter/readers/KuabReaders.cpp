#include "converter/readers/KuabReaders.h"

#include "calibdata/PDDXModel.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Format.h"
#include "platform/FileSystem.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/IniLines.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <span>
#include <unordered_map>

namespace velkorn {

namespace gr = plat::grammar;
using namespace rd::sections;

using rd::Set;

namespace {

// Items joined with ", ".
void join(std::string& list, std::string_view item) {
    if (!list.empty()) list += ", ";
    list += item;
}

// The words of a heading or dash line, at most 25.
void splitColumns(std::string_view body, FieldArray& f, const char* kind) {
    std::string text(body);
    try {
        SplitSpaces(text, f);
    } catch (const std::out_of_range&) {
        throw rd::LineError(std::string("a ") + kind + " line has more than " + std::to_string(kKuabMaxColumns) + " columns");
    }
}

std::string zeros(long long n) {
    std::string s;
    for (long long i = 0; i < n; ++i) join(s, "0");
    return s;
}

// The date created, only carried along: kept as the file writes it when it names a day in an
// order a device writes, a time of day after it allowed (either clock, plat::grammar's one
// reading); else written as missing, the fault named as the date's or the time's. A line cut
// before its value gives none: missing too, with its warning.
std::string carriedDateCreated(const rd::FieldPlace& place, std::string_view value) {
    const std::string_view t = plat::TrimSpacesAndTabs(value);
    constexpr std::string_view what = "the date created";
    if (t.empty()) return rd::CarriedOrMissing(place, false, {}, what, t, gr::kNotADate);
    if (gr::NamesADay(t)) return std::string(value);
    // The time starts at the first word holding a colon.
    const std::size_t colon = t.find(':');
    const std::size_t start = colon == std::string_view::npos ? colon : t.find_last_of(" \t", colon);
    if (start == std::string_view::npos || !gr::NamesADay(t.substr(0, start)))
        return rd::CarriedOrMissing(place, false, {}, what, t, gr::kNotADate);
    const std::string_view time = plat::TrimSpacesAndTabs(t.substr(start));
    return rd::CarriedOrMissing(place, gr::TimeOfDay(time).has_value(), std::string(value),
                                "the time of the date created", time, gr::kNotATime);
}

// A time only carried along, cut from its columns: kept as cut (blanks and all) when it is a
// clock time h:mm or h:mm:ss, else written as missing; blank columns are no time given.
std::string carriedClockTime(const rd::FieldPlace& place, std::string cut) {
    const std::string_view t = plat::TrimSpaces(cut);
    if (t.empty() || gr::ClockTimeOf(t)) return cut;
    return rd::CarriedOrMissing(place, false, {}, "the time", t, gr::kNotATime);
}

// Whether a line holds a word that makes a column block line a heading, units or dash line
// (whole words in any case, as the column lines are told apart: a comment's "unknown" holds
// no "kN"). The first word may hold the line's letter too ("JDistance").
bool readsAsColumnBlock(std::string_view line) {
    auto columnWord = [](std::string_view word) {
        for (const char* kind : {"Distance", "Station", "kN", "lbf"})
            if (plat::equalsNoCase(word, kind)) return true;
        return word.starts_with("---");
    };
    bool first = true;
    for (std::size_t i = 0; i < line.size(); first = false) {
        const std::size_t start = line.find_first_not_of(" \t", i);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        const std::string_view word = line.substr(start, end - start);
        if (columnWord(word) || (first && word.size() > 1 && columnWord(word.substr(1)))) return true;
        i = end;
    }
    return false;
}
// A header line that sets nothing but reads as a column block line: its "J" garbled into a
// header's letter, and the columns it named lost.
constexpr const char* columnBlockAsHeader =
    "a header line that sets nothing, but reads as a column heading, units or dash line (its letter not \"J\")";

// Whether a line holds a number among its words (blanks, tabs and commas part them; a
// decimal comma counts, as a device in another locale writes it).
bool holdsNumbers(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", i);
        if (start == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = line.size();
        std::string_view word = line.substr(start, end - start);
        while (!word.empty() && (word.back() == ':' || word.back() == ';')) word.remove_suffix(1);
        if (gr::IsNumber(word) || gr::IsNumber(gr::WithDecimalPoint(word))) return true;
        // "1,2,3": items parted by commas.
        if (word.find(',') != std::string_view::npos) {
            for (std::size_t a = 0; a <= word.size();) {
                const std::size_t comma = std::min(word.find(',', a), word.size());
                if (gr::IsNumber(word.substr(a, comma - a))) return true;
                a = comma + 1;
            }
        }
        i = end;
    }
    return false;
}

// The carried temperature of a drop line's column appended to `out`; the column's name is
// made only for a warning.
void appendTemperature(std::string& out, const rd::FieldPlace& place, std::string_view item, int column) {
    std::string_view number = item;
    if (gr::TrimPlainItem(number)) {
        out += number;
        return;
    }
    out += rd::CarriedNumber(place, item, "the temperature of column " + std::to_string(column));
}

}  // namespace

// --- data file ---------------------------------------------------------------------------

KuabFwdReader::KuabFwdReader() : SensorDistances(kKuabMaxDistanceWords) {}

void KuabFwdReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    ReadText(plat::readFileBytes(path), path, pddx, state);
}

void KuabFwdReader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx,
                             ConverterRunState& state) {
    DropLineSeen = false;
    CurrentStation.clear();
    CurrentTestLocation = nullptr;
    TimeColumn = 0;
    TemperatureColumns.fill(0);
    SensorDistances = FieldArray(kKuabMaxDistanceWords);
    ColumnWidths.fill(0);
    DashLineSeen = false;
    RecordSeen = false;
    NumberedStationDrops = NamedStationDrops = FirstNamedStationLine = 0;
    FirstNamedStation.clear();
    PositionSeen = HeadingSeen = UnitsSeen = false;
    PassedOver.clear();
    ColumnBlock = {};
    ColumnBlockChecked = true;
    Shape = rd::DropShape("the station, the time, the load", "");
    rd::SharedSensorCount shared(state, NumSensors);

    const rd::RunStateForRead forRead(State, state);
    Path = path;

    if (bytes.empty()) throw ConversionError(path, "the file is empty");
    rd::ForEachLine(bytes, path, [&](std::string_view written, std::size_t number) {
        CurrentLine = number;
        // A tab an editor left at the line's end is no part of its last value.
        const std::string_view line = rd::WithoutTabbedEnd(written);
        // A line of blanks, or the end-of-file mark an old editor leaves, is no line.
        if (number > 1 && line.find_first_not_of(" \t\x1A") != std::string_view::npos) ParseKUABLine(line, pddx);
    });
    Shape.check(path);
    // The sensor positions give each sensor in front of the plate its side: distances without
    // them, where a line was passed over, would put a sensor on the wrong side.
    if (SensorDistances.count() > 0 && !PositionSeen)
        refuseIfPassedOver("the sensor positions (a \"Sensor Position\" line) are not given",
                           "the side of each sensor would be lost, and a sensor in front of the plate taken as behind it");
    // Where most drop lines give their station as a number, a station that is not one is one
    // garbled (a letter for a digit), at the file's first drop as at any other.
    if (NamedStationDrops > 0 && NumberedStationDrops >= NamedStationDrops)
        throw ConversionError(path, "line " + std::to_string(FirstNamedStationLine) + ": the station " +
                                        rd::Quoted(FirstNamedStation) +
                                        " is not one number, as the file's other stations are: its drops would be "
                                        "counted at a station of their own");

    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".FWD", ".DDX"));
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    Set(pddx, kDevInfo, "DeviceLoadType", "Impulse");
}

void KuabFwdReader::ParseKUABLine(std::string_view line, calibdata::PDDXFile& pddx) {
    switch (line[0]) {
    case 'C':
    case 'H':
    case 'I':
        // A header line that sets nothing (a comment, a label of no row, no colon) is nothing.
        header(line, pddx);
        return;
    case 'J': {
        // A heading, units or dash line names its columns: one that holds numbers is a
        // header line or a drop whose letter was garbled into a "J".
        if (holdsNumbers(line.substr(1))) {
            lineOfNoKind(line, "a column block line, which names columns");
            return;
        }
        const std::string_view body = line.substr(1);
        if (ContainsText("Distance", line)) heading(body, true, pddx);
        else if (ContainsText("Station", line)) heading(body, false, pddx);
        else if (ContainsText("kN", line)) unitsLine(body, true, pddx);
        else if (ContainsText("lbf", line)) unitsLine(body, false, pddx);
        else if (ContainsText("---", line)) dashLine(body);
        else {
            lineOfNoKind(line, "a column block line of no kind the format names (no heading, units or dash line)");
            return;
        }
        RecordSeen = true;
        return;
    }
    case 'D':
        drop(line, pddx);
        RecordSeen = true;
        return;
    case 'c':
    case 'h':
    case 'i':
    case 'j':
    case 'd':
        // A "d" line of words is a note the device passes over. One that holds numbers is a
        // drop whose letter was garbled; a header or column line in lower case would lose a
        // value or a column: such a line is taken as a line of no kind.
        if (line[0] != 'd' || holdsNumbers(line))
            lineOfNoKind(line, "of no kind a KUAB FWD file names (its kind letter in lower case)");
        return;
    default:
        lineOfNoKind(line, "of no kind a KUAB FWD file names (" + rd::Quoted(line.substr(0, 1)) +
                               " is none of C, H, I, J and D)");
        return;
    }
}

void KuabFwdReader::lineOfNoKind(std::string_view line, const std::string& what, bool refuseNumbers) {
    // A line that holds numbers held a drop or a value of the header: refused, never lost.
    if (refuseNumbers && holdsNumbers(line))
        throw rd::LineError("the line" + rd::ShownRecord(line) + " is " + what +
                            ", but holds numbers: a drop or a value of the header would be lost (or the file is not "
                            "a KUAB FWD file)");
    // A line of words only is passed over, with a word.
    const std::string said = "the line" + rd::ShownRecord(line) + " is " + what;
    if (!State) throw rd::LineError(said);
    State->Warnings.push_back(rd::PassedOverWarning(Path, CurrentLine, said));
    PassedOver.emplace_back(CurrentLine, std::string(plat::TrimSpacesAndTabs(line)));
}

void KuabFwdReader::refuseIfPassedOver(const std::string& what, const std::string& lost) const {
    if (PassedOver.empty()) return;
    rd::PassedOverLines lines;
    for (const auto& [number, text] : PassedOver) lines.add(number, " " + rd::Quoted(text));
    throw ConversionError(Path, "line " + std::to_string(PassedOver.back().first) + ": " + what + lines.note() + ": " +
                                    lost);
}

void KuabFwdReader::header(std::string_view line, calibdata::PDDXFile& pddx) {
    // A header line that sets nothing is nothing: a comment, a label of no row, a line
    // without a colon. But a label is words: a line without one that holds numbers, or a
    // label of no row that holds them, is a drop line or a value whose letter was garbled.
    const std::size_t colon = line.find(':', 1);
    if (colon == std::string_view::npos) {
        if (holdsNumbers(line.substr(1))) lineOfNoKind(line, "a header line without a label (no colon)");
        else if (readsAsColumnBlock(line)) lineOfNoKind(line, columnBlockAsHeader, false);
        return;
    }
    const std::string_view label = line.substr(1, colon - 1);
    const std::string_view value = rd::WithoutTabbedEdges(line.substr(colon + 1));
    // A tab parts the words of a value as a blank does.
    std::string text(value);
    std::replace(text.begin(), text.end(), '\t', ' ');
    FieldArray words(rd::kMaxFields);
    auto has = [&](std::string_view key) { return ContainsText(key, label); };

    if (has("Road Name")) {
        Set(pddx, kLocId, "FacilityName", rd::AsWritten(value));
    } else if (has("Site")) {
        // The site is recorded as the day of the conversion.
        Set(pddx, kLocId, "SiteName", plat::FormatShortDate(plat::Now()));
    } else if (has("Operator") || has("Operat\xF6r")) {
        Set(pddx, kOpsInfo, "OperatorName", rd::AsWritten(value));
    } else if (has("weather")) {
        Set(pddx, kOpsInfo, "WeatherCondition", rd::AsWritten(value));
    } else if (has("Date Created")) {
        // Only carried along, as written: a text that names no day in any order a device
        // writes is written as missing.
        Set(pddx, kOpsInfo, "StartDate", carriedDateCreated(place(), value));
    } else if (has("Plate Radius")) {
        SplitSpaces(text, words);
        // The calibration computes from the plate radius: one number, or the file is refused.
        Set(pddx, kDevConfig, "LoadPlateRadius", std::string(rd::ComputedText(words[1], "the plate radius", true)));
        // Its unit too: a line cut before it would lose it.
        if (!plat::TrimSpaces(words[1]).empty() && words[2].empty())
            throw rd::LineError("the plate radius " + rd::Quoted(words[1]) +
                                " is given without its unit, which the calibration computes from");
        Set(pddx, kUnits, "LoadPlateRadiusUnits", UnitName(words[2]));
    } else if (has("Distance")) {
        try {
            SplitSpaces(text, SensorDistances);
        } catch (const std::out_of_range&) {
            throw rd::LineError("the sensor distances have more than " + std::to_string(kKuabMaxDistanceWords) +
                                " words (" + std::to_string(kKuabMaxSensors) + " sensors and the unit)");
        }
        const std::size_t count = SensorDistances.count();
        if (count == 0) throw rd::LineError("the sensor distances are empty: no distance and no unit");
        // Each distance a sensor position the calibration computes from, the last word their
        // unit: a number there is a distance whose unit is missing, and the count one short.
        for (std::size_t k = 1; k < count; ++k)
            rd::ComputedText(SensorDistances[k], "the distance of sensor D" + std::to_string(k - 1));
        if (gr::IsNumber(SensorDistances[count]))
            throw rd::LineError("the sensor distances end with " + rd::Quoted(SensorDistances[count]) +
                                ", a number where their unit stands: the unit is missing, and the sensors would be "
                                "counted one too few");
        NumSensors = static_cast<std::int16_t>(count - 1);
        Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(NumSensors));
        Set(pddx, kUnits, "SensorsLocationUnits", UnitName(SensorDistances[count]));
    } else if (has("Position")) {
        PositionSeen = true;
        SplitSpaces(text, words);
        if (NumSensors > static_cast<std::int16_t>(kKuabMaxSensors))
            throw rd::LineError("the sensor count " + std::to_string(NumSensors) + " is more than the " +
                                std::to_string(kKuabMaxSensors) + " sensor distances a file holds");
        std::string xs, ys;
        for (std::size_t s = 1; s <= static_cast<std::size_t>(NumSensors > 0 ? NumSensors : 0); ++s) {
            std::string x = std::string(plat::TrimSpaces(SensorDistances[s]));
            // A sensor in front of the plate lies on the negative side (one without a distance
            // has no side to take).
            if (!x.empty() && ContainsText("FRONT", words[s])) {
                x = "-" + x;
                SensorDistances.at(s) = x;
            }
            join(xs, x);
            join(ys, "0");
        }
        Set(pddx, kDevConfig, "DeflectionSensorXAxisDistances", std::move(xs));
        Set(pddx, kDevConfig, "DeflectionSensorYAxisDistances", std::move(ys));
    } else if (has("Testpoint spacing")) {
        SplitSpaces(text, words);
        // The unit, as every unit of the file: a line cut before it is refused.
        if (!plat::TrimSpaces(words[1]).empty() && words[2].empty())
            throw rd::LineError("the test point spacing " + rd::Quoted(words[1]) + " is given without its unit");
        Set(pddx, kUnits, "NominalTestSpacingUnits", UnitName(words[2]));
        // Only carried along: a spacing that is no number is written as missing.
        Set(pddx, kDeflData, "NominalTestSpacing", rd::CarriedNumber(place(), words[1], "the test point spacing"));
    } else {
        if (holdsNumbers(label)) lineOfNoKind(line, "a header line whose label " + rd::Quoted(label) + " is no label");
        else if (readsAsColumnBlock(line)) lineOfNoKind(line, columnBlockAsHeader, false);
        return;
    }
    RecordSeen = true;
}

void KuabFwdReader::heading(std::string_view body, bool firstForm, calibdata::PDDXFile& pddx) {
    HeadingSeen = true;
    FieldArray f(kKuabMaxColumns);
    splitColumns(body, f, "heading");
    const std::size_t n = f.count();
    // A heading starts a new block of columns.
    ColumnBlock = {};
    ColumnBlock[0] = {n, CurrentLine, "column heading"};
    ColumnBlockChecked = false;
    const std::size_t distances = SensorDistances.count();
    std::size_t temperatures = 0, sensors = 0;
    std::string names, xs;
    for (std::size_t i = 1; i <= n; ++i) {
        const std::string& h = f[i];
        if (firstForm && ContainsText("time", h)) TimeColumn = static_cast<std::int16_t>(i);
        const char* name = ContainsText("Air", h)      ? "Air"
                           : ContainsText("Pave", h)   ? "Pavement"
                           : ContainsText("Ground", h) ? "Ground"
                                                       : nullptr;
        if (name) {
            if (temperatures == kKuabMaxTemperatureColumns)
                throw rd::LineError("a heading line has more than " + std::to_string(kKuabMaxTemperatureColumns) +
                                    " temperature columns");
            TemperatureColumns[++temperatures] = static_cast<std::int16_t>(i);
            join(names, name);
        }
        // The first form names sensor k "Dk": a sensor from 10 on takes two digits.
        const bool twoDigits =
            h.size() == 3 && (h[0] == 'D' || h[0] == 'd') && gr::Digits(std::string_view(h).substr(1), 99).has_value();
        const bool deflection =
            ContainsText("D", h) && (firstForm ? h.size() == 2 || twoDigits : h.size() <= 3);
        if (deflection) {
            const std::int16_t k = rd::Whole16(std::string_view(h).substr(1), "the sensor number of heading " + rd::Quoted(h) + ":");
            if (k < 0 || k > static_cast<std::int16_t>(kKuabMaxSensors) - 1)
                throw rd::LineError("the sensor number of heading " + rd::Quoted(h) + " is outside 0 to " +
                                    std::to_string(kKuabMaxSensors - 1));
            // The column's sensor position is its distance: a sensor the distances do not
            // give would take their unit, or nothing, for its position.
            if (distances > 0 && static_cast<std::size_t>(k) + 1 >= distances)
                throw rd::LineError("the heading " + rd::Quoted(h) + " names sensor " + std::to_string(k) +
                                    ", but the sensor distances give " + std::to_string(distances - 1) +
                                    (distances == 2 ? " sensor" : " sensors") + ", from D0");
            ++sensors;
            join(xs, plat::TrimSpaces(SensorDistances[static_cast<std::size_t>(k) + 1]));
        }
    }
    NumSensors = static_cast<std::int16_t>(sensors);
    Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(NumSensors));
    TemperatureColumns[0] = static_cast<std::int16_t>(temperatures);
    Set(pddx, kDevConfig, "NumberOfTemperatureSensors",
        calibdata::pddx::NumberText(static_cast<long long>(temperatures)));
    Set(pddx, kDevConfig, "TemperatureSensorUse", std::move(names));
    Set(pddx, kDevConfig, "DeflectionSensorXAxisDistances", std::move(xs));
    Set(pddx, kDevConfig, "DeflectionSensorYAxisDistances", zeros(static_cast<long long>(sensors)));
}

void KuabFwdReader::unitsLine(std::string_view body, bool metric, calibdata::PDDXFile& pddx) {
    // The heading places the temperature columns, whose unit the units line gives.
    if (!HeadingSeen)
        refuseIfPassedOver("a units line, but no column heading is given before it",
                           "the temperature unit could not be placed, and would be lost");
    UnitsSeen = true;
    FieldArray f(rd::kMaxFields);
    std::string text(body);
    std::replace(text.begin(), text.end(), '\t', ' ');
    SplitSpaces(text, f);
    ColumnBlock[1] = {f.count(), CurrentLine, "units line"};
    ColumnBlockChecked = false;
    const std::string u = UnitName(f[1]);
    Set(pddx, kUnits, "TestLocationUnits", metric ? u + ", " + u + ", " + u : u + ", inch, inch");
    Set(pddx, kUnits, "LoadUnits", UnitName(f[3]));
    Set(pddx, kUnits, "DeflectionUnits", UnitName(f[4]));
    // Without a temperature column this file has not said where the temperature unit is.
    if (TemperatureColumns[0] > 0)
        Set(pddx, kUnits, "TemperatureUnits", UnitName(f[static_cast<std::size_t>(TemperatureColumns[1])]));
}

void KuabFwdReader::dashLine(std::string_view body) {
    FieldArray f(kKuabMaxColumns);
    splitColumns(body, f, "dash");
    const std::size_t n = f.count();
    ColumnWidths[0] = n;
    ColumnBlock[2] = {n, CurrentLine, "dash line"};
    ColumnBlockChecked = false;
    for (std::size_t c = 1; c <= kKuabMaxColumns; ++c) ColumnWidths[c] = c <= n ? f[c].size() : 0;
    DashLineSeen = true;
}

void KuabFwdReader::drop(std::string_view written, calibdata::PDDXFile& pddx) {
    FieldArray f(rd::kMaxFields);
    // A comma at the line's end is no item; a tab separates the fields as a blank does.
    const std::string_view line = rd::WithoutEndComma(written);
    std::string text(line.substr(1));
    std::replace(text.begin(), text.end(), '\t', ' ');
    SplitSpaces(text, f);
    rd::CheckSensorFields(NumSensors, 3LL + NumSensors);
    // A drop line carries the station, the time, the load, one deflection per sensor and the
    // temperature columns: a line cut short, or one of a file that is not a KUAB file, is
    // refused rather than padded into a drop.
    if (NumSensors <= 0)
        throw rd::DropMisfit("a drop line, but no deflection sensor is named before it (no sensor distances and "
                             "no column heading): the file is not a KUAB FWD file, or its header is missing");
    if (!UnitsSeen)
        refuseIfPassedOver("a drop line, but no units line is given before it",
                           "the units of the load, the deflections and the temperatures would be lost");
    if (!ColumnBlockChecked) {
        checkColumnBlock(f.count());
        ColumnBlockChecked = true;
    }
    const std::size_t declared = 3 + static_cast<std::size_t>(NumSensors);
    std::size_t needed = declared;
    for (std::size_t t = 1; t <= static_cast<std::size_t>(TemperatureColumns[0]); ++t)
        needed = std::max(needed, static_cast<std::size_t>(TemperatureColumns[t]));
    Shape.take(CurrentLine, written, f.count(), needed, NumSensors, needed - declared);
    rd::RequirePlainNumber(f[3], "the load", written);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(NumSensors); ++i)
        rd::RequirePlainNumber(f[3 + i], "the deflection of sensor " + std::to_string(i), written);
    // A temperature is only carried along: one that is no number is written as missing.
    std::string temperatures;
    for (std::size_t t = 1; t <= static_cast<std::size_t>(TemperatureColumns[0]); ++t) {
        if (t > 1) temperatures += ", ";
        appendTemperature(temperatures, place(), f[static_cast<std::size_t>(TemperatureColumns[t])], TemperatureColumns[t]);
    }

    // The station groups the drops into test locations. A station may be a name; but in a
    // file whose stations are numbers, one that is not (a digit garbled) would open a test
    // location of its own and part the drops of its station: counted here, judged when the
    // whole file is read (the first station may be the garbled one).
    const std::string& station = f[1];
    if (gr::IsPlainNumber(station)) ++NumberedStationDrops;
    else if (NamedStationDrops++ == 0) {
        FirstNamedStationLine = CurrentLine;
        FirstNamedStation = station;
    }

    if (!DropLineSeen || station != CurrentStation) CurrentTestLocation = &pddx.AddTestLocation(0);
    calibdata::PDDXElements& e = CurrentTestLocation->MutableElements();

    // The time is cut from the line by the widths of the dash line, at the time column.
    if (TimeColumn > 0 && DashLineSeen) {
        std::size_t start = 1;
        for (std::int16_t c = 1; c < TimeColumn; ++c) start += ColumnWidths[static_cast<std::size_t>(c)] + 1;
        const std::size_t length = ColumnWidths[static_cast<std::size_t>(TimeColumn)] + 1;
        // A tab stands for a blank, one character for one; a tab that stood for more blanks
        // moves the time out of the columns of the dash line, and the line is refused.
        std::string blanks(line);
        std::replace(blanks.begin(), blanks.end(), '\t', ' ');
        std::string time(rd::Columns(blanks, start, start + length - 1));
        if (line.find('\t') != std::string_view::npos &&
            plat::TrimSpaces(time) != std::string_view(f[static_cast<std::size_t>(TimeColumn)]))
            throw rd::DropMisfit("the drop line" + rd::ShownRecord(written) +
                                 " has tabs that move its time out of the columns of the dash line (column " +
                                 std::to_string(start) + ", " + std::to_string(length) + " characters)");
        // Only carried along: a time that is no clock time is written as missing.
        std::string carried = carriedClockTime(place(), std::move(time));
        if (!DropLineSeen) Set(pddx, kOpsInfo, "StartTime", carried);
        e["TestTime"].setValue(carried);
        Set(pddx, kOpsInfo, "EndTime", std::move(carried));
    }

    CurrentStation = f[1];
    e["TestLocation"].setValue(std::string(plat::TrimSpaces(f[1])) + ", 0, 0");
    DropLineSeen = true;

    std::string value(plat::TrimSpaces(f[3]));
    for (std::size_t i = 4; i <= 3 + static_cast<std::size_t>(NumSensors); ++i) {
        value += ", ";
        value += plat::TrimSpaces(f[i]);
    }
    CurrentTestLocation->AddDropData(0).setValue(std::move(value));

    e["TestTemperatures"].setValue(std::move(temperatures));
}

void KuabFwdReader::checkColumnBlock(std::size_t fields) const {
    const ColumnLine* odd = nullptr;
    std::size_t fewest = 0;
    bool differ = false;
    for (const ColumnLine& c : ColumnBlock) {
        if (c.line == 0) continue;
        // Its count agreeing with the block's other lines and the drop line.
        std::size_t agree = c.count == fields ? 1 : 0;
        for (const ColumnLine& o : ColumnBlock)
            if (&o != &c && o.line != 0) {
                if (o.count == c.count) ++agree;
                else differ = true;
            }
        if (!odd || agree < fewest || (agree == fewest && c.line > odd->line)) {
            odd = &c;
            fewest = agree;
        }
    }
    if (!differ) return;
    const ColumnLine* other = nullptr;
    for (const ColumnLine& o : ColumnBlock)
        if (o.line != 0 && o.count != odd->count && !other) other = &o;
    throw ConversionError(Path, "line " + std::to_string(odd->line) + ": the " + odd->kind + " names " +
                                    std::to_string(odd->count) + " columns, but the " + other->kind + " of line " +
                                    std::to_string(other->line) + " names " + std::to_string(other->count) +
                                    ": a column cut away or added would put the drops' values under other columns");
}

// --- FVO.INI -----------------------------------------------------------------------------

namespace {

// A section named "sensor" or "loadplate" and one or two characters more is a sensor's or a
// load plate's section, which the reader finds by its number ("sensors" is the count's own).
// One whose number is no number is a section the reader would never find, and that sensor's
// serial and factors would be written as missing: refused, naming its line.
void checkNumberedSection(std::string_view line) {
    const plat::ini::Line read = plat::ini::ReadLine(line);
    if (read.kind != plat::ini::LineKind::Section) return;
    const std::string_view name = read.name;
    for (const std::string_view family : {std::string_view("sensor"), std::string_view("loadplate")}) {
        if (name.size() <= family.size() || name.size() > family.size() + 2) continue;
        if (!plat::equalsNoCase(name.substr(0, family.size()), family)) continue;
        const std::string_view number = name.substr(family.size());
        if (family == "sensor" && plat::equalsNoCase(number, "s")) return;
        if (gr::Digits(number, 99)) return;
        throw rd::LineError("the section [" + std::string(name) + "] is no " +
                            (family == "sensor" ? "sensor's" : "load plate's") + " section: " + rd::Quoted(number) +
                            " is not a whole number, and the values it holds would be written as missing");
    }
}

// A key of a section the reader writes into one element: `element` of the PDDX section
// `section`, as a number (the single-precision text the FWD keeps) or as text. `computed`: the
// calibration computes from it, and it must be given. `what` names the value in a refusal.
struct FvoKey {
    std::string_view key;
    std::string_view section;
    std::string_view element;
    bool number;
    bool computed;
    std::string_view what;
};

// The format's keys of single values and of each sensor, in the order they are read.
constexpr FvoKey kLoadPlateKeys[] = {
    {"calfac", kDevCal, "LoadCellCalibrationFactor", true, false, "the load cell's calibration factor"},
    {"caladd", kDevCal, "LoadCellCalibrationIntercept", true, false, "the load cell's calibration intercept"},
    {"sharpcalfac", kDevCal, "LoadCellCalibrationCenterGain", true, true, "the load cell's gain"},
};
constexpr FvoKey kSensorKeys[] = {
    {"seismoid", kDevInfo, "SensorSerialNumbers", false, false, "the serial number"},
    {"calfac", kDevCal, "SensorStaticCalibrationFactor", true, false, "the static calibration factor"},
    {"dyncalfac", kDevCal, "SensorDynamicCalibrationFactor", true, false, "the dynamic calibration factor"},
    {"sharpcalfac", kDevCal, "SensorCalibrationCenterGain", true, true, "the gain"},
};
constexpr FvoKey kDistMeterKeys[] = {
    {"calfac", kDevCal, "DMIDeviceCalibrationFactor", true, false, "the distance meter's calibration factor"},
};
// The model's and the sensor count's keys, each read by a rule of its own.
constexpr std::string_view kModelSection = "rack", kModelKey = "fwdtype";
constexpr std::string_view kCountSection = "sensors", kCountKey = "numberofsensors";
constexpr const char* kCountNamed = "[sensors] numberofsensors";

template <std::size_t N>
constexpr std::array<std::string_view, N> namesOf(const FvoKey (&keys)[N]) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = keys[i].key;
    return names;
}

// The keys the format reads, by section (a sensor's section is "sensor" and its number): a
// key of another name in one of these sections is none the reader takes.
bool isSensorSection(std::string_view name) {
    constexpr std::string_view family = "sensor";
    return name.size() > family.size() && plat::equalsNoCase(name.substr(0, family.size()), family) &&
           gr::Digits(name.substr(family.size()), 99).has_value();
}
std::span<const std::string_view> keysOf(std::string_view section) {
    static constexpr std::string_view rack[] = {kModelKey};
    static constexpr auto loadplate = namesOf(kLoadPlateKeys);
    static constexpr std::string_view sensors[] = {kCountKey};
    static constexpr auto sensor = namesOf(kSensorKeys);
    static constexpr auto distmeter = namesOf(kDistMeterKeys);
    auto list = [](const auto& keys) { return std::span<const std::string_view>(keys); };
    if (plat::equalsNoCase(section, kModelSection)) return list(rack);
    if (plat::equalsNoCase(section, "loadplate1")) return list(loadplate);
    if (plat::equalsNoCase(section, kCountSection)) return list(sensors);
    if (plat::equalsNoCase(section, "distmeter")) return list(distmeter);
    if (isSensorSection(section)) return list(sensor);
    return {};
}
// Whether the reader takes `key` of `section` (both without regard to case).
bool readsKey(std::string_view section, std::string_view key) {
    const auto keys = keysOf(section);
    return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return plat::equalsNoCase(k, key); });
}

// Whether the format names a section: a section of another name (a heading garbled,
// "[xensors]") is passed over with the keys under it.
bool isNamedSection(std::string_view name) {
    if (keysOf(name).size() > 0) return true;
    constexpr std::string_view loadplate = "loadplate";
    return name.size() > loadplate.size() && plat::equalsNoCase(name.substr(0, loadplate.size()), loadplate) &&
           gr::Digits(name.substr(loadplate.size()), 99).has_value();
}

// A line passed over: a heading of no section the format names, or a key of no name the
// format reads in a section it reads (a name garbled, "xentergain"). `section` is the key's
// section, empty for a heading.
struct PassedOverLine {
    std::size_t number;
    std::string section;
    std::string text;
    std::string heading;  // a heading's section name
    std::string key;      // a key's name
};

// Whether two names differ by at most two letters changed, lost or added (without regard to
// case): a heading garbled by hand, not another section a device writes.
bool nearlyNamed(std::string_view a, std::string_view b) {
    constexpr std::size_t most = 2;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) return false;
    std::vector<std::size_t> row(b.size() + 1), next(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        next[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (plat::foldAscii(a[i - 1]) == plat::foldAscii(b[j - 1]) ? 0 : 1)});
        row.swap(next);
    }
    return row[b.size()] <= most;
}

// Says each line passed over, with its line, and returns them; a file without a key the
// format names is no FVO.INI, and nothing of it is said or passed over.
std::vector<PassedOverLine> warnLinesPassedOver(std::string_view bytes, const std::string& path,
                                                ConverterRunState& state) {
    std::vector<PassedOverLine> passed;
    std::vector<std::string> warnings;
    bool namedKey = false, sectionSeen = false;
    std::string_view section;
    bool read = false;
    std::size_t number = 0;
    plat::ini::ForEachRawLine(bytes, [&](std::size_t, std::string_view raw) {
        ++number;
        const plat::ini::Line line = plat::ini::ReadLine(raw);
        const std::string text(plat::TrimSpacesAndTabs(raw));
        if (line.kind == plat::ini::LineKind::Section) {
            sectionSeen = true;
            section = line.name;
            read = keysOf(section).size() > 0;
            if (!isNamedSection(section)) {
                warnings.push_back(rd::PassedOverWarning(
                    path, number, "the section [" + std::string(section) + "] is none a KUAB FVO.INI names"));
                passed.push_back({number, std::string(), text, std::string(section), std::string()});
            }
        } else if (!sectionSeen && !text.empty() && text[0] != ';') {
            // Before the first heading nothing is read: a heading cut away leaves its keys here.
            warnings.push_back(rd::PassedOverWarning(
                path, number, "the line " + rd::Quoted(text) + " before the first section is none a KUAB FVO.INI names"));
            passed.push_back({number, std::string(), text, std::string(),
                              line.kind == plat::ini::LineKind::Key ? std::string(line.name) : std::string()});
        } else if (read && line.kind == plat::ini::LineKind::Nothing && !text.empty() && text[0] != ';') {
            // A line of a section the reader reads that is no key (no "=": a key line cut short).
            warnings.push_back(rd::PassedOverWarning(path, number,
                                                     "the line " + rd::Quoted(text) + " of [" + std::string(section) +
                                                         "] is none a KUAB FVO.INI names"));
            passed.push_back({number, std::string(section), text, std::string(), text.substr(0, text.find_first_of(" \t="))});
        } else if (read && line.kind == plat::ini::LineKind::Key) {
            if (readsKey(section, line.name)) {
                namedKey = true;
            } else {
                warnings.push_back(rd::PassedOverWarning(path, number,
                                                         "the key " + rd::Quoted(line.name) + " of [" +
                                                             std::string(section) + "] is none a KUAB FVO.INI names"));
                passed.push_back({number, std::string(section), text, std::string(), std::string(line.name)});
            }
        }
        return true;
    });
    if (!namedKey) return {};
    state.Warnings.insert(state.Warnings.end(), warnings.begin(), warnings.end());
    return passed;
}

// " (passed over: line N \"...\", ...)" of the lines that may have held what `section` lacks:
// the keys of no name in the section that are `key`'s name garbled (any of them when no key
// is named), or, where the file has no such section, the headings of none that are its name
// garbled and the keys left under another section (or before the first) that are the name of
// `key` (of any key of the section when no key is named), as a heading cut away leaves them;
// empty when no line was passed over there. A key of another name a device writes in a
// section stands for none the file lacks.
std::string passedOverFor(const std::vector<PassedOverLine>& passed, std::string_view section, bool sectionGiven,
                          std::string_view key = {}) {
    auto keyFor = [&](std::string_view name) {
        if (!key.empty()) return nearlyNamed(name, key);
        const auto keys = keysOf(section);
        return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return nearlyNamed(name, k); });
    };
    auto standsFor = [&](const PassedOverLine& p) {
        if (sectionGiven) return plat::equalsNoCase(p.section, section) && (key.empty() || nearlyNamed(p.key, key));
        if (!p.heading.empty()) return nearlyNamed(p.heading, section);
        return !p.key.empty() && keyFor(p.key);
    };
    rd::PassedOverLines lines;
    for (const PassedOverLine& p : passed)
        if (standsFor(p)) lines.add(p.number, " " + rd::Quoted(p.text));
    return lines.note();
}

// What the profile service returns: at most 254 characters.
constexpr std::size_t kProfileValueMax = 254;

// FVO.INI as the reader takes it, parsed once. A key the reader takes given twice (in its
// section, or in the section given twice) with two values is refused: which one the FWD
// holds is not said. The lines passed over are said, and kept: a value the file lacks where
// one was passed over is most likely that line garbled.
class FvoIni {
public:
    FvoIni(std::string_view bytes, const std::string& path, ConverterRunState& state)
        : ini_(plat::IniFile::view(bytes)), bytes_(bytes), path_(path) {
        // The one check of every INI file read, from what the parse noted.
        if (const auto twice = plat::FindKeyGivenTwice(ini_, readsKey)) rd::RefuseKeyGivenTwice(path_, *twice);
        passed_ = warnLinesPassedOver(bytes_, path_, state);
    }

    const std::string& path() const { return path_; }
    // Whether any key read so far was in the file.
    bool anyKeyFound() const { return found_; }

    std::string text(std::string_view section, std::string_view key) const {
        if (!found_ && ini_.hasKey(section, key)) found_ = true;
        std::string v = ini_.get(section, key);
        if (v.size() > kProfileValueMax) v.resize(kProfileValueMax);
        return v;
    }
    // A number as the single-precision text the FWD keeps; empty for a missing or empty key.
    std::string number(std::string_view section, std::string_view key) const {
        const std::string v = text(section, key);
        // A key given empty is a line cut short: its value is none the calibration can take.
        if (v.empty() && !ini_.hasKey(section, key)) return v;
        const std::optional<double> d = gr::Number(v);
        if (!d) throw ConversionError(path_, lineOf(section, key) + gr::Fault(named(section, key), v, gr::kNotANumber));
        try {
            return plat::CStrSingle(*d);
        } catch (const plat::OverflowError&) {
            throw ConversionError(path_, lineOf(section, key) + named(section, key) + " " + rd::Quoted(v) +
                                             " is beyond the range of the number the FWD keeps");
        }
    }
    static std::string named(std::string_view section, std::string_view key) {
        return "[" + std::string(section) + "] " + std::string(key);
    }

    // "line N: " of the first line that gives `key` in `section` (both without regard to
    // case), for a message; empty when no line does.
    std::string lineOf(std::string_view section, std::string_view key) const {
        const std::size_t n = lineNumber(section, key);
        return n == 0 ? std::string() : "line " + std::to_string(n) + ": ";
    }
    // The number of that line, as the INI service reads the lines, or 0.
    std::size_t lineNumber(std::string_view section, std::string_view key) const {
        bool inSection = false;
        std::size_t number = 0, found = 0;
        plat::ini::ForEachRawLine(bytes_, [&](std::size_t, std::string_view raw) {
            ++number;
            const plat::ini::Line line = plat::ini::ReadLine(raw);
            if (line.kind == plat::ini::LineKind::Section) inSection = plat::equalsNoCase(line.name, section);
            else if (inSection && line.kind == plat::ini::LineKind::Key && plat::equalsNoCase(line.name, key)) found = number;
            return found == 0;
        });
        return found;
    }
    bool hasSection(std::string_view section) const { return ini_.hasSection(section); }
    bool hasKey(std::string_view section, std::string_view key) const { return ini_.hasKey(section, key); }
    // "line N: " of the section's first heading (without regard to case), or empty.
    std::string lineOfSection(std::string_view section) const {
        std::size_t number = 0, found = 0;
        plat::ini::ForEachRawLine(bytes_, [&](std::size_t, std::string_view raw) {
            ++number;
            const plat::ini::Line line = plat::ini::ReadLine(raw);
            if (line.kind == plat::ini::LineKind::Section && plat::equalsNoCase(line.name, section)) found = number;
            return found == 0;
        });
        return found == 0 ? std::string() : "line " + std::to_string(found) + ": ";
    }

    // The passed-over lines that may have held `key` of `section`; empty when the file gives
    // the key, or no line was passed over where it would stand.
    std::string passedOverForKey(std::string_view section, std::string_view key) const {
        return hasKey(section, key) ? std::string() : passedOverFor(passed_, section, hasSection(section), key);
    }
    // Those that may have held the section the file lacks.
    std::string passedOverForSection(std::string_view section) const { return passedOverFor(passed_, section, false); }
    // A value the file lacks where a line was passed over: the value is not written as
    // missing, the file is refused naming the line.
    void refuseIfPassedOver(std::string_view section, std::string_view key, std::string_view what) const {
        const std::string lines = passedOverForKey(section, key);
        if (lines.empty()) return;
        throw ConversionError(path_, (hasSection(section) ? lineOfSection(section) : std::string()) + "[" +
                                         std::string(section) + "] " + std::string(key) + " is not given" + lines +
                                         ": " + std::string(what) + " would be written as missing");
    }

private:
    plat::IniFile ini_;
    std::string_view bytes_;
    std::string path_;
    std::vector<PassedOverLine> passed_;
    mutable bool found_ = false;
};

// The model is only carried along: a type that names no model (a code 1, 2 or 3, or the
// words "New York") is written as missing (a model lost with a line passed over is said by
// that line's warning).
const char* modelNamed(const std::string& type) {
    if (const std::optional<double> code = gr::Number(type))
        return *code == 1 ? "model 50 type endswitches" : *code == 2 ? "model 150 type endswitches" : *code == 3 ? "model NAVY" : nullptr;
    return type == "New York" ? "New York -01 (heightsensor)" : nullptr;
}
void readModel(const FvoIni& ini, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    const std::string type = ini.text(kModelSection, kModelKey);
    if (const char* model = modelNamed(type)) Set(pddx, kDevInfo, "DeviceModelNumber", model);
    else if (!type.empty() || ini.hasKey(kModelSection, kModelKey))
        rd::CarriedOrMissing({&state, &ini.path(), ini.lineNumber(kModelSection, kModelKey)}, false, {}, "[rack] fwdtype", type,
                             "is not a model code (1, 2, 3 or \"New York\")");
}

// A section of single values (the load plate's, the distance meter's): a value the file
// lacks where a line was passed over is refused naming that line; the gain is not, since a
// file without it is refused once it is known to be an FVO.INI at all. Returns the gain
// (empty when not given or the section has none).
std::string readSingleValues(const FvoIni& ini, std::string_view section, std::span<const FvoKey> keys,
                             calibdata::PDDXFile& pddx) {
    for (const FvoKey& k : keys)
        if (!k.computed) ini.refuseIfPassedOver(section, k.key, k.what);
    std::string gain;
    for (const FvoKey& k : keys) {
        std::string v = k.number ? ini.number(section, k.key) : ini.text(section, k.key);
        if (k.computed) gain = v;
        Set(pddx, k.section, k.element, std::move(v));
    }
    return gain;
}

// The sensor count the calibration computes from: a whole number (2.6 is no count) from 0
// to 25, or the file is refused naming the key. A file without one is refused at the end,
// once it is known to be an FVO.INI at all (requireComputedValues).
struct SensorCount {
    int n = 0;
    std::string text;  // as given; empty when not given
};
SensorCount readSensorCount(const FvoIni& ini, calibdata::PDDXFile& pddx) {
    SensorCount count{0, ini.text(kCountSection, kCountKey)};
    if (count.text.empty() && !ini.hasKey(kCountSection, kCountKey)) {
        Set(pddx, kDevConfig, "NumberOfDeflectionSensors", "");
        return count;
    }
    const std::optional<long long> whole = gr::Whole(count.text, LLONG_MIN, LLONG_MAX);
    if (!whole)
        throw ConversionError(ini.path(), ini.lineOf(kCountSection, kCountKey) +
                                              gr::Fault(kCountNamed, count.text, gr::kNotAWholeNumber));
    if (*whole < 0 || *whole > static_cast<long long>(kKuabMaxSensors))
        throw ConversionError(ini.path(), ini.lineOf(kCountSection, kCountKey) + kCountNamed + " " +
                                              rd::Quoted(count.text) + " is outside 0 to " + std::to_string(kKuabMaxSensors));
    count.n = static_cast<int>(*whole);
    Set(pddx, kDevConfig, "NumberOfDeflectionSensors", std::to_string(count.n));
    return count;
}

// A sensor the count names whose section the file lacks would have its serial and every
// factor written as missing.
void requireCountedSections(const FvoIni& ini, const SensorCount& count) {
    for (int s = 0; s < count.n; ++s) {
        const std::string section = "sensor" + std::to_string(s);
        if (!ini.hasSection(section))
            throw ConversionError(ini.path(), ini.lineOf(kCountSection, kCountKey) + kCountNamed + " " +
                                                  rd::Quoted(count.text) + " counts sensor " + std::to_string(s) +
                                                  ", but the file has no section [" + section + "]" +
                                                  ini.passedOverForSection(section) +
                                                  ": its serial number and factors would be written as missing");
    }
}

// Every counted sensor's keys, its values appended to each element in the sensors' order.
// Sensor 0 is read even when the count is 0; its values replace what the elements held. A
// counted sensor's value the file lacks where a line was passed over is refused naming that
// line (the gain first: a line passed over where the gain is missing is most likely it), and
// its gain, which the calibration computes from, must be given.
void readSensors(const FvoIni& ini, int n, calibdata::PDDXFile& pddx) {
    for (int s = 0; s == 0 || s < n; ++s) {
        const std::string section = "sensor" + std::to_string(s);
        for (const bool computed : {true, false})
            for (const FvoKey& k : kSensorKeys)
                if (s < n && k.computed == computed)
                    ini.refuseIfPassedOver(section, k.key, std::string(k.what) + " of sensor " + std::to_string(s));
        for (const FvoKey& k : kSensorKeys) {
            std::string v = k.number ? ini.number(section, k.key) : ini.text(section, k.key);
            if (v.empty() && k.computed && s < n)
                throw ConversionError(ini.path(), ini.lineOfSection(section) + "[" + section + "] " + std::string(k.key) +
                                                      " is not given: the gain of sensor " + std::to_string(s) +
                                                      ", which the calibration computes from, would be written as missing");
            calibdata::PDDXElement& el = rd::Element(pddx, k.section, k.element);
            if (s == 0) el.setValue(std::move(v));
            else rd::AppendItem(el, v);
        }
    }
}

// What a file known to be an FVO.INI must give besides each counted sensor's gain: the
// sensor count and the load cell's gain, which the calibration computes from.
void requireComputedValues(const FvoIni& ini, const SensorCount& count, const std::string& loadCellGain) {
    if (count.text.empty())
        throw ConversionError(ini.path(), ini.lineOfSection(kCountSection) + kCountNamed + " is not given" +
                                              ini.passedOverForKey(kCountSection, kCountKey) +
                                              ": the count of sensors the calibration computes from would be "
                                              "written as missing");
    if (loadCellGain.empty())
        throw ConversionError(ini.path(), ini.lineOfSection("loadplate1") + "[loadplate1] sharpcalfac is not given" +
                                              ini.passedOverForKey("loadplate1", "sharpcalfac") +
                                              ": the load cell's gain, which the calibration computes from, would be "
                                              "written as missing");
}

}  // namespace

void KuabIniReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    const std::string bytes = plat::readFileBytes(path);
    ReadText(bytes, path, plat::FileLastChange(path), pddx, state);
}

void KuabIniReader::ReadText(std::string_view bytes, const std::string& path, const plat::DateTime& lastChange,
                             calibdata::PDDXFile& pddx, ConverterRunState& state) {
    bytes = rd::WithoutEndOfFileMarks(bytes);
    // No NUL byte in any line, and every numbered section's number a number.
    rd::ForEachLine(bytes, path, [](std::string_view line, std::size_t) { checkNumberedSection(line); });
    RecordSeen = false;
    const FvoIni ini(bytes, path, state);
    Set(pddx, kDevInfo, "DeviceDesignationName", "KUAB FWD");
    readModel(ini, pddx, state);
    const std::string loadCellGain = readSingleValues(ini, "loadplate1", kLoadPlateKeys, pddx);
    const SensorCount count = readSensorCount(ini, pddx);
    requireCountedSections(ini, count);
    readSensors(ini, count.n, pddx);
    readSingleValues(ini, "distmeter", kDistMeterKeys, pddx);
    RecordSeen = ini.anyKeyFound();
    if (RecordSeen) requireComputedValues(ini, count, loadCellGain);
    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".INI", ".DDX"));
    Set(pddx, kOpsInfo, "EndDate", rd::DateText(lastChange));
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    Set(pddx, kDevInfo, "DeviceLoadType", "Impulse");
}

std::unique_ptr<ConverterReader> MakeKuabFwdReader() { return std::make_unique<KuabFwdReader>(); }
std::unique_ptr<ConverterReader> MakeKuabIniReader() { return std::make_unique<KuabIniReader>(); }

void ReadKUABFwd(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    KuabFwdReader().Read(path, pddx, state);
}
void ReadKUABIni(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    KuabIniReader().Read(path, pddx, state);
}

}  // namespace velkorn
