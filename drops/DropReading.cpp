/*
 * Reads an accelerometer drop in two ways and settles which reading the record keeps.
 * ReadAccelDrop first saves what the analyses read besides the samples. It then runs
 * RegressionIntegration on the record itself and PlainRegressionIntegration on a thread-local copy
 * set up from that saved state, each followed by ZeroPeriodNoiseCheck. outcome condenses each run
 * into a Reading, and the verdict decides whether the copy's results and arrays are copied back.
 * DoubtfulDropText names both readings through peakText.
 */
#include "drops/DropReading.h"

#include "drops/PlainPulseAnalysis.h"
#include "drops/PulseAnalysis.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace drops {

namespace {

using plat::kCrLf;

// ZeroPeriodNoiseCheck takes its window as this many samples before the fulcrum.
constexpr std::int32_t kZeroPeriod = 375;  // 25 ms

// The results of an analysis and of its noise check: what the record's reader sees besides
// the four arrays.
void copyResults(const DropRecord& from, DropRecord& to) {
    // PulseNotFound is not copied, so the record keeps the drop analysis's flag whichever reading
    // it shows.
    to.FulcrumIndex = from.FulcrumIndex;
    to.PeakSearchStart = from.PeakSearchStart;
    to.PeakIndex = from.PeakIndex;
    to.PulseStartIndex = from.PulseStartIndex;
    to.RiseTime = from.RiseTime;
    to.PeakEnglish = from.PeakEnglish;
    to.PeakMetric = from.PeakMetric;
    to.ZeroLevel = from.ZeroLevel;
    to.InitialZeroLevel = from.InitialZeroLevel;
    to.VelocityOffsetPost = from.VelocityOffsetPost;
    to.VelocityOffsetPre = from.VelocityOffsetPre;
    to.PeakSearchEnd = from.PeakSearchEnd;
    to.VelocityFulcrum = from.VelocityFulcrum;
    to.DeflectionFulcrum = from.DeflectionFulcrum;
    to.ZeroCalc = from.ZeroCalc;
    to.ZeroCalcCaption(0) = from.ZeroCalcCaption(0);
    to.ZeroCalcCaption(1) = from.ZeroCalcCaption(1);
    to.NoiseWindowStart = from.NoiseWindowStart;
    to.NoiseWindowEnd = from.NoiseWindowEnd;
    to.FulcrumViewMargin = from.FulcrumViewMargin;
    to.ExcessNoise = from.ExcessNoise;
}

template <typename Array>
void copySamples(const Array& from, Array& to, std::int32_t last) {
    // Copies indices 0 to last, that is last + 1 values; callers pass only a sampleCount already
    // checked against kLastSampleIndex.
    std::copy_n(&from(0), last + 1, &to(0));
}

// The plain reading's record: a copy of the input, held for the thread (a record is large,
// and the trigger sweep reads one drop a hundred times).
DropRecord& plainRecord() {
    // The record is allocated once per thread on first use; every later call on that thread
    // overwrites the same record.
    thread_local std::unique_ptr<DropRecord> record;
    if (!record) record = std::make_unique<DropRecord>();
    return *record;
}

// What the analyses read from the record besides its samples, and the samples they leave
// unwritten (index 0 and the last of Velocity and Deflection), as the record held them
// before either reading: the plain reading starts from where the drop analysis started.
struct Before {
    // These values are taken before RegressionIntegration writes to the record, so the plain copy
    // starts from the state the drop analysis started from.
    double triggerLevel, peakEnglish, velocityFirst, velocityLast, deflectionFirst, deflectionLast;
    std::int32_t peakIndex;
    bool pulseNotFound;
};

Reading outcome(const DropRecord& r, AnalysisResult result) {
    Reading reading;
    reading.taken = true;
    // A run counts as measured only if it returned Done and both peaks are at least 0; Done with
    // PeakMetric -1 is not measured, and its peaks are reported as -1.
    reading.measured = result == AnalysisResult::Done && r.PeakMetric >= 0 && r.PeakEnglish >= 0;
    reading.peakMetric = reading.measured ? r.PeakMetric : -1;
    reading.peakEnglish = reading.measured ? r.PeakEnglish : -1;
    reading.excessNoise = reading.measured && r.ExcessNoise;
    return reading;
}

std::string peakText(const Reading& r, bool englishUnits) {
    if (!r.measured) return "no peak found (the analysis failed)";
    std::string text = englishUnits ? plat::FormatDifference(r.peakEnglish, "0.000") + " mils"
                                    : plat::FormatDifference(r.peakMetric, "0.0") + " microns";
    if (r.excessNoise) text += ", excess noise in the zero array";
    return text;
}

}  // namespace

