#pragma once
// The record types of a calibration: trials of the load cell and of the deflection
// sensors, the sensors and the load cell themselves, trial statistics and the readings
// of the daily flip calibration of the reference accelerometer.
//
// Units: deflections in mils with EnglishUnits and in microns otherwise; loads in
// pound-force or kilo-Newtons in the same way. Every array is indexed from 0; trial k
// as file keys and messages number it is element k - 1.
#include "calibdata/CheckedArray.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <string>

namespace calibdata {

// One reference trial of a deflection sensor, or one load cell trial. A trial uses
// indexes 0 to NumberLoadLevels * NumberDropsPerLoadLevel - 1 of the drop arrays.
struct TrialRec {
    // Reference peak of each drop (reference load cell load or reference accelerometer
    // deflection), in drop order; paired by index with DropData.
    CheckedArray<double, 0, 40, "RefDropData"> RefDropData;
    // The FWD's own reading of the same drop (load cell load or sensor deflection).
    CheckedArray<double, 0, 40, "DropData"> DropData;
    double AdjFactor = 0;  // slope of the regression through the origin of RefDropData on DropData
    double StdErr = 0;     // standard error of that slope
    double Gain = 0;       // new gain from this trial (sensor: AdjFactor * InitialGain)
    std::int16_t Position = 0;  // stand position of the sensor in the trial
    // Mean and standard deviation per load level (drop height).
    CheckedArray<double, 0, 4, "HeightMean"> HeightMean;
    CheckedArray<double, 0, 4, "HeightStdDev"> HeightStdDev;

    bool operator==(const TrialRec&) const = default;
};

// One relative trial of a deflection sensor.
struct RelTrialRec {
    // Deflection of each drop (the center relative trial uses the first 40: 8 sets of 5; a
    // field trial of N sensors 5N, up to 60). The interim file keeps the first 40.
    CheckedArray<double, 0, 59, "DropData"> DropData;
    double AdjFactor = 0;       // means ratio of the sensor in the trial
    double Gain = 0;            // relative trial gain
    std::int16_t Position = 0;  // stand position of the sensor in the trial
    double Average = 0;         // mean of the sensor's readings in the trial
    double StdDev = 0;          // their standard deviation

    bool operator==(const RelTrialRec&) const = default;
};

// One deflection sensor.
struct SensorRec {
    std::string Serial;       // sensor serial number
    double InitialGain = 0;   // gain the FWD had when it came ("SensorCalibrationCenterGain")
    double InterimGain = 0;   // reference calibration result: mean of the reference trial gains
    double FinalGain = 0;     // center relative calibration result: mean of the relative trial gains
    CheckedArray<TrialRec, 0, 3, "RefTrial"> RefTrial;
    CheckedArray<RelTrialRec, 0, 3, "RelTrial"> RelTrial;
    plat::DateTime CalibrationCenterDate;  // the sensor's calibration at a center

    bool operator==(const SensorRec&) const = default;
};

// The FWD's load cell.
struct LoadCellRec {
    std::string Serial;      // "LoadCellSerialNumber" of the FWD configuration
    double InitialGain = 0;  // "LoadCellCalibrationCenterGain" of the FWD configuration
    double NewGain = 0;      // the accepted new gain; 0 until the calibration is accepted
    CheckedArray<TrialRec, 0, 3, "Trial"> Trial;
    // "LoadCellCalibrationCenterDate" of the FWD configuration; the acceptance date once
    // a restored calibration holds an accepted load cell.
    plat::DateTime CalibrationCenterDate;

    bool operator==(const LoadCellRec&) const = default;
};

// Statistics over the sensors of one reference trial, or of the whole reference calibration.
struct TrialStatsRec {
    double Avg = 0;     // mean of the sensors' gains
    double StdDev = 0;  // their standard deviation
    double Change = 0;  // relative change of Avg against the mean initial gain, as a fraction

    bool operator==(const TrialStatsRec&) const = default;
};

// Statistics of one relative trial.
struct RelTrialStatsRec {
    // Mean and standard deviation of each set of drops (8 sets are used and saved).
    CheckedArray<double, 0, 9, "SetAvg"> SetAvg;
    CheckedArray<double, 0, 9, "SetStdDev"> SetStdDev;
    double Avg = 0;       // the trial's overall mean
    double StdDev = 0;    // its standard deviation
    double ChiSq = 0;     // its chi-square value
    double SSSet = 0;     // sum of squares between sets
    double SSSensor = 0;  // sum of squares between sensors
    double SSTotal = 0;   // total sum of squares
    double StdError = 0;  // square root of the mean square error

    bool operator==(const RelTrialStatsRec&) const = default;
};

// One accepted reading of the daily flip calibration.
struct FlipReadingRec {
    plat::DateTime Time;  // when the reading was accepted
    double Avg = 0;       // mean of the accepted block, volts
    double StdDev = 0;    // standard deviation of that block, volts

    bool operator==(const FlipReadingRec&) const = default;
};

}  // namespace calibdata
