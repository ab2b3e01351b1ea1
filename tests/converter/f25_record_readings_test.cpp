// The reading of an F25 record by everything its file says: a record judged from its fields,
// its layout and what the file has shown of how its writer writes each place; a decimal comma
// looked for only where a number with a fraction stands; position records settled by the
// file's sensors; a whole gain or factor read as the number it is; a weekday that names another
// day than its date said as such.
#include "converter/readers/F25Reader.h"

#include "converter/Conversion.h"
#include "converter/readers/ReaderSupport.h"
#include "tests/converter/ReaderCheck.h"
#include "tests/support/CaseRows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace velkorn;
using readertest::DataLines;
using readertest::JoinLines;

// Its own names: the test files are compiled together, a few to a unit.
namespace f25readings {

using Read = readertest::F25Read;
Read readF25(const std::vector<std::string>& lines) { return readertest::ReadF25Lines(lines); }
using readertest::LineStarting;
std::string valueOf(const Read& r, const std::string& key) { return r.values.count(key) ? r.values.at(key) : ""; }

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// ---- 1. The other program's position records ----

// The other program writes 5020 and 5021 with 21 fields: the radius (or diameter), the sensors'
// positions and "N0" in every other place, one more than FWD software. Its file names its
// sensors in as many sensor records (serial, a number, one gain), and every drop holds a
// deflection for each.
std::vector<std::string> otherProgramsFile(std::size_t sensors, const std::string& radius, const std::string& diameter,
                                           const std::string& units) {
    std::vector<std::string> f = {"5001,3.5,1,40, 3, 1,\"Road export     \"", "5002,\"F25     \",\"8020-104\",\"Unit 2  \"",
                                  "5010,0,0,0,0,0," + units + ",0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,\"M25\"",
                                  "5011,0,1,2024,05,13,08,07,1,\"Mon\",134"};
    std::string x = "5020," + radius, y = "5021," + diameter;
    std::string positions, drop = "   1,  0612,  74.1";
    for (std::size_t k = 0; k < sensors; ++k) {
        x += "," + std::to_string(k * 150);
        y += ",0";
        positions += (k ? ", " : "") + std::to_string(k * 150);
        drop += ",  " + std::to_string(50 - k) + ".5";
    }
    for (std::size_t k = sensors; k < 19; ++k) {
        x += ",N0    ";
        y += ",N0    ";
    }
    f.push_back(x);
    f.push_back(y);
    f.push_back("5200,\"8815\",0,1.002E+000,9.990E-001,  0.01,  6.250");
    for (std::size_t k = 1; k <= sensors; ++k)
        f.push_back(std::to_string(5200 + k) + ",\"D" + std::to_string(k) + "      \",1.000,1.00" + std::to_string(k % 10) +
                    "E+000");
    for (std::size_t k = sensors + 1; k <= 18; ++k) f.push_back(std::to_string(5200 + k) + ",\"NA      \",1.000,1.000E+000");
    f.push_back("5301,0,0,0,0,     0.000,0,0,NA      ,2024,05,13,08,04");
    f.push_back("5301,1,1,4,2,   168.700,1,1,NA      ,2024,05,13,08,05");
    f.push_back(drop);
    return f;
}

// Every count of sensors, plate and unit: every value read as its file gives it, the positions
// as many as the sensors.
TEST(F25OtherProgramsPositions, ConvertWithEveryValueForEverySensorCount) {
    const struct {
        const char* radius;
        const char* diameter;
        const char* units;  // the sensor location unit code
    } plates[] = {{"150", "300", "0"}, {"225", "450", "0"}, {"5.91", "11.82", "1"}, {"6", "12", "1"}};
    for (const auto& plate : plates) {
        for (std::size_t sensors = 1; sensors <= 18; ++sensors) {
            SCOPED_TRACE(std::string(plate.radius) + " with " + std::to_string(sensors) + " sensors");
            const Read r = readF25(otherProgramsFile(sensors, plate.radius, plate.diameter, plate.units));
            ASSERT_FALSE(r.refusal) << *r.refusal;
            std::string positions, ys;
            for (std::size_t k = 0; k < sensors; ++k) {
                positions += (k ? ", " : "") + std::to_string(k * 150);
                ys += k ? ", 0" : "0";
            }
            EXPECT_EQ(valueOf(r, "Device Configuration/NumberOfDeflectionSensors"), std::to_string(sensors));
            EXPECT_EQ(valueOf(r, "Device Configuration/DeflectionSensorXAxisDistances"), positions);
            EXPECT_EQ(valueOf(r, "Device Configuration/DeflectionSensorYAxisDistances"), ys);
            EXPECT_EQ(valueOf(r, "Device Configuration/LoadPlateRadius"), plate.radius);
            // The drop's first item, then one for each sensor.
            std::string drop = "0612, 74.1";
            for (std::size_t k = 0; k + 1 < sensors; ++k) drop += ", " + std::to_string(50 - k) + ".5";
            EXPECT_EQ(valueOf(r, "Test Location 1/DropData_1"), drop);
        }
    }
}

// Where the file's sensors settle no reading, the record is refused naming its line: a sensor
// record left out leaves five sensors for six positions, or four for the five of a comma.
TEST(F25OtherProgramsPositions, ASensorCountThatSettlesNoReadingIsRefused) {
    std::vector<std::string> file = otherProgramsFile(6, "150", "300", "0");
    const std::size_t x = LineStarting(file, "5020,");
    file.erase(file.begin() + static_cast<std::ptrdiff_t>(LineStarting(file, "5206,")));
    const Read r = readF25(file);
    ASSERT_TRUE(r.refusal) << "converted";
    EXPECT_EQ(r.refusal->rfind("line " + std::to_string(x + 1) + ": the record of the X-axis distances", 0), 0u)
        << *r.refusal;
}

// ---- 2. A field added at the end of a record costs no value ----

// A field file in the shapes FWD software writes, its stations generated over every hour of
// the day and minutes of each kind (00 included), every day of a week, a GPS record before
// each (its two counts whole numbers), a comment record ending in an empty field, and the lane
// quoted or a whole number. Stations alternate a whole number and one with a fraction.
std::vector<std::string> fieldFile(bool quotedLane) {
    std::vector<std::string> lines = DataLines("converter/FieldF25Shaped.F25");
    lines.resize(LineStarting(lines, "5301,"));
    const std::string lane = quotedLane ? "\"L1      \"" : "1";
    lines.push_back("5301,0,0,0,0,     0.000,0,0," + lane + ",2019,06,17,00,00");
    int station = 0;
    for (int hour = 0; hour < 24; ++hour) {
        for (const int minute : {0, 1, 9, 10, 20, 59}) {
            const int day = 17 + (station % 7);
            const std::string place = station % 2 ? std::to_string(53226 + station) : std::to_string(station) + ".125";
            lines.push_back("5280,0,     0,+55.1234567,+011.7654321,  12.5, 4, 10, 100,  0.9");
            lines.push_back("5301,1,1,4,2," + place + ",1,1," + lane + ",2019,06," + two(day) + "," + two(hour) + "," +
                            two(minute));
            lines.push_back("5302,0,0,A,p,0,0,1,0,");
            lines.push_back("5303,0,  21.5,  24.0,  18.0");
            for (int d = 1; d <= 2; ++d)
                lines.push_back("   " + std::to_string(d) +
                                ",  0732,  87.4,  70.2,  65.5,  61.8,  54.4,  46.8,  41.5,  37.6,  34.0, 29.750");
            ++station;
        }
    }
    return lines;
}

// Every kind of field a writer adds, one or two of them, at the end of every record, of the
// station and GPS records alone, and of the file's second and third records alone: every value
// as the plain file gives it, and at most one warning.
TEST(F25AddedFields, CostNoValueWhereverTheyAreAdded) {
    const char* const added[] = {",0", ",-1", ",0.0", ",1.5", ",2014", ",x", ",", ",0,0", ",1.5,2014", ",x,"};
    enum class Where { EveryRecord, StationsAndPositions, SecondAndThird };
    for (const bool quotedLane : {true, false}) {
        const std::vector<std::string> lines = fieldFile(quotedLane);
        const Read plain = readF25(lines);
        ASSERT_FALSE(plain.refusal) << *plain.refusal;
        ASSERT_TRUE(plain.warnings.empty()) << testing::PrintToString(plain.warnings);
        for (const char* a : added) {
            for (const Where where : {Where::EveryRecord, Where::StationsAndPositions, Where::SecondAndThird}) {
                SCOPED_TRACE(std::string(quotedLane ? "quoted lanes" : "whole lanes") + ", \"" + a + "\" added to " +
                             (where == Where::EveryRecord            ? "every record"
                              : where == Where::StationsAndPositions ? "the station and GPS records"
                                                                     : "the second and third records"));
                std::vector<std::string> file = lines;
                for (std::size_t i = 0; i < file.size(); ++i) {
                    std::string& l = file[i];
                    const bool add = where == Where::EveryRecord ? readertest::IsF25FormatRecord(l)
                                     : where == Where::SecondAndThird
                                         ? i == 1 || i == 2
                                         : l.rfind("5301,", 0) == 0 || l.rfind("5280,", 0) == 0;
                    // A comma ending a record is no field: an empty field added is one more.
                    if (add) l += std::string(a) == "," ? ",," : a;
                }
                const Read r = readF25(file);
                ASSERT_FALSE(r.refusal) << *r.refusal;
                EXPECT_EQ(r.values, plain.values);
                EXPECT_LE(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
            }
        }
    }
}

// The other program's file, its sensor records of serial, a number and one gain: the fields
// added to its second and third records alone show no writer that lengthens every record, and
// its sensor records keep their shape; added to every record, they are no factor.
TEST(F25AddedFields, LeaveTheOtherProgramsSensorRecordsTheirShape) {
    const std::vector<std::string> lines = DataLines("converter/ExportF25.F25");
    const Read plain = readF25(lines);
    ASSERT_FALSE(plain.refusal) << *plain.refusal;
    for (const char* a : {",0", ",-1", ",0.0", ",1.5", ",2014", ",x", ",0,0", ",1.5,2014"}) {
        for (const bool every : {false, true}) {
            SCOPED_TRACE(std::string("\"") + a + "\" added to " + (every ? "every record" : "the second and third"));
            std::vector<std::string> file = lines;
            for (std::size_t i = 0; i < file.size(); ++i)
                if (every ? readertest::IsF25FormatRecord(file[i]) : i == 1 || i == 2) file[i] += a;
            const Read r = readF25(file);
            ASSERT_FALSE(r.refusal) << *r.refusal;
            EXPECT_EQ(r.values, plain.values);
            EXPECT_LE(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
        }
    }
}

// ---- 3. A load cell factor is what the file says ----

// A whole number is a gain or factor like any other: the load cell's factor of any size, a
// whole gain. A file shows a decimal comma only where a whole number and the digits after it
// make its record longer than its writer writes it.
TEST(F25GainsAndFactors, AWholeNumberIsReadAsTheNumberItIs) {
    const struct {
        const char* name;
        const char* record;
        const char* key;
        const char* value;  // empty: refused naming the line
    } cases[] = {
        {"LoadCellFactor90", "5200,\"9410\",0, 1.003, 90,  0.02,  7.129", "LoadCellCalibrationFactor", "90"},
        {"LoadCellFactor89", "5200,\"9410\",0, 1.003, 89,  0.02,  7.129", "LoadCellCalibrationFactor", "89"},
        {"LoadCellFactor1000", "5200,\"9410\",0, 1.003, 1000,  0.02,  7.129", "LoadCellCalibrationFactor", "1000"},
        {"LoadCellFactor5", "5200,\"9410\",0, 1.003, 5,  0.02,  7.129", "LoadCellCalibrationFactor", "5"},
        {"LoadCellGain1", "5200,\"9410\",0, 1, 90.5,  0.02,  7.129", "LoadCellCalibrationCenterGain", "1"},
        {"LoadCellFactorSplit", "5200,\"9410\",0, 1.003, 90,5,  0.02,  7.129", "", ""},
    };
    const std::vector<std::string> lines = DataLines("converter/FieldF25Shaped.F25");
    const std::size_t at = LineStarting(lines, "5200,");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> file = lines;
        file[at] = c.record;
        const Read r = readF25(file);
        if (!*c.value) {
            ASSERT_TRUE(r.refusal) << "converted";
            EXPECT_EQ(r.refusal->rfind("line " + std::to_string(at + 1) + ": ", 0), 0u) << *r.refusal;
            continue;
        }
        ASSERT_FALSE(r.refusal) << *r.refusal;
        EXPECT_EQ(valueOf(r, std::string("Device Calibration/") + c.key), c.value);
        EXPECT_TRUE(r.warnings.empty()) << testing::PrintToString(r.warnings);
    }
}

// ---- 5. What a warning says is what was found ----

constexpr const char* kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// The end record of every day of three weeks across a year's end: its own weekday (Monday 1 to
// Sunday 7), name and day of the year read without a word; each other weekday, and a name or
// day of the year of another day, warned naming the fields that disagree and the day the date
// falls on, the date and time written as missing.
TEST(F25EndRecordDays, AWeekdayOfAnotherDayIsNamedWithTheDayTheDateFallsOn) {
    using namespace std::chrono;
    const std::vector<std::string> lines = DataLines("converter/FieldF25Shaped.F25");
    const std::size_t at = LineStarting(lines, "5011,");
    const std::string named = "t/RUN.F25: line " + std::to_string(at + 1) + ": the end record";
    for (sys_days d = sys_days{2019y / December / 20}; d < sys_days{2020y / January / 10}; d += days{1}) {
        const year_month_day ymd{d};
        const unsigned iso = weekday{d}.iso_encoding();
        const long long ordinal = (d - sys_days{ymd.year() / January / 1}).count() + 1;
        const std::string date = std::to_string(static_cast<int>(ymd.year())) + "," +
                                 two(static_cast<int>(static_cast<unsigned>(ymd.month()))) + "," +
                                 two(static_cast<int>(static_cast<unsigned>(ymd.day())));
        const std::string name = std::string(kDayNames[iso - 1]).substr(0, 3);
        auto record = [&](unsigned w, const std::string& n, long long o) {
            return "5011,0,1," + date + ",10,31," + std::to_string(w) + ",\"" + n + "\"," + std::to_string(o);
        };
        for (unsigned w = 1; w <= 7; ++w) {
            for (const bool otherName : {false, true}) {
                for (const bool otherOrdinal : {false, true}) {
                    const std::string n = otherName ? std::string(kDayNames[iso % 7]).substr(0, 3) : name;
                    const std::string rec = record(w, n, otherOrdinal ? ordinal + 1 : ordinal);
                    SCOPED_TRACE(rec);
                    std::vector<std::string> file = lines;
                    file[at] = rec;
                    const Read r = readF25(file);
                    ASSERT_FALSE(r.refusal) << *r.refusal;
                    const bool agrees = w == iso && !otherName && !otherOrdinal;
                    if (agrees) {
                        EXPECT_TRUE(r.warnings.empty()) << testing::PrintToString(r.warnings);
                        EXPECT_NE(valueOf(r, "Operations Information/EndDate"), "");
                        continue;
                    }
                    ASSERT_EQ(r.warnings.size(), 1u) << testing::PrintToString(r.warnings);
                    const std::string& warning = r.warnings[0];
                    EXPECT_EQ(warning.rfind(named, 0), 0u) << warning;
                    EXPECT_NE(warning.find(std::string("which falls on a ") + kDayNames[iso - 1] + ", day " +
                                           std::to_string(ordinal) + " of its year"),
                              std::string::npos)
                        << warning;
                    EXPECT_EQ(warning.find("(field 9)") != std::string::npos, w != iso) << warning;
                    EXPECT_EQ(warning.find("(field 10)") != std::string::npos, otherName) << warning;
                    EXPECT_EQ(warning.find("(field 11)") != std::string::npos, otherOrdinal) << warning;
                    EXPECT_EQ(warning.find("decimal comma"), std::string::npos) << warning;
                    EXPECT_EQ(valueOf(r, "Operations Information/EndDate"), "");
                }
            }
        }
    }
}

// ---- 6. The reading of a record, a unit of its own ----

struct JudgedCase {
    const char* name;
    std::vector<const char*> shown;  // the file's records before it, as written
    const char* record;
    f25::Reading reading;
    std::size_t joined;  // the first of the two fields read as one
};

void PrintTo(const JudgedCase& c, std::ostream* os) { *os << c.name; }

using R = f25::Reading;
const char* const kStation = "5301,0,0,0,0,     0.000,0,0,\"L1\",2013,05,14,09,12";
const char* const kGps = "5280,0,     0,+55.1234567,+011.7654321,  12.5, 4, 10, 100,  0.9";

const JudgedCase kJudgedCases[] = {
    // A date or a time holds no decimal comma: an hour "00" and a minute "20", a field added.
    {"TimeAfterMidnightLonger", {kStation}, "5301,1,1,4,2,   16.700,1,1,\"L1\",2013,05,14,00,20,0", R::AsWritten, 0},
    // Nor does a count: the GPS record's "4" and "10".
    {"GpsCountsLonger", {}, "5280,0,     0,+55.1234567,+011.7654321,  12.5, 4, 10, 100,  0.9,0", R::AsWritten, 0},
    {"GpsCountsLongerShown", {kGps}, "5280,0,     0,+55.1234567,+011.7654321,  12.5, 4, 10, 100,  0.9,0",
     R::AsWritten, 0},
    // A whole altitude before the satellites' count: a comma there only where the file's other
    // GPS records write the altitude with a fraction.
    {"GpsWholeAltitude", {}, "5280,0,     0,+55.1234567,+011.7654321,  12, 4, 10, 100,  0.9", R::AsWritten, 0},
    {"GpsWholeAltitudeShownWhole", {"5280,0,     0,+55.1234567,+011.7654321,  13, 4, 10, 100,  0.9"},
     "5280,0,     0,+55.1234567,+011.7654321,  12, 4, 10, 100,  0.9", R::AsWritten, 0},
    {"GpsAltitudeSplit", {kGps}, "5280,0,     0,+55.1234567,+011.7654321,  12,5, 4, 10, 100", R::Shifted, 0},
    // A whole station and the field after it read as one number put the year in the lane's
    // place: the file's other station records settle it.
    {"WholeStationLongerShown", {kStation}, "5301,1,1,4,2,53226,1,1,\"L1\",2013,05,10,09,12,0", R::AsWritten, 0},
    {"WholeStationLongerNothingShown", {}, "5301,1,1,4,2,53226,1,1,\"L1\",2013,05,10,09,12,0", R::Ambiguous, 6},
    // A record not read as written shows nothing of how its file writes a place: its split
    // station teaches no whole station, nor its shifted lane a bare one.
    {"NothingLearnedFromARecordNotReadAsWritten", {"5301,1,1,4,2,53226,5,1,1,\"L1\",2013,05,10,09,12"},
     "5301,1,1,4,2,53226,1,1,\"L1\",2013,05,10,09,12,0", R::Ambiguous, 6},
    // A station written with a decimal comma: only joined does it fit.
    {"StationWithADecimalComma", {kStation}, "5301,1,1,4,2,53226,5,1,1,\"L1\",2013,05,10,09,12", R::Joined, 6},
    // A temperature with a decimal comma at the end of its record, or a field added after it.
    {"TemperatureWithADecimalComma", {}, "5303,0,  21.5,  24.0,  18,0", R::Ambiguous, 5},
    // A comma put into the year of a station record whose other records write four digits, or
    // into a minute the file writes with two: no decimal comma, but its values shifted.
    {"YearSplit", {kStation}, "5301,1,1,4,2,   16.700,1,1,\"L1\",201,3,05,14,09,12", R::Shifted, 0},
    {"MinuteSplit", {"5011,0,1,2013,05,14,10,31,2,\"Tue\",134"}, "5301,1,1,4,2,   16.700,1,1,\"L1\",2013,05,14,09,1,2",
     R::Shifted, 0},
    // The end record: its own day, another weekday.
    {"EndRecordOfItsDay", {}, "5011,0,1,2013,05,12,10,31,7,\"Sun\",132", R::AsWritten, 0},
    {"EndRecordOfAnotherDay", {}, "5011,0,1,2013,05,12,10,31,1,\"Mon\",132", R::OtherDay, 0},
    // The other program's positions: they read as written and with the radius and the first
    // position as one number; the sensors settle it (the reader, not the record).
    {"OtherProgramsPositions", {},
     "5020,150,0,200,300,450,600,900,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0", R::Ambiguous, 2},
    // A sensor 60 m from the plate is none: only the reading that puts none there fits.
    {"PositionNoSensorHas", {}, "5020,150,0,300,60000,5,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0", R::Joined, 4},
    // A plate radius of 15 mm is no plate's: the reading that gives it does not fit.
    {"RadiusNoPlateHas", {"5010,0,0,0,0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,\"M25\""},
     "5020,15,0,200,300,450,600,900,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0,N0", R::Shifted, 2},
};

class F25Readings : public skmtest::CaseTest<JudgedCase> {};
TEST_P(F25Readings, AreJudgedFromTheRecordItsLayoutAndWhatTheFileShowed) {
    const JudgedCase& c = GetParam();
    // Learned as the reader learns the records before it: only those read as written.
    f25::FileShown shown;
    for (const char* record : c.shown) f25::LearnRecord(shown, record);
    const f25::RecordReading r = f25::JudgeRecord(c.record, shown);
    EXPECT_EQ(static_cast<int>(r.reading), static_cast<int>(c.reading)) << testing::PrintToString(shown);
    EXPECT_EQ(r.joined, c.reading == R::AsWritten || c.reading == R::OtherDay ? 0u : c.joined)
        << testing::PrintToString(shown);
}
INSTANTIATE_TEST_SUITE_P(Table, F25Readings, skmtest::rowsOf(kJudgedCases), skmtest::caseName<JudgedCase>);

// ---- One rule of where a decimal comma can stand ----

TEST(DecimalCommaPlaces, OnlyANumberWithAFractionHoldsOne) {
    using rd::PlaceHolds;
    const struct {
        PlaceHolds place;
        const char* whole;
        const char* digits;
        bool split;
    } cases[] = {
        {PlaceHolds::Fraction, "1", "0013", true},     {PlaceHolds::Fraction, "-1", "5", true},
        {PlaceHolds::Fraction, "9", "990E-001", true}, {PlaceHolds::Fraction, "1.5", "0", false},
        {PlaceHolds::Fraction, "1", "x", false},       {PlaceHolds::Whole, "4", "10", false},
        {PlaceHolds::Whole, "00", "20", false},        {PlaceHolds::Text, "2013", "05", false},
        // Padding around the pair is a column's; a blank at the comma parts two fields.
        {PlaceHolds::Fraction, "   150", "5", true},   {PlaceHolds::Fraction, "150", "5   ", true},
        {PlaceHolds::Fraction, "5", "     0", false},  {PlaceHolds::Fraction, "150 ", "5", false},
        {PlaceHolds::Fraction, "1", "\t0013", false},  {PlaceHolds::Fraction, "", "5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.whole) + "," + c.digits);
        EXPECT_EQ(rd::SplitByDecimalComma(c.place, c.whole, c.digits), c.split);
    }
    // A whole gain of any size is a gain; digits that begin with a zero are what follows a comma.
    for (const char* gain : {"1", "5", "90", "9987", "1.002", "0"}) EXPECT_NO_THROW(rd::CheckGainText(gain, "the gain"));
    for (const char* digits : {"0013", "05", "00"}) EXPECT_THROW(rd::CheckGainText(digits, "the gain"), rd::GainMisfit);
}

}  // namespace f25readings
