// Converts a folder of 1,000 generated F25 files of about 50 KB each through the library
// path the command line and batch conversion use (read, write the converted file
// atomically), and reports files per second and MB/s of input. Beside it, one PDDX file of
// 8 MB (2,000 test locations of 50 drops) converted by the library alone and by the Velkorn
// program from process start to exit, as the calibration program runs it. Last, a file shaped
// like a day in the field (32,000 stations of four drops, about 14 MB) and its converted PDDX
// file, each converted by the program, beside `cp` of the same file: processor time, time
// from start to exit and peak memory.
#include "F25Sample.h"
#include "MakerSamples.h"

#include "PDDXSample.h"
#include "RunVelkorn.h"

#include "calibdata/ConverterFileType.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "converter/ProcessSetup.h"
#include "converter/TextRoutines.h"
#include "converter/readers/F25Reader.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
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
    run.CurrentFileType = toCode(calibdata::ConverterFileType::DynatestF25);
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
        calibdata::PDDXFile pddx(velkorn::VelkornPDDXSchema());
        velkorn::F25Reader().ReadText(text, "RUN.F25", pddx, run);
        benchmark::DoNotOptimize(velkorn::PDDXOutput(pddx));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadAndFormatOneFile);

// One generated file of 5 MB of each maker's data format through the library path (the file
// read from disk, the reader, the data set), in MB/s of input.
constexpr std::size_t kMakerFileBytes = 5 * 1024 * 1024;

void BM_ReadMakerFile(benchmark::State& state, calibdata::ConverterFileType type,
                      std::string (*sample)(std::size_t, unsigned), const char* name) {
    const fs::path path = fs::temp_directory_path() / ("velkorn_bench_" + std::to_string(::getpid()) + "_" + name);
    const std::string text = sample(kMakerFileBytes, 3);
    std::ofstream(path, std::ios::binary) << text;
    velkorn::ConverterRunState run;
    std::string locations;
    for (auto _ : state) {
        run.Settings.NumSensors = 7;
        std::unique_ptr<calibdata::PDDXFile> pddx = velkorn::ReadDataFile(path.string(), toCode(type), run);
        locations = pddx->Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].Value();
        benchmark::DoNotOptimize(pddx);
    }
    fs::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetLabel("target: at least 50 MB/s on one core; " + locations + " test locations");
}
BENCHMARK_CAPTURE(BM_ReadMakerFile, DynatestF25, calibdata::ConverterFileType::DynatestF25, &bench::F25Sample,
                  "F25.F25")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMakerFile, DynatestF20, calibdata::ConverterFileType::DynatestF20, &bench::F20Sample,
                  "F20.FWD")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMakerFile, JilsDat, calibdata::ConverterFileType::JilsDat, &bench::JilsDatSample, "JILS.DAT")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMakerFile, KuabFwd, calibdata::ConverterFileType::KuabFwd, &bench::KuabSample, "KUAB.FWD")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMakerFile, CarlBroFwd, calibdata::ConverterFileType::CarlBroFWD, &bench::CarlBroSample,
                  "CARLBRO.FWD")
    ->Unit(benchmark::kMillisecond);

// A fresh folder below the temporary folder, with a "home" folder for the program's settings.
fs::path freshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    return dir;
}

// A file written once into a fresh folder of its own, removed with the object.
struct WrittenInput {
    fs::path dir;
    fs::path file;
    std::size_t bytes = 0;
    WrittenInput(const std::string& folder, const std::string& name, const std::string& text)
        : dir(freshFolder(folder)), file(dir / name), bytes(text.size()) {
        std::ofstream(file, std::ios::binary) << text;
    }
    ~WrittenInput() { fs::remove_all(dir); }
    WrittenInput(const WrittenInput&) = delete;
    WrittenInput& operator=(const WrittenInput&) = delete;
};

std::string pddxSampleText() {
    calibdata::PDDXFile sample(velkorn::VelkornPDDXSchema());
    bench::FillPDDXSample(sample, 2000, 50);
    return velkorn::PDDXOutput(sample);
}

// The 8 MB PDDX file.
struct PDDXInput : WrittenInput {
    PDDXInput() : WrittenInput("velkorn_pddx_bench", "RUN.DDX", pddxSampleText()) {}
};

PDDXInput& pddxInput() {
    static PDDXInput p;
    return p;
}

