#include "converter/readers/F25Reader.h"

#include "calibdata/PDDXModel.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velkorn;

namespace {

struct Expect {
    std::string section;
    std::string key;
    std::string value;
};

struct F25Case {
    const char* name;
    std::string text;  // lines joined by "\n" (CR LF in some cases)
    std::int16_t sensorsBefore;
    std::vector<Expect> expected;
    std::vector<std::string> absentSections = {};
    std::int16_t sensorsAfter = -1;  // -1: not checked
};

std::unique_ptr<calibdata::PDDXFile> read(const std::string& text, ConverterRunState& state,
                                          const std::string& path = "t/RUN.F25") {
    auto p = std::make_unique<calibdata::PDDXFile>(VelkornPDDXSchema());
    F25Reader().ReadText(text, path, *p, state);
    return p;
}

class F25Test : public ::testing::TestWithParam<F25Case> {};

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
    for (const std::string& s : c.absentSections) EXPECT_FALSE(p->Sections().Contains(s)) << s;
    if (c.sensorsAfter >= 0) {
        EXPECT_EQ(state.Settings.NumSensors, c.sensorsAfter);
    }
}

const std::string U = "Units", DC = "Device Configuration", DI = "Device Information", CAL = "Device Calibration",
                  OPS = "Operations Information", DD = "Deflection Data", T1 = "Test Location 1",
                  T2 = "Test Location 2";

// A header and two stations (the first 5301 is skipped), used by the station cases.
const std::string kStations = "5301,skipped\n5301,x,x,x,x,0.0,x,x,\"L1\",03,3,5,9,30\n";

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
        F25Case{"UnitsFieldsTrimmedAndUnknownCodesIgnored", "5010, 1 ,,,,7,9,,4", 0,
                {{U, "TemperatureUnits", "Fahrenheit"}, {U, "DeflectionUnits", ""},
                 {U, "SensorsLocationUnits", ""}, {U, "TestLocationUnits", "inch, inch ,inch"}}},
        F25Case{"UnitsCode7", "5010,,,,,,,,7", 0, {{U, "TestLocationUnits", "mile, inch, inch"}}},
        F25Case{"UnitsLaterRecordReplaces", "5010,,,,,,,,7\n5010,,,,,,,,2", 0,
                {{U, "TestLocationUnits", "meter, meter, millimeter"}}},
        F25Case{"UnitsCode9", "5010,,,,,,,,9", 0, {{U, "TestLocationUnits", "mile-feet, inch, inch"}}},
        F25Case{"UnitsCode8", "5010,,,,,,,,8", 0, {{U, "TestLocationUnits", "mile, inch, inch"}}},
        F25Case{"UnitsCode6", "5010,,,,,,,,6", 0, {{U, "TestLocationUnits", "yard, inch, inch"}}},
        F25Case{"GeometryX", "5020, 150 ,0, 203,305,N0,999", 7,
                {{DC, "LoadPlateRadius", "150"}, {DC, "NumberOfDeflectionSensors", "3"},
                 {DC, "DeflectionSensorXAxisDistances", "0, 203, 305"}},
                {}, 3},
        F25Case{"GeometryLowerCaseMarker", "5020,150,0,203,n0", 7,
                {{DC, "NumberOfDeflectionSensors", "2"}, {DC, "DeflectionSensorXAxisDistances", "0, 203"}}, {}, 2},
        F25Case{"GeometryMarkerInField3IsStillTheFirstDistance", "5020,150,N0,N0", 7,
                {{DC, "NumberOfDeflectionSensors", "1"}, {DC, "DeflectionSensorXAxisDistances", "N0"}}, {}, 1},
        F25Case{"GeometryWithoutMarkerSetsOnlyTheRadius", "5020,150,0,203,305", 7,
                {{DC, "LoadPlateRadius", "150"}, {DC, "NumberOfDeflectionSensors", "0"},
                 {DC, "DeflectionSensorXAxisDistances", ""}},
                {}, 7},
        F25Case{"GeometryDiameterHalved", "5020,150,0,N0\n5021,301,0,0,n0", 0,
                {{DC, "LoadPlateRadius", "150.5"}, {DC, "DeflectionSensorYAxisDistances", "0, 0"},
                 {DC, "NumberOfDeflectionSensors", "2"}},
                {}, 2},
        F25Case{"GeometryZeroDiameterKeepsTheRadius", "5020,150,0,N0\n5021,0,5,N0", 0,
                {{DC, "LoadPlateRadius", "150"}, {DC, "DeflectionSensorYAxisDistances", "5"}}},
        F25Case{"GeometryDiameterNotANumberAbandons", "5020,150,0,N0\n5021,abc,5,6,N0", 0,
                {{DC, "LoadPlateRadius", "150"}, {DC, "DeflectionSensorYAxisDistances", ""},
                 {DC, "NumberOfDeflectionSensors", "1"}}},
        F25Case{"Sensors",
                "5200,\"LC1\",x,1.002,0.998\n5201,\"'S1'\",x,1.01,0.99\n5202,NA,x,9,9\n5205,S2 ,x,1.02,0.98\n"
                "5218,\"S3\",x, 1.03,0.97",
                0,
                {{DI, "LoadCellSerialNumber", "LC1"}, {CAL, "LoadCellCalibrationCenterGain", "1.002"},
                 {CAL, "LoadCellCalibrationFactor", "0.998"}, {DI, "SensorSerialNumbers", "S1, S2, S3"},
                 {CAL, "SensorCalibrationCenterGain", "1.01, 1.02, 1.03"},
                 {CAL, "SensorReferenceCalibrationFactor", "0.99, 0.98, 0.97"}}},
        F25Case{"SensorNAStartsNothing", "5201,S1,x,1,2\n5201,\"NA\",x,3,4\n5202,\"NA\",x,5,6", 0,
                {{DI, "SensorSerialNumbers", "S1"}, {CAL, "SensorCalibrationCenterGain", "1"},
                 {CAL, "SensorReferenceCalibrationFactor", "2"}}},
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
        F25Case{"OnlyTheFirstStationGivesNoTestLocation", "5301,x,x,x,x,0.0\n1,700,100\n5303,x,1,2,3", 1,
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
                 {"Test Location 3", "TestTime", "25:61:00"}}},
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
        F25Case{"HistoryHeaderWithoutASampleCountIsIgnored",
                kStations + "5185,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,x\n1,700,5", 1,
                {{T1, "DropHistoryType", ""}, {T1, "DropData_1", "700, 5"}}},
        F25Case{"IgnoredRecordNumbers",
                kStations + "5003,1\n5022,1\n5029,1\n5041,1\n5044,1\n5281,1\n7655,1\n7656,1\n7901,1\n7904,1\n"
                            "5022.5,1",
                1, {{T1, "NumberOfDrops", "0"}}},
        F25Case{"ARecordNumberBeyondAnyNumberEndsItsRecord", kStations + std::string(400, '1') + ",5\n2,6", 0,
                {{T1, "NumberOfDrops", "1"}, {T1, "DropData_1", "6"}}},
        F25Case{"FractionalAndOddRecordNumbersAreDrops", kStations + "5201.5,1\n12abc,2\nabc,3", 0,
                {{T1, "NumberOfDrops", "3"}, {T1, "DropData_1", "1"}, {T1, "DropData_2", "2"},
                 {T1, "DropData_3", "3"}}}
};

