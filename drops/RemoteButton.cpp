#include "drops/RemoteButton.h"

#include "acquisition/frmDAQ.h"
#include "acquisition/frmKUSB.h"
#include "platform/Seams.h"

namespace drops {

bool RemoteButtonReleased(bool& lastState, float volts) {
    const bool pressed = volts >= kRemoteButtonPressVolts;
    const bool released = !pressed && lastState;
    lastState = pressed;
    return released;
}

bool RemoteButton::Released(acq::frmDAQ& daq, calibdata::CalibState& state) {
    daq.OneConversion(state.RemoteButtonChannel, reading_);
    return RemoteButtonReleased(state.RemoteButtonLastState, reading_);
}

void StopCaptureAndButton(calibdata::CalibState& state, acq::frmDAQ& daq, plat::Timer& buttonTimer) {
    buttonTimer.setEnabled(false);
    state.RemoteButtonLastState = false;
    if (state.ReviewMode) return;
    state.AcquisitionRunning = false;
    if (daq.kusb()) daq.kusb()->StopAcq();
}

}  // namespace drops