bool PeaksAgree(double programMicrons, double plainMicrons, double noiseLimit) {
    // The tolerance is the larger of 1 % of the plain peak and the noise limit. Plain 500 against
    // program 504 gives a limit of 5, so they agree; plain 100 against 104.5 gives a limit of 4,
    // so they do not.
    return std::abs(programMicrons - plainMicrons) <= std::max(0.01 * std::abs(plainMicrons), noiseLimit);
}

bool DropReading::Agree() const {
    return program.measured && plain.measured && PeaksAgree(program.peakMetric, plain.peakMetric, noiseLimit);
}

bool DropReading::NoiseOnly() const {
    // Only a doubtful drop showing the drop analysis's reading qualifies; the plain reading's
    // noise is not looked at here.
    return verdict == DropVerdict::Doubtful && !plainShown && Agree() && program.excessNoise;
}

DropReading ReadAccelDrop(DropRecord& record, std::int32_t sampleCount, double noiseLimit) {
    DropReading reading;
    reading.noiseLimit = noiseLimit;
    // Outside 0 to kLastSampleIndex, the last samples are not read (0.0 is saved instead) and the
    // plain run is skipped, which leaves reading.plain untaken.
    const bool valid = sampleCount >= 0 && sampleCount <= kLastSampleIndex;
    const Before before{record.TriggerLevel,
                        record.PeakEnglish,
                        record.Velocity(0),
                        valid ? record.Velocity(sampleCount) : 0.0,
                        record.Deflection(0),
                        valid ? record.Deflection(sampleCount) : 0.0,
                        record.PeakIndex,
                        record.PulseNotFound};

    // The drop analysis on the record itself, and its noise check.
    const AnalysisResult own = RegressionIntegration(record, sampleCount);
    // The noise check runs only after a completed analysis.
    if (own == AnalysisResult::Done) ZeroPeriodNoiseCheck(record, sampleCount, noiseLimit);
    reading.program = outcome(record, own);

    // The plain analysis on a copy of the record's input, and its noise check.
    DropRecord* plain = nullptr;
    // When valid is false, plain stays null. The copy-back below still cannot be reached, because
    // with neither reading measured the function returns as Failed first.
    if (valid) {
        plain = &plainRecord();
        // Only the two input arrays are copied, plus the scalars and the end samples of Velocity
        // and Deflection that the analyses leave unwritten.
        copySamples(record.AccelerationG, plain->AccelerationG, sampleCount);
        copySamples(record.StdDevShort, plain->StdDevShort, sampleCount);
        plain->TriggerLevel = before.triggerLevel;
        plain->PeakEnglish = before.peakEnglish;
        plain->PeakIndex = before.peakIndex;
        plain->PulseNotFound = before.pulseNotFound;
        plain->Velocity(0) = before.velocityFirst;
        plain->Velocity(sampleCount) = before.velocityLast;
        plain->Deflection(0) = before.deflectionFirst;
        plain->Deflection(sampleCount) = before.deflectionLast;
        const AnalysisResult other = PlainRegressionIntegration(*plain, sampleCount);
        if (other == AnalysisResult::Done) ZeroPeriodNoiseCheck(*plain, sampleCount, noiseLimit);
        reading.plain = outcome(*plain, other);
    }

    // With no peak from either run, the record keeps what the drop analysis left, except that its
    // peaks become -1 and its noise flag is cleared.
    if (!reading.program.measured && !reading.plain.measured) {
        reading.verdict = DropVerdict::Failed;
        record.PeakMetric = record.PeakEnglish = -1;
        record.ExcessNoise = false;
        return reading;
    }
    const bool sound = reading.program.measured && !reading.program.excessNoise && reading.plain.measured &&
                       !reading.plain.excessNoise && reading.Agree();
    reading.verdict = sound ? DropVerdict::Sound : DropVerdict::Doubtful;
    // The plain reading is shown for a sound drop, or when only the plain analysis gave a peak.
    reading.plainShown = sound || !reading.program.measured;
    if (reading.plainShown) {
        // The record takes the plain reading's results and arrays; the search's flag stays the
        // drop analysis's, as the sweep carries it from level to level.
        copyResults(*plain, record);
        copySamples(plain->RelativeAcceleration, record.RelativeAcceleration, sampleCount);
        copySamples(plain->RelativeAccelerationG, record.RelativeAccelerationG, sampleCount);
        copySamples(plain->Velocity, record.Velocity, sampleCount);
        copySamples(plain->Deflection, record.Deflection, sampleCount);
    }
    // This overrides whatever the shown reading's own noise check set: it is cleared for a sound
    // drop and set for every doubtful one.
    record.ExcessNoise = !sound;
    return reading;
}

