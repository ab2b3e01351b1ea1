#include "converter/readers/CarlBroReaders.h"

#include "converter/readers/ReaderSupport.h"
#include "platform/Grammar.h"
#include "tests/converter/FieldRoles.h"
#include "tests/converter/CommandLineConversion.h"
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
        // A title of words before the first block is the file's own (lines that hold numbers
        // there are refused: see LinesBeforeAnyBlockHoldingNumbers).
        Case{"LinesBeforeAnyBlockChangeNothing", kCarlbroFwd, "Filename|x\nChainage [m]|one\nRoad survey\n", 0,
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
        Case{"RowsOfWordsArePassedOver", kCarlbroFwd,
             kHeader + kLocation + "Drop|D1|D2|x|Load\n[kN]|[um]|[um]|x|[kN]\nNo.|||x|\n1|1,5|2,5|x|50\n", 5,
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

const Case kCarlBroCasesIniCases[] = {
    // Each geophone's serial number in its place: one not given leaves its place empty.
    Case{"GeophonesInTurnEachInItsPlace", kCarlbroIni,
         "Geophone nr.|1\nSlope|1,5\n[dd/mm/yy]|28/02/09\nGeophone nr.|2\nID|B\nSlope|0,9\nGeophone nr.|3\nID|C\n"
         "Slope|1\nForce\nSlope|1,25\n",
         0,
         {{DI, "SensorSerialNumbers", ", B, C"}, {CAL, "SensorDynamicCalibrationFactor", "1.5, 0.9, 1"},
          {CAL, "SensorCalibrationCenterGain", "1.5, 0.9, 1"}, {DC, "NumberOfDeflectionSensors", "3"},
          {CAL, "SensorDynamicCalibrationDate", "28-Feb-2009"}, {DI, "LoadCellSerialNumber", ""},
          {CAL, "LoadCellCalibrationCenterGain", "1.25"}}},
    Case{"EntriesBeforeAnySensorAreNotRead", kCarlbroIni,
         "Customer| X \nID|nothing\nSlope|2\nGeophone nr.|1\nSlope|1\nForce\nSlope|1\n", 0,
         {{DC, "NumberOfDeflectionSensors", "1"}, {DI, "DeviceSerialNumber", " X "}, {DI, "SensorSerialNumbers", ""},
          {OPS, "FileName", "d/CFG.TST"}},
         {},
         -1,
         "d/CFG.TST"},
    // Labels with case, after trailing blanks; a label of another spelling is passed over
    // (with a warning, IniLinesOfNoLabelOfTheFormatAreSaid), further fields are not read.
    Case{"LabelsExactlyAfterTrailingBlanks", kCarlbroIni,
         "Geophone nr.|1\nID  |A\n ID|B\nid|C\nSlope|1|2\nForce\nID|D|E\nSlope|1\n", 0,
         {{DI, "SensorSerialNumbers", "A"}, {DI, "LoadCellSerialNumber", "D"}}}
};
INSTANTIATE_TEST_SUITE_P(
    Ini, CarlBroCases,
    ::testing::ValuesIn(kCarlBroCasesIniCases),
    CaseName);

class CarlBroErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(CarlBroErrors, NameTheFileAndTheLine) {
    ErrorCase c = GetParam();
    c.text = tabs(c.text);
    CheckError(c);
}

const ErrorCase kCarlBroErrorsFilesCases[] = {
        ErrorCase{"BlockNotANumber", kCarlbroFwd, "$x\n", 0, "line 1: the block number after \"$\" \"x\""},
        ErrorCase{"BlockNotAWholeNumber", kCarlbroFwd, "$1.0\n", 0,
                  "line 1: the block number after \"$\" \"1.0\" is not a whole number"},
        ErrorCase{"LinesBeforeAnyBlockHoldingNumbers", kCarlbroFwd, "Filename|x\nChainage [m]|1\n", 0,
                  "line 2: the line \"Chainage [m]\t1\" before the file's first block (\"$1\") is no line the format names"},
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
        // The heading gives every drop row its columns: a row before it has none, and a
        // heading without the columns of its sensors and its load gives no row its values.
        ErrorCase{"ADropRowBeforeTheHeading", kCarlbroFwd, kHeader + kLocation + "1|1|2|x|9\n", 0,
                  "line 6: the drop row \"1\t1\t2\tx\t9\" stands before the file's column heading"},
        ErrorCase{"AHeadingWithoutTheColumnsOfItsSensors", kCarlbroFwd, kHeader + kLocation + "Drop|D1|D2|Load\n", 0,
                  "line 6: the column heading holds 4 columns, but the drop number, the deflections of its 2 sensors, "
                  "the column before the load and the load are 5"},
        ErrorCase{"IniCustomerWithoutValue", kCarlbroIni, "Customer\n", 0, "line 1: the customer (field 2) is not given"},
        ErrorCase{"IniSlopeWithoutValue", kCarlbroIni, "Slope  \n", 0, "line 1: the \"Slope\" line has no value"},
        ErrorCase{"IniGeophoneNotANumber", kCarlbroIni, "Geophone nr.|one\n", 0, "line 1: the geophone number \"one\""},
        ErrorCase{"IniFirstGeophoneDateInvalid", kCarlbroIni, "Geophone nr.|1\n[dd/mm/yy]|31/02/09\n", 0,
                  "line 2: the calibration date \"31/02/09\" is not a calendar date"},
        ErrorCase{"IniLoadCellDateMissingYear", kCarlbroIni, "Force\n[dd/mm/yy]|24/03\n", 0, "line 2: the calibration date"},
        // Every geophone's gain and the load cell's, each once, in the file's notation.
        ErrorCase{"IniGeophoneWithoutSlope", kCarlbroIni, "Geophone nr.|1\nSlopx|1,0\nGeophone nr.|2\nSlope|1\n", 0,
                  "line 1: geophone 1 (its \"Geophone nr.\" line) has no \"Slope\" line: its gain, which the calibration "
                  "computes from, is not given (passed over: line 2 \"Slopx\")"},
        ErrorCase{"IniLastGeophoneWithAnEmptySlope", kCarlbroIni, "Geophone nr.|1\nSlope| \nForce\nSlope|1\n", 0,
                  "line 1: geophone 1 (its \"Geophone nr.\" line) has no value in its \"Slope\" line"},
        ErrorCase{"IniLoadCellWithoutSlope", kCarlbroIni, "Geophone nr.|1\nSlope|1\nForce\nID|x\n", 0,
                  "line 3: the load cell (its \"Force\" line) has no \"Slope\" line"},
        ErrorCase{"IniNoLoadCell", kCarlbroIni, "Geophone nr.|1\nSlope|1\nForcx\n", 0,
                  "the file gives no load cell (no \"Force\" line): its gain, which the calibration computes from, is not "
                  "given (passed over: line 3 \"Forcx\")"},
        ErrorCase{"IniNoGeophone", kCarlbroIni, "Customer|x\nForce\nSlope|1\n", 0, "the file gives no geophone"},
        ErrorCase{"IniASecondSlope", kCarlbroIni, "Geophone nr.|1\nSlope|1\nGeophone nx.|2\nSlope|1\n", 0,
                  "line 4: a second \"Slope\" line for geophone 1, whose first is on line 2: a sensor whose next one's line "
                  "is lost would take its value (passed over: line 3 \"Geophone nx.\")"},
        ErrorCase{"IniASecondId", kCarlbroIni, "Geophone nr.|1\nID|a\nID|b\n", 0,
                  "line 3: a second \"ID\" line for geophone 1, whose first is on line 2"},
        ErrorCase{"IniGeophonesOutOfTurn", kCarlbroIni, "Geophone nr.|1\nSlope|1\nGeophone nr.|3\n", 0,
                  "line 3: the geophone number 3 follows geophone 1: the geophones are numbered 1, 2, 3 in turn"},
        ErrorCase{"IniGeophonesFromTwo", kCarlbroIni, "Geophone nr.|2\n", 0, "line 1: the geophone number 2 is the file's first"},
        ErrorCase{"IniGeophoneNumberWithAPoint", kCarlbroIni, "Geophone nr.|2.0\n", 0,
                  "line 1: the geophone number \"2.0\" is not a whole number"},
        ErrorCase{"IniASecondLoadCell", kCarlbroIni, "Force\nSlope|1\nForce\n", 0,
                  "line 3: a second load cell (\"Force\" line), the first on line 1"},
        // A slope whose decimal comma was lost is a whole number of its digits; one with an
        // exponent is no gain as the file writes gains: both refused, never 9,988 or 1.0234e0.
        ErrorCase{"IniSlopeWithoutItsComma", kCarlbroIni, "Geophone nr.|1\nSlope|09988\n", 0,
                  "line 2: the slope \"09988\" is no gain or factor"},
        ErrorCase{"IniLoadCellSlopeWithAnExponent", kCarlbroIni, "Force\nSlope|1,0234e0\n", 0,
                  "line 2: the slope \"1,0234e0\" is not a number written with a decimal point"},
        ErrorCase{"IniSlopeOfTwoCommas", kCarlbroIni, "Geophone nr.|1\nSlope|1,02,34\n", 0,
                  "line 2: the slope \"1,02,34\" is not one number"}
};

INSTANTIATE_TEST_SUITE_P(
    Files, CarlBroErrors,
    ::testing::ValuesIn(kCarlBroErrorsFilesCases),
    ErrorCaseName);

// A line of words of no label the format reads is passed over and said, naming its line;
// the unit row under the heading and a title before the first block are the format's own.
TEST(CarlBroFwd, RowsOfWordsOfNoLabelAreSaid) {
    ConverterRunState state;
    state.Settings.NumSensors = 0;
    ReadBytes(kCarlbroFwd,
              tabs("Road survey\n" + kHeader + "Remarkx|wet\n" + kLocation +
                   "Drop|D1|D2|x|Load\nNo.|[um]|[um]||[kN]\nnote|road wet\n1|1,5|2,5|x|50\n$4\nmore|words\n"),
              state, "d/RUN.X");
    EXPECT_EQ(state.Warnings,
              (std::vector<std::string>{
                  "d/RUN.X: line 4: the line \"Remarkx\twet\" in block $1 is no line the format names (its label "
                  "\"Remarkx\" is none of the block's); passed over",
                  "d/RUN.X: line 10: the row \"note\troad wet\" in block $3 is no drop, sequence, column heading or unit "
                  "row; passed over",
                  "d/RUN.X: line 13: the line \"more\twords\" in block $4 is no line the format names (its label \"more\" "
                  "is none of the block's); passed over"}));
}

// Blanks a device pads a line with are no part of a value: a slope's trailing blanks reach no
// gain or factor, and a line of blanks alone in an export is no row (no warning).
TEST(CarlBroText, BlanksAroundValuesAndLinesOfBlanksAreNothing) {
    const std::string ini = "Geophone nr.|1\nSlope|1,0234\nGeophone nr.|2\nSlope|0,9988\nForce\nSlope|1,001\n";
    std::string padded = ini;
    for (std::size_t at = padded.find("Slope|"); at != std::string::npos; at = padded.find("Slope|", at + 1))
        padded.insert(padded.find('\n', at), "  \t ");
    const Outcome plain = ReadOutcome(kCarlbroIni, tabs(ini), "d/c.TXT"), r = ReadOutcome(kCarlbroIni, tabs(padded), "d/c.TXT");
    ASSERT_TRUE(plain.written && r.written) << plain.error << r.error;
    EXPECT_EQ(r.output, plain.output);
    const std::string fwd = convtest::SampleFile("CarlBro1.FWD");
    const Outcome fwdPlain = ReadOutcome(kCarlbroFwd, fwd, "d/RUN.FWD"), withBlanks = ReadOutcome(kCarlbroFwd, fwd + "   \r\n", "d/RUN.FWD");
    ASSERT_TRUE(withBlanks.written) << withBlanks.error;
    EXPECT_EQ(withBlanks.output, fwdPlain.output);
    EXPECT_EQ(withBlanks.warnings, fwdPlain.warnings);
}

TEST(CarlBroIni, LinesOfNoLabelOfTheFormatAreSaid) {
    ConverterRunState state;
    CarlBroIniReader reader;
    reader.State = &state;
    calibdata::PDDXFile p(VelkornPDDXSchema());
    reader.ReadText(tabs("Geophone nr.|1\nID|A\n ID|B\nid|C\nSlope|1\nForce\nSlope|1\nColour|red\n"), "d/c.TXT", p);
    const std::string none = " is none the configuration text has; passed over";
    EXPECT_EQ(state.Warnings, (std::vector<std::string>{"d/c.TXT: line 3: the label \" ID\"" + none,
                                                        "d/c.TXT: line 4: the label \"id\"" + none,
                                                        "d/c.TXT: line 8: the label \"Colour\"" + none}));
    EXPECT_EQ(p.Sections()[DI].Elements()["SensorSerialNumbers"].Value(), "A");
}

// A geophone's "ID" line whose label is garbled is passed over: the list of serial numbers,
// one place of it lost, is not as written and goes as missing, said naming that line. Each
// geophone's in turn, with the label garbled a few ways; a line passed over in a geophone
// that has its "ID", or a geophone the file gives no "ID" at all, leaves the list as given.
TEST(CarlBroIni, AGeophonesGarbledIdLineLeavesTheSerialNumbersMissing) {
    const std::string geophones[] = {"Geophone nr.|1\n{}|A1\nSlope|1,5\n", "Geophone nr.|2\n{}|A2\nSlope|0,9\n",
                                     "Geophone nr.|3\n{}|A3\nSlope|1\n"};
    const auto fileWith = [&](std::size_t garbled, const std::string& label) {
        std::string text;
        for (std::size_t i = 0; i < std::size(geophones); ++i) {
            std::string g = geophones[i];
            g.replace(g.find("{}"), 2, i == garbled ? label : "ID");
            text += g;
        }
        return tabs(text + "Force\nID|LC\nSlope|1,25\n");
    };
    const auto read = [](const std::string& text, ConverterRunState& state, calibdata::PDDXFile& p) {
        CarlBroIniReader reader;
        reader.State = &state;
        reader.ReadText(text, "d/c.TXT", p);
    };
    for (const std::string label : {"XD", "Id", "I D", "IDx"}) {
        for (std::size_t g = 0; g < std::size(geophones); ++g) {
            SCOPED_TRACE("geophone " + std::to_string(g + 1) + " \"" + label + "\"");
            ConverterRunState state;
            calibdata::PDDXFile p(VelkornPDDXSchema());
            read(fileWith(g, label), state, p);
            const std::string line = "d/c.TXT: line " + std::to_string(3 * g + 2) + ": ";
            EXPECT_EQ(state.Warnings,
                      (std::vector<std::string>{
                          line + "the label \"" + label + "\" is none the configuration text has; passed over",
                          line + "geophone " + std::to_string(g + 1) + " has no \"ID\" line, perhaps this one, whose label \"" +
                              label + "\" is garbled: the geophones' serial numbers (\"SensorSerialNumbers\") written as missing"}));
            EXPECT_EQ(p.Sections()[DI].Elements()["SensorSerialNumbers"].Value(), "");
            EXPECT_EQ(p.Sections()[DI].Elements()["LoadCellSerialNumber"].Value(), "LC");
            EXPECT_EQ(p.Sections()[CAL].Elements()["SensorDynamicCalibrationFactor"].Value(), "1.5, 0.9, 1");
        }
    }
    {
        ConverterRunState state;
        calibdata::PDDXFile p(VelkornPDDXSchema());
        read(fileWith(std::size(geophones), ""), state, p);
        EXPECT_TRUE(state.Warnings.empty());
        EXPECT_EQ(p.Sections()[DI].Elements()["SensorSerialNumbers"].Value(), "A1, A2, A3");
    }
    {
        // A remark in a geophone that has its "ID"; a geophone given no "ID" line at all.
        ConverterRunState state;
        calibdata::PDDXFile p(VelkornPDDXSchema());
        read(tabs("Geophone nr.|1\nID|A1\nNote|x\nSlope|1\nGeophone nr.|2\nSlope|1\nForce\nSlope|1\n"), state, p);
        EXPECT_EQ(state.Warnings,
                  (std::vector<std::string>{"d/c.TXT: line 3: the label \"Note\" is none the configuration text has; passed over"}));
        EXPECT_EQ(p.Sections()[DI].Elements()["SensorSerialNumbers"].Value(), "A1, ");
    }
}

// Each of the three temperature sensors' labels opens a sensor of no gain the calibration
// computes from: it closes the sensor before it (a geophone without its "Slope" line is then
// refused naming the geophone's line), its serial number and calibration date are not read,
// and its slope, not read either, must be a number all the same.
TEST(CarlBroIni, EveryTemperatureLabelClosesTheSensorBeforeItAndIsNotRead) {
    const std::string file = tabs("Customer|C-1\nGeophone nr.|1\nID|A1\nSlope|1,5\n{}\nForce\nID|LC\nSlope|1,25\n");
    const auto with = [&](const std::string& lines) {
        std::string text = file;
        return text.replace(text.find("{}"), 2, tabs(lines));
    };
    const std::string path = "d/c.TXT";
    const Outcome plain = ReadOutcome(kCarlbroIni, with("Note|x"), path);
    ASSERT_TRUE(plain.written) << plain.error;
    for (const std::string label : {"Air temp.", "Surface temp.", "Manual temp."}) {
        SCOPED_TRACE(label);
        const Outcome read = ReadOutcome(kCarlbroIni, with(label + "|\nID|T1\nSlope|0,5\n[dd/mm/yy]|01/02/03"), path);
        ASSERT_TRUE(read.written) << read.error;
        EXPECT_EQ(read.output, plain.output);
        const Outcome closing = ReadOutcome(kCarlbroIni, tabs("Geophone nr.|1\nID|A1\n" + label + "|\nSlope|1,5\nForce\nSlope|1\n"), path);
        EXPECT_EQ(closing.error, path + ": line 1: geophone 1 (its \"Geophone nr.\" line) has no \"Slope\" line: its gain, "
                                        "which the calibration computes from, is not given");
        const Outcome slope = ReadOutcome(kCarlbroIni, with(label + "|\nSlope|x"), path);
        EXPECT_EQ(slope.error, path + ": line 6: the slope \"x\" is not one number");
    }
}

TEST(CarlBroFwd, DropRowsBeforeTheFirstChainageAfterAGoodFile) {
    const std::string good = tabs(kHeader + kLocation + "Drop|D1|D2|x|Load|Air\n1|1|2|x|9|7\n");
    ExpectFreshPerFile<CarlBroFwdReader>(good, tabs("$3\n1|1|2|x|9|7\n"), 2);
    ExpectFreshPerFile<CarlBroFwdReader>(good, tabs(kLocation + "1|1|2|x|9|7\n"), 2);
}

TEST(CarlBroDates, CalibrationDatesByTheOrderOfTheLabel) {
    const std::string kSensors = "Geophone nr.|1\nSlope|1\nForce\nSlope|1\n[dd/mm/yy]|";
    const std::pair<std::string, std::string> cases[] = {
        {"05/11/98", "05-Nov-1998"}, {"5/1/29", "05-Jan-2029"}, {"01/01/30", "01-Jan-1930"},
        {"29/02/2000", "29-Feb-2000"}, {" 24/03/2009 ", "24-Mar-2009"}, {"24.03.2009", "24-Mar-2009"},
        // Blanks around a part, as a device pads its day and month.
        {"24 / 03 / 2009", "24-Mar-2009"}, {" 4/ 3/2009", "04-Mar-2009"},
        // Compact, day first as the label says: never 3 May.
        {"050398", "05-Mar-1998"}, {"05031998", "05-Mar-1998"}, {"311298", "31-Dec-1998"},
    };
    for (const auto& [value, date] : cases) {
        ConverterRunState state;
        auto p = ReadBytes(kCarlbroIni, tabs(kSensors + value + "\n"), state, "d/c.TXT");
        EXPECT_EQ(p->Sections()[CAL].Elements()["LoadCellCalibrationDate"].Value(), date) << value;
    }
    for (const std::string bad : {"29/02/1900", "00/01/09", "1/13/09", "1/1/123", "1/1/09/1", "a/1/09", "1/1/", "24 / 13 / 2009"}) {
        EXPECT_NE(ErrorOf(kCarlbroIni, tabs(kSensors + bad + "\n"), 0, "d/c.TXT").find("line 5: the calibration date"),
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
        {"DD.MM.YYYY", "24.03.2009", "24-Mar-2009"}, {"mm/dd/yy", "02/29/00", "29-Feb-2000"},
        {"dd/mm/yy", "31/12/29", "31-Dec-2029"}, {"dd/mm/yy", "01/01/30", "01-Jan-1930"},
    };
    for (const C& c : cases) EXPECT_EQ(ParseDateMask(c.mask, c.value), c.date) << c.mask << " " << c.value;
    // No calendar date: a month or day beyond its range is never carried into another date;
    // a part that is not digits alone, or a value that runs past its mask, is no date either.
    const std::pair<std::string, std::string> bad[] = {
        {"dd/mm/yy", "31/02/09"}, {"mm/dd/yy", "13/01/09"},  {"dd/mm/yy", "45/13/09"}, {"dd/mm/yy", "00/01/09"},
        {"dd/mm/yy", "24/03"},    {"dd/mm/yy", "ab/03/09"}, {"dd/mm/yy", "24/03/0O"}, {"dd/mm/yy", "24/3./09"},
        {"dd/mm/yy", "24/03/2009"}, {"", ""},
    };
    for (const auto& [mask, value] : bad) EXPECT_THROW(ParseDateMask(mask, value), rd::LineError) << mask << " " << value;
}

// Every field of a Carl Bro export in turn, through its read: the date on line 2, the plate
// radius and the radial offsets on lines 3 and 4, two test locations (chainages on lines 6
// and 14, sequences on lines 8 and 16), the column heading on line 9 with its unit row, and
// drop rows on lines 11, 12 and 17.
const std::string kCarlBroExport = tabs(
    "$1\nDate [dd/mm/yy]|24/03/09\nLoad plate radius [mm]|150,0\nRadial offset [mm]|0|200|300\n"
    "$2\nChainage [m]|0,150\n$3\nSequence|1|3|24/03 14:35\nDrop|D1|D2|D3|Pulse|Load|Air|Surface\n"
    "No.|[um]|[um]|[um]|[ms]|[kN]|[C]|[C]\n1|250,5|180|120|28|50,1|12,5|15,0\n2|251|181|121|28|50,3|12,6|15,1\n"
    "$2\nChainage [m]|0,200\n$3\nSequence|1|3|24/03 14:40\n3|300|200|150|28|60,0|13,0|16,0\n");
// The configuration text: two geophones and the load cell.
const std::string kCarlBroConfiguration = tabs(
    "Customer|DK-8012\nGeophone nr.|1\nID|A11\nSlope|1,0234\n[dd/mm/yy]|05/11/98\nGeophone nr.|2\nID|A12\n"
    "Slope|1,0111\nForce\nID|LC-77\nSlope|0,998\n[dd/mm/yy]|24/03/2009\n");

struct CarlBroEdit {
    int code;
    FieldEdit edit;
};
void PrintTo(const CarlBroEdit& e, std::ostream* os) { *os << e.edit.name; }
std::string CarlBroEditName(const ::testing::TestParamInfo<CarlBroEdit>& info) { return info.param.edit.name; }
// The edit with "|" for a tab, as the files above are written; it holds the tabbed texts
// its `edit` points to, and so is never copied.
struct CarlBroTabbed {
    explicit CarlBroTabbed(const FieldEdit& e) : from(tabs(e.from)), to(tabs(e.to)), edit(e) {
        edit.from = from.c_str();
        edit.to = to.c_str();
        edit.found = tabs(e.found);
    }
    CarlBroTabbed(const CarlBroTabbed&) = delete;
    CarlBroTabbed& operator=(const CarlBroTabbed&) = delete;
    const std::string from, to;
    FieldEdit edit;
};
const std::string& carlBroFileOf(int code) { return code == kCarlbroFwd ? kCarlBroExport : kCarlBroConfiguration; }

// A value the calibration computes from, garbled, and a drop row whose drop number is
// garbled or whose fields are not its heading's: refused naming the line, never a drop lost
// or its values moved to other sensors.
class CarlBroComputedFields : public ::testing::TestWithParam<CarlBroEdit> {};
TEST_P(CarlBroComputedFields, AreRefusedNamingTheirLine) {
    ExpectRefusedNamingTheLine(GetParam().code, carlBroFileOf(GetParam().code), CarlBroTabbed(GetParam().edit).edit);
}

const std::string kCarlBroNoDropNumber = ", which is not a drop number";

const CarlBroEdit kCarlBroComputedFieldsFilesCases[] = {
    CarlBroEdit{kCarlbroFwd, {"HeaderBlockNumber", 1, "$1", "$O", "the block number after \"$\" \"O\""}},
    CarlBroEdit{kCarlbroFwd, {"DropBlockNumber", 7, "$3", "$O", "the block number after \"$\" \"O\""}},
    CarlBroEdit{kCarlbroFwd, {"PlateRadius", 3, "150,0", "150,O", "the plate radius (field 2) \"150,O\" is not one number"}},
    CarlBroEdit{kCarlbroFwd, {"FirstRadialOffset", 4, "|0|", "|O|", "the radial offset of sensor 1 (field 2) \"O\""}},
    CarlBroEdit{kCarlbroFwd, {"LastRadialOffset", 4, "300", "30O", "the radial offset of sensor 3 (field 4) \"30O\""}},
    CarlBroEdit{kCarlbroFwd, {"AnEmptyRadialOffset", 4, "|200|", "||", "the radial offset of sensor 2 (field 3) \"\""}},
    CarlBroEdit{kCarlbroFwd, {"DropNumber", 11, "1|", "O|", "starts with \"O\"" + kCarlBroNoDropNumber}},
    CarlBroEdit{kCarlbroFwd, {"DropNumberOfAnotherLocation", 17, "3|", "O|", "starts with \"O\"" + kCarlBroNoDropNumber}},
    CarlBroEdit{kCarlbroFwd, {"DropNumberLeftOut", 12, "2|", "|", "starts with \"\"" + kCarlBroNoDropNumber}},
    CarlBroEdit{kCarlbroFwd, {"DropNumberLikeANumber", 12, "2|", "2O|", "starts with \"2O\"" + kCarlBroNoDropNumber}},
    CarlBroEdit{kCarlbroFwd, {"Load", 11, "50,1", "50,O", "\"50,O\" as the load (field 6)"}},
    CarlBroEdit{kCarlbroFwd, {"Deflection", 12, "181", "18O", "\"18O\" as the deflection of sensor 2 (field 3)"}},
    CarlBroEdit{kCarlbroFwd,
                {"TwoTabsWhereOneBelongs", 11, "1|250,5", "1||250,5", "holds 9 fields where the column heading on line 9 gives 8"}},
    CarlBroEdit{kCarlbroFwd, {"ATabTooFew", 12, "|28|", "|", "holds 7 items"}},
    // A line whose label is garbled is never passed over with its numbers: a station's
    // drops would join the station before.
    CarlBroEdit{kCarlbroFwd, {"ChainageLabel", 14, "Chainage", "Chainagx", "in block $2 is no line the format names"}},
    CarlBroEdit{kCarlbroFwd, {"RadialOffsetLabel", 4, "Radial", "Radiax", "in block $1 is no line the format names"}},
    CarlBroEdit{kCarlbroFwd, {"SequenceLabel", 8, "Sequence", "Sequencx", "which is not a drop number"}},
    CarlBroEdit{kCarlbroFwd, {"LocationBlockNumber", 13, "$2", "X2", "holds numbers (\"X2\" in field 1) but starts with \"X2\""}},
    CarlBroEdit{kCarlbroIni, {"GeophoneNumber", 6, "|2", "|O", "the geophone number \"O\""}},
    CarlBroEdit{kCarlbroIni, {"GeophoneSlope", 4, "1,0234", "1,023O", "the slope \"1,023O\" is not one number"}},
    CarlBroEdit{kCarlbroIni, {"LoadCellSlope", 11, "0,998", "0,99O", "the slope \"0,99O\" is not one number"}}
};
INSTANTIATE_TEST_SUITE_P(
    Files, CarlBroComputedFields,
    ::testing::ValuesIn(kCarlBroComputedFieldsFilesCases),
    CarlBroEditName);

// A value only carried along that is no number, no clock time or no calendar date: written
// as missing with one warning naming its line; the file converts with every other value.
class CarlBroCarriedFields : public ::testing::TestWithParam<CarlBroEdit> {};
TEST_P(CarlBroCarriedFields, AreWrittenAsMissingWithAWarning) {
    ExpectWrittenAsMissing(GetParam().code, carlBroFileOf(GetParam().code), CarlBroTabbed(GetParam().edit).edit);
}

const std::string kCarlBroMaskDate = "the date read by the mask \"dd/mm/yy\" \"", kCarlBroNoDate = "\" is not a calendar date; written as missing",
                  kCarlBroNoTime = "\" is not a time of day; written as missing", kCarlBroSequenceTime = "the sequence's time (field 4) \"",
                  kCarlBroNoCalibrationDate = "\" is not a calendar date; written as missing";

const CarlBroEdit kCarlBroCarriedFieldsFilesCases[] = {
    CarlBroEdit{kCarlbroFwd, {"DateYear", 2, "24/03/09", "24/03/0O", kCarlBroMaskDate + "24/03/0O" + kCarlBroNoDate, {{OPS, "EndDate", ""}}}},
    CarlBroEdit{kCarlbroFwd, {"DateMonth13", 2, "24/03/09", "24/13/09", kCarlBroMaskDate + "24/13/09" + kCarlBroNoDate, {{OPS, "EndDate", ""}}}},
    CarlBroEdit{kCarlbroFwd, {"DateDay45", 2, "24/03/09", "45/13/09", kCarlBroMaskDate + "45/13/09" + kCarlBroNoDate, {{OPS, "EndDate", ""}}}},
    CarlBroEdit{kCarlbroFwd, {"DateFebruary30", 2, "24/03/09", "30/02/09", kCarlBroMaskDate + "30/02/09" + kCarlBroNoDate, {{OPS, "EndDate", ""}}}},
    CarlBroEdit{kCarlbroFwd,
                {"DatePastItsMask", 2, "24/03/09", "24/03/2009", kCarlBroMaskDate + "24/03/2009" + kCarlBroNoDate, {{OPS, "EndDate", ""}}}},
    CarlBroEdit{kCarlbroFwd,
                {"Chainage", 6, "0,150", "0,15O", "the chainage (field 2) \"0,15O\" is not one number; written as missing",
                 {{T1, "TestLocation", ", 0, 0"}}}},
    // The first sequence gives the location's time and the file's start time.
    CarlBroEdit{kCarlbroFwd,
                {"FirstTimeMinute", 8, "14:35", "14:3O", kCarlBroSequenceTime + "14:3O" + kCarlBroNoTime,
                 {{T1, "TestTime", ""}, {OPS, "StartTime", ""}}}},
    CarlBroEdit{kCarlbroFwd,
                {"FirstTimeHour27", 8, "14:35", "27:35", kCarlBroSequenceTime + "27:35" + kCarlBroNoTime,
                 {{T1, "TestTime", ""}, {OPS, "StartTime", ""}}}},
    // The last gives the file's end time too.
    CarlBroEdit{kCarlbroFwd,
                {"LastTimeMinute75", 16, "14:40", "14:75", kCarlBroSequenceTime + "14:75" + kCarlBroNoTime,
                 {{T2, "TestTime", ""}, {OPS, "EndTime", ""}}}},
    CarlBroEdit{kCarlbroFwd,
                {"LastTimeWithoutItsColon", 16, "14:40", "1440", kCarlBroSequenceTime + "1440" + kCarlBroNoTime,
                 {{T2, "TestTime", ""}, {OPS, "EndTime", ""}}}},
    // A location keeps the temperatures of its last drop.
    CarlBroEdit{kCarlbroFwd,
                {"LastDropsTemperature", 12, "15,1", "15,O",
                 "a temperature (field 8) \"15,O\" is not one number; written as missing", {{T1, "TestTemperatures", "12.6, "}}}},
    CarlBroEdit{kCarlbroFwd,
                {"EarlierDropsTemperature", 11, "12,5", "12,O",
                 "a temperature (field 7) \"12,O\" is not one number; written as missing"}},
    CarlBroEdit{kCarlbroIni,
                {"SensorCalibrationDate", 5, "05/11/98", "05/11/9O", "the calibration date \"05/11/9O" + kCarlBroNoCalibrationDate,
                 {{CAL, "SensorDynamicCalibrationDate", ""}}}},
    CarlBroEdit{kCarlbroIni,
                {"SensorCalibrationDateMonth13", 5, "05/11/98", "05/13/98",
                 "the calibration date \"05/13/98" + kCarlBroNoCalibrationDate, {{CAL, "SensorDynamicCalibrationDate", ""}}}},
    CarlBroEdit{kCarlbroIni,
                {"LoadCellCalibrationDateDay45", 12, "24/03/2009", "45/03/2009",
                 "the calibration date \"45/03/2009" + kCarlBroNoCalibrationDate, {{CAL, "LoadCellCalibrationDate", ""}}}}
};
INSTANTIATE_TEST_SUITE_P(
    Files, CarlBroCarriedFields,
    ::testing::ValuesIn(kCarlBroCarriedFieldsFilesCases),
    CarlBroEditName);

}  // namespace
