#include "converter/readers/F25Reader.h"

#include "calibdata/PDDXModel.h"
#include "converter/Conversion.h"
#include "converter/readers/ReaderSupport.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>

namespace velkorn {

using namespace rd::sections;
using rd::Element;
using rd::Set;

// The names of the record table, in a namespace of their own: the readers are compiled
// together, a few files to a unit.
namespace f25table {

// A unit code of record 5010: the unit it names, and whether that unit is metric.
struct Unit {
    std::string_view code;
    std::string_view name;
    bool metric;
};

// How a field's text reaches the data set. Every field the reader writes passes through one
// of the three reads: a text stands as written, a value the calibration computes from is one
// number in its place or the file is refused naming the line, a value only carried along is
// a number, a clock time or a calendar date, or written as missing with one warning.
enum class ReadAs : std::uint8_t {
    // Texts, without the blanks and tabs around them.
    Text,
    Cleaned,        // every double quote and apostrophe removed
    Unquoted,       // every double quote removed
    ModelOfSerial,  // cleaned, the part before its first "-" (a serial without one gives nothing)
    // Values the calibration computes from.
    Number,       // one plain number (empty where the file leaves it out)
    Gain,         // a gain or calibration factor (rd::CheckGainText)
    Diameter,     // the load plate's diameter, written halved (the radius); 0 or less, or empty, gives nothing
    UnitCode,     // a unit code: the name of its unit (a code the list does not hold gives nothing)
    Positions,    // the sensor positions from the field to the "N0" marker: the first key takes their
                  // list, the second the sensor count the marker gives
    SampleCount,  // a whole number of 16 bits, kept nowhere
    // Values only carried along.
    Carried,             // each field one number; the fields joined by ", "
    Temperatures,        // the same, where "N0" marks a temperature not measured
    TemperatureSensors,  // the count of the fields that are not "N0" (first key) and their names
                         // (second key); both missing when a field is neither a number nor "N0"
    Date,                // year, month and day
    Time,                // hour and minute
};

// Where a value is written.
enum class Into : std::uint8_t {
    Nothing,
    File,         // the section and key of the data set
    FileStart,    // the same, only from the station record that opens the file's first test location
    Location,     // the key of the current test location (none before the first: nothing is written)
    GpsPosition,  // the GPS position of the current test location, or held for the next one
};

struct Target {
    Into into = Into::Nothing;
    std::string_view section{};
    std::string_view key{};
};

// What a record does besides writing its values.
enum class Step : std::uint8_t {
    None,
    Station,  // opens a test location (the file's first 5301 record opens none)
    History,  // opens a block of time-history samples after the current drop
};

// What a record's count of fields is judged with, besides its length (F25RecordRule::shape).
enum class Fit : std::uint8_t {
    Any,          // read for what it holds
    Once,         // given once in a file
    SensorShape,  // given once, and with the file's other sensor records, when the file has been read
};

// Whether a file that passed over a line numbered as a record, before its first test
// location, may lack the record.
enum class Need : std::uint8_t {
    No,
    // Every F25 gives it (the units, the X-axis positions and radius, the load cell, the first
    // sensor), and the calibration computes from it: a file without it is refused.
    Always,
    // A file may lack it (a stand's file gives no Y-axis record): refused where a line passed
    // over is numbered one digit from it, the record garbled.
    WhereGarbled,
};

// A sensor record of serial "NA" gives nothing; the serial compared after removing quotes.
enum class NotAvailable : std::uint8_t { Never, SerialUnquoted, SerialCleaned };

}  // namespace f25table

using f25table::Fit;
using f25table::Into;
using f25table::Need;
using f25table::NotAvailable;
using f25table::ReadAs;
using f25table::Step;
using f25table::Target;

// One value of a record: the fields it is read from, how, and the keys it fills.
struct F25Value {
    ReadAs read = ReadAs::Text;
    std::uint8_t fields[3] = {0, 0, 0};  // 0 past the last; fields[0] 0: no value
    // What each field is, for the messages ("the latitude", "its gain").
    const char* names[3] = {"", "", ""};
    Target to[2] = {};
    bool append = false;           // appended to the list the key holds (", " between), not set
    std::string_view after = {};   // written after the value
    std::span<const f25table::Unit> units = {};
};

// What a value gives its keys: the first key `first`; the second key `second` where the read
// gives it a value of its own (`ownSecond`: a list and its count), else `first` too. A key
// given nothing keeps what it holds.
struct F25Given {
    std::string first;
    std::optional<std::string> second;
    bool ownSecond = false;
};

// The records of the format: record numbers (both ends, fractional values between them
// included), their values, what each does besides, and their shapes. Records are matched
// in this order; any other number from 5000 to 7999 is no record of the format, and a
// number outside them a drop or a history sample.
struct F25RecordRule {
    double first;
    double last;
    // It gives the data set content (the identification lines and the records passed over
    // give none; drops and samples count where they are taken).
    bool content;
    Step step = Step::None;
    F25Value values[5] = {};
    // The count of fields (its record number included) FWD software writes, 0 where none is
    // known: fewer are read for what they hold; more pass with one warning for the file (a
    // newer device's record), unless they are shifted (kinds).
    std::uint8_t shape = 0;
    // The other count of fields a writer writes the record with, 0 where none: a record of
    // neither count is of no writer's layout, and a gain or factor in it that reads together
    // with the field after it as one number written with a decimal comma refuses the file.
    std::uint8_t otherLength = 0;
    Fit fit = Fit::Any;
    // Whether a file that passed over a line numbered as a record may lack it (Need).
    f25table::Need needed = f25table::Need::No;
    NotAvailable notAvailable = NotAvailable::Never;
    const char* name = "";
    // The kind of each field (the character at its number), where every writer agrees on it: 'W' a whole
    // number, 'N' a number, 'M' a number or "N0", '.' any. A field of the shape that is not of
    // its kind (among the fields read, only where the record is longer than its shape) shows
    // the record's values shifted, as a decimal comma in one of them makes them: the record
    // gives none of its values, each written as missing with one warning.
    const char* kinds = "";
    // A value read may be a number that a decimal comma split in two (the kinds cannot show
    // it, since its field takes a text or a number): 1 where the record is longer than its
    // shape, 2 also where the field after it is one the reader passes over.
    std::uint8_t commaShift = 0;
    // Fields 4 to 6 a date that fields 9 (its weekday, Monday 1, Sunday 7) and 11 (its day of
    // the year) name too, where the record gives them: a field put in another's place names
    // another day.
    bool weekdayAfter = false;
};

namespace f25table {
namespace {

constexpr Unit kTemperatureUnits[] = {{"0", "Celsius", true}, {"1", "Fahrenheit", false}};
constexpr Unit kDeflectionUnits[] = {{"0", "micron", true}, {"1", "mil", false}};
constexpr Unit kLengthUnits[] = {{"0", "millimeter", true}, {"1", "inch", false}};
constexpr Unit kStationUnits[] = {{"2", "meter, meter, millimeter", true}, {"3", "kilometer, meter, meter", true},
                                  {"4", "inch, inch ,inch", false},        {"5", "foot, inch, inch", false},
                                  {"6", "yard, inch, inch", false},        {"7", "mile, inch, inch", false},
                                  {"8", "mile, inch, inch", false},        {"9", "mile-feet, inch, inch", false}};
constexpr Unit kLoadUnits[] = {{"0", "kilo-Pascal", true}, {"1", "pound-force per square inch", false}};

constexpr Target file(std::string_view section, std::string_view key) { return {Into::File, section, key}; }
constexpr Target fileStart(std::string_view key) { return {Into::FileStart, kOpsInfo, key}; }
constexpr Target location(std::string_view key) { return {Into::Location, {}, key}; }

// The sensor records' layout: record number, serial, a field, gain and factor.
constexpr const char* kSensorRecord = "the sensor record";

// The shapes are those FWD software writes (record number counted): a record of fewer fields
// is read for what it holds, and where it lacks a value the calibration computes from, it is
// refused naming its line.
constexpr F25RecordRule kF25Records[] = {
    {.first = 5001, .last = 5001, .content = false,
     .values = {{.read = ReadAs::Text, .fields = {2}, .to = {file(kOpsInfo, "SoftwareVersion")}}},
     .shape = 7, .name = "the software record", .commaShift = 1},
    {.first = 5002, .last = 5002, .content = false,
     .values = {{.read = ReadAs::Cleaned, .fields = {3}, .to = {file(kDevInfo, "DeviceSerialNumber")}},
                {.read = ReadAs::ModelOfSerial, .fields = {3}, .to = {file(kDevInfo, "DeviceModelNumber")}}},
     .shape = 4, .name = "the serial number record"},
    {.first = 5003, .last = 5003, .content = false, .shape = 5, .name = "the operator record"},
    {.first = 5010, .last = 5010, .content = true,
     .values = {{.read = ReadAs::UnitCode, .fields = {2}, .names = {"the temperature unit code"},
                 .to = {file(kUnits, "TemperatureUnits")}, .units = kTemperatureUnits},
                {.read = ReadAs::UnitCode, .fields = {6}, .names = {"the deflection unit code"},
                 .to = {file(kUnits, "DeflectionUnits")}, .units = kDeflectionUnits},
                {.read = ReadAs::UnitCode, .fields = {7}, .names = {"the sensor location unit code"},
                 .to = {file(kUnits, "SensorsLocationUnits"), file(kUnits, "LoadPlateRadiusUnits")},
                 .units = kLengthUnits},
                {.read = ReadAs::UnitCode, .fields = {9}, .names = {"the station unit code"},
                 .to = {file(kUnits, "TestLocationUnits")}, .units = kStationUnits},
                {.read = ReadAs::UnitCode, .fields = {12}, .names = {"the load unit code"},
                 .to = {file(kUnits, "LoadUnits")}, .units = kLoadUnits}},
     .shape = 23, .needed = Need::Always, .name = "the units record"},
    // After the date and time: the weekday's number and name and the day of the year.
    {.first = 5011, .last = 5011, .content = true,
     .values = {{.read = ReadAs::Date, .fields = {4, 5, 6}, .names = {"the end date"}, .to = {file(kOpsInfo, "EndDate")}},
                {.read = ReadAs::Time, .fields = {7, 8}, .names = {"the end time"}, .to = {file(kOpsInfo, "EndTime")}}},
     .shape = 11, .name = "the end record", .kinds = "....WWWWWW.W", .weekdayAfter = true},
    // The radius or diameter, then 18 places: the sensors' positions, "N0" in each other.
    {.first = 5020, .last = 5020, .content = true,
     .values = {{.read = ReadAs::Number, .fields = {2}, .names = {"the load plate radius"},
                 .to = {file(kDevConfig, "LoadPlateRadius")}},
                {.read = ReadAs::Positions, .fields = {3}, .names = {"the X-axis distance"},
                 .to = {file(kDevConfig, "DeflectionSensorXAxisDistances"),
                        file(kDevConfig, "NumberOfDeflectionSensors")}}},
     .shape = 20, .needed = Need::Always, .name = "the record of the X-axis distances"},
    {.first = 5021, .last = 5021, .content = true,
     .values = {{.read = ReadAs::Diameter, .fields = {2}, .names = {"the load plate diameter"},
                 .to = {file(kDevConfig, "LoadPlateRadius")}},
                {.read = ReadAs::Positions, .fields = {3}, .names = {"the Y-axis distance"},
                 .to = {file(kDevConfig, "DeflectionSensorYAxisDistances"),
                        file(kDevConfig, "NumberOfDeflectionSensors")}}},
     .shape = 20, .needed = Need::WhereGarbled, .name = "the record of the Y-axis distances"},
    {.first = 5022, .last = 5022, .content = false, .shape = 9, .name = "the record 5022"},
    {.first = 5023, .last = 5023, .content = false, .shape = 11, .name = "the record 5023"},
    {.first = 5024, .last = 5024, .content = false, .shape = 15, .name = "the record 5024"},
    {.first = 5029, .last = 5029, .content = false, .shape = 5, .name = "the record 5029"},
    {.first = 5022, .last = 5029, .content = false},
    {.first = 5030, .last = 5030, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {2}, .to = {file(kOpsInfo, "OperatorName")}}},
     .shape = 2, .name = "the operator name record"},
    // FWD software writes the facility alone; the pavement type is read where a file gives it.
    {.first = 5031, .last = 5031, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {2}, .to = {file(kLocId, "FacilityName")}},
                {.read = ReadAs::Cleaned, .fields = {5}, .to = {file(kLocId, "PavementType")}}},
     .shape = 5, .name = "the facility record"},
    {.first = 5032, .last = 5032, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {2}, .to = {file(kLocId, "SectionName")}}},
     .shape = 2, .name = "the section record"},
    {.first = 5041, .last = 5044, .content = false, .shape = 2, .name = "the text record"},
    // A block without a valid sample count is no drop history: refused at its own line,
    // never read as drops.
    {.first = 5185, .last = 5185, .content = true, .step = Step::History,
     .values = {{.read = ReadAs::SampleCount, .fields = {17}, .names = {"the sample count"}}},
     .shape = 17, .name = "the drop-history record"},
    // Serial, a field, gain and factor, then two numbers more.
    {.first = 5200, .last = 5200, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {2}, .to = {file(kDevInfo, "LoadCellSerialNumber")}},
                {.read = ReadAs::Gain, .fields = {4}, .names = {"its gain"},
                 .to = {file(kDevCal, "LoadCellCalibrationCenterGain")}},
                {.read = ReadAs::Gain, .fields = {5}, .names = {"its calibration factor"},
                 .to = {file(kDevCal, "LoadCellCalibrationFactor")}}},
     .shape = 7, .otherLength = 5, .fit = Fit::Once, .needed = Need::Always, .name = "the load cell record"},
    // The first sensor record starts the three lists afresh; the others add to them in the
    // order of their records (the record number does not give the sensor's place). Serial, a
    // field, gain and factor; another program writes serial, a number and one gain.
    {.first = 5201, .last = 5201, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {2}, .to = {file(kDevInfo, "SensorSerialNumbers")}},
                {.read = ReadAs::Gain, .fields = {4}, .names = {"its gain"},
                 .to = {file(kDevCal, "SensorCalibrationCenterGain")}},
                {.read = ReadAs::Gain, .fields = {5}, .names = {"its calibration factor"},
                 .to = {file(kDevCal, "SensorReferenceCalibrationFactor")}}},
     .shape = 5, .otherLength = 4, .fit = Fit::SensorShape, .needed = Need::Always,
     .notAvailable = NotAvailable::SerialUnquoted,
     .name = kSensorRecord},
    {.first = 5202, .last = 5218, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {2}, .to = {file(kDevInfo, "SensorSerialNumbers")}, .append = true},
                {.read = ReadAs::Gain, .fields = {4}, .names = {"its gain"},
                 .to = {file(kDevCal, "SensorCalibrationCenterGain")}, .append = true},
                {.read = ReadAs::Gain, .fields = {5}, .names = {"its calibration factor"},
                 .to = {file(kDevCal, "SensorReferenceCalibrationFactor")}, .append = true}},
     .shape = 5, .otherLength = 4, .fit = Fit::SensorShape, .notAvailable = NotAvailable::SerialCleaned,
     .name = kSensorRecord},
    // Field files write a station's position just before its 5301 record; some put it right
    // after. A position read before the first location, or after the current one has drops
    // or a position already, waits for the location the next 5301 opens. After the altitude:
    // the satellites, two counts and the precision.
    {.first = 5280, .last = 5280, .content = true,
     .values = {{.read = ReadAs::Carried, .fields = {4, 5, 6}, .names = {"the latitude", "the longitude", "the altitude"},
                 .to = {{Into::GpsPosition, {}, "GPSLocation"}}}},
     .shape = 10, .name = "the GPS record", .kinds = "....NNNWWWN", .commaShift = 2},
    {.first = 5281, .last = 5281, .content = false},
    // The first location's date and time are the file's start.
    {.first = 5301, .last = 5301, .content = true, .step = Step::Station,
     .values = {{.read = ReadAs::Time, .fields = {13, 14}, .names = {"the station's time"},
                 .to = {location("TestTime"), fileStart("StartTime")}},
                {.read = ReadAs::Date, .fields = {10, 11, 12}, .names = {"the station's date"},
                 .to = {fileStart("StartDate")}},
                {.read = ReadAs::Carried, .fields = {6}, .names = {"the station"}, .to = {location("TestLocation")},
                 .after = ", 0, 0"},
                {.read = ReadAs::Unquoted, .fields = {9}, .to = {location("TestLane")}}},
     .shape = 14, .name = "the station record", .kinds = "......N...WWWWW", .commaShift = 1},
    {.first = 5302, .last = 5302, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {10}, .to = {location("TestComment")}}},
     .shape = 10, .name = "the comment record"},
    // Fields 5, 4 and 3 hold the air, surface and mid-depth temperatures, "N0" where one is
    // missing; the sensors' names follow their count, not the field.
    {.first = 5303, .last = 5303, .content = true,
     .values = {{.read = ReadAs::Temperatures, .fields = {5, 4, 3},
                 .names = {"the air temperature", "the surface temperature", "the mid-depth temperature"},
                 .to = {location("TestTemperatures")}},
                {.read = ReadAs::TemperatureSensors, .fields = {5, 4, 3},
                 .names = {"the air temperature", "the surface temperature", "the mid-depth temperature"},
                 .to = {file(kDevConfig, "NumberOfTemperatureSensors"), file(kDevConfig, "TemperatureSensorUse")}}},
     .shape = 5, .name = "the temperature record", .kinds = "...MMM", .commaShift = 1},
    {.first = 7655, .last = 7656, .content = false},
    {.first = 7901, .last = 7904, .content = false},
};

