// Reading (parse + fill the data set) and writing (data set to text) of large PDDX files:
// thousands of test locations with their drops. Throughput in bytes per second of PDDX
// text; the argument is the number of test locations (about 1.7 KB of text each).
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

// A data set like a converted FWD file: header values, then the test locations.
void fill(PDDXFile& f, int locations) {
    auto& s = f.Sections();
    s["Operations Information"].Elements()["FileName"].setValue("C:\\FWD\\Data\\RUN0001.FWD");
    s["Operations Information"].Elements()["OperatorName"].setValue("Bench Operator");
    s["Units"].Elements()["LoadUnits"].setValue("kN");
    s["Units"].Elements()["DeflectionUnits"].setValue("microns");
    s["Device Information"].Elements()["DeviceSerialNumber"].setValue("8012-123");
    s["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("9");
    s["Device Configuration"].Elements()["DeflectionSensorXAxisDistances"].setValue(
        "0,200,300,450,600,900,1200,1500,1800");
    char buf[256];
    for (int i = 0; i < locations; ++i) {
        PDDXSection& loc = f.AddTestLocation(0);
        std::snprintf(buf, sizeof buf, "%d.%03d", i / 10, (i * 37) % 1000);
        loc.Elements()["TestLocation"].setValue(buf);
        loc.Elements()["TestLane"].setValue("1");
        loc.Elements()["TestType"].setValue("Calibration");
        loc.Elements()["TestTemperatures"].setValue("21.5,23.0,,");
        loc.Elements()["TestTime"].setValue("14:30:00");
        for (int j = 0; j < kDropsPerLocation; ++j) {
            std::snprintf(buf, sizeof buf,
                          "%d, %d.%03d, %d.%d, %d.%d, %d.%d, %d.%d, %d.%d, %d.%d, %d.%d, %d.%d, %d.%d, 0.0251", j + 1,
                          40 + j % 7, (i + j) % 1000, 500 + j, i % 10, 420 + j, (i + 1) % 10, 350 + j, j % 10,
                          280 + j, (i + 3) % 10, 210 + j, 5, 150 + j, 6, 110 + j, 7, 80 + j, 8, 60 + j, 9);
            loc.AddDropData(0).setValue(buf);
        }
    }
}

void BM_PDDXRead(benchmark::State& state) {
    PDDXFile source;
    fill(source, static_cast<int>(state.range(0)));
    const std::string text = PDDXText(source);
    for (auto _ : state) {
        auto f = std::make_unique<PDDXFile>();
        CalibState st;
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
    PDDXFile source;
    fill(source, static_cast<int>(state.range(0)));
    const std::string text = PDDXText(source);
    for (auto _ : state) {
        PDDXSource src = PDDXSource::view(text, "bench.ddx");
        benchmark::DoNotOptimize(&src);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The INI service's parse of a copy of the text (as a settings file is parsed).
void BM_IniParse(benchmark::State& state) {
    PDDXFile source;
    fill(source, static_cast<int>(state.range(0)));
    const std::string text = PDDXText(source);
    for (auto _ : state) {
        plat::IniFile ini = plat::IniFile::parse(text);
        benchmark::DoNotOptimize(&ini);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_PDDXWrite(benchmark::State& state) {
    PDDXFile f;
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
