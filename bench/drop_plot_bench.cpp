// The whole-record plot (15,001 samples) of the drop page, drawn offscreen at the page's
// design size, must stay under 20 ms: the page redraws it on every resize.
#include "drops/PlotGeometry.h"
#include "drops/qt/DropPlot.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Builds the drop record: ripple of 0.3 everywhere except a sin⁴ pulse of 500 over samples 6000 to
// 6450.
std::unique_ptr<drops::DropRecord> wholeRecord() {
    auto r = std::make_unique<drops::DropRecord>();
    for (int i = 0; i <= drops::kLastSampleIndex; ++i) {
        // For example, i = 6225 gives t = 0.5 and sin(π/2)⁴ = 1, so the pulse peaks at 500 there,
        // matching PeakIndex below.
        const double t = (i - 6000) / 450.0;
        r->Deflection(i) = (t > 0 && t < 1) ? 500 * std::pow(std::sin(3.14159265358979 * t), 4) : 0.3 * std::sin(i * 0.7);
    }
    // These indices are set by hand, not found by analysis: the noise window ends before the pulse
    // starts at 6000.
    r->NoiseWindowStart = 5600;
    r->NoiseWindowEnd = 5975;
    r->PulseStartIndex = 6010;
    r->PeakIndex = 6225;
    return r;
}

void BM_WholeRecordPlot(benchmark::State& st) {
    const auto record = wholeRecord();
    drops::DropResponsePicture picture;
    picture.resize(527, 272);  // picDropResponse at the page's design size
    drops::plot::Request request;
    request.plotSeries = 2;
    request.procedure = 4;
    request.window = {0, drops::kLastSampleIndex};
    // The image takes the picture's size, so the render fills it exactly.
    QImage target(picture.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : st) {
        // Planning and setDrawing run inside the loop, so each iteration times a full redraw, as a
        // resize would.
        const drops::plot::Drawing d = drops::plot::PlanDrawing(*record, request);
        picture.setDrawing(record.get(), request, d);
        picture.render(&target);
        benchmark::DoNotOptimize(target.bits());
    }
}
BENCHMARK(BM_WholeRecordPlot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Running offscreen needs no display, and a platform the caller has already chosen is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