// The sensor records all hold the one shape that SensorRecordsFit judges them by.
constexpr std::size_t sensorLayout() {
    std::size_t layout = 0;
    for (const F25RecordRule& rule : kF25Records)
        if (rule.fit == Fit::SensorShape) layout = rule.shape;
    return layout;
}
constexpr bool sensorLayoutsAgree() {
    for (const F25RecordRule& rule : kF25Records)
        if (rule.fit == Fit::SensorShape && rule.shape != sensorLayout()) return false;
    return sensorLayout() > 0;
}
static_assert(sensorLayoutsAgree(), "every sensor record has the one layout");

// The record numbers of the format lie from 5000 up to 8000; a number among them that no
// rule names is no record of the format (a garbled one), never a drop. Drops and samples are
// numbered outside them.
constexpr double kRecordsFirst = 5000;
constexpr double kRecordsEnd = 8000;
bool inRecordsSpan(double r) { return r >= kRecordsFirst && r < kRecordsEnd; }
// A whole number of four digits has a record number's shape; a drop's number (its place in
// the station's drops) and a time-history sample's time have not.
bool recordShaped(double r) { return r >= 1000 && r <= 9999 && std::trunc(r) == r; }

// The rule of a record number; none for a drop, a history sample or a number no rule names.
const F25RecordRule* ruleOf(double r) {
    // Drops and samples, nearly every line of a file, have numbers outside the table's.
    if (r < 5001 || r > 7904) return nullptr;
    for (const F25RecordRule& rule : kF25Records)
        if (r >= rule.first && r <= rule.last) return &rule;
    return nullptr;
}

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

