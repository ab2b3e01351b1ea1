/*
 * Checks the trial counts, load levels, drops and sensors in the calibration state against
 * CalibLimits, in a fixed order, and returns the first refusal as text for the operator. The trial
 * count is that of load cell trials or of sensor trials, chosen by the current procedure.
 */
#include "calibdata/TrialLimits.h"

#include "calibdata/CalibState.h"

namespace calibdata {

std::optional<std::string> ReferenceTrialRefusal(const CalibState& s, bool resuming) {
    const bool loadCell = s.CurrentProcedure == ProcedureCode::LoadCell;
    const int count = loadCell ? s.LoadCellRefTrials : s.RefTrials;
    // Resuming reopens the last recorded trial, so the count must be at least 1 and within the
    // limit. Beginning adds one, so the count must still be under the limit.
    if (resuming) {
        if (count < 1 || count > CalibLimits::MaxTrials)
            return "The unaccepted trial cannot be resumed: the calibration records " + std::to_string(count) +
                   " trials of its kind.";
    } else if (count >= CalibLimits::MaxTrials) {
        return std::string("At most 4 trials of a kind are kept: delete a trial on the results page before "
                           "starting another.");
    }
    if (s.NumberLoadLevels > CalibLimits::MaxLoadLevels)
        return "The trial has " + std::to_string(s.NumberLoadLevels) + " load levels: at most " +
               std::to_string(CalibLimits::MaxLoadLevels) + " are kept.";
    const int drops = s.NumberLoadLevels * s.NumberDropsPerLoadLevel;
    if (drops > CalibLimits::MaxReferenceDrops)
        return "The trial has " + std::to_string(drops) + " drops: at most " +
               std::to_string(CalibLimits::MaxReferenceDrops) + " are kept.";
    // The sensor count is checked only for a sensor trial.
    if (!loadCell && s.NumberOfDeflectionSensors > CalibLimits::MaxSensors)
        return "The FWD has " + std::to_string(s.NumberOfDeflectionSensors) + " deflection sensors: at most " +
               std::to_string(CalibLimits::MaxSensors) + " are kept.";
    return std::nullopt;
}

}  // namespace calibdata
