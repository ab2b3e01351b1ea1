// One command-line conversion of one 50 KB F25 file, process start to exit, as the
// calibration program runs it (no display).
#include "F25Sample.h"
#include "RunVelkorn.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
// Declared here so that posix_spawn can hand the child this process's own environment.
extern char** environ;

namespace {

void BM_CommandLineConversion(benchmark::State& state) {
    // A folder named for this process, so that two runs at once do not share files; removed again
    // after the loop.
    const fs::path dir = fs::temp_directory_path() / ("velkorn_startup_" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    const fs::path input = dir / "RUN.F25";
    std::ofstream(input, std::ios::binary) << bench::F25Sample(50 * 1024, 1);

    bench::VelkornStarter velkorn(dir / "home");
    for (auto _ : state) {
        const bench::VelkornRun r = velkorn.run(input.string() + ",1");
        if (!r.ok) {
            state.SkipWithError("Velkorn failed");
            break;
        }
        // The time of the run as the starter measured it replaces the loop's own timer, which
        // UseManualTime leaves unused.
        state.SetIterationTime(r.seconds);
    }
    state.SetLabel("target: under 50 ms, process start to exit");
    fs::remove_all(dir);
}
BENCHMARK(BM_CommandLineConversion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The floor of the machine: starting and waiting for a program that does nothing.
void BM_StartEmptyProgram(benchmark::State& state) {
    std::string program = "/bin/true";
    // Held in a std::string so that argv can get the non-const char* that posix_spawn asks for.
    char* argv[] = {program.data(), nullptr};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        // A nonzero result means no child started, so there is nothing to wait for and the loop
        // stops.
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start /bin/true");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_StartEmptyProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
