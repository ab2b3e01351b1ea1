// The pulse analysis of an accelerometer drop: a synthetic pulse of known deflection, the
// search windows, the look-back, the attempts, the walks to the start of the rise and the
// failure path.
#include "DropFixtures.h"
#include "drops/PulseAnalysis.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using drops::AnalysisResult;
using droptest::Pulse;

struct Analysis : ::testing::Test {
    std::unique_ptr<calibdata::CalibState> state = droptest::identityState();
    std::unique_ptr<drops::DropRecord> rec = std::make_unique<drops::DropRecord>();
    AnalysisResult analyse() { return drops::RegressionIntegration(*rec, state->SampleCount); }
};

TEST(PulseAnalysisConstants, TheSampleIntervalIsOneFifteenThousandthInSinglePrecision) {
    EXPECT_EQ(drops::kSampleInterval, 6.666666740784422e-5);
}

TEST_F(Analysis, ASmoothPulseGivesItsDeflectionAtItsPeak) {
    const Pulse p;  // 500.04 microns at sample 5225
    droptest::makeRecord(*state, *rec, 15000, {p});
    ASSERT_EQ(analyse(), AnalysisResult::Done);
    EXPECT_EQ(rec->PeakIndex, 5225);
    EXPECT_NEAR(rec->Deflection(5225), p.depth, 0.1);
    EXPECT_EQ(rec->PeakMetric, plat::Round(rec->Deflection(5225), 1));
    EXPECT_EQ(rec->PeakMetric, 500.0);
    EXPECT_EQ(rec->PeakEnglish, plat::Round(rec->Deflection(5225) / 25.4, 3));
    EXPECT_NEAR(rec->PeakEnglish, p.depth / 25.4, 0.005);
    // Deflection follows the pulse along the whole rise and back to rest.
    for (int i = 4900; i <= 5600; i += 25) EXPECT_NEAR(rec->Deflection(i), p.deflection(i), 0.1) << i;
    EXPECT_NEAR(rec->Deflection(9000), 0.0, 0.1);
    EXPECT_EQ(rec->InitialZeroLevel, 1.0);
    EXPECT_EQ(rec->VelocityFulcrum, rec->FulcrumIndex);
    EXPECT_EQ(rec->DeflectionFulcrum, rec->FulcrumIndex);
    EXPECT_LT(rec->FulcrumIndex, p.start);
    EXPECT_GE(rec->PulseStartIndex, p.start);
    EXPECT_LT(rec->PulseStartIndex, p.start + 75);
    EXPECT_DOUBLE_EQ(rec->RiseTime, (5225 - rec->PulseStartIndex) * 0.06666666666666667);
    EXPECT_EQ(rec->ZeroCalcCaption(1), plat::FormatDifference(rec->ZeroCalc, "#0.0"));
    EXPECT_FALSE(rec->PulseNotFound);
}

// A record at rest with a few samples set: where the search detects, the look-back.
struct Shape {
    const char* what;
    std::vector<std::pair<int, double>> samples;  // (first index, g) runs of 11 unless noted
    std::vector<std::pair<int, int>> runs;         // (first, count) of samples at 1.5 g
    int detectedCentre;                            // -1: no pulse
    int fulcrum;                                   // after the failure (all these fail)
};

TEST_F(Analysis, WindowsLookBackAndTheFailurePathOfEarlyOrMissingPulses) {
    const Shape shapes[] = {
        // Window centres are 75 apart; a window spans its centre +- 75 inclusive.
        {"a run in the first window", {{37, 0.99}}, {{0, 11}}, 75, 38},  // s = 37.5 -> 38: the rise into 38
        {"a run cut between two windows is counted again", {{112, 0.99}}, {{141, 11}}, 150, 37},  // s = 112
        {"ten outside, then one inside", {}, {{300, 10}}, -1, 75},
    };
    for (const auto& sh : shapes) {
        rec = std::make_unique<drops::DropRecord>();
        for (int i = 0; i <= 3000; ++i) state->CapturedVolts(i) = 1.0f;
        for (auto [i, g] : sh.samples) state->CapturedVolts(i) = static_cast<float>(g);
        for (auto [first, count] : sh.runs)
            for (int i = first; i < first + count; ++i) state->CapturedVolts(i) = 1.5f;
        state->SampleCount = 3000;
        drops::ConvertAccelRecord(*state, *rec);
        rec->TriggerLevel = 0.3;
        rec->PeakEnglish = 7;
        EXPECT_EQ(analyse(), AnalysisResult::Failed) << sh.what;
        EXPECT_EQ(rec->PeakMetric, -1) << sh.what;
        EXPECT_EQ(rec->PeakEnglish, -1) << sh.what;
        if (sh.detectedCentre >= 0) {
            EXPECT_EQ(rec->PeakSearchEnd, sh.detectedCentre + 1500) << sh.what;
            EXPECT_FALSE(rec->PulseNotFound) << sh.what;
        } else {
            EXPECT_EQ(rec->PeakSearchEnd, 1575) << sh.what;
            EXPECT_TRUE(rec->PulseNotFound) << sh.what;
        }
        EXPECT_EQ(rec->FulcrumIndex, sh.fulcrum) << sh.what;
    }
}

