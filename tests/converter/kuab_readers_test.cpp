/*
 * Tests the two KUAB readers: the drop-file reader selected by kKuabFwd and the INI calibration
 * reader selected by kKuabIni. Table-driven cases feed text through CheckCase or CheckError and
 * compare the resulting sections, elements, sensor counts, output names or error messages.
 * Free-standing tests cover what the tables cannot: model codes, state across files, station
 * numbering, a 25-sensor file and reading a real file from disk. Date-dependent expectations in
 * the parameterised tests rely on the fake clock set in KuabCases.
 */
#include "converter/readers/KuabReaders.h"

#include "platform/FakeSeams.h"
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

using namespace velkorn;
using namespace readertest;

namespace {

// Reader selectors handed to Case, ErrorCase, ReadBytes and ErrorOf.
constexpr int kKuabFwd = 8, kKuabIni = 9;

// Builds n space-led words numbered from zero; words("f", 3) is " f0 f1 f2", and an empty word
// gives bare numbers such as " 0 1 2".
std::string words(const std::string& word, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " " + word + std::to_string(i);
    return s;
}

class KuabCases : public ::testing::TestWithParam<Case> {};
// The clock is pinned to 5 March 2005 14:30:00, so the labels case can expect SiteName "3/5/2005".
TEST_P(KuabCases, Elements) {
    plat::ScopedFakeSeams fakes;
    fakes.clock.current = {2005, 3, 5, 14, 30, 0};
    CheckCase(GetParam());
}

// An upper-case ".FWD" name gives a ".DDX" FileName ("d/RUN.FWD" to "d/RUN.DDX"), while
// "d/run.fwd" is kept as it is. In the second heading form, the heading D0 D1 D10 picks words 0, 1
// and 10 of the distance line. So "DS1 12:00 40 1 2 3 4" yields load 40, deflections 1, 2, 3 and
// temperature 4, with no time. The heading D2 D1 D0 over the positions Center FrOnT Back gives
// "300, -200, 0": the front sensor is matched without regard to case and negated. The literal
// "\xB0""F" is split so that the F is not read as part of the hex escape. In the last case, with
// two sensors, "DA 2 51 3 4" yields "51, 3, 4" and drops the field 2.
const Case kKuabCasesFwdCases[] = {
        Case{"AFileOfOneLine", kKuabFwd, "HRoad Name: skipped", 2,
             {{OPS, "FileName", "d/RUN.DDX"}, {U, "DropHistoryDataFrequencyUnits", "Hertz"}, {DI, "DeviceLoadType", "Impulse"},
              {LOC, "FacilityName", ""}, {DD, "NumberOfTestLocations", "0"}},
             {T1},
             2,
             "d/RUN.FWD"},
        Case{"ALowerCaseExtensionStays", kKuabFwd, "x", 0, {{OPS, "FileName", "d/run.fwd"}}, {}, -1, "d/run.fwd"},
        Case{"SecondHeadingFormCountsThreeCharacterSensorsAndGivesNoTime", kKuabFwd,
             "x\nHSensor Distance: 0 1 2 3 4 5 6 7 8 9 10 in\nJ Station Time Load D0 D1 D10 Ground\n"
             "J------- ----- ---- -- -- --- ----\nDS1 12:00 40 1 2 3 4\n",
             0,
             {{DC, "NumberOfDeflectionSensors", "3"}, {DC, "DeflectionSensorXAxisDistances", "0, 1, 10"},
              {DC, "DeflectionSensorYAxisDistances", "0, 0, 0"}, {DC, "TemperatureSensorUse", "Ground"},
              {OPS, "StartTime", ""}, {T1, "TestTime", ""}, {T1, "DropData_1", "40, 1, 2, 3"}, {T1, "TestTemperatures", "4"},
              {U, "SensorsLocationUnits", "inch"}},
             {},
             3},
        Case{"FirstHeadingFormCountsSensorsOfOneOrTwoDigits", kKuabFwd,
             "x\nHSensor Distance: 0 1 2 3 4 5 6 7 8 9 10 in\nJ Distance D0 D10 d2 Dx10 Pave\n", 0,
             {{DC, "NumberOfDeflectionSensors", "3"}, {DC, "DeflectionSensorXAxisDistances", "0, 10, 2"},
              {DC, "NumberOfTemperatureSensors", "1"}, {DC, "TemperatureSensorUse", "Pavement"}},
             {},
             3},
        Case{"AFrontSensorKeepsItsSignInTheHeading", kKuabFwd,
             "x\nHSensor Distance: 0 200 300 mm\nHSensor Position: Center FrOnT Back\nJ Distance D2 D1 D0\n", 0,
             {{DC, "DeflectionSensorXAxisDistances", "300, -200, 0"}, {DC, "NumberOfTemperatureSensors", "0"},
              {DC, "TemperatureSensorUse", ""}}},
        Case{"SensorPositionsAlone", kKuabFwd, "x\nHSensor Distance: 0 200 300 mm\nHSensor Position: c front\n", 0,
             {{DC, "DeflectionSensorXAxisDistances", "0, -200, 300"}, {DC, "DeflectionSensorYAxisDistances", "0, 0, 0"},
              {DC, "NumberOfDeflectionSensors", "3"}, {U, "SensorsLocationUnits", "millimeter"}}},
        Case{"EnglishUnitsLineAndAUnitsLineWithoutTemperatureColumns", kKuabFwd,
             "x\nJ ft hh lbf mils F\nJ Distance a b c Air\nJ mi hh kN um \xB0""F\n", 0,
             {{U, "TestLocationUnits", "mile, mile, mile"}, {U, "LoadUnits", "kilo-Newton"}, {U, "DeflectionUnits", "micron"},
              {U, "TemperatureUnits", "Fahrenheit"}}},
        Case{"AUnitsLineBeforeATemperatureColumnLeavesTheTemperatureUnit", kKuabFwd, "x\nJ ft hh lbf mils F\n", 0,
             {{U, "TestLocationUnits", "foot, inch, inch"}, {U, "LoadUnits", "pound-force"}, {U, "DeflectionUnits", "mil"},
              {U, "TemperatureUnits", ""}}},
        Case{"LabelsWithoutRegardToCaseInWindows1252", kKuabFwd,
             "x\nIOPERAT\xD6R: Bo\nCSite: anything\nHno colon\nH: colon first\nhRoad Name: lower\nHTESTPOINT SPACING: 25 ft\n",
             0,
             {{OPS, "OperatorName", " Bo"}, {LOC, "SiteName", "3/5/2005"}, {LOC, "FacilityName", ""},
              {U, "NominalTestSpacingUnits", "foot"}, {DD, "NominalTestSpacing", "25"}}},
        Case{"DropsWithoutAHeadingCarryNoTime", kKuabFwd, "x\nDA 1 50 1 2\nDA 2 51 3 4\n", 2,
             {{T1, "DropData_2", "51, 3, 4"}, {T1, "TestTemperatures", ""}, {OPS, "EndTime", ""}}}
};

INSTANTIATE_TEST_SUITE_P(
    Fwd, KuabCases,
    ::testing::ValuesIn(kKuabCasesFwdCases),
    CaseName);

// The expectation takes this string's c_str(), so the string is kept at namespace scope for as
// long as the case array exists.
const std::string kLong254(254, 'x');
// In the first case, only sensor0 has calfac and only sensor2 has dyncalfac, so the lists keep
// empty slots ("1, , " and ", , 3"). Sensor3 lies past numberofsensors=3 and its serial D is not
// read. An upper-case ".INI" name becomes a ".DDX" FileName. A sharpcalfac of 0.98765432 comes out
// as "0.9876543", seven significant digits.
const Case kKuabCasesIniCases[] = {
    // The factors only carried along may be missing; every counted sensor's gain is given.
    Case{"ThreeSensorsAndTheFourthIsNotRead", kKuabIni,
         "[sensors]\nnumberofsensors=3\n[sensor0]\nseismoid=A\ncalfac=1.0\nsharpcalfac=1\n[sensor1]\nseismoid=B\n"
         "sharpcalfac=2\n[sensor2]\nseismoid=C\ndyncalfac=3\nsharpcalfac=3\n[sensor3]\nseismoid=D\n"
         "[loadplate1]\nsharpcalfac=1\n",
         5,
         {{DI, "SensorSerialNumbers", "A, B, C"}, {CAL, "SensorStaticCalibrationFactor", "1, , "},
          {CAL, "SensorDynamicCalibrationFactor", ", , 3"}, {CAL, "SensorCalibrationCenterGain", "1, 2, 3"},
          {OPS, "EndDate", "05-Mar-2024"},
          {OPS, "FileName", "d/FVO.DDX"}, {DI, "DeviceDesignationName", "KUAB FWD"}},
         {},
         5,
         "d/FVO.INI"},
    Case{"NoSensorCountedStillReadsSensor0", kKuabIni,
         "[sensors]\nnumberofsensors=0\n[sensor0]\nseismoid=A\nsharpcalfac=0.98765432\n[loadplate1]\nsharpcalfac=1\n", 0,
         {{DC, "NumberOfDeflectionSensors", "0"}, {DI, "SensorSerialNumbers", "A"},
          {CAL, "SensorCalibrationCenterGain", "0.9876543"}, {OPS, "FileName", "d/fvo.ini"}},
         {},
         -1,
         "d/fvo.ini"},
    Case{"ALongValueIsCutTo254", kKuabIni,
         "[sensors]\nnumberofsensors=1\n[loadplate1]\nsharpcalfac=1\n[sensor0]\nsharpcalfac=1\nseismoid=" +
             std::string(300, 'x') + "\n",
         0,
         {{DI, "SensorSerialNumbers", kLong254.c_str()}}}
};
INSTANTIATE_TEST_SUITE_P(
    Ini, KuabCases,
    ::testing::ValuesIn(kKuabCasesIniCases),
    CaseName);

// Each fwdtype value gets its own state and file. " 3 " is matched after trimming and "1.0" counts
// as 1. "4" and "" give no model. "New York" matches only with that exact case.
TEST(KuabIni, ModelCodes) {
    const std::pair<std::string, std::string> cases[] = {
        {"1", "model 50 type endswitches"}, {"2", "model 150 type endswitches"}, {" 3 ", "model NAVY"},
        {"1.0", "model 50 type endswitches"}, {"4", ""}, {"New York", "New York -01 (heightsensor)"},
        {"new york", ""}, {"", ""},
    };
    for (const auto& [value, model] : cases) {
        ConverterRunState state;
        auto p = ReadBytes(kKuabIni, "[rack]\nfwdtype=" + value + "\n[sensors]\nnumberofsensors=0\n[loadplate1]\nsharpcalfac=1\n", state, "d/FVO.INI");
        // Streaming the value names the failing input in the test output.
        EXPECT_EQ(p->Sections()[DI].Elements()["DeviceModelNumber"].Value(), model) << value;
    }
}

class KuabErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(KuabErrors, NameTheFileAndTheLine) { CheckError(GetParam()); }

const ErrorCase kKuabErrorsFilesCases[] = {
    ErrorCase{"Empty", kKuabFwd, "", 0, "the file is empty"},
    ErrorCase{"FortyOneFields", kKuabFwd, "x\nD" + words("f", 41) + "\n", 0, "line 2: more than 40 fields"},
    // A column number picks a field of the drop lines: a heading or dash line holds as many.
    ErrorCase{"FortyOneHeadingColumns", kKuabFwd, "x\nJ Distance" + words("c", 40) + "\n", 0,
              "line 2: a heading line has more than 40 columns"},
    ErrorCase{"FortyOneDashColumns", kKuabFwd, "x\nJ" + words("---", 41) + "\n", 0,
              "line 2: a dash line has more than 40 columns"},
    ErrorCase{"ElevenTemperatureColumns", kKuabFwd, "x\nJ Station" + words("Air", 11) + "\n", 0,
              "line 2: a heading line has more than 10 temperature columns"},
    ErrorCase{"SensorD25", kKuabFwd, "x\nJ Station D25\n", 0, "line 2: the sensor number of heading \"D25\" is outside 0 to 24"},
    ErrorCase{"SensorNumberNotANumber", kKuabFwd, "x\nJ Distance Dx\n", 0, "line 2: the sensor number of heading \"Dx\""},
    ErrorCase{"TwentySevenDistanceWords", kKuabFwd, "x\nHSensor Distance:" + words("", 27) + "\n", 0,
              "line 2: the sensor distances have more than 26 words (25 sensors and the unit)"},
    ErrorCase{"NoDistanceWords", kKuabFwd, "x\nHSensor Distance:   \n", 0, "line 2: the sensor distances are empty"},
    ErrorCase{"SensorCountPastField40", kKuabFwd, "x\nDA 1 2\n", 38, "line 2: the sensor count 38 needs field 41"},
    ErrorCase{"IniNotANumber", kKuabIni, "[loadplate1]\ncalfac=1,5\n", 0, "line 2: [loadplate1] calfac \"1,5\" is not one number"},
    // The line is found as the INI service reads the file: a heading without its "]" heads
    // the section it names, and a byte-order mark is no line.
    ErrorCase{"IniNotANumberAfterAnUnclosedHeading", kKuabIni, "[other]\n[loadplate1\ncalfac=1,5\n", 0,
              "line 3: [loadplate1] calfac \"1,5\" is not one number"},
    ErrorCase{"IniNotANumberAfterAByteOrderMark", kKuabIni, "\xEF\xBB\xBF[loadplate1]\r\ncalfac=1,5\r\n", 0,
              "line 2: [loadplate1] calfac \"1,5\" is not one number"},
    ErrorCase{"IniSensorNotANumber", kKuabIni, "[sensors]\nnumberofsensors=2\n[sensor0]\nsharpcalfac=1\n[sensor1]\ndyncalfac=&H10\n", 0,
              "[sensor1] dyncalfac \"&H10\" is not one number"},
    ErrorCase{"IniTooManySensors", kKuabIni, "[sensors]\nnumberofsensors=26\n", 0,
              "line 2: [sensors] numberofsensors \"26\" is outside 0 to 25"},
    ErrorCase{"IniNegativeSensors", kKuabIni, "[sensors]\nnumberofsensors=-1\n", 0, "is outside 0 to 25"},
    ErrorCase{"IniBeyondASingle", kKuabIni, "[distmeter]\ncalfac=1e39\n", 0, "[distmeter] calfac \"1e39\" is beyond"}
};
INSTANTIATE_TEST_SUITE_P(
    Files, KuabErrors,
    ::testing::ValuesIn(kKuabErrorsFilesCases),
    ErrorCaseName);

// The first file sets distances, a heading, dashes and units, and the second file has none of
// them. The helper checks that the second file, read by the same reader type, is read afresh.
TEST(KuabFwd, AFileWithoutAHeadingAfterOneWithAHeading) {
    const std::string first =
        "x\nHSensor Distance: 0 200 mm\nJ Distance Time D0 D1 Air\nJ ---- ---- -- -- ---\nJ m hh kN um C\nDA 10:00 1 2 3\n";
    ExpectFreshPerFile<KuabFwdReader>(first, "x\nDB 11:00 5 6 7\nDB 11:01 8 9 10\n", 2);
}

// The bound on the sensor count is 25 here: 26 is refused, 25 gives no error, even with only two
// position words and no distance line.
TEST(KuabFwd, ThePositionLineCannotReachPastTheDistances) {
    EXPECT_NE(ErrorOf(kKuabFwd, "x\nHSensor Position: a b\n", 26, "d/a.FWD").find("line 2: the sensor count 26 is more than"),
              std::string::npos);
    EXPECT_EQ(ErrorOf(kKuabFwd, "x\nHSensor Position: a b\n", 25, "d/a.FWD"), "");
}

// One bound for the sensors of the distance line and of the heading: "D0" to "D24", each
// with its distance and its deflection.
TEST(KuabFwd, TwentyFiveSensorsFromTheDistancesToTheDrops) {
    // The distances run 0 to 2400 in steps of 100 and the deflections run 300 down to 276. The
    // values string starts with ", " so that it can follow the load "50.1" directly.
    std::string distances, headings, dashes, deflections, xs, values;
    for (int k = 0; k < 25; ++k) {
        distances += " " + std::to_string(k * 100);
        headings += " D" + std::to_string(k);
        dashes += " ---";
        deflections += " " + std::to_string(300 - k);
        xs += (k ? ", " : "") + std::to_string(k * 100);
        values += ", " + std::to_string(300 - k);
    }
    // The drop line's padding before "10:00:00" leaves TestTime with a leading space, as expected
    // below.
    const std::string text = "x\nHSensor Distance:" + distances + " mm\nJ Distance Time Load" + headings +
                             " Air\nJ-------- -------- -----" + dashes + " ----\nDA        10:00:00 50.1" + deflections +
                             " 18.5\n";
    ConverterRunState state;
    auto p = ReadBytes(kKuabFwd, text, state, "d/a.FWD");
    ExpectElements(*p, {{DC, "NumberOfDeflectionSensors", "25"}, {DC, "DeflectionSensorXAxisDistances", xs.c_str()},
                        {T1, "DropData_1", ("50.1" + values).c_str()}, {T1, "TestTemperatures", "18.5"},
                        {T1, "TestTime", " 10:00:00"}});
    // The sensor count in the run state ends at the 25 sensors of the heading.
    EXPECT_EQ(state.Settings.NumSensors, 25);
}

// A station groups the drops into test locations. Where the file's first station is a
// number, a station that is not one (a digit garbled) is refused, never a location of its
// own; stations written as names stay names.
TEST(KuabFwd, StationsOfAFileOfNumberedStations) {
    const std::string head = "x\nHSensor Distance: 0 200 mm\nJ Distance Time Load D0 D1\nJ---- ---- ---- -- --\n";
    // First station "25" is a number, so the letter-O station "2O" is refused.
    EXPECT_NE(ErrorOf(kKuabFwd, head + "D25 9:00 50 1 2\nD25 9:01 51 1 2\nD2O 9:02 52 1 2\n", 0, "d/a.FWD")
                  .find("d/a.FWD: line 7: the station \"2O\" is not one number, as the file's other stations are"),
              std::string::npos);
    ConverterRunState state;
    // First station "A1" is a name, so "25" and "2O" each become their own location, three in all.
    auto p = ReadBytes(kKuabFwd, head + "DA1 9:00 50 1 2\nD25 9:01 51 1 2\nD2O 9:02 52 1 2\n", state, "d/a.FWD");
    ExpectElements(*p, {{DD, "NumberOfTestLocations", "3"}, {T2, "TestLocation", "25, 0, 0"},
                        {T3, "TestLocation", "2O, 0, 0"}});
}

TEST(KuabIni, ReadsTheFileAndItsDateOfLastChange) {
    // Reads a real file from the test data directory rather than text held in memory.
    const std::string path = std::string(SKM_TEST_DATA_DIR) + "/converter/FVO.INI";
    ConverterRunState state;
    calibdata::PDDXFile p(VelkornPDDXSchema());
    ReadKUABIni(path, p, state);
    EXPECT_EQ(p.Sections()[DC].Elements()["NumberOfDeflectionSensors"].Value(), "3");
    // Eleven characters matches the day-month-year form seen in "05-Mar-2024".
    EXPECT_EQ(p.Sections()[OPS].Elements()["EndDate"].Value().size(), 11u);
    // A fresh file object is used for the read expected to throw, so the first read's results stay
    // apart from it.
    calibdata::PDDXFile q(VelkornPDDXSchema());
    EXPECT_ANY_THROW(ReadKUABIni(path + ".missing", q, state));
}

}  // namespace
