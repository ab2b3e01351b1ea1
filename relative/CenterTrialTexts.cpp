/*
 * Builds the fixed message texts of the center relative trial and plot pages. Lines are joined by
 * CR LF, and a blank line is two of them in a row.
 */
#include "relative/CenterTrialTexts.h"

#include "platform/LineEnd.h"

namespace relative {

std::string TwoRelativeTrialsDoneText() {
    return "2 relative calibration trials have been completed so far." + plat::kCrLf +
           "Only 2 acceptable Relative Trials are needed." + plat::kCrLf +
           "Please review the Relative Calibration Results." + plat::kCrLf + "Press OK to go to the Results screen.";
}

// The count is inserted as it is: 3 gives "3 relative calibration trials have been completed so
// far.", then a line asking for a review of the results.
std::string RelativeTrialsDoneText(int trials) {
    return std::to_string(trials) + " relative calibration trials have been completed so far." + plat::kCrLf +
           "Please review the Relative Calibration Results";
}

// An empty where drops the " to" part, giving "The interim calibration could not be saved:". The
// error follows on its own line, then a blank line and the retry hint.
std::string RelativeTrialNotSavedText(const std::string& where, const std::string& error) {
    return "The interim calibration could not be saved" + (where.empty() ? std::string() : " to " + where) + ":" +
           plat::kCrLf + error + plat::kCrLf + plat::kCrLf + "The trial is not counted yet: press Accept again to retry.";
}

std::string RelativeReportNotWrittenText(const std::string& error) {
    return "The report of the relative trial could not be written:" + plat::kCrLf + error + plat::kCrLf + plat::kCrLf +
           "The trial is not accepted yet: press Accept again to retry.";
}

// This is a yes/no question. The answer, not this text, decides whether the data is cleared.
std::string RejectRelativeTrialText() {
    return "Do you want to terminate or reject this trial?" + plat::kCrLf + plat::kCrLf +
           "Clicking on YES will clear the data (if any) and start over." + plat::kCrLf +
           "Clicking NO will allow you to continue from this point." + plat::kCrLf + plat::kCrLf +
           "No data for any previous trials will be lost.";
}

}  // namespace relative
