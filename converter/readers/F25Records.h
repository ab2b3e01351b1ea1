#pragma once
// The Dynatest F25 format as a table: its records (their numbers, the fields each value is read
// from and how, the keys it fills, the count of fields FWD software writes, the kind of each
// field) and what the reader and the reading of a record share of them.
#include "converter/readers/ReaderSupport.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velkorn {

// The names of the record table, in a namespace of their own: the readers are compiled
// together, a few files to a unit.
namespace f25table {

using namespace rd::sections;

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

// The unit a value's bounds are in, taken into the unit record 5010 gives its kind.
enum class Scale : std::uint8_t {
    None,
    Length,       // millimetres, or inches where the file's lengths are
    Temperature,  // degrees Celsius, or Fahrenheit where the file's temperatures are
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
using f25table::Scale;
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
    // The most each field's number can be, from zero either way, where a record's readings are
    // judged against each other (0: no bound): what its place can hold (a plate radius some tens
    // to a few hundred millimetres, a sensor within a few metres of the plate, a latitude within
    // 90 degrees, a longitude within 180, a temperature within 100 degrees Celsius, a device's
    // -99.9 for a sensor not fitted included). The positions' bound holds for each of them.
    float most[3] = {0, 0, 0};
    // The least each field's number can be where it is more than 0 (a length 0 or less is not
    // given), judged as `most` is.
    float least[3] = {0, 0, 0};
    // The unit of its bounds, taken into the unit of the file's values of that kind.
    Scale scale = Scale::None;
    // A unit code of record 5010: the unit of the file's values of that kind.
    Scale unitOf = Scale::None;
    // A gain that lies near 1 (a sensor's, the load cell's gain): one far from it is warned
    // (rd::WarnGainFarFromOne). The load cell's factor lies anywhere.
    bool nearOne = false;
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
    // number, 'N' a number, 'M' a number or "N0", 'V' a text that is a number with a fraction
    // (a version), '.' any. A field of the shape that is not of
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


inline constexpr Unit kTemperatureUnits[] = {{"0", "Celsius", true}, {"1", "Fahrenheit", false}};
inline constexpr Unit kDeflectionUnits[] = {{"0", "micron", true}, {"1", "mil", false}};
inline constexpr Unit kLengthUnits[] = {{"0", "millimeter", true}, {"1", "inch", false}};
inline constexpr Unit kStationUnits[] = {{"2", "meter, meter, millimeter", true}, {"3", "kilometer, meter, meter", true},
                                  {"4", "inch, inch ,inch", false},        {"5", "foot, inch, inch", false},
                                  {"6", "yard, inch, inch", false},        {"7", "mile, inch, inch", false},
                                  {"8", "mile, inch, inch", false},        {"9", "mile-feet, inch, inch", false}};
inline constexpr Unit kLoadUnits[] = {{"0", "kilo-Pascal", true}, {"1", "pound-force per square inch", false}};

constexpr Target file(std::string_view section, std::string_view key) { return {Into::File, section, key}; }
constexpr Target fileStart(std::string_view key) { return {Into::FileStart, kOpsInfo, key}; }
constexpr Target location(std::string_view key) { return {Into::Location, {}, key}; }

// The farthest a sensor stands from the plate's centre, in the file's unit of lengths: a few
// metres in millimetres, and no tighter in inches (a file may write its positions in inches
// with the figures of millimetres).
inline constexpr float kMostPosition = 5000;

// The sensor records' layout: record number, serial, a field, gain and factor.
inline constexpr const char* kSensorRecord = "the sensor record";

// The shapes are those FWD software writes (record number counted): a record of fewer fields
// is read for what it holds, and where it lacks a value the calibration computes from, it is
// refused naming its line.
inline constexpr F25RecordRule kF25Records[] = {
    {.first = 5001, .last = 5001, .content = false,
     .values = {{.read = ReadAs::Text, .fields = {2}, .to = {file(kOpsInfo, "SoftwareVersion")}}},
     .shape = 7, .name = "the software record", .kinds = "..V", .commaShift = 1},
    {.first = 5002, .last = 5002, .content = false,
     .values = {{.read = ReadAs::Cleaned, .fields = {3}, .to = {file(kDevInfo, "DeviceSerialNumber")}},
                {.read = ReadAs::ModelOfSerial, .fields = {3}, .to = {file(kDevInfo, "DeviceModelNumber")}}},
     .shape = 4, .name = "the serial number record"},
    {.first = 5003, .last = 5003, .content = false, .shape = 5, .name = "the operator record"},
    {.first = 5010, .last = 5010, .content = true,
     .values = {{.read = ReadAs::UnitCode, .fields = {2}, .names = {"the temperature unit code"},
                 .to = {file(kUnits, "TemperatureUnits")}, .units = kTemperatureUnits, .unitOf = Scale::Temperature},
                {.read = ReadAs::UnitCode, .fields = {6}, .names = {"the deflection unit code"},
                 .to = {file(kUnits, "DeflectionUnits")}, .units = kDeflectionUnits},
                {.read = ReadAs::UnitCode, .fields = {7}, .names = {"the sensor location unit code"},
                 .to = {file(kUnits, "SensorsLocationUnits"), file(kUnits, "LoadPlateRadiusUnits")},
                 .units = kLengthUnits, .unitOf = Scale::Length},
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
                 .to = {file(kDevConfig, "LoadPlateRadius")}, .most = {1000}, .least = {20}, .scale = Scale::Length},
                {.read = ReadAs::Positions, .fields = {3}, .names = {"the X-axis distance"},
                 .to = {file(kDevConfig, "DeflectionSensorXAxisDistances"), file(kDevConfig, "NumberOfDeflectionSensors")},
                 .most = {kMostPosition}}},
     .shape = 20, .needed = Need::Always, .name = "the record of the X-axis distances"},
    {.first = 5021, .last = 5021, .content = true,
     .values = {{.read = ReadAs::Diameter, .fields = {2}, .names = {"the load plate diameter"},
                 .to = {file(kDevConfig, "LoadPlateRadius")}, .most = {2000}, .least = {40}, .scale = Scale::Length},
                {.read = ReadAs::Positions, .fields = {3}, .names = {"the Y-axis distance"},
                 .to = {file(kDevConfig, "DeflectionSensorYAxisDistances"), file(kDevConfig, "NumberOfDeflectionSensors")},
                 .most = {kMostPosition}}},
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
                 .to = {file(kDevCal, "LoadCellCalibrationCenterGain")}, .nearOne = true},
                {.read = ReadAs::Gain, .fields = {5}, .names = {"its calibration factor"},
                 .to = {file(kDevCal, "LoadCellCalibrationFactor")}}},
     .shape = 7, .otherLength = 5, .fit = Fit::Once, .needed = Need::Always, .name = "the load cell record"},
    // The first sensor record starts the three lists afresh; the others add to them in the
    // order of their records (the record number does not give the sensor's place). Serial, a
    // field, gain and factor; another program writes serial, a number and one gain.
    {.first = 5201, .last = 5201, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {2}, .to = {file(kDevInfo, "SensorSerialNumbers")}},
                {.read = ReadAs::Gain, .fields = {4}, .names = {"its gain"},
                 .to = {file(kDevCal, "SensorCalibrationCenterGain")}, .nearOne = true},
                {.read = ReadAs::Gain, .fields = {5}, .names = {"its calibration factor"},
                 .to = {file(kDevCal, "SensorReferenceCalibrationFactor")}, .nearOne = true}},
     .shape = 5, .otherLength = 4, .fit = Fit::SensorShape, .needed = Need::Always,
     .notAvailable = NotAvailable::SerialUnquoted,
     .name = kSensorRecord},
    {.first = 5202, .last = 5218, .content = true,
     .values = {{.read = ReadAs::Cleaned, .fields = {2}, .to = {file(kDevInfo, "SensorSerialNumbers")}, .append = true},
                {.read = ReadAs::Gain, .fields = {4}, .names = {"its gain"},
                 .to = {file(kDevCal, "SensorCalibrationCenterGain")}, .append = true, .nearOne = true},
                {.read = ReadAs::Gain, .fields = {5}, .names = {"its calibration factor"},
                 .to = {file(kDevCal, "SensorReferenceCalibrationFactor")}, .append = true, .nearOne = true}},
     .shape = 5, .otherLength = 4, .fit = Fit::SensorShape, .notAvailable = NotAvailable::SerialCleaned,
     .name = kSensorRecord},
    // Field files write a station's position just before its 5301 record; some put it right
    // after. A position read before the first location, or after the current one has drops
    // or a position already, waits for the location the next 5301 opens. After the altitude:
    // the satellites, two counts and the precision.
    {.first = 5280, .last = 5280, .content = true,
     .values = {{.read = ReadAs::Carried, .fields = {4, 5, 6}, .names = {"the latitude", "the longitude", "the altitude"},
                 .to = {{Into::GpsPosition, {}, "GPSLocation"}}, .most = {90, 180}}},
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
                 .to = {location("TestTemperatures")}, .most = {100, 100, 100}, .scale = Scale::Temperature},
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
inline constexpr double kRecordsFirst = 5000;
inline constexpr double kRecordsEnd = 8000;
inline bool inRecordsSpan(double r) { return r >= kRecordsFirst && r < kRecordsEnd; }
// A whole number of four digits has a record number's shape; a drop's number (its place in
// the station's drops) and a time-history sample's time have not.
inline bool recordShaped(double r) { return r >= 1000 && r <= 9999 && std::trunc(r) == r; }

// The rule of a record number; none for a drop, a history sample or a number no rule names.
inline const F25RecordRule* ruleOf(double r) {
    // Drops and samples, nearly every line of a file, have numbers outside the table's.
    if (r < 5001 || r > 7904) return nullptr;
    for (const F25RecordRule& rule : kF25Records)
        if (r >= rule.first && r <= rule.last) return &rule;
    return nullptr;
}

// A record a test location holds once (its GPS position, comment and temperatures): no station
// record, and a value of it goes to the current test location.
inline bool heldOncePerStation(const F25RecordRule& rule) {
    if (rule.step != Step::None) return false;
    for (const F25Value& v : rule.values)
        for (const Target& t : v.to)
            if (t.into == Into::Location || t.into == Into::GpsPosition) return true;
    return false;
}

// Whether field i of the record is a field of one of its values (the positions: their first).
inline bool valueField(const F25RecordRule& rule, std::size_t i) {
    for (const F25Value& v : rule.values)
        for (std::uint8_t f : v.fields)
            if (f == i) return true;
    return false;
}

}  // namespace f25table

using f25table::heldOncePerStation;
using f25table::ruleOf;
using f25table::valueField;

}  // namespace velkorn
