#include "converter/readers/CarlBroReaders.h"

#include "converter/readers/ReaderSupport.h"
#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

using namespace velkorn;
using namespace readertest;

namespace {

constexpr int kCarlbroFwd = 3, kCarlbroIni = 4;

// Lines of tab-separated fields: "|" stands for a tab.
std::string tabs(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == '|') c = '\t';
    return s;
}

const std::string kHeader = "$1\nRadial offset [mm]|0|200\n";
const std::string kLocation = "$2\nChainage [m]|1,5\n$3\n";

class CarlBroCases : public ::testing::TestWithParam<Case> {};
TEST_P(CarlBroCases, Elements) {
    Case c = GetParam();
    c.text = tabs(c.text);
    CheckCase(c);
}

const Case kCarlBroCasesFwdCases[] = {
        Case{"LinesBeforeAnyBlockChangeNothing", kCarlbroFwd, "Filename|x\nChainage [m]|1\n1|2|3|4\n", 0,
             {{OPS, "FileName", "d/RUN.X"}, {DD, "NumberOfTestLocations", "0"}}},
        Case{"LabelsWithoutRegardToCaseFirstKeyWins", kCarlbroFwd,
             "$1\nROAD REFERENCE| A 1 \nFilename and Date [xx]|f\nroad reference no.|B2\nStart reference|0,5\n", 0,
             {{LOC, "FacilityName", "B2"}, {OPS, "EndDate", ""}, {LOC, "SectionName", "0,5"}, {OPS, "FileName", "d/RUN.X"}}},
        Case{"ChainageUnits", kCarlbroFwd, "$2\nChainage [ft]|1\nChainage [km]|2\nChainage [MILE]|3\nChainage [kilometer]|4,25\n", 0,
             {{U, "TestLocationUnits", "kilometer, meter, meter"}, {T1, "TestLocation", "1, 0, 0"},
              {"Test Location 4", "TestLocation", "4.25, 0, 0"}, {DD, "NumberOfTestLocations", "4"}}},
        Case{"ChainageInFeet", kCarlbroFwd, "$2\nChainage [ft]|1\n", 0, {{U, "TestLocationUnits", "foot, inch, inch"}}},
        Case{"ChainageInKmIsNotKnown", kCarlbroFwd, "$2\nChainage [km]|1\n", 0, {{U, "TestLocationUnits", "km"}}},
        Case{"ChainageInMiles", kCarlbroFwd, "$2\nChainage [mi]|1\n", 0, {{U, "TestLocationUnits", "mile, foot, foot"}}},
        Case{"RowsThatAreNoDropsAreSkipped", kCarlbroFwd,
             kHeader + kLocation + "Drop|D1|D2|x|Load\n[kN]|1|2|3|4\nNo.|1|2|3|4\n1|1,5|2,5|x|50\n", 5,
             {{T1, "NumberOfDrops", "1"}, {T1, "DropData_1", "50, 1.5, 2.5"}, {DC, "NumberOfTemperatureSensors", "0"},
              {DC, "TemperatureSensorUse", ""}, {T1, "TestTemperatures", ""}, {U, "LoadUnits", "kilo-Newton"}},
             {},
             2},
        Case{"PressureIsASurfaceTemperatureAndLbfIsEnglish", kCarlbroFwd,
             kHeader + kLocation + "Drop|D1|D2|x| lbf |Pressure|Air|Manual\n1|1|2|x|9|1,1|2,2|3,3\n2|1|2|x|9|4|5|6\n", 0,
             {{U, "LoadUnits", "pound-force"}, {U, "DeflectionUnits", "mil"}, {U, "TemperatureUnits", "Fahrenheit"},
              {DC, "NumberOfTemperatureSensors", "3"}, {DC, "TemperatureSensorUse", "Surface, Air, Manual"},
              {T1, "TestTemperatures", "4, 5, 6"}, {T1, "NumberOfDrops", "2"}}},
        Case{"TimesOfTheFirstAndLastSequence", kCarlbroFwd,
             kHeader + kLocation + "Sequence|1|2|24/03 8:05\nSequence|1|2|24/03  9:15\n$2\nChainage [m]|2\n$3\n"
                                   "Sequence|1|2|xxxxx10:00 \n",
             0,
             {{T1, "TestTime", "8:05:00"}, {T2, "TestTime", "10:00:00"}, {OPS, "StartTime", "8:05:00"},
              {OPS, "EndTime", "10:00:00"}}},
        Case{"FileNameOnlyInItsOwnCase", kCarlbroFwd, "$1\nFilename|x.FWD\n", 0, {{OPS, "FileName", "d/road1.fwd"}}, {}, -1,
             "d/road1.fwd"}
};

