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
        Set(pddx, kLocId, "FacilityName", std::string(value));
    } else if (has("Site")) {
        // The site is recorded as the day of the conversion.
        Set(pddx, kLocId, "SiteName", plat::FormatShortDate(plat::Now()));
    } else if (has("Operator") || has("Operat\xF6r")) {
        Set(pddx, kOpsInfo, "OperatorName", std::string(value));
    } else if (has("weather")) {
        Set(pddx, kOpsInfo, "WeatherCondition", std::string(value));
    } else if (has("Date Created")) {
        Set(pddx, kOpsInfo, "StartDate", std::string(value));
    } else if (has("Plate Radius")) {
        SplitSpaces(text, words);
        Set(pddx, kDevConfig, "LoadPlateRadius", words[1]);
        Set(pddx, kUnits, "LoadPlateRadiusUnits", UnitName(words[2]));
    } else if (has("Distance")) {
        try {
            SplitSpaces(text, SensorDistances);
        } catch (const std::out_of_range&) {
            throw rd::LineError("the sensor distances have more than " + std::to_string(kKuabMaxDistanceWords) +
                                " words (24 sensors and the unit)");
        }
        const std::size_t count = SensorDistances.count();
        if (count == 0) throw rd::LineError("the sensor distances are empty: no distance and no unit");
        NumSensors = static_cast<std::int16_t>(count - 1);
        Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(NumSensors));
        Set(pddx, kUnits, "SensorsLocationUnits", UnitName(SensorDistances[count]));
    } else if (has("Position")) {
        SplitSpaces(text, words);
        if (NumSensors > static_cast<std::int16_t>(kKuabMaxDistanceWords))
            throw rd::LineError("the sensor count " + std::to_string(NumSensors) + " is more than the " +
                                std::to_string(kKuabMaxDistanceWords) + " sensor distances a file holds");
        std::string xs, ys;
        for (std::size_t s = 1; s <= static_cast<std::size_t>(NumSensors > 0 ? NumSensors : 0); ++s) {
            std::string x = std::string(plat::TrimSpaces(SensorDistances[s]));
            // A sensor in front of the plate lies on the negative side.
            if (ContainsText("FRONT", words[s])) {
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
        Set(pddx, kDeflData, "NominalTestSpacing", std::string(plat::TrimSpaces(words[1])));
    } else {
        return;
    }
    RecordSeen = true;
}

void KuabFwdReader::heading(std::string_view body, bool firstForm, calibdata::PDDXFile& pddx) {
    FieldArray f(kKuabMaxColumns);
    splitColumns(body, f, "heading");
    const std::size_t n = f.count();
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
            if (k < 0 || k > static_cast<std::int16_t>(kKuabMaxDistanceWords) - 1)
                throw rd::LineError("the sensor number of heading " + rd::Quoted(h) + " is outside 0 to " +
                                    std::to_string(kKuabMaxDistanceWords - 1));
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
    std::array<bool, kKuabMaxTemperatureColumns + 1> missing{};
    for (std::size_t t = 1; t <= static_cast<std::size_t>(TemperatureColumns[0]); ++t) {
        const std::string& item = f[static_cast<std::size_t>(TemperatureColumns[t])];
        const std::string what = "the temperature of column " + std::to_string(TemperatureColumns[t]);
        if (!State || rd::IsPlainNumber(item)) {
            rd::RequirePlainNumber(item, what, written);
            continue;
        }
        rd::WarnMissing(*State, Path, CurrentLine, what, item);
        missing[t] = true;
    }

    if (!DropLineSeen || f[1] != CurrentStation) CurrentTestLocation = &pddx.AddTestLocation(0);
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
        const std::string time(rd::Columns(blanks, start, start + length - 1));
        if (line.find('\t') != std::string_view::npos &&
            plat::TrimSpaces(time) != std::string_view(f[static_cast<std::size_t>(TimeColumn)]))
            throw rd::DropMisfit("the drop line" + rd::ShownRecord(written) +
                                 " has tabs that move its time out of the columns of the dash line (column " +
                                 std::to_string(start) + ", " + std::to_string(length) + " characters)");
        if (!DropLineSeen) Set(pddx, kOpsInfo, "StartTime", time);
        e["TestTime"].setValue(time);
        Set(pddx, kOpsInfo, "EndTime", time);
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

    std::string temperatures;
    for (std::size_t t = 1; t <= static_cast<std::size_t>(TemperatureColumns[0]); ++t) {
        if (t > 1) temperatures += ", ";
        if (!missing[t]) temperatures += f[static_cast<std::size_t>(TemperatureColumns[t])];
    }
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
        // The lines as the INI service reads them.
        bool inSection = false;
        std::size_t at = std::string_view::npos;
        plat::ini::ForEachLine(bytes_, [&](const plat::ini::Line& line, std::size_t start) {
            if (line.kind == plat::ini::LineKind::Section) {
                inSection = plat::equalsNoCase(line.name, section);
                return true;
            }
            if (!inSection || !plat::equalsNoCase(line.name, key)) return true;
            at = start;
            return false;
        });
        if (at == std::string_view::npos) return {};
        rd::LineCursor cursor(bytes_);
        std::string_view line;
        while (cursor.next(line))
            if (static_cast<std::size_t>(line.data() - bytes_.data()) >= at) break;
        return "line " + std::to_string(cursor.number()) + ": ";
    }

private:
    plat::IniFile ini_;
    std::string_view bytes_;
    std::string path_;
    mutable bool found_ = false;
};

}  // namespace

void KuabIniReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState&) {
    const std::string bytes = plat::readFileBytes(path);
    ReadText(bytes, path, plat::FileLastChange(path), pddx);
}

void KuabIniReader::ReadText(std::string_view bytes, const std::string& path, const plat::DateTime& lastChange,
                             calibdata::PDDXFile& pddx) {
    rd::ForEachLine(bytes, path, [](std::string_view, std::size_t) {});  // no NUL byte in any line
    // The INI reading skips a byte-order mark at the start (platform/IniLines.h).
    const FvoIni ini(bytes, path);
    RecordSeen = false;
    Set(pddx, kDevInfo, "DeviceDesignationName", "KUAB FWD");

    const std::string type = ini.text("rack", "fwdtype");
    double code = 0;
    const char* model = nullptr;
    if (rd::ParseNumber(type, code)) {
        model = code == 1 ? "model 50 type endswitches" : code == 2 ? "model 150 type endswitches" : code == 3 ? "model NAVY" : nullptr;
    } else if (type == "New York") {
        model = "New York -01 (heightsensor)";
    }
    if (model) Set(pddx, kDevInfo, "DeviceModelNumber", model);

    Set(pddx, kDevCal, "LoadCellCalibrationFactor", ini.number("loadplate1", "calfac"));
    Set(pddx, kDevCal, "LoadCellCalibrationIntercept", ini.number("loadplate1", "caladd"));
    Set(pddx, kDevCal, "LoadCellCalibrationCenterGain", ini.number("loadplate1", "sharpcalfac"));

    double count = 0;
    Set(pddx, kDevConfig, "NumberOfDeflectionSensors", ini.number("sensors", "numberofsensors", &count));
    const double n = std::nearbyint(count);
    if (n < 0 || n > 24)
        throw ConversionError(path, "[sensors] numberofsensors " + rd::Quoted(ini.text("sensors", "numberofsensors")) +
                                        " is outside 0 to 24");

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
