#pragma once
// The messages of the center relative trial page and the relative plot page, apart from
// the trial file's own (CenterTrialFile): the start of a trial when enough trials are done,
// a save or a report that fails when a trial is accepted, and the reject question.
#include <string>

namespace relative {

// Start after two trials, and after trials that meet the criteria.
std::string TwoRelativeTrialsDoneText();
std::string RelativeTrialsDoneText(int trials);
// Accept: the interim calibration could not be saved (`where` may be empty).
std::string RelativeTrialNotSavedText(const std::string& where, const std::string& error);
// Accept: the trial's report could not be written.
std::string RelativeReportNotWrittenText(const std::string& error);
// Reject on the plot page, and its box's title.
std::string RejectRelativeTrialText();
inline constexpr const char* kRejectRelativeTrialTitle = "Rejected Relative Calibration";

}  // namespace relative
