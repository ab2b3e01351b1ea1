#pragma once
// The program's wait for a captured block, through the acquisition front's shared wait: the event loop runs (the board's buffers, the
// simulator's playback, the Main Menu button) until the block is in, StopRequested is set
// or the capture failed, waking at least every few milliseconds without spinning.
#include "drops/DropCapture.h"

namespace drops {

WaitResult WaitOnEventLoop(acq::frmDAQ& daq, const calibdata::CalibState& state, double timeLimitSeconds);

}  // namespace drops
