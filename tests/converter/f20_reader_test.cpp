#include "converter/readers/F20Reader.h"

#include "tests/converter/FieldRoles.h"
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
        Case{"FiveSensorsPassOverLines16To20", 2, text(header("22", "5", kNarrow + "   450   600", "00   7")), 0,
             {{DI, "SensorSerialNumbers", "S11, S12, S13, S14, S15"}, {CAL, "SensorCalibrationCenterGain", "1.01, 1.02, 1.03, 1.04, 1.05"},
              {CAL, "SensorReferenceCalibrationFactor", "2, 2, 2, 2, 2"}, {DI, "LoadCellSerialNumber", "LC1"},
              {CAL, "LoadCellCalibrationCenterGain", "1.5"}, {U, "TestLocationUnits", "yard, yard, inch"},
              {DC, "DeflectionSensorXAxisDistances", "0, 200, 300, 450, 600"}},
             {}, 5},
        Case{"DropLinesBeforeAStationAndAfterABRecordAddNothing", 2,
             text(header("22", "1", kNarrow, "00   5"), {" 700.0   250", kStation, "2710.0   251", "B", " 720.0   252", "*Sec A"}), 0,
             {{T1, "NumberOfDrops", "1"}, {T1, "DropData_1", "2710.0, 251"}, {T1, "DropHistoryType", "load and deflections"},
              {LOC, "SectionName", "Sec A"}, {U, "TestLocationUnits", "mile-feet, inch, inch"}}},
        Case{"TheFileNameDropsTheLastFourCharacters", 2, text(header("22", "1", kNarrow, "00   9")), 0,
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

const ErrorCase kF20ErrorsFilesCases[] = {
    ErrorCase{"HeaderCountNotANumber", 2, text(with(header("22", "1", kNarrow, "00   2"), 1, "F20 DATA FILE030512")), 0,
              "line 1: the header line count"},
    ErrorCase{"SensorCountNotANumber", 2, text(header("22", "x", kNarrow, "00   2")), 0, "line 2: the sensor count"},
    ErrorCase{"ShortCalibrationLine", 2, text(with(header("22", "1", kNarrow, "00   2"), 10, "LC LC1 1.5")), 0,
              "line 10: a calibration line needs four words"},
    ErrorCase{"GainNotANumber", 2, text(with(header("22", "1", kNarrow, "00   2"), 11, "D1 S1 1,5 2")), 0,
              "line 11: the gain \"1,5\" is not one number"},
    ErrorCase{"UnitsNotANumber", 2, text(header("22", "1", kNarrow, "x0   2")), 0, "line 22: the units code"},
    ErrorCase{"HistoryBeforeAStation", 2, text(header("22", "1", kNarrow, "00   2"), {"B"}), 0,
              "line 23: a drop-history record (\"B\") before the first station"},
    // Line 3 gives a position for every sensor but the first: one cut short is refused
    // there, never written as an empty position.
    ErrorCase{"GeometryCutShortForItsSensors", 2, text(header("22", "5", kNarrow, "00   2")), 0,
              "line 3: the position of sensor 4 in columns 25-30 \"\" is not one number"},
    ErrorCase{"NoStationUnitsCode", 2, text(header("22", "1", kNarrow, "00")), 0,
              "line 22: the station units code in column 6 \"\" is not one number"},
    // A "B" record cut to nothing would make the drop's time history the station's drops.
    ErrorCase{"ADropAfterAnEmptyLineAmongTheDrops", 2,
              text(header("22", "3", kNarrow, "00   2"),
                   {kStation, " 700.0   250   180   120", "", " 999.0     1     2     3"}),
              0, "line 26: a drop line after the empty line 25 among the drop lines"}
};
INSTANTIATE_TEST_SUITE_P(
    Files, F20Errors,
    ::testing::ValuesIn(kF20ErrorsFilesCases),
    ErrorCaseName);

// Every field of an F20 file in turn, through its read. A metric file of three sensors
// (narrow line 3), an English one of two with wide lines and one with narrow lines: the
// date on line 1, the station and its time on line 23, the drops on lines 24 and 25.
const std::string kF20Metric = text(header("22", "3", kNarrow, "00   2"),
                                 {kStation, " 700.0   250   180   120", "1010.0   260   190   130"});
const std::string kF20EnglishWide =
    text(header("22", "2", std::string(32, ' ') + "  5.91   12.0 " + std::string(10, ' '), "11   4"),
         {kStation, std::string(32, ' ') + "  9000  10.5   8.2", "  8800  10.1   7.9"});
const std::string kF20EnglishNarrow = text(header("22", "2", "  5.91      12.0  ", "11   4"), {kStation, "  8800  10.1   7.9"});

struct F20Edit {
    const std::string* file;
    FieldEdit edit;
};
void PrintTo(const F20Edit& e, std::ostream* os) { *os << e.edit.name; }
std::string F20EditName(const ::testing::TestParamInfo<F20Edit>& info) { return info.param.edit.name; }

// A value the calibration computes from, its last digit made the letter O: the file is
// refused naming the line that holds it (the plate radius and the positions of line 3 are
// read with line 22, and still named on line 3).
class F20ComputedFields : public ::testing::TestWithParam<F20Edit> {};
TEST_P(F20ComputedFields, AreRefusedNamingTheirLine) { ExpectRefusedNamingTheLine(2, *GetParam().file, GetParam().edit); }

const F20Edit kF20ComputedFieldsFilesCases[] = {
    F20Edit{&kF20Metric, {"HeaderLineCount", 1, "222.5", "2O2.5", "the header line count in columns 28-29"}},
    F20Edit{&kF20Metric, {"SensorCount", 2, "3  ", "O  ", "the sensor count in column 1"}},
    F20Edit{&kF20Metric, {"DmiFactor", 2, "1.0000", "1.000O", "the DMI calibration factor in columns 17-24 \"1.000O\" is not one number"}},
    F20Edit{&kF20Metric, {"MetricPlateRadius", 3, "150", "15O", "the plate radius in columns 1-4 \"15O\" is not one number"}},
    F20Edit{&kF20Metric, {"SecondSensorPosition", 3, "200", "20O", "the position of sensor 2 in columns 13-18 \"20O\""}},
    F20Edit{&kF20Metric, {"ThirdSensorPosition", 3, "300", "30O", "the position of sensor 3 in columns 19-24 \"30O\""}},
    F20Edit{&kF20Metric, {"LoadCellGain", 10, "1.5", "1.O", "the gain \"1.O\""}},
    F20Edit{&kF20Metric, {"LoadCellFactor", 10, "0.5", "0.O", "the calibration factor \"0.O\""}},
    F20Edit{&kF20Metric, {"SensorGain", 12, "1.02", "1.0O", "the gain \"1.0O\""}},
    F20Edit{&kF20Metric, {"SensorFactor", 13, " 2", " O", "the calibration factor \"O\""}},
    F20Edit{&kF20Metric, {"UnitsCode", 22, "00", "O0", "the units code in column 1"}},
    F20Edit{&kF20Metric, {"TemperatureCode", 22, "00", "0O", "the temperature code in column 2"}},
    F20Edit{&kF20Metric, {"StationUnitsCode", 22, "   2", "   O", "the station units code in column 6 \"O\" is not one number"}},
    F20Edit{&kF20Metric, {"Load", 24, "700.0", "700.O", "\"700.O\" as the load (columns 1-6)"}},
    F20Edit{&kF20Metric, {"FirstDeflection", 24, "250", "25O", "\"25O\" as the deflection of sensor 1"}},
    F20Edit{&kF20Metric, {"LastDeflection", 25, "130", "13O", "\"13O\" as the deflection of sensor 3"}},
    F20Edit{&kF20EnglishWide, {"WidePlateRadius", 3, "5.91", "5.9O", "the plate radius in columns 33-38 \"5.9O\""}},
    F20Edit{&kF20EnglishWide, {"WideSensorPosition", 3, "12.0", "12.O", "the position of sensor 2 in columns 42-47 \"12.O\""}},
    F20Edit{&kF20EnglishWide, {"WideLoad", 24, "9000", "900O", "\"900O\" as the load (columns 33-38)"}},
    F20Edit{&kF20EnglishWide, {"WideDeflection", 24, "8.2", "8.O", "\"8.O\" as the deflection of sensor 2 (columns 45-50)"}},
    F20Edit{&kF20EnglishNarrow, {"NarrowEnglishPlateRadius", 3, "5.91", "5.9O", "the plate radius in columns 1-6 \"5.9O\""}},
    F20Edit{&kF20EnglishNarrow, {"NarrowEnglishSensorPosition", 3, "12.0", "12.O", "the position of sensor 2 in columns 13-18"}},
    // A line cut before the value.
    F20Edit{&kF20Metric, {"DmiFactorCutAway", 2, "  1.0000", "", "the DMI calibration factor in columns 17-24 \"\" is not one number"}},
    // A character put in before a value moves it across its columns: what stands in
    // them may still be one number ("1.000" for "1.0000", a count of 2 for "2.6", a
    // header count of 2 for 22, a radius "150." for "150.5"), but its end runs past them,
    // or fills columns the format leaves blank.
    F20Edit{&kF20Metric, {"DmiFactorMovedRight", 2, "  1.0000", "   1.0000",
                          "the DMI calibration factor runs past its columns 17-24: columns 17-25 hold \"   1.0000\""}},
    F20Edit{&kF20Metric, {"SensorCountOfThreeCharacters", 2, "3  ", "2.6",
                          "columns 2-8, which the format leaves blank after the sensor count in column 1, hold"}},
    F20Edit{&kF20Metric, {"HeaderCountMovedRight", 1, "030512", "030512 ", "the software version runs past its columns 30-32"}},
    F20Edit{&kF20Metric, {"MetricPlateRadiusPastItsColumns", 3, "150  ", "150.5", "the plate radius runs past its columns 1-4"}},
    F20Edit{&kF20Metric, {"LastSensorPositionPastItsColumns", 3, "300", "   3000.5", "the position of sensor 3 runs past its columns 19-24"}},
    F20Edit{&kF20EnglishWide, {"WidePlateRadiusMovedRight", 3, "  5.91", "   5.91", "the plate radius runs past its columns 33-38"}},
    F20Edit{&kF20EnglishNarrow, {"NarrowEnglishPlateRadiusPastItsColumns", 3, "  5.91 ", "  5.9123",
                                 "the plate radius runs past its columns 1-6"}}
};
INSTANTIATE_TEST_SUITE_P(
    Files, F20ComputedFields,
    ::testing::ValuesIn(kF20ComputedFieldsFilesCases),
    F20EditName);

// A value only carried along that is no number, no clock time or no calendar date: written
// as missing with one warning naming its line; the file converts with every other value.
// A month or day beyond its range is never carried into another date.
class F20CarriedFields : public ::testing::TestWithParam<F20Edit> {};
TEST_P(F20CarriedFields, AreWrittenAsMissingWithAWarning) { ExpectWrittenAsMissing(2, *GetParam().file, GetParam().edit); }

const std::string kF20NoDate = "\" is not a calendar date; written as missing";
const std::string kF20NoTime = "\" is not a time of day; written as missing";

const F20Edit kF20CarriedFieldsFilesCases[] = {
    F20Edit{&kF20Metric, {"DateYear", 1, "030512", "0O0512", "the date in columns 14-19 \"0O0512" + kF20NoDate, {{OPS, "EndDate", ""}}}},
    F20Edit{&kF20Metric, {"DateMonth", 1, "030512", "030O12", "the date in columns 14-19 \"030O12" + kF20NoDate, {{OPS, "EndDate", ""}}}},
    F20Edit{&kF20Metric, {"DateDay", 1, "030512", "03051O", "the date in columns 14-19 \"03051O" + kF20NoDate, {{OPS, "EndDate", ""}}}},
    F20Edit{&kF20Metric, {"DateMonth13", 1, "030512", "031312", "the date in columns 14-19 \"031312" + kF20NoDate, {{OPS, "EndDate", ""}}}},
    F20Edit{&kF20Metric, {"DateDay45", 1, "030512", "030545", "the date in columns 14-19 \"030545" + kF20NoDate, {{OPS, "EndDate", ""}}}},
    F20Edit{&kF20Metric, {"DateFebruary30", 1, "030512", "030230", "the date in columns 14-19 \"030230" + kF20NoDate, {{OPS, "EndDate", ""}}}},
    F20Edit{&kF20Metric,
            {"Station", 23, "1.000", "1.00O",
             "the station in columns 2-9 \"1.00O\" is not one number; written as missing", {{T1, "TestLocation", ""}}}},
    F20Edit{&kF20Metric, {"TimeHour", 23, "0930", "0O30", "the station's time in columns 29-32 \"0O30" + kF20NoTime, {{T1, "TestTime", ""}}}},
    F20Edit{&kF20Metric, {"TimeMinute", 23, "0930", "093O", "the station's time in columns 29-32 \"093O" + kF20NoTime, {{T1, "TestTime", ""}}}},
    F20Edit{&kF20Metric, {"TimeHour27", 23, "0930", "2730", "the station's time in columns 29-32 \"2730" + kF20NoTime, {{T1, "TestTime", ""}}}},
    F20Edit{&kF20Metric, {"TimeMinute75", 23, "0930", "0975", "the station's time in columns 29-32 \"0975" + kF20NoTime, {{T1, "TestTime", ""}}}},
    // A station line that ends before its time (cut short) gives none, and says so.
    F20Edit{&kF20Metric, {"AStationWithoutATime", 23, "0930", "", "the station's time in columns 29-32 \"" + kF20NoTime,
                          {{T1, "TestTime", ""}}}},
    F20Edit{&kF20EnglishWide,
            {"EnglishDateDay", 1, "030512", "03051O", "the date in columns 14-19 \"03051O" + kF20NoDate, {{OPS, "EndDate", ""}}}}
};
INSTANTIATE_TEST_SUITE_P(
    Files, F20CarriedFields,
    ::testing::ValuesIn(kF20CarriedFieldsFilesCases),
    F20EditName);

// An empty line between one station's drops and the next station is none of a drop's.
TEST(F20, AnEmptyLineBeforeTheNextStationPasses) {
    const std::string t = text(header("22", "3", kNarrow, "00   2"),
                               {kStation, " 700.0   250   180   120", "", kStation, " 710.0   251   181   121"});
    EXPECT_EQ(ErrorOf(2, t, 0, "d/a.FWD"), "");
}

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
