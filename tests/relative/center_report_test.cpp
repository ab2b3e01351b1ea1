// The center relative trial report: the whole file for a fixed clock and version against a
// golden file written by hand from the layout rules, the rows that the column rule and the
// serial and position rules move, the file's name and place, and a report that cannot be
// written.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "relative/CenterReport.h"
#include "tests/relative/RelativeFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

using namespace relative;

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CenterReportTest : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    calibdata::ProgramVersionInfo saved = calibdata::ProgramVersion();

    void SetUp() override {
        calibdata::SetProgramVersion({2, 2, 14, "01-Mar-2005"});
        calibdata::CalibState& s = *state;
        skmtest::prepareCenterTrial(s, dir.path());
        s.DeviceDesignationName = "Test FWD";
        s.OperatorName = "Jane Roe";
        s.CalibrationCenterOperator = "John Doe";
        s.CalibrationCenter = "Test Center";
        for (int i = 1; i <= 7; ++i) {
            calibdata::SensorRec& r = s.SensorData(i - 1);
            r.Serial = "S100" + std::to_string(i);
            r.InitialGain = 1.0;
            r.InterimGain = 1.01;
            calibdata::RelTrialRec& t = r.RelTrial(0);
            t.Position = static_cast<std::int16_t>(i + 2);
            t.Average = 10.125 + i;
            t.StdDev = 0.05 * i;
            t.AdjFactor = 1.0 + 0.001 * i;
            t.Gain = 1.01 + 0.001 * i;
        }
        // Error sum of squares 2.66 over 266 degrees of freedom: mean square 0.01, F 10.
        s.RelTrialStats(0).SSSet = 0.7;
        s.RelTrialStats(0).SSSensor = 0.6;
        s.RelTrialStats(0).SSTotal = 3.96;
    }
    void TearDown() override { SetProgramVersion(saved); }
    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0, end;
        while ((end = text.find("\r\n", at)) != std::string::npos) {
            out.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
};

TEST_F(CenterReportTest, TheWholeReportInEnglishUnits) {
    const fs::path path = PrintReportRel(*state, "C:/FWD/Relative1.F25");
    EXPECT_EQ(path, dir.path() / "InterimCal20050305" / "FWD123 05-03-2005 .RL1");
    EXPECT_EQ(slurp(path), slurp(fs::path(SKM_TEST_DATA_DIR) / "relative" / "center_report_english.golden"));
    EXPECT_TRUE(seams.printer.jobs.empty());

    // Trial 2 the same day is a second file; AutoPrint prints it.
    state->RelTrials = 1;
    for (int i = 0; i < 7; ++i) state->SensorData(i).RelTrial(1) = state->SensorData(i).RelTrial(0);
    state->RelTrialStats(1) = state->RelTrialStats(0);
    state->AutoPrint = true;
    EXPECT_EQ(PrintReportRel(*state, "x").filename(), "FWD123 05-03-2005 .RL2");
    EXPECT_EQ(seams.printer.jobs.size(), 1u);
}

TEST_F(CenterReportTest, RowsTheColumnRulesMove) {
    calibdata::CalibState& s = *state;
    s.SensorData(0).Serial = "ABCDEFGHIJKLMNOPQR";  // 18 characters
    s.SensorData(1).RelTrial(0).Position = 10;
    s.EnglishUnits = false;
    s.SensorData(2).RelTrial(0).Average = 1234.56;
    s.NumberOfDeflectionSensors = 10;
    for (int i = 7; i < 10; ++i) s.SensorData(i) = s.SensorData(6);
    const auto l = lines(CenterReportText(s, "name", "raw", {2005, 3, 5, 14, 30, 0}, calibdata::ProgramVersion()));
    EXPECT_EQ(l[15], "      No. Number  Position   (microns)   (microns)  Gain      Gain    Ratio     Gain");
    // The serial pushes the average to column 31 of a new line.
    EXPECT_EQ(l[16], "       1  ABCDEFGHIJKLMNOPQR  3");
    EXPECT_EQ(l[17].substr(0, 34), std::string(30, ' ') + "11.1");
    // A position of 10 still ends in column 22.
    EXPECT_EQ(l[18].substr(0, 22), "       2  S1002     10");
    EXPECT_EQ(l[19].substr(30, 7), "1,234.6");
    // Sensor 10 begins in column 7.
    EXPECT_EQ(l[26].substr(0, 10), "      10  ");
    // Ten sensors: 9, 383 and 399 degrees of freedom.
    EXPECT_EQ(l[30].substr(34, 1), "9");
    EXPECT_EQ(l[31].substr(32, 3), "383");
    EXPECT_EQ(l[32].substr(32, 3), "399");
    EXPECT_EQ(l[34].substr(0, 17), "      Std Error: ");
    EXPECT_NE(l[34].find(" microns"), std::string::npos);
}

TEST_F(CenterReportTest, TheSerialStaysOneComponentOfTheName) {
    state->DeviceSerialNumber = "../up/../x";
    const fs::path path = PrintReportRel(*state, "raw");
    EXPECT_EQ(path.parent_path(), dir.path() / "InterimCal20050305");
    EXPECT_EQ(path.filename(), ".._up_.._x 05-03-2005 .RL1");
}

TEST_F(CenterReportTest, AReportThatCannotBeWrittenSaysSo) {
    // The interim folder's place is taken by a file: the folder cannot be made.
    std::ofstream(dir.path() / "InterimCal20050305") << "in the way";
    EXPECT_THROW(PrintReportRel(*state, "raw"), plat::FileError);
    // Printing failures are not the report's.
    fs::remove(dir.path() / "InterimCal20050305");
    state->AutoPrint = true;
    seams.printer.failWith = "No printer is installed.";
    EXPECT_NO_THROW(PrintReportRel(*state, "raw"));
}

}  // namespace
