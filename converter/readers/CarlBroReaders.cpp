#include "converter/readers/CarlBroReaders.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "calibdata/PDDXModel.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/DateTime.h"
#include "platform/Format.h"
#include "platform/Text1252.h"

namespace velkorn {

using namespace rd::sections;

using rd::Set;

namespace {

// The device identity every Carl Bro file is written with.
void writeDevice(calibdata::PDDXFile& pddx) {
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    Set(pddx, kDevInfo, "DeviceDesignationName", "CarlBro FWD");
    Set(pddx, kDevInfo, "DeviceModelNumber", "PRI 2100");
    Set(pddx, kDevInfo, "DeviceLoadType", "Impulse");
}

// A value the calibration computes from, written with the file's decimal comma or a point:
// one number, with a decimal point, or the line is refused naming the value as written.
std::string computedPoint(std::string_view written, const std::string& what) {
    const std::string value = DecimalPoint(written);
    std::string_view item = value;
    if (rd::TrimPlainItem(item) && !item.empty()) return std::string(item);
    throw rd::LineError(what + " " + rd::Quoted(plat::TrimSpacesAndTabs(written)) + " is not one number");
}

// A value only carried along, written with the file's decimal comma or a point: one number
// with a decimal point, or missing with a warning naming the value as written.
std::string carriedPoint(const rd::FieldPlace& place, std::string_view written, const std::string& what) {
    const std::string value = DecimalPoint(written);
    std::string_view item = value;
    const bool ok = rd::TrimPlainItem(item);
    return rd::CarriedOrMissing(place, ok, std::string(item), what, written, "one number");
}

// The year, month and day that the mask's letters pick from `value`, when they are a
// calendar date: each part digits alone, and nothing of the value beyond the mask.
std::optional<std::string> dateByMask(std::string_view mask, std::string_view value) {
    if (value.size() > mask.size()) return std::nullopt;
    std::string parts[3];  // year, month, day
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char m = static_cast<char>(plat::upper1252(static_cast<unsigned char>(mask[i])));
        if (i >= value.size()) continue;
        const char c = value[i];
        if (m == 'Y') parts[0] += c;
        else if (m == 'M') parts[1] += c;
        else if (m == 'D') parts[2] += c;
    }
    long long numbers[3] = {0, 0, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string_view t = plat::TrimSpaces(parts[k]);
        if (t.empty() || t.size() > 4) return std::nullopt;
        for (const char c : t) {
            if (c < '0' || c > '9') return std::nullopt;
            numbers[k] = numbers[k] * 10 + (c - '0');
        }
    }
    return rd::CalendarDate(numbers[0], numbers[1], numbers[2]);
}

void join(std::string& list, std::string_view item, bool first) {
    if (!first) list += ", ";
    list += item;
}

// Appends a value written with a decimal comma as one with a decimal point.
void appendPoint(std::string& out, std::string_view value) {
    const std::size_t at = out.size();
    out += value;
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] == ',') out[i] = '.';
}

// A tab where a label has a blank parts the label from its unit ("Chainage", "[m]") or from
// its next word ("Radial", "offset [mm]"): the line would be read under another key, or
// under none, and its values lost. Such a line is refused.
void requireWholeLabel(const FieldArray& f) {
    static constexpr std::string_view kKeys[] = {"Name of client", "Road reference", "Start reference",
                                                 "FWD number",     "Radial offset",  "plate radius"};
    const std::string_view next = plat::TrimSpaces(f[2]);
    bool parted = !next.empty() && next[0] == '[';
    const std::string joined = f[1] + " " + f[2] + " " + f[3];
    for (std::string_view key : kKeys)
        if (!ContainsText(key, f[1]) && ContainsText(key, joined)) parted = true;
    if (parted)
        throw rd::LineError("the label " + rd::Quoted(f[1]) + " is parted from " + rd::Quoted(f[2]) +
                            " by a tab where the label has a blank");
}

}  // namespace

std::string BracketText(std::string_view text) {
    const std::size_t open = text.find('[');
    const std::size_t a = open == std::string_view::npos ? 0 : open + 1;  // 0-based start
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || close < a)
        throw rd::LineError("the label " + rd::Quoted(text) + " has no unit or mask in square brackets");
    return std::string(text.substr(a, close - a));
}

