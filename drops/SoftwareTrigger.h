#pragma once
// The software trigger of every board capture (CheckTrigger). The board hands it each
// examined sample in volts, in order, until it fires. Three rules, in this order:
//  1. Load cell trial (procedure 5): the reference load cell's polynomial of the raw volts
//     (no shunt multiplier, in the load cell's own units) strictly above TriggerLevel
//     counts, anything else resets the count; fires at the 11th consecutive sample.
//  2. Immediate: procedures 1 and 3, a capture of the daily flip calibration
//     (FlipCaptureRunning) and the initial burst (InitialBurstCapture) fire at once.
//  3. Accelerometer: a sample converted to g inside TriggerLower to TriggerUpper (bounds
//     included) resets the count, any other counts; fires when the count exceeds 10.
// It reads the state and the record at every sample (no copies, no allocation) and
// changes nothing but TriggerCount.
#include "acquisition/TriggerCheck.h"
#include "calibdata/CalibState.h"
#include "drops/DropRecord.h"

namespace drops {

class SoftwareTrigger : public acq::TriggerCheck {
public:
    SoftwareTrigger(const calibdata::CalibState& state, DropRecord& record) : state_(state), record_(record) {}
    void CheckTrigger(float& value, bool& fired) override;

private:
    const calibdata::CalibState& state_;
    DropRecord& record_;
};

}  // namespace drops
