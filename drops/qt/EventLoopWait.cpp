#include "drops/qt/EventLoopWait.h"

#include "acquisition/CaptureWait.h"

namespace drops {

WaitResult WaitOnEventLoop(acq::frmDAQ& daq, const calibdata::CalibState& state, double timeLimitSeconds) {
    // The one wait of the pages that wait on a capture; the drop page only names its results.
    switch (acq::WaitForBlock(daq, state, timeLimitSeconds)) {
    case acq::CaptureWaitResult::Captured: return WaitResult::Captured;
    case acq::CaptureWaitResult::Failed: return WaitResult::Failed;
    case acq::CaptureWaitResult::Stopped: return WaitResult::Stopped;
    case acq::CaptureWaitResult::TimedOut: return WaitResult::TimedOut;
    }
    return WaitResult::Failed;
}

}  // namespace drops
