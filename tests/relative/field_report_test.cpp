// The field relative report files against golden files written by hand from the layout
// rules (tests/data/relative/field_*): a monthly trial report of 7 sensors in microns, the
// monthly final gains after two trials and a replaced sensor's final gain after three.
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "relative/FieldReport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

using namespace relative;

namespace {

// Opens the golden file in binary mode so its CRLF line ends and raw bytes reach the comparison
// unchanged; a missing file reads as an empty string, so the test then fails on the first expected
// line instead of at the read.
std::string golden(const std::string& name) {
    std::ifstream in(std::string(SKM_TEST_DATA_DIR) + "/relative/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares line by line first, so that a difference names its line.
void expectSameText(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual), e(expected);
    std::string la, le;
    int n = 0;
    // The loop walks the expected lines, and each getline keeps the trailing '\r', so a wrong line
    // end shows up as a line mismatch; extra trailing output in the actual text escapes this loop
    // and is caught only by the whole-string check below.
    while (std::getline(e, le)) {
        ++n;
        ASSERT_TRUE(std::getline(a, la)) << "missing line " << n << ": " << le;
        ASSERT_EQ(la, le) << "line " << n;
    }
    EXPECT_EQ(actual, expected);
}

// Every report in these tests shares this header, and only the procedure code changes between
// cases.
FieldReportHeader header(int procedure) {
    return {procedure, "8002-123", "J. Smith", "03-Mar-2009", "M0309.F25"};
}

TEST(FieldReport, FileNames) {
    // The name is built from directory, base name, the date as dd-Mon-yyyy, and an extension made
    // of the two suffix strings: "M" + "C2" gives ".MC2"; the second case shows that dots in the
    // directory do not affect the extension.
    EXPECT_EQ(FieldReportFileName("C:/FWD/", "M0309", {2009, 3, 3, 0, 0, 0}, "M", "C2"), "C:/FWD/M0309_03-Mar-2009.MC2");
    EXPECT_EQ(FieldReportFileName("/data/site.v2/run.1/", "SITE12", {2008, 1, 15, 0, 0, 0}, "S", "FG"),
              "/data/site.v2/run.1/SITE12_15-Jan-2008.SFG");
}

TEST(FieldReport, MonthlyTrialReportOfSevenSensorsInMicrons) {
    const int n = 7;
    FieldAnalysis a;
    a.N = a.NumberOfSets = n;
    // Every per-sensor vector has n + 1 slots because the analysis is indexed from 1; slot 0 stays
    // unused.
    auto sized = [n](double v = 0) { return std::vector<double>(n + 1, v); };
    a.MeansRatio = sized();
    a.RelativeGain = sized();
    a.SetLoadMean = sized();
    a.SetMean = sized();
    a.SensorMean = sized();
    a.SensorStdDev = sized();
    a.SensorCOV = sized();
    a.PositionMean = sized();
    a.PositionStdDev = sized();
    a.PositionCOV = sized();
    a.SensorSetMean.assign(n + 1, sized());
    for (int j = 1; j <= n; ++j) {
        a.MeansRatio[j] = 1.0 + 0.0005 * (j - 4);
        a.RelativeGain[j] = 1.0 + 0.002 * (j - 4);
        a.SetLoadMean[j] = 4000 + 15 * j + 0.2;
        a.SetMean[j] = 308 + 0.5 * j + 0.02;
        a.SensorMean[j] = 300 + 2 * j + 0.12;
        a.SensorStdDev[j] = 1.03 + 0.1 * j;
        a.SensorCOV[j] = 0.342 + 0.01 * j;
        a.PositionMean[j] = 308 + 0.1 * j + 0.02;
        a.PositionStdDev[j] = 4.0 + 0.1 * j + 0.02;
        a.PositionCOV[j] = 1.3 + 0.01 * j + 0.002;
        for (int s = 1; s <= n; ++s) a.SensorSetMean[j][s] = 300 + 2 * j + 0.5 * s + 0.02;
    }
    // Each of these two arrays gets exactly one out-of-pattern value, at sensors 2 and 5, which is
    // why exactly one tolerance flag and one range flag are expected below.
    a.MeansRatio[2] = 1.005;
    a.RelativeGain[5] = 1.025;
    a.SSPosition = 12.5;
    a.SSSet = 30.4;
    a.SSSensor = 820.0;
    a.SSError = 45.2;
    a.SSTotal = 908.1;
    // The ANOVA numbers are mutually consistent: 7 sensors × 35 drops = 245 readings give 244
    // total DF, and 244 − 3×6 = 226 error DF; each MS is SS/DF (12.5/6 = 2.0833, 45.2/226 = 0.2)
    // and each F is MS/MSError (2.0833/0.2 = 10.42).
    a.DFPosition = a.DFSet = a.DFSensor = 6;
    a.DFError = 226;
    a.DFTotal = 244;
    a.MSPosition = 2.0833;
    a.MSSet = 5.0667;
    a.MSSensor = 136.67;
    a.MSError = 0.2;
    a.FValid = true;
    a.FPosition = 10.42;
    a.FSet = 25.33;
    a.FSensor = 683.33;
    a.LoadMean = 4054.2;
    a.LoadStdDev = 31.3;
    a.LoadCOV = 0.77;
    a.GrandMean = 308.12;
    a.OverallStdDev = 4.33;
    a.OverallCOV = 1.41;
    FieldLocationDrops d;
    d.NumberOfDrops = 35;
    d.LoadUnit = "kPa";  // the FWD's stress on the plate, in a metric calibration
    // 36 slots so that drops 1..35 are indexed from 1, matching the loop below.
    d.DropLoad.assign(36, 0);
    d.DropDeflection.assign(n + 1, std::vector<double>(36, 0));
    for (int k = 1; k <= 35; ++k) {
        d.DropLoad[k] = 4000 + 3 * k + 0.2;
        for (int j = 1; j <= n; ++j) d.DropDeflection[j][k] = 300 + 2 * j + 0.1 * k + 0.02;
    }
    FieldTrialReportInput in;
    in.header = header(calibdata::ProcedureCode::MonthlyRelative);
    in.trial = 1;
    in.analysis = &a;
    in.drops = &d;
    in.criticalF = 2.13885;
    // Serials and gains are also 1-based, with a dummy at index 0; sensor 3 carries the one
    // non-unit gain, 0.995.
    in.serial = {"", "G101", "G102", "G103", "G104", "G105", "G106", "G107"};
    in.gain = {0, 1, 1, 0.995, 1, 1, 1, 1};
    in.englishUnits = false;
    in.standardError0 = "0.4";
    in.standardError1 = "0.018";
    // The results text is passed in with its own CRLFs and a single raw byte before the advice
    // line, so the report copies it as-is rather than composing it.
    in.results = "Monthly Calibration - Trial 1\r\n\r\n\x95 Advice line.\r\n";
    in.resultsAnova = "No gain adjustments are indicated. Review the calibration plot for anomalies. \r\n";
    const FieldTrialReport r = FieldTrialReportText(in);
    EXPECT_EQ(r.ToleranceFlagCount, 1);
    EXPECT_EQ(r.RangeFlagCount, 1);
    EXPECT_EQ(r.ToleranceFlag[2], "YES");
    EXPECT_EQ(r.RangeFlag[1], " NO");
    expectSameText(r.text, golden("field_trial_monthly.MC1"));

    // A clean later trial: no warnings and no advice block, five empty lines before the page break.
    a.MeansRatio[2] = 1.0;
    a.RelativeGain[5] = 1.0;
    in.trial = 2;
    const std::string clean = FieldTrialReportText(in).text;
    EXPECT_EQ(clean.find("Warning"), std::string::npos);
    EXPECT_NE(clean.find("   NO\r\n\r\n\r\n\r\n\r\n\r\n\f\r\n"), std::string::npos);
}

// Unlike the 1-based report vectors, SensorData is indexed from 0, so sensor i here is serial
// G(101 + i).
std::unique_ptr<calibdata::CalibState> sixSensors() {
    auto s = std::make_unique<calibdata::CalibState>();
    s->NumberOfDeflectionSensors = 6;
    const double initial[] = {1.000, 0.995, 1.010, 1.000, 1.000, 1.000};
    for (int i = 0; i < 6; ++i) {
        s->SensorData(i).Serial = "G" + std::to_string(101 + i);
        s->SensorData(i).InitialGain = initial[i];
    }
    return s;
}

TEST(FieldReport, MonthlyFinalGainsAfterTwoTrials) {
    auto s = sixSensors();
    s->CurrentProcedure = calibdata::ProcedureCode::MonthlyRelative;
    s->RelTrials = 2;
    // Rows are sensors; the columns are the adjustment factor and gain of trial 1, then of trial
    // 2. The final gains are stored directly, so the report prints them rather than computing
    // them.
    const double t[6][4] = {{1.0012, 1.001, 1.0008, 1.001}, {1.0100, 1.005, 1.0110, 1.006}, {0.9650, 0.975, 0.9660, 0.975},
                            {1.0, 1.0, 1.0, 1.0},           {0.9990, 0.999, 1.0010, 1.001}, {1.0020, 1.002, 0.9980, 0.998}};
    const double final[] = {1.001, 1.0052, 0.975, 1.0, 1.0, 1.0};
    for (int i = 0; i < 6; ++i) {
        s->SensorData(i).RelTrial(0).AdjFactor = t[i][0];
        s->SensorData(i).RelTrial(0).Gain = t[i][1];
        s->SensorData(i).RelTrial(1).AdjFactor = t[i][2];
        s->SensorData(i).RelTrial(1).Gain = t[i][3];
        s->SensorData(i).FinalGain = final[i];
    }
    // Rebuilds the 1-based serial and gain vectors the report expects from the 0-based sensor
    // data.
    std::vector<std::string> serial{""};
    std::vector<double> gain{0};
    for (int i = 0; i < 6; ++i) {
        serial.push_back(s->SensorData(i).Serial);
        gain.push_back(s->SensorData(i).InitialGain);
    }
    expectSameText(FieldFinalReportText(*s, header(calibdata::ProcedureCode::MonthlyRelative), serial, gain),
                   golden("field_final_monthly.MFG"));
}

TEST(FieldReport, ReplacedSensorAfterThreeTrials) {
    auto s = sixSensors();
    s->CurrentProcedure = calibdata::ProcedureCode::ReplaceSensorRelative;
    s->RelTrials = 3;
    // Only sensor index 2 (G103) gets trial data. Its gains 1.015, 1.016 and 1.014 average to
    // 1.015; the deviations 0, +0.001 and −0.001 give a sample variance of 2e-6/2, so the standard
    // deviation is 0.001, as asserted below.
    const double t[3][2] = {{1.0050, 1.015}, {1.0060, 1.016}, {1.0040, 1.014}};
    for (int k = 0; k < 3; ++k) {
        s->SensorData(2).RelTrial(k).AdjFactor = t[k][0];
        s->SensorData(2).RelTrial(k).Gain = t[k][1];
    }
    // The last argument is a 1-based sensor number: 3 selects SensorData(2), and 0 throws
    // out_of_range further down.
    const FieldReplaceFinal f = FieldReplaceFinalReport(*s, header(calibdata::ProcedureCode::ReplaceSensorRelative), 3);
    EXPECT_NEAR(f.finalGain, 1.015, 1e-12);
    ASSERT_TRUE(f.stdDev);
    EXPECT_NEAR(*f.stdDev, 0.001, 1e-9);
    EXPECT_EQ(f.sentence, "The Final Gain for the replacement sensor G103 is 1.015.");
    expectSameText(f.text, golden("field_final_replace.SFG"));
    EXPECT_NE(f.text.find("\xB1" "2% "), std::string::npos);  // the Windows-1252 byte

    // Two trials: the spread is computed but not printed; one trial: none.
    s->RelTrials = 2;
    const FieldReplaceFinal two =
        FieldReplaceFinalReport(*s, header(calibdata::ProcedureCode::ReplaceSensorRelative), 3);
    EXPECT_TRUE(two.stdDev);
    EXPECT_EQ(two.text.find("Standard Deviation"), std::string::npos);
    s->RelTrials = 1;
    EXPECT_FALSE(FieldReplaceFinalReport(*s, header(calibdata::ProcedureCode::ReplaceSensorRelative), 3).stdDev);
    EXPECT_THROW(FieldReplaceFinalReport(*s, header(calibdata::ProcedureCode::ReplaceSensorRelative), 0),
                 std::out_of_range);
}

TEST(FieldReport, WrittenAtomicallyAndPrintedWhenAsked) {
    // The fakes replace the platform's seams for this scope, so printing lands in
    // fakes.printer.jobs instead of a real printer.
    plat::ScopedFakeSeams fakes;
    skmtest::TempDir dir;
    auto s = std::make_unique<calibdata::CalibState>();
    s->AutoPrint = true;
    const auto path = dir.path() / "M0309_03-Mar-2009.MC1";
    // With AutoPrint set, a single write both stores the bytes exactly as given and queues one
    // print job.
    WriteFieldReport(*s, path, "a\r\n");
    EXPECT_EQ(plat::readFileBytes(path), "a\r\n");
    EXPECT_EQ(fakes.printer.jobs.size(), 1u);
    // The target directory is not created, so writing into a missing subdirectory throws.
    EXPECT_THROW(WriteFieldReport(*s, dir.path() / "missing" / "x.MC1", "a"), std::exception);
}

}  // namespace