INSTANTIATE_TEST_SUITE_P(
    Records, F25Test,
    ::testing::ValuesIn(kF25TestRecordsCases),
    [](const auto& info) { return std::string(info.param.name); });

// Field files write a station's GPS record just before its station record: 5280, 5301, 5302,
// 5303, drops, station after station. Some write it right after its 5301. Every location
// gets its own position either way.
TEST(F25, EveryTestLocationGetsItsOwnPosition) {
    const std::string header = "5001,FWDwin 2.1.3\r\n5010,0,a,b,c,0,0,d,2,e,f,0\r\n5020,150,0,200,N0\r\n";
    // A station in the field order, with its position first.
    auto station = [](const std::string& gps, const std::string& chainage, const std::string& drops) {
        std::string s;
        if (!gps.empty()) s += "5280,x,x," + gps + "\r\n";
        s += "5301,x,x,x,x," + chainage + ",x,x,\"L1\",26,12,14,9,30\r\n";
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
         header + station("", "0", "") + station("1,1,1", "10", drops + "5185,,,,,,,,,,,,,,,,2\r\n9,1,2\r\n") +
             station("2,2,2", "20", drops),
         {"1, 1, 1", "2, 2, 2"}},
        {"APositionAtTheEndBelongsToNoLocation", header + station("", "0", "") + station("1,1,1", "10", drops) +
                                                     "5280,x,x,2,2,2\r\n",
         {"1, 1, 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConverterRunState state;
        auto p = read(c.text, state);
        const std::string count = p->Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].Value();
        ASSERT_EQ(count, std::to_string(c.positions.size())) << c.name;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            calibdata::PDDXSection& loc = p->Sections()["Test Location " + std::to_string(i + 1)];
            EXPECT_EQ(loc.Elements()["GPSLocation"].Value(), c.positions[i]) << c.name << ", location " << i + 1;
        }
        if (std::string(c.name) == "FieldOrder") {
            // The other station records stay with their own station.
            calibdata::PDDXSection& second = p->Sections()["Test Location 2"];
            EXPECT_EQ(second.Elements()["TestLocation"].Value(), "20, 0, 0");
            EXPECT_EQ(second.Elements()["TestComment"].Value(), "dry");
            EXPECT_EQ(second.Elements()["TestTemperatures"].Value(), "20.1, 18.5, 16.0");
            EXPECT_EQ(second.Elements()["DropData_2"].Value(), "710, 101, 81");
        }
    }
}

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

