// Reading (parse + fill the data set) and writing (data set to text) of large PDDX files:
// thousands of test locations with their drops. Throughput in bytes per second of PDDX
// text; the argument is the number of test locations (about 1.7 KB of text each).
#include "PDDXSample.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/PDDXWriter.h"
#include "platform/IniFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

constexpr int kDropsPerLocation = 15;

void fill(calibdata::PDDXFile& f, int locations) { bench::FillPDDXSample(f, locations, kDropsPerLocation); }

void BM_PDDXRead(benchmark::State& state) {
    calibdata::PDDXFile source;
    fill(source, static_cast<int>(state.range(0)));
    const std::string text = PDDXText(source);
    for (auto _ : state) {
        auto f = std::make_unique<calibdata::PDDXFile>();
        calibdata::CalibState st;
        ReadPDDXText(text, "bench.ddx", *f, false, st);
        benchmark::DoNotOptimize(f->Sections().Count());
        // Releasing the data set is not part of reading it.
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

// The parse part of a read alone: the INI service's index of the text, not copied.
void BM_PDDXSourceParse(benchmark::State& state) {
    calibdata::PDDXFile source;
    fill(source, static_cast<int>(state.range(0)));
    const std::string text = PDDXText(source);
    for (auto _ : state) {
        calibdata::PDDXSource src = calibdata::PDDXSource::view(text, "bench.ddx");
        benchmark::DoNotOptimize(&src);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The INI service's parse of a copy of the text (as a settings file is parsed).
void BM_IniParse(benchmark::State& state) {
    calibdata::PDDXFile source;
    fill(source, static_cast<int>(state.range(0)));
    const std::string text = PDDXText(source);
    for (auto _ : state) {
        plat::IniFile ini = plat::IniFile::parse(text);
        benchmark::DoNotOptimize(&ini);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_PDDXWrite(benchmark::State& state) {
    calibdata::PDDXFile f;
    fill(f, static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = PDDXText(f);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    state.counters["bytes"] = static_cast<double>(size);
}

}  // namespace

// 600 locations ~ 1 MB, 6000 ~ 10 MB, 12000 ~ 20 MB: the rate should hold as size grows.
// The warm-up lets the first reads fault the heap's pages in (see main).
BENCHMARK(BM_PDDXRead)->Arg(600)->Arg(6000)->Arg(12000)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDDXSourceParse)->Arg(600)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniParse)->Arg(600)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDDXWrite)->Arg(600)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond);

// A read builds a data set about three times the size of its text. Freed, that memory
// would go back to the system after every iteration and each read would pay for faulting
// fresh pages in again (on virtual machines about 3 ms per MB, more than the read itself),
// which a running program that keeps its heap does not. Keep the heap between iterations;
// run with PDDX_BENCH_COLD_HEAP=1 to see the cold figures.
int main(int argc, char** argv) {
    if (!std::getenv("PDDX_BENCH_COLD_HEAP")) {
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
