// The reference load cell analysis: a half-sine load pulse over a baseline of known level,
// the zero period near the record's start, the peak limit, the noise limit and the failed
// analyses.
#include "calibdata/CalibState.h"
#include "drops/LoadCellAnalysis.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>

namespace {

using drops::AnalysisResult;

struct LoadCell : ::testing::Test {
    void SetUp() override {
        state->ReferenceLoadCellCalibrationCoefficients(0) = 1000;  // pound-force per volt
        state->ReferenceLoadCellUnits = "pound-force";
        state->ShuntCalibrationMultiplier = 1.0;
        state->EnglishUnits = true;
        drops::PrepareLoadCellCapture(*state, *rec);
    }
    // Baseline of 62.5 lbf, +-0.5 lbf (even samples up) up to `start`, and a half-sine of
    // `peak` lbf over `length` samples from `start`.
    void record(int last, int start, int length, double peak) {
        for (int i = 0; i <= last; ++i) {
            double lbf = 62.5 + (i <= start ? (i % 2 == 0 ? 0.5 : -0.5) : 0.0);
            if (i >= start && i <= start + length) lbf += peak * std::sin(std::numbers::pi * (i - start) / length);
            state->CapturedVolts(i) = static_cast<float>(lbf / 1000);
        }
        state->SampleCount = last;
    }
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    std::unique_ptr<drops::DropRecord> rec = std::make_unique<drops::DropRecord>();
};

// The signal conditioner's gain has drifted by f since the shunt span was stored: the live
// volts and the measured span both carry f, and the multiplier (measured over stored span)
// takes it out again.
TEST_F(LoadCell, TheShuntMultiplierTakesTheConditionersDriftOutOfTheLoad) {
    for (const double f : {0.996, 1.004, 1.0}) {
        SCOPED_TRACE(testing::Message() << "shunt multiplier " << f);
        record(15000, 5000, 450, 9000);
        for (int i = 0; i <= 15000; ++i)
            state->CapturedVolts(i) = static_cast<float>(static_cast<double>(state->CapturedVolts(i)) * f);
        state->ShuntCalibrationMultiplier = f;
        ASSERT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Done) << f;
        EXPECT_NEAR(rec->PeakEnglish, 9000.0, 0.0001 * 9000) << f;
        EXPECT_NEAR(rec->RelativeAccelerationG(5225), 9.0625, 1e-5) << f << ": the corrected volts the plot shows";
        EXPECT_EQ(rec->ShuntMultiplier, f);
    }
    // A stored drop's own multiplier, given for that drop, leaves the live one alone.
    record(15000, 5000, 450, 9000);
    for (int i = 0; i <= 15000; ++i)
        state->CapturedVolts(i) = static_cast<float>(static_cast<double>(state->CapturedVolts(i)) * 1.004);
    ASSERT_EQ(drops::LoadCellAnalysis(*state, *rec, 1.004), AnalysisResult::Done);
    EXPECT_NEAR(rec->PeakEnglish, 9000.0, 0.9);
    EXPECT_EQ(state->ShuntCalibrationMultiplier, 1.0);
    // A multiplier that is no positive number gives no load.
    for (const double bad : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(drops::LoadCellAnalysis(*state, *rec, bad), AnalysisResult::Failed) << bad;
}

TEST_F(LoadCell, AHalfSinePulseOverItsBaseline) {
    record(15000, 5000, 450, 9000);
    ASSERT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Done);
    EXPECT_EQ(state->NoiseLimit, 80.0);
    EXPECT_EQ(rec->PeakIndex, 5225);
    EXPECT_EQ(rec->PeakEnglish, 9000.0);
    EXPECT_EQ(rec->PeakMetric, 40.034);  // 9000 * 0.0044482 = 40.0338
    EXPECT_EQ(rec->NoiseWindowStart, 4475);
    EXPECT_EQ(rec->NoiseWindowEnd, 4850);
    EXPECT_EQ(rec->FulcrumIndex, 4475);
    EXPECT_EQ(rec->PeakSearchStart, 4850);
    EXPECT_FALSE(rec->ExcessNoise);
    EXPECT_NEAR(rec->Velocity(100), 63.0, 1e-3) << "total load";
    EXPECT_NEAR(rec->Velocity(5225), 9062.5, 1e-3);
    EXPECT_NEAR(rec->Deflection(5225), 9000.0, 0.01) << "zeroed load";
    EXPECT_NEAR(rec->RelativeAccelerationG(5225), 9.0625, 1e-6) << "volts";
    // Back from the peak: sample 5000 (0.5 lbf above zero) is the 0.1 % point, 4999 is
    // below zero and stops the search; forward, the fourth rising sample after 5000 ends
    // the walk: the pulse starts at 5001.
    EXPECT_EQ(rec->PulseStartIndex, 5001);
    EXPECT_DOUBLE_EQ(rec->RiseTime, 224 * 0.06666666666666667);
    EXPECT_EQ(rec->ZeroCalc, 0.0) << "the baseline's +-0.5 over samples 4991 to 5000";
    EXPECT_EQ(rec->ZeroCalcCaption(0), "0.0");
    EXPECT_EQ(rec->ZeroCalcCaption(1), "0.000");
    EXPECT_NE(state->ErrMsgNumber, 303);
}

