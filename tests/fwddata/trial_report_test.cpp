// The trial reports: byte for byte against hand-written files, the pictures by magnitude,
// the report names and where they are written.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "fwddata/FWDReadings.h"
#include "fwddata/TrialReport.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "tests/fwddata/ConvertedFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace fwddata;

namespace {

namespace fs = std::filesystem;

// Reads a hand-written report as raw bytes, so a match against it also checks the line endings and
// every character's byte.
std::string golden(const std::string& name) {
    return plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "reports" / name);
}

// Each test starts from a fresh state. SetUp fills the device and people shared by both report
// kinds, and loadCellTrial or sensorTrial adds one procedure's trial on top.
class TrialReportTest : public testing::Test {
protected:
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    // A fixed clock keeps report names and headers reproducible: this moment is the "05-Mar-2005"
    // the expected names carry.
    const plat::DateTime now{2005, 3, 5, 14, 30, 0};
    // Taken before SetUp replaces the version, so TearDown can put it back and later tests see the
    // program's own.
    calibdata::ProgramVersionInfo savedVersion = calibdata::ProgramVersion();

    void SetUp() override {
        // The reports print this version, so the golden files hold to it.
        calibdata::SetProgramVersion({2, 3, 14, "FWD calibration"});
        calibdata::CalibState& s = *state;
        s.DeviceSerialNumber = "FWD 8012";
        s.DeviceDesignationName = "Dynatest 8000";
        s.OperatorName = "J. Smith";
        s.CalibrationCenterOperator = "A. Jones";
        s.CalibrationCenter = "Orvane Center";
    }
    void TearDown() override { SetProgramVersion(savedVersion); }

    // A load cell trial in English units: 2 load levels of 3 drops give 6 drops, and ref[i] and
    // fwd[i] are drop i's reference and FWD peaks.
    void loadCellTrial() {
        calibdata::CalibState& s = *state;
        s.CurrentProcedure = calibdata::ProcedureCode::LoadCell;
        s.EnglishUnits = true;
        s.AccelDailyCalibrationTemp = 72.5;
        s.LoadCellRefTrials = 1;
        s.NumberLoadLevels = 2;
        s.NumberDropsPerLoadLevel = 3;
        s.ReferenceLoadCellName = "RLC-1";
        s.ReferenceLoadCellCalibrationDate = {2004, 11, 2};
        s.ReferenceLoadCellExcitationVolts = 10;
        s.ReferenceLoadCellGain = "500";
        s.ReferenceLoadCellSensitivity = 450;
        s.ReferenceLoadCellUnits = "pound-force";
        s.ReferenceLoadCellPlusVoltage = 1.2345678;
        s.MeasuredPlusCalVoltage = 1.2341;
        s.ReferenceLoadCellUnbalancedZero = -0.0012;
        s.MeasuredUnbalancedZero = -0.0013;
        const double c[] = {1234.5, 0.5, 0, 0.5, 1234.5};
        for (int k = 0; k < 5; ++k) s.ReferenceLoadCellCalibrationCoefficients(k) = c[k];
        const double ref[] = {9000, 9100, 9200, 12000, 12100.5, 11900};
        const double fwd[] = {8990, 9110, 9205, 11990, 12110, 11905};
        calibdata::TrialRec& t = s.LoadCell.Trial(0);
        for (int i = 0; i < 6; ++i) {
            s.RefPeaks(i) = ref[i];
            t.DropData(i) = fwd[i];
        }
        // Drop 2 (index 1) is flagged noisy, so the golden report carries its mark and the legend.
        s.DropExcessNoise(1) = true;
        s.LoadCell.Serial = "LC-77";
        s.LoadCell.InitialGain = 1.01;
        // The fit is set by hand, not computed, so the report prints these values as they stand;
        // 1.01 × 1.00123 = 1.0112423, shown as 1.01124.
        t.AdjFactor = 1.00123;
        t.StdErr = 0.00149;
        t.Gain = 1.01124;
    }

    // A metric sensor trial: 3 load levels of 2 drops give 6 drops, and sensor 2 reads twice
    // sensor 1 at each drop.
    void sensorTrial() {
        calibdata::CalibState& s = *state;
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.EnglishUnits = false;
        s.AccelDailyCalibrationTemp = 22;
        s.RefTrials = 1;
        s.NumberOfDeflectionSensors = 2;
        s.NumberLoadLevels = 3;
        s.NumberDropsPerLoadLevel = 2;
        s.AccelerometerSerialNumber = "AC-55";
        s.AccelDailyCalibrationDate = {2005, 3, 5};
        s.AccelDailyCalibrationTime = {1899, 12, 30, 8, 15, 0};
        s.AccelExcitationVolts = 12.5;
        s.AccelGain = "100";
        s.AccelSensitivity = 0.05;
        s.AccelNewSlopeFactor = 1.98765;
        s.AccelReferenceCalibrationDate = {2004, 6, 30};
        const double a[] = {0.1, 1.23456, -0.5, 0};
        for (int k = 0; k < 4; ++k) s.AccelRefCalibrationCoefficients(k) = a[k];
        const double ref[] = {1.2, 1.3, 5.5, 5.7, 20.1, 19.9};
        const double fwd[] = {1.25, 1.35, 5.45, 5.75, 20.0, 20.2};
        for (int i = 0; i < 6; ++i) {
            s.RefPeaks(i) = ref[i];
            s.SensorData(0).RefTrial(0).DropData(i) = fwd[i];
            s.SensorData(1).RefTrial(0).DropData(i) = 2 * fwd[i];
        }
        // The first drop is flagged noisy; the sensor report marks it but, as its test checks,
        // prints no legend.
        s.DropExcessNoise(0) = true;
        s.SensorData(0).Serial = "G1001";
        s.SensorData(0).InitialGain = 0.987;
        s.SensorData(1).Serial = "G1002";
        // Only sensor 1's trial gets fit values; 0.987 × 1.002 = 0.988974, shown as 0.98897.
        calibdata::TrialRec& t = s.SensorData(0).RefTrial(0);
        t.AdjFactor = 1.002;
        t.StdErr = 0.0011;
        t.Gain = 0.98897;
    }
};

