#pragma once
// The plain pulse analysis: the second reading of every accelerometer drop (DropReading.h).
// Attempts while the peak is below 50 microns, each searching on from the window in which
// the one before detected its pulse, with the fulcrum at the look-back for a quiet, rising
// sample and the zero level over the 76 samples before it. It has neither the drop
// analysis's foot search (for a pulse the band catches only in its middle) nor its search
// past the pulses before the drop, so that it reads a drop by the simplest rule and the
// two readings of a drop fail in different ways. A search that finds no pulse fails the
// analysis, so a record without a pulse of 50 microns or more gives no plain reading.
//
// The band search, the integrations with the fits and the measuring steps are the drop
// analysis's own (PulseAnalysis.h), so that where both place the fulcrum alike their
// results are equal to the bit. It reads and writes the same parts of the record as
// RegressionIntegration; a failure leaves PeakMetric = PeakEnglish = -1.
#include "drops/DropRecord.h"
#include "drops/PulseAnalysis.h"

#include <cstdint>

namespace drops {

AnalysisResult PlainRegressionIntegration(DropRecord& record, std::int32_t sampleCount);

}  // namespace drops
