/*
 * Decides for each sample whether a board capture's software trigger fires, counting consecutive
 * qualifying samples in the record's TriggerCount.
 */
#include "drops/SoftwareTrigger.h"

#include "drops/AccelCapture.h"

namespace drops {

void SoftwareTrigger::CheckTrigger(float& value, bool& fired) {
    const std::int32_t procedure = state_.CurrentProcedure;
    if (procedure == calibdata::ProcedureCode::LoadCell) {
        const auto& c = state_.ReferenceLoadCellCalibrationCoefficients;
        const double v = value;
        // Fifth-order polynomial with no constant term: c0·v + c1·v² + c2·v³ + c3·v⁴ + c4·v⁵.
        const double load = c(0) * v + c(1) * (v * v) + c(2) * (v * v * v) + c(3) * (v * v * v * v) +
                            c(4) * (v * v * v * v * v);
        if (load > record_.TriggerLevel)
            ++record_.TriggerCount;
        else
            record_.TriggerCount = 0;
        // The 11th consecutive load above TriggerLevel fires. A load equal to the level resets the
        // count.
        fired = record_.TriggerCount >= 11;
        return;
    }
    if (procedure == calibdata::ProcedureCode::FlipCalibration || procedure == calibdata::ProcedureCode::Setup ||
        state_.FlipCaptureRunning || record_.InitialBurstCapture) {
        fired = true;
        return;
    }
    const double g = AccelCorrection::From(state_).ToG(value);
    if (record_.TriggerLower <= g && g <= record_.TriggerUpper) {
        record_.TriggerCount = 0;
        fired = false;
        return;
    }
    ++record_.TriggerCount;
    // A count above 10 means the 11th consecutive sample outside the band fires, as in the load
    // cell rule.
    fired = record_.TriggerCount > 10;
}

}  // namespace drops
