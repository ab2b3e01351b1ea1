#include "converter/readers/KuabReaders.h"

#include "calibdata/PDDXModel.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Format.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/IniLines.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace velkorn {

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

// A date only carried along, kept as the file writes it when it is a calendar date (in one
// of the forms the platform reads, a time after it allowed); an empty one is none given.
bool isDateText(std::string_view text) {
    const std::string_view t = plat::TrimSpacesAndTabs(text);
    if (t.empty()) return true;
    // A time alone is no date.
    if (t.substr(0, t.find_first_of(" \t")).find(':') != std::string_view::npos) return false;
    return plat::ParseDate(t).has_value();
}

// A time only carried along, cut from its columns: kept as cut (blanks and all) when it is a
// clock time h:m or h:m:s, else written as missing; blank columns are no time given.
std::string carriedClockTime(const rd::FieldPlace& place, std::string cut) {
    const std::string_view t = plat::TrimSpaces(cut);
    if (t.empty()) return cut;
    std::string_view parts[3];
    std::size_t n = 0;
    for (std::size_t start = 0;;) {
        const std::size_t colon = t.find(':', start);
        if (n == 3) return rd::CarriedOrMissing(place, false, {}, "the time", t, "a time of day");
        parts[n++] = t.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (n >= 2 && !(n == 3 && parts[2].empty()) && rd::IsClockTime(parts[0], parts[1], parts[2])) return cut;
    return rd::CarriedOrMissing(place, false, {}, "the time", t, "a time of day");
}

// The carried temperature of a drop line's column appended to `out`; the column's name is
// made only for a warning.
void appendTemperature(std::string& out, const rd::FieldPlace& place, std::string_view item, int column) {
    std::string_view number = item;
    if (rd::TrimPlainItem(number)) {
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
    StationsAreNumbers = false;
    Shape = rd::DropShape("the station, the time, the load", "");
    rd::SharedSensorCount shared(state, NumSensors);

    const rd::RunStateForRead forRead(State, state);
    Path = path;

    if (bytes.empty()) throw ConversionError(path, "the file is empty");
    rd::ForEachLine(bytes, path, [&](std::string_view written, std::size_t number) {
        CurrentLine = number;
        // A tab an editor left at the line's end is no part of its last value.
        const std::string_view line = rd::WithoutTabbedEnd(written);
        if (number > 1 && !line.empty()) ParseKUABLine(line, pddx);
    });
    Shape.check(path);

    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".FWD", ".DDX"));
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    Set(pddx, kDevInfo, "DeviceLoadType", "Impulse");
}

void KuabFwdReader::ParseKUABLine(std::string_view line, calibdata::PDDXFile& pddx) {
    switch (line[0]) {
    case 'C':
    case 'H':
    case 'I':
        header(line, pddx);
        return;
    case 'J': {
        const std::string_view body = line.substr(1);
        if (ContainsText("Distance", line)) heading(body, true, pddx);
        else if (ContainsText("Station", line)) heading(body, false, pddx);
        else if (ContainsText("kN", line)) unitsLine(body, true, pddx);
        else if (ContainsText("lbf", line)) unitsLine(body, false, pddx);
        else if (ContainsText("---", line)) dashLine(body);
        else return;
        RecordSeen = true;
        return;
    }
    case 'D':
        drop(line, pddx);
        RecordSeen = true;
        return;
    default:
        return;
    }
}

void KuabFwdReader::header(std::string_view line, calibdata::PDDXFile& pddx) {
    const std::size_t colon = line.find(':', 1);
    if (colon == std::string_view::npos) return;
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
        // Only carried along, as written: a text that is no calendar date is written as missing.
        Set(pddx, kOpsInfo, "StartDate",
            rd::CarriedOrMissing(place(), isDateText(value), std::string(value), "the date created", value,
                                 "a calendar date"));
    } else if (has("Plate Radius")) {
        SplitSpaces(text, words);
        // The calibration computes from the plate radius: one number, or the file is refused.
        Set(pddx, kDevConfig, "LoadPlateRadius", std::string(rd::ComputedText(words[1], "the plate radius", true)));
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
        if (rd::IsNumber(SensorDistances[count]))
            throw rd::LineError("the sensor distances end with " + rd::Quoted(SensorDistances[count]) +
                                ", a number where their unit stands: the unit is missing, and the sensors would be "
                                "counted one too few");
        NumSensors = static_cast<std::int16_t>(count - 1);
        Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(NumSensors));
        Set(pddx, kUnits, "SensorsLocationUnits", UnitName(SensorDistances[count]));
    } else if (has("Position")) {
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
        Set(pddx, kUnits, "NominalTestSpacingUnits", UnitName(words[2]));
        // Only carried along: a spacing that is no number is written as missing.
        Set(pddx, kDeflData, "NominalTestSpacing", rd::CarriedNumber(place(), words[1], "the test point spacing"));
    } else {
        return;
    }
    RecordSeen = true;
}

