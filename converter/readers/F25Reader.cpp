#include "converter/readers/F25Reader.h"

#include "calibdata/PDDXModel.h"
#include "converter/Conversion.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Format.h"
#include "platform/Text1252.h"

#include <cmath>
#include <new>
#include <optional>
#include <stdexcept>

namespace velkorn {

using namespace rd::sections;
using rd::Element;
using rd::Set;

namespace {

// A record that cannot be applied further ends silently; this marks such a failure.
struct RecordFailure {};

std::string removeChars(std::string_view s, std::string_view chars) {
    std::string r;
    r.reserve(s.size());
    for (char c : s)
        if (chars.find(c) == std::string_view::npos) r += c;
    return r;
}

// Every double quote and apostrophe removed, then trimmed.
std::string cleaned(std::string_view s) { return std::string(plat::TrimSpaces(removeChars(s, "\"'"))); }
// Every double quote removed, then trimmed.
std::string unquoted(std::string_view s) { return std::string(plat::TrimSpaces(removeChars(s, "\""))); }

// "Deflection Data" / NumberOfTestLocations as a whole number; a record that needs it fails
// when it is not one.
std::int16_t testLocationCount(calibdata::PDDXFile& pddx) {
    std::int16_t n = 0;
    if (!calibdata::pddx::TryWhole16(
            Element(pddx, calibdata::pddx::kDeflectionData, calibdata::pddx::kNumberOfTestLocations).Value(), n))
        throw RecordFailure{};
    return n;
}

calibdata::PDDXSection& current(calibdata::PDDXSection* s) {
    if (!s) throw RecordFailure{};
    return *s;
}

std::int16_t whole16(const std::string& text) {
    try {
        return plat::CInt(std::string_view(text));
    } catch (const std::exception&) {
        throw RecordFailure{};
    }
}

// Records that give the data set content: units, dates, geometry, sensors, names, stations
// and their records, history blocks. The identification lines (5001 to 5003) and the record
// numbers the reader passes over are none (drops and samples count where they are taken).
bool contentRecord(double r) {
    auto in = [r](double lo, double hi) { return r >= lo && r <= hi; };
    return r == 5010 || r == 5011 || r == 5020 || r == 5021 || in(5030, 5032) || r == 5185 || in(5200, 5218) ||
           r == 5280 || in(5301, 5303);
}

// A record without the comma at its end: the FWD's software may end a record with one, and
// it is no item (nor does it join the last field, as the splitter would make it). Blanks
// after that comma go with it; a comma inside an open quote stays.
std::string_view f25WithoutEndComma(std::string_view line, bool& endsWithSeparator) {
    std::string_view body = line;
    std::size_t end = body.size();
    while (end > 0 && (body[end - 1] == ' ' || body[end - 1] == '\t')) --end;
    endsWithSeparator = false;
    if (end == 0 || body[end - 1] != ',') return line;
    std::size_t quotes = 0;
    for (std::size_t i = 0; i + 1 < end; ++i) quotes += body[i] == '"';
    if (quotes % 2 != 0) return line;
    body = body.substr(0, end - 1);
    // A second comma right before it ends an empty item, which the splitter would join to
    // the field before it (it never takes the last character as a separator).
    endsWithSeparator = !body.empty() && body.back() == ',';
    return body;
}

bool isDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

namespace f25 {

std::string DateText(const std::string& yearField, const std::string& monthField, const std::string& dayField) {
    return rd::DateFromParts(plat::CInt(std::string_view(yearField)), plat::CInt(std::string_view(monthField)),
                             plat::CInt(std::string_view(dayField)));
}

std::string TimeText(const std::string& hourField, const std::string& minuteField) {
    const std::string h = std::string(plat::TrimSpaces(hourField));
    const std::string m = std::string(plat::TrimSpaces(minuteField));
    if (isDigits(h) && isDigits(m) && h.size() <= 2 && m.size() <= 2) {
        const int hh = std::stoi(h), mm = std::stoi(m);
        if (hh < 24 && mm < 60) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02d:%02d:00", hh, mm);
            return buf;
        }
    }
    return hourField + ":" + minuteField + ":00";
}

double RecordNumber(const std::string& field) {
    // Almost every record number is plain digits: read those directly.
    if (!field.empty() && field.size() <= 9 && isDigits(field)) {
        long v = 0;
        for (char c : field) v = v * 10 + (c - '0');
        return static_cast<double>(v);
    }
    return plat::Val(field);
}

}  // namespace f25

void F25Reader::Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    ReadText(rd::LineSource::File(path), path, pddx, state);
}

