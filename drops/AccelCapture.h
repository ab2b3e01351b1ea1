#pragma once
// The numerical steps of an accelerometer drop capture, without the waits and the page:
// the conversion of a sample from volts to g with the daily flip correction, the
// statistics of the initial burst, the conversion of the record with its moving standard
// deviations and extremes, and the range check. The drop page and the trigger page run them
// around their captures; the converted record is then read (its pulse analyses and the noise
// checks of its zero period) by ReadAccelDrop (DropReading.h).
#include "calibdata/CalibState.h"
#include "drops/DropRecord.h"

namespace drops {

// The accelerometer correction that ComputeAccelFlipCalibration leaves in the state.
struct AccelCorrection {
    double InputOffsetAdj = 0;
    double InputSlopeAdj = 0;
    double C0 = 0, C1 = 0, C2 = 0, C3 = 0;

    static AccelCorrection From(const calibdata::CalibState& state) {
        return {state.InputOffsetAdj, state.InputSlopeAdj, state.AdjCoefficientC0,
                state.AdjCoefficientC1, state.AdjCoefficientC2, state.AdjCoefficientC3};
    }
    // One sample: the single widened to double, a = (v + offset) * slope, then the cubic
    // ((C3 a^3 + C2 a^2) + C1 a) + C0.
    double ToG(float volts) const {
        const double a = (static_cast<double>(volts) + InputOffsetAdj) * InputSlopeAdj;
        return ((C3 * (a * a * a) + C2 * (a * a)) + C1 * a) + C0;
    }
};

// Before an accelerometer capture: NoiseLimit kDropNoiseLimit (4.0 microns, DropReading.h),
// the trigger band from AccelSensitivity, the initial burst armed (its capture triggers at
// once), the trigger count and PulseNotFound cleared, no stop requested.
void PrepareAccelCapture(calibdata::CalibState& state, DropRecord& record);

// The initial burst's mean and standard deviation in volts over samples 10 to 3009 of
// CapturedVolts into InitialBurst(0) and (1); the trigger page keeps them rounded to six
// decimals. A record without those samples (SampleCount below 3009 or above 15000) leaves
// them unchanged and gives false.
bool InitialBurstStatistics(calibdata::CalibState& state, bool roundToSixDecimals);

// InitialBurst(2): 1.0 g when InitialBurst(0) is exactly 0, else its conversion to g.
// ErrArgs(1) becomes the text that tells what is wrong with the burst (empty when nothing):
// its acceleration more than 0.02 g from 1 g, its standard deviation above 0.005 V.
void InitialBurstAcceleration(calibdata::CalibState& state);

// Converts CapturedVolts(0 to SampleCount) to g into AccelerationG with the 25- and
// 100-sample moving standard deviations (running sums) and MinAcceleration and
// MaxAcceleration (both starting at 0). Indexes below 24 and 99 keep their deviations.
// False, with nothing changed, when SampleCount is outside 0 to 15000 (a failed capture);
// false too when the correction turns a sample into a value too large to square.
bool ConvertAccelRecord(calibdata::CalibState& state, DropRecord& record);

// Message 302 is prepared (GetErrorMessage) when the record's acceleration went below
// -4.9 g or above 4.9 g; true then. Nothing is shown here.
bool AccelRangeCheck(calibdata::CalibState& state);

}  // namespace drops