TEST_F(Analysis, ASampleExactlyAtTheBandEdgeBreaksTheRun) {
    for (int i = 0; i <= 3000; ++i) state->CapturedVolts(i) = 1.0f;
    for (int i = 1000; i < 1011; ++i) state->CapturedVolts(i) = 1.5f;
    state->CapturedVolts(1005) = 1.25f;  // |g - 1| = 0.25 = TriggerLevel: inside
    state->SampleCount = 3000;
    drops::ConvertAccelRecord(*state, *rec);
    rec->TriggerLevel = 0.25;
    EXPECT_EQ(analyse(), AnalysisResult::Failed);
    EXPECT_TRUE(rec->PulseNotFound);
    EXPECT_EQ(rec->FulcrumIndex, 75);
}

TEST_F(Analysis, AttemptsGoOnPastASmallPulseAndEndAtTheRecordsEnd) {
    // A small pulse that ends quickly: 20 microns in 114 samples, centred on the window at
    // 2025. With the band at 80 % of its largest acceleration only its middle (about 15
    // samples around 2025) lies outside, which that window alone sees.
    const Pulse small{1968, 114, 20.0};
    const double w = std::numbers::pi / (small.length / 15000.0);
    const double band = 0.8 * 4 * small.depth * w * w / 9.80665e6;
    droptest::makeRecord(*state, *rec, 15000, {small}, band);
    // Alone: the next attempt searches on past it, finds no other pulse, and the small
    // pulse's own result stands.
    ASSERT_EQ(analyse(), AnalysisResult::Done);
    EXPECT_FALSE(rec->PulseNotFound);
    EXPECT_NEAR(rec->PeakMetric, 20.0, 0.2);
    EXPECT_EQ(rec->PeakSearchEnd, 2025 + 1500);

    // With a large pulse later, an attempt after the small one finds it.
    rec = std::make_unique<drops::DropRecord>();
    droptest::makeRecord(*state, *rec, 15000, {small, Pulse{8000, 450, 600.04}}, band);
    ASSERT_EQ(analyse(), AnalysisResult::Done);
    EXPECT_EQ(rec->PeakIndex, 8225);
    EXPECT_EQ(rec->PeakMetric, 600.0);

    // A pulse not found by an earlier analysis of the same record allows one attempt only.
    rec->PulseNotFound = true;
    ASSERT_EQ(analyse(), AnalysisResult::Done);
    EXPECT_NEAR(rec->PeakMetric, 20.0, 0.2);
    EXPECT_EQ(rec->PeakSearchEnd, 2025 + 1500) << "the window of the small pulse";
}