TEST_F(TrialReportTest, LoadCellReportWithNoiseMarkAndLegend) {
    loadCellTrial();
    EXPECT_EQ(LoadCellReportText(*state, "LC1.F25", "FWD 8012 05-Mar-2005.LC1", now), golden("loadcell.LC1"));
}

TEST_F(TrialReportTest, LoadCellReportWithoutNoiseHasNoLegend) {
    loadCellTrial();
    // With no drop flagged, the results heading follows the table with no legend between them, and
    // the reference peak 9100 prints with a thousands separator.
    state->DropExcessNoise(1) = false;
    const std::string text = LoadCellReportText(*state, "LC1.F25", "x", now);
    EXPECT_EQ(text.find("excess noise"), std::string::npos);
    EXPECT_NE(text.find("   103.0\r\n"
                        "    Calibration Results -"),
              std::string::npos);
    EXPECT_NE(text.find("9,100.0  "), std::string::npos);
}

TEST_F(TrialReportTest, SensorReportMarksNoiseWithoutLegend) {
    sensorTrial();
    EXPECT_EQ(SensorReportText(*state, 0, "RF1.F25", "FWD 8012 05-Mar-2005 G1001.RF1", now), golden("sensor.RF1"));
}

// PlaceDropValue returns a drop's text and its column; the column depends on the value's magnitude
// before rounding and on its second argument.
TEST_F(TrialReportTest, PicturesByMagnitudeKeepThePointInItsColumn) {
    struct Case {
        double v;
        int h;
        const char* text;
        int column;
    };
    const Case cases[] = {
        {9.999, 1, "10.00", 33},  // rounds up but keeps its small-value column
        {10.0, 1, "10.00", 32},     {999.96, 2, "1000.0", 41}, {1234.5, 1, "1,234.5", 29},
        {12345.6, 3, "12,345.6", 48}, {0.0, 5, "0.00", 73},     {99.5, 1, "99.50", 32},
    };
    for (const auto& c : cases) {
        const PlacedValue p = PlaceDropValue(c.v, c.h);
        EXPECT_EQ(p.text, c.text) << c.v;
        EXPECT_EQ(p.column, c.column) << c.v;
    }
}

// Five sensors with serials that repeat, are empty or hold characters a file name cannot take; the
// trial number 3 becomes the extension RF3.
TEST_F(TrialReportTest, ReportNamesAreSafeAndDistinct) {
    sensorTrial();
    state->NumberOfDeflectionSensors = 5;
    const char* serials[] = {"G/1", "", "A\\b:c*?\"<>|\x01", "", "G/1"};
    for (int k = 0; k < 5; ++k) state->SensorData(k).Serial = serials[k];
    state->RefTrials = 3;
    // Each character a file name cannot take becomes "_". The first empty serial keeps its empty
    // name, while a later empty one or a repeat gets "_" and its sensor number (4, 5).
    EXPECT_EQ(TrialReportNames(*state, now),
              (std::vector<std::string>{"FWD 8012 05-Mar-2005 G_1.RF3", "FWD 8012 05-Mar-2005 .RF3",
                                        "FWD 8012 05-Mar-2005 A_b_c_______.RF3", "FWD 8012 05-Mar-2005 _4.RF3",
                                        "FWD 8012 05-Mar-2005 G_1_5.RF3"}));
    state->Manufacturer = calibdata::ManufacturerCode::KUAB;
    // For KUAB the number appended to sensor 4's empty serial is 3, not 4.
    EXPECT_EQ(TrialReportNames(*state, now)[3], "FWD 8012 05-Mar-2005 _3.RF3");
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    // The load cell report's name has no serial; "../x" becomes ".._x", so the name cannot climb
    // out of its folder.
    state->DeviceSerialNumber = "../x";
    state->LoadCellRefTrials = 2;
    EXPECT_EQ(TrialReportNames(*state, now), std::vector<std::string>{".._x 05-Mar-2005.LC2"});
}