TEST_F(LoadCell, ZeroPeriodNearTheStartOfTheRecord) {
    struct Case {
        int peak;
        std::int16_t start, end;
    } cases[] = {{1500, 750, 1125}, {500, 0, 125}, {300, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "peak at " << c.peak);
        record(3000, c.peak - 225, 450, 5000);
        ASSERT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Done) << c.peak;
        EXPECT_EQ(rec->PeakIndex, c.peak);
        EXPECT_EQ(rec->NoiseWindowStart, c.start) << c.peak;
        EXPECT_EQ(rec->NoiseWindowEnd, c.end) << c.peak;
    }
}

TEST_F(LoadCell, PeakAbove23500PoundForceInEitherUnit) {
    struct Case {
        const char* units;
        double volts;  // at the peak, baseline 0
        bool message;
    } cases[] = {
        {"pound-force", 23.5, false},
        {"pound-force", 23.5001, true},
        {"kN", 0.1045, false},  // 104.5 kN = 23492.6 lbf
        {"kN", 0.1046, true},   // 104.6 kN = 23515.1 lbf: over, though below 105 kN
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volts << " V in " << c.units);
        state->ReferenceLoadCellUnits = c.units;
        for (int i = 0; i <= 3000; ++i) state->CapturedVolts(i) = 0.0f;
        for (int i = 1500; i <= 1600; ++i) state->CapturedVolts(i) = static_cast<float>(c.volts);
        state->CapturedVolts(1400) = 0.001f;
        state->SampleCount = 3000;
        state->ErrMsgNumber = 0;
        drops::LoadCellAnalysis(*state, *rec);
        EXPECT_EQ(state->ErrMsgNumber, c.message ? 303 : 0) << c.units << " " << c.volts;
        if (c.message) {
            EXPECT_EQ(state->MaxAcceleration, drops::LoadOfVolts(*state, static_cast<float>(c.volts)));
        }
    }
}

TEST_F(LoadCell, NoiseOfExactly80PoundForceIsNotExcess) {
    for (auto [spread, excess] : {std::pair{80.0, false}, {80.5, true}}) {
        record(3000, 2000, 300, 5000);
        state->CapturedVolts(1500) = static_cast<float>((62.5 + spread / 2) / 1000);
        state->CapturedVolts(1600) = static_cast<float>((62.5 - spread / 2) / 1000);
        ASSERT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Done);
        EXPECT_EQ(rec->ExcessNoise, excess) << spread;
    }
}

TEST_F(LoadCell, ASearchStoppingFarBeforeTheTenthPercentPointStartsThePulseThere) {
    // Zero to 1379; a decaying bump 1380 to 1389 (50 down to 14 lbf); 5 lbf to 1399; the
    // rise from 20 lbf at 1400 to the peak of 10020 lbf at 1500.
    for (int i = 0; i <= 3000; ++i) state->CapturedVolts(i) = 0.0f;
    for (int i = 1380; i <= 1389; ++i) state->CapturedVolts(i) = static_cast<float>((50 - 4 * (i - 1380)) / 1000.0);
    for (int i = 1390; i <= 1399; ++i) state->CapturedVolts(i) = 0.005f;
    for (int i = 1400; i <= 1500; ++i) state->CapturedVolts(i) = static_cast<float>(0.02 + 0.1 * (i - 1400));
    state->SampleCount = 3000;
    ASSERT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Done);
    EXPECT_EQ(rec->PeakIndex, 1500);
    // Back from the peak: 1399 is the 0.1 % point; 1389, 1388, 1387 rise going back (three
    // falls below 1 %), so the search stops at 1387, 12 samples before it: the start is
    // 1387. Forward from there the first four samples that do not fall begin at 1391.
    EXPECT_EQ(rec->PulseStartIndex, 1391);
    EXPECT_DOUBLE_EQ(rec->RiseTime, (1500 - 1391) * 0.06666666666666667);
}