// "<name> (field N)", for a message.
std::string named(std::string_view name, std::size_t field) {
    return std::string(name) + " (field " + std::to_string(field) + ")";
}
// "<name> (fields N and M)" / "(fields N to M)", for a message.
std::string named(std::string_view name, const std::uint8_t* fields, std::size_t count) {
    if (count == 1) return named(name, fields[0]);
    return std::string(name) + " (fields " + std::to_string(fields[0]) + (count == 2 ? " and " : " to ") +
           std::to_string(fields[count - 1]) + ")";
}

// A time carried along: empty when both fields are (no time given), else a clock time or
// missing with a warning (rd::CarriedTime). `what()` names it, put together for a warning only.
template <class What>
std::string carriedTime(const rd::FieldPlace& at, std::string_view hour, std::string_view minute, What&& what) {
    if (hour.empty() && minute.empty()) return {};
    if (const auto t = plat::grammar::ClockTimeOf(hour, minute)) return rd::ClockText(*t);
    return rd::CarriedTime(at, hour, minute, {}, {}, what(), std::string(hour) + ":" + std::string(minute));
}

// A date carried along: empty when its three fields are (no date given), else a calendar
// date or missing with a warning (rd::CarriedDate).
std::string carriedDate(const rd::FieldPlace& at, std::string_view year, std::string_view month,
                        std::string_view day, std::string_view what) {
    if (year.empty() && month.empty() && day.empty()) return {};
    return rd::CarriedDate(at, year, month, day, what,
                           std::string(year) + "," + std::string(month) + "," + std::string(day));
}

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
// Whether field i of the record is a field of one of its values (the positions: their first).
bool valueField(const F25RecordRule& rule, std::size_t i) {
    for (const F25Value& v : rule.values)
        for (std::uint8_t f : v.fields)
            if (f == i) return true;
    return false;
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


}  // namespace
}  // namespace f25table

using namespace f25table;

namespace f25 {

std::string DateText(std::string_view year, std::string_view month, std::string_view day) {
    // Without a run state a value that is not what its place holds is thrown, not warned.
    return carriedDate(rd::FieldPlace{}, year, month, day, "the date");
}

std::string TimeText(std::string_view hour, std::string_view minute) {
    if (hour.empty() && minute.empty()) throw rd::LineError("the time \":\" is not a time of day");
    return carriedTime(rd::FieldPlace{}, hour, minute, [] { return std::string("the time"); });
}

std::optional<double> RecordNumber(std::string_view field) {
    // Nearly every record number is a whole number (a drop's, a record's): read as one, it
    // takes no conversion of a decimal number.
    if (const auto whole = plat::grammar::Whole(field, -999999999, 999999999)) return static_cast<double>(*whole);
    return plat::grammar::Number(field);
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
    heldRefusal_.reset();
    heldWarnings_.clear();
    sampleItems_.reset();
    countsJudged_ = false;
    firstLocation_ = false;
    longerNamed_ = false;
    shifted_ = false;
    misfit_.clear();
    for (std::size_t& records : appendedRecords_) records = 0;
    leftOut_ = {};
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
    PositionCounts.clear();
    SensorRecordsGiven = 0;
    passedOver_ = {};
    passedOverNumbers_.clear();
    neededGiven_.clear();
    bytes.forEachLine(path, [&](std::string_view line, std::size_t lineNumber) {
        // A line of blanks holds no record: read as one, it would be a drop of no values.
        if (plat::TrimSpacesAndTabs(line).empty()) return;
        bool endsWithSeparator = false;
        // A comma ending a record is no item (FWD software may end a record with one).
        const std::string_view record = rd::WithoutEndComma(line, &endsWithSeparator);
        endComma_ = record.size() < line.size() && !endsWithSeparator;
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
            applyLine(n, pddx);
        } catch (const calibdata::PDDXOverflowError&) {
            throw ConversionError(path, "line " + std::to_string(lineNumber) +
                                            ": more test locations, drops or samples than 32767");
        }
    });
    NeededRecordsGiven(path);
    SensorRecordsFit(path);
    SensorCountsAgree(path);
    Shape.check(path);
    LeftOutDropsNamed(path);

    Set(pddx, kOpsInfo, "FileName", rd::ReplaceAll(path, ".F25", ".DDX"));
    Set(pddx, kDevInfo, "DeviceDesignationName", "Dynatest FWD");
    Set(pddx, kUnits, "GPSUnits", "degree, degree, meter");
    Set(pddx, kUnits, "DropHistoryDataFrequencyUnits", "Hertz");
    if (MetricUnits) Set(pddx, kUnits, "LoadPlateRadiusUnits", "millimeter");
}

std::string_view F25Reader::field(std::size_t i) const {
    return i >= 1 && i <= count_ ? plat::TrimSpacesAndTabs(views_[i]) : std::string_view();
}

void F25Reader::recordSeen() {
    if (RecordSeen) return;
    if (heldRefusal_) throw ConversionError(*path_, *heldRefusal_);
    RecordSeen = true;
    for (std::string& w : heldWarnings_) state_->Warnings.push_back(std::move(w));
    heldWarnings_.clear();
}

void F25Reader::passOver() {
    std::string warning = rd::PassedOverWarning(
        *path_, CurrentLine, plat::grammar::Fault("the record number", field(1), "names no record of the format"));
    passedOver_.add(CurrentLine, rd::ShownRecord(CurrentRecord));
    passedOverNumbers_.push_back(static_cast<int>(*f25::RecordNumber(views_[1])));
    if (RecordSeen)
        state_->Warnings.push_back(std::move(warning));
    else
        heldWarnings_.push_back(std::move(warning));
}

std::string F25Reader::passedOverNote() const { return passedOver_.note(); }

// A line passed over before the first test location may have been any record: where the
// file then lacks one whose values the calibration computes from, it is refused naming the
// record and the line, never converted without them.
void F25Reader::NeededRecordsGiven(const std::string& path) const {
    if (passedOver_.empty()) return;
    // Two record numbers that differ in one digit.
    auto oneDigitApart = [](int a, int b) {
        int differ = 0;
        for (; a > 0 || b > 0; a /= 10, b /= 10) differ += a % 10 != b % 10;
        return differ == 1;
    };
    for (const F25RecordRule& rule : kF25Records) {
        if (rule.needed == Need::No ||
            std::find(neededGiven_.begin(), neededGiven_.end(), &rule) != neededGiven_.end())
            continue;
        if (rule.needed == Need::WhereGarbled &&
            std::none_of(passedOverNumbers_.begin(), passedOverNumbers_.end(),
                         [&](int r) { return oneDigitApart(r, static_cast<int>(rule.first)); }))
            continue;
        throw ConversionError(path, "the file gives no record " + std::to_string(static_cast<int>(rule.first)) +
                                        " (" + rule.name + "), whose values the calibration computes from" +
                                        passedOverNote());
    }
}

