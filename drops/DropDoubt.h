#pragma once
// What the operator is told of an accelerometer drop's two readings (DropReading.h), on the
// drop page and on the trigger page alike, so that the same reading gives the same words on
// both:
//  - a sound or failed drop: nothing here (a failed analysis has its own message, 270);
//  - a doubtful drop whose readings do not confirm each other: the doubtful-drop frame, with
//    both readings in the page's units; the page takes the drop only after its OK;
//  - a doubtful drop whose one doubt is its noisy zero period (both readings agree): the
//    excess-noise case, which the drop page tells with message 113 and the trigger page
//    keeps without a message, as for a drop read one way.
#include "drops/DropReading.h"

#include <cstdint>
#include <string>

namespace drops {

enum class DropDoubt { None, BothReadings, NoisyZeroPeriod };

DropDoubt DoubtOf(const DropReading& reading);

// A message in a page's message frame: the frame's caption, its words (Windows-1252, CR LF
// line ends) and the help context of the frame and its OK.
struct FrameMessage {
    std::string title;
    std::string text;
    std::int32_t helpContext = 0;
};

// The doubtful-drop frame: DoubtfulDropTitle, DoubtfulDropText in the page's units, and the
// help topic of the excess-noise message (113 + 10000), whose advice it shares.
inline constexpr std::int16_t kDoubtfulDropHelpMessage = 113;
FrameMessage DoubtfulDropMessage(const DropReading& reading, bool englishUnits,
                                 DoubtAdvice advice = DoubtAdvice::RejectDrop);

}  // namespace drops