std::string ParseDateMask(std::string_view mask, std::string_view value) {
    std::optional<std::string> date = dateByMask(mask, value);
    if (!date)
        throw rd::LineError("the date " + rd::Quoted(value) + " read by the mask " + rd::Quoted(mask) +
                            " is not a calendar date");
    return std::move(*date);
}

// --- FWD export --------------------------------------------------------------------------

void CarlBroFwdReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    ReadText(plat::readFileBytes(path), path, pddx, state);
}

void CarlBroFwdReader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx,
                                ConverterRunState& state) {
    CarlBroBlock = 0;
    CarlBroLocation = nullptr;
    CarlBroTimeSet = false;
    StartTimeSet = false;
    CarlBroTempColumns.fill(0);
    HeadingFields = 0;
    HeadingLine = 0;
    RecordSeen = false;
    Shape = rd::DropShape("the drop number, the load, the column before the load", "");
    rd::SharedSensorCount shared(state, NumSensors);

    const rd::RunStateForRead forRead(State, state);
    Path = path;

    FieldArray fields(rd::kMaxFields);
    rd::ForEachLine(bytes, path, [&](std::string_view written, std::size_t number) {
        // A tab an editor left at the line's end is no part of its last value.
        const std::string_view line = rd::WithoutTabbedEnd(written);
        if (line.empty()) return;
        CurrentLine = number;
        CurrentRecord = line;
        // A comma at a drop row's end is no item (nor the decimal comma of its last value).
        SplitTabbed(CarlBroBlock == 3 ? rd::WithoutEndComma(line) : line, fields);
        ParseCarlBroRecord(fields, pddx);
    });
    Shape.check(path);

    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".FWD", ".DDX"));
    writeDevice(pddx);
}

void CarlBroFwdReader::ParseCarlBroRecord(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& label = f[1];
    if (!label.empty() && label[0] == '$') {
        CarlBroBlock = rd::Whole16(std::string_view(label).substr(1), "the block number after \"$\"");
        return;
    }
    if (CarlBroBlock == 1 || CarlBroBlock == 2) requireWholeLabel(f);
    switch (CarlBroBlock) {
    case 1:
        header(f, pddx);
        return;
    case 2:
        location(f, pddx);
        return;
    case 3:
        drops(f, pddx);
        return;
    default:
        return;
    }
}

void CarlBroFwdReader::header(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& label = f[1];
    auto has = [&](std::string_view key) { return ContainsText(key, label); };
    const std::string value = std::string(plat::TrimSpaces(f[2]));
    if (has("Filename")) {
        Set(pddx, kOpsInfo, "FileName", value);
    } else if (has("Name of client")) {
        Set(pddx, kOpsInfo, "OperatorName", value);
    } else if (has("Districtnumber")) {
        Set(pddx, kLocId, "SiteName", value);
    } else if (has("Road reference")) {
        Set(pddx, kLocId, "FacilityName", value);
    } else if (has("Start reference")) {
        Set(pddx, kLocId, "SectionName", value);
    } else if (has("Date")) {
        const std::string mask = BracketText(label);
        // The date is only carried along: one that is no calendar date (a month 13, a day
        // 45) is written as missing, never carried into another date.
        std::optional<std::string> date = dateByMask(mask, value);
        const bool isDate = date.has_value();
        Set(pddx, kOpsInfo, "EndDate",
            rd::CarriedOrMissing(place(), isDate, isDate ? std::move(*date) : std::string(),
                                 "the date read by the mask " + rd::Quoted(mask), value, "a date"));
    } else if (has("FWD number")) {
        Set(pddx, kDevInfo, "DeviceSerialNumber", value);
    } else if (has("radius")) {
        Set(pddx, kUnits, "LoadPlateRadiusUnits", UnitName(BracketText(label)));
        Set(pddx, kDevConfig, "LoadPlateRadius", computedPoint(value, "the plate radius (field 2)"));
    } else if (has("Radial offset")) {
        Set(pddx, kUnits, "SensorsLocationUnits", UnitName(BracketText(label)));
        const std::size_t n = f.count();
        std::string xs, ys;
        for (std::size_t i = 2; i <= n; ++i) {
            join(xs,
                 computedPoint(f[i], "the radial offset of sensor " + std::to_string(i - 1) + " (field " +
                                         std::to_string(i) + ")"),
                 i == 2);
            join(ys, "0", i == 2);
        }
        Set(pddx, kDevConfig, "DeflectionSensorXAxisDistances", std::move(xs));
        Set(pddx, kDevConfig, "DeflectionSensorYAxisDistances", std::move(ys));
        NumSensors = static_cast<std::int16_t>(n > 0 ? n - 1 : 0);
        Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(NumSensors));
    } else {
        return;
    }
    // Block markers ("$1") alone are no content: a record is a line the blocks know.
    RecordSeen = true;
}

