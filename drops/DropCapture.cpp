#include "drops/DropCapture.h"

#include "acquisition/frmDAQ.h"
#include "drops/AccelCapture.h"
#include "drops/DropReading.h"
#include "drops/LoadCellAnalysis.h"
#include "drops/PulseAnalysis.h"
#include "platform/Seams.h"

namespace drops {

namespace {

bool reviewing(const calibdata::CalibState& s) { return s.ReviewMode || s.DropReviewMode; }

void colour(const CaptureHooks& hooks, std::uint32_t c) {
    if (hooks.setBackground) hooks.setBackground(c);
}

// Captures one block on `channel` and waits for it.
WaitResult captureBlock(calibdata::CalibState& state, acq::frmDAQ& daq, const CaptureHooks& hooks, std::int16_t channel,
                        const std::function<void()>& afterStart = {}) {
    daq.CaptureBlock(channel);
    if (afterStart) afterStart();
    if (!hooks.wait) return daq.BlockCaptured() ? WaitResult::Captured : WaitResult::Failed;
    return hooks.wait(daq, state, 0);
}

// The acquisition window (the board's monitor, or the simulator's in review mode) shows
// while a drop is captured and no longer: it is hidden however the capture ends (the block
// in, stopped by the operator, failed), so that it never stays over the page that shows the
// drop or over the pages after it.
class MonitorHiddenAfterwards {
public:
    MonitorHiddenAfterwards(const calibdata::CalibState& state, acq::frmDAQ& daq) : state_(state), daq_(daq) {}
    ~MonitorHiddenAfterwards() { hide(); }
    MonitorHiddenAfterwards(const MonitorHiddenAfterwards&) = delete;
    MonitorHiddenAfterwards& operator=(const MonitorHiddenAfterwards&) = delete;
    void hide() {
        if (state_.ReviewMode)
            daq_.ShowDAQ(false);
        else if (daq_.kusb())
            daq_.kusb()->Hide();
    }

private:
    const calibdata::CalibState& state_;
    acq::frmDAQ& daq_;
};

// A failing capture sets StopRequested as well: it counts as the failure it is.
CaptureOutcome ended(acq::frmDAQ& daq, WaitResult r) {
    return r == WaitResult::Stopped && !daq.CaptureFailed() ? CaptureOutcome::Stopped : CaptureOutcome::Failed;
}

}  // namespace

LevelAndDrop LevelAndDropOf(std::int32_t index, std::int16_t dropsPerLevel) {
    if (dropsPerLevel <= 0) return {};
    return {static_cast<std::int16_t>(index / dropsPerLevel + 1), static_cast<std::int16_t>(index % dropsPerLevel + 1)};
}

CaptureOutcome CaptureAccelDrop(calibdata::CalibState& state, DropRecord& record, acq::frmDAQ& daq,
                                const CaptureHooks& hooks, const AccelCaptureOptions& options,
                                DropReading* reading) {
    PrepareAccelCapture(state, record);
    if (reviewing(state))
        daq.simulator().SetFile(options.reviewFile ? *options.reviewFile
                                                   : "Ref" + std::to_string((state.RefTrials & 1) + 1));

    // The initial burst: the accelerometer at rest, the trigger firing at once.
    MonitorHiddenAfterwards monitor(state, daq);
    daq.ShowDAQ(true);
    if (const WaitResult r = captureBlock(state, daq, hooks, state.AccelChannel); r != WaitResult::Captured)
        return ended(daq, r);
    if (!reviewing(state)) {
        daq.GetResultsVolts(state);
        if (options.timeStamps) record.DropTimeStamps(0) = plat::Now();
        InitialBurstStatistics(state, options.roundInitialBurst);
    }
    // Its findings are kept in ErrArgs(1) and do not stop the drop.
    InitialBurstAcceleration(state);
    record.InitialBurstCapture = false;
    record.PulseNotFound = false;
    colour(hooks, options.armedColour);

    // The armed capture: the drop.
    const WaitResult armed = captureBlock(state, daq, hooks, state.AccelChannel, [&] {
        if (options.timeStamps) record.DropTimeStamps(1) = plat::Now();
    });
    if (armed != WaitResult::Captured) return ended(daq, armed);
    colour(hooks, options.capturedColour);
    monitor.hide();
    if (hooks.showPage) hooks.showPage();
    daq.GetResultsVolts(state);

    if (!ConvertAccelRecord(state, record)) {
        record.PeakEnglish = record.PeakMetric = -1;
        return CaptureOutcome::AnalysisFailed;
    }
    AccelRangeCheck(state);
    const DropReading read = ReadAccelDrop(record, state.SampleCount, state.NoiseLimit);
    if (reading) *reading = read;
    return read.verdict == DropVerdict::Failed ? CaptureOutcome::AnalysisFailed : CaptureOutcome::Analysed;
}

CaptureOutcome CaptureLoadCellDrop(calibdata::CalibState& state, DropRecord& record, acq::frmDAQ& daq,
                                   const CaptureHooks& hooks) {
    PrepareLoadCellCapture(state, record);
    if (reviewing(state)) daq.simulator().SetFile("LoadCell" + std::to_string(state.LoadCellRefTrials + 1));
    MonitorHiddenAfterwards monitor(state, daq);
    daq.ShowDAQ(true);
    const WaitResult r =
        captureBlock(state, daq, hooks, state.LoadCellChannel, [&] { colour(hooks, calibdata::pages::ColourGreen); });
    if (r != WaitResult::Captured) return ended(daq, r);
    colour(hooks, calibdata::pages::ColourLightYellow);
    monitor.hide();
    if (hooks.showPage) hooks.showPage();
    daq.GetResultsVolts(state);
    // A replayed drop is corrected with the multiplier stored with it; the live one stays
    // for the live drops.
    const double shunt = daq.BlockShuntMultiplier().value_or(state.ShuntCalibrationMultiplier);
    return LoadCellAnalysis(state, record, shunt) == AnalysisResult::Done ? CaptureOutcome::Analysed
                                                                          : CaptureOutcome::AnalysisFailed;
}

}  // namespace drops
