#include "converter/readers/F25Reader.h"

#include "calibdata/PDDXModel.h"
#include "converter/Conversion.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Format.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Every double quote and apostrophe removed, then without the blanks and tabs around it.
std::string cleaned(std::string_view s) { return std::string(plat::TrimSpacesAndTabs(removeChars(s, "\"'"))); }
// Every double quote removed, then without the blanks and tabs around it.
std::string unquoted(std::string_view s) { return std::string(plat::TrimSpacesAndTabs(removeChars(s, "\""))); }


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

}  // namespace

// The records of the format: record numbers (both ends, fractional values between them
// included), what each is, and the layouts of the records whose fields the calibration
// computes from. Records are matched in this order; any other number is a drop or a
// history sample.
struct F25RecordRule {
    double first;
    double last;
    F25Kind kind;
    // It gives the data set content (the identification lines and the records passed over
    // give none; drops and samples count where they are taken).
    bool content;
    // The texts a record of kind Texts sets: the element (section and key) and the field
    // (without its double quotes and apostrophes where `cleaned`); an empty key for none.
    struct Text {
        std::string_view section;
        std::string_view key;
        std::uint8_t field = 0;
        bool cleaned = false;
    } texts[2] = {};
    // The counts of fields (its record number included) of the record's layouts, 0 for none;
    // a record of fewer fields is read for what it holds.
    std::uint8_t layouts[2] = {0, 0};
    // Given once in a file (where it gives values).
    bool once = false;
    const char* name = "";
    // What the layouts hold, and what a field beyond them does, for the refusal.
    const char* layoutText = "";
};