// Noise on the baseline often stops the search back from the peak (a sample below the zero
// level) before it meets a sample under 0.1 % of the peak. The rise of a 30 ms half-sine is
// then counted from where the search stopped: half the pulse, about 15 ms, never the time
// from the record's first sample (about 348 ms here).
TEST_F(LoadCell, NoiseThatStopsTheSearchEarlyLeavesTheRiseTimeOfThePulse) {
    int stoppedEarly = 0;  // cases whose search met no sample under 0.1 % of the peak
    for (const double noise : {0.5, 2.0, 5.0, 20.0})  // pound-force, standard deviation
        for (unsigned seed = 1; seed <= 10; ++seed) {
            std::mt19937 random(seed);
            for (int i = 0; i <= 15000; ++i) {
                const double n = 2 * ((random() + random() + random()) / 4294967296.0 - 1.5);  // about 1
                double lbf = 62.5 + noise * n;
                if (i >= 5000 && i <= 5450) lbf += 9000 * std::sin(std::numbers::pi * (i - 5000) / 450);
                state->CapturedVolts(i) = static_cast<float>(lbf / 1000);
            }
            state->SampleCount = 15000;
            const std::string what = std::to_string(noise) + " lbf, seed " + std::to_string(seed);
            ASSERT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Done) << what;
            EXPECT_NEAR(rec->PeakIndex, 5225, 15) << what << ": the top of the half-sine";
            EXPECT_NEAR(rec->PulseStartIndex, 5000, 5) << what;
            EXPECT_DOUBLE_EQ(rec->RiseTime, (rec->PeakIndex - rec->PulseStartIndex) * 0.06666666666666667) << what;
            EXPECT_NEAR(rec->RiseTime, 15.0, 1.0) << what;
            EXPECT_NEAR(rec->PeakEnglish, 9000.0, 4 * noise + 1) << what;
            // Back from the peak, the first sample below the zero level before one under 0.1 %.
            for (int j = rec->PeakIndex; j >= rec->NoiseWindowEnd; --j) {
                if (rec->Deflection(j) < 0) {
                    ++stoppedEarly;
                    break;
                }
                if (rec->Deflection(j) < 0.001 * rec->Deflection(rec->PeakIndex)) break;
            }
        }
    EXPECT_GE(stoppedEarly, 10) << "the table holds searches that noise stops early";
}

TEST_F(LoadCell, FailedAnalyses) {
    // A flat record: no load above the first, so the peak index of the last analysis is
    // kept; a zeroed load of 0 there cannot be a peak.
    for (int i = 0; i <= 3000; ++i) state->CapturedVolts(i) = 0.05f;
    state->SampleCount = 3000;
    rec->PeakIndex = 2000;
    EXPECT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Failed);
    EXPECT_EQ(rec->PeakEnglish, -1);
    EXPECT_EQ(rec->PeakMetric, -1);
    // A kept peak index past a shorter record.
    state->SampleCount = 1000;
    EXPECT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Failed);
    for (std::int32_t count : {-1, 15001}) {
        state->SampleCount = count;
        EXPECT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Failed) << count;
    }
}

TEST_F(LoadCell, TheLoadAtThePulseStartTakesOnlySamplesThatExist) {
    // A pulse from the very first samples: its start is before sample 10.
    for (int i = 0; i <= 3000; ++i) state->CapturedVolts(i) = 0.0f;
    for (int i = 1; i <= 200; ++i) state->CapturedVolts(i) = static_cast<float>(0.01 * i);
    state->SampleCount = 3000;
    state->EnglishUnits = false;
    ASSERT_EQ(drops::LoadCellAnalysis(*state, *rec), AnalysisResult::Done);
    EXPECT_EQ(rec->PeakIndex, 200);
    ASSERT_LT(rec->PulseStartIndex, 10);
    double sum = 0;
    int n = 0;
    for (int k = rec->PulseStartIndex - 1; k >= rec->PulseStartIndex - 10 && k >= 0; --k, ++n) sum += rec->Deflection(k);
    EXPECT_EQ(rec->ZeroCalc, n ? plat::Round(sum / n, 3) : 0.0);
}

}  // namespace
