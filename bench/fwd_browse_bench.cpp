// Browse of a typical reference trial file (41 drops, 12 sensors) as the FWD data page does
// it: the copy into the interim folder, the converter as a separate process, the read of the
// converted file, the readings and the fit of every sensor. Target: under 0.5 s.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "fwddata/FWDReadings.h"
#include "fwddata/TrialFit.h"
#include "platform/Seams.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A Dynatest F25 file of one test location of 41 drops (load and 12 deflections each).
std::string TrialFile() {
    std::string s = "5001,FWDwin 2.1.3\r\n5002,F25,\"8002-123\"\r\n5010,0,0,0,0,0,0,0,2,0,0,0\r\n";
    s += "5011,1,1,2003,3,5,14,7\r\n5020,150,0,200,300,450,600,900,1200,1500,1800,2100,2400,-300,N0\r\n";
    s += "5200,\"LC1234\",1,1.002,0.998\r\n";
    char line[200];
    for (int k = 1; k <= 12; ++k) {
        std::snprintf(line, sizeof line, "%d,\"S%d\",1,1.0%02d,0.99\r\n", 5200 + k, k, k);
        s += line;
    }
    s += "5301,header\r\n5301,1,1,1,1,0.0,0,0,\"L1\",03,3,5,9,30\r\n";
    for (int d = 0; d < 41; ++d) {
        std::snprintf(line, sizeof line, "%d,%d", d / 10 + 1, 500 + 100 * (d / 10));
        s += line;
        for (int k = 0; k < 12; ++k) {
            std::snprintf(line, sizeof line, ",%.1f", (300.0 - 20 * k) * (1 + d / 10) + (d % 7) * 0.3);
            s += line;
        }
        s += "\r\n";
    }
    return s;
}

// Every message box answers its default (the replace question: Yes is asked for here).
class AnswerYes : public plat::MessageBoxService {
public:
    int show(const plat::MessageBoxRequest&) override { return plat::vbYes; }
};

void BM_BrowseToFit(benchmark::State& bm) {
    const fs::path dir = fs::temp_directory_path() / ("fwd_browse_" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "fwd");
    std::ofstream(dir / "fwd" / "T1.F25", std::ios::binary) << TrialFile();
    ::setenv("VELKORN_HOME", (dir / "home").c_str(), 1);
    calibdata::lifecycle::SetExecutableFolder(VELKORN_FOLDER);
    plat::seams().messageBox = std::make_shared<AnswerYes>();

    auto state = std::make_unique<calibdata::CalibState>();
    state->ProgramFolder = dir;
    state->InterimBaseName = "InterimCal20240315";
    state->CurrentProcedure = calibdata::ProcedureCode::SensorReference;
    state->CurrentProcStep = calibdata::StepCode::SensorRefFWDData;
    state->Manufacturer = calibdata::ManufacturerCode::Dynatest;
    state->NumberOfDeflectionSensors = 12;
    state->NumberLoadLevels = 1;  // 41 drops, the most a trial keeps
    state->NumberDropsPerLoadLevel = 41;
    state->TotalDrops = 41;
    state->RefTrials = 1;
    for (int i = 0; i < 41; ++i) state->RefPeaks(i) = 300.0 * (1 + i / 10) * 1.01;

    for (auto _ : bm) {
        const auto start = std::chrono::steady_clock::now();
        state->FWDDataFileExtension = "F25";
        SetFWDFileType(*state);
        std::string path = (dir / "fwd" / "T1.F25").string();
        const calibdata::ConversionResult r = ConvertFWDFile(*state, path);
        if (r.outcome != calibdata::ConversionOutcome::Converted) {
            bm.SkipWithError(("conversion failed: " + r.reason).c_str());
            break;
        }
        calibdata::PDDXFile pddx;
        ReadPDDXFile(path, pddx, false, *state);
        if (fwddata::ReadFWDPeaks(pddx, *state, path).status != fwddata::FWDReadStatus::Read) {
            bm.SkipWithError("the readings were not read");
            break;
        }
        benchmark::DoNotOptimize(fwddata::FitSensorTrial(*state));
        bm.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    bm.SetLabel("target: under 0.5 s from the chosen file to the fit");
    plat::resetSeams();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_BrowseToFit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
