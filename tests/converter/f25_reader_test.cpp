/*
 * Exercises the F25 reader, which reads comma-separated lines whose first field is a record number
 * and writes PDDX sections: units, device geometry, sensors, texts, test locations, drops and drop
 * histories. Each test either builds a fresh PDDXFile from VelkornPDDXSchema through read, or
 * drives an F25Reader directly. Each passes a ConverterRunState whose Settings.NumSensors the
 * reader both uses for drops and rewrites from geometry records. Table-driven cases check written
 * element values, and refusal cases check that a ConversionError names the path and the offending
 * line. One test garbles every field in turn to sort fields into computed, carried and text reads,
 * and the rest cover GPS placement, the output file name, size limits, reader reuse, disk reading
 * and the f25 date, time and record-number helpers.
 */
#include "converter/readers/F25Reader.h"

#include "calibdata/PDDXModel.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "platform/Text1252.h"
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

using namespace velkorn;

namespace {

// The expected elements and the section names are the maker readers' tests' own.
using readertest::Expect;
using readertest::U, readertest::DC, readertest::DI, readertest::CAL, readertest::OPS, readertest::DD,
        readertest::T1, readertest::T2;

// One parameterized element case: the text handed to the reader, the sensor count set beforehand,
// element values that must be written, sections that must not exist, and optionally the sensor
// count the reader must leave behind.
struct F25Case {
    const char* name;
    std::string text;  // lines joined by "\n" (CR LF in some cases)
    // Copied into state.Settings.NumSensors before reading; in DropsUseTheSensorCount it is 3, so
    // the drop "1, 700 ,100,80,60,99" keeps the load 700 and three deflections, giving "700, 100,
    // 80, 60", and the trailing 99 is dropped.
    std::int16_t sensorsBefore;
    // Lists of constant data, which the table's start-up code does not build.
    std::initializer_list<Expect> expected;
    // Checked with Contains, so a case can require that no section was opened at all, as T1 must
    // be absent when only the skipped first station record was seen.
    std::initializer_list<const char*> absentSections = {};
    // Any negative value skips the check at the end of Elements; 0 and above are compared with the
    // count the reader left in the state.
    std::int16_t sensorsAfter = -1;  // -1: not checked
};

// Makes a new schema-backed file and a new F25Reader on every call, so no reader state passes from
// one call to the next. The default path is the one the refusal tests expect in
// ConversionError::path and in warnings. Any exception from ReadText reaches the caller, and the
// file is returned only when reading finished.
std::unique_ptr<calibdata::PDDXFile> read(const std::string& text, ConverterRunState& state,
                                          const std::string& path = "t/RUN.F25") {
    auto p = std::make_unique<calibdata::PDDXFile>(VelkornPDDXSchema());
    F25Reader().ReadText(text, path, *p, state);
    return p;
}

// Empty fixture; each case comes from GetParam.
class F25Test : public ::testing::TestWithParam<F25Case> {};

// Each expected element is looked up section first, then key. ASSERT_NE ends the case at the first
// missing section or element, so Value is never called through a null pointer.
TEST_P(F25Test, Elements) {
    const F25Case& c = GetParam();
    ConverterRunState state;
    state.Settings.NumSensors = c.sensorsBefore;
    auto p = read(c.text, state);
    for (const Expect& e : c.expected) {
        const calibdata::PDDXSection* s = p->Sections().Find(e.section);
        ASSERT_NE(s, nullptr) << "section " << e.section;
        const calibdata::PDDXElement* el = s->Elements().Find(e.key);
        ASSERT_NE(el, nullptr) << e.section << " / " << e.key;
        EXPECT_EQ(el->Value(), e.value) << e.section << " / " << e.key;
    }
    // Each listed section name must be missing entirely, not merely empty.
    for (const char* s : c.absentSections) EXPECT_FALSE(p->Sections().Contains(s)) << s;
    // The count is compared only when the case sets it. GeometryX starts at 7 and must end at 3,
    // because "0, 203, 305" stand before the N0 marker and the 999 after it is not a position.
    if (c.sensorsAfter >= 0) {
        EXPECT_EQ(state.Settings.NumSensors, c.sensorsAfter);
    }
}

// A header and two stations (the first 5301 is skipped), used by the station cases.
const std::string kStations = "5301,skipped\n5301,x,x,x,x,0.0,x,x,\"L1\",03,3,5,9,30\n";

// The cases run in table order but are independent, since read makes a fresh reader each time.
// GeometryDiameterHalved shows a derived value: the 5021 diameter 301 gives a radius of 150.5,
// replacing the 150 from 5020. A diameter of 0 or a blank one keeps the earlier radius instead. In
// LinesBeforeAStationAreNotDrops the "1,700,100" before kStations counts as no drop, so only "710,
// 101" lands in T1.
const F25Case kF25TestRecordsCases[] = {
        F25Case{"UnitsImperial", "5010,1,a,b,c,1,1,d,5,e,f,1", 0,
                {{U, "TemperatureUnits", "Fahrenheit"}, {U, "DeflectionUnits", "mil"},
                 {U, "SensorsLocationUnits", "inch"}, {U, "LoadPlateRadiusUnits", "inch"},
                 {U, "TestLocationUnits", "foot, inch, inch"}, {U, "LoadUnits", "pound-force per square inch"},
                 {U, "GPSUnits", "degree, degree, meter"}, {U, "DropHistoryDataFrequencyUnits", "Hertz"}}},
        F25Case{"UnitsMetric", "5010,0,,,,0,0,,3,,,0", 0,
                {{U, "TemperatureUnits", "Celsius"}, {U, "DeflectionUnits", "micron"},
                 {U, "SensorsLocationUnits", "millimeter"}, {U, "LoadPlateRadiusUnits", "millimeter"},
                 {U, "TestLocationUnits", "kilometer, meter, meter"}, {U, "LoadUnits", "kilo-Pascal"}}},
        F25Case{"UnitsLastMatchDecidesThePlateRadiusUnits", "5010,,,,,,1,,,,,0", 0,
                {{U, "SensorsLocationUnits", "inch"}, {U, "LoadPlateRadiusUnits", "millimeter"}}},
        F25Case{"UnitsLastMatchImperialKeepsInch", "5010,0,,,,,1,,,,,1", 0,
                {{U, "LoadPlateRadiusUnits", "inch"}, {U, "TemperatureUnits", "Celsius"}}},
        F25Case{"UnitsFieldsTrimmedAndUnknownCodesIgnored", "5010, 1 ,,,,7,9,,4,,,9", 0,
                {{U, "TemperatureUnits", "Fahrenheit"}, {U, "DeflectionUnits", ""},
                 {U, "SensorsLocationUnits", ""}, {U, "TestLocationUnits", "inch, inch ,inch"}}},
        F25Case{"UnitsCode7", "5010,,,,,,,,7,,,9", 0, {{U, "TestLocationUnits", "mile, inch, inch"}}},
        F25Case{"UnitsLaterRecordReplaces", "5010,,,,,,,,7,,,9\n5010,,,,,,,,2,,,9", 0,
                {{U, "TestLocationUnits", "meter, meter, millimeter"}}},
        F25Case{"UnitsCode9", "5010,,,,,,,,9,,,9", 0, {{U, "TestLocationUnits", "mile-feet, inch, inch"}}},
        F25Case{"UnitsCode8", "5010,,,,,,,,8,,,9", 0, {{U, "TestLocationUnits", "mile, inch, inch"}}},
        F25Case{"UnitsCode6", "5010,,,,,,,,6,,,9", 0, {{U, "TestLocationUnits", "yard, inch, inch"}}},
        F25Case{"GeometryX", "5020, 150 ,0, 203,305,N0,999", 7,
                {{DC, "LoadPlateRadius", "150"}, {DC, "NumberOfDeflectionSensors", "3"},
                 {DC, "DeflectionSensorXAxisDistances", "0, 203, 305"}},
                {}, 3},
        F25Case{"GeometryLowerCaseMarker", "5020,150,0,203,n0", 7,
                {{DC, "NumberOfDeflectionSensors", "2"}, {DC, "DeflectionSensorXAxisDistances", "0, 203"}}, {}, 2},
        F25Case{"GeometryPositionsLeftOutAreEmpty", "5020, ,, 203,,N0", 7,
                {{DC, "LoadPlateRadius", ""}, {DC, "NumberOfDeflectionSensors", "3"},
                 {DC, "DeflectionSensorXAxisDistances", ", 203, "}},
                {}, 3},
        F25Case{"GeometryDiameterHalved", "5020,150,0,5,N0\n5021,301,0,0,n0", 0,
                {{DC, "LoadPlateRadius", "150.5"}, {DC, "DeflectionSensorYAxisDistances", "0, 0"},
                 {DC, "NumberOfDeflectionSensors", "2"}},
                {}, 2},
        F25Case{"GeometryZeroDiameterKeepsTheRadius", "5020,150,0,N0\n5021,0,5,N0", 0,
                {{DC, "LoadPlateRadius", "150"}, {DC, "DeflectionSensorYAxisDistances", "5"}}},
        F25Case{"GeometryDiameterLeftOutKeepsTheRadius", "5020,150,0,5,N0\n5021, ,5,6,N0", 0,
                {{DC, "LoadPlateRadius", "150"}, {DC, "DeflectionSensorYAxisDistances", "5, 6"},
                 {DC, "NumberOfDeflectionSensors", "2"}}},
        F25Case{"Sensors",
                "5200,\"LC1\",x,1.002,0.998\n5201,\"'S1'\",x,1.01,0.99\n5202,NA,x,9,9\n5205,S2 ,x,1.02,0.98\n"
                "5218,\"S3\",x, 1.03,0.97",
                0,
                {{DI, "LoadCellSerialNumber", "LC1"}, {CAL, "LoadCellCalibrationCenterGain", "1.002"},
                 {CAL, "LoadCellCalibrationFactor", "0.998"}, {DI, "SensorSerialNumbers", "S1, S2, S3"},
                 {CAL, "SensorCalibrationCenterGain", "1.01, 1.02, 1.03"},
                 {CAL, "SensorReferenceCalibrationFactor", "0.99, 0.98, 0.97"}}},
        F25Case{"SensorNAStartsNothing", "5201,S1,x,1,1.2\n5201,\"NA\",x,3,4\n5202,\"NA\",x,5,6", 0,
                {{DI, "SensorSerialNumbers", "S1"}, {CAL, "SensorCalibrationCenterGain", "1"},
                 {CAL, "SensorReferenceCalibrationFactor", "1.2"}}},
        F25Case{"SerialAndModel", "5002,x,\"8002-123-A\"", 0,
                {{DI, "DeviceSerialNumber", "8002-123-A"}, {DI, "DeviceModelNumber", "8002"}}},
        F25Case{"SerialWithoutDashKeepsTheModel", "5002,x,\"8002-1\"\n5002,x,\"9000\"", 0,
                {{DI, "DeviceSerialNumber", "9000"}, {DI, "DeviceModelNumber", "8002"}}},
        F25Case{"Texts",
                "5001, FWDwin 2.1 \n5030,\"J. O'Brien\"\n5031,\"I-95\",x,x,\" Flexible \"\n5032,'Sec 1'", 0,
                {{OPS, "SoftwareVersion", "FWDwin 2.1"}, {OPS, "OperatorName", "J. OBrien"},
                 {"Location Identification", "FacilityName", "I-95"},
                 {"Location Identification", "PavementType", "Flexible"},
                 {"Location Identification", "SectionName", "Sec 1"}}},
        F25Case{"EndDateAndTime", "5011,x,x,99,12,31,23,5", 0,
                {{OPS, "EndDate", "31-Dec-1999"}, {OPS, "EndTime", "23:05:00"}}},
        F25Case{"EndDateNotADateIsMissingAndTheTimeStays", "5011,x,x,2003,xx,5,14,7", 0,
                {{OPS, "EndDate", ""}, {OPS, "EndTime", "14:07:00"}}},
        F25Case{"OnlyTheFirstStationGivesNoTestLocation", "5301,x,x,x,x,0.0\n5303,x,1,2,3", 1,
                {{DD, "NumberOfTestLocations", "0"}, {DC, "NumberOfTemperatureSensors", "3"},
                 {DC, "TemperatureSensorUse", "air, surface, mid-depth"}},
                {T1}},
        F25Case{"LinesBeforeAStationAreNotDrops", "1,700,100\n" + kStations + "2,710,101", 1,
                {{T1, "NumberOfDrops", "1"}, {T1, "DropData_1", "710, 101"}}},
        F25Case{"StationsDatesAndTimes",
                kStations + "5301,x,x,x,x,250.5,x,x,L2,2004,13,32,7,5\n5301,x,x,x,x,500,x,x,L3,03,1,1,25,61", 0,
                {{DD, "NumberOfTestLocations", "3"}, {OPS, "StartDate", "05-Mar-2003"},
                 {OPS, "StartTime", "09:30:00"}, {T1, "TestLocation", "0.0, 0, 0"}, {T1, "TestLane", "L1"},
                 {T1, "TestTime", "09:30:00"}, {T2, "TestLocation", "250.5, 0, 0"}, {T2, "TestTime", "07:05:00"},
                 {"Test Location 3", "TestTime", ""}}},
        F25Case{"FirstStationWithABadDateStillOpensItsDrops",
                "5301,skipped\n5301,x,x,x,x,7,x,x,L1,yy,3,5,9,30\n1,700,100", 1,
                {{OPS, "StartDate", ""}, {OPS, "StartTime", "09:30:00"}, {T1, "TestLocation", "7, 0, 0"},
                 {T1, "DropData_1", "700, 100"}}},
        F25Case{"StationRecords",
                kStations + "5280,x,x, 40.1 ,-75.2,12.5\n5302,x,x,x,x,x,x,x,x,\"it's wet\"\n5303,x,16.0,18.5,N0", 0,
                {{T1, "GPSLocation", "40.1, -75.2, 12.5"}, {T1, "TestComment", "its wet"},
                 {T1, "TestTemperatures", ", 18.5, 16.0"}, {DC, "NumberOfTemperatureSensors", "2"},
                 {DC, "TemperatureSensorUse", "air, surface"}}},
        F25Case{"StationRecordsBeforeAStationDoNothing", "5280,x,x,1,2,3\n5302,x,x,x,x,x,x,x,x,c", 0,
                {{DD, "NumberOfTestLocations", "0"}}, {T1}},
        F25Case{"AllTemperaturesMissing", kStations + "5303,x,N0,N0,N0", 0,
                {{T1, "TestTemperatures", ", , "}, {DC, "NumberOfTemperatureSensors", "0"},
                 {DC, "TemperatureSensorUse", ""}}},
        // The sensor count says which items are the deflections; what follows them, the same
        // in every drop record of the file, is not a deflection.
        F25Case{"DropsUseTheSensorCount", kStations + "1, 700 ,100,80,60,99\n2,710,101,81,61,98", 3,
                {{T1, "NumberOfDrops", "2"}, {T1, "DropData_1", "700, 100, 80, 60"},
                 {T1, "DropData_2", "710, 101, 81, 61"}}},
        // A line of blanks holds no record: it is skipped as an empty line is, never a drop of
        // no values.
        F25Case{"ABlankLineIsSkippedAsAnEmptyLineIs", kStations + "\n   \n\r\n \t \n1,5,6,7\n", 2,
                {{T1, "NumberOfDrops", "1"}, {T1, "DropData_1", "5, 6, 7"}}},
        F25Case{"HistoriesAfterTheThirdDrop",
                kStations + "1,1,5\n2,2,6\n3,3,7\n5185,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,3\n9,10,1\n9,11,2\n"
                            "5301,x,x,x,x,5\n1,4,8\n5185,,,,,,,,,,,,,,,,4\n9,12,3",
                1,
                {{T1, "DropHistoryType", "load and deflections"}, {T1, "DropHistoryData_3_1", "10, 1"},
                 {T1, "DropHistoryData_3_2", "11, 2"}, {T1, "NumberOfDrops", "3"},
                 {T2, "DropHistoryType", ""}, {T2, "DropHistoryData_1_1", "12, 3"}}},
        F25Case{"AHistoryBlockBeforeAnyStationIsPassedOver",
                "5185,,,,,,,,,,,,,,,,2\n9,1,2\n" + kStations + "1,700,5", 1,
                {{T1, "DropHistoryType", ""}, {T1, "DropData_1", "700, 5"}, {T1, "NumberOfDrops", "1"}}},
        F25Case{"IgnoredRecordNumbers",
                kStations + "5003,1\n5022,1\n5029,1\n5041,1\n5044,1\n5281,1\n7655,1\n7656,1\n7901,1\n7904,1\n"
                            "5022.5,1",
                1, {{T1, "NumberOfDrops", "0"}}},
        F25Case{"FractionalAndPaddedRecordNumbersAreDrops", kStations + "12.5,1\n 12 ,2\n\t3e0,3", 0,
                {{T1, "NumberOfDrops", "3"}, {T1, "DropData_1", "1"}, {T1, "DropData_2", "2"},
                 {T1, "DropData_3", "3"}}}
};

// Each instance is named by its case's name field. GoogleTest needs these names to be unique and
// made only of letters, digits and underscores, which every name in the table is.
INSTANTIATE_TEST_SUITE_P(
    Records, F25Test,
    ::testing::ValuesIn(kF25TestRecordsCases),
    [](const auto& info) { return std::string(info.param.name); });

// A line whose value the calibration computes from is not one number, whose record number
// is none, or which does not fit refuses the file naming that line, never the next one.
struct RefusalCase {
    const char* name;
    std::string text;
    std::size_t line;
    std::string cause;  // the refusal's cause after "line N: " starts with it
};

// Empty fixture for refusal cases.
class F25Refusal : public ::testing::TestWithParam<RefusalCase> {};

// NumSensors is 1, so a drop such as "1,700,5" carries a load and one deflection and is itself
// accepted. Only the line the case names may cause the refusal.
TEST_P(F25Refusal, NamesItsOwnLine) {
    const RefusalCase& c = GetParam();
    ConverterRunState state;
    state.Settings.NumSensors = 1;
    try {
        read(c.text, state);
        // Reached only when ReadText returned normally. ADD_FAILURE records the failure without
        // ending the test.
        ADD_FAILURE() << "converted";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.path(), "t/RUN.F25");
        const std::string expected = "line " + std::to_string(c.line) + ": " + c.cause;
        // A prefix comparison: only expected.size() characters of the cause are compared.
        // ARecordNumberBeyondAnyNumber therefore checks just the start of its 400-digit number,
        // and any longer cause passes as long as it begins with the case's text.
        EXPECT_EQ(e.cause().substr(0, expected.size()), expected) << e.cause();
    }
}

