/*
 * Each restored sensor reference trial is fitted again from its stored drop pairs. The slope and
 * standard error start as the trial's stored values and go in by reference; the fit's results
 * replace AdjFactor, Gain and StdErr, and the fitted r squared is dropped.
 */
#include "calibdata/InterimRefit.h"

#include "calibdata/CalibState.h"
#include "calibdata/Statistics.h"

#include <cstdint>
#include <span>

namespace calibdata {

void RefitSensorRefTrials(CalibState& s) {
    // Every trial is fitted over this many pairs: 4 load levels of 3 drops give 12.
    const int drops = s.NumberLoadLevels * s.NumberDropsPerLoadLevel;
    for (int i = 1; i <= s.RefTrials; ++i) {
        for (int j = s.NumberOfDeflectionSensors - 1; j >= 0; --j) {
            SensorRec& sensor = s.SensorData(j);
            TrialRec& t = sensor.RefTrial(i - 1);
            double slope = t.AdjFactor, rSquared = 0, stdErr = t.StdErr;
            RegressionThroughOrigin(std::span<const double>(&t.DropData(0), t.DropData.size()),
                                    std::span<const double>(&t.RefDropData(0), t.RefDropData.size()),
                                    static_cast<std::int16_t>(drops), slope, rSquared, stdErr);
            t.AdjFactor = slope;
            t.Gain = slope * sensor.InitialGain;
            t.StdErr = stdErr;
        }
    }
}

}  // namespace calibdata