void F25Reader::noRecord(std::string_view cause) {
    const std::string at = "line " + std::to_string(CurrentLine) + ": ";
    // A line that holds a number is a record whose number is garbled (a drop, a station, a
    // sensor): passed over, what it gives would be lost.
    if (rd::HoldsADigit(CurrentRecord)) {
        if (RecordSeen) throw rd::LineError(std::string(cause));
        // Before the file has shown a record of the format, it may be a file of another kind.
        if (!heldRefusal_) heldRefusal_ = at + std::string(cause);
        return;
    }
    // A line of words only (a note a hand added) gives nothing the calibration reads.
    std::string warning = rd::PassedOverWarning(*path_, CurrentLine, std::string(cause) + ": a line of words only");
    if (RecordSeen)
        state_->Warnings.push_back(std::move(warning));
    else
        heldWarnings_.push_back(std::move(warning));
}

void F25Reader::applyLine(std::size_t n, calibdata::PDDXFile& pddx) {
    count_ = n;
    const std::optional<double> record = f25::RecordNumber(views_[1]);
    // Every line is a record of the format, numbered: one whose number is garbled would be
    // read as a drop, or passed over, and what it gives lost.
    if (!record) return noRecord(plat::grammar::Fault("the record number", field(1), plat::grammar::kNotANumber));
    const F25RecordRule* rule = ruleOf(*record);
    if (!rule) {
        if (inRecordsSpan(*record))
            return noRecord(plat::grammar::Fault("the record number", field(1), "names no record of the format"));
        if (!CurrentTestLocation) {
            // Before the first test location no line is a drop. One numbered as a record is
            // a record whose number is garbled: what it gave is lost, so it is named.
            if (recordShaped(*record)) return passOver();
            // A drop after the first station record (which opens no test location) would be
            // lost: where a line was passed over, that line may have been the station's.
            if (!SkipFirstStation && !passedOver_.empty())
                throw rd::LineError(
                    "a drop or time-history sample before the file's first test location, after its first station "
                    "record (which opens none): it would be lost" +
                    passedOverNote());
        }
        // Nearly every line is a drop, read from the line's own text.
        return drop(n, *record, pddx);
    }
    if (rule->content) recordSeen();
    applyRecord(*rule, *record, pddx);
}


void F25Reader::applyRecord(const F25RecordRule& rule, double record, calibdata::PDDXFile& pddx) {
    // The record is in the file (a sensor of serial "NA" too: the record was not lost).
    if (rule.needed != Need::No && std::find(neededGiven_.begin(), neededGiven_.end(), &rule) == neededGiven_.end())
        neededGiven_.push_back(&rule);
    // The first sensor record takes its serial without its double quotes, the others without
    // quotes and apostrophes; a sensor of serial "NA" gives nothing.
    if (rule.notAvailable == NotAvailable::SerialUnquoted && unquoted(field(2)) == "NA") return;
    if (rule.notAvailable == NotAvailable::SerialCleaned && cleaned(field(2)) == "NA") return;

    firstLocation_ = false;
    if (rule.step == Step::Station) {
        // A held position belongs to the station this record opens; the skipped first station
        // takes its position with it.
        std::optional<std::string> position = std::move(PendingPosition);
        PendingPosition.reset();
        if (SkipFirstStation) {
            SkipFirstStation = false;
            return;
        }
        // Before the first test location's drops, the sensor counts the header gives agree.
        if (!countsJudged_) {
            countsJudged_ = true;
            NeededRecordsGiven(*path_);
            SensorRecordsFit(*path_);
            SensorCountsAgree(*path_);
        }
        CurrentTestLocation = &pddx.AddTestLocation(0);
        DropsRead = false;
        PositionGiven = false;
        if (position) {
            CurrentTestLocation->MutableElements()["GPSLocation"].setValue(std::move(*position));
            PositionGiven = true;
        }
        std::int16_t locations = 0;
        firstLocation_ = calibdata::pddx::TryWhole16(
                             Element(pddx, kDeflData, calibdata::pddx::kNumberOfTestLocations).Value(), locations) &&
                         locations == 1;
    }

    // One loop over the record's values, in the table's order. A value that is not one
    // number refuses the file before the record's count of fields is judged (its message
    // says more); a refused file is written nowhere, so what the loop wrote before is lost
    // with it.
    judgeRecord(rule);
    for (const F25Value& value : rule.values) {
        if (value.fields[0] == 0) break;
        if (!valueWanted(value)) continue;
        F25Given given;
        if (readValue(rule, value, given)) putValue(value, given, pddx);
    }
    gainsOfNoWrittenLength(rule);
    if (!misfit_.empty()) {
        if (!shifted_) throw rd::GainMisfit(misfit_);
        warn("line " + std::to_string(CurrentLine) + ": " + misfit_);
    }
    checkLayout(rule, record);
    shifted_ = false;
    if (rule.fit == Fit::SensorShape) ++SensorRecordsGiven;

    if (rule.step == Step::Station) {
        DropDataMode = true;
        DropHistoryMode = false;
    } else if (rule.step == Step::History) {
        DropHistoryMode = true;
        DropDataMode = false;
        HistorySampleCount = 0;
        // Only the first drop-history block of a file records the type.
        if (!HistoryTypeAdded && CurrentTestLocation) {
            CurrentTestLocation->Elements()["DropHistoryType"].setValue("load and deflections");
            HistoryTypeAdded = true;
        }
    }
}

bool F25Reader::valueWanted(const F25Value& value) const {
    // A value kept nowhere is still read where the calibration computes from it: a sample
    // count that is no number is no drop history.
    if (value.read == ReadAs::SampleCount) return true;
    for (const Target& t : value.to) {
        if (t.into == Into::File || t.into == Into::GpsPosition) return true;
        if (t.into == Into::FileStart && firstLocation_) return true;
        if (t.into == Into::Location && CurrentTestLocation) return true;
    }
    return false;
}

// A value of the record: missing where the record is shifted or cut short before it (or the
// file refused, where the calibration computes from it); else what its read takes.
bool F25Reader::readValue(const F25RecordRule& rule, const F25Value& v, F25Given& given) {
    if (shifted_) return shiftedValue(v, given);
    if (v.read == ReadAs::Gain && factorNotWritten(rule, v)) return false;
    if (const std::size_t lacking = lackedField(v)) {
        if (computedFrom(v.read))
            throw rd::LineError(rule.name + rd::ShownRecord(CurrentRecord) + " holds " + std::to_string(count_) +
                                " fields, without " + named(v.names[0], v.fields[0]) +
                                ", which the calibration computes from");
        if (v.read == ReadAs::Date || v.read == ReadAs::Time || v.read == ReadAs::TemperatureSensors)
            return lackedValue(rule, v, given, lacking);
    }
    switch (v.read) {
    case ReadAs::Text:
    case ReadAs::Cleaned:
    case ReadAs::Unquoted:
    case ReadAs::ModelOfSerial:
        return readText(v, given.first);
    case ReadAs::Number:
    case ReadAs::Diameter:
    case ReadAs::UnitCode:
    case ReadAs::SampleCount:
        return readComputed(v, given.first);
    case ReadAs::Gain:
        return readGain(rule, v, given.first);
    case ReadAs::Positions:
        return readPositions(rule, v, given);
    case ReadAs::Carried:
    case ReadAs::Temperatures:
        return readCarried(rule, v, given.first);
    case ReadAs::TemperatureSensors:
        return readTemperatureSensors(v, given);
    case ReadAs::Date:
        given.first = carriedDate(place(), field(v.fields[0]), field(v.fields[1]), field(v.fields[2]),
                                  named(v.names[0], v.fields, 3));
        return true;
    case ReadAs::Time:
        given.first = carriedTime(place(), field(v.fields[0]), field(v.fields[1]),
                                  [&v] { return named(v.names[0], v.fields, 2); });
        return true;
    }
    return false;
}

bool F25Reader::readText(const F25Value& v, std::string& text) const {
    const std::string_view f = field(v.fields[0]);
    switch (v.read) {
    case ReadAs::Cleaned:
        text = cleaned(f);
        return true;
    case ReadAs::Unquoted:
        text = unquoted(f);
        return true;
    case ReadAs::ModelOfSerial: {
        const std::string serial = cleaned(f);
        const std::size_t dash = serial.find('-');
        if (dash == std::string::npos) return false;
        text = serial.substr(0, dash);
        return true;
    }
    default:
        text = rd::AsWritten(f);
        return true;
    }
}

bool F25Reader::readComputed(const F25Value& v, std::string& text) {
    const std::string_view f = field(v.fields[0]);
    const std::string what = named(v.names[0], v.fields[0]);
    switch (v.read) {
    case ReadAs::Diameter: {
        const std::string_view d = rd::ComputedText(f, what, true);
        if (d.empty()) return false;
        const double diameter = rd::ComputedNumber(d, what);
        if (!(diameter > 0)) return false;
        text = plat::CStr(diameter / 2);
        return true;
    }
    case ReadAs::UnitCode: {
        // A code is a whole number (a code left out gives nothing).
        if (f.empty()) return false;
        const std::string code = std::to_string(rd::ComputedWhole(f, what));
        for (const Unit& u : v.units)
            if (u.code == code) {
                text = u.name;
                MetricUnits = u.metric;
                return true;
            }
        return false;
    }
    case ReadAs::SampleCount:
        rd::ComputedWhole(f, what);
        return false;
    default:
        text = rd::ComputedText(f, what, true);
        return true;
    }
}

