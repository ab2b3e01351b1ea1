// One full reference calibration of 7 deflection sensors, the analysis without the pages:
// a pair of trials of 4 load levels by 6 drops against the model FWD, every drop captured
// through the acquisition front from an emulated board (initial burst and armed capture,
// software trigger), converted to g, integrated and measured; after each trial the FWD's
// data file converted by the converter's reader, read back, paired and fitted; then the
// statistics of the trials and the acceptance rule of the pair.
//
// The model's own signal generation runs inside the captures; BM_ModelSignalsOnly gives its
// share (the same number of samples through the model alone), so the program's part is the
// difference of the two.
#include "fwddata/RefStats.h"
#include "platform/FakeSeams.h"
#include "tests/support/ModelRig.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::int64_t g_samplesPerCalibration = 0;

void BM_ReferenceCalibration7Sensors(benchmark::State& bm) {
    plat::ScopedFakeSeams fakes;  // no message box may wait for a person
    const fs::path dir = fs::temp_directory_path() / ("calibration_bench_" + std::to_string(::getpid()));
    std::int64_t samples = 0;
    for (auto _ : bm) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        acq::stand::ReferenceRig rig(acq::stand::TypicalSettings(7), dir);
        // Counts the samples the board asked the model for.
        acq::stand::ModelFWD& fwd = rig.fwd();
        acq::EmulatedBoard& board = rig.board();
        board.setWaveform([&fwd, &board, &samples](int channel, std::int64_t sample) {
            ++samples;
            return fwd.volts(channel, sample, board.running());
        });
        for (int trial = 0; trial < 2; ++trial) {
            for (drops::CaptureOutcome o : rig.captureTrial(acq::stand::TrialKind::Sensor)) {
                if (o != drops::CaptureOutcome::Analysed) {
                    bm.SkipWithError("a drop was not analysed");
                    return;
                }
            }
            fwddata::FWDReadResult read;
            rig.fwdDataStep(acq::stand::TrialKind::Sensor, &read);
            if (read.status != fwddata::FWDReadStatus::Read) {
                bm.SkipWithError("the FWD's readings were not read");
                return;
            }
            fwddata::RefCalcStats(rig.state(), trial);
        }
        fwddata::RefSensorStats stats;
        std::string message;
        bool scroll = false;
        benchmark::DoNotOptimize(fwddata::RefCalGood(rig.state(), stats, message, scroll));
    }
    g_samplesPerCalibration = samples / static_cast<std::int64_t>(bm.iterations());
    bm.counters["drops"] = 48;
    bm.counters["captured_samples"] = static_cast<double>(g_samplesPerCalibration);
    bm.SetLabel("2 trials x 24 drops, 7 sensors, with the model's signals");
    fs::remove_all(dir);
}

void BM_ModelSignalsOnly(benchmark::State& bm) {
    const std::int64_t total = g_samplesPerCalibration > 0 ? g_samplesPerCalibration : 2'000'000;
    acq::stand::ModelFWD fwd(acq::stand::TypicalSettings(7), acq::stand::TypicalReferenceInstruments());
    const int perDrop = 2 * 22500;
    for (auto _ : bm) {
        double sum = 0;
        for (std::int64_t n = 0; n < total;) {
            fwd.setDrop(acq::stand::DropId{acq::stand::TrialKind::Sensor, 1, static_cast<int>(n / perDrop % 24)});
            for (int i = 0; i < perDrop && n < total; ++i, ++n) sum += fwd.volts(0, i % 22500, true);
        }
        benchmark::DoNotOptimize(sum);
    }
    bm.counters["samples"] = static_cast<double>(total);
    bm.SetLabel("the model's share of the calibration above");
}

}  // namespace

BENCHMARK(BM_ReferenceCalibration7Sensors)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ModelSignalsOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
