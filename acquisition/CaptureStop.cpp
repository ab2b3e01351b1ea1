/*
 * Leaves a capture in a fixed order: the button timers off, the remembered press cleared, then,
 * outside review mode, the acquisition marked stopped and the board stopped. The second overload
 * builds those two steps from one timer and the front's KUSB board, if it has one.
 */
#include "acquisition/CaptureStop.h"

#include "acquisition/frmDAQ.h"
#include "acquisition/frmKUSB.h"
#include "calibdata/CalibState.h"
#include "platform/Seams.h"

namespace acq {

void ForgetRemotePress(calibdata::CalibState& state) { state.RemoteButtonLastState = false; }

void RememberRemotePress(calibdata::CalibState& state) { state.RemoteButtonLastState = true; }

void StopCapture(calibdata::CalibState& state, const std::function<void()>& buttonTimersOff,
                 const std::function<void()>& stopBoard) {
    if (buttonTimersOff) buttonTimersOff();
    ForgetRemotePress(state);
    // In review mode AcquisitionRunning and the board are left untouched.
    if (state.ReviewMode) return;
    state.AcquisitionRunning = false;
    if (stopBoard) stopBoard();
}

void StopCapture(calibdata::CalibState& state, frmDAQ& daq, plat::Timer& buttonTimer) {
    StopCapture(state, [&buttonTimer] { buttonTimer.setEnabled(false); }, [&daq] {
        if (daq.kusb()) daq.kusb()->StopAcq();
    });
}

}  // namespace acq