void KuabFwdReader::heading(std::string_view body, bool firstForm, calibdata::PDDXFile& pddx) {
    FieldArray f(kKuabMaxColumns);
    splitColumns(body, f, "heading");
    const std::size_t n = f.count();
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
        const bool twoDigits = h.size() == 3 && (h[0] == 'D' || h[0] == 'd') &&
                               std::isdigit(static_cast<unsigned char>(h[1])) &&
                               std::isdigit(static_cast<unsigned char>(h[2]));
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
    FieldArray f(rd::kMaxFields);
    std::string text(body);
    std::replace(text.begin(), text.end(), '\t', ' ');
    SplitSpaces(text, f);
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

    // The station groups the drops into test locations. A station may be a name; but where the
    // file's first station is a number, one that is not (a digit garbled) would open a test
    // location of its own and part the drops of its station: refused.
    const std::string& station = f[1];
    if (!DropLineSeen) StationsAreNumbers = rd::IsPlainNumber(station);
    else if (StationsAreNumbers && !rd::IsPlainNumber(station))
        throw rd::LineError("the station " + rd::Quoted(station) +
                            " is not one number, as the file's first station is: its drops would be counted at a "
                            "station of their own");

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

// --- FVO.INI -----------------------------------------------------------------------------

namespace {

// What the profile service returns: at most 254 characters.
constexpr std::size_t kProfileValueMax = 254;

class FvoIni {
public:
    FvoIni(std::string_view bytes, const std::string& path)
        : ini_(plat::IniFile::parse(bytes)), bytes_(bytes), path_(path) {}

    // Whether any key read so far was in the file.
    bool anyKeyFound() const { return found_; }

    std::string text(std::string_view section, std::string_view key) const {
        if (!found_ && ini_.hasKey(section, key)) found_ = true;
        std::string v = ini_.get(section, key);
        if (v.size() > kProfileValueMax) v.resize(kProfileValueMax);
        return v;
    }
    // A number as the single-precision text the FWD keeps; empty for a missing or empty key.
    std::string number(std::string_view section, std::string_view key, double* value = nullptr) const {
        const std::string v = text(section, key);
        if (v.empty()) return v;
        double d = 0;
        if (!rd::ParseNumber(v, d))
            throw ConversionError(path_, lineOf(section, key) + "[" + std::string(section) + "] " + std::string(key) +
                                             " " + rd::Quoted(v) + " is not a number");
        try {
            const std::string single = plat::CStrSingle(d);
            if (value) *value = static_cast<double>(static_cast<float>(d));
            return single;
        } catch (const plat::OverflowError&) {
            throw ConversionError(path_, lineOf(section, key) + "[" + std::string(section) + "] " + std::string(key) +
                                             " " + rd::Quoted(v) + " is beyond the range of the number the FWD keeps");
        }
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

private:
    plat::IniFile ini_;
    std::string_view bytes_;
    std::string path_;
    mutable bool found_ = false;
};

}  // namespace

void KuabIniReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    const std::string bytes = plat::readFileBytes(path);
    ReadText(bytes, path, plat::FileLastChange(path), pddx, state);
}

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
        if (rd::IsDigitRun(number)) return;
        throw rd::LineError("the section [" + std::string(name) + "] is no " +
                            (family == "sensor" ? "sensor's" : "load plate's") + " section: " + rd::Quoted(number) +
                            " is not a whole number, and the values it holds would be written as missing");
    }
}

}  // namespace

