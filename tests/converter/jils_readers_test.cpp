#include "converter/readers/JilsReaders.h"

#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

#include <optional>

using namespace velkorn;
using namespace readertest;

namespace {

constexpr int kDat = 6, kPar = 7, kCfg = 10;

// Six extended drop lines of three sensors at the locations 1, 1, 1, 2, 2, 1.
std::string extendedDrops() {
    std::string s;
    int n = 0;
    for (int loc : {1, 1, 1, 2, 2, 1}) {
        ++n;
        s += std::to_string(loc) + " WB " + std::to_string(loc) + ".5 x 9." + std::to_string(n) + " 1 2 3 7" +
             std::to_string(n) + "\n";
    }
    return s;
}

class JilsCases : public ::testing::TestWithParam<Case> {};
TEST_P(JilsCases, Elements) { CheckCase(GetParam()); }

const Case kJilsCasesDatCases[] = {
        Case{"BasicLayoutOneLocationForEveryDrop", kDat,
             "FWD\nSensors: a b c\nTemp: 70\n9.1 1 2 3\n9.2 4 5 6\n12 7 8 9\n", 3,
             {{DD, "NumberOfTestLocations", "1"}, {T1, "NumberOfDrops", "3"}, {T1, "DropData_1", "9100, 1, 2, 3"},
              {T1, "DropData_2", "9200, 4, 5, 6"}, {T1, "DropData_3", "12000, 7, 8, 9"}, {T1, "TestTemperatures", "70"},
              {T1, "DropHistoryType", "load and deflections"}, {DC, "NumberOfTemperatureSensors", "1"},
              {DC, "TemperatureSensorUse", "air"}, {DC, "LoadPlateRadius", "6"},
              {DC, "DeflectionSensorXAxisDistances", "0, 8, 12"}, {DI, "SensorSerialNumbers", "a, b, c"}},
             {T2},
             3},
        Case{"ExtendedLocationNumbersOpenLocationsInTurn", kDat, "FWD\nTemp: 70\n" + extendedDrops(), 3,
             {{DD, "NumberOfTestLocations", "3"}, {T1, "NumberOfDrops", "3"}, {T2, "NumberOfDrops", "2"},
              {T3, "NumberOfDrops", "1"}, {T1, "DropHistoryType", "load and deflections"}, {T2, "DropHistoryType", ""},
              {T3, "DropHistoryType", ""}, {T1, "TestTemperatures", "70, 73"}, {T3, "TestTemperatures", "70, 76"},
              {T2, "TestLocation", "2.5, 0, 0"}, {T2, "TestLane", "WB"}, {T3, "DropData_1", "9600, 1, 2, 3"},
              {DC, "NumberOfTemperatureSensors", "2"}, {DC, "TemperatureSensorUse", "air, surface"}}},
        // A line of nine fields makes the file extended: its drop lines then carry the
        // location, lane, station, an unread field, the load and the seven deflections.
        Case{"EightFieldsAreBasicAndNineExtendedWithSevenSensors", kDat,
             "FWD\n1 2 3 4 5 6 7 8 9 10 11 12 70\n", 7,
             {{T1, "DropData_1", "5000, 6, 7, 8, 9, 10, 11, 12"}}},
        Case{"EightFieldsAloneAreBasicWithSevenSensors", kDat, "FWD\n1 2 3 4 5 6 7 8\n", 7,
             {{T1, "DropData_1", "1000, 2, 3, 4, 5, 6, 7, 8"}}},
        // The file's own "Sensors:" line decides the layout, not the count in force before it.
        Case{"TheFilesOwnSensorCountDecidesBasic", kDat,
             "FWD\nSensors: 1 2 3 4 5 6 7\n9.012 15.10 11.20 8.30 6.40 4.50 3.60 2.70\n", 0,
             {{DD, "NumberOfTestLocations", "1"}, {T1, "DropData_1", "9012, 15.10, 11.20, 8.30, 6.40, 4.50, 3.60, 2.70"}},
             {T2},
             7},
        Case{"TheFilesOwnSensorCountDecidesExtended", kDat, "FWD\nSensors: a b\n1 L 1.5 x 9 1 2 70\n", 9,
             {{T1, "TestLane", "L"}, {T1, "DropData_1", "9000, 1, 2"}}, {}, 2},
        Case{"WithoutASensorsLineMoreFieldsThanTheCountInForceAreExtended", kDat, "FWD\n1 2 3 4 9 8\n", 1,
             {{T1, "TestLane", "2"}, {T1, "TestLocation", "3, 0, 0"}, {T1, "TestTemperatures", ", "},
              {T1, "DropData_1", "9000, 8"}}},
        Case{"TheCompletionTimeTextMakesItExtendedEvenInTheFirstLine", kDat,
             "Drop Sequence Completed Time: 10:42\nDrop Sequence Completed Time: 10:50\n4 L1 7.25 x 9 1\n", 1,
             {{DI, "DeviceDesignationName", "Drop Sequence Completed Time: 10:42"}, {OPS, "EndTime", "10:50:00"},
              {T1, "TestTime", ""}, {T1, "TestLocation", "7.25, 0, 0"}, {T1, "DropData_1", "9000, 1"}}},
        Case{"ADateAndTimeOfThreeFieldsAreNotJoined", kDat, "FWD\nDate-Time: 2004-03-05 14:07\n", 0,
             {{OPS, "StartDate", "05-Mar-2004"}, {OPS, "StartTime", "14:07:00"}}},
        // A date or time that is no calendar date or clock time is written as missing (the
        // warnings are checked apart).
        Case{"ADateAndTimeThatDoNotConvertAreMissing", kDat, "FWD\nDate-Time: 31/12/2004 25:00 x\n", 0,
             {{OPS, "StartDate", ""}, {OPS, "StartTime", ""}}},
        Case{"BothTimeJoins", kDat, "FWD\nDate-Time: 12-Jan-2005 9: 5: 7 trailing\n", 0,
             {{OPS, "StartDate", "12-Jan-2005"}, {OPS, "StartTime", "09:05:07"}}},
        Case{"SensorsWithoutSerials", kDat, "FWD\nSensors:\n", 7,
             {{DC, "NumberOfDeflectionSensors", "0"}, {DI, "SensorSerialNumbers", ""}}, {}, 0},
        Case{"KeywordsTakeTheirSecondFieldInAnyCase", kDat,
             "FWD\nLocation: Route 7 North\nOperator: Jane Doe\nlocation: other\nComments: Temp: 99\n", 0,
             {{LOC, "SiteName", "other"}, {OPS, "OperatorName", "Jane"}, {DC, "NumberOfTemperatureSensors", ""}}},
        Case{"AFileNameWithALowerCaseExtensionStays", kDat, "FWD\n", 0,
             {{OPS, "FileName", "d/run.dat"}, {U, "TestLocationUnits", "mile, inch, inch"}, {DI, "DeviceLoadType", "Impulse"}},
             {},
             -1,
             "d/run.dat"},
        Case{"AnEmptyFirstLineNamesNoDevice", kDat, "\n\n1.5 2\n", 1, {{DI, "DeviceDesignationName", ""}, {T1, "DropData_1", "1500, 2"}}}
};

INSTANTIATE_TEST_SUITE_P(
    Dat, JilsCases,
    ::testing::ValuesIn(kJilsCasesDatCases),
    CaseName);

const Case kJilsCasesParCases[] = {
    Case{"GainsCutToTheSensorCount", kPar,
         "# number of sensor channel\n3\n# Sensor channels EU conversion factor\n1.1, 1.2, 1.3, 1.4\n", 0,
         {{DC, "NumberOfDeflectionSensors", "3"}, {CAL, "SensorCalibrationCenterGain", "1.1, 1.2, 1.3"}}},
    Case{"AHashClearsTheTargetAndCaseCounts", kPar,
         "# number of sensor channel\n4\n5 # not a count\n6\n# Number of sensor channel\n8\n"
         "# Sensor channels EU conversion factor\n1.1,1.2,1.3,1.4\n",
         0,
         {{DC, "NumberOfDeflectionSensors", "4"}, {CAL, "SensorCalibrationCenterGain", "1.1,1.2,1.3,1.4"}}},
    // The target comment's own text is no count: the element keeps its value until a
    // line gives one.
    Case{"ATargetCommentsOwnTextIsNoValue", kPar,
         "# number of sensor channel, and more\n# next\n# number of sensor channel\n0\n", 0,
         {{DC, "NumberOfDeflectionSensors", "0"}, {OPS, "FileName", "d/Setup.Par"}},
         {},
         -1,
         "d/Setup.Par"}
};
INSTANTIATE_TEST_SUITE_P(
    Par, JilsCases,
    ::testing::ValuesIn(kJilsCasesParCases),
    CaseName);

const Case kJilsCasesCfgCases[] = {
    Case{"KZeroPutsTheGainRightAfterTheCount", kCfg, "7\n2\n3\n4\n5\n6\n7\n8\n9\n0\n1.25\n", 3,
         {{DC, "NumberOfDeflectionSensors", "7"}, {CAL, "LoadCellCalibrationCenterGain", "1.25"}}, {}, 7},
    Case{"NoSensorsAndTheGainAfterTheirLines", kCfg, "0\nx\n2\nx\nx\n1.5\n", 5,
         {{DC, "NumberOfDeflectionSensors", "0"}, {CAL, "LoadCellCalibrationCenterGain", "1.5"}}, {}, 0},
    Case{"LinesBetweenAreNotRead", kCfg, "1\n\n\n0\n2.5\n", 0, {{CAL, "LoadCellCalibrationCenterGain", "2.5"}}, {}, 1}
};
INSTANTIATE_TEST_SUITE_P(
    Cfg, JilsCases,
    ::testing::ValuesIn(kJilsCasesCfgCases),
    CaseName);

class JilsErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(JilsErrors, NameTheFileAndTheLine) { CheckError(GetParam()); }

const ErrorCase kJilsErrorsFilesCases[] = {
    ErrorCase{"DatEmpty", kDat, "", 7, "the file is empty"},
    // A drop carries deflections: a number line before any sensor is named is another
    // file's line (a SETUP.PAR count), never a drop of the load alone.
    ErrorCase{"DatDropWithoutSensors", kDat, "FWD\n1 2 3 4 9\n", 0,
              "line 2: a drop line, but no deflection sensor is named before it"},
    ErrorCase{"DatLoadNotANumber", kDat, "FWD\n1 L x y 1,5 1 2\n", 1, "line 2: the load \"1,5\" is not one number"},
    ErrorCase{"DatLocationBeyond32Bits", kDat, "FWD\n3000000000 L x 1 9 1 2\n", 1,
              "line 2: the location number \"3000000000\" is not a whole number"},
    // The location number decides which drops share a location: a whole number.
    ErrorCase{"DatLocationNotAWholeNumber", kDat, "FWD\n1.5 L x 1 9 1 2\n", 1,
              "line 2: the location number \"1.5\" is not a whole number"},
    ErrorCase{"DatFortyOneFields", kDat, "FWD\n1" + std::string(40, ' ') + "\n" + [] {
                  std::string s = "1";
                  for (int i = 0; i < 40; ++i) s += " 2";
                  return s;
              }(), 1, "line 3: more than 40 fields"},
    ErrorCase{"DatSensorsPastField40", kDat, "FWD\nDrop Sequence Completed Time: 1:00\n1 2 3 4 5\n", 35,
              "line 3: the sensor count 35 needs field 41"},
    ErrorCase{"DatBasicSensorsPastField40", kDat, "FWD\n1\n", 40, "line 2: the sensor count 40 needs field 41"},
    // The count is refused at its own line, not at the gain line that uses it.
    ErrorCase{"ParCountNotANumber", kPar,
              "# number of sensor channel\nseven\n# Sensor channels EU conversion factor\n1,2\n", 0,
              "line 2: the sensor count \"seven\" is not one number"},
    ErrorCase{"CfgCountNotANumber", kCfg, "seven\n", 0, "line 1: the sensor count \"seven\""},
    ErrorCase{"CfgKNotANumber", kCfg, "0\n2\nK\n", 0, "line 3: the count before the load cell gain \"K\""},
    // Every value the calibration computes from is given, one number each: a setup
    // file's count and a gain for every sensor, a CFG file's count, the count before its
    // gain, and the gain.
    ErrorCase{"ParGainsBeforeTheCount", kPar, "# Sensor channels EU conversion factor\n1.1,1.2\n", 0,
              "line 2: the gain line \"1.1,1.2\" comes before the sensor count"},
    ErrorCase{"ParFewerGainsThanSensors", kPar,
              "# number of sensor channel\n9\n# Sensor channels EU conversion factor\n1.1,1.2\n", 0,
              "line 4: the gain line \"1.1,1.2\" gives 2 gains for the 9 sensors of line 2"},
    ErrorCase{"ParAnEmptyGain", kPar, "# number of sensor channel\n3\n# Sensor channels EU conversion factor\n1.1,,1.2\n",
              0, "line 4: the gain line \"1.1,,1.2\" gives no gain for sensor 2"},
    ErrorCase{"ParNoCount", kPar, "# number of sensor channel, and more\n# next\n", 0, "the sensor count is not given"},
    ErrorCase{"ParNoGains", kPar, "# number of sensor channel\n4\n# Sensor channels EU conversion factor\n", 0,
              "the gains of the 4 sensors of line 2 are not given"},
    ErrorCase{"ParASecondCount", kPar, "# number of sensor channel\n4\n5\n", 0,
              "line 3: a second sensor count line \"5\": the first is line 2"},
    ErrorCase{"ParCountNotAWholeNumber", kPar, "# number of sensor channel\n4.0\n", 0,
              "line 2: the sensor count \"4.0\" is not a whole number"},
    ErrorCase{"ParGainInExponentForm", kPar, "# number of sensor channel\n1\n# Sensor channels EU conversion factor\n1.01e0\n",
              0, "line 4: the gain line \"1.01e0\": its item 1 \"1.01e0\" is not a number written with a decimal point"},
    ErrorCase{"CfgAnEmptyFirstLine", kCfg, "\n\n2\nx\nx\n1.5\n", 5, "line 1: the sensor count is not given: the line is empty"},
    ErrorCase{"CfgAnEmptyCountLine", kCfg, "1\n\n\n\n\n\n2.5\n", 0,
              "line 4: the count before the load cell gain is not given: the line is empty"},
    ErrorCase{"CfgCountNotAWholeNumber", kCfg, "2.5\nx\nx\nx\n0.5\n0.7\n", 0,
              "line 1: the sensor count \"2.5\" is not a whole number"},
    ErrorCase{"CfgKNotAWholeNumber", kCfg, "0\nx\n0.5\n0.7\n", 0,
              "line 3: the count before the load cell gain \"0.5\" is not a whole number"},
    ErrorCase{"CfgEndsBeforeTheGain", kCfg, "0\nx\n2\nx\n", 0,
              "the file ends at line 4, before line 6, the load cell gain"}
};
INSTANTIATE_TEST_SUITE_P(
    Files, JilsErrors,
    ::testing::ValuesIn(kJilsErrorsFilesCases),
    ErrorCaseName);

TEST(JilsDat, AFileWithoutTempAfterOneWithItHasNoAirTemperature) {
    ExpectFreshPerFile<JilsDatReader>("FWD\nTemp: 99\n1 L 1.0 x 9 1\n", "FWD\n1 L 1.0 x 9 1\n", 1);
    ConverterRunState state;
    state.Settings.NumSensors = 1;
    auto p = ReadBytes(kDat, "FWD\n1 L 1.0 x 9 1 75\n", state, "d/a.DAT");
    EXPECT_EQ(p->Sections()[T1].Elements()["TestTemperatures"].Value(), ", 75");
}

// A file that names its sensors reads every drop with its own count, also a drop before its
// "Sensors:" line, never with the count a file converted before it left.
TEST(JilsDat, ASensorsLineAfterTheDropsCountsTheDropsBeforeIt) {
    ConverterRunState state;
    state.Settings.NumSensors = 2;
    auto p = ReadBytes(kDat, "FWD\n1 4 5 6 7\nSensors: a b c d\n2 6 7 8 9\n", state, "d/a.DAT");
    ExpectElements(*p, {{T1, "DropData_1", "1000, 4, 5, 6, 7"}, {T1, "DropData_2", "2000, 6, 7, 8, 9"}});
    EXPECT_EQ(state.Settings.NumSensors, 4);
    state.Settings.NumSensors = 2;
    try {
        ReadBytes(kDat, "FWD\n1 4 5\nSensors: a b c d\n2 6 7 8 9\n", state, "d/a.DAT");
        ADD_FAILURE() << "a drop of the count an earlier file left was read";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("d/a.DAT: line 2: the drop record \"1 4 5\" holds 3 items", 0), 0u) << e.what();
    }
}

