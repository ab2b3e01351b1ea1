/*
 * Turns a captured accelerometer record into numbers in the order a capture needs them.
 * PrepareAccelCapture arms the trigger band around 1 g. InitialBurstStatistics writes the burst's
 * mean and deviation into InitialBurst(0) and (1), which InitialBurstAcceleration then reads and
 * checks. ConvertAccelRecord fills the record in g and sets MinAcceleration and MaxAcceleration,
 * which AccelRangeCheck reads afterwards, so the range check is only meaningful after a successful
 * conversion.
 */
#include "drops/AccelCapture.h"

#include "calibdata/ErrorMessages.h"
#include "calibdata/SharedRoutines.h"
#include "drops/DropReading.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <cstdint>
#include <string>

namespace drops {

namespace {
using plat::kCrLf;
// The burst covers samples 10 to 3009 inclusive, which is 3000 samples.
constexpr std::int32_t kBurstFirst = 10;
constexpr std::int32_t kBurstLast = 3009;
// A moving deviation is stored only once its window is full: from index 24 for the short window
// and from index 99 for the long one.
constexpr std::int32_t kShortWindow = 25;
constexpr std::int32_t kLongWindow = 100;
// Used with both signs, so the allowed range is -4.9 g to 4.9 g.
constexpr double kAccelLimit = 4.9;

// n is the last sample index, not a count, so a valid record holds n + 1 samples.
bool validCount(std::int32_t n) { return n >= 0 && n <= kLastSampleIndex; }
}  // namespace

void PrepareAccelCapture(calibdata::CalibState& state, DropRecord& record) {
    state.NoiseLimit = kDropNoiseLimit;
    record.TriggerLevel = state.AccelSensitivity;
    state.StopRequested = false;
    record.InitialBurstCapture = true;
    record.PulseNotFound = false;
    // For example, a sensitivity of 0.05 gives a band from 0.95 to 1.05.
    record.TriggerUpper = 1 + record.TriggerLevel;
    record.TriggerLower = 1 - record.TriggerLevel;
    record.TriggerCount = 0;
}

bool InitialBurstStatistics(calibdata::CalibState& state, bool roundToSixDecimals) {
    // A SampleCount of exactly 3009 is accepted because it is the last index and the burst ends
    // there.
    if (state.SampleCount < kBurstLast || state.SampleCount > kLastSampleIndex) return false;
    double sum = 0, sumOfSquares = 0;
    for (std::int32_t i = kBurstFirst; i <= kBurstLast; ++i) {
        const double v = state.CapturedVolts(i);
        sum += v;
        sumOfSquares += v * v;
    }
    constexpr std::int32_t n = kBurstLast - kBurstFirst + 1;
    double mean = sum / n;
    double deviation = calibdata::StdDevFromSums(sum, sumOfSquares, n);
    if (roundToSixDecimals) {
        mean = plat::Round(mean, 6);
        deviation = plat::Round(deviation, 6);
    }
    state.InitialBurst(0) = mean;
    state.InitialBurst(1) = deviation;
    return true;
}

void InitialBurstAcceleration(calibdata::CalibState& state) {
    const double mean = state.InitialBurst(0);
    // A mean of exactly 0 is treated as 1 g, so the 1 g check below passes.
    const double g = mean == 0 ? 1.0 : AccelCorrection::From(state).ToG(static_cast<float>(mean));
    state.InitialBurst(2) = g;

    std::string problem;
    auto reading = [&](const char* side, double bound) {
        problem = std::string("Average Initial Burst ") + side + " than " + plat::Format(bound, "0.00") + " g! " +
                  kCrLf + "Average Initial Burst Reading: " + plat::FormatDifference(g, "0.000") + "g" + kCrLf;
    };
    // A reading of 1.03 g is 0.03 above 1 and produces the "more" text. A reading of 0.97 g
    // produces the "less" text. The two cases never occur together.
    if (g - 1 > 0.02)
        reading("more", 1.02);
    else if (1 - g > 0.02)
        reading("less", 0.98);
    const double deviation = state.InitialBurst(1);
    if (deviation > 0.005)
        problem += "Initial Burst Standard Deviations more than " + plat::Format(0.005, "0.000") + " V! " + kCrLf +
                   "Average Initial Burst Std. Deviation: " + plat::Format(deviation, "0.0000") + "V" + kCrLf;
    // Both checks passing leaves an empty string, which clears any earlier text.
    state.ErrArgs(1) = problem;
}

bool ConvertAccelRecord(calibdata::CalibState& state, DropRecord& record) {
    const std::int32_t n = state.SampleCount;
    if (!validCount(n)) return false;
    const AccelCorrection c = AccelCorrection::From(state);
    const float* volts = &state.CapturedVolts(0);
    double* g = &record.AccelerationG(0);
    double* shortDev = &record.StdDevShort(0);
    double* longDev = &record.StdDevLong(0);
    double minimum = 0, maximum = 0;
    double shortSum = 0, shortSquares = 0, longSum = 0, longSquares = 0;
    try {
        for (std::int32_t i = 0; i <= n; ++i) {
            const double v = c.ToG(volts[i]);
            g[i] = v;
            shortSum += v;
            shortSquares += v * v;
            longSum += v;
            longSquares += v * v;
            // Each sample is added to the sums first. At i = 24 the sums hold samples 0 to 24, so
            // the deviation is stored and then sample 0 is subtracted before sample 25 is added.
            if (i >= kShortWindow - 1) {
                shortDev[i] = calibdata::StdDevFromSums(shortSum, shortSquares, kShortWindow);
                const double leaving = g[i - (kShortWindow - 1)];
                shortSum -= leaving;
                shortSquares -= leaving * leaving;
            }
            if (i >= kLongWindow - 1) {
                longDev[i] = calibdata::StdDevFromSums(longSum, longSquares, kLongWindow);
                const double leaving = g[i - (kLongWindow - 1)];
                longSum -= leaving;
                longSquares -= leaving * leaving;
            }
            // Both extremes start at 0, so the minimum never ends above 0 and the maximum never
            // ends below 0.
            if (v < minimum) minimum = v;
            if (v > maximum) maximum = v;
        }
    } catch (const plat::OverflowError&) {
        return false;
    }
    state.MinAcceleration = minimum;
    state.MaxAcceleration = maximum;
    return true;
}

bool AccelRangeCheck(calibdata::CalibState& state) {
    // The limits are inclusive, so exactly ±4.9 g passes.
    if (state.MinAcceleration < -kAccelLimit || state.MaxAcceleration > kAccelLimit) {
        GetErrorMessage(state, 302);
        return true;
    }
    return false;
}

}  // namespace drops
