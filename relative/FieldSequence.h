#pragma once
// The rules of the field relative trial sequence, without widgets: which step follows a
// counted trial, whether message 252 must ask, and the texts the sequence shows.
#include <cstdint>
#include <string>
#include <vector>

namespace calibdata { struct CalibState; }

namespace relative {

// The next step after a counted trial (RelativeCalibrationStatus), from the state's
// procedure and RelTrials and the records' trial gains.
struct StatusDecision {
    std::int32_t step = 0;
    bool acceptCaption = false;  // cmdNext's caption becomes "&Accept"
    bool ask252 = false;         // message 252 decides: OK -> RelTrials 0 and step 61, Cancel -> step unchanged
    bool fifthTrialEnd = false;  // four trials counted and another is called for: the procedure ends
};
// toleranceFlags and rangeFlags: the counts of the trial on screen; replacedSensor 1..N or 0;
// replacementStdDev as the results page last computed it.
StatusDecision RelativeCalibrationStatusFor(const calibdata::CalibState& state, int toleranceFlags, int rangeFlags,
                                            int replacedSensor, double replacementStdDev);

// The texts of the end after four trials.
inline constexpr const char* kFifthTrialText =
    "Four relative trials have been performed without meeting the acceptance criteria.\r\n"
    "An Annual FWD Calibration shall be performed as soon as possible.";

// Reject's question.
std::string RejectQuestion(bool replace);
inline constexpr const char* kRejectTitle = "Rejected Relative Calibration";

}  // namespace relative