INSTANTIATE_TEST_SUITE_P(
    Fwd, CarlBroCases,
    ::testing::ValuesIn(kCarlBroCasesFwdCases),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Ini, CarlBroCases,
    ::testing::Values(
        Case{"GeophonesFromTwoBeginWithASeparator", kCarlbroIni,
             "Geophone nr.|2\nID|B\nSlope|1,5\n[dd/mm/yy]|31/02/09\nGeophone nr.|3\nID|C\n", 0,
             {{DI, "SensorSerialNumbers", ", B, C"}, {CAL, "SensorDynamicCalibrationFactor", ", 1.5"},
              {CAL, "SensorCalibrationCenterGain", ", 1.5"}, {DC, "NumberOfDeflectionSensors", "3"},
              {CAL, "SensorDynamicCalibrationDate", ""}, {DI, "LoadCellSerialNumber", ""},
              {CAL, "LoadCellCalibrationCenterGain", ""}}},
        Case{"NoGeophones", kCarlbroIni, "Customer| X \nID|nothing\nSlope|2\n", 0,
             {{DC, "NumberOfDeflectionSensors", "0"}, {DI, "DeviceSerialNumber", " X "}, {DI, "SensorSerialNumbers", ""},
              {OPS, "FileName", "d/CFG.TST"}},
             {},
             -1,
             "d/CFG.TST"},
        Case{"LabelsExactlyAfterTrailingBlanks", kCarlbroIni, "Geophone nr.|1\nID  |A\n ID|B\nid|C\nID|D|E\n", 0,
             {{DI, "SensorSerialNumbers", "D"}}}),
    CaseName);

class CarlBroErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(CarlBroErrors, NameTheFileAndTheLine) {
    ErrorCase c = GetParam();
    c.text = tabs(c.text);
    CheckError(c);
}

const ErrorCase kCarlBroErrorsFilesCases[] = {
        ErrorCase{"BlockNotANumber", kCarlbroFwd, "$x\n", 0, "line 1: the block number after \"$\" \"x\""},
        ErrorCase{"DateWithoutBracket", kCarlbroFwd, "$1\nDate dd/mm/yy|24/03/09\n", 0, "line 2: the label \"Date dd/mm/yy\""},
        ErrorCase{"RadiusBracketsReversed", kCarlbroFwd, "$1\nradius ]mm[|150\n", 0, "line 2: the label"},
        ErrorCase{"RadialOffsetWithoutBracket", kCarlbroFwd, "$1\nRadial offset|0|200\n", 0, "line 2: the label"},
        ErrorCase{"ChainageWithoutBracket", kCarlbroFwd, "$2\nChainage [m|1\n", 0, "line 2: the label"},
        ErrorCase{"SequenceTimeShort", kCarlbroFwd, "$2\nChainage [m]|1\n$3\nSequence|1|2|24/3\n", 0,
                  "line 4: the time of the sequence (field 4) \"24/3\" is shorter than five characters"},
        ErrorCase{"ElevenTemperatureColumns", kCarlbroFwd, "$3\nDrop|x|Air|Air|Air|Air|Air|Air|Air|Air|Air|Air|Air\n", 0,
                  "line 2: the column heading has more than 10 temperature columns"},
        ErrorCase{"LaneBeforeChainage", kCarlbroFwd, "$2\nLane|1\n", 0, "line 2: a \"Lane\" line before the first \"Chainage\""},
        ErrorCase{"SequenceBeforeChainage", kCarlbroFwd, "$3\nSequence|1|2|24/03 10:00\n", 0, "line 2: a \"Sequence\" line before"},
        ErrorCase{"DropRowBeforeChainage", kCarlbroFwd, "$3\n1|2|3|4\n", 0, "line 2: a \"1\" line before the first \"Chainage\""},
        ErrorCase{"FortyOneFields", kCarlbroFwd, "$1\nx" + std::string(40, '|') + "y\n", 0, "line 2: more than 40 fields"},
        ErrorCase{"SensorsPastField40", kCarlbroFwd,
                  [] {
                      std::string s = "$1\nRadial offset [mm]";
                      for (int i = 0; i < 39; ++i) s += "|0";
                      s += "\n$2\nChainage [m]|1\n$3\n1";
                      for (int i = 0; i < 39; ++i) s += "|2";
                      return s + "\n";
                  }(),
                  0,
                  "line 6: the sensor count 39 needs field 42"},
        ErrorCase{"HeadingPastField40", kCarlbroFwd, "$3\nDrop|x\n", 38, "line 2: the sensor count 38 needs field 41"},
        ErrorCase{"IniCustomerWithoutValue", kCarlbroIni, "Customer\n", 0, "line 1: the \"Customer\" line has no value"},
        ErrorCase{"IniSlopeWithoutValue", kCarlbroIni, "Slope  \n", 0, "line 1: the \"Slope\" line has no value"},
        ErrorCase{"IniGeophoneNotANumber", kCarlbroIni, "Geophone nr.|one\n", 0, "line 1: the geophone number \"one\""},
        ErrorCase{"IniFirstGeophoneDateInvalid", kCarlbroIni, "Geophone nr.|1\n[dd/mm/yy]|31/02/09\n", 0,
                  "line 2: the calibration date \"31/02/09\" is not a valid day/month/year"},
        ErrorCase{"IniLoadCellDateMissingYear", kCarlbroIni, "Force\n[dd/mm/yy]|24/03\n", 0, "line 2: the calibration date"}
};