// "SENSORS:" is the file's own count, whatever count a file converted before it left: also in
// the first pass, which picks the layout (with a count of 1 left, a line of four items would
// be an extended drop line).
TEST(JilsDat, ASensorsLineInCapitalsIsTheFilesOwnCount) {
    for (const char* keyword : {"Sensors:", "SENSORS:", "sensors:"}) {
        for (std::int16_t stale = 0; stale <= 8; ++stale) {
            SCOPED_TRACE(std::string(keyword) + " after a count of " + std::to_string(stale));
            ConverterRunState state;
            state.Settings.NumSensors = stale;
            auto p = ReadBytes(kDat, std::string("FWD\n") + keyword + " a b c\n1 4 5 6\n2 7 8 9\n", state, "d/a.DAT");
            ExpectElements(*p, {{DC, "NumberOfDeflectionSensors", "3"}, {DD, "NumberOfTestLocations", "1"},
                                {T1, "DropData_1", "1000, 4, 5, 6"}, {T1, "DropData_2", "2000, 7, 8, 9"},
                                {T1, "TestLane", ""}});
            EXPECT_EQ(state.Settings.NumSensors, 3);
        }
    }
}

// Each line is a keyword line, a drop line or a blank one. A line of neither kind that holds
// numbers is refused naming it once the file shows JILS records (before, during or after its
// drops); a line of words is passed over with a warning naming it; a file of no JILS record at
// all is left to the caller, which says so.
TEST(JilsDat, ALineOfNeitherKindIsRefusedNamingIt) {
    const std::pair<std::string, int> refused[] = {
        {"FWD\nstray 7 words\nSensors: a\n1 2\n", 2},
        {"FWD\nSensors: a\nO 2\n1 2\n", 3},
        {"FWD\nSensors: a\n1 2\nx 2\n", 4},
        {"FWD\nSensors: a\n1 2\nLane: 2\n", 4},
        {"FWD\nXate-Time: 3/5/2004 9:07\nSensors: a\n1 2\n", 2},
        {"FWD\nSensors: a\nXemp: 72\n1 2\n", 3},
    };
    for (const auto& [text, line] : refused) {
        const std::string e = ErrorOf(kDat, text, 0, "d/a.DAT");
        EXPECT_EQ(e.rfind("d/a.DAT: line " + std::to_string(line) + ": the line ", 0), 0u) << e;
    }
    ConverterRunState state;
    JilsDatReader reader;
    calibdata::PDDXFile p(VelkornPDDXSchema());
    reader.ReadText("FWD\nstray words\nmore words\n", "d/a.DAT", p, state);
    EXPECT_FALSE(reader.RecognisedAnyRecord());
    EXPECT_TRUE(state.Warnings.empty());
    ConverterRunState words;
    EXPECT_NO_THROW(ReadBytes(kDat, "FWD\nstray words\n \t \nSensors: a\n1 2\n--------\nEnd:\n", words, "d/a.DAT"));
    const std::string passed = ", which is no keyword of a JILS DAT file and no number; passed over";
    EXPECT_EQ(words.Warnings, (std::vector<std::string>{
                                  "d/a.DAT: line 2: the line \"stray words\" starts with \"stray\"" + passed,
                                  "d/a.DAT: line 6: the line \"--------\" starts with \"--------\"" + passed,
                                  "d/a.DAT: line 7: the line \"End:\" starts with \"End:\"" + passed}));
}