// The library path of a command-line conversion of the PDDX file: read the file, write the
// converted file atomically.
void BM_ConvertPDDXFileLibrary(benchmark::State& state) {
    PDDXInput& in = pddxInput();
    velkorn::ConverterRunState run;
    run.DirectOutput = true;
    run.CurrentFileType = toCode(calibdata::ConverterFileType::PDDX);
    run.OutputFileName = velkorn::OutputFileNameFor(in.file.string());
    for (auto _ : state) velkorn::GetDataNow(run, in.file.string());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.bytes));
    state.counters["bytes"] = static_cast<double>(in.bytes);
}
BENCHMARK(BM_ConvertPDDXFileLibrary)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same conversion by the program, process start to exit: `Velkorn "<file>,0"`.
void BM_ConvertPDDXFileVelkorn(benchmark::State& state) {
    PDDXInput& in = pddxInput();
    bench::VelkornStarter velkorn(in.dir / "home");
    double cpuSeconds = 0;
    for (auto _ : state) {
        const bench::VelkornRun r = velkorn.run(in.file.string() + ",0");
        if (!r.ok) {
            state.SkipWithError("Velkorn failed");
            break;
        }
        state.SetIterationTime(r.seconds);
        cpuSeconds += r.cpuSeconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.bytes));
    // The program's own processor time (user and system): on a busy machine the time from
    // start to exit also holds the waits for a processor.
    if (cpuSeconds > 0)
        state.counters["cpu_MB/s"] = static_cast<double>(state.iterations()) * static_cast<double>(in.bytes) / 1e6 / cpuSeconds;
    state.SetLabel("target: at least 50 MB/s, process start to exit");
}
BENCHMARK(BM_ConvertPDDXFileVelkorn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A plain copy of the same file (read it, write it atomically), for scale.
void BM_CopyPDDXFile(benchmark::State& state) {
    PDDXInput& in = pddxInput();
    const fs::path out = in.dir / "copy.DDX";
    for (auto _ : state) plat::copyFileAtomic(in.file, out);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.bytes));
}
BENCHMARK(BM_CopyPDDXFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ---------------------------------------------------------------------------------------
// A day in the field: many stations of few drops, where the cost is per section and per
// element rather than per byte. The F25 file and its converted PDDX file, each converted by
// the program (`Velkorn "<file>,<code>"`, process start to exit, the output written
// atomically and flushed to disk) and copied by `cp`, for scale.
constexpr int kFieldStations = 32000;

struct FieldInput {
    fs::path dir;
    fs::path f25;
    fs::path pddx;  // the F25 file's converted output, itself an input of the PDDX path
    std::size_t f25Bytes = 0;
    std::size_t pddxBytes = 0;
    FieldInput() {
        dir = freshFolder("velkorn_field_bench");
        f25 = dir / "FIELD.F25";
        const std::string text = bench::FieldF25Sample(kFieldStations, 1);
        std::ofstream(f25, std::ios::binary) << text;
        f25Bytes = text.size();
        velkorn::ConverterRunState run;
        run.DirectOutput = true;
        run.CurrentFileType = toCode(calibdata::ConverterFileType::DynatestF25);
        run.OutputFileName = (dir / "FIELDPDDX.DDX").string();
        velkorn::GetDataNow(run, f25.string());
        pddx = run.OutputFileName;
        pddxBytes = fs::file_size(pddx);
    }
    ~FieldInput() { fs::remove_all(dir); }
};

FieldInput& fieldInput() {
    static FieldInput f;
    return f;
}

// Runs `run()` (a process) every iteration and reports by its processor time (user and
// system: on a busy machine the time from start to exit also holds the waits for a
// processor), by the time from start to exit, and its peak memory against the input's size.
template <class Run>
void ReportProcess(benchmark::State& state, std::size_t bytes, Run run) {
    double cpuSeconds = 0, wallSeconds = 0, peak = 0, bestCpu = 0;
    for (auto _ : state) {
        const bench::VelkornRun r = run();
        if (!r.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(r.seconds);
        cpuSeconds += r.cpuSeconds;
        if (bestCpu == 0 || r.cpuSeconds < bestCpu) bestCpu = r.cpuSeconds;
        wallSeconds += r.seconds;
        peak = std::max(peak, r.peakBytes);
    }
    const double mb = static_cast<double>(state.iterations()) * static_cast<double>(bytes) / 1e6;
    state.counters["input_MB"] = static_cast<double>(bytes) / 1e6;
    if (cpuSeconds > 0) state.counters["cpu_MB/s"] = mb / cpuSeconds;
    // The fastest run: on a busy machine the others also hold waits for the caches.
    if (bestCpu > 0) state.counters["best_cpu_MB/s"] = static_cast<double>(bytes) / 1e6 / bestCpu;
    if (wallSeconds > 0) state.counters["wall_MB/s"] = mb / wallSeconds;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak/input"] = peak / static_cast<double>(bytes);
}

void BM_FieldConvertF25(benchmark::State& state) {
    FieldInput& in = fieldInput();
    bench::VelkornStarter velkorn(in.dir / "home");
    ReportProcess(state, in.f25Bytes, [&] { return velkorn.runMeasured({VELKORN_PROGRAM, in.f25.string() + ",1"}); });
    state.SetLabel("target: cpu_MB/s >= 50, peak/input <= 3");
}
BENCHMARK(BM_FieldConvertF25)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_FieldConvertPDDX(benchmark::State& state) {
    FieldInput& in = fieldInput();
    bench::VelkornStarter velkorn(in.dir / "home");
    ReportProcess(state, in.pddxBytes, [&] { return velkorn.runMeasured({VELKORN_PROGRAM, in.pddx.string() + ",0"}); });
    state.SetLabel("target: cpu_MB/s >= 50, peak/input <= 3");
}
BENCHMARK(BM_FieldConvertPDDX)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_FieldCopyF25(benchmark::State& state) {
    FieldInput& in = fieldInput();
    bench::VelkornStarter starter(in.dir / "home");
    const std::string to = (in.dir / "copy.F25").string();
    ReportProcess(state, in.f25Bytes, [&] { return starter.runMeasured({"/bin/cp", in.f25.string(), to}); });
    state.SetLabel("cp of the F25 file");
}
BENCHMARK(BM_FieldCopyF25)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_FieldCopyPDDX(benchmark::State& state) {
    FieldInput& in = fieldInput();
    bench::VelkornStarter starter(in.dir / "home");
    const std::string to = (in.dir / "copy.DDX").string();
    ReportProcess(state, in.pddxBytes, [&] { return starter.runMeasured({"/bin/cp", in.pddx.string(), to}); });
    state.SetLabel("cp of the PDDX file");
}
BENCHMARK(BM_FieldCopyPDDX)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The 20 MB field file converted by this build's program and by another build's, named by
// the environment variable VELKORN_BASELINE (e.g. a build of an earlier commit), side by side:
// 21 pairs, the two programs alternating, each reported by the median of its processor times
// (user and system) and the ratio of the medians. Skipped without VELKORN_BASELINE. Run it on
// one core (`taskset -c 7 converter_bench --benchmark_filter=Baseline`).
constexpr int kBaselineStations = 31300;  // of seven drops: about 20 MB
constexpr int kBaselinePairs = 21;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FieldConvertF25AgainstBaseline(benchmark::State& state) {
    const char* baseline = std::getenv("VELKORN_BASELINE");
    if (!baseline || !*baseline) {
        state.SkipWithError("VELKORN_BASELINE names no program");
        for (auto _ : state) {
        }
        return;
    }
    const WrittenInput in("velkorn_baseline_bench", "FIELD20.F25", bench::FieldF25Sample(kBaselineStations, 1, 7));
    bench::VelkornStarter starter(in.dir / "home");
    const std::string arg = in.file.string() + ",1";
    const fs::path output = in.dir / "FIELD20cvt.DDX";
    std::vector<double> ours, theirs;
    std::string ourOutput, theirOutput;
    for (auto _ : state) {
        for (int i = 0; i < kBaselinePairs; ++i) {
            const bench::VelkornRun a = starter.runProgram({VELKORN_PROGRAM, arg});
            if (i == 0) ourOutput = plat::readFileBytes(output);
            const bench::VelkornRun b = starter.runProgram({baseline, arg});
            if (i == 0) theirOutput = plat::readFileBytes(output);
            if (!a.ok || !b.ok) {
                state.SkipWithError("a program failed");
                return;
            }
            ours.push_back(a.cpuSeconds);
            theirs.push_back(b.cpuSeconds);
        }
        state.SetIterationTime(median(ours));
    }
    const double m = median(ours), base = median(theirs);
    state.counters["input_MB"] = static_cast<double>(in.bytes) / 1e6;
    state.counters["cpu_s"] = m;
    state.counters["baseline_cpu_s"] = base;
    state.counters["ratio"] = base > 0 ? m / base : 0;
    state.counters["same_output"] = ourOutput == theirOutput ? 1 : 0;
    state.SetLabel("target: ratio <= 1.05; median of " + std::to_string(kBaselinePairs) + " pairs, alternating");
}
BENCHMARK(BM_FieldConvertF25AgainstBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The library path of both conversions in this process (read, write atomically), by
// processor time (the MB/s column).
void BM_FieldConvertLibrary(benchmark::State& state, bool pddx) {
    FieldInput& in = fieldInput();
    velkorn::ConverterRunState run;
    run.DirectOutput = true;
    run.CurrentFileType = toCode(pddx ? calibdata::ConverterFileType::PDDX : calibdata::ConverterFileType::DynatestF25);
    const fs::path file = pddx ? in.pddx : in.f25;
    run.OutputFileName = (in.dir / (pddx ? "LIBPDDXcvt.DDX" : "LIBF25cvt.DDX")).string();
    for (auto _ : state) velkorn::GetDataNow(run, file.string());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(pddx ? in.pddxBytes : in.f25Bytes));
    state.SetLabel("target: at least 50 MB/s of processor time");
}
BENCHMARK_CAPTURE(BM_FieldConvertLibrary, F25, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_FieldConvertLibrary, PDDX, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (int code = 0; bench::VelkornStarter::MeasureChildMain(argc, argv, code)) return code;
    velkorn::TuneAllocator();  // as the program does at start
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
