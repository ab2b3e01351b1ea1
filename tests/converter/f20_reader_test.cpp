#include "converter/readers/F20Reader.h"

#include "tests/converter/ReaderCheck.h"

#include <gtest/gtest.h>

using namespace velkorn;
using namespace readertest;

namespace {

// The 22 header lines of an F20 file: line 1 announces `headerCount` header lines, line 2
// the sensor count, line 3 is the geometry, line 22 the units; the others are plain.
std::vector<std::string> header(const std::string& headerCount, const std::string& sensors, const std::string& geometry,
                                const std::string& units) {
    std::vector<std::string> l = {"F20 DATA FILE030512        " + headerCount + "2.5", sensors + "       SER00001  1.0000",
                                  geometry};
    for (int n = 4; n <= 9; ++n) l.push_back("x" + std::to_string(n));
    l.push_back("LC LC1 1.5 0.5");
    for (int n = 11; n <= 20; ++n) l.push_back("D S" + std::to_string(n) + " 1.0" + std::to_string(n % 10) + " 2");
    l.push_back("Operator");
    l.push_back(units);
    return l;
}

std::string text(std::vector<std::string> lines, const std::vector<std::string>& more = {}) {
    lines.insert(lines.end(), more.begin(), more.end());
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

std::vector<std::string> with(std::vector<std::string> lines, std::size_t number, const std::string& line) {
    lines.at(number - 1) = line;
    return lines;
}

const std::string kStation = "S   1.000L1                 0930";
const std::string kNarrow = "150         200   300";

class F20Cases : public ::testing::TestWithParam<Case> {};
TEST_P(F20Cases, Elements) { CheckCase(GetParam()); }

const Case kF20CasesFilesCases[] = {
        Case{"AHeaderOfThreeLinesReadsLine4AsARecord", 2,
             text(with(with(header("03", "2", kNarrow, "00   2"), 4, kStation), 6, " 700.0   250   180"),
                  {"1710.0   251   181"}),
             0,
             {{T1, "TestLocation", "1.000"}, {T1, "TestTime", "09:30:00"}, {T1, "NumberOfDrops", "2"},
              {T1, "DropData_1", "700.0, 250, 180"}, {T1, "DropData_2", "1710.0, 251, 181"},
              {LOC, "FacilityName", "x5"}},
             {},
             2},
        Case{"NarrowEnglishGivesAPressureAndTheRadiusOfColumns1To6", 2,
             text(header("22", "2", "  5.91      12.0  ", "11   4"), {kStation, "  8800  10.1   7.9"}), 0,
             {{U, "LoadUnits", "pound-force per square inch"}, {DC, "LoadPlateRadius", "  5.91"},
              {DC, "DeflectionSensorXAxisDistances", "0, 12.0"}, {U, "TemperatureUnits", "Fahrenheit"},
              {U, "TestLocationUnits", "mile, inch, inch"}, {T1, "DropData_1", "8800, 10.1, 7.9"}}},
        Case{"MetricReadsALongDropLineFromColumn1", 2,
             text(header("22", "1", kNarrow, "00   1"), {kStation, " 700.0   250" + std::string(44, ' ')}), 0,
             {{DC, "LoadPlateRadius", "150 "}, {U, "LoadUnits", "kilo-Pascal"}, {DC, "DeflectionSensorXAxisDistances", "0"},
              {U, "TestLocationUnits", "kilometer, meter, meter"}, {T1, "DropData_1", "700.0, 250"}}},
        Case{"StationsInFeetMakeAMetricFileReadWideDropLines", 2,
             text(header("22", "1", kNarrow, "00   6"), {kStation, std::string(32, ' ') + "  9000  10.5" + std::string(6, ' ')}),
             0, {{U, "TestLocationUnits", "foot, foot, inch"}, {U, "DeflectionUnits", "micron"}, {T1, "DropData_1", "9000, 10.5"}}},
        Case{"FiveSensorsPassOverLines16To20", 2, text(header("22", "5", kNarrow, "00   7")), 0,
             {{DI, "SensorSerialNumbers", "S11, S12, S13, S14, S15"}, {CAL, "SensorCalibrationCenterGain", "1.01, 1.02, 1.03, 1.04, 1.05"},
              {CAL, "SensorReferenceCalibrationFactor", "2, 2, 2, 2, 2"}, {DI, "LoadCellSerialNumber", "LC1"},
              {CAL, "LoadCellCalibrationCenterGain", "1.5"}, {U, "TestLocationUnits", "yard, yard, inch"},
              {DC, "DeflectionSensorXAxisDistances", "0, 200, 300, , "}},
             {}, 5},
        Case{"DropLinesBeforeAStationAndAfterABRecordAddNothing", 2,
             text(header("22", "1", kNarrow, "00   5"), {" 700.0   250", kStation, "2710.0   251", "B", " 720.0   252", "*Sec A"}), 0,
             {{T1, "NumberOfDrops", "1"}, {T1, "DropData_1", "2710.0, 251"}, {T1, "DropHistoryType", "load and deflections"},
              {LOC, "SectionName", "Sec A"}, {U, "TestLocationUnits", "mile-feet, inch, inch"}}},
        Case{"TheFileNameDropsTheLastFourCharacters", 2, text(header("22", "1", kNarrow, "00   x")), 0,
             {{OPS, "FileName", "d/run.DDX"}, {U, "TestLocationUnits", ""}, {OPS, "EndDate", "12-May-2003"}},
             {},
             -1,
             "d/run.fwd"}
};

INSTANTIATE_TEST_SUITE_P(
    Files, F20Cases,
    ::testing::ValuesIn(kF20CasesFilesCases),
    CaseName);

class F20Errors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(F20Errors, NameTheFileAndTheLine) { CheckError(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Files, F20Errors,
    ::testing::Values(
        ErrorCase{"HeaderCountNotANumber", 2, text(with(header("22", "1", kNarrow, "00   2"), 1, "F20 DATA FILE030512")), 0,
                  "line 1: the header line count"},
        ErrorCase{"SensorCountNotANumber", 2, text(header("22", "x", kNarrow, "00   2")), 0, "line 2: the sensor count"},
        ErrorCase{"ShortCalibrationLine", 2, text(with(header("22", "1", kNarrow, "00   2"), 10, "LC LC1 1.5")), 0,
                  "line 10: a calibration line needs four words"},
        ErrorCase{"GainNotANumber", 2, text(with(header("22", "1", kNarrow, "00   2"), 11, "D1 S1 1,5 2")), 0,
                  "line 11: the gain \"1,5\" is not a number"},
        ErrorCase{"UnitsNotANumber", 2, text(header("22", "1", kNarrow, "x0   2")), 0, "line 22: the units code"},
        ErrorCase{"HistoryBeforeAStation", 2, text(header("22", "1", kNarrow, "00   2"), {"B"}), 0,
                  "line 23: a drop-history record (\"B\") before the first station"}),
    ErrorCaseName);

TEST(F20, AFileReadAfterAnotherGivesWhatItGivesAlone) {
    // The first file is English and wide with a 38-line header; the second metric with 3.
    const std::string first = text(header("38", "2", std::string(32, ' ') + "  5.91   12.0 " + std::string(10, ' '), "11   4"),
                                   {std::string(16, 'x')});
    const std::string second = text(with(with(header("03", "1", kNarrow, "00   2"), 4, kStation), 6,
                                         std::string(32, ' ') + "  9000  10.5" + std::string(6, ' ')));
    ExpectFreshPerFile<F20Reader>(first, second, 7);
}

TEST(F20, AFileOfMoreThan32767LinesConverts) {
    std::vector<std::string> more(33000, "G");
    more.push_back(kStation);
    more.push_back(" 700.0   250");
    ConverterRunState state;
    auto p = ReadBytes(2, text(header("22", "1", kNarrow, "00   2"), more), state, "d/big.FWD");
    EXPECT_EQ(p->Sections()[T1].Elements()["DropData_1"].Value(), "700.0, 250");
}

}  // namespace