namespace {

using K = F25Kind;

constexpr F25RecordRule kF25Records[] = {
    {5001, 5001, K::Texts, false, {{kOpsInfo, "SoftwareVersion", 2, false}}},
    {5002, 5002, K::DeviceSerial, false},
    {5003, 5003, K::Nothing, false},
    {5010, 5010, K::Units, true},
    {5011, 5011, K::EndDate, true},
    {5020, 5020, K::GeometryX, true},
    {5021, 5021, K::GeometryY, true},
    {5022, 5029, K::Nothing, false},
    {5030, 5030, K::Texts, true, {{kOpsInfo, "OperatorName", 2, true}}},
    {5031, 5031, K::Texts, true, {{kLocId, "FacilityName", 2, true}, {kLocId, "PavementType", 5, true}}},
    {5032, 5032, K::Texts, true, {{kLocId, "SectionName", 2, true}}},
    {5041, 5044, K::Nothing, false},
    {5185, 5185, K::History, true},
    {5200, 5200, K::LoadCell, true, {}, {5, 7}, true, "the load cell record",
     "but a load cell record holds 5 (its record number, serial, a field, gain and factor) or 7 (two numbers "
     "more, as field files write it): a decimal comma or an item too many would give the load cell a gain or factor "
     "that is not its own"},
    {5201, 5201, K::FirstSensor, true, {}, {5, 0}, true, "the sensor record", ""},
    {5202, 5218, K::Sensor, true, {}, {5, 0}, true, "the sensor record", ""},
    {5280, 5280, K::Position, true},
    {5281, 5281, K::Nothing, false},
    {5301, 5301, K::Station, true},
    {5302, 5302, K::Comment, true},
    {5303, 5303, K::Temperatures, true, {}, {5, 0}, false, "the temperature record",
     "but its record number, one field and the mid-depth, surface and air temperatures are 5: a decimal comma or an "
     "item too many would put a temperature in another's place"},
    {7655, 7656, K::Nothing, false},
    {7901, 7904, K::Nothing, false},
};

constexpr F25RecordRule kF25Drop{0, 0, K::Drop, false};
constexpr std::size_t kSensorFields = 5;

const F25RecordRule& ruleOf(double r) {
    // Drops and samples, nearly every line of a file, have numbers outside the table's.
    if (r < 5001 || r > 7904) return kF25Drop;
    for (const F25RecordRule& rule : kF25Records)
        if (r >= rule.first && r <= rule.last) return rule;
    return kF25Drop;
}

bool sensorKind(F25Kind k) { return k == K::FirstSensor || k == K::Sensor; }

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

double RecordNumber(std::string_view field) {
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
    state_ = &state;
    path_ = &path;
    struct Forget {
        F25Reader& r;
        ~Forget() {
            r.state_ = nullptr;
            r.path_ = nullptr;
        }
    } forget{*this};

    Shape = rd::DropShape("the load", " after its record number");
    SensorShapes.clear();
    GivenOnce.clear();
    CountDeclared = false;
    FieldArray fields(kF25MaxFields);
    filled_ = 0;
    bytes.forEachLine(path, [&](std::string_view line, std::size_t lineNumber) {
        // A line of blanks holds no record: read as one, it would be a drop of no values.
        if (plat::TrimSpacesAndTabs(line).empty()) return;
        bool endsWithSeparator = false;
        const std::string_view record = f25WithoutEndComma(line, endsWithSeparator);
        std::size_t n = 0;
        try {
            n = SplitCommaViews(record, views_);
            if (endsWithSeparator) {
                std::string_view& lastField = views_[n];
                if (!lastField.empty() && lastField.back() == ',') lastField.remove_suffix(1);
                if (n + 1 > kF25MaxFields) throw std::out_of_range("a field past the last");
                views_[++n] = {};
            }
        } catch (const std::out_of_range&) {
            throw ConversionError(path, "line " + std::to_string(lineNumber) + " has more than " +
                                            std::to_string(kF25MaxFields) + " fields");
        }
        CurrentLine = lineNumber;
        CurrentRecord = record;
        try {
            applyLine(n, fields, pddx);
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

void F25Reader::applyLine(std::size_t n, FieldArray& fields, calibdata::PDDXFile& pddx) {
    try {
        const double record = f25::RecordNumber(views_[1]);
        const F25RecordRule& rule = ruleOf(record);
        if (rule.content) RecordSeen = true;
        // Nearly every line is a drop, read from the line's own text.
        if (rule.kind == K::Drop) return drop(n, pddx);
        // Blanks and tabs around a field are padding, never part of its value.
        for (std::size_t i = 1; i <= n; ++i) fields.at(i).assign(plat::TrimSpacesAndTabs(views_[i]));
        // Fields past the count read as empty (only those an earlier record filled need it).
        for (std::size_t i = n + 1; i <= filled_; ++i) fields.at(i).clear();
        filled_ = n;
        fields.at(0) = std::to_string(n);
        if (!checkLayout(rule, record, fields)) return;
        applyRecord(rule, fields, pddx);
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

// The one check of a record's fields against its rule: its gain (field 4) and calibration
// factor (field 5) each one number in decimal-point notation; a record given once given
// once; its count of fields that of one of its layouts (or fewer). A sensor record's count
// is judged with the file's other sensor records when the file is read (SensorRecordsFit).
// False when the record gives nothing (a sensor record of serial "NA").
bool F25Reader::checkLayout(const F25RecordRule& rule, double record, const FieldArray& f) {
    if (rule.layouts[0] == 0) return true;
    const std::size_t n = f.count();
    if (rule.kind == K::Temperatures) {
        if (n > rule.layouts[0])
            throw rd::DropMisfit(rule.name + rd::ShownRecord(CurrentRecord) + " holds " + std::to_string(n) +
                                 " fields, " + rule.layoutText);
        return true;
    }
    // The first sensor record takes its serial without its double quotes, the others without
    // quotes and apostrophes.
    if (rule.kind == K::FirstSensor && unquoted(f[2]) == "NA") return false;
    if (rule.kind == K::Sensor && cleaned(f[2]) == "NA") return false;
    const std::string shown = rule.name + rd::ShownRecord(CurrentRecord);
    rd::CheckGainText(f[4], shown + ": its gain");
    rd::CheckGainText(f[5], shown + ": its calibration factor");
    if (rule.once) {
        const auto [given, first] = GivenOnce.emplace(record, CurrentLine);
        if (!first)
            throw rd::GainMisfit(shown + " gives record " + std::string(f[1]) + " a second time (line " +
                                 std::to_string(given->second) + " gave it): " +
                                 (rule.kind == K::LoadCell
                                      ? "the load cell's gain and factor would be replaced by another's"
                                      : "every sensor after it would take the next one's serial and gain"));
    }
    if (sensorKind(rule.kind)) {
        SensorShape& shape = SensorShapes[n];
        if (shape.records++ == 0) {
            shape.firstLine = CurrentLine;
            shape.firstRecord = rd::ShownRecord(CurrentRecord);
        }
        return true;
    }
    if (n > rule.layouts[0] && n != rule.layouts[1])
        throw rd::GainMisfit(shown + " holds " + std::to_string(n) + " fields, " + rule.layoutText);
    return true;
}

void F25Reader::applyRecord(const F25RecordRule& rule, const FieldArray& f, calibdata::PDDXFile& pddx) {
    switch (rule.kind) {
    case K::Nothing:
        return;
    case K::Drop:
        return;  // read by applyLine
    case K::Texts:
        for (const F25RecordRule::Text& t : rule.texts)
            if (!t.key.empty()) Set(pddx, t.section, t.key, t.cleaned ? cleaned(f[t.field]) : f[t.field]);
        return;
    case K::DeviceSerial: {
        const std::string s = cleaned(f[3]);
        Set(pddx, kDevInfo, "DeviceSerialNumber", s);
        const std::size_t dash = s.find('-');
        if (dash == std::string::npos) throw RecordFailure{};
        Set(pddx, kDevInfo, "DeviceModelNumber", s.substr(0, dash));
        return;
    }
    case K::Units: {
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
            if (f[c.field] != c.code) continue;
            Set(pddx, kUnits, c.key1, std::string(c.value));
            if (!c.key2.empty()) Set(pddx, kUnits, c.key2, std::string(c.value));
            MetricUnits = c.metric;
        }
        return;
    }
    case K::EndDate:
        // The date and the time are values of their own: one that is not what its place
        // holds leaves the other.
        Set(pddx, kOpsInfo, "EndDate", dateOf(f, 4, "the end date"));
        Set(pddx, kOpsInfo, "EndTime", timeOf(f[7], f[8], "the end time", 7));
        return;
    case K::GeometryX:
        Set(pddx, kDevConfig, "LoadPlateRadius", f[2]);
        sensorList(f, pddx, "DeflectionSensorXAxisDistances");
        return;
    case K::GeometryY: {
        double diameter = 0;
        try {
            diameter = plat::CDbl(f[2]);
        } catch (const std::exception&) {
            throw RecordFailure{};
        }
        if (diameter > 0) Set(pddx, kDevConfig, "LoadPlateRadius", plat::CStr(diameter / 2));
        sensorList(f, pddx, "DeflectionSensorYAxisDistances");
        return;
    }
    case K::History:
        whole16(f[17]);  // a block without a valid sample count is not a drop history
        DropHistoryMode = true;
        DropDataMode = false;
        HistorySampleCount = 0;
        if (!HistoryTypeAdded) {
            current(CurrentTestLocation).Elements()["DropHistoryType"].setValue("load and deflections");
            HistoryTypeAdded = true;
        }
        return;
    case K::LoadCell:
        Set(pddx, kDevInfo, "LoadCellSerialNumber", cleaned(f[2]));
        Set(pddx, kDevCal, "LoadCellCalibrationCenterGain", f[4]);
        Set(pddx, kDevCal, "LoadCellCalibrationFactor", f[5]);
        return;
    case K::FirstSensor:
        Set(pddx, kDevInfo, "SensorSerialNumbers", cleaned(f[2]));
        Set(pddx, kDevCal, "SensorReferenceCalibrationFactor", f[5]);
        Set(pddx, kDevCal, "SensorCalibrationCenterGain", f[4]);
        return;
    case K::Sensor:
        rd::AppendItem(Element(pddx, kDevInfo, "SensorSerialNumbers"), cleaned(f[2]));
        rd::AppendItem(Element(pddx, kDevCal, "SensorCalibrationCenterGain"), f[4]);
        rd::AppendItem(Element(pddx, kDevCal, "SensorReferenceCalibrationFactor"), f[5]);
        return;
    case K::Position: {
        // Field files write a station's position just before its 5301 record; some put it
        // right after. A position read before the first location, or after the current one
        // has drops or a position already, waits for the location the next 5301 opens.
        std::string position = carried(f[4], "the latitude (field 4)") + ", " +
                               carried(f[5], "the longitude (field 5)") + ", " +
                               carried(f[6], "the altitude (field 6)");
        if (CurrentTestLocation && !DropsRead && !PositionGiven) {
            CurrentTestLocation->Elements()["GPSLocation"].setValue(std::move(position));
            PositionGiven = true;
        } else {
            PendingPosition = std::move(position);
        }
        return;
    }
    case K::Station:
        station(f, pddx);
        return;
    case K::Comment:
        if (testLocationCount(pddx) > 0)
            current(CurrentTestLocation).Elements()["TestComment"].setValue(cleaned(f[10]));
        return;
    case K::Temperatures:
        temperatures(f, pddx);
        return;
    }
}

void F25Reader::station(const FieldArray& f, calibdata::PDDXFile& pddx) {
    // A held position belongs to the station this record opens; the skipped first station
    // takes its position with it.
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
    std::string time = timeOf(f[13], f[14], "the station's time", 13);
    // The first location's date and time are the file's start.
    if (testLocationCount(pddx) == 1) {
        Set(pddx, kOpsInfo, "StartDate", dateOf(f, 10, "the station's date"));
        Set(pddx, kOpsInfo, "StartTime", time);
    }
    calibdata::PDDXElements& e = CurrentTestLocation->MutableElements();
    e["TestLocation"].setValue(carried(f[6], "the station (field 6)") + ", 0, 0");
    e["TestTime"].setValue(std::move(time));
    e["TestLane"].setValue(unquoted(f[9]));
    DropDataMode = true;
    DropHistoryMode = false;
}

void F25Reader::warn(std::string_view what, std::string_view found) {
    if (state_ && path_) rd::WarnMissing(*state_, *path_, CurrentLine, what, found);
}

std::string F25Reader::carried(std::string_view text, std::string_view what) {
    if (text.empty() || rd::IsPlainNumber(text)) return std::string(text);
    warn(what, text);
    return {};
}

std::string F25Reader::timeOf(const std::string& hour, const std::string& minute, const char* what,
                              std::size_t field) {
    if (hour.empty() && minute.empty()) return {};
    const bool hourWhole = isDigits(hour), minuteWhole = isDigits(minute);
    if (hourWhole && minuteWhole) return f25::TimeText(hour, minute);
    if (!hourWhole) warn("the hour of " + std::string(what) + " (field " + std::to_string(field) + ")", hour);
    if (!minuteWhole) warn("the minute of " + std::string(what) + " (field " + std::to_string(field + 1) + ")", minute);
    return {};
}

std::string F25Reader::dateOf(const FieldArray& f, std::size_t yearField, const char* what) {
    const std::string& year = f[yearField];
    const std::string& month = f[yearField + 1];
    const std::string& day = f[yearField + 2];
    if (year.empty() && month.empty() && day.empty()) return {};
    static constexpr const char* kParts[] = {"year", "month", "day"};
    bool numbers = true;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& part = f[yearField + i];
        std::int16_t v = 0;
        if (!rd::IsPlainNumber(part) || !rd::ParseWhole16(part, v)) {
            warn("the " + std::string(kParts[i]) + " of " + what + " (field " + std::to_string(yearField + i) + ")", part);
            numbers = false;
        }
    }
    if (!numbers) return {};
    try {
        return f25::DateText(year, month, day);
    } catch (const std::exception&) {
        if (state_ && path_)
            rd::WarnNotWritten(*state_, *path_, CurrentLine, what, year + "," + month + "," + day,
                               "is outside the years 100 to 9999");
        return {};
    }
}

// Sensor records hold the fields of their layout: record number, serial, a field, gain and
// factor. Where their counts differ, or pass the layout's, the refusal names the first
// record whose count is not the layout's: it holds a decimal comma or an item too many or
// too few, and from it on each gain would be another sensor's.
void F25Reader::SensorRecordsFit(const std::string& path) const {
    if (SensorShapes.empty()) return;
    if (SensorShapes.size() == 1 && SensorShapes.begin()->first <= kSensorFields) return;
    const SensorShape* odd = nullptr;
    std::size_t oddCount = 0;
    for (const auto& [count, shape] : SensorShapes)
        if (count != kSensorFields && (!odd || shape.firstLine < odd->firstLine)) {
            odd = &shape;
            oddCount = count;
        }
    const bool others = SensorShapes.count(kSensorFields) > 0;
    throw ConversionError(
        path, "line " + std::to_string(odd->firstLine) + ": the sensor record" + odd->firstRecord + " holds " +
                  std::to_string(oddCount) +
                  (others ? " fields where the file's other sensor records hold " + std::to_string(kSensorFields)
                          : " fields where a sensor record holds " + std::to_string(kSensorFields) +
                                " (its record number, serial, a field, gain and factor)") +
                  "; a decimal comma or an item too many or too few would give a sensor another one's gain");
}

// The distance list of 5020 / 5021: field 3, then ", " + every further field up to the "N0"
// marker, which sets the sensor count. A line without the marker sets nothing more.
void F25Reader::sensorList(const FieldArray& f, calibdata::PDDXFile& pddx, const char* key) {
    std::string list = f[3];
    std::size_t k = 4;
    for (; k <= f.upperBound(); ++k) {
        const std::string& item = f[k];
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

// Fields 5, 4 and 3 hold the air, surface and mid-depth temperatures, "N0" where one is
// missing. A temperature that is not one number is written as missing, with a warning; a
// record cut short is read for what it holds (checkLayout refuses one of more fields).
void F25Reader::temperatures(const FieldArray& f, calibdata::PDDXFile& pddx) {
    static constexpr const char* kTemperatureNames[] = {"the mid-depth temperature (field 3)",
                                                        "the surface temperature (field 4)",
                                                        "the air temperature (field 5)"};
    std::string values[3];  // mid-depth, surface, air
    bool given[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& t = f[3 + i];
        given[i] = t != "N0";
        if (given[i]) values[i] = carried(t, kTemperatureNames[i]);
    }
    if (testLocationCount(pddx) > 0)
        current(CurrentTestLocation).Elements()["TestTemperatures"].setValue(values[2] + ", " + values[1] + ", " +
                                                                             values[0]);
    static constexpr std::string_view names[] = {"air, ", "surface, ", "mid-depth, "};
    int count = 0;
    std::string use;
    for (std::size_t i = 3; i-- > 0;) {
        if (!given[i]) continue;
        use += names[count];
        ++count;
    }
    Set(pddx, kDevConfig, "NumberOfTemperatureSensors", calibdata::pddx::NumberText(count));
    if (use.empty()) throw RecordFailure{};
    Set(pddx, kDevConfig, "TemperatureSensorUse", use.substr(0, use.size() - 2));
}

void F25Reader::drop(std::size_t n, calibdata::PDDXFile& pddx) {
    if (!DropDataMode && !DropHistoryMode) return;
    if (NumSensors > kF25MaxSensors)
        throw std::length_error("the sensor count " + std::to_string(NumSensors) + " is more than the " +
                                std::to_string(kF25MaxSensors) + " deflections a line can hold");
    if (DropDataMode) {
        const std::size_t items = n > 0 ? n - 1 : 0;
        const long long sensors = NumSensors > 0 ? NumSensors : 0;
        // Where the file declares its sensor count, a drop record carries at most one number
        // after the deflections (a field F25's); more is a decimal comma or an item too many,
        // even where every drop record has it (a file written with decimal commas throughout).
        Shape.setMaxExtra(CountDeclared ? 1 : static_cast<std::size_t>(-1));
        Shape.take(CurrentLine, CurrentRecord, items, static_cast<std::size_t>(1 + sensors), sensors);
    }
    // Every item is one number (a comma-separated item left empty marks a missing value);
    // blanks and tabs around it are padding. (The refusal's words are put together only for
    // an item that fails; the text is written at once.)
    const std::size_t count = 1 + static_cast<std::size_t>(NumSensors > 0 ? NumSensors : 0);
    std::string_view items[kF25MaxFields];
    std::size_t length = 2 * (count - 1);
    for (std::size_t k = 0; k < count; ++k) {
        std::string_view& item = items[k];
        item = k + 2 <= n ? views_[k + 2] : std::string_view();
        if (!rd::TrimPlainItem(item))
            rd::RequirePlainNumber(item,
                                   k > 0 ? "the deflection of sensor " + std::to_string(k)
                                   : DropDataMode ? std::string("the load")
                                                  : std::string("the first value of a time-history sample"),
                                   CurrentRecord, true);
        length += item.size();
    }
    std::string text(length, ',');
    char* out = text.data();
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) {
            out[0] = ',';
            out[1] = ' ';
            out += 2;
        }
        if (!items[k].empty()) std::memcpy(out, items[k].data(), items[k].size());
        out += items[k].size();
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

F25Reader::F25Reader() = default;

}  // namespace velkorn
