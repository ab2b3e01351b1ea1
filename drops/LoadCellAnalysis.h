#pragma once
// The analysis of a reference load cell drop: every sample of CapturedVolts (divided by the
// daily shunt multiplier) to a total load with the reference load cell's polynomial
// (divided by 0.0044482 unless its units are exactly "pound-force"), the peak, the zero
// period 50 to 25 ms before the peak with its noise, the zeroed load, the start of the
// pulse, the rise time, the peaks in pound-force and kilonewtons and the load at the start
// of the pulse (lblZeroCalc). For a load cell drop the record's RelativeAccelerationG
// holds the corrected volts, Velocity the total load and Deflection the zeroed load.
//
// The rise time counts from where the pulse leaves its zero level: the backward search's
// 0.1 % point when it met one near where it stopped, else the sample where it stopped (then
// the first of four samples that do not fall), so that a search stopped early by noise never
// counts from sample 0.
//
// Message 303 is prepared (GetErrorMessage) when the peak total load exceeds 23500
// pound-force; the page shows message 103 when ExcessNoise is set.
//
// A failed analysis (SampleCount outside 0 to 15000, a peak outside the record, a zeroed
// load of 0 or not finite at the peak) leaves PeakEnglish = PeakMetric = -1; the drop page
// then shows message 270 as for an accelerometer drop.
#include "calibdata/CalibState.h"
#include "drops/DropRecord.h"
#include "drops/PulseAnalysis.h"

namespace drops {

// Before a load cell capture: TriggerLevel from ReferenceLoadCellSensitivity, NoiseLimit
// 80 pound-force, no stop requested.
void PrepareLoadCellCapture(calibdata::CalibState& state, DropRecord& record);

// The total load of one sample of v volts (already corrected by the shunt multiplier).
double LoadOfVolts(const calibdata::CalibState& state, double volts);

// The shunt multiplier is the measured shunt span over the stored one: the signal
// conditioner's gain drift since the load cell was calibrated. The live volts carry the
// same drift, so they are divided by it. The analysis of a live drop takes
// ShuntCalibrationMultiplier; a replayed drop takes the multiplier stored with it. The
// record keeps the multiplier used (ShuntMultiplier), which its drop file stores. A
// multiplier that is not a positive number fails the analysis.
AnalysisResult LoadCellAnalysis(calibdata::CalibState& state, DropRecord& record);
AnalysisResult LoadCellAnalysis(calibdata::CalibState& state, DropRecord& record, double shuntMultiplier);

}  // namespace drops
