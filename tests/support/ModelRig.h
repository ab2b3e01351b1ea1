#pragma once
// The model FWD on an emulated board behind a real acquisition front, with the Qt-free
// steps of a reference trial around it, without the pages: what the drop page does for
// every drop (capture through the front with the software trigger, analysis, the accepted
// peak into RefPeaks) and what the FWD data step does after the last drop (the model's
// data file converted by the converter's reader into "<name>cvt.DDX", read back with the
// PDDX reader, the FWD's readings taken out of it and every sensor or the load cell fitted
// by the regression through the origin); and for a relative trial at the center, the model's
// file of 40 drops converted and analysed by the center relative analysis.
//
// Time is simulated: the clock seam is the rig's SimulatedClock while the rig lives, and the
// front's event loop is a SimulatedTime loop, so the captures wait in the pages' own wait
// (acq::WaitForBlock) while the board produces the samples of each turn. The caller installs
// the other seams (message boxes above all: plat::ScopedFakeSeams in tests); when the timer
// seam is the fake one, time() can drive the pages' timers too.
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "calibdata/CalibState.h"
#include "drops/DropCapture.h"
#include "drops/DropRecord.h"
#include "drops/SoftwareTrigger.h"
#include "fwddata/FWDReadings.h"
#include "acquisition/ModelFWD.h"
#include "tests/support/SimulatedTime.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace acq::stand {

class ReferenceRig {
public:
    // `folder` receives the FWD's files and their conversions. The state gets the reference
    // instruments, the trial's shape (levels, drops, sensors, units, maker) and the FWD's
    // serials and initial gains as the setup would leave them, and the accelerometer's
    // correction is computed from the certificate and today's flip values.
    ReferenceRig(ModelSettings settings, const std::filesystem::path& folder,
                 ReferenceInstruments reference = TypicalReferenceInstruments());
    ~ReferenceRig();
    ReferenceRig(const ReferenceRig&) = delete;
    ReferenceRig& operator=(const ReferenceRig&) = delete;

    calibdata::CalibState& state() { return *state_; }
    ModelFWD& fwd() { return fwd_; }
    acq::frmDAQ& daq() { return *daq_; }
    acq::EmulatedBoard& board() { return *board_; }
    SimulatedClock& clock() { return *clock_; }
    drops::DropRecord& record() { return *record_; }
    SimulatedTime& time() { return *time_; }
    const std::filesystem::path& folder() const { return folder_; }

    // The drop page's wait in simulated time: the shared wait of the pages, at most a minute.
    drops::WaitResult waitForBlock();

    // One drop of the next trial of `kind` (number: the trials done + 1) captured and
    // analysed; on success its peak is stored at `index` as an accepted drop.
    drops::CaptureOutcome captureDrop(TrialKind kind, int index);
    // Every drop of the next trial; the outcomes in drop order.
    std::vector<drops::CaptureOutcome> captureTrial(TrialKind kind);

    // The FWD data step of the trial just captured: its count raised, the model's data file
    // written as "<prefix><trial>", converted, read and fitted. Returns the converted file.
    std::filesystem::path fwdDataStep(TrialKind kind, fwddata::FWDReadResult* read = nullptr);

    // A relative trial at the center (number: RelTrials + 1): the model's data file written
    // as "Relative<trial>", converted, read and analysed into the coming relative trial's
    // records. RelTrials is left to the caller (the page counts a trial when it is kept).
    std::filesystem::path relativeStep();

    // The trial number the next capture belongs to.
    int nextTrial(TrialKind kind) const;

private:
    // The FWD's file converted by the converter's reader beside it; the converted file's path.
    std::string convert(const std::filesystem::path& file) const;

    ModelSettings settings_;
    std::filesystem::path folder_;
    ModelFWD fwd_;
    std::shared_ptr<SimulatedClock> clock_;
    std::shared_ptr<plat::ClockService> previousClock_;
    std::unique_ptr<calibdata::CalibState> state_;
    std::unique_ptr<drops::DropRecord> record_;
    std::shared_ptr<acq::MemoryBufferLibrary> buffers_;
    std::shared_ptr<acq::EmulatedBoard> board_;
    std::unique_ptr<acq::frmDAQ> daq_;
    std::unique_ptr<drops::SoftwareTrigger> trigger_;
    std::unique_ptr<SimulatedTime> time_;
    drops::CaptureHooks hooks_;
};

}  // namespace acq::stand
