// Filling the certificate (find every placeholder and marker, put in the values, cut a
// part, write the source) from templates of growing size: the shipped template with a
// center's logo (a picture group of hex digits) and pages of fixed text added in front of
// its end. The argument is the template's size in bytes; the work grows with it linearly
// (a 1 MB template fills in well under a second). "OneLine" is a template of one long line
// of text without paragraph ends. At 10 MB the fill touches a few hundred MB of fresh
// memory (the document model and the source map), so the time there also shows how fast
// the machine hands out new pages.
#include "calibdata/CenterConfig.h"
#include "platform/Text1252.h"
#include "results/Certificate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<calibdata::CalibState> calibration() {
    auto s = std::make_unique<calibdata::CalibState>();
    s->CalibrationCenter = "Midwest Center";
    s->DeviceOwner = "State DOT";
    s->NumberOfDeflectionSensors = 12;
    s->RefTrials = 4;
    s->RelTrials = 4;
    s->LoadCellRefTrials = 3;
    for (int j = 0; j < 12; ++j) {
        calibdata::SensorRec& r = s->SensorData(j);
        r.Serial = "G" + std::to_string(100 + j);
        r.FinalGain = 1.0 + 0.01 * j;
    }
    return s;
}

// The shipped template grown to `size` bytes: half a picture, half paragraphs of text
// (or one line of text), placed before the messages block.
std::string grownTemplate(std::size_t size, bool oneLine) {
    std::string t = plat::readFileBytes(CERTIFICATE_TEMPLATE);
    std::string extra;
    if (!oneLine) {
        extra = "{\\pict\\pngblip\\picw200\\pich100\r\n";
        while (extra.size() < size / 2) extra += "89504e470d0a1a0a0000000d4948445200000064000000320806000000\r\n";
        extra += "}\\par\r\n";
    }
    const std::string sentence = oneLine ? "Text of the center's own certificate, with no paragraph end. "
                                         : "Fixed text of the center's certificate, with {\\b bold} words.\\par\r\n";
    while (t.size() + extra.size() < size) extra += sentence;
    t.insert(t.find("Messages:"), extra);
    return t;
}

void fill(benchmark::State& state, bool oneLine) {
    calibdata::SetProgramVersion({1, 0, 0, ""});
    const auto s = calibration();
    const std::string tmpl = grownTemplate(static_cast<std::size_t>(state.range(0)), oneLine);
    // The sensors not accepted: their part is cut too.
    const results::CertificateInputs in{true, false, "", {2026, 12, 14, 0, 0, 0}};
    for (auto _ : state) {
        results::Certificate cert = results::FillCertificate(tmpl, *s, in);
        benchmark::DoNotOptimize(cert.source.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(tmpl.size()));
    state.SetComplexityN(state.range(0));
}

void BM_CertificateFill(benchmark::State& state) { fill(state, false); }
void BM_CertificateFillOneLine(benchmark::State& state) { fill(state, true); }

BENCHMARK(BM_CertificateFill)->Arg(125 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CertificateFillOneLine)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
