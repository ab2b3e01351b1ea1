/*
 * Sorts a drop's doubt into none, a noisy zero period alone, or readings that disagree, and builds
 * the doubtful-drop frame from DropReading's title and text.
 */
#include "drops/DropDoubt.h"

namespace drops {

DropDoubt DoubtOf(const DropReading& reading) {
    if (reading.verdict != DropVerdict::Doubtful) return DropDoubt::None;
    return reading.NoiseOnly() ? DropDoubt::NoisyZeroPeriod : DropDoubt::BothReadings;
}

FrameMessage DoubtfulDropMessage(const DropReading& reading, bool englishUnits, DoubtAdvice advice) {
    // The help context is the excess-noise message's number plus 10000, so 113 gives 10113.
    return {DoubtfulDropTitle(), DoubtfulDropText(reading, englishUnits, advice), kDoubtfulDropHelpMessage + 10000};
}

}  // namespace drops