const RefusalCase kF25RefusalCases[] = {
    {"TheFirstPositionIsTheMarker", "5001,x\n5020,150,N0,N0", 2,
     "the X-axis distance of sensor 1 (field 3) \"N0\" is not one number"},
    {"PositionsWithoutTheMarker", "5020,150,0,203,305", 1,
     "the sensor positions from field 3 end without the \"N0\" marker that gives the sensor count"},
    {"ADiameterThatIsNoNumber", "5020,150,0,N0\n5021,abc,5,6,N0", 2,
     "the load plate diameter (field 2) \"abc\" is not one number"},
    // A sample count that is none refuses its own record, not the first sample after it.
    {"AHistoryBlockWithoutASampleCount", kStations + "1,700,5\n5185,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,x\n9,1,2", 4,
     "the sample count (field 17) \"x\" is not a whole number"},
    {"AHistoryBlockWhoseSampleCountIsGarbled", kStations + "1,700,5\n5185,,,,,,,,,,,,,,,,6O\n9,1,2\n9,2,3", 4,
     "the sample count (field 17) \"6O\" is not a whole number"},
    {"AHistoryBlockWhoseSampleCountIsLeftOut", kStations + "1,700,5\n5185,,,,,,,,,,,,,,,,,\n9,1,2", 4,
     "the sample count (field 17) \"\" is not a whole number"},
    {"AHistoryBlockCutBeforeItsSampleCount", kStations + "1,700,5\n5185,,,\n9,1,2", 4,
     "the drop-history record \"5185,,\" holds 3 fields, without the sample count (field 17), which the "
     "calibration computes from"},
    // A second block after the same drop would lose its samples or write over the first's.
    {"TwoHistoryBlocksAfterOneDrop",
     kStations + "1,700,5\n5185,,,,,,,,,,,,,,,,1\n9,1,2\n5185,,,,,,,,,,,,,,,,1\n9,3,4", 7,
     "the time-history sample DropHistoryData_1_1 is given a second time"},
    {"ARecordNumberThatIsNoNumber", kStations + "1,700,5\n12abc,2,3", 4, "the record number \"12abc\" is not one number"},
    {"ARecordNumberLeftOut", kStations + "1,700,5\n,2,3", 4, "the record number \"\" is not one number"},
    {"ARecordNumberBeyondAnyNumber", kStations + std::string(400, '1') + ",5\n2,6", 3, "the record number \"1111"},
    // Before the file has shown a record of the format such a line waits (a file of another
    // kind holds no F25 records); an F25 file whose first line is garbled is refused at it.
    {"AGarbledRecordNumberBeforeTheFirstRecord", "500O,FWDwin 2.1.3\n5002,F25,\"8002-123\"\n5010,0", 1,
     "the record number \"500O\" is not one number"},
    // A number among the format's record numbers that no record has is a garbled one, never
    // a drop.
    {"ARecordNumberNoRecordHas", kStations + "1,700,5\n5201.5,1", 4,
     "the record number \"5201.5\" names no record of the format"},
    {"ARecordNumberNoRecordHasBeforeTheFirstStation", "5010,0,,,,0,0,,2,,,0\n5999,1,2\n" + kStations, 2,
     "the record number \"5999\" names no record of the format"},
    // The position records and the sensor records give one sensor count; the record that
    // breaks it is named, also in a file without drops.
    {"PositionRecordsOfTwoCounts", "5020,150,0,200,N0\n5021,300,0,0,0,N0", 2,
     "the record of the Y-axis distances \"5021,300,0,0,0,N0\" gives the positions of 3 sensors where line 1 "
     "gives 2 sensors"},
    {"PositionsAgainstTheSensorRecords", "5020,150,0,200,N0\n5021,300,0,0,N0\n5201,S1,x,1,1\n5202,NA,x,1,1", 1,
     "the record of the X-axis distances \"5020,150,0,200,N0\" gives the positions of 2 sensors where the file's "
     "sensor records give 1 sensor"},
    {"PositionsAgainstTheSensorRecordsBeforeTheDrops",
     "5020,150,0,N0\n5201,S1,x,1,1\n5202,S2,x,1,1\n" + kStations + "1,700,5,6", 1,
     "the record of the X-axis distances \"5020,150,0,N0\" gives the positions of 1 sensor where the file's "
     "sensor records give 2 sensors"},
    {"TheFirstOfTwoBeforeTheFirstRecord", "5001,x\nx,y\n5003\n500O,z\n50O1,2\n5020,150,0,N0", 4,
     "the record number \"500O\" is not one number"},
};

