// Converts a folder of 1,000 generated F25 files of about 50 KB each through the library
// path the command line and batch conversion use (read, write the converted file
// atomically), and reports files per second and MB/s of input.
#include "F25Sample.h"

#include "calibdata/ConverterFileType.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "converter/ProcessSetup.h"
#include "converter/TextRoutines.h"
#include "converter/readers/F25Reader.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 1000;
constexpr std::size_t kFileBytes = 50 * 1024;

using Folder = bench::F25Folder;

Folder& folder() {
    static Folder f(fs::temp_directory_path(), "velkorn_bench", kFiles, kFileBytes);
    return f;
}

void BM_ConvertFolder(benchmark::State& state) {
    Folder& f = folder();
    velkorn::ConverterRunState run;
    run.DirectOutput = true;
    run.CurrentFileType = toCode(ConverterFileType::DynatestF25);
    const std::vector<std::string> names = velkorn::FindFilesByExtension(f.dir.string(), "F25");
    for (auto _ : state) {
        for (const std::string& name : names) {
            const std::string path = (f.dir / name).string();
            run.OutputFileName = velkorn::OutputFileNameFor(path);
            velkorn::GetDataNow(run, path);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.bytes));
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(names.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("target: at least 50 MB/s on one core");
}
BENCHMARK(BM_ConvertFolder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reader and writer alone on one file in memory.
void BM_ReadAndFormatOneFile(benchmark::State& state) {
    const std::string text = bench::F25Sample(kFileBytes, 7);
    velkorn::ConverterRunState run;
    for (auto _ : state) {
        PDDXFile pddx(velkorn::VelkornPDDXSchema());
        velkorn::F25Reader().ReadText(text, "RUN.F25", pddx, run);
        benchmark::DoNotOptimize(velkorn::PDDXOutput(pddx));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadAndFormatOneFile);

}  // namespace

int main(int argc, char** argv) {
    velkorn::TuneAllocator();  // as the program does at start
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
