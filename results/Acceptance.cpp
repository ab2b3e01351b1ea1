#include "results/Acceptance.h"

#include "platform/Format.h"

#include <algorithm>

namespace results {

double RoundGain8(double value) { return plat::Val(plat::Format(value, "0.00000000")); }

void AcceptLoadCellState(calibdata::CalibState& s, double finalLoadCellGain, const plat::DateTime& today) {
    if (s.SensorRelCalComplete) {
        s.CurrentProcedure = calibdata::ProcedureCode::Results;
    } else {
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.CurrentProcStep = calibdata::StepCode::SensorRefStarted;
    }
    s.LoadCellCalComplete = true;
    s.LoadCell.NewGain = RoundGain8(finalLoadCellGain);
    s.LoadCellAcceptedDate = {today.year, today.month, today.day, 0, 0, 0};
}

void AcceptSensorsState(calibdata::CalibState& s, const plat::DateTime& today) {
    s.SensorRelCalComplete = true;
    const int n = std::clamp<int>(s.NumberOfDeflectionSensors, 1, calibdata::CalibLimits::MaxSensors);
    std::string gains;
    for (int i = 0; i < n; ++i) {
        calibdata::SensorRec& sensor = s.SensorData(i);
        sensor.FinalGain = RoundGain8(sensor.FinalGain);
        if (i) gains += ", ";
        gains += plat::Format(sensor.FinalGain, "0.00000000");
    }
    s.NewSensorCalibrationCenterDate = plat::Format(today, "dd-mmm-yyyy");
    s.NewSensorCalibrationCenterGain = gains;
}

}  // namespace results
