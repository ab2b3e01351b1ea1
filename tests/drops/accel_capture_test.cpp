// The numerical steps of an accelerometer capture: conversion, initial burst, the record's
// moving standard deviations and extremes, the range check and the zero-period noise.
#include "DropFixtures.h"
#include "calibdata/SharedRoutines.h"
#include "drops/AccelCapture.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using drops::AccelCorrection;

TEST(AccelConversion, OffsetThenSlopeThenTheCubic) {
    const AccelCorrection c{0.1, 2.0, 0.5, 1.5, -0.25, 0.125};
    const double a = (static_cast<double>(0.4f) + 0.1) * 2.0;
    EXPECT_DOUBLE_EQ(c.ToG(0.4f), ((0.125 * a * a * a + -0.25 * a * a) + 1.5 * a) + 0.5);
    // The two singles differ only in their last bits; a conversion that rounded its input to a few
    // decimals would give them the same result.
    EXPECT_NE(c.ToG(0.4f), c.ToG(0.4000001f)) << "the single is widened, not rounded";
}

// Each test gets a fresh state from droptest::identityState and an empty record, so no test sees
// another's samples or results.
struct Capture : ::testing::Test {
    std::unique_ptr<calibdata::CalibState> state = droptest::identityState();
    std::unique_ptr<drops::DropRecord> rec = std::make_unique<drops::DropRecord>();
};

// The burst covers samples 10 to 3009, 3000 of them; every other sample is 99 V, so taking in any
// sample outside that span would move the mean far from the expected values of 1.000 to 1.006.
TEST_F(Capture, InitialBurstOverSamples10To3009) {
    for (int i = 0; i <= 4000; ++i) state->CapturedVolts(i) = 99.0f;  // outside the burst
    double sum = 0, squares = 0;
    for (int i = 10; i <= 3009; ++i) {
        const float v = 1.0f + 0.001f * static_cast<float>(i % 7);
        state->CapturedVolts(i) = v;
        sum += v;
        squares += static_cast<double>(v) * v;
    }
    // SampleCount is the last index of the capture, not the number of samples.
    state->SampleCount = 4000;
    ASSERT_TRUE(drops::InitialBurstStatistics(*state, false));
    EXPECT_DOUBLE_EQ(state->InitialBurst(0), sum / 3000);
    EXPECT_DOUBLE_EQ(state->InitialBurst(1), calibdata::StdDevFromSums(sum, squares, 3000));
    // With true the same mean and deviation are kept rounded to six decimals by plat::Round.
    ASSERT_TRUE(drops::InitialBurstStatistics(*state, true));  // the trigger page's variant
    EXPECT_EQ(state->InitialBurst(0), plat::Round(sum / 3000, 6));
    EXPECT_EQ(state->InitialBurst(1), plat::Round(calibdata::StdDevFromSums(sum, squares, 3000), 6));

    state->InitialBurst(0) = 5;
    // A last index of 3008 cannot reach sample 3009, and -1 and 15001 fall outside the buffer;
    // each call fails and leaves the mean at 5.
    for (std::int32_t count : {3008, -1, 15001}) {
        state->SampleCount = count;
        EXPECT_FALSE(drops::InitialBurstStatistics(*state, false)) << count;
        EXPECT_EQ(state->InitialBurst(0), 5) << count;
    }
}

// The mean is in g and the deviation in volts; the limits are 0.98 to 1.02 g and 0.005 V. A mean
// of 0 counts as no burst and gives 1 g with no problem. A failing mean prints with three
// decimals, a failing deviation with four, and when both fail the mean's text comes first.
TEST_F(Capture, InitialBurstAccelerationAndWhatIsWrongWithIt) {
    struct Case {
        double mean, deviation;
        double g;
        std::string problem;
    } cases[] = {
        {0.0, 0.0, 1.0, ""},  // a replayed drop without a burst
        {1.01, 0.001, 1.01, ""},
        {1.03, 0.001, 1.03,
         "Average Initial Burst more than 1.02 g! \r\nAverage Initial Burst Reading: 1.030g\r\n"},
        {0.95, 0.001, 0.95,
         "Average Initial Burst less than 0.98 g! \r\nAverage Initial Burst Reading: 0.950g\r\n"},
        {1.0, 0.0061, 1.0,
         "Initial Burst Standard Deviations more than 0.005 V! \r\nAverage Initial Burst Std. Deviation: 0.0061V\r\n"},
        {0.9, 0.0061, 0.9,
         "Average Initial Burst less than 0.98 g! \r\nAverage Initial Burst Reading: 0.900g\r\n"
         "Initial Burst Standard Deviations more than 0.005 V! \r\nAverage Initial Burst Std. Deviation: 0.0061V\r\n"},
    };
    for (const auto& c : cases) {
        state->InitialBurst(0) = c.mean;
        state->InitialBurst(1) = c.deviation;
        // The old text proves that each call overwrites ErrArgs(1), and empties it when nothing is
        // wrong.
        state->ErrArgs(1) = "left over";
        drops::InitialBurstAcceleration(*state);
        EXPECT_NEAR(state->InitialBurst(2), c.g, 1e-6) << c.mean;
        EXPECT_EQ(state->ErrArgs(1).text(), c.problem) << c.mean;
    }
}

