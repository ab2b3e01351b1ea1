// Speed of the drop analysis, and of a drop's file written and read back. A capture is
// 15001 samples at 15000 samples per second, so the analysis of one capture must take under
// 1 ms to run 1000 times faster than real time. The counters report samples per second and
// the real-time factor (seconds of signal analysed per second).
#include "acquisition/SimulationFiles.h"
#include "calibdata/CalibState.h"
#include "calibdata/Units.h"
#include "drops/AccelCapture.h"
#include "drops/DropFile.h"
#include "drops/DropReading.h"
#include "drops/DropRecord.h"
#include "drops/LoadCellAnalysis.h"
#include "drops/PulseAnalysis.h"
#include "drops/TriggerSweep.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLast = 15000;

// The acceleration (g less 1) of a smooth pulse of `depth` microns over `length` samples.
double pulse(int i, int start, int length, double depth) {
    if (i <= start || i >= start + length) return 0.0;
    const double w = std::numbers::pi / (length / 15000.0);
    const double x = w * ((i - start) / 15000.0);
    const double s = std::sin(x), c = std::cos(x);
    return -4 * depth * w * w * s * s * (3 * c * c - s * s) / (calibdata::units::kStandardGravity * 1e6);
}

std::unique_ptr<calibdata::CalibState> accelState() {
    auto s = std::make_unique<calibdata::CalibState>();
    s->InputSlopeAdj = 1;
    s->AdjCoefficientC1 = 1;
    s->AccelSensitivity = 0.3;
    s->SampleCount = kLast;
    for (int i = 0; i <= kLast; ++i)
        s->CapturedVolts(i) = static_cast<float>(1.0 + pulse(i, 5000, 450, 500) + 0.001 * std::sin(i * 0.37));
    return s;
}