void F25Reader::ReadText(rd::LineSource bytes, const std::string& path, calibdata::PDDXFile& pddx,
                         ConverterRunState& state) {
    CurrentTestLocation = nullptr;
    DropDataMode = false;
    DropHistoryMode = false;
    HistorySampleCount = 0;
    SkipFirstStation = true;
    HistoryTypeAdded = false;
    MetricUnits = false;
    PendingPosition.reset();
    PositionGiven = false;
    DropsRead = false;
    RecordSeen = false;
    rd::SharedSensorCount shared(state, NumSensors);

    Shape = rd::DropShape("the load", " after its record number");
    SensorShapes.clear();
    CountDeclared = false;
    FieldArray fields(kF25MaxFields);
    bytes.forEachLine(path, [&](std::string_view line, std::size_t lineNumber) {
        // A line of blanks holds no record: read as one, it would be a drop of no values.
        if (plat::TrimSpacesAndTabs(line).empty()) return;
        bool endsWithSeparator = false;
        const std::string_view record = f25WithoutEndComma(line, endsWithSeparator);
        try {
            SplitComma(record, fields);
            if (endsWithSeparator) {
                const std::size_t n = fields.count();
                std::string& lastField = fields.at(n);
                if (!lastField.empty() && lastField.back() == ',') lastField.pop_back();
                fields.at(n + 1).clear();
                fields.at(0) = std::to_string(n + 1);
            }
        } catch (const std::out_of_range&) {
            throw ConversionError(path, "line " + std::to_string(lineNumber) + " has more than " +
                                            std::to_string(kF25MaxFields) + " fields");
        }
        CurrentLine = lineNumber;
        CurrentRecord = record;
        try {
            ParseF25Record(fields, pddx);
        } catch (const calibdata::PDDXOverflowError&) {
            throw ConversionError(path, "line " + std::to_string(lineNumber) +
                                            ": more test locations, drops or samples than 32767");
        }
    });
    SensorRecordsFit(path);
    Shape.check(path);

    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".F25", ".DDX"));
    Set(pddx, kDevInfo, "DeviceDesignationName", "Dynatest FWD");
    Set(pddx, kUnits, "GPSUnits", "degree, degree, meter");
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    if (MetricUnits) Set(pddx, kUnits, "LoadPlateRadiusUnits", "millimeter");
}

void F25Reader::ParseF25Record(const FieldArray& fields, calibdata::PDDXFile& pddx) {
    try {
        const double record = f25::RecordNumber(fields[1]);
        if (contentRecord(record)) RecordSeen = true;
        applyRecord(record, fields, pddx);
    } catch (const RecordFailure&) {
    } catch (const rd::DropMisfit&) {
        throw;  // the file is refused: a drop is never cut or padded
    } catch (const rd::GainMisfit&) {
        throw;  // the file is refused: a gain is never read as two values
    } catch (const calibdata::PDDXOverflowError&) {
        throw;  // a count the data set cannot hold: the caller reports it
    } catch (const std::length_error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A field that should be a number and is not, a key the data set lacks: the record
        // ends here and keeps what it had set.
    }
}