calibdata::PDDXSection& CarlBroFwdReader::currentLocation(std::string_view label) const {
    if (!CarlBroLocation)
        throw rd::LineError("a " + rd::Quoted(label) + " line before the first \"Chainage\" line of the file");
    return *CarlBroLocation;
}

void CarlBroFwdReader::location(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& label = f[1];
    if (ContainsText("Chainage", label)) {
        std::string u = UnitName(BracketText(label));
        const std::string upper = plat::toUpper1252(u);
        if (upper == "FOOT") u += ", inch, inch";
        else if (upper == "MILE") u += ", foot, foot";
        else if (upper == "METER") u += ", millimeter, millimeter";
        else if (upper == "KILOMETER") u += ", meter, meter";
        Set(pddx, kUnits, "TestLocationUnits", std::move(u));
        CarlBroTimeSet = false;
        CarlBroLocation = &pddx.AddTestLocation(0);
        // The chainage is only carried along: one that is no number is written as missing.
        CarlBroLocation->MutableElements()["TestLocation"].setValue(carriedPoint(place(), f[2], "the chainage (field 2)") +
                                                                    ", 0, 0");
    } else if (ContainsText("Lane", label)) {
        currentLocation(label).MutableElements()["TestLane"].setValue(std::string(plat::TrimSpaces(f[2])));
    } else if (ContainsText("Remarks", label)) {
        currentLocation(label).MutableElements()["TestComment"].setValue(std::string(plat::TrimSpaces(f[2])));
    } else if (ContainsText("Pavement", label)) {
        Set(pddx, kLocId, "PavementType", std::string(plat::TrimSpaces(f[2])));
    } else {
        return;
    }
    RecordSeen = true;
}