// The short deviation uses a window of 25 samples and the long one a window of 100, each ending at
// the sample it is stored at and divided by n - 1. A first full window ends at 24 or 99, so
// entries below those are left as they were.
TEST_F(Capture, MovingDeviationsMatchADirectComputationPerWindow) {
    // A fixed seed gives the same noise on every run.
    std::mt19937 gen(11);
    std::normal_distribution<float> noise(1.0f, 0.3f);
    const int last = 15000;
    for (int i = 0; i <= last; ++i) state->CapturedVolts(i) = noise(gen);
    rec->StdDevShort(3) = -7;  // below the first full window: kept
    rec->StdDevLong(98) = -8;
    state->SampleCount = last;
    ASSERT_TRUE(drops::ConvertAccelRecord(*state, *rec));
    auto direct = [&](int end, int n) {
        double mean = 0;
        for (int k = end - n + 1; k <= end; ++k) mean += rec->AccelerationG(k);
        mean /= n;
        double ss = 0;
        for (int k = end - n + 1; k <= end; ++k) ss += (rec->AccelerationG(k) - mean) * (rec->AccelerationG(k) - mean);
        return std::sqrt(ss / (n - 1));
    };
    // The running computation must match a fresh two-pass computation to 1e-9 at every seventh
    // window and at the last sample.
    for (int i = 24; i <= last; i += 7) EXPECT_NEAR(rec->StdDevShort(i), direct(i, 25), 1e-9) << i;
    for (int i = 99; i <= last; i += 7) EXPECT_NEAR(rec->StdDevLong(i), direct(i, 100), 1e-9) << i;
    EXPECT_NEAR(rec->StdDevShort(last), direct(last, 25), 1e-9);
    EXPECT_EQ(rec->StdDevShort(3), -7);
    EXPECT_EQ(rec->StdDevLong(98), -8);
}

// Minimum and maximum start at 0, not at the first sample: all-positive volts give a minimum of 0,
// all-negative ones a maximum of 0. The expected values equal the volts because the identity state
// converts volts to the same g.
TEST_F(Capture, ExtremesStartAtZero) {
    struct Case {
        float low, high;
        double min, max;
    } cases[] = {{0.5f, 2.0f, 0.0, 2.0}, {-3.0f, -0.5f, -3.0, 0.0}, {-1.0f, 1.0f, -1.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volts " << c.low << " and " << c.high);
        for (int i = 0; i <= 100; ++i) state->CapturedVolts(i) = i % 2 ? c.low : c.high;
        state->SampleCount = 100;
        ASSERT_TRUE(drops::ConvertAccelRecord(*state, *rec));
        EXPECT_EQ(state->MinAcceleration, c.min);
        EXPECT_EQ(state->MaxAcceleration, c.max);
    }
    // A failed conversion must leave the maximum at this sentinel.
    state->MaxAcceleration = 42;
    for (std::int32_t count : {-1, 15001}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        state->SampleCount = count;
        EXPECT_FALSE(drops::ConvertAccelRecord(*state, *rec)) << "a failed capture";
        EXPECT_EQ(state->MaxAcceleration, 42);
    }
    // A correction that makes samples too large to square.
    state->InputSlopeAdj = 1e200;
    state->SampleCount = 100;
    // Squaring samples near 1e200 overflows, and the conversion reports failure.
    EXPECT_FALSE(drops::ConvertAccelRecord(*state, *rec));
}

// The limits are inclusive: exactly -4.9 and 4.9 pass. A value beyond them returns true and sets
// message 302; a passing check leaves ErrMsgNumber at 0.
TEST_F(Capture, RangeCheckPreparesMessage302OutsidePlusMinus4Point9) {
    struct Case {
        double min, max;
        bool message;
    } cases[] = {{-4.9, 4.9, false}, {-4.91, 1.0, true}, {0.0, 4.91, true}, {-1.0, 3.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "accelerations " << c.min << " to " << c.max);
        state->MinAcceleration = c.min;
        state->MaxAcceleration = c.max;
        state->ErrMsgNumber = 0;
        EXPECT_EQ(drops::AccelRangeCheck(*state), c.message) << c.min << " " << c.max;
        EXPECT_EQ(state->ErrMsgNumber, c.message ? 302 : 0);
    }
    // The text comes from the 0 to 4.91 case, because the passing case after it does not clear it;
    // the relative figure is the maximum less 1 g, 4.91 - 1 = 3.91.
    EXPECT_NE(state->ErrMsgText.find("The maximum relative acceleration of the drop was 3.91g."), std::string::npos);
}

}  // namespace
