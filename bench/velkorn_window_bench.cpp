// The converter's window under load, offscreen:
// - a data set of 100,000 drop elements (1,000 test locations of 100 drops) attached to the
//   grid of a review window (target: under 0.3 s);
// - an edit of its last row, from the value to the repainted cell (target: under 10 ms);
// - batch conversion of 1,000 generated F25 files through the open dialog, with the
//   questions answered by the scripted seams (target: at least 40 MB/s), on a memory-backed
//   folder (/dev/shm when there is one) so that the per-file flush to disk does not dominate;
// - a batch of 500 small files with its progress window shown, beside the same batch alone
//   (target: showing the progress adds at most 10 % to the batch's time).
#include "F25Sample.h"

#include "calibdata/ConverterFileType.h"
#include "calibdata/PDDXModel.h"
#include "converter/Batch.h"
#include "converter/ConverterPDDX.h"
#include "converter/qt/frmBatchProgress.h"
#include "converter/qt/frmDialog.h"
#include "converter/qt/frmMain.h"
#include "converter/qt/frmReview.h"
#include "converter/qt/pdxGrid.h"
#include "platform/FakeSeams.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<calibdata::PDDXFile> LargeDataSet() {
    auto pddx = std::make_unique<calibdata::PDDXFile>(velkorn::VelkornPDDXSchema());
    for (int i = 0; i < 1000; ++i) {
        pddx->AddTestLocation();
        velkorn::AddDropData(*pddx, 100);
    }
    return pddx;
}

void BM_AttachLargeDataSet(benchmark::State& state) {
    velkorn::frmReview review;
    review.setPDDXDataSet(LargeDataSet());
    review.show();
    QApplication::processEvents();
    for (auto _ : state) {
        review.pdxDataGrid->Attach(review.PDDXDataSet());
        QApplication::processEvents();
    }
    state.counters["rows"] = review.pdxDataGrid->rows().RowCount();
    state.SetLabel("target: under 300 ms");
}
BENCHMARK(BM_AttachLargeDataSet)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_EditLastRowShows(benchmark::State& state) {
    velkorn::frmReview review;
    review.setPDDXDataSet(LargeDataSet());
    review.show();
    QTableView* view = review.pdxDataGrid->grdItems;
    const int last = review.pdxDataGrid->rows().RowCount();
    view->scrollTo(view->model()->index(last - 1, 2));
    QApplication::processEvents();
    calibdata::PDDXElement& element = *review.pdxDataGrid->rows().RowElement(last);
    int n = 0;
    for (auto _ : state) {
        element.setValue(std::to_string(++n) + ",500.1,300.2,250.3");
        view->viewport()->repaint();
    }
    state.SetLabel("target: under 10 ms");
}
BENCHMARK(BM_EditLastRowShows)->Unit(benchmark::kMicrosecond);

constexpr int kFiles = 1000;
constexpr std::size_t kFileBytes = 50 * 1024;

// A memory-backed folder when there is one.
fs::path BatchBase() {
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

void BM_BatchThroughTheDialog(benchmark::State& state) {
    static bench::F25Folder folder(BatchBase(), "velkorn_window_bench", kFiles, kFileBytes);
    static const bool shown = std::printf("Batch folder: %s\n", folder.dir.c_str()) > 0;
    (void)shown;
    plat::ScopedFakeSeams fakes;
    velkorn::ConverterRunState run;
    run.Settings.FileType = run.CurrentFileType = toCode(calibdata::ConverterFileType::DynatestF25);
    velkorn::frmMain main(run);
    main.OpenFile();
    for (auto _ : state) {
        fakes.files.openAnswers = {(folder.dir / "RUN0.F25").string()};
        fakes.box.answers = {plat::vbYes, plat::vbOK};
        fakes.box.asked.clear();
        QTest::mouseClick(main.Dialog()->cmdBatch, Qt::LeftButton);
        if (fakes.box.asked.size() != 2 || fakes.box.asked[1].text.rfind("1000 of 1000 files", 0) != 0)
            state.SkipWithError("the batch did not convert every file");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(folder.bytes));
    state.SetLabel("target: at least 40 MB/s; folder " + folder.dir.string());
}
// Real time: the files are converted on the batch's worker thread, not the one timed for CPU.
BENCHMARK(BM_BatchThroughTheDialog)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

constexpr int kBatchFiles = 500;
constexpr std::size_t kSmallFileBytes = 20 * 1024;

// A batch of 500 small files, as the dialog runs it: on a worker thread behind the progress
// window, which names each file of how many while every window goes on painting. The time is
// that of the batch with its progress shown; each iteration also runs the same batch alone
// (on the calling thread, nothing shown), in turn before and after; "alone ms" and "shown ms"
// are the fastest batch of each kind, and "progress cost %" is what showing the progress adds.
void BM_BatchOf500FilesShowingProgress(benchmark::State& state) {
    static bench::F25Folder folder(BatchBase(), "velkorn_batch500_bench", kBatchFiles, kSmallFileBytes);
    plat::ScopedFakeSeams fakes;
    velkorn::ConverterRunState run;
    run.Settings.FileType = run.CurrentFileType = calibdata::toCode(calibdata::ConverterFileType::DynatestF25);
    run.DirectOutput = true;
    velkorn::frmMain main(run);
    main.show();
    main.OpenFile();
    QApplication::processEvents();
    const velkorn::BatchPlan plan = velkorn::PlanBatch((folder.dir / "RUN0.F25").string());
    using Clock = std::chrono::steady_clock;
    std::vector<double> alone, shown;  // seconds, one a batch
    auto runAlone = [&] {
        const auto t0 = Clock::now();
        const velkorn::BatchSummary s = velkorn::RunBatch(run, plan);
        alone.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        if (s.Converted != kBatchFiles) state.SkipWithError("the batch alone did not convert every file");
    };
    auto runShown = [&] {
        const auto t0 = Clock::now();
        const velkorn::BatchSummary s = velkorn::RunBatchWithProgress(
            run, plan, main.Dialog(),
            [&](const std::string& file) { main.Dialog()->txtFilename->setText(QString::fromStdString(file)); });
        shown.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        if (s.Converted != kBatchFiles) state.SkipWithError("the batch with its progress did not convert every file");
    };
    bool aloneFirst = true;
    for (auto _ : state) {
        if (aloneFirst) {
            runAlone();
            runShown();
        } else {
            runShown();
            runAlone();
        }
        aloneFirst = !aloneFirst;
        state.SetIterationTime(shown.back());
    }
    // The fastest batch of each kind: what a batch costs without the load that other work
    // on the machine puts on some of them.
    const double bestAlone = *std::min_element(alone.begin(), alone.end());
    const double bestShown = *std::min_element(shown.begin(), shown.end());
    state.counters["alone ms"] = bestAlone * 1000.0;
    state.counters["shown ms"] = bestShown * 1000.0;
    state.counters["progress cost %"] = (bestShown / bestAlone - 1.0) * 100.0;
    // The same from the means, which the machine's other work moves.
    const double meanAlone = std::accumulate(alone.begin(), alone.end(), 0.0) / static_cast<double>(alone.size());
    const double meanShown = std::accumulate(shown.begin(), shown.end(), 0.0) / static_cast<double>(shown.size());
    state.counters["cost of means %"] = (meanShown / meanAlone - 1.0) * 100.0;
    state.counters["files/s"] = benchmark::Counter(kBatchFiles, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(folder.bytes));
    state.SetLabel("target: progress cost at most 10 %; folder " + folder.dir.string());
}
BENCHMARK(BM_BatchOf500FilesShowingProgress)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
