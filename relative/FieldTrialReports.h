#pragma once
// The reports of the field relative results page, built from the trial's values and
// written beside the FWD data file: the trial report when Next counts a trial, the monthly
// final gains, and the replaced sensor's final gain. A report that cannot be written is
// told, naming the file and the reason; the caller learns whether it was written.
#include "relative/FieldReport.h"
#include "relative/FieldTrialReading.h"

#include <string>

namespace relative {

// "The " + report + " " + path + " could not be written:" CRLF + reason, and, when there is
// one, CRLF CRLF + what follows for the trial.
std::string FieldReportNotWrittenText(const std::string& report, const std::string& path, const std::string& reason,
                                      const std::string& consequence = "");
// What follows when the trial report is not written.
inline constexpr const char* kTrialNotCountedText = "The trial is not counted: press Next again to retry.";

// The header block: the file's FWD serial and operator, and its end date, or today's date
// for the final reports.
FieldReportHeader FieldReportHeaderFor(const calibdata::CalibState& state, const FieldTrialOnPage& trial, bool today);
// The report's file beside the data file, dated today: kind "C" + trial number, or "FG".
std::string FieldReportPath(const calibdata::CalibState& state, const FieldTrialOnPage& trial, const std::string& kind);

// What the trial report of an analysed trial reads: its report location's analysis and
// drops, the trial's texts and standard error as the view of the page holds them.
FieldTrialReportInput FieldTrialReportInputFor(const calibdata::CalibState& state, const FieldTrialOnPage& trial);

// The report of the trial just counted (RelTrials); its flag counts become the view's.
// False, told, when it cannot be written.
bool OutputToFile(calibdata::CalibState& state, FieldTrialOnPage& trial);
// The monthly final gain report.
void OutputFinalField(calibdata::CalibState& state, const FieldTrialOnPage& trial);
// The replaced sensor's final gain and the spread of its gains settled, the sentence for
// message 173 in ErrArgs(1), and its final gain report.
void OutputFinalReplace(calibdata::CalibState& state, const FieldTrialOnPage& trial);

// What the replacement's final figures leave in the state.
void SettleReplacedSensor(calibdata::CalibState& state, int replacedSensor, const FieldReplaceFinal& figures);

}  // namespace relative