TEST_F(Analysis, FiftyMicronsEndTheAttemptsAndJustBelowStartsAnother) {
    // Both are measured; below 50 microns a further attempt looks behind the pulse, finds
    // nothing and leaves the first attempt's result (a pulse of 49.9 microns too, with a
    // larger one later, is left for that one). Without a pulse of 50 microns the largest of
    // the small ones is the result, wherever it lies.
    struct Case {
        double depth;
        std::vector<Pulse> later;
        double peak;
    } cases[] = {{50.04, {}, 50.0},
                 {49.9, {}, 49.9},
                 {49.9, {Pulse{10000, 450, 300.04}}, 300.0},
                 {20.0, {Pulse{8000, 225, 35.04}, Pulse{11000, 225, 25.0}}, 35.0},
                 {20.0, {Pulse{8000, 225, 20.0}, Pulse{11000, 225, 30.04}}, 30.0}};
    for (const auto& c : cases) {
        rec = std::make_unique<drops::DropRecord>();
        std::vector<Pulse> pulses{Pulse{5000, 225, c.depth}};
        pulses.insert(pulses.end(), c.later.begin(), c.later.end());
        droptest::makeRecord(*state, *rec, 15000, pulses, 0.1);
        ASSERT_EQ(analyse(), AnalysisResult::Done) << c.depth;
        EXPECT_NEAR(rec->PeakMetric, c.peak, 0.15) << c.depth;
    }
}

TEST_F(Analysis, ACountOutsideTheArrayIsAFailedCapture) {
    for (std::int32_t count : {-1, 15001, 100}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        rec->PeakEnglish = 3;
        EXPECT_EQ(drops::RegressionIntegration(*rec, count), AnalysisResult::Failed) << count;
        EXPECT_EQ(rec->PeakEnglish, -1);
    }
}

TEST_F(Analysis, AccelerationTooLargeToIntegrateFails) {
    droptest::makeRecord(*state, *rec, 15000, {Pulse{}});
    rec->AccelerationG(9000) = 1e306;  // its velocity overflows
    EXPECT_EQ(analyse(), AnalysisResult::Failed);
    EXPECT_EQ(rec->PeakMetric, -1);
}

