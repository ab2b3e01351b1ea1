/*
 * Polls the acquisition front until its block is captured, its capture fails, a stop is requested
 * or an optional time limit passes. The checks run in that order, so a block already captured wins
 * over a stop. The event loop runs between checks so that the capture can finish.
 */
#include "acquisition/CaptureWait.h"

#include "acquisition/frmDAQ.h"
#include "calibdata/CalibState.h"
#include "platform/Seams.h"

namespace acq {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}

CaptureWaitResult WaitForBlock(frmDAQ& daq, const calibdata::CalibState& state, double timeLimitSeconds) {
    auto& clock = *plat::seams().clock;
    const double start = timeLimitSeconds > 0 ? clock.timerSeconds() : 0.0;
    while (true) {
        if (daq.BlockCaptured()) return CaptureWaitResult::Captured;
        if (daq.CaptureFailed()) return CaptureWaitResult::Failed;
        if (state.StopRequested) return CaptureWaitResult::Stopped;
        if (timeLimitSeconds > 0) {
            double elapsed = clock.timerSeconds() - start;
            // Example: started at 86399 s and read at 2 s gives -86397 + 86400 = 3 s elapsed.
            if (elapsed < 0) elapsed += kSecondsPerDay;  // the timer starts again at midnight
            if (elapsed >= timeLimitSeconds) return CaptureWaitResult::TimedOut;
        }
        daq.eventLoop().processEvents();
    }
}

}  // namespace acq
