#pragma once
// The restored sensor reference trials fitted again from their drops. Internal to calibdata.

namespace calibdata {

struct CalibState;

// The file keeps no standard error of a sensor trial, and its factors and gains are those of
// the drops: every sensor reference trial (1 to RefTrials, each sensor from the last) is
// fitted through the origin over its NumberLoadLevels x NumberDropsPerLoadLevel drop pairs,
// the FWD readings as x and the reference peaks as y; the slope becomes its AdjFactor, the
// slope times the sensor's InitialGain its Gain, the standard error its StdErr.
void RefitSensorRefTrials(CalibState& state);

}  // namespace calibdata