namespace {

// Whether `item` holds what a gain or factor is: one number (an exponent allowed) near 1,
// never a whole number other than 1 (what a decimal comma leaves of one).
bool gainLike(std::string_view item) {
    if (!plat::grammar::IsNumber(item)) return false;
    const std::string_view mantissa = item.substr(0, item.find_first_of("eE"));
    const std::string_view digits =
        !mantissa.empty() && (mantissa.front() == '+' || mantissa.front() == '-') ? mantissa.substr(1) : mantissa;
    return !rd::IsDigitRun(digits) || digits == "1";
}

}  // namespace

// Another program writes a sensor record of serial, a number and one gain: its factor is not
// given, where the field before the gain is a number. So it is where a newer writer adds a
// field or two at the end of every record (the file's records read as written hold them),
// and the field in the factor's place holds no factor; where it holds one, the record reads
// both ways. A record of the other shape cut short has lost its factor (its field before the
// gain is not a number).
F25Reader::FactorPlace F25Reader::factorPlace(const F25RecordRule& rule, const F25Value& v) const {
    if (rule.fit != Fit::SensorShape || v.fields[0] != rule.shape || rule.otherLength == 0 || count_ < rule.otherLength ||
        !plat::grammar::IsNumber(field(3)))
        return FactorPlace::Factor;
    if (count_ == rule.otherLength) return field(v.fields[0]).empty() ? FactorPlace::NotWritten : FactorPlace::Factor;
    if (!appends(count_ - rule.otherLength) || !plat::grammar::IsNumber(field(rule.otherLength)))
        return FactorPlace::Factor;
    return gainLike(field(v.fields[0])) ? FactorPlace::EitherLayout : FactorPlace::NotWritten;
}

bool F25Reader::factorNotWritten(const F25RecordRule& rule, const F25Value& v) const {
    const FactorPlace place = factorPlace(rule, v);
    if (place == FactorPlace::EitherLayout)
        throw rd::GainMisfit(rule.name + rd::ShownRecord(CurrentRecord) + " holds " + std::to_string(count_) +
                             " fields: read as a record of serial, a number and one gain with the " +
                             std::to_string(count_ - rule.otherLength) +
                             " fields the file's records add at their end, it gives no calibration factor, and read "
                             "as written its factor is " + plat::grammar::Quoted(field(v.fields[0])) +
                             "; which is meant is not known, and the calibration computes from it");
    return place == FactorPlace::NotWritten;
}

bool F25Reader::appends(std::size_t added) const {
    return added >= 1 && added <= kMostAppended && appendedRecords_[added] >= 2;
}

std::size_t F25Reader::appendedMost() const {
    for (std::size_t k = kMostAppended; k > 0; --k)
        if (appends(k)) return k;
    return 0;
}

bool F25Reader::readGain(const F25RecordRule& rule, const F25Value& v, std::string& text) const {
    const std::string_view f = field(v.fields[0]);
    // FWD software writes a gain with an exponent too ("1.002E+000"): one number.
    const std::string whatGain = std::string(rule.name) + rd::ShownRecord(CurrentRecord) + ": " + v.names[0];
    if (plat::grammar::IsPlainNumber(f) || !plat::grammar::IsNumber(f)) rd::CheckGainText(f, whatGain);
    // With an exponent, its digits before it are judged as a number written without one.
    const std::string_view mantissa = f.substr(0, f.find_first_of("eE"));
    if (mantissa.size() < f.size()) rd::CheckGainText(mantissa, whatGain, f);
    // A whole number other than 1 lies near no gain: it is what a decimal comma leaves of
    // one ("1,5" read as the gain 1 and the factor 5, "0,998" as the factor 0).
    if (!f.empty() && !gainLike(f))
        throw rd::GainMisfit(whatGain + " " + plat::grammar::Quoted(f) +
                             " is no gain or factor: these lie near 1, and a whole number other than 1 is what a "
                             "decimal comma leaves of one, split into two items");
    gainSplitByComma(rule, v, whatGain);
    text = rd::AsWritten(f);
    return true;
}

// A whole gain or factor followed, in a field the reader passes over, by two or more digits
// alone: what a decimal comma leaves of one number ("1,0013" read as the factor 1).
void F25Reader::gainSplitByComma(const F25RecordRule& rule, const F25Value& v, const std::string& whatGain) const {
    const std::string_view f = field(v.fields[0]);
    const std::size_t next = v.fields[0] + 1u;
    if (next > count_ || valueField(rule, next) || field(next).size() < 2 || !rd::SplitByDecimalComma(f, field(next)))
        return;
    throw rd::GainMisfit(whatGain + " " + plat::grammar::Quoted(f) + " is followed by " +
                         plat::grammar::Quoted(field(next)) +
                         ", a whole number of two or more digits: what follows a decimal comma, which splits one "
                         "number into two items");
}

// In a record of a count of fields no writer writes (a load cell record of 6, between the 5
// and 7 writers write), a whole gain or factor and the field after it that read together as
// one number written with a decimal comma ("1,5") refuse the file: read apart, the gain or
// factor would be another number. (Judged once the values are read, whose own refusals say
// more.)
void F25Reader::gainsOfNoWrittenLength(const F25RecordRule& rule) const {
    if (rule.otherLength == 0 || count_ == rule.shape || count_ == rule.otherLength) return;
    for (const F25Value& v : rule.values) {
        if (v.read != ReadAs::Gain || v.fields[0] + 1u > count_) continue;
        if (v.fields[0] == rule.shape && factorNotWritten(rule, v)) continue;
        const std::string_view f = field(v.fields[0]), next = field(v.fields[0] + 1u);
        if (!rd::SplitByDecimalComma(f, next)) continue;
        throw rd::GainMisfit(std::string(rule.name) + rd::ShownRecord(CurrentRecord) + ": " + v.names[0] + " " +
                             plat::grammar::Quoted(f) + " and the field after it, " + plat::grammar::Quoted(next) +
                             ", read together as one number written with a decimal comma (" +
                             plat::grammar::Quoted(std::string(f) + "," + std::string(next)) + "), and the record holds " +
                             std::to_string(count_) + " fields, a count no writer writes it with");
    }
}

bool F25Reader::readPositions(const F25RecordRule& rule, const F25Value& v, F25Given& given) {
    // The first field is always the first position; the list ends at the "N0" marker,
    // whose place gives the sensor count.
    std::string& text = given.first;
    const std::size_t first = v.fields[0];
    std::size_t k = first;
    for (; k <= count_; ++k) {
        const std::string_view item = field(k);
        if (k > first && plat::equalsNoCase(item, "N0")) break;
        if (k > first) text += ", ";
        text += rd::ComputedText(item, named(std::string(v.names[0]) + " of sensor " + std::to_string(k - first + 1), k),
                                 true);
    }
    if (k > count_)
        throw rd::LineError("the sensor positions from field " + std::to_string(first) +
                            " end without the \"N0\" marker that gives the sensor count");
    const auto count = static_cast<std::int16_t>(k - first);
    NumSensors = count;
    CountDeclared = true;
    PositionCounts.push_back({count, CurrentLine, rule.name + rd::ShownRecord(CurrentRecord)});
    given.second = calibdata::pddx::NumberText(count);
    given.ownSecond = true;
    return true;
}

bool F25Reader::readCarried(const F25RecordRule& rule, const F25Value& v, std::string& text) {
    for (std::size_t i = 0; i < std::size(v.fields) && v.fields[i] != 0; ++i) {
        std::string_view item = field(v.fields[i]);
        if (i > 0) text += ", ";
        if (!given(v.fields[i])) {
            warnLacking(rule, named(v.names[i], v.fields[i]));
            continue;
        }
        if (v.read == ReadAs::Temperatures && item == "N0") continue;
        if (plat::grammar::TrimPlainItem(item))
            text += item;
        else
            rd::CarriedOrMissing(place(), false, {}, named(v.names[i], v.fields[i]), item, plat::grammar::kNotANumber);
    }
    text += v.after;
    return true;
}