void F25Reader::applyRecord(double r, const FieldArray& f, calibdata::PDDXFile& pddx) {
    auto in = [r](double lo, double hi) { return r >= lo && r <= hi; };

    if (r == 5001) {
        Set(pddx, kOpsInfo, "SoftwareVersion", f[2]);
    } else if (r == 5002) {
        const std::string s = cleaned(f[3]);
        Set(pddx, kDevInfo, "DeviceSerialNumber", s);
        const std::size_t dash = s.find('-');
        if (dash == std::string::npos) throw RecordFailure{};
        Set(pddx, kDevInfo, "DeviceModelNumber", s.substr(0, dash));
    } else if (r == 5003) {
    } else if (r == 5010) {
        struct Code {
            std::size_t field;
            std::string_view code;
            std::string_view key1;
            std::string_view key2;
            std::string_view value;
            bool metric;
        };
        static constexpr Code codes[] = {
            {2, "0", "TemperatureUnits", "", "Celsius", true},
            {2, "1", "TemperatureUnits", "", "Fahrenheit", false},
            {6, "0", "DeflectionUnits", "", "micron", true},
            {6, "1", "DeflectionUnits", "", "mil", false},
            {7, "0", "SensorsLocationUnits", "LoadPlateRadiusUnits", "millimeter", true},
            {7, "1", "SensorsLocationUnits", "LoadPlateRadiusUnits", "inch", false},
            {9, "2", "TestLocationUnits", "", "meter, meter, millimeter", true},
            {9, "3", "TestLocationUnits", "", "kilometer, meter, meter", true},
            {9, "4", "TestLocationUnits", "", "inch, inch ,inch", false},
            {9, "5", "TestLocationUnits", "", "foot, inch, inch", false},
            {9, "6", "TestLocationUnits", "", "yard, inch, inch", false},
            {9, "7", "TestLocationUnits", "", "mile, inch, inch", false},
            {9, "8", "TestLocationUnits", "", "mile, inch, inch", false},
            {9, "9", "TestLocationUnits", "", "mile-feet, inch, inch", false},
            {12, "0", "LoadUnits", "", "kilo-Pascal", true},
            {12, "1", "LoadUnits", "", "pound-force per square inch", false},
        };
        for (const Code& c : codes) {
            if (std::string(plat::TrimSpaces(f[c.field])) != c.code) continue;
            Set(pddx, kUnits, c.key1, std::string(c.value));
            if (!c.key2.empty()) Set(pddx, kUnits, c.key2, std::string(c.value));
            MetricUnits = c.metric;
        }
    } else if (r == 5011) {
        std::string date;
        try {
            date = f25::DateText(f[4], f[5], f[6]);
        } catch (const std::exception&) {
            throw RecordFailure{};
        }
        Set(pddx, kOpsInfo, "EndDate", date);
        Set(pddx, kOpsInfo, "EndTime", f25::TimeText(f[7], f[8]));
    } else if (r == 5020) {
        Set(pddx, kDevConfig, "LoadPlateRadius", std::string(plat::TrimSpaces(f[2])));
        sensorList(f, pddx, "DeflectionSensorXAxisDistances");
    } else if (r == 5021) {
        double diameter = 0;
        try {
            diameter = plat::CDbl(std::string(plat::TrimSpaces(f[2])));
        } catch (const std::exception&) {
            throw RecordFailure{};
        }
        if (diameter > 0) Set(pddx, kDevConfig, "LoadPlateRadius", plat::CStr(diameter / 2));
        sensorList(f, pddx, "DeflectionSensorYAxisDistances");
    } else if (in(5022, 5029)) {
    } else if (r == 5030) {
        Set(pddx, kOpsInfo, "OperatorName", cleaned(f[2]));
    } else if (r == 5031) {
        Set(pddx, kLocId, "FacilityName", cleaned(f[2]));
        Set(pddx, kLocId, "PavementType", cleaned(f[5]));
    } else if (r == 5032) {
        Set(pddx, kLocId, "SectionName", cleaned(f[2]));
    } else if (in(5041, 5044)) {
    } else if (r == 5185) {
        whole16(f[17]);  // a block without a valid sample count is not a drop history
        DropHistoryMode = true;
        DropDataMode = false;
        HistorySampleCount = 0;
        if (!HistoryTypeAdded) {
            current(CurrentTestLocation).Elements()["DropHistoryType"].setValue("load and deflections");
            HistoryTypeAdded = true;
        }
    } else if (r == 5200) {
        checkGains(f, "the load cell record");
        Set(pddx, kDevInfo, "LoadCellSerialNumber", cleaned(f[2]));
        Set(pddx, kDevCal, "LoadCellCalibrationCenterGain", f[4]);
        Set(pddx, kDevCal, "LoadCellCalibrationFactor", f[5]);
    } else if (r == 5201) {
        if (unquoted(f[2]) != "NA") {
            sensorRecord(f);
            Set(pddx, kDevInfo, "SensorSerialNumbers", cleaned(f[2]));
            Set(pddx, kDevCal, "SensorReferenceCalibrationFactor", f[5]);
            Set(pddx, kDevCal, "SensorCalibrationCenterGain", f[4]);
        }
    } else if (in(5202, 5218)) {
        const std::string s = cleaned(f[2]);
        if (s != "NA") {
            sensorRecord(f);
            calibdata::PDDXElement& serials = Element(pddx, kDevInfo, "SensorSerialNumbers");
            serials.setValue(serials.Value() + ", " + s);
            calibdata::PDDXElement& gains = Element(pddx, kDevCal, "SensorCalibrationCenterGain");
            gains.setValue(gains.Value() + ", " + f[4]);
            calibdata::PDDXElement& factors = Element(pddx, kDevCal, "SensorReferenceCalibrationFactor");
            factors.setValue(factors.Value() + ", " + f[5]);
        }
    } else if (r == 5280) {
        // Field files write a station's position just before its 5301 record; some put it
        // right after. A position read before the first location, or after the current one
        // has drops or a position already, waits for the location the next 5301 opens.
        std::string position = std::string(plat::TrimSpaces(f[4])) + ", " + std::string(plat::TrimSpaces(f[5])) + ", " + std::string(plat::TrimSpaces(f[6]));
        if (CurrentTestLocation && !DropsRead && !PositionGiven) {
            CurrentTestLocation->Elements()["GPSLocation"].setValue(std::move(position));
            PositionGiven = true;
        } else {
            PendingPosition = std::move(position);
        }
    } else if (r == 5281) {
    } else if (r == 5301) {
        // A held position belongs to the station this record opens; the skipped first
        // station takes its position with it.
        std::optional<std::string> position = std::move(PendingPosition);
        PendingPosition.reset();
        if (SkipFirstStation) {
            SkipFirstStation = false;
            return;
        }
        CurrentTestLocation = &pddx.AddTestLocation(0);
        DropsRead = false;
        PositionGiven = false;
        if (position) {
            CurrentTestLocation->MutableElements()["GPSLocation"].setValue(std::move(*position));
            PositionGiven = true;
        }
        // A start date that is not a date leaves the start date and time unset; the station
        // and its drops are still read.
        if (testLocationCount(pddx) == 1) {
            try {
                const std::string date = f25::DateText(f[10], f[11], f[12]);
                Set(pddx, kOpsInfo, "StartDate", date);
                Set(pddx, kOpsInfo, "StartTime", f25::TimeText(f[13], f[14]));
            } catch (const std::exception&) {
            }
        }
        calibdata::PDDXElements& e = CurrentTestLocation->MutableElements();
        e["TestLocation"].setValue(std::string(plat::TrimSpaces(f[6])) + ", 0, 0");
        e["TestTime"].setValue(f25::TimeText(f[13], f[14]));
        e["TestLane"].setValue(unquoted(f[9]));
        DropDataMode = true;
        DropHistoryMode = false;
    } else if (r == 5302) {
        if (testLocationCount(pddx) > 0)
            current(CurrentTestLocation).Elements()["TestComment"].setValue(cleaned(f[10]));
    } else if (r == 5303) {
        temperatures(f, pddx);
    } else if (in(7655, 7656) || in(7901, 7904)) {
    } else {
        drop(f, pddx);
    }
}

