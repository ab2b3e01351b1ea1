// Feeds 10 s of samples at 15 kHz through the KUSB board's buffer handling (the done
// queue, the copy into the ring, the requeue) and hands every sample to a trigger
// callback that never fires, as the drop page's does while it waits for a drop.
// Reports samples per second and how many times faster than real time that is
// (target: at least 100).
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmKUSB.h"
#include "calibdata/CalibState.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The drop page's accelerometer trigger in spirit: a band test and a run count per sample.
struct BandTrigger : acq::TriggerCheck {
    long count = 0;
    void CheckTrigger(float& value, bool& fired) override {
        float g = 0.5f * value;
        if (g > 0.9f && g < 1.1f)
            count = 0;
        else
            ++count;
        fired = count > 1000000000L;
    }
};

void BM_CaptureTenSeconds(benchmark::State& st) {
    constexpr std::int64_t kSamples = 150000;  // 10 s at 15 kHz
    auto state = std::make_unique<calibdata::CalibState>();
    acq::MemoryBufferLibrary lib;
    acq::EmulatedBoard board(lib, [](int, std::int64_t s) { return 2.0 + 0.001 * static_cast<double>(s % 7); });
    acq::frmKUSB kusb(*state, board, lib);
    kusb.FindBoard();
    BandTrigger trigger;
    kusb.setTrigger(&trigger);
    for (auto _ : st) {
        kusb.CaptureBlock(0);
        board.step(kSamples);
        benchmark::DoNotOptimize(trigger.count);
        kusb.StopAcq();
    }
    st.counters["samples_per_second"] =
        benchmark::Counter(static_cast<double>(kSamples), benchmark::Counter::kIsIterationInvariantRate);
    st.counters["times_real_time"] =
        benchmark::Counter(static_cast<double>(kSamples) / 15000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CaptureTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
