#pragma once
// The remote push button of the trial driver, the drop page and the trigger page, without
// their widgets. How a page forgets a press or leaves a capture is acquisition/CaptureStop.
//
// The button is wired to an analog input that a page's timer reads on every tick. A reading
// of 1.0 V or more is a press; the tick that reads it released after a press is the release,
// and the release acts as the page's next action. The tick remembers the state it read before
// the page acts: the action may itself set what is remembered (a rejected drop remembers a
// press, so that the trial driver's next tick takes the drop again at once; a nested capture's
// own button tick may have seen a press), and that must stand, not be overwritten afterwards
// by the reading taken before the action.
#include "calibdata/CalibState.h"

namespace acq { class frmDAQ; }

namespace drops {

inline constexpr float kRemoteButtonPressVolts = 1.0f;

// One tick: `lastState` becomes whether the button is pressed now (volts >= 1.0); true when
// this tick is the release after a press.
bool RemoteButtonReleased(bool& lastState, float volts);

// A page's button: one reading of RemoteButtonChannel per tick. A reading that cannot be
// taken (a capture running, no source) keeps the last one, so that a lost reading neither
// invents a press nor a release.
class RemoteButton {
public:
    // Reads the button and remembers its state in RemoteButtonLastState; true on a release.
    bool Released(acq::frmDAQ& daq, calibdata::CalibState& state);

private:
    float reading_ = 0;
};

}  // namespace drops