bool F25Reader::readTemperatureSensors(const F25Value& v, F25Given& given) {
    static constexpr std::string_view kNames[] = {"air, ", "surface, ", "mid-depth, "};
    std::size_t count = 0;
    std::string use;
    for (std::size_t i = 0; i < std::size(v.fields) && v.fields[i] != 0; ++i) {
        std::string_view item = field(v.fields[i]);
        if (item == "N0") continue;
        // Neither a temperature nor the marker: which sensors the record has is not known,
        // and both are written as missing. The temperature's warning names the line; before
        // the first test location, where no temperature is written, this one does.
        if (!plat::grammar::TrimPlainItem(item)) {
            if (!CurrentTestLocation)
                rd::CarriedOrMissing(place(), false, {}, named(v.names[i], v.fields[i]), item, plat::grammar::kNotANumber);
            given.second = std::string();
            given.ownSecond = true;
            return true;
        }
        use += kNames[count++];
    }
    given.first = calibdata::pddx::NumberText(static_cast<std::int16_t>(count));
    // With every temperature missing, the names keep what they held.
    if (!use.empty()) given.second = use.substr(0, use.size() - 2);
    given.ownSecond = true;
    return true;
}

void F25Reader::putValue(const F25Value& v, F25Given& given, calibdata::PDDXFile& pddx) {
    for (std::size_t i = 0; i < std::size(v.to); ++i) {
        const Target& t = v.to[i];
        if (t.into == Into::Nothing) continue;
        if (i > 0 && given.ownSecond && !given.second) continue;
        std::string text = i > 0 && given.ownSecond ? *given.second : given.first;
        switch (t.into) {
        case Into::Nothing:
            break;
        case Into::File:
            if (v.append)
                rd::AppendItem(Element(pddx, t.section, t.key), text);
            else
                Set(pddx, t.section, t.key, std::move(text));
            break;
        case Into::FileStart:
            if (firstLocation_) Set(pddx, t.section, t.key, std::move(text));
            break;
        case Into::Location:
            if (CurrentTestLocation) CurrentTestLocation->Elements()[t.key].setValue(std::move(text));
            break;
        case Into::GpsPosition:
            if (CurrentTestLocation && !DropsRead && !PositionGiven) {
                CurrentTestLocation->Elements()[t.key].setValue(std::move(text));
                PositionGiven = true;
            } else {
                PendingPosition = std::move(text);
            }
            break;
        }
    }
}

// The one check of a record's count of fields against its rule (its gain and factor are
// checked as they are read): a record given once given once; a record longer than FWD
// software writes it (a newer device's) named in one warning for the file. A sensor record's
// count is judged with the file's other sensor records when the file is read
// (SensorRecordsFit).
void F25Reader::checkLayout(const F25RecordRule& rule, double record) {
    const std::size_t n = count_;
    if (rule.shape != 0 && n > rule.shape && !shifted_ && !longerNamed_) {
        longerNamed_ = true;
        warn("line " + std::to_string(CurrentLine) + ": " + rule.name + rd::ShownRecord(CurrentRecord) + " holds " +
             std::to_string(n) + " fields, more than the " + std::to_string(rule.shape) +
             " FWD software writes; the fields after them passed over");
    }
    if (rule.fit == Fit::Any) return;
    const auto [given, first] = GivenOnce.emplace(record, CurrentLine);
    if (!first)
        throw rd::GainMisfit(rule.name + rd::ShownRecord(CurrentRecord) + " gives record " + std::string(field(1)) +
                             " a second time (line " + std::to_string(given->second) + " gave it): " +
                             (rule.fit == Fit::Once ? "the load cell's gain and factor would be replaced by another's"
                                                    : "every sensor after it would take the next one's serial and gain"));
    if (rule.fit == Fit::SensorShape) {
        SensorShape& shape = SensorShapes[n];
        if (shape.records++ == 0) {
            shape.firstLine = CurrentLine;
            shape.firstRecord = rd::ShownRecord(CurrentRecord);
        }
    }
}

void F25Reader::warn(std::string text) {
    std::string warning = *path_ + ": " + std::move(text);
    if (RecordSeen)
        state_->Warnings.push_back(std::move(warning));
    else
        heldWarnings_.push_back(std::move(warning));
}

bool F25Reader::given(std::size_t i) const { return i <= count_ || (endComma_ && i == count_ + 1); }



// Field i of the record as a reading takes it: as written (`joined` 0), or with fields
// `joined` and `joined` + 1 read as one (joinedText_, made by joinable), the fields after them
// one place back.
std::string_view F25Reader::fieldAsRead(std::size_t i, std::size_t joined) const {
    if (joined == 0 || i < joined) return field(i);
    if (i == joined) return joinedText_;
    return field(i + 1);
}

// The weekday (field 9) and day of the year (field 11) after a date of fields 4 to 6 name
// its day, where the record gives them (a field left at zero, empty or "none" gives nothing).
bool F25Reader::sameDayAfter(std::size_t joined) const {
    const std::string_view weekday = fieldAsRead(9, joined), dayOfYear = fieldAsRead(11, joined);
    const bool weekdayGiven = !notGiven(weekday), dayGiven = !notGiven(dayOfYear);
    if (!weekdayGiven && !dayGiven) return true;
    const auto date = plat::grammar::CalendarDate(fieldAsRead(4, joined), fieldAsRead(5, joined), fieldAsRead(6, joined));
    if (!date) return false;
    const std::chrono::year_month_day ymd{std::chrono::year{date->year},
                                          std::chrono::month{static_cast<unsigned>(date->month)},
                                          std::chrono::day{static_cast<unsigned>(date->day)}};
    const unsigned iso = std::chrono::weekday{std::chrono::sys_days{ymd}}.iso_encoding();
    if (weekdayGiven) {
        const auto w = plat::grammar::Digits(weekday, 7);
        if (!w || static_cast<unsigned>(*w) != iso) return false;
    }
    if (dayGiven) {
        const auto d = plat::grammar::Digits(dayOfYear, 366);
        const std::chrono::sys_days first{std::chrono::year_month_day{ymd.year(), std::chrono::January, std::chrono::day{1}}};
        if (!d || *d != (std::chrono::sys_days{ymd} - first).count() + 1) return false;
    }
    return true;
}

// Whether the record's fields fit its layout in a reading (fieldAsRead): each field of a
// known kind holds one (the fields read too where `readToo`), the weekday and day of the year
// name the date; and where `whole`, its dates and times are a calendar date and a clock time
// (or not given), and its sensor positions run to the "N0" marker, with a marker in every
// place after it to the end of the layout.
bool F25Reader::fits(const F25RecordRule& rule, std::size_t joined, bool readToo, bool whole) const {
    const std::size_t n = joined ? count_ - 1 : count_;
    const std::string_view kinds = rule.kinds;
    for (std::size_t i = 2; i < kinds.size() && i <= n; ++i) {
        if (kinds[i] == '.' || (!readToo && valueField(rule, i))) continue;
        if (!ofKind(kinds[i], fieldAsRead(i, joined))) return false;
    }
    if (rule.weekdayAfter && !sameDayAfter(joined)) return false;
    if (!whole) return true;
    for (const F25Value& v : rule.values) {
        if (v.read == ReadAs::Date || v.read == ReadAs::Time) {
            if (v.fields[v.read == ReadAs::Date ? 2 : 1] > n) continue;
            const std::string_view a = fieldAsRead(v.fields[0], joined), b = fieldAsRead(v.fields[1], joined);
            const std::string_view c = v.read == ReadAs::Date ? fieldAsRead(v.fields[2], joined) : std::string_view();
            if (a.empty() && b.empty() && c.empty()) continue;
            if (v.read == ReadAs::Date ? !plat::grammar::CalendarDate(a, b, c) : !plat::grammar::ClockTimeOf(a, b))
                return false;
        }
        if (v.read == ReadAs::Positions && n >= rule.shape) {
            bool marker = false;
            for (std::size_t k = v.fields[0]; k <= rule.shape; ++k) {
                const std::string_view item = fieldAsRead(k, joined);
                if (k > v.fields[0] && plat::equalsNoCase(item, "N0")) {
                    marker = true;
                    continue;
                }
                if (marker || (!item.empty() && !plat::grammar::IsPlainNumber(item))) return false;
            }
            if (!marker) return false;
        }
    }
    return true;
}