TEST_F(TrialReportTest, WritesEveryReportIntoTheFolderAndReportsFailures) {
    sensorTrial();
    skmtest::TempDir dir;
    // Both sensors now share serial G1001; the second gets the suffix _2 rather than overwriting
    // the first.
    state->SensorData(1).Serial = "G1001";  // same serial: its own file
    // A file already at the first report's name, which the write must replace.
    plat::writeFileAtomic(dir.path() / "FWD 8012 05-Mar-2005 G1001.RF1", "old");
    const auto written = WriteTrialReports(*state, dir.path(), "RF1.F25", now);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].error, "");
    EXPECT_EQ(written[1].path, dir.path() / "FWD 8012 05-Mar-2005 G1001_2.RF1");
    // The first report written matches the text built directly for the same name.
    EXPECT_EQ(plat::readFileBytes(written[0].path),
              SensorReportText(*state, 0, "RF1.F25", "FWD 8012 05-Mar-2005 G1001.RF1", now));
    EXPECT_NE(plat::readFileBytes(written[1].path).find("Filename: FWD 8012 05-Mar-2005 G1001_2.RF1"),
              std::string::npos);
    // Two files in all: the "old" one was replaced, not kept alongside.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);

    // Writing into a folder that does not exist still returns one entry per report, each with its
    // error.
    const auto failed = WriteTrialReports(*state, dir.path() / "missing", "RF1.F25", now);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_NE(failed[0].error, "");
    EXPECT_NE(failed[1].error, "");
}

// The flip calibration's temperature is printed in the report's unit, converted when it was
// stored in the other (a flip accepted before the calibration's units were chosen); one stored
// without its unit is taken as the report's.
TEST_F(TrialReportTest, TheAirTemperatureIsPrintedInTheReportsUnit) {
    struct Case {
        double stored;
        const char* unit;
        bool english;
        const char* printed;
    };
    // 71.6 °F is (71.6 − 32) × 5 / 9 = 22.0 °C, so each stored value prints converted into the
    // report's unit; an empty unit is taken as already the report's.
    const Case cases[] = {
        {71.6, "Fahrenheit", false, "Air Temperature: 22.0\xB0" "C\r\n"},
        {71.6, "Fahrenheit", true, "Air Temperature: 71.6\xB0" "F\r\n"},
        {22.0, "Celsius", true, "Air Temperature: 71.6\xB0" "F\r\n"},
        {22.0, "Celsius", false, "Air Temperature: 22.0\xB0" "C\r\n"},
        {22.0, "", false, "Air Temperature: 22.0\xB0" "C\r\n"},
    };
    for (const Case& c : cases) {
        // Each case rebuilds a trial before setting the temperature, since the builders overwrite
        // it.
        sensorTrial();
        state->AccelDailyCalibrationTemp = c.stored;
        state->AccelDailyCalibrationTemperatureUnit = c.unit;
        state->EnglishUnits = c.english;
        EXPECT_NE(SensorReportText(*state, 0, "RF1.F25", "x", now).find(c.printed), std::string::npos)
            << c.stored << c.unit << c.english;
        loadCellTrial();
        state->AccelDailyCalibrationTemp = c.stored;
        state->AccelDailyCalibrationTemperatureUnit = c.unit;
        state->EnglishUnits = c.english;
        EXPECT_NE(LoadCellReportText(*state, "LC1.F25", "x", now).find(c.printed), std::string::npos)
            << c.stored << c.unit << c.english;
    }
}

// A metric calibration whose FWD wrote its trial in mils: the report's FWD table is in
// microns, as its units line says.
TEST_F(TrialReportTest, AMilsFileInAMetricCalibrationIsReportedInMicrons) {
    // The file is read through the program's reader, with the platform fakes in place.
    plat::ScopedFakeSeams seams;
    sensorTrial();  // metric, 3 heights of 2 drops, 2 sensors
    // The reader checks the file's drops against this count; 3 levels of 2 drops make 6.
    state->TotalDrops = 6;
    skmtest::FileSpec f;
    f.units = {{"DeflectionUnits", "mil"}, {"LoadUnits", "pound-force"}};
    // Each record is a load and two sensors' deflections in mils.
    f.drops = {"9000, 8.47, 8.5", "9000, 8.5, 8.5", "12000, 15.39, 15.4", "12000, 15.4, 15.4",
               "15000, 22.17, 22.2", "15000, 22.2, 22.2"};
    calibdata::PDDXFile pddx;
    // The text is read as the converter's output would be, under a converted file's name.
    calibdata::ReadPDDXText(skmtest::text(f), "/i/T1cvt.ddx", pddx, false, *state);
    ASSERT_EQ(ReadFWDPeaks(pddx, *state, "/i/T1cvt.ddx").status, FWDReadStatus::Read);
    const std::string report = SensorReportText(*state, 0, "RF1.F25", "x", now);
    EXPECT_NE(report.find("All deflections are in microns"), std::string::npos);
    // 8.47, 15.39 and 22.17 mils are 215.1, 390.9 and 563.1 microns.
    EXPECT_NE(report.find("\n                 1            215.1     390.9     563.1\r\n"), std::string::npos) << report;
    // No raw mil value may reach the report.
    EXPECT_EQ(report.find("8.47"), std::string::npos);
}

}  // namespace