INSTANTIATE_TEST_SUITE_P(
    Files, CarlBroErrors,
    ::testing::ValuesIn(kCarlBroErrorsFilesCases),
    ErrorCaseName);

TEST(CarlBroFwd, DropRowsBeforeTheFirstChainageAfterAGoodFile) {
    const std::string good = tabs(kHeader + kLocation + "Drop|D1|D2|Load|Air\n1|1|2|x|9|7\n");
    ExpectFreshPerFile<CarlBroFwdReader>(good, tabs("$3\n1|1|2|x|9|7\n"), 2);
    ExpectFreshPerFile<CarlBroFwdReader>(good, tabs(kLocation + "1|1|2|x|9|7\n"), 2);
}

TEST(CarlBroDates, CalibrationDatesByTheOrderOfTheLabel) {
    const std::pair<std::string, std::string> cases[] = {
        {"05/11/98", "05-Nov-1998"}, {"5/1/29", "05-Jan-2029"}, {"01/01/30", "01-Jan-1930"},
        {"29/02/2000", "29-Feb-2000"}, {" 24 / 03 / 2009 ", "24-Mar-2009"},
    };
    for (const auto& [value, date] : cases) {
        ConverterRunState state;
        auto p = ReadBytes(kCarlbroIni, tabs("Force\n[dd/mm/yy]|" + value + "\n"), state, "d/c.TXT");
        EXPECT_EQ(p->Sections()[CAL].Elements()["LoadCellCalibrationDate"].Value(), date) << value;
    }
    for (const std::string bad : {"29/02/1900", "00/01/09", "1/13/09", "1/1/123", "1/1/09/1", "a/1/09", "1/1/"}) {
        EXPECT_NE(ErrorOf(kCarlbroIni, tabs("Force\n[dd/mm/yy]|" + bad + "\n"), 0, "d/c.TXT").find("line 2: the calibration date"),
                  std::string::npos)
            << bad;
    }
}

TEST(CarlBroText, BracketText) {
    const std::pair<std::string, std::string> cases[] = {
        {"Chainage [m]", "m"}, {"Radius [mm] plate", "mm"}, {"a]", "a"}, {"[]", ""}, {"x [a] [b]", "a"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(BracketText(in), out) << in;
    for (const std::string bad : {"no brackets", "[open", "]x[", "a] [b"}) EXPECT_THROW(BracketText(bad), rd::LineError) << bad;
}

TEST(CarlBroText, ParseDateMask) {
    struct C {
        std::string mask, value, date;
    } cases[] = {
        {"dd/mm/yy", "05/11/98", "05-Nov-1998"}, {"yyyy-mm-dd", "2009-03-24", "24-Mar-2009"},
        {"DD.MM.YYYY", "24.03.2009", "24-Mar-2009"}, {"dd/mm/yy", "31/02/09", "03-Mar-2009"},
        {"mm/dd/yy", "13/01/09", "01-Jan-2010"},
    };
    for (const C& c : cases) EXPECT_EQ(ParseDateMask(c.mask, c.value), c.date) << c.mask << " " << c.value;
    EXPECT_THROW(ParseDateMask("dd/mm/yy", "24/03"), rd::LineError);
    EXPECT_THROW(ParseDateMask("dd/mm/yy", "ab/03/09"), rd::LineError);
    EXPECT_THROW(ParseDateMask("", ""), rd::LineError);
}

}  // namespace
