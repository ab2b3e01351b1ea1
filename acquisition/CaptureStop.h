#pragma once
// Leaving a capture, and the press of the remote push button that the pages remember between
// two readings of it. The drop pages, the trigger page, the trial driver, the header's Main
// Menu button and the report page all leave a capture or forget a press the same way; the
// button's own rule (a press, its release) is drops/RemoteButton's.
#include <functional>

namespace calibdata { struct CalibState; }
namespace plat { class Timer; }

namespace acq {

class frmDAQ;

// The button's next reading starts afresh: a press seen before does not act as a release
// later (RemoteButtonLastState off).
void ForgetRemotePress(calibdata::CalibState& state);
// The button's next reading that finds it released acts at once, as after a press (a rejected
// drop makes the trial driver take the drop again so).
void RememberRemotePress(calibdata::CalibState& state);

// Leaving a capture (a drop rejected or abandoned, a test drop stopped, a page left, the Main
// Menu button during drops): the push-button timers of the pages that read the button off
// (`buttonTimersOff`), the press forgotten, and, with a board (not in review), the
// acquisition marked stopped and the board's capture stopped (`stopBoard`), in that order.
void StopCapture(calibdata::CalibState& state, const std::function<void()>& buttonTimersOff,
                 const std::function<void()>& stopBoard);
// The same for a page with one button timer, on the board of the acquisition front (none
// without a board).
void StopCapture(calibdata::CalibState& state, frmDAQ& daq, plat::Timer& buttonTimer);

}  // namespace acq