// The instantiation prefix Records is reused. This is allowed because it is paired with a
// different test suite than the element cases.
INSTANTIATE_TEST_SUITE_P(Records, F25Refusal, ::testing::ValuesIn(kF25RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every field of every record the reader writes from, garbled in turn (its last digit made
// the letter O): a value the calibration computes from refuses the file naming the line and
// the value; a value only carried along is written as missing with one warning naming the
// line and the value, the rest of the file as it was; a text is written as it stands; a field
// the reader does not read changes nothing.
TEST(F25FieldReads, EveryFieldGoesThroughItsRead) {
    // A complete file whose fields cover every role in roles. The trailing comments give the
    // 1-based line numbers used as keys below. Unchanged, this file must convert with no warnings.
    // Its 5020 record lists three positions, 0, 200 and 300, so drops and history samples hold a
    // first value and three deflections.
    const std::vector<std::string> lines = {
        "5001,FWDwin 2.1.3",                        // 1
        "5002,F25,\"8002-123\"",                    // 2
        "5003,1",                                   // 3
        "5010,0,9,9,9,0,0,9,2,9,9,0",               // 4
        "5011,9,9,2003,3,5,14,7",                   // 5
        "5020,150,0,200,300,N0",                    // 6
        "5021,300,0,0,0,N0",                        // 7
        "5030,\"J. O'Brien 2\"",                    // 8
        "5031,\"I-95\",9,9,\"Flexible 1\"",         // 9
        "5032,\"Sec 1\"",                           // 10
        "5200,\"LC1234\",9,1.002,0.998",            // 11
        "5201,\"S1\",9,1.01,0.99",                  // 12
        "5202,\"S2\",9,1.02,0.98",                  // 13
        "5218,\"S3\",9,1.03,0.97",                  // 14
        "5303,9,1.5,2.5,N0",                        // 15: before any test location
        "5301,9",                                   // 16
        "5280,9,9,40.1,-75.2,12.5",                 // 17
        "5301,9,9,9,9,0.0,9,9,\"L1\",03,3,5,9,30",  // 18
        "5302,9,9,9,9,9,9,9,9,\"station 1\"",       // 19
        "5303,9,16.0,18.5,20.5",                    // 20
        "1,700,100,80,60",                          // 21
        "5185,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,3",     // 22
        "9,10,1,2,3",                               // 23
        "7901,9",                                   // 24
    };
    // Computed fields must refuse the file. Carried fields must warn exactly once and leave only
    // their keys missing or partly missing. Text fields are written as they stand, with no
    // warning.
    enum Read { Computed, Carried, Text };
    // What garbling one field is allowed to do.
    struct Role {
        Read read;
        std::string what;               // in the refusal or the warning
        // Empty for Computed roles, since a refused file writes nothing to compare.
        std::vector<std::string> keys{};  // what a carried value or a text may change ("section/key")
    };
    // Keys take the "section/key" form that OutputElements produces, as the lookup of "Test
    // Location 1/DropHistoryData_1_1" below shows.
    const std::string TL = "Test Location 1/";
    // Keyed by (line, field), both 1-based. A field absent from the map is one the reader does not
    // read: garbling it must leave every element as in the plain run and raise no warning.
    std::map<std::pair<std::size_t, std::size_t>, Role> roles = {
        {{1, 2}, {Text, "", {std::string(OPS) + "/SoftwareVersion"}}},
        {{2, 3}, {Text, "", {std::string(DI) + "/DeviceSerialNumber", std::string(DI) + "/DeviceModelNumber"}}},
        {{4, 2}, {Computed, "the temperature unit code (field 2)"}},
        {{4, 6}, {Computed, "the deflection unit code (field 6)"}},
        {{4, 7}, {Computed, "the sensor location unit code (field 7)"}},
        {{4, 9}, {Computed, "the station unit code (field 9)"}},
        {{4, 12}, {Computed, "the load unit code (field 12)"}},
        {{5, 7}, {Carried, "the end time (fields 7 and 8)", {std::string(OPS) + "/EndTime"}}},
        {{5, 8}, {Carried, "the end time (fields 7 and 8)", {std::string(OPS) + "/EndTime"}}},
        {{6, 2}, {Computed, "the load plate radius (field 2)"}},
        {{7, 2}, {Computed, "the load plate diameter (field 2)"}},
        {{8, 2}, {Text, "", {std::string(OPS) + "/OperatorName"}}},
        {{9, 2}, {Text, "", {"Location Identification/FacilityName"}}},
        {{9, 5}, {Text, "", {"Location Identification/PavementType"}}},
        {{10, 2}, {Text, "", {"Location Identification/SectionName"}}},
        {{11, 2}, {Text, "", {std::string(DI) + "/LoadCellSerialNumber"}}},
        {{11, 4}, {Computed, "the load cell record \"5200,\"LC1234\",9,1.00O,0.998\": its gain"}},
        {{11, 5}, {Computed, "the load cell record \"5200,\"LC1234\",9,1.002,0.99O\": its calibration factor"}},
        {{17, 4}, {Carried, "the latitude (field 4)", {TL + "GPSLocation"}}},
        {{17, 5}, {Carried, "the longitude (field 5)", {TL + "GPSLocation"}}},
        {{17, 6}, {Carried, "the altitude (field 6)", {TL + "GPSLocation"}}},
        {{18, 6}, {Carried, "the station (field 6)", {TL + "TestLocation"}}},
        {{18, 9}, {Text, "", {TL + "TestLane"}}},
        {{19, 10}, {Text, "", {TL + "TestComment"}}},
        {{21, 2}, {Computed, "as the load"}},
        {{22, 17}, {Computed, "the sample count (field 17)"}},
        {{23, 2}, {Computed, "as the first value of a time-history sample"}},
    };
    for (std::size_t f = 4; f <= 6; ++f) roles[{5, f}] = {Carried, "the end date (fields 4 to 6)", {std::string(OPS) + "/EndDate"}};
    for (std::size_t f = 3; f <= 6; ++f) {
        const std::string sensor = " of sensor " + std::to_string(f - 2) + " (field " + std::to_string(f) + ")";
        roles[{6, f}] = {Computed, "the X-axis distance" + sensor};
        roles[{7, f}] = {Computed, "the Y-axis distance" + sensor};
    }
    for (std::size_t line = 12; line <= 14; ++line) {
        roles[{line, 2}] = {Text, "", {std::string(DI) + "/SensorSerialNumbers"}};
        roles[{line, 4}] = {Computed, "its gain"};
        roles[{line, 5}] = {Computed, "its calibration factor"};
    }
    for (std::size_t f = 10; f <= 12; ++f)
        roles[{18, f}] = {Carried, "the station's date (fields 10 to 12)", {std::string(OPS) + "/StartDate"}};
    // The station's time is written twice, as the start time of the run and as the test time of
    // location 1, so both keys may change.
    for (std::size_t f = 13; f <= 14; ++f)
        roles[{18, f}] = {Carried, "the station's time (fields 13 and 14)", {std::string(OPS) + "/StartTime", TL + "TestTime"}};
    // Field 3 is the mid-depth temperature, field 4 the surface and field 5 the air. The output
    // lists them the other way round, as "20.1, 18.5, 16.0" in the position test shows.
    const char* const temperatures[] = {"the mid-depth", "the surface", "the air"};
    // Before the first test location no temperature is written, but the sensors the record
    // names are: a field that is neither a temperature nor the "N0" marker leaves them unknown.
    for (std::size_t f = 3; f <= 5; ++f)
        roles[{15, f}] = {Carried,
                          std::string(temperatures[f - 3]) + " temperature (field " + std::to_string(f) + ")",
                          {std::string(DC) + "/NumberOfTemperatureSensors", std::string(DC) + "/TemperatureSensorUse"}};
    for (std::size_t f = 3; f <= 5; ++f)
        roles[{20, f}] = {Carried,
                          std::string(temperatures[f - 3]) + " temperature (field " + std::to_string(f) + ")",
                          {TL + "TestTemperatures", std::string(DC) + "/NumberOfTemperatureSensors", std::string(DC) + "/TemperatureSensorUse"}};
    for (std::size_t f = 3; f <= 5; ++f) {
        roles[{21, f}] = {Computed, "as the deflection of sensor " + std::to_string(f - 2)};
        roles[{23, f}] = {Computed, "as the deflection of sensor " + std::to_string(f - 2)};
    }
    for (std::size_t line = 1; line <= lines.size(); ++line) roles[{line, 1}] = {Computed, "the record number"};

    // Lines end with CR LF, as field files do in the position test.
    auto join = [](const std::vector<std::string>& ls) {
        std::string t;
        for (const std::string& l : ls) t += l + "\r\n";
        return t;
    };
    // Flattens the written output into a map from "section/key" to value, so a garbled run can be
    // compared with the plain run key by key.
    auto elements = [](const calibdata::PDDXFile& p) { return OutputElements(PDDXOutput(p)); };
    ConverterRunState plainState;
    const std::map<std::string, std::string> plain = elements(*read(join(lines), plainState));
    ASSERT_TRUE(plainState.Warnings.empty());
    ASSERT_EQ(plain.at("Test Location 1/DropHistoryData_1_1"), "10, 1, 2, 3");

    // A role whose place is never garbled, such as a field past the end of its line or one without
    // a digit, stays in this set and fails the check at the end.
    std::set<std::pair<std::size_t, std::size_t>> unseen;  // every field the roles name is garbled
    for (const auto& [place, role] : roles) unseen.insert(place);
    for (std::size_t line = 1; line <= lines.size(); ++line) {
        std::vector<std::string> fields;
        // Splits on every comma with no quote handling. When find returns npos, substr takes the
        // rest of the line and the loop ends, so a trailing comma yields an empty last field.
        for (std::size_t at = 0;;) {
            const std::size_t comma = lines[line - 1].find(',', at);
            fields.push_back(lines[line - 1].substr(at, comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        for (std::size_t f = 1; f <= fields.size(); ++f) {
            // Only the last digit becomes the letter O, so "1.002" becomes "1.00O" and
            // "\"8002-123\"" becomes "\"8002-12O\"". A field with no digit, such as "x", is left
            // untouched and not tried.
            const std::size_t digit = fields[f - 1].find_last_of("0123456789");
            if (digit == std::string::npos) continue;
            std::string garbled = fields[f - 1];
            garbled[digit] = 'O';
            // Rebuilds only the edited line from its fields, with field f swapped for its garbled
            // form. The other lines stay as they were.
            std::vector<std::string> edited = lines;
            edited[line - 1].clear();
            for (std::size_t i = 1; i <= fields.size(); ++i)
                edited[line - 1] += (i > 1 ? "," : "") + (i == f ? garbled : fields[i - 1]);
            SCOPED_TRACE("line " + std::to_string(line) + ", field " + std::to_string(f) + ": " + edited[line - 1]);
            unseen.erase({line, f});
            const auto role = roles.find({line, f});
            ConverterRunState state;
            std::unique_ptr<calibdata::PDDXFile> p;
            // A refusal is legal only for a Computed role; anything else ends this field's check
            // with an ASSERT.
            try {
                p = read(join(edited), state);
            } catch (const ConversionError& e) {
                ASSERT_TRUE(role != roles.end() && role->second.read == Computed) << "refused: " << e.cause();
                // rfind from position 0 is a starts-with test: the cause must begin with "line N:
                // " for the edited line.
                EXPECT_EQ(e.cause().rfind("line " + std::to_string(line) + ": ", 0), 0u) << e.cause();
                EXPECT_NE(e.cause().find(role->second.what), std::string::npos) << e.cause();
                // The garbled value must appear quoted in the cause, trimmed of spaces and tabs,
                // so the message shows exactly what was read.
                EXPECT_NE(e.cause().find("\"" + std::string(plat::TrimSpacesAndTabs(garbled)) + "\""), std::string::npos)
                    << e.cause();
                // A refused file has no output, so the element and warning checks are skipped.
                continue;
            }
            // The file converted, so the field must not have been a computed one.
            ASSERT_TRUE(role == roles.end() || role->second.read != Computed) << "converted";
            const std::map<std::string, std::string> got = elements(*p);
            const std::vector<std::string> noKeys;
            // With no role, no key may change at all.
            const std::vector<std::string>& mayChange = role == roles.end() ? noKeys : role->second.keys;
            // Only keys of the plain run are checked. A key that is missing after garbling
            // compares as empty.
            for (const auto& [key, value] : plain) {
                const std::string now = got.count(key) ? got.at(key) : "";
                // A Text role's own keys are not compared, since the garbled text is written as it
                // stands.
                if (std::find(mayChange.begin(), mayChange.end(), key) == mayChange.end()) {
                    EXPECT_EQ(now, value) << key;
                } else if (role->second.read == Carried) {
                    // Missing, whole or item by item.
                    const std::size_t items = std::count(value.begin(), value.end(), ',');
                    EXPECT_TRUE(now.empty() || (static_cast<std::size_t>(std::count(now.begin(), now.end(), ',')) == items &&
                                                now.find('O') == std::string::npos))
                        << key << " = " << now;
                }
            }
            // Each carried field gives exactly one warning, beginning with the path, the line and
            // the role's description, then the quoted value.
            if (role != roles.end() && role->second.read == Carried) {
                ASSERT_EQ(state.Warnings.size(), 1u) << testing::PrintToString(state.Warnings);
                EXPECT_EQ(state.Warnings[0].rfind("t/RUN.F25: line " + std::to_string(line) + ": " + role->second.what +
                                                      " \"",
                                                  0),
                          0u)
                    << state.Warnings[0];
            } else {
                // Text fields and unread fields warn nothing.
                EXPECT_TRUE(state.Warnings.empty()) << testing::PrintToString(state.Warnings);
            }
        }
    }
    EXPECT_TRUE(unseen.empty()) << "fields named but not garbled: " << unseen.size();
}

// Field files write a station's GPS record just before its station record: 5280, 5301, 5302,
// 5303, drops, station after station. Some write it right after its 5301. Every location
// gets its own position either way.
TEST(F25, EveryTestLocationGetsItsOwnPosition) {
    // The 5020 record lists positions 0 and 200, so each drop line "1,700,100,80" is a load and
    // two deflections.
    const std::string header = "5001,FWDwin 2.1.3\r\n5010,0,a,b,c,0,0,d,2,e,f,0\r\n5020,150,0,200,N0\r\n";
    // A station in the field order, with its position first.
    auto station = [](const std::string& gps, const std::string& chainage, const std::string& drops) {
        std::string s;
        // An empty gps string writes no 5280 record, giving a station with no position.
        if (!gps.empty()) s += "5280,x,x," + gps + "\r\n";
        s += "5301,x,x,x,x," + chainage + ",x,x,\"L1\",26,12,14,9,30\r\n";
        // A comment and three temperatures follow each station, and then its drops, if any.
        s += "5302,x,x,x,x,x,x,x,x,\"dry\"\r\n5303,x,16.0,18.5,20.1\r\n" + drops;
        return s;
    };
    const std::string drops = "1,700,100,80\r\n2,710,101,81\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> positions;  // GPSLocation of Test Location 1, 2, ...
    } cases[] = {
        {"FieldOrder",
         header + station("40.0,-75.0,10.0", "0", "") + station("40.1,-75.1,11.0", "10", drops) +
             station("40.2,-75.2,12.0", "20", drops) + station("40.3,-75.3,13.0", "30", drops),
         {"40.1, -75.1, 11.0", "40.2, -75.2, 12.0", "40.3, -75.3, 13.0"}},
        {"PositionRightAfterItsStation",
         header + "5301,first\r\n5301,x,x,x,x,10\r\n5280,x,x,1,2,3\r\n" + drops +
             "5301,x,x,x,x,20\r\n5280,x,x,4,5,6\r\n" + drops,
         {"1, 2, 3", "4, 5, 6"}},
        {"AStationWithoutAPositionTakesNoneFromItsNeighbours",
         header + station("9,9,9", "0", "") + station("", "10", drops) + station("40.2,-75.2,12.0", "20", drops) +
             station("", "30", drops),
         {"", "40.2, -75.2, 12.0", ""}},
        {"AStationWithoutDropsKeepsItsOwnPosition",
         header + station("", "0", "") + station("1,1,1", "10", "") + station("2,2,2", "20", drops),
         {"1, 1, 1", "2, 2, 2"}},
        {"APositionAfterHistorySamplesWaitsForTheNextStation",
         header + station("", "0", "") + station("1,1,1", "10", drops + "5185,,,,,,,,,,,,,,,,2\r\n9,1,2,3\r\n") +
             station("2,2,2", "20", drops),
         {"1, 1, 1", "2, 2, 2"}},
        {"APositionAtTheEndBelongsToNoLocation", header + station("", "0", "") + station("1,1,1", "10", drops) +
                                                     "5280,x,x,2,2,2\r\n",
         {"1, 1, 1"}},
    };
    // The first 5301 in a file opens no test location, so in FieldOrder the 40.0 position is never
    // written and three locations remain. In AStationWithoutAPositionTakesNoneFromItsNeighbours,
    // locations 1 and 3 stay empty rather than take a neighbouring position.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConverterRunState state;
        auto p = read(c.text, state);
        // The location count must match the expected positions, so a GPS record after the last
        // station cannot open a location of its own.
        const std::string count = p->Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].Value();
        ASSERT_EQ(count, std::to_string(c.positions.size())) << c.name;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            calibdata::PDDXSection& loc = p->Sections()["Test Location " + std::to_string(i + 1)];
            EXPECT_EQ(loc.Elements()["GPSLocation"].Value(), c.positions[i]) << c.name << ", location " << i + 1;
        }
        // In field order each 5280 comes before its own 5301. This checks that the 5301, 5302,
        // 5303 and drops of the "20" station still land together in location 2.
        if (std::string(c.name) == "FieldOrder") {
            // The other station records stay with their own station.
            calibdata::PDDXSection& second = p->Sections()["Test Location 2"];
            EXPECT_EQ(second.Elements()["TestLocation"].Value(), "20, 0, 0");
            EXPECT_EQ(second.Elements()["TestComment"].Value(), "dry");
            // Fields 16.0, 18.5 and 20.1 come out in reverse, air first.
            EXPECT_EQ(second.Elements()["TestTemperatures"].Value(), "20.1, 18.5, 16.0");
            EXPECT_EQ(second.Elements()["DropData_2"].Value(), "710, 101, 81");
        }
    }
}

// ".F25" is replaced by ".DDX" only in upper case, wherever it occurs in the path, so
// "a.F25/b.F25" becomes "a.DDX/b.DDX" and "t/run.f25" stays as it is. DeviceDesignationName is
// written even for a file holding only a 5001 record.
TEST(F25, FileNameReplacesTheExtensionOnlyInItsOwnCase) {
    struct Case {
        std::string path, fileName;
    } cases[] = {{"t/RUN.F25", "t/RUN.DDX"}, {"t/run.f25", "t/run.f25"}, {"a.F25/b.F25", "a.DDX/b.DDX"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ConverterRunState state;
        auto p = read("5001,x", state, c.path);
        EXPECT_EQ(p->Sections()["Operations Information"].Elements()["FileName"].Value(), c.fileName);
        EXPECT_EQ(p->Sections()["Device Information"].Elements()["DeviceDesignationName"].Value(), "Dynatest FWD");
    }
}

TEST(F25, ALineOfMoreThan40FieldsIsAReaderErrorNamingTheLine) {
    ConverterRunState state;
    std::string line = "1";
    for (int i = 0; i < 40; ++i) line += ",x";
    try {
        read("5001,x\r\n" + line + "\r\n", state, "d/big.F25");
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.path(), "d/big.F25");
        EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
    }
    std::string forty = "1";
    for (int i = 0; i < 39; ++i) forty += ",x";
    EXPECT_NO_THROW(read(forty, state));
}

// full holds 40 fields: the record number, the load 700 and 38 values. Asking for 39 deflections
// reaches past the line and is refused, while 38 fits exactly.
TEST(F25, ASensorCountBeyondALinesFieldsIsAReaderError) {
    ConverterRunState state;
    std::string full = "1,700";
    for (int i = 0; i < 38; ++i) full += ",1";
    state.Settings.NumSensors = 39;
    EXPECT_THROW(read(kStations + full, state), ConversionError);
    state.Settings.NumSensors = 38;
    EXPECT_NO_THROW(read(kStations + full, state));
}

// With NumSensors 0 each "1,2" line is a drop carrying only a load. The 32768 drops are one more
// than 32767, the largest std::int16_t, and must be refused.
TEST(F25, DropCountPastTheCounterRangeIsAReaderError) {
    ConverterRunState state;
    state.Settings.NumSensors = 0;
    std::string text = kStations;
    for (int i = 0; i < 32768; ++i) text += "1,2\n";
    EXPECT_THROW(read(text, state), ConversionError);
}

// The first file sets metric units and holds a drop history; the second has neither a 5010 nor a
// 5185 record. Output from a reader that read the first file must equal output from a fresh
// reader, so nothing from the first file may reach the second.
TEST(F25, AFileConvertedAfterAnotherGivesWhatItGivesFirst) {
    const std::string first = "5010,0,,,,0,0,,2,,,0\n" + kStations + "1,1,2\n5185,,,,,,,,,,,,,,,,1\n9,1,2\n";
    const std::string second = "5301,a\n1,5\n5301,x,x,x,x,9\n2,6,1\n3,7,2\n";
    ConverterRunState alone;
    alone.Settings.NumSensors = 1;
    // Reference output from a reader that has seen no other file.
    const std::string expected = PDDXOutput(*read(second, alone));

    // One reader object for both files, as a batch would if it kept one.
    ConverterRunState batch;
    batch.Settings.NumSensors = 1;
    F25Reader reader;
    calibdata::PDDXFile a(VelkornPDDXSchema()), b(VelkornPDDXSchema());
    reader.ReadText(first, "t/RUN.F25", a, batch);
    // Confirms the first file really changed the reader's unit setting before the second file is
    // read.
    EXPECT_TRUE(reader.MetricUnits());
    reader.ReadText(second, "t/RUN.F25", b, batch);
    EXPECT_EQ(PDDXOutput(b), expected);
}

// The 5020 record replaces the 7 with 4, from positions 0, 1, 2 and 3. The next file has no
// geometry, so it uses the 4 left in the state: "1,9,1,2,3,4,5,6" keeps the load 9 and four
// deflections, and 5 and 6 are dropped.
TEST(F25, TheSensorCountCarriesOverOnlyWithoutGeometry) {
    ConverterRunState state;
    state.Settings.NumSensors = 7;
    read("5020,150,0,1,2,3,N0", state);
    EXPECT_EQ(state.Settings.NumSensors, 4);
    auto p = read(kStations + "1,9,1,2,3,4,5,6", state);
    EXPECT_EQ(p->Sections()["Test Location 1"].Elements()["DropData_1"].Value(), "9, 1, 2, 3, 4");
}

// SKM_TEST_DATA_DIR names the test data folder. The stored run must give two test locations and
// three sensors, and a path that does not exist must throw.
TEST(F25, ReadF25ReadsAFileFromDisk) {
    ConverterRunState state;
    calibdata::PDDXFile p(VelkornPDDXSchema());
    const std::string path = std::string(SKM_TEST_DATA_DIR) + "/converter/Run1.F25";
    ReadF25(path, p, state);
    EXPECT_EQ(p.Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].Value(), "2");
    EXPECT_EQ(state.Settings.NumSensors, 3);
    calibdata::PDDXFile q(VelkornPDDXSchema());
    EXPECT_ANY_THROW(ReadF25(path + ".missing", q, state));
}

// The year, month and day fields as they appear in a record.
struct DateCase {
    std::string y, m, d, text;  // text empty: no calendar date, refused
};

// A date is a calendar date or none: a month or day beyond its range is never carried into
// another date (13/45 of 2024 is no 14 February 2025).
TEST(F25Dates, TwoDigitYearsAndCarries) {
    // Two-digit years 00 to 29 read as 20xx and 30 to 99 as 19xx, so "29" gives 2029 and "30"
    // gives 1930. 29 February is accepted in 2004 but not 2003. Spaces around fields are trimmed.
    // A year of 40000, a fraction, a sign or a blank field throws rd::LineError.
    const DateCase cases[] = {
        {"2003", "3", "5", "05-Mar-2003"}, {"03", "3", "5", "05-Mar-2003"},   {"29", "1", "1", "01-Jan-2029"},
        {"30", "1", "1", "01-Jan-1930"},   {"99", "12", "31", "31-Dec-1999"}, {"2004", "2", "29", "29-Feb-2004"},
        {" 2004 ", " 7 ", "4", "04-Jul-2004"},
        {"2004", "13", "1", ""},  {"2024", "13", "45", ""}, {"2004", "2", "30", ""}, {"2003", "2", "29", ""},
        {"2004", "1", "0", ""},   {"2004", "0", "1", ""},   {"2004", "4", "31", ""}, {"x", "1", "1", ""},
        {"2004", "", "1", ""},    {"40000", "1", "1", ""},  {"2004.0", "1", "1", ""}, {"-2004", "1", "1", ""},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.y + "-" + c.m + "-" + c.d);
        if (c.text.empty())
            EXPECT_THROW(f25::DateText(c.y, c.m, c.d), rd::LineError);
        else
            EXPECT_EQ(f25::DateText(c.y, c.m, c.d), c.text);
    }
}

