#pragma once
// The reference accelerometer's daily validity and correction (the accelerometer routines
// the pages ask through pages::AccelCheck): the age of the daily flip calibration, the
// temperature now against the temperature then, and the correction coefficients that turn
// today's accelerometer voltages into g with the certificate's calibration cubic.
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"

namespace acq { class frmDAQ; }

namespace setup {

class AccelCalibration : public calibdata::pages::AccelCheck {
public:
    // `daq` takes the temperature reading while a board is in use (not in review mode).
    AccelCalibration(calibdata::CalibState& state, acq::frmDAQ& daq) : state_(state), daq_(daq) {}

    // At most 480 minutes old and within 5 degrees Celsius of the daily calibration's
    // temperature (a daily temperature counts as Fahrenheit only when its unit is exactly
    // "Fahrenheit"). Both readings are always taken.
    bool IsAccelDailyCalValid() override;
    // The twelve correction results, each stored as soon as its step is done. False when a
    // step would divide by zero or give a value that is not finite (the certificate cubic
    // gives the same value at its +1 g and -1 g outputs): the later results then keep their
    // values.
    [[nodiscard]] bool ComputeAccelFlipCalibration() override;

    // Minutes from the daily calibration (its date's day and its time's time of day) to now.
    double MinutesSinceAccelDailyCal() const;
    // The temperature now in degrees Celsius: with a board one reading of TempChannel
    // (10 mV per degree; no reading counts as 0); in review mode the daily temperature
    // (converted from Fahrenheit unless its unit is exactly "Celsius") give or take a
    // random tenth of a degree.
    void ReadTemperature(float& celsius);

private:
    calibdata::CalibState& state_;
    acq::frmDAQ& daq_;
};

}  // namespace setup
