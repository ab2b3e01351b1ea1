#pragma once
// The reading of an accelerometer drop: one function takes the converted record (its
// AccelerationG, StdDevShort, TriggerLevel and PulseNotFound) to the drop's value and its
// warnings. The live capture, the replay of a stored drop and the trigger sweep all read a
// drop through it, and nothing else analyses an accelerometer drop or checks its zero period.
//
// Every drop is read twice from the same record: by the drop analysis (RegressionIntegration:
// the look-back to the pulse's own foot, the search past small pulses before the drop) and
// by the plain analysis (PlainRegressionIntegration: its attempts and its fulcrum), each
// followed by the noise check of its zero period. The drop analysis works on the record
// itself, exactly as it would alone; the plain one on a copy of the record's input, so that
// neither disturbs the other. Each way of reading has been shown records that it reads
// wrong where the other reads right; where both read the same peak from a quiet zero period
// the value is safe, and nowhere else:
//  - Sound: both give a peak without excess noise, and they agree within 1 % of the plain
//    peak or within the noise limit (4 microns) for small peaks. The record holds the plain
//    reading: its value, results and arrays, to the bit as the plain analysis alone leaves
//    them. A value without a warning is thus always the plain analysis's own, confirmed by
//    the drop analysis (which can read a movement of the rest just before the drop as part
//    of it, within the agreement limit).
//  - Doubtful: every other case in which at least one gives a peak. The record holds the
//    drop analysis's reading where it has one, else the plain one (results and arrays), and
//    ExcessNoise is set: the drop is marked as a noisy drop is, and the operator reviews it
//    with both readings in view.
//  - Failed: neither gives a peak: PeakMetric = PeakEnglish = -1, ExcessNoise cleared; the
//    rest of the record is what the drop analysis left.
// PulseNotFound stays the drop analysis's in every case (the trigger sweep carries it from
// level to level).
#include "drops/DropRecord.h"

#include <cstdint>
#include <string>

namespace drops {

// The noise limit of every accelerometer drop: microns of deflection in its zero period.
inline constexpr double kDropNoiseLimit = 4.0;

// One way of reading the drop.
struct Reading {
    bool taken = false;        // the analysis ran (not for a record of an impossible length)
    bool measured = false;     // it gave a peak
    double peakMetric = -1;    // microns (-1: none)
    double peakEnglish = -1;   // mils (-1: none)
    bool excessNoise = false;  // its zero period is noisier than the noise limit
};

enum class DropVerdict { Sound, Doubtful, Failed };

struct DropReading {
    Reading program;  // the drop analysis: look-back, search past small pulses
    Reading plain;    // the plain analysis
    DropVerdict verdict = DropVerdict::Failed;
    // The record holds the plain reading: a sound drop, or a doubtful one to which the drop
    // analysis gave no peak.
    bool plainShown = false;
    double noiseLimit = kDropNoiseLimit;

    // Both gave a peak and the peaks agree.
    bool Agree() const;
    // The doubt is only the shown reading's own noisy zero period (both peaks agree): the
    // drop page tells it with the excess noise message, as for a drop read one way.
    bool NoiseOnly() const;
};

// Peaks that agree: within 1 % of the plain peak, or within noiseLimit microns.
bool PeaksAgree(double programMicrons, double plainMicrons, double noiseLimit);

// Reads the converted record's first sampleCount + 1 samples. noiseLimit: NoiseLimit of the
// capture (microns of deflection in the zero period).
DropReading ReadAccelDrop(DropRecord& record, std::int32_t sampleCount, double noiseLimit);

// The noise check of one reading: the zero period of the drop, FulcrumIndex - 375 (25 ms, cut
// at 0) to FulcrumIndex, into NoiseWindowStart and NoiseWindowEnd (FulcrumViewMargin 25);
// ExcessNoise when the peak-to-peak deflection there exceeds noiseLimit (exactly the limit is
// no excess). A window past the record's sampleCount + 1 samples holds no noise.
void ZeroPeriodNoiseCheck(DropRecord& record, std::int32_t sampleCount, double noiseLimit);

// The drop page's message for a doubtful drop (the caption of its message frame and the
// text), naming both readings in the page's units; not for a failed drop.
// The advice closes with what the page offers: the drop page rejects a drop, the trigger page
// repeats its test drop with ReStart.
enum class DoubtAdvice { RejectDrop, RepeatDrop };
std::string DoubtfulDropTitle();
std::string DoubtfulDropText(const DropReading& reading, bool englishUnits,
                             DoubtAdvice advice = DoubtAdvice::RejectDrop);

}  // namespace drops