void CarlBroFwdReader::drops(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string& label = f[1];
    const long long n = NumSensors;
    if (ContainsText("Sequence", label)) {
        calibdata::PDDXSection& loc = currentLocation(label);
        const std::string& when = f[4];
        if (when.size() < 5)
            throw rd::LineError("the time of the sequence (field 4) " + rd::Quoted(when) + " is shorter than five characters");
        const std::string_view clock = plat::TrimSpaces(std::string_view(when).substr(5));
        // The date and the time share field 4, parted by a blank: a tab there leaves no time.
        if (clock.empty())
            throw rd::LineError("the sequence's date and time (field 4) " + rd::Quoted(when) +
                                " holds no time after its first five characters");
        // The time is only carried along: one that is no clock time ("hh:mm") is written as
        // missing, in the location and the file's times alike.
        const std::size_t colon = clock.find(':');
        const std::string_view hour = clock.substr(0, colon);
        const std::string_view minute = colon == std::string_view::npos ? std::string_view() : clock.substr(colon + 1);
        const std::string t = rd::CarriedTime(place(), hour, minute, {}, std::string(clock) + ":00",
                                              "the sequence's time (field 4)", clock);
        if (!CarlBroTimeSet) {
            CarlBroTimeSet = true;
            loc.MutableElements()["TestTime"].setValue(t);
        }
        // The first time of the test, once per file.
        if (!StartTimeSet) {
            StartTimeSet = true;
            Set(pddx, kOpsInfo, "StartTime", t);
        }
        Set(pddx, kOpsInfo, "EndTime", t);
        RecordSeen = true;
    } else if (ContainsText("Drop", label)) {
        rd::CheckSensorFields(n, n + 3);
        const bool english = plat::toUpper1252(plat::TrimSpaces(f[static_cast<std::size_t>(n) + 3])) == "LBF";
        Set(pddx, kUnits, "LoadUnits", english ? "pound-force" : "kilo-Newton");
        Set(pddx, kUnits, "DeflectionUnits", english ? "mil" : "micron");
        Set(pddx, kUnits, "TemperatureUnits", english ? "Fahrenheit" : "Celsius");
        std::size_t k = 0;
        std::string use;
        for (std::size_t i = 1; i <= f.count(); ++i) {
            const std::string& h = f[i];
            const char* name = ContainsText("Air", h)   ? "Air"
                               : ContainsText("Sur", h) ? "Surface"
                               : ContainsText("Man", h) ? "Manual"
                                                        : nullptr;
            if (!name) continue;
            if (k == kCarlBroMaxTemperatureColumns)
                throw rd::LineError("the column heading has more than " + std::to_string(kCarlBroMaxTemperatureColumns) +
                                    " temperature columns");
            CarlBroTempColumns[++k] = static_cast<std::int16_t>(i);
            join(use, name, k == 1);
        }
        CarlBroTempColumns[0] = static_cast<std::int16_t>(k);
        // The heading gives every drop row its columns: the drop number, the deflections,
        // the column before the load and the load at least.
        if (f.count() < static_cast<std::size_t>(n) + 3)
            throw rd::LineError("the column heading holds " + std::to_string(f.count()) +
                                " columns, but the drop number, the deflections of its " + std::to_string(n) +
                                " sensors, the column before the load and the load are " + std::to_string(n + 3));
        HeadingFields = f.count();
        HeadingLine = CurrentLine;
        Set(pddx, kDevConfig, "NumberOfTemperatureSensors", calibdata::pddx::NumberText(static_cast<long long>(k)));
        Set(pddx, kDevConfig, "TemperatureSensorUse", std::move(use));
        RecordSeen = true;
    } else if (rd::IsNumber(label)) {
        // Every row whose first field is a number is a drop: one cut short is refused
        // below, never skipped (the location would keep the temperatures of the drop
        // before it and lose this one without a word).
        rd::CheckSensorFields(n, n + 3);
        calibdata::PDDXSection& loc = currentLocation(label);
        if (HeadingFields == 0)
            throw rd::DropMisfit("the drop row" + rd::ShownRecord(CurrentRecord) +
                                 " stands before the file's column heading (the \"Drop\" line), which gives its columns");
        // A row taken as a drop holds every column of the heading it needs: one cut short,
        // or one with a column too many, would give a value to the wrong sensor.
        std::size_t needed = static_cast<std::size_t>(n) + 3;
        for (std::size_t t = 1; t <= static_cast<std::size_t>(CarlBroTempColumns[0]); ++t)
            needed = std::max(needed, static_cast<std::size_t>(CarlBroTempColumns[t]));
        Shape.take(CurrentLine, CurrentRecord, f.count(), needed, n, needed - (static_cast<std::size_t>(n) + 3));
        // Each row holds the columns of its heading, no more and no fewer: a tab too many or
        // too few (two where one belongs) moves every value after it to another column.
        if (f.count() != HeadingFields)
            throw rd::DropMisfit("the drop row" + rd::ShownRecord(CurrentRecord) + " holds " + std::to_string(f.count()) +
                                 " fields where the column heading on line " + std::to_string(HeadingLine) + " gives " +
                                 std::to_string(HeadingFields) +
                                 ": a tab too many or too few would give a sensor another one's value");
        // Each value, its decimal comma read as a point, is one number; an empty cell is a
        // value the FWD did not measure.
        auto item = [&](std::string& out, std::size_t field, const std::string& what) {
            const std::size_t at = out.size();
            appendPoint(out, f[field]);
            rd::RequirePlainNumber(std::string_view(out).substr(at), what + " (field " + std::to_string(field) + ")",
                                   CurrentRecord, true);
        };
        std::string text;
        item(text, static_cast<std::size_t>(n) + 3, "the load");
        for (std::size_t i = 2; i <= static_cast<std::size_t>(n) + 1; ++i) {
            text += ", ";
            item(text, i, "the deflection of sensor " + std::to_string(i - 1));
        }
        loc.AddDropData(0).setValue(std::move(text));
        // A temperature is only carried along: one that is no number is written as missing.
        std::string temperatures;
        const rd::FieldPlace at = place();
        for (std::size_t t = 1; t <= static_cast<std::size_t>(CarlBroTempColumns[0]); ++t) {
            if (t > 1) temperatures += ", ";
            const std::size_t field = static_cast<std::size_t>(CarlBroTempColumns[t]);
            temperatures += carriedPoint(at, f[field], "a temperature (field " + std::to_string(field) + ")");
        }
        loc.MutableElements()["TestTemperatures"].setValue(std::move(temperatures));
        RecordSeen = true;
    } else if (!label.empty() && (std::isdigit(static_cast<unsigned char>(label[0])) || label[0] == '-' ||
                                  label[0] == '+' || label[0] == '.' || label[0] == ',')) {
        throw rd::DropMisfit("the row" + rd::ShownRecord(CurrentRecord) + " starts with " + rd::Quoted(label) +
                             ", which is not a drop number: a drop row whose first field is not read would be lost");
    } else {
        // The format's other rows here are the heading's unit row ("No.", "[kN]") and
        // remarks: rows of words, passed over. A row that holds numbers after a first field
        // that is no number is a drop row whose drop number is garbled or missing: passed
        // over, it would lose its drop and move every later one up a place.
        for (std::size_t i = 2; i <= f.count(); ++i) {
            const std::string value = DecimalPoint(f[i]);
            std::string_view v = value;
            if (!rd::TrimPlainItem(v) || v.empty()) continue;
            throw rd::DropMisfit("the row" + rd::ShownRecord(CurrentRecord) + " holds values (" + rd::Quoted(f[i]) +
                                 " in field " + std::to_string(i) + ") but starts with " + rd::Quoted(label) +
                                 ", which is not a drop number: a drop row whose first field is not read would be lost");
        }
    }
}

