// Every field of the JILS and KUAB samples reaches the output through its role. Through the
// converter, one edit at a time: a value the calibration computes from that is not one number
// (a count, a load, a gain, the plate radius, a sensor distance, a location number), and a
// line that is no record of its format, refuse the file naming the line that holds it; a
// value only carried along (a temperature, a station, a spacing, a date that is no calendar
// date, a time that is no clock time, a model code) is written as missing with one warning
// naming the file and that line, and every other value is what the file without the edit
// converts to.
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using convtest::Converted;
using convtest::convertText;

struct FieldCase {
    const char* name;
    std::int32_t code;
    const char* file;
    const char* from;  // the edit, at the first place `from` stands
    const char* to;
    int line;              // the line of the edit
    // Refused (naming `line`): a part of the refusal. Converted: empty.
    const char* refusal;
    // Converted: what the output of the file without the edit becomes, each replaced once
    // in order, and the warnings, each after "<path>: line <line>: ".
    std::vector<std::pair<std::string, std::string>> outputChanges = {};
    std::vector<std::string> warnings = {};
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }
std::string fieldCaseName(const testing::TestParamInfo<FieldCase>& info) { return info.param.name; }

class FieldReads : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldReads, RefuseNamingTheLineOrWriteTheValueMissingWithOneWarning) {
    const FieldCase& c = GetParam();
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp, plain;
    const std::string original = convtest::SampleFile(c.file);
    const std::string text = convtest::once(original, c.from, c.to);
    ASSERT_EQ(text.rfind("not found: ", 0), std::string::npos) << text;
    const Converted r = convertText(tmp.path(), c.file, c.code, text);
    const std::string input = (tmp.path() / c.file).string();
    if (*c.refusal != '\0') {
        convtest::ExpectRefusedAt(r, input, c.line, c.refusal);
        EXPECT_TRUE(r.warnings.empty());
    } else {
        ASSERT_TRUE(r.written) << r.error;
        const Converted expectedFile = convertText(plain.path(), c.file, c.code, original);
        ASSERT_TRUE(expectedFile.written) << expectedFile.error;
        const std::string expected = convtest::WithChanges(expectedFile.output, c.outputChanges);
        EXPECT_EQ(r.output, expected);
        ASSERT_EQ(r.warnings.size(), c.warnings.size()) << testing::PrintToString(r.warnings);
        for (std::size_t i = 0; i < c.warnings.size(); ++i)
            EXPECT_EQ(r.warnings[i], input + ": line " + std::to_string(c.line) + ": " + c.warnings[i]);
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

const std::string kTL1 = "[Test Location 1]\r\n", kTL2 = "[Test Location 2]\r\n", kTL3 = "[Test Location 3]\r\n";
constexpr const char* kNotClock = "is not a time of day; written as missing";
constexpr const char* kNotCalendar = "is not a calendar date; written as missing";

// Jils1.DAT: the date and time on line 2, the air temperature on line 6, drop lines 7 and 9
// (location 1, station 0.100) and 11 (location 2), completion times on lines 10 and 12.
// SETUP.PAR: the sensor count on line 3, the gains on line 5. LOAD.CFG: the count on line 1,
// the count before the gain on line 10, the gain on line 13.
const FieldCase kFieldReadsJilsCases[] = {
        FieldCase{"JilsStartDateMonth13", 6, "Jils1.DAT", "3/ 5/2004", "13/ 5/2004", 2, "",
                  {{"StartDate = 05-Mar-2004\r\n", ""}},
                  {std::string("the start date \"13/05/2004\" ") + kNotCalendar}},
        FieldCase{"JilsStartDateDay45", 6, "Jils1.DAT", "3/ 5/2004", "3/45/2004", 2, "",
                  {{"StartDate = 05-Mar-2004\r\n", ""}},
                  {std::string("the start date \"3/45/2004\" ") + kNotCalendar}},
        FieldCase{"JilsStartDateGarbled", 6, "Jils1.DAT", "3/ 5/2004", "3/ 5/200O", 2, "",
                  {{"StartDate = 05-Mar-2004\r\n", ""}},
                  {std::string("the start date \"3/05/200O\" ") + kNotCalendar}},
        FieldCase{"JilsStartTimeHour27", 6, "Jils1.DAT", "9: 7: 2", "27: 7: 2", 2, "",
                  {{"StartTime = 09:07:02\r\n", ""}},
                  {std::string("the start time \"27:07:02\" ") + kNotClock}},
        FieldCase{"JilsStartTimeMinute75", 6, "Jils1.DAT", "9: 7: 2", "9:75: 2", 2, "",
                  {{"StartTime = 09:07:02\r\n", ""}},
                  {std::string("the start time \"9:75:02\" ") + kNotClock}},
        FieldCase{"JilsAirTemperature", 6, "Jils1.DAT", "Temp: 72", "Temp: 7O", 6, "",
                  {{"TestTemperatures = 72, 76", "TestTemperatures = , 76"},
                   {"TestTemperatures = 72, 77", "TestTemperatures = , 77"}},
                  {"the air temperature \"7O\" is not one number; written as missing"}},
        // The location's last drop gives its station and surface temperature: the first
        // drop's garbled leave them as they were, with a word.
        FieldCase{"JilsStationOfAnEarlierDrop", 6, "Jils1.DAT", "1 EB 0.100", "1 EB 0.10O", 7, "", {},
                  {"the station \"0.10O\" is not one number; written as missing"}},
        FieldCase{"JilsStationOfTheLastDrop", 6, "Jils1.DAT", "1  EB  0.100", "1  EB  O.100", 9, "",
                  {{"TestLocation = 0.100, 0, 0", "TestLocation = , 0, 0"}},
                  {"the station \"O.100\" is not one number; written as missing"}},
        FieldCase{"JilsSurfaceTemperature", 6, "Jils1.DAT", "8.1 76", "8.1 7O", 9, "",
                  {{"TestTemperatures = 72, 76", "TestTemperatures = 72, "}},
                  {"the surface temperature \"7O\" is not one number; written as missing"}},
        FieldCase{"JilsCompletionTimeMinute75", 6, "Jils1.DAT", "Time: 10:42", "Time: 10:75", 10, "",
                  {{kTL1, kTL1}, {"TestTime = 10:42:00\r\n", ""}},
                  {std::string("the completion time \"10:75\" ") + kNotClock}},
        FieldCase{"JilsLastCompletionTimeGarbled", 6, "Jils1.DAT", "Time: 10:55", "Time: 1O:55", 12, "",
                  {{"EndTime = 10:55:00\r\n", ""}, {kTL2, kTL2}, {"TestTime = 10:55:00\r\n", ""}},
                  {std::string("the completion time \"1O:55\" ") + kNotClock}},
        // A drop or station line whose first number is garbled is never read as no line.
        FieldCase{"JilsDropLineFirstNumberGarbled", 6, "Jils1.DAT", "1 EB 0.100", "O EB 0.100", 7,
                  "the line \"O EB 0.100 x 9.1 10.5 8.25 6.0 75\" starts with \"O\", which is neither a keyword"},
        FieldCase{"JilsStationLineFirstNumberGarbled", 6, "Jils1.DAT", "2 EB 0.200", "O EB 0.200", 11,
                  "starts with \"O\", which is neither a keyword"},
        FieldCase{"JilsLocationNumberWithAnExponent", 6, "Jils1.DAT", "2 EB 0.200", "2e0 EB 0.200", 11,
                  "the location number \"2e0\" is not a whole number"},
        FieldCase{"JilsAWordLineBeforeTheRecords", 6, "Jils1.DAT", "Operator:", "Route 7\r\nOperator:", 3,
                  "the line \"Route 7\" starts with \"Route\""},
        FieldCase{"JilsLoadGarbled", 6, "Jils1.DAT", "x 9.1 10.5", "x 9.O 10.5", 7, "the load \"9.O\" is not one number"},
        FieldCase{"JilsDeflectionGarbled", 6, "Jils1.DAT", "14.1 11.0", "14.1 11.O", 9,
                  "gives \"11.O\" as the deflection of sensor 2"},
        // A line of words of no keyword the reader names is passed over with a warning; a
        // line of blanks without one.
        FieldCase{"JilsAnotherKeywordLineConverts", 6, "Jils1.DAT", "Comments:", "Lane: EB\r\n \t \r\nComments:", 13, "", {},
                  {"the line \"Lane: EB\" starts with \"Lane:\", which is no keyword of a JILS DAT file and no number; "
                   "passed over"}},
        FieldCase{"JilsAnotherKeywordLineOfNumbers", 6, "Jils1.DAT", "Comments:", "Lane: 2\r\nComments:", 13,
                  "the line \"Lane: 2\" starts with \"Lane:\", which is neither a keyword the format names nor one number"},
        FieldCase{"ParSensorCountGarbled", 7, "SETUP.PAR", "channel\r\n7\r\n", "channel\r\nO\r\n", 3,
                  "the sensor count \"O\" is not one number"},
        FieldCase{"ParSensorCountWithADecimalComma", 7, "SETUP.PAR", "channel\r\n7\r\n", "channel\r\n7,0\r\n", 3,
                  "the sensor count line \"7,0\" holds more than one item"},
        FieldCase{"ParGainGarbled", 7, "SETUP.PAR", "1.03,", "1.0O,", 5, "its item 3 \"1.0O\" is not one number"},
        FieldCase{"CfgSensorCountGarbled", 10, "LOAD.CFG", "7\r\nsensor 1", "O\r\nsensor 1", 1,
                  "the sensor count \"O\" is not one number"},
        FieldCase{"CfgCountBeforeTheGainGarbled", 10, "LOAD.CFG", "\r\n2\r\nx", "\r\nO\r\nx", 10,
                  "the count before the load cell gain \"O\" is not one number"},
        FieldCase{"CfgGainGarbled", 10, "LOAD.CFG", "1.0123,", "1.012O,", 13, "the load cell gain \"1.012O\""},
};

INSTANTIATE_TEST_SUITE_P(Jils, FieldReads, testing::ValuesIn(kFieldReadsJilsCases),
                         fieldCaseName);

// Kuab1.FWD: the date on line 5, the plate radius on line 6, the sensor distances on line 7,
// the spacing on line 9, the heading on line 12, drop lines 15 and 16 (station A), 18
// (station B) and 19 (station A again). FVO.INI: the type on line 2, [loadplate1] on line 3,
// the count on line 8, [sensor1] on line 14, [sensor2] on line 19.
const FieldCase kFieldReadsKuabCases[] = {
        FieldCase{"KuabDateMonth13", 8, "Kuab1.FWD", "2003-05-12", "2003-13-12", 5, "",
                  {{"StartDate =  2003-05-12\r\n", ""}},
                  {std::string("the date created \"2003-13-12\" ") + kNotCalendar}},
        FieldCase{"KuabDateGarbled", 8, "Kuab1.FWD", "2003-05-12", "200O-05-12", 5, "",
                  {{"StartDate =  2003-05-12\r\n", ""}},
                  {std::string("the date created \"200O-05-12\" ") + kNotCalendar}},
        FieldCase{"KuabFirstTimeHour27", 8, "Kuab1.FWD", "12:30:05", "27:30:05", 15, "",
                  {{"StartTime =   12:30:05 \r\n", ""}},
                  {std::string("the time \"27:30:05\" ") + kNotClock}},
        FieldCase{"KuabTimeGarbled", 8, "Kuab1.FWD", "12:30:40", "12:3O:40", 16, "",
                  {{kTL1, kTL1}, {"TestTime =   12:30:40 \r\n", ""}},
                  {std::string("the time \"12:3O:40\" ") + kNotClock}},
        FieldCase{"KuabLastTimeSecond75", 8, "Kuab1.FWD", "12:40:10", "12:40:75", 19, "",
                  {{"EndTime =   12:40:10 \r\n", ""}, {kTL3, kTL3}, {"TestTime =   12:40:10 \r\n", ""}},
                  {std::string("the time \"12:40:75\" ") + kNotClock}},
        FieldCase{"KuabTemperatureOfAnEarlierDrop", 8, "Kuab1.FWD", "18.5 20.1", "18.5 2O.1", 15, "", {},
                  {"the temperature of column 8 \"2O.1\" is not one number; written as missing"}},
        FieldCase{"KuabTemperature", 8, "Kuab1.FWD", "18.7 20.3", "1O.7 20.3", 18, "",
                  {{"TestTemperatures = 18.7, 20.3", "TestTemperatures = , 20.3"}},
                  {"the temperature of column 7 \"1O.7\" is not one number; written as missing"}},
        FieldCase{"KuabSpacing", 8, "Kuab1.FWD", "spacing: 50 m", "spacing: 5O m", 9, "",
                  {{"NominalTestSpacing = 50\r\n", ""}},
                  {"the test point spacing \"5O\" is not one number; written as missing"}},
        FieldCase{"KuabPlateRadius", 8, "Kuab1.FWD", "150 mm", "15O mm", 6, "the plate radius \"15O\" is not one number"},
        FieldCase{"KuabSensorDistance", 8, "Kuab1.FWD", "0 200 300 mm", "0 200 30O mm", 7,
                  "the distance of sensor D2 \"30O\" is not one number"},
        FieldCase{"KuabSensorDistancesWithoutTheirUnit", 8, "Kuab1.FWD", "0 200 300 mm", "0 200 300", 7,
                  "the sensor distances end with \"300\", a number where their unit stands"},
        FieldCase{"KuabHeadingSensorGarbled", 8, "Kuab1.FWD", "D0 D1 D2", "D0 DO D2", 12,
                  "the sensor number of heading \"DO\""},
        FieldCase{"KuabHeadingSensorBeyondTheDistances", 8, "Kuab1.FWD", "D0 D1 D2", "D0 D1 D3", 12,
                  "the heading \"D3\" names sensor 3, but the sensor distances give 3 sensors"},
        FieldCase{"KuabLoadGarbled", 8, "Kuab1.FWD", "50.0 119", "5O.0 119", 18, "gives \"5O.0\" as the load"},
        FieldCase{"FvoModelCode", 9, "FVO.INI", "fwdtype=2", "fwdtype=O", 2, "",
                  {{"DeviceModelNumber = model 150 type endswitches\r\n", ""}},
                  {"[rack] fwdtype \"O\" is not a model code (1, 2, 3 or \"New York\"); written as missing"}},
        FieldCase{"FvoLoadPlateSectionGarbled", 9, "FVO.INI", "[loadplate1]", "[loadplateO]", 3,
                  "the section [loadplateO] is no load plate's section: \"O\" is not a whole number"},
        FieldCase{"FvoSensorSectionGarbled", 9, "FVO.INI", "[sensor1]", "[sensorO]", 14,
                  "the section [sensorO] is no sensor's section"},
        FieldCase{"FvoCountedSensorWithoutASection", 9, "FVO.INI", "[sensor2]", "[sensor7]", 8,
                  "[sensors] numberofsensors \"3\" counts sensor 2, but the file has no section [sensor2]"},
        FieldCase{"FvoFactorGarbled", 9, "FVO.INI", "dyncalfac=3.02", "dyncalfac=3.0O", 22,
                  "[sensor2] dyncalfac \"3.0O\" is not one number"},
};

INSTANTIATE_TEST_SUITE_P(Kuab, FieldReads, testing::ValuesIn(kFieldReadsKuabCases),
                         fieldCaseName);

}  // namespace
