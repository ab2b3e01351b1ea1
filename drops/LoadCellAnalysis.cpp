#include "drops/LoadCellAnalysis.h"

#include "calibdata/ErrorMessages.h"
#include "calibdata/Units.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace drops {

namespace {
using calibdata::units::kKilonewtonsPerPound;
constexpr double kPeakLoadLimit = 23500;  // pound-force

AnalysisResult failed(DropRecord& r) {
    r.PeakEnglish = -1;
    r.PeakMetric = -1;
    return AnalysisResult::Failed;
}
}  // namespace

void PrepareLoadCellCapture(calibdata::CalibState& state, DropRecord& record) {
    record.TriggerLevel = state.ReferenceLoadCellSensitivity;
    state.NoiseLimit = 80.0;
    state.StopRequested = false;
}

double LoadOfVolts(const calibdata::CalibState& state, double v) {
    const auto& c = state.ReferenceLoadCellCalibrationCoefficients;
    double load = c(0) * v + c(1) * (v * v) + c(2) * (v * v * v) + c(3) * (v * v * v * v) + c(4) * (v * v * v * v * v);
    if (state.ReferenceLoadCellUnits != "pound-force") load /= kKilonewtonsPerPound;
    return load;
}

AnalysisResult LoadCellAnalysis(calibdata::CalibState& state, DropRecord& r) {
    return LoadCellAnalysis(state, r, state.ShuntCalibrationMultiplier);
}

AnalysisResult LoadCellAnalysis(calibdata::CalibState& state, DropRecord& r, double shuntMultiplier) {
    const std::int32_t n = state.SampleCount;
    r.ShuntMultiplier = shuntMultiplier;
    if (n < 0 || n > kLastSampleIndex) return failed(r);
    if (!(shuntMultiplier > 0) || !std::isfinite(shuntMultiplier)) return failed(r);
    const double* total = &r.Velocity(0);
    double* zeroed = &r.Deflection(0);

    // Loads of every sample.
    for (std::int32_t i = 0; i <= n; ++i) {
        const double v = static_cast<double>(state.CapturedVolts(i)) / shuntMultiplier;
        r.RelativeAccelerationG(i) = v;
        r.Velocity(i) = LoadOfVolts(state, v);
    }

    // The first index of the largest load; PeakIndex stays when none exceeds index 0.
    double maximum = total[0];
    for (std::int32_t i = 1; i <= n - 1; ++i) {
        if (total[i] > maximum) {
            maximum = total[i];
            r.PeakIndex = i;
        }
    }
    if (maximum > kPeakLoadLimit) {
        state.MaxAcceleration = maximum;
        GetErrorMessage(state, 303);
    }
    const std::int32_t peak = r.PeakIndex;
    if (peak < 0 || peak > n) return failed(r);

    // Zero period and its noise.
    const std::int32_t windowStart = std::max(peak - 750, 0);
    const std::int32_t windowEnd = std::max(peak - 375, windowStart);
    r.NoiseWindowStart = static_cast<std::int16_t>(windowStart);
    r.NoiseWindowEnd = static_cast<std::int16_t>(windowEnd);
    double sum = 0, lowest = total[windowStart], highest = lowest;
    for (std::int32_t i = windowStart; i <= windowEnd; ++i) {
        sum += total[i];
        lowest = std::min(lowest, total[i]);
        highest = std::max(highest, total[i]);
    }
    const double zeroLevel = sum / (windowEnd - windowStart + 1);
    r.ExcessNoise = std::abs(highest - lowest) > state.NoiseLimit;

    for (std::int32_t i = 0; i <= n; ++i) zeroed[i] = total[i] - zeroLevel;
    const double atPeak = zeroed[peak];
    if (atPeak == 0 || !std::isfinite(atPeak)) return failed(r);

    // Start of the pulse, backwards from the peak.
    int run = 0;
    std::int32_t tenthPercent = 0;
    bool tenthPercentSet = false;
    std::int32_t j = peak;
    bool stopped = false;
    for (; j >= windowEnd; --j) {
        if (total[j] < zeroLevel) {
            stopped = true;
            break;
        }
        if (zeroed[j] / atPeak < 0.001 && !tenthPercentSet) {
            tenthPercent = j;
            tenthPercentSet = true;
        }
        // The peak is below the last sample, so j + 1 is always inside the record.
        if (zeroed[j] < 0.01 * atPeak && j + 1 <= n && total[j] > total[j + 1])
            ++run;
        else
            run = 0;
        if (run == 3) {
            stopped = true;
            break;
        }
    }
    if (!stopped) j = windowEnd - 1;
    // The pulse leaves its zero level where the search stopped, or at the 0.1 % point when
    // the search met one within 10 samples of there. Noise often stops the search (a sample
    // below the zero level) before any sample under 0.1 % of the peak: the start is then
    // where it stopped, never the unset index 0 (which counted the rise from the record's
    // first sample).
    std::int32_t pulseStart = tenthPercentSet && 10 > (tenthPercent - j) ? tenthPercent : j;
    pulseStart = std::max(pulseStart, 0);

    // Forwards to the first of four samples whose zeroed load does not fall.
    run = 0;
    std::int32_t count = 1;
    for (std::int32_t k = pulseStart + 1; k <= peak; ++k) {
        if (zeroed[k] < zeroed[k - 1]) {
            ++count;
            run = 0;
        } else if (run > 2) {
            break;
        } else {
            ++count;
            ++run;
        }
    }
    pulseStart = pulseStart + count - 3;
    r.PulseStartIndex = static_cast<std::int16_t>(pulseStart);
    r.RiseTime = (peak - pulseStart) * kMillisecondsPerSample;

    r.PeakEnglish = plat::Round(atPeak, 1);
    r.PeakMetric = plat::Round(r.PeakEnglish * kKilonewtonsPerPound, 3);

    // Load at the start of the pulse: the mean over those of the ten samples before it
    // that exist.
    double startSum = 0;
    int samples = 0;
    for (std::int32_t k = pulseStart - 1; k >= pulseStart - 10; --k) {
        if (k < 0 || k > n) continue;
        startSum += zeroed[k];
        ++samples;
    }
    const double atStart = samples > 0 ? plat::Round(startSum / samples, state.EnglishUnits ? 1 : 3) : 0.0;
    r.ZeroCalc = atStart;
    r.ZeroCalcCaption(0) = plat::FormatDifference(atStart, "#0.0");
    r.ZeroCalcCaption(1) = plat::FormatDifference(atStart * kKilonewtonsPerPound, "#0.000");

    r.FulcrumIndex = windowStart;
    r.PeakSearchStart = windowEnd;
    return AnalysisResult::Done;
}

}  // namespace drops
