#pragma once
// The pulse analysis of an accelerometer drop (RegressionIntegration): finds the load
// pulse in AccelerationG with the trigger band TriggerLevel, fixes the zero level of
// acceleration before it, integrates twice to velocity and deflection (trapezoids,
// outwards from the start of the pulse), removes the drift of the double integration with
// a fit after the pulse and one before it, and measures the peak deflection, the start of
// the rising edge and the rise time. It reads AccelerationG, StdDevShort, TriggerLevel and
// PulseNotFound of the record and the record's last sample index; it writes the other
// arrays and results of the record and shows nothing.
//
// An attempt measures its pulse when its peak is above 0 and before the last sample of its
// window (a deflection still rising there belongs to something the window cut off) and the
// rise starts from the rest at the fulcrum (no disturbance or earlier pulse lies between).
// The first attempt that measures a peak of 50 microns or more is the result. Otherwise
// the search goes on over the record, pulse by pulse, each one searched for after the rest
// (10 ms as still as the record's rest) that follows the one before, so that a pulse is
// never measured again from inside itself and the attempts end with the record; a small
// pulse, a burst or a train of them before the drop is passed over. Without a pulse of 50
// microns the largest small pulse that ended inside its window is the result, and without
// one the analysis fails; it fails too when a later pulse cannot be judged (it might be the
// drop). A pulse no larger than one before it is passed over without being measured in full.
//
// A pulse that the trigger band catches only in its middle is measured from its own foot:
// where it leaves the rest just before it (a stretch of 10 ms as still as the record's rest),
// so that a step of the zero level or a vibration burst further back never moves the
// fulcrum; nor does a step just before a fulcrum that lies on a level of its own. A pulse
// with no such rest within 60 ms before it (too near the record's start, or inside a
// disturbance) cannot be judged and fails.
//
// A failure (no pulse, no pulse measured, an index that falls outside the record, a zero
// divisor or a value that is not finite) ends the analysis at once with PeakMetric =
// PeakEnglish = -1; what was written so far stays. The caller shows message 270 when it
// must.
#include "drops/DropRecord.h"

#include <cstdint>
#include <optional>

namespace drops {

enum class AnalysisResult { Done, Failed };

// The sample interval of the integrations: 1/15000 s in single precision, used as a double.
inline constexpr double kSampleInterval = static_cast<double>(1.0f / 15000.0f);
// Milliseconds per sample, for the rise times: 1/15 ms in double precision.
inline constexpr double kMillisecondsPerSample = 0.06666666666666667;

AnalysisResult RegressionIntegration(DropRecord& record, std::int32_t sampleCount);

// The measuring steps of one attempt on the Deflection the integrations left: the first
// sample above 0.5 micron from FulcrumIndex up to PeakSearchEnd becomes PeakSearchStart,
// the peak of PeakSearchStart to PeakSearchEnd, the walk back from the peak to the foot
// of the rise and forward to the steady rise (PulseStartIndex), RiseTime and the zero
// check. A failure as for the whole analysis.
AnalysisResult MeasurePulse(DropRecord& record, std::int32_t sampleCount);

// The band search of one attempt: windows of 151 samples centred 75 apart, the first one
// centred 75 samples after searchFrom, until one holds 11 consecutive samples outside the
// trigger band; `centre` is then its centre, else (no window up to the record's end holds
// one) it is left empty. It leaves FulcrumIndex at the last window's centre. Fails when a
// window falls outside the record.
AnalysisResult SearchPulse(DropRecord& record, std::int32_t sampleCount, std::int32_t searchFrom,
                           std::optional<std::int32_t>& centre);

// The steps of one attempt once FulcrumIndex, PeakSearchStart and PeakSearchEnd are set:
// the zero level (the mean acceleration from zeroStart to the fulcrum), the integrations,
// the two fits after the pulse and the one before it, which integrate again with their
// corrections, and MeasurePulse. A failure as for the whole analysis.
AnalysisResult IntegrateAndMeasure(DropRecord& record, std::int32_t sampleCount, std::int32_t zeroStart);

}  // namespace drops