// The gain (field 4) and the calibration factor (field 5) of a load cell or sensor record:
// each one number in decimal-point notation, or the file is refused.
void F25Reader::checkGains(const FieldArray& f, const char* record) const {
    const std::string shown = std::string(record) + rd::ShownRecord(CurrentRecord);
    rd::CheckGainText(f[4], shown + ": its gain");
    rd::CheckGainText(f[5], shown + ": its calibration factor");
}

// A sensor record that gives its values: its gains are checked, and its count of fields is
// kept for the comparison with the file's other sensor records (SensorRecordsFit).
void F25Reader::sensorRecord(const FieldArray& f) {
    checkGains(f, "the sensor record");
    SensorShape& shape = SensorShapes[f.count()];
    if (shape.records++ == 0) {
        shape.firstLine = CurrentLine;
        shape.firstRecord = rd::ShownRecord(CurrentRecord);
    }
}

void F25Reader::SensorRecordsFit(const std::string& path) const {
    if (SensorShapes.size() < 2) return;
    // The file's own shape is what most of its sensor records carry; on a tie the fewer
    // fields, since a decimal comma or a stray item adds one.
    auto common = SensorShapes.begin();
    for (auto it = SensorShapes.begin(); it != SensorShapes.end(); ++it)
        if (it->second.records > common->second.records) common = it;
    auto odd = SensorShapes.end();
    for (auto it = SensorShapes.begin(); it != SensorShapes.end(); ++it)
        if (it != common && (odd == SensorShapes.end() || it->second.firstLine < odd->second.firstLine)) odd = it;
    throw ConversionError(path, "line " + std::to_string(odd->second.firstLine) + ": the sensor record" +
                                    odd->second.firstRecord + " holds " + std::to_string(odd->first) +
                                    " fields where the file's other sensor records hold " +
                                    std::to_string(common->first) +
                                    "; a decimal comma or an item too many or too few would give a sensor another "
                                    "one's gain");
}

