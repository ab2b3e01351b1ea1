/*
 * Turns each tick's remote-button voltage into a release event, remembering the pressed state
 * between ticks.
 */
#include "drops/RemoteButton.h"

#include "acquisition/frmDAQ.h"

namespace drops {

bool RemoteButtonReleased(bool& lastState, float volts) {
    const bool pressed = volts >= kRemoteButtonPressVolts;
    // A release is an unpressed tick right after a pressed one. Holding the button or leaving it
    // idle gives false.
    const bool released = !pressed && lastState;
    lastState = pressed;
    return released;
}

bool RemoteButton::Released(acq::frmDAQ& daq, calibdata::CalibState& state) {
    daq.OneConversion(state.RemoteButtonChannel, reading_);
    return RemoteButtonReleased(state.RemoteButtonLastState, reading_);
}

}  // namespace drops