// --- configuration text ------------------------------------------------------------------

namespace {

enum class SensorKind { None, Geophone, LoadCell, Temperature };

// A calibration date "dd/mm/yy" (or "dd/mm/yyyy") as "dd-mmm-yyyy"; nothing when the value
// is no calendar date written so.
std::optional<std::string> calibrationDate(std::string_view value) {
    std::string_view parts[3];
    std::size_t count = 0, start = 0;
    for (;;) {
        const std::size_t slash = value.find('/', start);
        if (count == 3) return std::nullopt;
        parts[count++] = plat::TrimSpaces(value.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (count != 3) return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        if (parts[i].empty() || parts[i].size() > 4) return std::nullopt;
        for (char c : parts[i]) {
            if (c < '0' || c > '9') return std::nullopt;
            numbers[i] = numbers[i] * 10 + (c - '0');
        }
    }
    int year = numbers[2];
    const std::size_t yearDigits = parts[2].size();
    if (yearDigits <= 2) year += year <= 29 ? 2000 : 1900;
    else if (yearDigits != 4 || year < 100) return std::nullopt;
    if (parts[0].size() > 2 || parts[1].size() > 2) return std::nullopt;
    return rd::CalendarDate(year, numbers[1], numbers[0]);
}

}  // namespace

void CarlBroIniReader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    const rd::RunStateForRead forRead(State, state);
    ReadText(plat::readFileBytes(path), path, pddx);
}

