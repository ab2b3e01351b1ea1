// The reference trials' statistics and acceptance rule, checked against numbers worked
// out by hand.
#include "calibdata/CalibState.h"
#include "fwddata/RefStats.h"
#include "tests/support/RefTrials.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace fwddata;

namespace {

// Each test builds its own calibration state. The statistics struct plays the role of the page's
// own statistics.
class RefStatsTest : public testing::Test {
protected:
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    RefSensorStats stats;

    // gains[s][t]: the gain of trial t of sensor s; initial gains all 1.
    void setGains(const std::vector<std::vector<double>>& gains) { skmtest::SetRefTrialGains(*state, gains, "S"); }
    // The message starts with old text so each test can see whether RefCalGood replaced or
    // extended it. Every call also checks that the returned verdict matches RefCalCriteriaMet.
    std::string good(bool* met = nullptr) {
        std::string msg = "left from before\r\n";
        bool scroll = false;
        const bool r = RefCalGood(*state, stats, msg, scroll);
        if (met) *met = r;
        EXPECT_EQ(r, state->RefCalCriteriaMet);
        return msg;
    }
};

TEST_F(RefStatsTest, PairRuleByDifference) {
    const std::string met = RefCalText::Met;
    const std::string failed = RefCalText::PairFailed;
    struct Case {
        std::vector<std::vector<double>> gains;
        bool met;
        const char* what;
    };
    // A difference of exactly 0.005 passes, and the sign does not matter. Several failing sensors
    // still give one text. With four trials the two pair differences are averaged, so +0.008 and
    // -0.008 give 0 and pass, while +0.008 twice gives 0.008 and fails.
    const Case cases[] = {
        {{{1.000, 1.005}, {1.0, 1.0}}, true, "0.005 passes"},
        {{{1.000, 1.006}, {1.0, 1.0}}, false, "+0.006 fails"},
        {{{1.0, 1.0}, {1.006, 1.000}}, false, "-0.006 fails, in any sensor"},
        {{{1.000, 1.006}, {1.006, 1.000}}, false, "two failing sensors, one text"},
        {{{1.000, 1.008, 1.008, 1.000}}, true, "+0.008 and -0.008 cancel"},
        {{{1.000, 1.008, 1.000, 1.008}}, false, "+0.008 twice"},
    };
    for (const auto& c : cases) {
        setGains(c.gains);
        bool r = false;
        EXPECT_EQ(good(&r), c.met ? met : failed) << c.what;
        EXPECT_EQ(r, c.met) << c.what;
    }
}

TEST_F(RefStatsTest, TooFewOrOddTrialsReplaceTheMessage) {
    setGains({{1.0}});
    // The old text is gone, so too few trials replace the message rather than adding to it.
    EXPECT_EQ(good(), "At least 2 reference calibrations must be done.\r\n");
    setGains({{1.0, 1.0, 1.0}});
    EXPECT_EQ(good(), "Missing calibration; a calibration must be done for each stand position.\r\n");
    EXPECT_FALSE(state->RefCalCriteriaMet);
}

TEST_F(RefStatsTest, AcceptedCalibrationLeadsTheStatusAndFourTrialsScrollTheResults) {
    setGains({{1.0, 1.0, 1.0, 1.0}});
    // With the reference calibration marked complete, an "Accepted" line comes before the criteria
    // line.
    state->SensorRefCalComplete = true;
    std::string msg;
    bool scroll = false;
    EXPECT_TRUE(RefCalGood(*state, stats, msg, scroll));
    EXPECT_EQ(msg, "Reference Calibrations Accepted.\r\nReference Trial Acceptance Criteria Met.\r\n");
    EXPECT_TRUE(scroll);
    setGains({{1.0, 1.0}});
    // The flag was left true by the call above, so this shows a two-trial call clears it.
    RefCalGood(*state, stats, msg, scroll);
    EXPECT_FALSE(scroll);
}

TEST_F(RefStatsTest, VerdictAfterARestoreDoesNotRestOnStaleStatistics) {
    // Straight after start-up the page's statistics are zero; a restored pair that fails
    // must still fail.
    setGains({{1.000, 1.010}});
    EXPECT_EQ(good(), RefCalText::PairFailed);
    // The difference of 0.010 is worked out during the call, not taken from zeroed statistics.
    EXPECT_NEAR(stats.SensorPairDiff[0], 0.010, 1e-12);
}

TEST_F(RefStatsTest, SensorStatistics) {
    // Gains 1.00, 1.02, 0.98, 1.04: mean 1.01; deviations -0.01, 0.01, -0.03, 0.03;
    // sum of squares 0.002, /3 -> sd = sqrt(0.0006667) = 0.0258199; pairs +0.02, +0.06 -> 0.04.
    setGains({{1.00, 1.02, 0.98, 1.04}, {2.0, 2.0, 2.0, 2.0}});
    CalcRefStats(*state, stats);
    EXPECT_NEAR(stats.SensorMeanGain[0], 1.01, 1e-12);
    EXPECT_NEAR(stats.SensorGainStdDev[0], 0.0258198889747161, 1e-12);
    EXPECT_NEAR(stats.SensorPairDiff[0], 0.04, 1e-12);
    EXPECT_EQ(stats.SensorGainStdDev[1], 0.0);  // equal gains: exactly 0
    EXPECT_EQ(stats.SensorPairDiff[1], 0.0);

    setGains({{1.0, 1.1, 1.2}});
    // An odd count of trials overwrites a stale pair difference with 0, and sets the deviation to
    // 0 as well.
    stats.SensorPairDiff[0] = 9;
    CalcRefStats(*state, stats);
    EXPECT_EQ(stats.SensorPairDiff[0], 0.0);
    EXPECT_EQ(stats.SensorGainStdDev[0], 0.0);
}

TEST_F(RefStatsTest, TrialStatisticsInterimGainsAndSummary) {
    // Initial gains 1.0 and 1.2 (mean 1.1). Trial 2 gains 1.05, 1.25: avg 1.15,
    // sd = sqrt(0.02) = 0.1414214, change (1.15 - 1.1) / 1.1 = 0.0454545.
    setGains({{1.03, 1.05}, {1.21, 1.25}});
    state->SensorData(1).InitialGain = 1.2;
    // Index 1 is the second trial, so an even count has been reached and the interim gains and
    // summary are updated along with the trial's own statistics.
    RefCalcStats(*state, 1);
    const calibdata::TrialStatsRec& ts = state->RefTrialStats(1);
    EXPECT_NEAR(ts.Avg, 1.15, 1e-12);
    EXPECT_NEAR(ts.StdDev, 0.14142135623731, 1e-12);
    EXPECT_NEAR(ts.Change, 0.0454545454545454, 1e-12);
    // Interim gains 1.04 and 1.23: avg 1.135, sd = 0.19 / sqrt(2) = 0.1343503, change 0.0318182.
    EXPECT_NEAR(state->SensorData(0).InterimGain, 1.04, 1e-12);
    EXPECT_NEAR(state->SensorData(1).InterimGain, 1.23, 1e-12);
    EXPECT_NEAR(state->RefCal.Avg, 1.135, 1e-12);
    EXPECT_NEAR(state->RefCal.StdDev, 0.134350288425444, 1e-12);
    EXPECT_NEAR(state->RefCal.Change, 0.0318181818181818, 1e-12);
}

TEST_F(RefStatsTest, OddTrialLeavesInterimGainsAndSummary) {
    setGains({{1.03, 1.05, 1.07}});
    state->SensorData(0).InterimGain = 7;
    state->RefCal.Avg = 7;
    // Index 2 is the third trial, an odd count: only that trial's own statistics are worked out.
    RefCalcStats(*state, 2);
    EXPECT_EQ(state->SensorData(0).InterimGain, 7);
    EXPECT_EQ(state->RefCal.Avg, 7);
    EXPECT_NEAR(state->RefTrialStats(2).Avg, 1.07, 1e-12);
}

TEST_F(RefStatsTest, NoDivisionByZero) {
    setGains({{1.0, 1.1}});
    state->SensorData(0).InitialGain = 0;
    RefCalcStats(*state, 1);  // one sensor: no spread; zero initial gain: no change
    EXPECT_EQ(state->RefTrialStats(1).StdDev, 0.0);
    EXPECT_EQ(state->RefTrialStats(1).Change, 0.0);
    // The summary's change is also 0 rather than a division by the zero initial gain.
    EXPECT_EQ(state->RefCal.Change, 0.0);
    state->NumberOfDeflectionSensors = 0;
    RefCalcStats(*state, 1);
    // With no sensors, the average is 0.
    EXPECT_EQ(state->RefTrialStats(1).Avg, 0.0);
    RefCalcStats(*state, 4);  // beyond the records: nothing
    // A negative index is ignored just as an index past the records is.
    RefCalcStats(*state, -1);
}

TEST_F(RefStatsTest, StandardErrorNotes) {
    setGains({{1, 1}, {1, 1}, {1, 1}});
    state->SensorData(0).RefTrial(1).StdErr = 0.002049;  // at the limit: no note
    state->SensorData(1).RefTrial(1).StdErr = 0.00205;
    // The notes are appended after any text the trial's messages already hold.
    state->RefCalMessages(1) = "before\r\n";
    RefCalcStats(*state, 1);
    // One sensor over the limit reads "Sensor" and two read "Sensors". Each standard error shows
    // four decimals, so 0.00205 appears as 0.0021.
    EXPECT_EQ(state->RefCalMessages(1),
              "before\r\n"
              "     Reference Trial 2\r\n"
              "          Sensor with a Standard Error of Slope > 0.002.\r\n"
              "            Sensor S2: SE = 0.0021\r\n");
    state->SensorData(2).RefTrial(0).StdErr = 0.0031;
    state->SensorData(0).RefTrial(0).StdErr = 0.01;
    EXPECT_EQ(RefTrialNotes(*state, 0),
              "     Reference Trial 1\r\n"
              "          Sensors with a Standard Error of Slope > 0.002.\r\n"
              "            Sensor S1: SE = 0.0100\r\n"
              "            Sensor S3: SE = 0.0031\r\n");
    // An index past the recorded trials gives no note.
    EXPECT_EQ(RefTrialNotes(*state, 3), "");
}

}  // namespace