// The distance list of 5020 / 5021: field 3, then ", " + every further field up to the "N0"
// marker, which sets the sensor count. A line without the marker sets nothing more.
void F25Reader::sensorList(const FieldArray& f, calibdata::PDDXFile& pddx, const char* key) {
    // Blanks and tabs around an item are padding: "N0" followed by a tab is the marker.
    std::string list = std::string(plat::TrimSpacesAndTabs(f[3]));
    std::size_t k = 4;
    for (; k <= f.upperBound(); ++k) {
        const std::string item = std::string(plat::TrimSpacesAndTabs(f[k]));
        if (plat::toUpper(item) == "N0") break;
        list += ", ";
        list += item;
    }
    if (k > f.upperBound()) throw RecordFailure{};
    const auto count = static_cast<std::int16_t>(k - 3);
    NumSensors = count;
    CountDeclared = true;
    Set(pddx, kDevConfig, "NumberOfDeflectionSensors", calibdata::pddx::NumberText(count));
    Set(pddx, kDevConfig, key, std::move(list));
}

void F25Reader::temperatures(const FieldArray& f, calibdata::PDDXFile& pddx) {
    const std::string air = std::string(plat::TrimSpacesAndTabs(f[5])),
                      surface = std::string(plat::TrimSpacesAndTabs(f[4])),
                      mid = std::string(plat::TrimSpacesAndTabs(f[3]));
    // The record number, one field and the three temperatures: a record of more fields holds
    // a decimal comma or an item too many, and its temperatures would stand in each other's
    // places. Each is one number, or "N0" (or nothing) where it is missing.
    if (f.count() > 5)
        throw rd::DropMisfit("the temperature record" + rd::ShownRecord(CurrentRecord) + " holds " +
                             std::to_string(f.count()) +
                             " fields, but its record number, one field and the mid-depth, surface and air "
                             "temperatures are 5: a decimal comma or an item too many would put a temperature "
                             "in another's place");
    static constexpr const char* kTemperatureNames[] = {"the mid-depth temperature (field 3)",
                                                        "the surface temperature (field 4)",
                                                        "the air temperature (field 5)"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& t = i == 0 ? mid : i == 1 ? surface : air;
        if (t != "N0") rd::RequirePlainNumber(t, kTemperatureNames[i], CurrentRecord, true);
    }
    if (testLocationCount(pddx) > 0) {
        // One pass from left to right: an "N0" that the removal brings together stays.
        const std::string whole = air + ", " + surface + ", " + mid;
        std::string joined;
        for (std::size_t p = 0; p < whole.size();) {
            if (whole.compare(p, 2, "N0") == 0) {
                p += 2;
            } else {
                joined += whole[p];
                ++p;
            }
        }
        current(CurrentTestLocation).Elements()["TestTemperatures"].setValue(joined);
    }
    static constexpr std::string_view names[] = {"air, ", "surface, ", "mid-depth, "};
    int count = 0;
    std::string use;
    for (const std::string* t : {&air, &surface, &mid}) {
        if (*t == "N0") continue;
        use += names[count];
        ++count;
    }
    Set(pddx, kDevConfig, "NumberOfTemperatureSensors", calibdata::pddx::NumberText(count));
    if (use.empty()) throw RecordFailure{};
    Set(pddx, kDevConfig, "TemperatureSensorUse", use.substr(0, use.size() - 2));
}