void rates(benchmark::State& st) {
    const double samples = static_cast<double>(st.iterations()) * (kLast + 1);
    st.counters["samples_per_s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
    st.counters["realtime_factor"] = benchmark::Counter(samples / 15000.0, benchmark::Counter::kIsRate);
}

// Conversion with the moving deviations, the pulse analysis and the zero-period noise check.
void BM_AccelCaptureAnalysis(benchmark::State& st) {
    auto s = accelState();
    auto r = std::make_unique<drops::DropRecord>();
    drops::PrepareAccelCapture(*s, *r);
    for (auto _ : st) {
        drops::ConvertAccelRecord(*s, *r);
        r->PulseNotFound = false;
        benchmark::DoNotOptimize(drops::RegressionIntegration(*r, s->SampleCount));
        drops::ZeroPeriodNoiseCheck(*r, s->SampleCount, s->NoiseLimit);
    }
    if (r->PeakMetric < 400) st.SkipWithError("the pulse was not measured");
    rates(st);
}
BENCHMARK(BM_AccelCaptureAnalysis)->Unit(benchmark::kMicrosecond);

// The pulse analysis alone (RegressionIntegration) of one 15001-sample record with noise of
// 0.001 g: a 400 micron drop after a step of the zero level 20 ms before it, whose fulcrum
// the look-back finds at rest; and a 30 micron drop that the band catches only in its
// middle, whose foot is searched back from inside it. Each must stay well under 1 ms.
std::unique_ptr<calibdata::CalibState> noisyState(double depth, double step) {
    auto s = accelState();
    std::mt19937 random(29);
    for (int i = 0; i <= kLast; ++i) {
        const double noise = (random() + random() + random()) / 4294967296.0 - 1.5;
        const double g = 1.0 + pulse(i, 5000, 450, depth) + (i >= 4700 ? step : 0.0);
        s->CapturedVolts(i) = static_cast<float>(g + 0.002 * noise);
    }
    return s;
}

void pulseAnalysis(benchmark::State& st, double depth, double step) {
    auto s = noisyState(depth, step);
    auto r = std::make_unique<drops::DropRecord>();
    drops::PrepareAccelCapture(*s, *r);
    drops::ConvertAccelRecord(*s, *r);
    r->TriggerLevel = 0.1;
    for (auto _ : st) {
        r->PulseNotFound = false;
        benchmark::DoNotOptimize(drops::RegressionIntegration(*r, s->SampleCount));
    }
    if (std::abs(r->PeakMetric - depth) > 0.01 * depth) st.SkipWithError("the pulse was not measured");
    st.counters["peak_microns"] = r->PeakMetric;
    rates(st);
}
void BM_PulseAnalysisAfterAStep(benchmark::State& st) { pulseAnalysis(st, 400, 0.03); }
BENCHMARK(BM_PulseAnalysisAfterAStep)->Unit(benchmark::kMicrosecond);
void BM_PulseAnalysisOfASmallPulse(benchmark::State& st) { pulseAnalysis(st, 30, 0.0); }
BENCHMARK(BM_PulseAnalysisOfASmallPulse)->Unit(benchmark::kMicrosecond);

// Both readings of one drop (ReadAccelDrop: the drop analysis, the plain analysis on a copy
// of the record's input, and the noise check of each), as the capture reads every drop: a
// 400 micron drop and a 100 micron drop 5 ms after a small movement, which the drop analysis
// cannot read and the plain one reads. Each must stay well under 1 ms.
void bothReadings(benchmark::State& st, double depth, double movement) {
    auto s = accelState();
    std::mt19937 random(29);
    for (int i = 0; i <= kLast; ++i) {
        const double noise = (random() + random() + random()) / 4294967296.0 - 1.5;
        const double g = 1.0 + pulse(i, 5000, 450, depth) + pulse(i, 5000 - 75 - 150, 150, movement);
        s->CapturedVolts(i) = static_cast<float>(g + 0.002 * noise);
    }
    auto r = std::make_unique<drops::DropRecord>();
    drops::PrepareAccelCapture(*s, *r);
    drops::ConvertAccelRecord(*s, *r);
    r->TriggerLevel = 0.05;
    drops::DropReading reading;
    for (auto _ : st) {
        r->PulseNotFound = false;
        reading = drops::ReadAccelDrop(*r, s->SampleCount, 4.0);
        benchmark::DoNotOptimize(reading);
    }
    if (std::abs(r->PeakMetric - depth) > 0.01 * depth) st.SkipWithError("the drop was not read");
    st.counters["peak_microns"] = r->PeakMetric;
    st.counters["doubtful"] = reading.verdict == drops::DropVerdict::Doubtful;
    rates(st);
}
void BM_BothReadingsOfAQuietDrop(benchmark::State& st) { bothReadings(st, 400, 0); }
BENCHMARK(BM_BothReadingsOfAQuietDrop)->Unit(benchmark::kMicrosecond);
void BM_BothReadingsAfterAMovement(benchmark::State& st) { bothReadings(st, 100, 3); }
BENCHMARK(BM_BothReadingsAfterAMovement)->Unit(benchmark::kMicrosecond);

void BM_LoadCellAnalysis(benchmark::State& st) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->ReferenceLoadCellCalibrationCoefficients(0) = 1000;
    s->ReferenceLoadCellCalibrationCoefficients(1) = 2;
    s->ReferenceLoadCellUnits = "pound-force";
    s->ShuntCalibrationMultiplier = 1.0;
    s->SampleCount = kLast;
    for (int i = 0; i <= kLast; ++i) {
        const double lbf = 60 + 0.5 * std::sin(i * 0.37) +
                           (i >= 5000 && i <= 5450 ? 9000 * std::sin(std::numbers::pi * (i - 5000) / 450) : 0.0);
        s->CapturedVolts(i) = static_cast<float>(lbf / 1000);
    }
    auto r = std::make_unique<drops::DropRecord>();
    drops::PrepareLoadCellCapture(*s, *r);
    for (auto _ : st) benchmark::DoNotOptimize(drops::LoadCellAnalysis(*s, *r));
    if (r->PeakEnglish < 8000) st.SkipWithError("the pulse was not measured");
    rates(st);
}
BENCHMARK(BM_LoadCellAnalysis)->Unit(benchmark::kMicrosecond);

// The sweep of the trigger page: 99 levels and the final reading on one capture, each read
// both ways as a drop is read (ReadAccelDrop).
void BM_TriggerSweep(benchmark::State& st) {
    auto s = accelState();
    auto r = std::make_unique<drops::DropRecord>();
    drops::PrepareAccelCapture(*s, *r);
    drops::ConvertAccelRecord(*s, *r);
    drops::TriggerBand band;
    for (auto _ : st) {
        st.PauseTiming();
        r->TriggerLevel = 0.3;
        r->PulseNotFound = false;
        drops::ReadAccelDrop(*r, s->SampleCount, 4.0);
        st.ResumeTiming();
        band = drops::Determine_Trigger(*r, s->SampleCount);
        benchmark::DoNotOptimize(band);
    }
    st.counters["levels"] = band.levelsAnalysed;
}
BENCHMARK(BM_TriggerSweep)->Unit(benchmark::kMillisecond);

// The worst case of the search past small pulses: a train of small pulses (30 microns in
// 7.6 ms, every 25 ms from 135 ms on) before a 600 micron drop at 13000, with the band at 80 %
// of a small pulse's largest acceleration. The first attempt takes the first small pulse;
// the search then goes on over the train, one pulse after another, passes over those no
// larger than it and measures the drop: two attempts in full, besides the quick look at each
// pulse. The levels of the sweep below the band do the same. One analysis must stay well
// under 1 ms, as for a drop with nothing before it.
std::unique_ptr<calibdata::CalibState> pulseTrainState(double& band) {
    auto s = accelState();
    constexpr int length = 114;
    constexpr double depth = 30;
    for (int i = 0; i <= kLast; ++i) {
        double g = 1.0 + pulse(i, 13000, 450, 600);
        for (int c = 2025; c < 12500; c += 375) g += pulse(i, c - length / 2, length, depth);
        s->CapturedVolts(i) = static_cast<float>(g);
    }
    const double w = std::numbers::pi / (length / 15000.0);
    band = 0.8 * 4 * depth * w * w / (calibdata::units::kStandardGravity * 1e6);
    return s;
}