TEST(F25, ASensorCountBeyondALinesFieldsIsAReaderError) {
    ConverterRunState state;
    std::string full = "1,700";
    for (int i = 0; i < 38; ++i) full += ",1";
    state.Settings.NumSensors = 39;
    EXPECT_THROW(read(kStations + full, state), ConversionError);
    state.Settings.NumSensors = 38;
    EXPECT_NO_THROW(read(kStations + full, state));
}

TEST(F25, DropCountPastTheCounterRangeIsAReaderError) {
    ConverterRunState state;
    state.Settings.NumSensors = 0;
    std::string text = kStations;
    for (int i = 0; i < 32768; ++i) text += "1,2\n";
    EXPECT_THROW(read(text, state), ConversionError);
}

TEST(F25, AFileConvertedAfterAnotherGivesWhatItGivesFirst) {
    const std::string first = "5010,0,,,,0,0,,2,,,0\n" + kStations + "1,1,2\n5185,,,,,,,,,,,,,,,,1\n9,1\n";
    const std::string second = "5301,a\n1,5\n5301,x,x,x,x,9\n2,6,1\n3,7,2\n";
    ConverterRunState alone;
    alone.Settings.NumSensors = 1;
    const std::string expected = PDDXOutput(*read(second, alone));

    // One reader object for both files, as a batch would if it kept one.
    ConverterRunState batch;
    batch.Settings.NumSensors = 1;
    F25Reader reader;
    calibdata::PDDXFile a(VelkornPDDXSchema()), b(VelkornPDDXSchema());
    reader.ReadText(first, "t/RUN.F25", a, batch);
    EXPECT_TRUE(reader.MetricUnits);
    reader.ReadText(second, "t/RUN.F25", b, batch);
    EXPECT_EQ(PDDXOutput(b), expected);
}

TEST(F25, TheSensorCountCarriesOverOnlyWithoutGeometry) {
    ConverterRunState state;
    state.Settings.NumSensors = 7;
    read("5020,150,0,1,2,3,N0", state);
    EXPECT_EQ(state.Settings.NumSensors, 4);
    auto p = read(kStations + "1,9,1,2,3,4,5,6", state);
    EXPECT_EQ(p->Sections()["Test Location 1"].Elements()["DropData_1"].Value(), "9, 1, 2, 3, 4");
}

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

struct DateCase {
    std::string y, m, d, text;
};

TEST(F25Dates, TwoDigitYearsAndCarries) {
    const DateCase cases[] = {
        {"2003", "3", "5", "05-Mar-2003"}, {"03", "3", "5", "05-Mar-2003"},   {"29", "1", "1", "01-Jan-2029"},
        {"30", "1", "1", "01-Jan-1930"},   {"99", "12", "31", "31-Dec-1999"}, {"2004", "13", "1", "01-Jan-2005"},
        {"2004", "2", "30", "01-Mar-2004"}, {"2003", "2", "29", "01-Mar-2003"}, {"2004", "1", "0", "31-Dec-2003"},
        {"2004", "0", "1", "01-Dec-2003"}, {" 2004 ", " 7 ", "4", "04-Jul-2004"},
    };
    for (const DateCase& c : cases) EXPECT_EQ(f25::DateText(c.y, c.m, c.d), c.text) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_ANY_THROW(f25::DateText("x", "1", "1"));
    EXPECT_ANY_THROW(f25::DateText("2004", "", "1"));
    EXPECT_ANY_THROW(f25::DateText("40000", "1", "1"));
}

TEST(F25Times, TwoDigitsOrTheTextUnchanged) {
    EXPECT_EQ(f25::TimeText("9", "5"), "09:05:00");
    EXPECT_EQ(f25::TimeText(" 23", "59 "), "23:59:00");
    EXPECT_EQ(f25::TimeText("24", "00"), "24:00:00");
    EXPECT_EQ(f25::TimeText("x", ""), "x::00");
}

TEST(F25RecordNumbers, ReadLikeANumberAtTheStart) {
    EXPECT_EQ(f25::RecordNumber("5301"), 5301);
    EXPECT_EQ(f25::RecordNumber(" 5301"), 5301);
    EXPECT_EQ(f25::RecordNumber("53 01"), 5301);
    EXPECT_EQ(f25::RecordNumber("5022.5"), 5022.5);
    EXPECT_EQ(f25::RecordNumber("12abc"), 12);
    EXPECT_EQ(f25::RecordNumber(""), 0);
    EXPECT_EQ(f25::RecordNumber("abc"), 0);
}

}  // namespace