// Whether field i, within the record's layout, may hold a value that a comma split into it
// and the field after it, and if so that value (joinedText_): a place of a whole number (its
// kind, a part of a date or time) holding digits that digits follow ("0,3" of "03"), or a
// place of a number (its kind, a value read as one, any value of a record whose texts may be
// numbers) holding a whole number that digits alone follow, a decimal comma
// (rd::SplitByDecimalComma). The layout's last field is judged so only in a file that has
// not shown that its writer adds fields at the end of every record: there the field after
// it is such a field.
bool F25Reader::joinable(const F25RecordRule& rule, std::size_t i) const {
    if (i + 1 > count_ || i > rule.shape) return false;
    if (i == rule.shape) {
        const std::size_t added = count_ - rule.shape;
        if (!valueField(rule, i) || appends(added)) return false;
    }
    const std::string_view kinds = rule.kinds;
    bool whole = i < kinds.size() && kinds[i] == 'W';
    bool number = i < kinds.size() && (kinds[i] == 'N' || kinds[i] == 'M');
    for (const F25Value& v : rule.values) {
        if (v.read == ReadAs::Positions && i >= v.fields[0]) number = true;
        for (std::uint8_t f : v.fields) {
            if (f != i) continue;
            switch (v.read) {
            case ReadAs::Number:
            case ReadAs::Gain:
            case ReadAs::Diameter:
            case ReadAs::Positions:
            case ReadAs::Carried:
            case ReadAs::Temperatures:
                number = true;
                break;
            case ReadAs::Date:
            case ReadAs::Time:
                whole = true;
                break;
            case ReadAs::Text:
            case ReadAs::Cleaned:
            case ReadAs::Unquoted:
                number = number || rule.commaShift != 0;
                break;
            default:
                break;
            }
        }
    }
    const std::string_view a = field(i), b = field(i + 1);
    if (whole && !a.empty() && !b.empty() && rd::IsDigitRun(a) && rd::IsDigitRun(b)) {
        joinedText_.assign(a).append(b);
        return true;
    }
    if (!whole && number && rd::SplitByDecimalComma(a, b)) {
        joinedText_.assign(a).append(".").append(b);
        return true;
    }
    return false;
}

// How the record reads against its layout. A record of its shape or shorter: shifted where a
// field it passes over is not of its kind, where the weekday or day of the year names
// another day, or (commaShift 2) where a value and the field passed over after it read as
// one number with a decimal comma. A longer record (a newer writer adds fields at its end, or
// a decimal comma split a value): read as written where it fits so; where only the reading
// with two fields joined fits, a decimal comma; where both fit or neither, which is meant is
// not known.
F25Reader::Reading F25Reader::readingOf(const F25RecordRule& rule, std::size_t& joined) const {
    joined = 0;
    const std::size_t n = count_;
    if (rule.shape == 0 || n <= rule.shape) {
        if (!fits(rule, 0, false, false)) return Reading::Shifted;
        if (rule.commaShift == 2)
            for (const F25Value& v : rule.values)
                for (std::uint8_t f : v.fields)
                    if (f != 0 && f < n && !valueField(rule, f + 1u) && rd::SplitByDecimalComma(field(f), field(f + 1u)))
                        return Reading::Shifted;
        return Reading::AsWritten;
    }
    std::size_t candidate = 0;
    bool joinedFits = false;
    for (std::size_t j = 2; j <= rule.shape && !joinedFits; ++j) {
        if (!joinable(rule, j)) continue;
        if (candidate == 0) candidate = j;
        if (fits(rule, j, true, true)) {
            joinedFits = true;
            candidate = j;
        }
    }
    // No value that a decimal comma may have split: the kinds alone judge it.
    if (candidate == 0) return fits(rule, 0, true, false) ? Reading::AsWritten : Reading::Shifted;
    joined = candidate;
    const bool asWritten = fits(rule, 0, true, true);
    if (asWritten && !joinedFits) return Reading::AsWritten;
    if (joinedFits && !asWritten) return Reading::Joined;
    return asWritten ? Reading::Ambiguous : Reading::Shifted;
}

// The record's reading: a shifted record's values are written as missing with one warning,
// or, where the calibration computes from one of them, the file is refused (after the values
// are read, whose own refusal says more).
void F25Reader::judgeRecord(const F25RecordRule& rule) {
    shifted_ = false;
    misfit_.clear();
    if (rule.kinds[0] == '\0' && rule.commaShift == 0 && (rule.shape == 0 || count_ <= rule.shape)) return;
    // A sensor record of the other program's layout, the fields a newer writer adds at its end
    // after its gain: no value of it stands past its layout.
    for (const F25Value& v : rule.values)
        if (v.read == ReadAs::Gain && factorNotWritten(rule, v)) return;
    std::size_t joined = 0;
    const Reading reading = readingOf(rule, joined);
    if (reading == Reading::AsWritten) {
        if (rule.shape != 0 && count_ > rule.shape && count_ - rule.shape <= kMostAppended)
            // A sensor record shows it only with the others (it is judged with them).
            if (rule.fit != Fit::SensorShape) ++appendedRecords_[count_ - rule.shape];
        return;
    }
    std::string cause = rule.name + rd::ShownRecord(CurrentRecord) + " holds " + std::to_string(count_) + " fields";
    const std::string pair = joined == 0 ? std::string()
                                         : "fields " + std::to_string(joined) + " and " + std::to_string(joined + 1) +
                                               " read as one number, a comma within it (" +
                                               plat::grammar::Quoted(std::string(field(joined)) + "," +
                                                                     std::string(field(joined + 1))) +
                                               ")";
    if (reading == Reading::Joined)
        cause += ", more than the " + std::to_string(rule.shape) + " FWD software writes: its values fit their places with its " +
                 pair + ", and not as written";
    else if (reading == Reading::Ambiguous)
        cause += ", more than the " + std::to_string(rule.shape) +
                 " FWD software writes: its values fit their places both as written and with its " + pair +
                 ", and which is meant is not known";
    else
        cause += ", of which one is not what its place holds: a decimal comma or an item too many shifted its values";
    bool computed = false;
    for (const F25Value& v : rule.values) computed = computed || (v.fields[0] != 0 && computedFrom(v.read));
    if (computed)
        misfit_ = std::move(cause) + ", and the calibration computes from them";
    else {
        shifted_ = true;
        misfit_ = std::move(cause) + "; written as missing";
    }
}

std::size_t F25Reader::lackedField(const F25Value& v) const {
    for (const std::uint8_t f : v.fields)
        if (f != 0 && !given(f)) return f;
    return 0;
}

bool F25Reader::computedFrom(ReadAs read) {
    switch (read) {
    case ReadAs::Number:
    case ReadAs::Gain:
    case ReadAs::Diameter:
    case ReadAs::UnitCode:
    case ReadAs::Positions:
    case ReadAs::SampleCount:
        return true;
    default:
        return false;
    }
}

void F25Reader::warnLacking(const F25RecordRule& rule, std::string_view what) {
    warn("line " + std::to_string(CurrentLine) + ": " + rule.name + rd::ShownRecord(CurrentRecord) + " holds " +
         std::to_string(count_) + " fields, without " + std::string(what) + "; written as missing");
}

// A date, a time or the temperature sensors a record cut short lacks a field of: written as
// missing, with a warning naming the line (the temperatures' own warning names it where a
// test location takes them).
bool F25Reader::lackedValue(const F25RecordRule& rule, const F25Value& v, F25Given& given, std::size_t lacking) {
    if (v.read == ReadAs::TemperatureSensors) {
        if (!CurrentTestLocation) {
            std::size_t i = 0;
            while (i + 1 < std::size(v.fields) && v.fields[i] != lacking) ++i;
            warnLacking(rule, named(v.names[i], lacking));
        }
        given.second = std::string();
        given.ownSecond = true;
        return true;
    }
    std::size_t count = 0;
    while (count < std::size(v.fields) && v.fields[count] != 0) ++count;
    warnLacking(rule, named(v.names[0], v.fields, count));
    given.first.clear();
    return true;
}

// A value of a record whose values are shifted: missing (the record's one warning names it).
bool F25Reader::shiftedValue(const F25Value& v, F25Given& given) {
    // A list keeps its places, each empty, as a value of it written as missing does.
    given.first.clear();
    if (v.read == ReadAs::Carried || v.read == ReadAs::Temperatures) {
        for (std::size_t i = 1; i < std::size(v.fields) && v.fields[i] != 0; ++i) given.first += ", ";
        given.first += v.after;
    }
    if (v.read == ReadAs::Positions || v.read == ReadAs::TemperatureSensors) {
        given.second = std::string();
        given.ownSecond = true;
    }
    return true;
}

// Sensor records hold the fields of their layout in the record table: record number,
// serial, a field, gain and factor. Where their counts differ, or pass the layout's, the
// refusal names the first record whose count is not the layout's: it holds a decimal comma
// or an item too many or too few, and from it on each gain would be another sensor's.
void F25Reader::SensorRecordsFit(const std::string& path) const {
    constexpr std::size_t layout = sensorLayout();
    if (SensorShapes.empty()) return;
    // Records all of one count are the file's shape (a record longer than FWD software
    // writes it named in a warning as it was read).
    if (SensorShapes.size() == 1) return;
    // The file's own shape is that of most of its sensor records (on a tie, the table's);
    // the refusal names the first record of another count.
    std::size_t own = layout;
    for (const auto& [count, shape] : SensorShapes) {
        const auto ownShape = SensorShapes.find(own);
        const std::size_t ownRecords = ownShape == SensorShapes.end() ? 0 : ownShape->second.records;
        if (shape.records > ownRecords) own = count;
    }
    const SensorShape* odd = nullptr;
    std::size_t oddCount = 0;
    for (const auto& [count, shape] : SensorShapes)
        if (count != own && (!odd || shape.firstLine < odd->firstLine)) {
            odd = &shape;
            oddCount = count;
        }
    const bool others = SensorShapes.count(own) > 0;
    throw ConversionError(
        path, "line " + std::to_string(odd->firstLine) + ": the sensor record" + odd->firstRecord + " holds " +
                  std::to_string(oddCount) +
                  (others ? " fields where the file's other sensor records hold " + std::to_string(own)
                          : " fields where a sensor record holds " + std::to_string(layout) +
                                " (its record number, serial, a field, gain and factor)") +
                  "; a decimal comma or an item too many or too few would give a sensor another one's gain" +
                  passedOverNote());
}

