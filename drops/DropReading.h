#pragma once
// The reading of an accelerometer drop: one function takes the converted record (its
// AccelerationG, StdDevShort, TriggerLevel and PulseNotFound) to the drop's value and its
// warnings. The live capture, the replay of a stored drop and the trigger sweep all read a
// drop through it.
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
//    peak or within the noise limit (4 microns) for small peaks. The record holds the drop
//    analysis's reading: a drop with a quiet lead-in keeps its value, results and arrays to
//    the bit.
//  - Doubtful: every other case in which at least one gives a peak. The record holds the
//    drop analysis's reading where it has one, else the plain one (results and arrays), and
//    ExcessNoise is set: the drop is marked as a noisy drop is, and the operator reviews it.
//  - Failed: neither gives a peak: PeakMetric = PeakEnglish = -1, ExcessNoise cleared.
#include "drops/DropRecord.h"

#include <cstdint>
#include <string>

namespace drops {

// One way of reading the drop.
struct Reading {
    bool taken = false;        // the analysis ran (a value-only read skips the plain one where it can)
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
    bool plainShown = false;  // the record holds the plain reading (the drop analysis gave none)
    double noiseLimit = 4.0;

    // Both gave a peak and the peaks agree.
    bool Agree() const;
    // The doubt is only the shown reading's own noisy zero period (both peaks agree): the
    // drop page tells it with the excess noise message, as for a drop read one way.
    bool NoiseOnly() const;
};

// Peaks that agree: within 1 % of the plain peak, or within noiseLimit microns.
bool PeaksAgree(double programMicrons, double plainMicrons, double noiseLimit);

enum class ReadingScope {
    ValueAndWarnings,  // both readings and their noise checks (every drop the operator sees)
    // The value alone, for the trigger sweep, which compares values and shows no warning:
    // the plain reading is taken only where the drop analysis gives no peak, which yields
    // the same value; no noise check. The verdict is then Sound or Failed.
    ValueOnly,
};

// Reads the converted record's first sampleCount + 1 samples. noiseLimit: NoiseLimit of the
// capture (microns of deflection in the zero period).
DropReading ReadAccelDrop(DropRecord& record, std::int32_t sampleCount, double noiseLimit,
                          ReadingScope scope = ReadingScope::ValueAndWarnings);

// The drop page's message for a doubtful drop (the caption of its message frame and the
// text), naming both readings in the page's units; not for a failed drop.
std::string DoubtfulDropTitle();
std::string DoubtfulDropText(const DropReading& reading, bool englishUnits);

}  // namespace drops