void F25Reader::drop(const FieldArray& f, calibdata::PDDXFile& pddx) {
    if (!DropDataMode && !DropHistoryMode) return;
    if (NumSensors > kF25MaxSensors)
        throw std::length_error("the sensor count " + std::to_string(NumSensors) + " is more than the " +
                                std::to_string(kF25MaxSensors) + " deflections a line can hold");
    if (DropDataMode) {
        const std::size_t items = f.count() > 0 ? f.count() - 1 : 0;
        const long long sensors = NumSensors > 0 ? NumSensors : 0;
        // Where the file declares its sensor count, a drop record carries at most one number
        // after the deflections (a field F25's); more is a decimal comma or an item too many,
        // even where every drop record has it (a file written with decimal commas throughout).
        Shape.setMaxExtra(CountDeclared ? 1 : static_cast<std::size_t>(-1));
        Shape.take(CurrentLine, CurrentRecord, items, static_cast<std::size_t>(1 + sensors), sensors);
    }
    // Every item is one number (a comma-separated item left empty marks a missing value);
    // blanks and tabs around it are padding.
    std::string text;
    text.reserve(16 + static_cast<std::size_t>(NumSensors > 0 ? NumSensors : 0) * 10);
    const std::string_view load = plat::TrimSpacesAndTabs(f[2]);
    rd::RequirePlainNumber(load, DropDataMode ? "the load" : "the first value of a time-history sample", CurrentRecord,
                           true);
    text += load;
    for (int i = 1; i <= NumSensors; ++i) {
        const std::string_view item = plat::TrimSpacesAndTabs(f[static_cast<std::size_t>(i) + 2]);
        rd::RequirePlainNumber(item, "the deflection of sensor " + std::to_string(i), CurrentRecord, true);
        text += ", ";
        text += item;
    }
    if (DropDataMode) {
        calibdata::PDDXSection& location = current(CurrentTestLocation);
        // A drop number the section holds already ends the record; the existing drop stays.
        const std::int16_t last =
            calibdata::pddx::ReadCounter(location.Elements()[calibdata::pddx::kNumberOfDrops].Value(),
                                         calibdata::PDDXCounterRule::Strict, calibdata::pddx::kNumberOfDrops);
        if (last == INT16_MAX)
            throw calibdata::PDDXOverflowError(calibdata::pddx::kNumberOfDrops, calibdata::pddx::NumberText(last));
        if (location.Elements().Contains(std::string(calibdata::pddx::kDropDataPrefix) +
                                         calibdata::pddx::NumberText(last + 1)))
            throw RecordFailure{};
        location.AddDropData(0).setValue(std::move(text));
        DropsRead = true;
        RecordSeen = true;
    } else {
        if (HistorySampleCount == INT16_MAX) throw calibdata::PDDXOverflowError("DropHistoryData", "32768");
        ++HistorySampleCount;
        calibdata::PDDXSection& location = current(CurrentTestLocation);
        const std::int16_t d = whole16(location.Elements()[calibdata::pddx::kNumberOfDrops].Value());
        const std::string handle =
            "DropHistoryData_" + calibdata::pddx::NumberText(d) + "_" + calibdata::pddx::NumberText(HistorySampleCount);
        if (location.Elements().Contains(handle)) throw RecordFailure{};  // the first sample stays
        location.AddHistoryData(d, HistorySampleCount).setValue(std::move(text));
        DropsRead = true;
        RecordSeen = true;
    }
}

std::unique_ptr<ConverterReader> MakeF25Reader() { return std::make_unique<F25Reader>(); }

void ReadF25(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    F25Reader().Read(path, pddx, state);
}

}  // namespace velkorn
