/*
 * Decides which step follows a counted trial from the procedure, the number of trials counted and
 * the stored trial gains. It also builds the reject question. The result is a StatusDecision for
 * the caller to apply; the state is only read here.
 */
#include "relative/FieldSequence.h"

#include "calibdata/CalibState.h"
#include "platform/LineEnd.h"
#include "relative/FieldAnalysis.h"

#include <cmath>

namespace relative {

// The default step is another trial. For monthly: with no trial counted it asks for acceptance;
// after one trial, no flags means finished; after two, a sensor whose gains differ keeps the
// current step with ask252, otherwise it goes to final results. For replacement: after two trials
// it finishes when the sensor's two gains agree; after three or four, when replacementStdDev is
// below kFieldTrialDifferenceLimit.
StatusDecision RelativeCalibrationStatusFor(const calibdata::CalibState& state, int toleranceFlags, int rangeFlags,
                                            int replacedSensor, double replacementStdDev) {
    StatusDecision d;
    const int t = state.RelTrials;
    const bool monthly = state.CurrentProcedure != calibdata::ProcedureCode::ReplaceSensorRelative;
    const std::int32_t again =
        monthly ? calibdata::StepCode::MonthlyFurtherTrial : calibdata::StepCode::ReplaceFurtherTrial;
    const int n = std::min<int>(state.NumberOfDeflectionSensors, calibdata::CalibLimits::MaxSensors);
    // Compares the gains of records 0 and 1 for a 1-based sensor; a difference equal to the limit
    // already counts as differing. It is called only once two trials are counted.
    auto differs = [&state](int sensor) {
        const calibdata::SensorRec& r = state.SensorData(sensor - 1);
        return std::abs(r.RelTrial(0).Gain - r.RelTrial(1).Gain) >= kFieldTrialDifferenceLimit;
    };
    d.step = again;
    if (monthly) {
        if (t == 0) {
            d.acceptCaption = true;
        } else if (t == 1) {
            if (toleranceFlags == 0 && rangeFlags == 0) d.step = calibdata::StepCode::MonthlyFinished;
        } else if (t == 2) {
            d.step = calibdata::StepCode::MonthlyFinalResults;
            for (int i = 1; i <= n; ++i)
                if (differs(i)) {
                    d.ask252 = true;
                    d.step = state.CurrentProcStep;
                    break;
                }
        }
    } else {
        const int s = replacedSensor;
        if (t == 0) {
            d.acceptCaption = true;
        } else if (t == 2) {
            if (s >= 1 && s <= n && !differs(s)) d.step = calibdata::StepCode::ReplaceFinalResults;
        } else if (t == 3 || t == 4) {
            if (replacementStdDev < kFieldTrialDifferenceLimit) d.step = calibdata::StepCode::ReplaceFinalResults;
        }
    }
    // A fifth trial has no place in the records.
    if (d.step == again && t >= calibdata::CalibLimits::MaxTrials) {
        // Reached only when another trial is wanted and MaxTrials are already counted, so the
        // procedure ends instead of asking for one more.
        d.fifthTrialEnd = true;
        d.step = monthly ? calibdata::StepCode::MonthlyFinished : calibdata::StepCode::ReplaceFinished;
    }
    return d;
}

std::string RejectQuestion(bool replace) {
    return std::string("Do you want to repeat the ") + (replace ? "replace sensor" : "monthly relative calibration") +
           " trial?" + plat::kCrLf + plat::kCrLf + "Clicking on YES or NO will cause the trial data to be lost!" +
           plat::kCrLf + "Clicking NO will take you to the Main Menu.";
}

}  // namespace relative