// The positions the 5020 and 5021 records give are one per sensor, and the sensor records
// give one sensor each: where they differ, a decimal comma in the radius, the diameter or a
// position (or an item too many or too few) moved every position after it, and the drops'
// deflections would be read for other sensors. The sensor records, each on its own line, are
// the count a position record is judged by.
void F25Reader::SensorCountsAgree(const std::string& path) const {
    if (PositionCounts.empty()) return;
    const bool bySensors = SensorRecordsGiven > 0;
    const std::size_t want = bySensors ? SensorRecordsGiven : static_cast<std::size_t>(PositionCounts.front().count);
    auto sensors = [](std::size_t k) { return std::to_string(k) + (k == 1 ? " sensor" : " sensors"); };
    for (const CountGiven& g : PositionCounts) {
        if (g.count >= 0 && static_cast<std::size_t>(g.count) == want) continue;
        throw ConversionError(
            path, "line " + std::to_string(g.line) + ": " + g.record + " gives the positions of " +
                      sensors(static_cast<std::size_t>(g.count < 0 ? 0 : g.count)) + " where " +
                      (bySensors ? "the file's sensor records give " + sensors(want)
                                 : "line " + std::to_string(PositionCounts.front().line) + " gives " + sensors(want)) +
                      ": a decimal comma or an item too many or too few would put each position and deflection on "
                      "another sensor" +
                      passedOverNote());
    }
}

// A time-history sample holds its load and one value per sensor after its first field: where
// the file declares its sensor count, exactly those; else as many as the file's first
// sample. One more is a decimal comma or an item too many, and every later value of the
// sample would be another sensor's.
void F25Reader::sampleFits(std::size_t items, std::size_t needed) {
    // A newer writer that adds fields at the end of every record adds them to samples too.
    const bool tooMany = CountDeclared && items > needed + appendedMost();
    const std::size_t expected = sampleItems_.value_or(tooMany ? needed : items);
    if (items >= needed && !tooMany && items == expected) {
        if (!sampleItems_) sampleItems_ = items;
        return;
    }
    auto itemsText = [](std::size_t k) { return std::to_string(k) + (k == 1 ? " item" : " items"); };
    const std::size_t sensors = needed - 1;
    throw rd::DropMisfit("the time-history sample" + rd::ShownRecord(CurrentRecord) + " holds " + itemsText(items) +
                         " after its first field, where " +
                         (items < needed || tooMany
                              ? "the load and the values of its " + std::to_string(sensors) +
                                    (sensors == 1 ? " sensor are " : " sensors are ") + std::to_string(needed)
                              : "the file's first sample holds " + std::to_string(expected)) +
                         ": a decimal comma or an item too many or too few would give a sensor another one's "
                         "sample");
}

// A station's drops are numbered along its sequence (by drop or by drop height, rising or
// falling), which never comes back to its first number once it has left it: a drop that does
// begins another station's sequence, whose station record was lost. Its drops are kept where
// the format puts them, in the test location before it, but never without a word.
void F25Reader::dropNumbered(double number) {
    if (!DropsRead) {
        firstDrop_ = number;
    } else if (number == firstDrop_ && number != lastDrop_.number) {
        const std::string location = CurrentTestLocation->Handle();
        warn("line " + std::to_string(CurrentLine) + ": the drop" + rd::ShownRecord(CurrentRecord) +
             " is numbered " + plat::CStr(number) + " after the drop of line " +
             std::to_string(lastDrop_.line) + ", numbered " + plat::CStr(lastDrop_.number) +
             ": the drop numbers of " + location +
             " start again, as where the records of a station are lost; the drops from this line on are kept in " +
             location);
    }
    // Nearly every line is a drop: only its number and line are kept.
    lastDrop_.number = number;
    lastDrop_.line = CurrentLine;
}

void F25Reader::drop(std::size_t n, double number, calibdata::PDDXFile& pddx) {
    // Lines before the first test location are never drops (nor samples): left out, and
    // named when the file is read.
    if ((!DropDataMode && !DropHistoryMode) || !CurrentTestLocation) {
        if (leftOut_.lines++ == 0) leftOut_.first = CurrentLine;
        return;
    }
    if (NumSensors > kF25MaxSensors)
        throw std::length_error("the sensor count " + std::to_string(NumSensors) + " is more than the " +
                                std::to_string(kF25MaxSensors) + " deflections a line can hold");
    if (DropDataMode) {
        const std::size_t items = n > 0 ? n - 1 : 0;
        const long long sensors = NumSensors > 0 ? NumSensors : 0;
        // Where the file declares its sensor count, a drop record carries at most one number
        // after the deflections (a field F25's); more is a decimal comma or an item too many,
        // even where every drop record has it (a file written with decimal commas throughout).
        // A newer writer that adds fields at the end of every record adds them to drops too.
        Shape.setMaxExtra(CountDeclared ? 1 + appendedMost() : static_cast<std::size_t>(-1));
        Shape.take(CurrentLine, CurrentRecord, items, static_cast<std::size_t>(1 + sensors), sensors);
    } else {
        sampleFits(n > 0 ? n - 1 : 0, 1 + static_cast<std::size_t>(NumSensors > 0 ? NumSensors : 0));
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
        if (!plat::grammar::TrimPlainItem(item))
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
    calibdata::PDDXSection& location = *CurrentTestLocation;
    recordSeen();
    if (DropDataMode) {
        const std::int16_t last =
            calibdata::pddx::ReadCounter(location.Elements()[calibdata::pddx::kNumberOfDrops].Value(),
                                         calibdata::PDDXCounterRule::Strict, calibdata::pddx::kNumberOfDrops);
        if (last == INT16_MAX)
            throw calibdata::PDDXOverflowError(calibdata::pddx::kNumberOfDrops, calibdata::pddx::NumberText(last));
        const std::string handle = std::string(calibdata::pddx::kDropDataPrefix) + calibdata::pddx::NumberText(last + 1);
        // Only a data set that held drops before the read can have it: the drop is not
        // written over, nor lost without a word.
        if (location.Elements().Contains(handle)) throw rd::LineError("the drop " + handle + " is given already");
        location.AddDropData(0).setValue(std::move(text));
        dropNumbered(number);
    } else {
        if (HistorySampleCount == INT16_MAX) throw calibdata::PDDXOverflowError("DropHistoryData", "32768");
        ++HistorySampleCount;
        const std::int16_t d = rd::ComputedWhole(location.Elements()[calibdata::pddx::kNumberOfDrops].Value(),
                                                 "the test location's count of drops");
        const std::string handle =
            "DropHistoryData_" + calibdata::pddx::NumberText(d) + "_" + calibdata::pddx::NumberText(HistorySampleCount);
        // A second drop-history block after the same drop: its samples would be lost, or
        // written over the first block's.
        if (location.Elements().Contains(handle))
            throw rd::LineError("the time-history sample " + handle +
                                " is given a second time: a second drop-history block follows the same drop");
        location.AddHistoryData(d, HistorySampleCount).setValue(std::move(text));
    }
    DropsRead = true;
}

// Drop lines and time-history samples before the file's first test location (the second
// station record opens it) belong to no test location: they are left out, as the format
// reads them, but never without a word. A file that holds such lines and opens no test
// location would convert with none of its drops: it is refused.
void F25Reader::LeftOutDropsNamed(const std::string& path) {
    if (leftOut_.lines == 0 || !RecordSeen) return;
    const std::string lines = std::to_string(leftOut_.lines) + (leftOut_.lines == 1 ? " line" : " lines");
    if (!CurrentTestLocation)
        throw ConversionError(path, "line " + std::to_string(leftOut_.first) +
                                        ": a drop line, and no test location: the file holds no second station "
                                        "record (5301) to open one, and its " + lines +
                                        " of drops or time-history samples would be lost");
    warn("line " + std::to_string(leftOut_.first) + ": a drop line before the file's first test location (its "
         "second station record, 5301, opens it); from it, " + lines +
         " of drops or time-history samples under no test location left out");
}

std::unique_ptr<ConverterReader> MakeF25Reader() { return std::make_unique<F25Reader>(); }

void ReadF25(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) {
    F25Reader().Read(path, pddx, state);
}

F25Reader::F25Reader() = default;

}  // namespace velkorn