// A clock time or nothing: an hour 24, a minute 60 or a part that is no digits is no time.
TEST(JilsTimes, TwentyFourHourClockOneOrTwoDigitsAPart) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"9:7", "09:07:00"},        {"09:07:02", "09:07:02"},  {"23:59:59", "23:59:59"}, {"0:0", "00:00:00"},
        {"24:00", std::nullopt},    {"9:60", std::nullopt},    {"27:07", std::nullopt},  {"09:75:02", std::nullopt},
        {"9:07:60", std::nullopt},  {"9", std::nullopt},       {"9:07:02:01", std::nullopt},
        {"9:7 PM", std::nullopt},   {"123:4", std::nullopt},   {"", std::nullopt},       {":", std::nullopt},
        {"1O:42", std::nullopt},    {"10:4O", std::nullopt},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(jils::TimeText(in), out) << in;
}

// A calendar date or nothing: a month 13 or a day the month does not have is never carried
// into another date.
TEST(JilsDates, MonthDayYearOrTheOtherTwoFormsElseNothing) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"3/05/2004", "05-Mar-2004"},  {"12/31/99", "31-Dec-1999"},  {"05-Mar-2004", "05-Mar-2004"},
        {"2004-03-05", "05-Mar-2004"}, {"2/29/2004", "29-Feb-2004"}, {"31/12/2004", std::nullopt},
        {"13/05/2004", std::nullopt},  {"3/45/2004", std::nullopt},  {"2/29/2005", std::nullopt},
        {"2004-13-05", std::nullopt},  {"O/05/2004", std::nullopt},  {"3/05/200O", std::nullopt},
        {"9:07", std::nullopt},        {"soon", std::nullopt},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(jils::DateText(in), out) << in;
}

}  // namespace