void ZeroPeriodNoiseCheck(DropRecord& record, std::int32_t sampleCount, double noiseLimit) {
    record.FulcrumViewMargin = 25;
    // The fulcrum is clamped to -1 to kLastSampleIndex + 1. A fulcrum of 1000 gives a window of
    // 625 to 1000 (376 samples), 200 gives 0 to 200, and -1 gives 0 to 0.
    const std::int32_t fulcrum = std::clamp(record.FulcrumIndex, -1, kLastSampleIndex + 1);
    const std::int32_t start = std::max(fulcrum - kZeroPeriod, 0);
    const std::int32_t end = std::max(fulcrum, start);
    record.NoiseWindowStart = static_cast<std::int16_t>(start);
    record.NoiseWindowEnd = static_cast<std::int16_t>(end);
    record.ExcessNoise = false;
    // The window is stored and the flag cleared before this test, so an invalid sampleCount, or a
    // window reaching past it, reports no noise.
    if (sampleCount < 0 || sampleCount > kLastSampleIndex || end > sampleCount) return;
    double lowest = record.Deflection(start), highest = lowest;
    for (std::int32_t i = start; i <= end; ++i) {
        const double d = record.Deflection(i);
        lowest = std::min(lowest, d);
        highest = std::max(highest, d);
    }
    // The comparison is strict: a peak-to-peak of exactly noiseLimit, such as 4.0 against 4.0, is
    // no excess.
    record.ExcessNoise = std::abs(highest - lowest) > noiseLimit;
}

std::string DoubtfulDropTitle() { return "Doubtful Drop: The Two Readings Differ"; }

std::string DoubtfulDropText(const DropReading& reading, bool englishUnits, DoubtAdvice advice) {
    const char* shown = reading.plainShown ? "the plain reading" : "the reading past small pulses";
    // The lines are joined with CR LF, and the advice switches only the closing instruction,
    // between rejecting the drop and repeating it with ReStart.
    return "This drop was read in two ways, and the readings do not confirm each other:" + kCrLf +
           "Reading past small pulses: " + peakText(reading.program, englishUnits) + kCrLf +
           "Plain reading: " + peakText(reading.plain, englishUnits) + kCrLf + kCrLf +
           "The peak shown is " + shown + "; the drop is marked as noisy.  Carefully review the " +
           "graphical data that is coming up next, and " +
           (advice == DoubtAdvice::RejectDrop ? "reject the drop" : "repeat the drop with ReStart") +
           " unless its pulse is sound." + kCrLf + kCrLf +
           "Press <OK> to continue ...";
}

}  // namespace drops