void KuabIniReader::ReadText(std::string_view bytes, const std::string& path, const plat::DateTime& lastChange,
                             calibdata::PDDXFile& pddx, ConverterRunState& state) {
    // No NUL byte in any line, and every numbered section's number a number.
    rd::ForEachLine(bytes, path, [](std::string_view line, std::size_t) { checkNumberedSection(line); });
    // The INI reading skips a byte-order mark at the start.
    const FvoIni ini(bytes, path);
    RecordSeen = false;
    Set(pddx, kDevInfo, "DeviceDesignationName", "KUAB FWD");

    // The model is only carried along: a type that names no model is written as missing.
    const std::string type = ini.text("rack", "fwdtype");
    double code = 0;
    const char* model = nullptr;
    if (rd::ParseNumber(type, code)) {
        model = code == 1 ? "model 50 type endswitches" : code == 2 ? "model 150 type endswitches" : code == 3 ? "model NAVY" : nullptr;
    } else if (type == "New York") {
        model = "New York -01 (heightsensor)";
    }
    if (model) Set(pddx, kDevInfo, "DeviceModelNumber", model);
    else if (!type.empty())
        rd::CarriedOrMissing({&state, &path, ini.lineNumber("rack", "fwdtype")}, false, {}, "[rack] fwdtype", type,
                             "a model code (1, 2, 3 or \"New York\")");

    Set(pddx, kDevCal, "LoadCellCalibrationFactor", ini.number("loadplate1", "calfac"));
    Set(pddx, kDevCal, "LoadCellCalibrationIntercept", ini.number("loadplate1", "caladd"));
    Set(pddx, kDevCal, "LoadCellCalibrationCenterGain", ini.number("loadplate1", "sharpcalfac"));

    double count = 0;
    Set(pddx, kDevConfig, "NumberOfDeflectionSensors", ini.number("sensors", "numberofsensors", &count));
    const double n = std::nearbyint(count);
    if (n < 0 || n > static_cast<double>(kKuabMaxSensors))
        throw ConversionError(path, ini.lineOf("sensors", "numberofsensors") + "[sensors] numberofsensors " +
                                        rd::Quoted(ini.text("sensors", "numberofsensors")) + " is outside 0 to " +
                                        std::to_string(kKuabMaxSensors));

    struct Key {
        std::string_view key;
        std::string_view section;
        std::string_view element;
        bool number;
    };
    static constexpr Key keys[] = {
        {"seismoid", kDevInfo, "SensorSerialNumbers", false},
        {"calfac", kDevCal, "SensorStaticCalibrationFactor", true},
        {"dyncalfac", kDevCal, "SensorDynamicCalibrationFactor", true},
        {"sharpcalfac", kDevCal, "SensorCalibrationCenterGain", true},
    };
    // Sensor 0 is read even when the count is 0; its values replace what the elements held.
    for (int s = 0; s == 0 || s < static_cast<int>(n); ++s) {
        const std::string section = "sensor" + std::to_string(s);
        for (const Key& k : keys) {
            std::string v = k.number ? ini.number(section, k.key) : ini.text(section, k.key);
            calibdata::PDDXElement& el = rd::Element(pddx, k.section, k.element);
            if (s == 0) el.setValue(std::move(v));
            else rd::AppendItem(el, v);
        }
    }

    // A sensor the count names whose section the file lacks would have its serial and every
    // factor written as missing.
    for (int s = 0; s < static_cast<int>(n); ++s) {
        const std::string section = "sensor" + std::to_string(s);
        if (!ini.hasSection(section))
            throw ConversionError(path, ini.lineOf("sensors", "numberofsensors") + "[sensors] numberofsensors " +
                                            rd::Quoted(ini.text("sensors", "numberofsensors")) + " counts sensor " +
                                            std::to_string(s) + ", but the file has no section [" + section +
                                            "]: its serial number and factors would be written as missing");
    }

    Set(pddx, kDevCal, "DMIDeviceCalibrationFactor", ini.number("distmeter", "calfac"));
    RecordSeen = ini.anyKeyFound();
    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".INI", ".DDX"));
    Set(pddx, kOpsInfo, "EndDate", plat::Format(lastChange, "dd-mmm-yyyy"));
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
