// The field relative results page's reports without widgets: the one message of a report
// not written, the trial report built from the trial's values (never from what a box shows),
// the header's dates, and each report's write, written or told, with what it leaves in the
// state.
#include "platform/Format.h"
#include "platform/Text1252.h"
#include "relative/FieldTrialReports.h"
#include "tests/relative/FieldTrialRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace relative;
using skmtest::FieldTrialRig;

namespace {

namespace procedure = calibdata::ProcedureCode;

TEST(FieldTrialReports, TheMessageOfAReportNotWritten) {
    const struct {
        const char* report;
        const char* consequence;
        const char* text;
    } cases[] = {
        {"trial report", kTrialNotCountedText,
         "The trial report /fwd/M0309_03-Mar-2009.MC1 could not be written:\r\nNo space left on device\r\n\r\n"
         "The trial is not counted: press Next again to retry."},
        {"final gain report", "",
         "The final gain report /fwd/M0309_03-Mar-2009.MC1 could not be written:\r\nNo space left on device"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldReportNotWrittenText(c.report, "/fwd/M0309_03-Mar-2009.MC1", "No space left on device",
                                            c.consequence),
                  c.text) << c.report;
}

TEST(FieldTrialReports, TheHeaderDatedByTheFileOrToday) {
    const struct {
        bool today;
        const char* endDate;
        const char* date;
    } cases[] = {
        {false, "03-03-2009", "03-Mar-2009"},
        {false, "2009-03-04", "04-Mar-2009"},
        {false, "", ""},
        {true, "03-03-2009", "15-Jan-2010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endDate) + (c.today ? ", today" : ""));
        FieldTrialRig rig;
        rig.seams.clock.current = {2010, 1, 15, 9, 0, 0};
        rig.trial.endDate = c.endDate;
        rig.trial.fwdSerial = "8002-123";
        rig.trial.operatorName = "J. Smith";
        const FieldReportHeader h = FieldReportHeaderFor(*rig.state, rig.trial, c.today);
        EXPECT_EQ(h.date, c.date);
        EXPECT_EQ(h.fwdSerial, "8002-123");
        EXPECT_EQ(h.operatorName, "J. Smith");
        EXPECT_EQ(h.dataFileName, "M0309.F25");
        EXPECT_EQ(h.procedure, procedure::MonthlyRelative);
    }
}

// The report reads the trial's values: its standard error and texts as the view computed
// them, the report location's analysis, and the replaced sensor only in a replacement.
TEST(FieldTrialReports, TheTrialReportIsBuiltFromTheValues) {
    const struct {
        int procedure;
        int replaced;
        int reportedReplaced;
    } cases[] = {
        {procedure::MonthlyRelative, 0, 0},
        {procedure::MonthlyRelative, 3, 0},
        {procedure::ReplaceSensorRelative, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.procedure) + ", sensor " + std::to_string(c.replaced));
        FieldTrialRig rig(c.procedure);
        rig.start(skmtest::fieldTrialText(7, skmtest::fieldDrops(7, skmtest::sevenSensorEffect), 2), c.replaced);
        ASSERT_EQ(rig.trial.analyses.size(), 2u);
        rig.trial.analyses.erase(1);  // location 1 refused: the report is of location 2
        rig.trial.view.standardErrorText = {"1.234", "0.049"};
        rig.trial.view.results = "the advice";
        rig.trial.view.resultsAnova = "the conclusions";
        const FieldTrialReportInput in = FieldTrialReportInputFor(*rig.state, rig.trial);
        EXPECT_EQ(in.standardError0, "1.234");
        EXPECT_EQ(in.standardError1, "0.049");
        EXPECT_EQ(in.results, "the advice");
        EXPECT_EQ(in.resultsAnova, "the conclusions");
        EXPECT_EQ(in.analysis, &rig.trial.analyses.at(2));
        EXPECT_EQ(in.drops, &rig.trial.drops.at(2));
        EXPECT_EQ(in.criticalF, rig.trial.criticalF.at(2));
        EXPECT_EQ(in.replacedSensor, c.reportedReplaced);
        EXPECT_EQ(in.serial.at(1), "G101");
        EXPECT_EQ(in.header.date, "03-Mar-2009");
        EXPECT_FALSE(in.englishUnits);
    }
}

// The trial report's flag counts become the trial's, for the sequence to read.
TEST(FieldTrialReports, TheTrialReportCountsTheFlags) {
    FieldTrialRig rig;
    rig.start(skmtest::sevenSensorTrial());
    rig.trial.view.ToleranceFlagCount = -5;
    rig.trial.view.RangeFlagCount = -5;
    rig.state->RelTrials = 1;
    ASSERT_TRUE(OutputToFile(*rig.state, rig.trial));
    const FieldTrialReport expected = FieldTrialReportText(FieldTrialReportInputFor(*rig.state, rig.trial));
    EXPECT_GT(expected.ToleranceFlagCount, 0);
    EXPECT_EQ(rig.trial.view.ToleranceFlagCount, expected.ToleranceFlagCount);
    EXPECT_EQ(rig.trial.view.RangeFlagCount, expected.RangeFlagCount);
    EXPECT_EQ(plat::readFileBytes(rig.report("MC1")), expected.text);
}

// A replaced sensor stands in its trial report with the figures its check computed (the
// others' mean over its own), as on the page and in message 172: its means ratio, its
// relative gain, its flags and the closing sentence; not with the figures against the mean
// of all sensors.
TEST(FieldTrialReports, TheReplacedSensorIsReportedAsItsCheckComputedIt) {
    FieldTrialRig rig(procedure::ReplaceSensorRelative);
    // Sensor 3 reads 2 % high: its figures against the others and against all sensors differ
    // in the report's last digit.
    rig.start(skmtest::fieldTrialText(7, skmtest::fieldDrops(7, [](int j, int p, int s, int k) {
                                          return skmtest::sevenSensorEffect(j, p, s, k) * (j == 3 ? 1.02 : 1.0);
                                      })),
              3);
    const FieldAnalysis& a = rig.trial.analyses.at(1);
    const calibdata::RelTrialRec& rec = rig.state->SensorData(2).RelTrial(0);
    const double againstAll = a.GrandMean / a.SensorMean[3];
    ASSERT_NE(plat::Format(againstAll, "0.0000"), plat::Format(rec.AdjFactor, "0.0000"));
    ASSERT_NE(plat::Format(againstAll, "0.000"), plat::Format(rec.Gain, "0.000"));
    ASSERT_EQ(rig.boxTitles(), std::vector<std::string>{"Trial Gain Factor for Replacement Sensor (172)"});
    EXPECT_NE(rig.seams.box.asked[0].text.find(" is " + plat::Format(rec.Gain, "0.000") + "\r\n"), std::string::npos)
        << rig.seams.box.asked[0].text;
    rig.state->RelTrials = 1;
    ASSERT_TRUE(OutputToFile(*rig.state, rig.trial));
    const std::string report = plat::readFileBytes(rig.report("SC1"));
    // The sensor's row of the Means and Gains Table, its values at their columns.
    const std::size_t at = report.find("\r\n      3 ");
    ASSERT_NE(at, std::string::npos) << report;
    const std::string row = report.substr(at + 2, report.find("\r\n", at + 2) - at - 2);
    ASSERT_GE(row.size(), 78u) << row;
    EXPECT_EQ(row.substr(11, 8), "    G103");
    EXPECT_EQ(row.substr(36, 6), plat::Format(rec.AdjFactor, "0.0000")) << row;
    EXPECT_EQ(row.substr(49, 5), plat::Format(rec.Gain, "0.000")) << row;
    EXPECT_EQ(row.substr(64, 3), std::abs(1 - rec.AdjFactor) > 0.003 ? "YES" : " NO") << row;
    EXPECT_EQ(row.substr(75, 3), std::abs(1 - rec.Gain) > 0.02 ? "YES" : " NO") << row;
    EXPECT_NE(report.find("* Trial Relative Gain for REPLACED Sensor No. G103 is " + plat::Format(rec.Gain, "0.0##") +
                          "\r\n"),
              std::string::npos)
        << report.substr(0, 1600);
}

// The trial report's load column is headed with the unit of the loads it lists: the FWD's
// force or stress, in the calibration's system.
TEST(FieldTrialReports, TheLoadColumnNamesTheUnitOfItsValues) {
    const struct {
        bool english;
        const char* fileUnit;
        const char* heading;
    } cases[] = {
        {false, "pound-force per square inch", "kPa"}, {true, "pound-force per square inch", "psi"},
        {false, "kilo-Pascal", "kPa"},                 {true, "kPa", "psi"},
        {false, "kilo-Newton", "kN"},                  {true, "kilo-Newton", "lbf"},
        {false, "pound-force", "kN"},                  {true, "pound-force", "lbf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.english ? "English" : "metric") + ", loads in " + c.fileUnit);
        FieldTrialRig rig;
        rig.state->EnglishUnits = c.english;
        const std::string units = "[Units]\r\nDeflectionUnits = " + std::string(c.english ? "mil" : "micron") +
                                  "\r\nLoadUnits = " + c.fileUnit + "\r\n";
        rig.start(skmtest::fieldTrialText(7, skmtest::fieldDrops(7, skmtest::sevenSensorEffect), 1, "", "03-03-2009",
                                          units));
        ASSERT_TRUE(rig.trial.analysed()) << rig.boxTitles().size();
        rig.state->RelTrials = 1;
        ASSERT_TRUE(OutputToFile(*rig.state, rig.trial));
        const std::string report = plat::readFileBytes(rig.report("MC1"));
        const std::string head = "\r\nSet Drop  Load                 Deflections\r\n #    #    ";
        const std::size_t at = report.find(head);
        ASSERT_NE(at, std::string::npos) << report;
        EXPECT_EQ(report.substr(at + head.size(), 8), std::string(c.heading) + std::string(5 - std::strlen(c.heading), ' ') +
                                                          "   ");
    }
}

// Each report written beside the data file, or told, once, naming the file; nothing is
// thrown at the caller.
TEST(FieldTrialReports, EachReportWrittenOrTold) {
    enum Report { Trial, FinalField, FinalReplace };
    const struct {
        const char* name;
        Report report;
        int procedure;
        int replaced;
        bool folderThere;
        const char* extension;
        const char* told;  // the message's start, before the path; nullptr: written
    } cases[] = {
        {"trial", Trial, procedure::MonthlyRelative, 0, true, "MC1", nullptr},
        {"trial, no folder", Trial, procedure::MonthlyRelative, 0, false, "MC1", "The trial report "},
        {"replacement trial", Trial, procedure::ReplaceSensorRelative, 3, true, "SC1", nullptr},
        {"monthly final", FinalField, procedure::MonthlyRelative, 0, true, "MFG", nullptr},
        {"monthly final, no folder", FinalField, procedure::MonthlyRelative, 0, false, "MFG", "The final gain report "},
        {"replacement final", FinalReplace, procedure::ReplaceSensorRelative, 3, true, "SFG", nullptr},
        {"replacement final, no folder", FinalReplace, procedure::ReplaceSensorRelative, 3, false, "SFG",
         "The final gain report "},
        {"replacement final without a sensor", FinalReplace, procedure::ReplaceSensorRelative, 0, true, "SFG",
         "The final gain report "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTrialRig rig(c.procedure);
        rig.start(skmtest::sevenSensorTrial(), c.replaced);
        rig.state->RelTrials = 1;
        if (!c.folderThere) rig.state->FieldDataFolder += "gone/";
        rig.seams.box.asked.clear();
        bool written = false;
        switch (c.report) {
        case Trial: written = OutputToFile(*rig.state, rig.trial); break;
        case FinalField: OutputFinalField(*rig.state, rig.trial); break;
        case FinalReplace: OutputFinalReplace(*rig.state, rig.trial); break;
        }
        const std::string path = rig.report(c.extension);
        EXPECT_EQ(std::filesystem::exists(path), c.told == nullptr);
        if (c.report == Trial) {
            EXPECT_EQ(written, c.told == nullptr);
        }
        if (!c.told) {
            EXPECT_TRUE(rig.seams.box.asked.empty());
            continue;
        }
        ASSERT_EQ(rig.seams.box.asked.size(), 1u);
        EXPECT_EQ(rig.seams.box.asked[0].text.rfind(c.told + path + " could not be written:\r\n", 0), 0u)
            << rig.seams.box.asked[0].text;
        EXPECT_EQ(rig.seams.box.asked[0].icon, plat::vbCritical);
    }
}

// The replacement's final figures: the sensor's final gain, the spread of its gains from two
// trials on, and the sentence of message 173, also when its report cannot be written.
TEST(FieldTrialReports, TheReplacedSensorIsSettled) {
    const struct {
        int trials;
        bool folderThere;
        bool spread;
    } cases[] = {{1, true, false}, {2, true, true}, {3, true, true}, {2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.trials) + (c.folderThere ? "" : ", no folder"));
        FieldTrialRig rig(procedure::ReplaceSensorRelative);
        rig.start(skmtest::sevenSensorTrial(), 3);
        const double gains[] = {1.001, 1.003, 1.008};
        for (int t = 0; t < c.trials; ++t) rig.state->SensorData(2).RelTrial(t).Gain = gains[t];
        rig.state->RelTrials = static_cast<std::int16_t>(c.trials);
        rig.state->ReplacementGainStdDev = -1;
        if (!c.folderThere) rig.state->FieldDataFolder += "gone/";
        OutputFinalReplace(*rig.state, rig.trial);
        double sum = 0;
        for (int t = 0; t < c.trials; ++t) sum += gains[t];
        EXPECT_NEAR(rig.state->SensorData(2).FinalGain, sum / c.trials, 1e-12);
        EXPECT_EQ(rig.state->ReplacementGainStdDev >= 0, c.spread);
        EXPECT_EQ(rig.state->ErrArgs(1).text().rfind("The Final Gain for the replacement sensor  G103 is ", 0), 0u)
            << rig.state->ErrArgs(1).text();
    }
}

}  // namespace
