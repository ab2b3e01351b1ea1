#pragma once
// The reference trials' gains of a state, as the reference statistics and review tests set
// them: gains[s][t] is the gain of trial t of sensor s; the counts follow the table, every
// initial gain is 1 and the serials are the prefix and the sensor's number from 1.
#include "calibdata/CalibState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skmtest {

inline void SetRefTrialGains(calibdata::CalibState& state, const std::vector<std::vector<double>>& gains,
                             const std::string& serialPrefix) {
    state.NumberOfDeflectionSensors = static_cast<std::int16_t>(gains.size());
    state.RefTrials = static_cast<std::int16_t>(gains.front().size());
    for (std::size_t s = 0; s < gains.size(); ++s) {
        calibdata::SensorRec& sensor = state.SensorData(s);
        sensor.Serial = serialPrefix + std::to_string(s + 1);
        sensor.InitialGain = 1;
        for (std::size_t t = 0; t < gains[s].size(); ++t) sensor.RefTrial(t).Gain = gains[s][t];
    }
}

}  // namespace skmtest
