#pragma once
// The bounds of a reference trial (sensor or load cell): the records keep 4 trials of each
// kind, 41 drops over at most 5 load levels, and 12 sensors. The trial driver asks before
// the first drop is captured and the FWD data step asks again before it counts a trial,
// so a trial beyond them is refused before anything changes.
#include <optional>
#include <string>

namespace calibdata {

struct CalibState;

// Why a trial of state.CurrentProcedure cannot be begun, or (`resuming`) the unaccepted
// last trial resumed; nullopt when it can. The text names the count and its limit.
std::optional<std::string> ReferenceTrialRefusal(const CalibState& state, bool resuming);

}  // namespace calibdata
