#pragma once
// The calibration's shared state: the counters, flags and records that the pages share.
// One object per run (tests build a fresh one) and passed by reference to the routines
// that read or change it.

#include <cstdint>

struct CalibState {
    // Deflection sensors of the FWD (6 to 12); 7 at start-up. Set by the PDDX reader.
    int16_t NumberOfDeflectionSensors = 7;
    // Calibration records ("Device Calibration_" sections) of the last PDDX file read
    // that gave a count.
    int16_t NumberCalibrations = 0;
    // Load cell reference trials held (0 to 4).
    int16_t LoadCellRefTrials = 0;
};
