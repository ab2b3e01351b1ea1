#pragma once
// The one wait of the pages that wait on a block capture (drop, trigger-level and flip
// calibration pages): after CaptureBlock, poll BlockCaptured and give the event loop a
// turn each time, until the block is in, the operator asks to stop (StopRequested, which
// the header's Main Menu button and a failing capture set), the capture failed, or the
// time limit passed where the page has one.
namespace calibdata { struct CalibState; }
namespace acq { class frmDAQ; }

namespace acq {

enum class CaptureWaitResult { Captured, Stopped, Failed, TimedOut };

// timeLimitSeconds: 0 for none; measured with the clock seam (timerSeconds, across midnight).
CaptureWaitResult WaitForBlock(frmDAQ& daq, const calibdata::CalibState& state, double timeLimitSeconds = 0);

}  // namespace acq