void CarlBroIniReader::ReadText(std::string_view bytes, const std::string& path, calibdata::PDDXFile& pddx) {
    SensorKind kind = SensorKind::None;
    std::int16_t geophone = 0;
    RecordSeen = false;
    rd::ForEachLine(bytes, path, [&](std::string_view line, std::size_t number) {
        if (line.empty()) return;
        const std::size_t tab = line.find('\t');
        const std::string label = plat::rtrim(line.substr(0, tab));
        const bool hasValue = tab != std::string_view::npos;
        std::string_view value;
        if (hasValue) {
            const std::size_t next = line.find('\t', tab + 1);
            value = line.substr(tab + 1, next == std::string_view::npos ? std::string_view::npos : next - tab - 1);
        }
        // A calibration date is only carried along: one that is no date is written as missing.
        auto setDate = [&](std::string_view key) {
            std::optional<std::string> date = calibrationDate(value);
            const bool isDate = date.has_value();
            Set(pddx, kDevCal, key,
                rd::CarriedOrMissing(rd::FieldPlace{State, &path, number}, isDate, isDate ? std::move(*date) : std::string(),
                                     "the calibration date", value, "a valid day/month/year"));
        };
        auto needValue = [&]() {
            if (!hasValue) throw rd::LineError("the " + rd::Quoted(label) + " line has no value after a tab");
        };
        auto intoList = [&](std::string_view section, std::string_view key, std::string_view item) {
            calibdata::PDDXElement& el = rd::Element(pddx, section, key);
            if (geophone == 1) el.setValue(std::string(item));
            else rd::AppendItem(el, item);
        };

        static constexpr std::string_view kLabels[] = {"Customer", "Geophone nr.", "Force", "Air temp.",
                                                       "Surface temp.", "Manual temp.", "ID", "Slope", "[dd/mm/yy]"};
        for (std::string_view known : kLabels)
            if (label == known) RecordSeen = true;
        if (label == "Customer") {
            needValue();
            Set(pddx, kDevInfo, "DeviceSerialNumber", std::string(value));
        } else if (label == "Geophone nr.") {
            needValue();
            kind = SensorKind::Geophone;
            geophone = rd::Whole16(value, "the geophone number");
        } else if (label == "Force") {
            kind = SensorKind::LoadCell;
        } else if (label == "Air temp." || label == "Surface temp." || label == "Manual temp.") {
            kind = SensorKind::Temperature;
        } else if (label == "ID") {
            if (kind == SensorKind::Geophone) {
                needValue();
                intoList(kDevInfo, "SensorSerialNumbers", value);
            } else if (kind == SensorKind::LoadCell) {
                needValue();
                Set(pddx, kDevInfo, "LoadCellSerialNumber", std::string(value));
            }
        } else if (label == "Slope") {
            needValue();
            const std::string slope = DecimalPoint(value);
            // The slope is the sensor's or the load cell's gain: one number (the file's own
            // decimal comma read as a point), or nothing.
            if (!plat::TrimSpaces(slope).empty() && !rd::IsNumber(slope))
                throw rd::GainMisfit("the slope " + rd::Quoted(value) + " is not one number");
            if (kind == SensorKind::Geophone) intoList(kDevCal, "SensorDynamicCalibrationFactor", slope);
            else if (kind == SensorKind::LoadCell) Set(pddx, kDevCal, "LoadCellCalibrationFactor", slope);
        } else if (label == "[dd/mm/yy]") {
            if (kind == SensorKind::Geophone && geophone == 1) {
                needValue();
                setDate("SensorDynamicCalibrationDate");
            } else if (kind == SensorKind::LoadCell) {
                needValue();
                setDate("LoadCellCalibrationDate");
            }
        }
    });

    Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(geophone));
    Set(pddx, kDevCal, "SensorCalibrationCenterGain", rd::Element(pddx, kDevCal, "SensorDynamicCalibrationFactor").Value());
    Set(pddx, kDevCal, "LoadCellCalibrationCenterGain", rd::Element(pddx, kDevCal, "LoadCellCalibrationFactor").Value());
    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".TXT", ".DDX"));
    writeDevice(pddx);
}

std::unique_ptr<ConverterReader> MakeCarlBroFwdReader() { return std::make_unique<CarlBroFwdReader>(); }
std::unique_ptr<ConverterReader> MakeCarlBroIniReader() { return std::make_unique<CarlBroIniReader>(); }

void ReadCarlBroFWD(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    CarlBroFwdReader().Read(path, pddx, state);
}
void ReadCarlBroIni(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    CarlBroIniReader().Read(path, pddx, state);
}

CarlBroFwdReader::CarlBroFwdReader() = default;

}  // namespace velkorn
