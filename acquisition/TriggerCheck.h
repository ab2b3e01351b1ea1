#pragma once

namespace acq {

// The per-sample software trigger of a board capture. The drop page implements it; the
// board hands it every sample (in volts, in the order of arrival) of the scanned buffers
// until it reports that the trigger fired. It keeps its own count of qualifying samples
// between calls. Without one, a capture triggers at its first scanned sample.

class TriggerCheck {
public:
    virtual ~TriggerCheck() = default;
    // Sets `fired` to true at the sample where the trigger condition holds.
    virtual void CheckTrigger(float& value, bool& fired) = 0;
};

}  // namespace acq
