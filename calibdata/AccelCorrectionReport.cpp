/*
 * Computes the accelerometer flip correction and, when it cannot be computed, tells the operator
 * so in an OK-only message box with the error icon.
 */
#include "calibdata/AccelCorrectionReport.h"

#include "platform/Seams.h"

namespace calibdata {

void ReportAccelCorrectionFailure() { plat::MsgBox(kAccelCorrectionFailedText, plat::vbOKOnly + plat::vbCritical); }

bool ComputeAccelCorrectionOrReport(pages::AccelCheck& accel) {
    if (accel.ComputeAccelFlipCalibration()) return true;
    ReportAccelCorrectionFailure();
    return false;
}

}  // namespace calibdata