// The train's drop is measured: its peak (600 microns at 13225) from a fulcrum just before
// its start at 13000.
bool measuresTheTrainsDrop(const drops::DropRecord& r) {
    return std::abs(r.PeakMetric - 600) <= 6 && std::abs(r.PeakIndex - 13225) <= 3 && r.FulcrumIndex > 12850 &&
           r.FulcrumIndex <= 13000;
}

void BM_TriggerSweepWorstCase(benchmark::State& st) {
    double band = 0;
    auto s = pulseTrainState(band);
    auto r = std::make_unique<drops::DropRecord>();
    drops::ConvertAccelRecord(*s, *r);
    drops::TriggerBand swept;
    for (auto _ : st) {
        st.PauseTiming();
        r->TriggerLevel = band;
        r->PulseNotFound = false;
        drops::ReadAccelDrop(*r, s->SampleCount, 4.0);
        st.ResumeTiming();
        swept = drops::Determine_Trigger(*r, s->SampleCount);
        benchmark::DoNotOptimize(swept);
    }
    st.counters["levels"] = swept.levelsAnalysed;
}
BENCHMARK(BM_TriggerSweepWorstCase)->Unit(benchmark::kMillisecond)->Iterations(3);

// One reading of the pulse train's record, timed; what it measured goes into the counters.
template <class Read>
void ReadTheTrain(benchmark::State& st, Read read) {
    double band = 0;
    auto s = pulseTrainState(band);
    auto r = std::make_unique<drops::DropRecord>();
    drops::ConvertAccelRecord(*s, *r);
    r->TriggerLevel = band;
    for (auto _ : st) {
        r->PulseNotFound = false;
        benchmark::DoNotOptimize(read(*r, s->SampleCount));
    }
    if (!measuresTheTrainsDrop(*r)) st.SkipWithError("the drop after the train was not measured");
    st.counters["fulcrum"] = static_cast<double>(r->FulcrumIndex);
    st.counters["peak_microns"] = r->PeakMetric;
    st.counters["peak_index"] = static_cast<double>(r->PeakIndex);
}

void BM_AnalysisWorstCase(benchmark::State& st) {
    ReadTheTrain(st, [](drops::DropRecord& r, std::int32_t n) { return drops::RegressionIntegration(r, n); });
}
BENCHMARK(BM_AnalysisWorstCase)->Unit(benchmark::kMicrosecond);

// Both readings of the worst case: the plain analysis makes an attempt at every pulse of the
// train below 50 microns before it reaches the drop.
void BM_BothReadingsWorstCase(benchmark::State& st) {
    ReadTheTrain(st, [](drops::DropRecord& r, std::int32_t n) { return drops::ReadAccelDrop(r, n, 4.0); });
}
BENCHMARK(BM_BothReadingsWorstCase)->Unit(benchmark::kMicrosecond);

// The drop file of a measured accelerometer capture (every sample in five scientific
// columns), and reading it back as the simulator replays a stored drop.
struct MeasuredCapture {
    std::unique_ptr<calibdata::CalibState> state = accelState();
    std::unique_ptr<drops::DropRecord> record = std::make_unique<drops::DropRecord>();
    MeasuredCapture() {
        drops::PrepareAccelCapture(*state, *record);
        drops::ConvertAccelRecord(*state, *record);
        drops::RegressionIntegration(*record, state->SampleCount);
    }
    std::string fileText() const { return drops::DropFileText(*state, *record, plat::DateTime{2026, 12, 14, 9, 30, 0}); }
};

void BM_AccelDropFileText(benchmark::State& st) {
    const MeasuredCapture capture;
    std::size_t bytes = 0;
    for (auto _ : st) {
        const std::string text = capture.fileText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    st.counters["bytes"] = static_cast<double>(bytes);
    rates(st);
}
BENCHMARK(BM_AccelDropFileText)->Unit(benchmark::kMillisecond);

void BM_ReadStoredDropFile(benchmark::State& st) {
    const std::string text = MeasuredCapture().fileText();
    std::vector<float> block(kLast + 1);
    for (auto _ : st) {
        const acq::StoredDropValues values = acq::ReadStoredDropFile(text, block);
        if (values.block.count != kLast + 1) st.SkipWithError("the samples were not read back");
        benchmark::DoNotOptimize(block.data());
    }
    rates(st);
}
BENCHMARK(BM_ReadStoredDropFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
