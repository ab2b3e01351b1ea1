// The trigger sweep over the test drop's record, with a scripted analysis that agrees at
// chosen levels, and with the real analysis; the corrections by hand.
#include "DropFixtures.h"
#include "drops/PulseAnalysis.h"
#include "drops/TriggerSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Levels as whole hundredths of g: 2 is 0.02 g.
using Agrees = std::function<bool(int)>;

struct Sweep {
    drops::TriggerBand band;
    std::vector<int> levels;  // every level analysed, the final one last
};

Sweep sweep(double currentTrigger, const Agrees& agrees) {
    auto rec = std::make_unique<drops::DropRecord>();
    rec->TriggerLevel = currentTrigger;
    rec->PeakIndex = 5000;
    rec->RiseTime = 10.0;
    rec->PeakMetric = 300.0;
    Sweep s;
    s.band = drops::Determine_Trigger(*rec, [&](drops::DropRecord& r) {
        const int level = static_cast<int>(std::lround(r.TriggerLevel * 100));
        s.levels.push_back(level);
        const bool yes = agrees(level);
        r.PeakIndex = yes ? 5014 : 5015;  // within 15 samples
        r.RiseTime = yes ? 10.1 : 10.2;   // within 0.1 ms (inclusive)
        r.PeakMetric = yes ? 299.0 : -1;  // within 1 micron (inclusive); a failed analysis disagrees
    });
    EXPECT_EQ(rec->TriggerLevel, s.band.AverageTrigger) << "the record is left analysed at the proposed trigger";
    return s;
}

TEST(TriggerSweep, TheCasesOfTheBand) {
    struct Case {
        const char* what;
        double current;
        Agrees agrees;
        const char *lower, *upper, *proposed;
        int lastLevel;  // the last level of the sweep
    } cases[] = {
        {"a band around the trigger", 0.30, [](int l) { return l >= 10 && l <= 60; }, "0.1", "0.6", "0.35", 62},
        {"the band starts at the first agreeing level", 0.30,
         [](int l) { return (l >= 4 && l <= 8) || (l >= 16 && l <= 40); }, "0.04", "0.4", "0.22", 42},
        {"every level agrees", 0.30, [](int) { return true; }, "0.02", "1.98", "1", 198},
        {"no level agrees", 0.30, [](int) { return false; }, "0.05", "1.96", "1.01", 198},
        {"only the current trigger agrees", 0.30, [](int l) { return l == 30; }, "0.3", "1.96", "1.13", 198},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Sweep s = sweep(c.current, c.agrees);
        EXPECT_EQ(s.band.LowerTriggerCaption(), c.lower) << c.what;
        EXPECT_EQ(s.band.UpperTriggerCaption(), c.upper) << c.what;
        EXPECT_EQ(s.band.NewTriggerCaption(), c.proposed) << c.what;
        ASSERT_GE(s.levels.size(), 2u);
        EXPECT_EQ(s.levels[s.levels.size() - 2], c.lastLevel) << c.what;
        EXPECT_EQ(static_cast<int>(s.levels.size()) - 1, s.band.levelsAnalysed) << c.what;
        EXPECT_EQ(s.levels.back(), static_cast<int>(std::lround(s.band.AverageTrigger * 100))) << c.what;
    }
    EXPECT_EQ(sweep(0.3, [](int) { return true; }).band.levelsAnalysed, 99) << "0.02 to 1.98";
}

TEST(TriggerSweep, PulseNotFoundIsNotClearedBetweenLevels) {
    auto rec = std::make_unique<drops::DropRecord>();
    rec->TriggerLevel = 0.3;
    std::vector<bool> seen;
    drops::Determine_Trigger(*rec, [&](drops::DropRecord& r) {
        seen.push_back(r.PulseNotFound);
        if (r.TriggerLevel > 0.51) r.PulseNotFound = true;  // from 0.52, the 26th level
    });
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_FALSE(seen[25]);
    EXPECT_TRUE(seen[26]) << "set by the level before";
    EXPECT_TRUE(seen[27]);
    EXPECT_TRUE(seen.back()) << "the final analysis too";
}

TEST(TriggerSweep, OnARealRecordTheCurrentTriggerLiesInTheBand) {
    auto state = droptest::identityState();
    auto rec = std::make_unique<drops::DropRecord>();
    droptest::makeRecord(*state, *rec, 15000, {droptest::Pulse{5000, 450, 500.04}}, 0.3);
    ASSERT_EQ(drops::RegressionIntegration(*rec, state->SampleCount), drops::AnalysisResult::Done);
    const double peak = rec->PeakMetric;
    const drops::TriggerBand band = drops::Determine_Trigger(*rec, state->SampleCount);
    EXPECT_LE(band.LowerTrigger, 0.3);
    EXPECT_GE(band.UpperTrigger, 0.3);
    EXPECT_EQ(rec->TriggerLevel, band.AverageTrigger);
    EXPECT_NEAR(rec->PeakMetric, peak, 1.0) << "the final analysis at the proposed trigger";
}

// The analysis finds the foot of a pulse that a high band catches only in its middle, so
// levels far above the trigger reproduce the test drop too: for a 400 micron drop every
// level from 0.02 g to about 1.8 g agrees, and the proposal, the middle of the agreeing
// levels, is about 0.9 g (a rule that measured such a pulse from inside it proposed 0.5 g).
TEST(TriggerSweep, TheProposalIsTheMiddleOfTheLevelsThatReproduceTheTestDrop) {
    auto state = droptest::identityState();
    auto rec = std::make_unique<drops::DropRecord>();
    droptest::makeNoisyRecord(*state, *rec, 15000, {droptest::Pulse{5000, 450, 400.0}}, 0.3);
    ASSERT_EQ(drops::RegressionIntegration(*rec, state->SampleCount), drops::AnalysisResult::Done);
    const double peak = rec->PeakMetric;
    EXPECT_NEAR(peak, 400.0, 4.0);
    const drops::TriggerBand band = drops::Determine_Trigger(*rec, state->SampleCount);
    EXPECT_NEAR(band.LowerTrigger, 0.02, 1e-9);
    EXPECT_GT(band.UpperTrigger, 1.5);
    EXPECT_EQ(band.AverageTrigger, std::nearbyint((band.LowerTrigger + band.UpperTrigger) / 2 * 100) / 100);
    EXPECT_NEAR(band.AverageTrigger, 0.9, 0.1);
    EXPECT_NEAR(rec->PeakMetric, peak, 1.0) << "the final analysis at the proposed trigger";
}

TEST(TriggerCorrections, LateAndEarlyStayWithinTheirBounds) {
    EXPECT_DOUBLE_EQ(drops::LateTrigger(0.30), 0.25);
    EXPECT_EQ(drops::LateTrigger(0.05), 0.02);
    EXPECT_EQ(drops::LateTrigger(0.02), 0.02);
    EXPECT_DOUBLE_EQ(drops::EarlyTrigger(0.30), 0.35);
    EXPECT_EQ(drops::EarlyTrigger(1.98), 2.0);
    EXPECT_EQ(drops::EarlyTrigger(2.0), 2.0);
    // Repeated corrections keep the binary rounding of doubles.
    EXPECT_EQ(drops::LateTrigger(drops::LateTrigger(drops::LateTrigger(0.3))), 0.15000000000000002);
}

}  // namespace