// The longest run of a clean pulse's samples outside the trigger band: below 11 the pulse is
// never detected.
int longestRunOutside(const Pulse& p, double level) {
    int run = 0, longest = 0;
    for (int i = p.start; i <= p.start + p.length; ++i) {
        run = std::abs(p.g(i)) > level ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Small and large pulses at every trigger level an operator uses: each is measured from
// its own foot (within 1 %), or, where it never leaves the trigger band for 11 samples,
// fails cleanly. A repeated search after a small pulse must not detect the same pulse
// again from its inside (which reads a deflection several times too large).
TEST_F(Analysis, PulsesFromTwentyToEightHundredMicronsAtEveryTriggerLevel) {
    const double depths[] = {20, 30, 40, 45, 49, 50.04, 51, 60, 75, 100, 150, 200, 400, 800};
    const double levels[] = {0.05, 0.1, 0.16, 0.3};
    for (double level : levels) {
        for (double depth : depths) {
            const Pulse p{5000, 450, depth};
            // Small noise (about 0.001 g), the same for every case.
            rec = std::make_unique<drops::DropRecord>();
            droptest::makeNoisyRecord(*state, *rec, 15000, {p}, level);
            const auto result = analyse();
            const std::string what = "depth " + std::to_string(depth) + " at " + std::to_string(level) + " g";
            if (result == AnalysisResult::Failed) {
                EXPECT_LT(longestRunOutside(p, level), 11) << what << ": the pulse leaves the band and must be measured";
                EXPECT_EQ(rec->PeakMetric, -1) << what;
                continue;
            }
            EXPECT_NEAR(rec->PeakMetric, depth, 0.01 * depth) << what;
            EXPECT_LE(rec->PeakMetric, depth * 1.01) << what;
            EXPECT_NEAR(rec->PeakIndex, p.start + p.length / 2, 3) << what;
            EXPECT_LT(rec->FulcrumIndex, p.start + 20) << what << ": measured from its own foot";
            EXPECT_NEAR(rec->RiseTime, 15.0, 10.0) << what;
        }
    }
}

// Whatever comes before a drop (a step of the accelerometer's zero level, a vibration burst)
// never moves the fulcrum past the pulse's own start: the rest is judged just before the
// pulse, and the planted peak is measured (within 1 %, never high). A pulse that never
// leaves the band fails cleanly.
TEST_F(Analysis, ALeadInNeverMovesTheFulcrumPastThePulsesOwnStart) {
    constexpr int kStart = 5000;
    struct LeadIn {
        std::string what;
        std::function<double(int)> g;
        int quietFrom;  // the lead-in is at rest from this sample up to the pulse
    };
    std::vector<LeadIn> leadIns{{"a quiet lead-in", nullptr, 0}};
    for (const double step : {0.03, -0.03, 0.06, -0.06})
        for (const int ms : {20, 40}) {
            const int at = kStart - 15 * ms;
            leadIns.push_back({"a step of " + std::to_string(step) + " g " + std::to_string(ms) + " ms before",
                               [=](int i) { return i >= at ? step : 0.0; }, at});
        }
    // Three cycles of 60 Hz (50 ms), below both bands, dying away 10 or 20 ms before the drop.
    for (const double amplitude : {0.05, 0.09})
        for (const int ms : {10, 20}) {
            const int end = kStart - 15 * ms, begin = end - 750;
            leadIns.push_back({"a 60 Hz burst of " + std::to_string(amplitude) + " g ending " + std::to_string(ms) +
                                   " ms before",
                               [=](int i) {
                                   return i >= begin && i < end
                                              ? amplitude * std::sin(2 * std::numbers::pi * 60 * (i - begin) / 15000.0)
                                              : 0.0;
                               },
                               end});
        }
    for (const auto& leadIn : leadIns)
        for (const double depth : {30.0, 100.0, 400.0})
            for (const double level : {0.1, 0.2}) {
                const Pulse p{kStart, 450, depth};
                rec = std::make_unique<drops::DropRecord>();
                droptest::makeNoisyRecord(*state, *rec, 15000, {p}, level, leadIn.g);
                const auto result = analyse();
                const std::string what = std::to_string(depth) + " microns at " + std::to_string(level) + " g after " +
                                         leadIn.what;
                if (longestRunOutside(p, level) < 11) {
                    EXPECT_EQ(result, AnalysisResult::Failed) << what << ": never leaves the band";
                    EXPECT_EQ(rec->PeakMetric, -1) << what;
                    continue;
                }
                EXPECT_EQ(result, AnalysisResult::Done) << what;
                EXPECT_NEAR(rec->PeakMetric, depth, 0.01 * depth) << what;
                EXPECT_LE(rec->PeakMetric, depth * 1.01) << what;
                EXPECT_NEAR(rec->PeakIndex, p.start + p.length / 2, 3) << what;
                EXPECT_GT(rec->FulcrumIndex, leadIn.quietFrom) << what << ": the fulcrum stays after the lead-in";
                EXPECT_LT(rec->FulcrumIndex, p.start + 20) << what << ": measured from its own foot";
                EXPECT_NEAR(rec->RiseTime, 15.0, 4.0) << what;
            }
}

// A pulse near the record's start: measured from its own foot once 10 ms of rest lie before
// it, or a clean failure; never a fulcrum inside the pulse and a small number. Starting 100
// samples or less into the record, there is no rest to judge it against.
TEST_F(Analysis, APulseTooNearTheRecordsStartToJudgeFails) {
    for (const int start : {60, 100, 150, 200, 250, 300, 400})
        for (const double depth : {30.0, 100.0, 400.0})
            for (const double level : {0.1, 0.2}) {
                const Pulse p{start, 450, depth};
                rec = std::make_unique<drops::DropRecord>();
                droptest::makeNoisyRecord(*state, *rec, 15000, {p}, level);
                const auto result = analyse();
                const std::string what =
                    std::to_string(depth) + " microns at " + std::to_string(level) + " g from " + std::to_string(start);
                if (result == AnalysisResult::Failed || start <= 100) {
                    EXPECT_EQ(result, AnalysisResult::Failed) << what;
                    EXPECT_EQ(rec->PeakMetric, -1) << what;
                    EXPECT_EQ(rec->PeakEnglish, -1) << what;
                    if (start >= 200) {
                        EXPECT_LT(longestRunOutside(p, level), 11) << what << ": must be measured";
                    }
                    continue;
                }
                EXPECT_NEAR(rec->PeakMetric, depth, 0.01 * depth) << what;
                EXPECT_LE(rec->PeakMetric, depth * 1.01) << what;
                EXPECT_NEAR(rec->PeakIndex, p.start + p.length / 2, 3) << what;
                EXPECT_LT(rec->FulcrumIndex, p.start + 20) << what;
            }
}

// ---- The measuring steps on a given deflection -------------------------------------------

struct Measure : ::testing::Test {
    std::unique_ptr<drops::DropRecord> rec = std::make_unique<drops::DropRecord>();
    void deflection(std::initializer_list<std::pair<int, double>> values) {
        for (auto [i, d] : values) rec->Deflection(i) = d;
    }
    AnalysisResult measure(int fulcrum, int searchStart, int searchEnd) {
        rec->FulcrumIndex = fulcrum;
        rec->PeakSearchStart = searchStart;
        rec->PeakSearchEnd = searchEnd;
        return drops::MeasurePulse(*rec, 2000);
    }
};

TEST_F(Measure, ThePeakTakesALaterSampleAboveTheRoundedPeak) {
    deflection({{1010, 123.44}, {1011, 123.42}, {1012, 100.0}});
    ASSERT_EQ(measure(1000, 1005, 1020), AnalysisResult::Done);
    EXPECT_EQ(rec->PeakMetric, 123.4);
    EXPECT_EQ(rec->PeakIndex, 1011) << "123.42 is above the stored 123.4";
    EXPECT_EQ(rec->PeakEnglish, plat::Round(123.42 / 25.4, 3));
    EXPECT_EQ(rec->PeakSearchStart, 1010) << "the first sample above 0.5 micron";
}

TEST_F(Measure, NoSampleAboveZeroKeepsTheEarlierPeak) {
    rec->PeakIndex = 1500;
    rec->PeakEnglish = 9.5;
    ASSERT_EQ(measure(1000, 1005, 1020), AnalysisResult::Done);
    EXPECT_EQ(rec->PeakMetric, 0);
    EXPECT_EQ(rec->PeakEnglish, 9.5);
    EXPECT_EQ(rec->PeakIndex, 1500);
}

TEST_F(Measure, AWalkBackThatStopsOnItsCountMakesTheForwardWalkStopAtItsFourthRise) {
    // Flat at 0 to 1100, then a steady rise of 1 micron per sample to the peak at 1250.
    for (int i = 1101; i <= 1250; ++i) rec->Deflection(i) = i - 1100;
    ASSERT_EQ(measure(1000, 1005, 1250), AnalysisResult::Done);
    EXPECT_EQ(rec->PeakIndex, 1250);
    // Back: 1099, 1098, 1097 are near and level, so the walk stops at 1097 on its count of 3;
    // forward from there it stops at its 4th rising sample, 1101: the start is 1096, the
    // sample before the one where the walk back stopped.
    EXPECT_EQ(rec->PulseStartIndex, 1096);
    EXPECT_DOUBLE_EQ(rec->RiseTime, (1250 - 1096) * 0.06666666666666667);
}

TEST_F(Measure, AWalkBackMeetingANegativeDeflectionStopsThereAndARiseOf150SamplesIs10Ms) {
    for (int i = 1151; i <= 1300; ++i) rec->Deflection(i) = 20.0 * (i - 1150);
    rec->Deflection(1150) = 0.1;
    rec->Deflection(1149) = 0.01;   // near, but rising by more than 0.05: the count stays 0
    rec->Deflection(1148) = -0.1;   // below the fulcrum's 0: the walk back stops here
    ASSERT_EQ(measure(1000, 1005, 1300), AnalysisResult::Done);
    EXPECT_EQ(rec->PeakIndex, 1300);
    // Forward from 1149 with a count of 0: the 7th rising sample is 1155, the start 1150.
    EXPECT_EQ(rec->PulseStartIndex, 1150);
    EXPECT_DOUBLE_EQ(rec->RiseTime, 10.0);
    EXPECT_DOUBLE_EQ(rec->ZeroCalc, (-0.1 + 0.0 + 0.0) / 3) << "samples 1148, 1147 and 1146";
    EXPECT_EQ(rec->ZeroCalcCaption(0), "-0.001");
    // -0.0333 microns rounds to zero at the caption's one decimal: shown without a sign.
    EXPECT_EQ(rec->ZeroCalcCaption(1), "0.0");
}

TEST_F(Measure, AStartTooCloseToTheRecordsBeginningFails) {
    for (int i = 1; i <= 100; ++i) rec->Deflection(i) = i;
    EXPECT_EQ(measure(0, 0, 100), AnalysisResult::Failed) << "the zero check reads before sample 0";
    EXPECT_EQ(rec->PeakMetric, -1);
}

}  // namespace
