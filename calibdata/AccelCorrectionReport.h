#pragma once
// What a caller of ComputeAccelFlipCalibration tells the operator when the accelerometer
// correction cannot be computed, and the one call that computes it or tells.
#include "calibdata/PageServices.h"

namespace calibdata {

inline constexpr const char* kAccelCorrectionFailedText =
    "The accelerometer correction cannot be computed from the certificate values (the certificate cubic gives the "
    "same value at its +1 g and -1 g outputs). Check the reference accelerometer in the center configuration.";

// The message in a message box with the error icon and OK.
void ReportAccelCorrectionFailure();

// Runs accel.ComputeAccelFlipCalibration(); when it fails, reports it. Whether it succeeded:
// a caller starts no accelerometer capture without it.
bool ComputeAccelCorrectionOrReport(pages::AccelCheck& accel);

}  // namespace calibdata