// Hours run from 0 to 23 and minutes from 0 to 59, with leading zeros and surrounding spaces
// allowed, and seconds always written as 00. "24:00", a fraction, a sign, a letter or a blank
// field throws rd::LineError.
TEST(F25Times, AClockTimeOrNone) {
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"9", "5"}, "09:05:00"}, {{" 23", "59 "}, "23:59:00"}, {{"0", "0"}, "00:00:00"}, {{"007", "08"}, "07:08:00"},
        {{"24", "00"}, nullptr},  {{"27", "75"}, nullptr},      {{"10", "60"}, nullptr}, {{"x", ""}, nullptr},
        {{"1O", "30"}, nullptr},  {{"9.5", "0"}, nullptr},      {{"", ""}, nullptr},     {{"-1", "5"}, nullptr},
    };
    for (const auto& [parts, text] : cases) {
        SCOPED_TRACE(std::string(parts.first) + ":" + parts.second);
        if (text)
            EXPECT_EQ(f25::TimeText(parts.first, parts.second), text);
        else
            EXPECT_THROW(f25::TimeText(parts.first, parts.second), rd::LineError);
    }
}

// RecordNumber gives a double or nothing. Surrounding spaces and tabs are trimmed, and fractions
// and exponents are accepted, so "5.301e3" is 5301. An inner space, trailing letters, a second
// point, an empty field or a 400-digit run gives nullopt.
TEST(F25RecordNumbers, AreOneNumber) {
    const std::pair<std::string, std::optional<double>> cases[] = {
        {"5301", 5301},          {" 5301", 5301},         {"\t5301 ", 5301},          {"5022.5", 5022.5},
        {"1", 1},                {"0.067", 0.067},        {"5.301e3", 5301},          {"53 01", std::nullopt},
        {"12abc", std::nullopt}, {"", std::nullopt},      {"abc", std::nullopt},      {"530O", std::nullopt},
        {"1.5.1", std::nullopt}, {std::string(400, '1'), std::nullopt},
    };
    for (const auto& [field, number] : cases) EXPECT_EQ(f25::RecordNumber(field), number) << field;
}

}  // namespace
