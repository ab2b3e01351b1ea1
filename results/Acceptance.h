#pragma once
// What the acceptances of the results page change in the shared state, before their
// output is written (results/OutputFolder.h).
#include "calibdata/CalibState.h"
#include "platform/DateTime.h"

namespace results {

// A value as "0.00000000" reads it back: rounded to 8 decimal places.
double RoundGain8(double value);

// The load cell: LoadCellCalComplete, LoadCell.NewGain = the final gain rounded to 8
// places, the day of the acceptance, and the procedure: 10 when the sensors are accepted,
// else 4 at step 40.
void AcceptLoadCellState(calibdata::CalibState& state, double finalLoadCellGain, const plat::DateTime& today);

// The relative calibration: SensorRelCalComplete, every sensor's FinalGain rounded to 8
// places (sensor 1 always), and the acceptance's date and gains that the interim file
// keeps (NewSensorCalibrationCenterDate/Gain).
void AcceptSensorsState(calibdata::CalibState& state, const plat::DateTime& today);

}  // namespace results
