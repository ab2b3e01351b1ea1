#pragma once
// Rejecting a reference or load cell trial, shared by the pages that offer it (the FWD data
// page, the regression plot page for the load cell, the reference review page), and saving
// the interim calibration with the operator told of a failure.
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"

#include <functional>
#include <string>

namespace fwddata {

// Saves the interim calibration; a failure is shown (the calibration goes on in memory).
void SaveInterimCalOrTell(calibdata::CalibState& state, calibdata::pages::Pages& pages);

// What the reject dialogue does to the step before it starts the next trial: the FWD data
// page sets the drops step first; the plot and review pages leave the step to the main
// menu's operation.
enum class RejectStep { SetDropsStep, KeepStep };

// The two questions titled "Rejected Reference Calibration". After Yes and Yes or No and
// Yes the trial is taken back (its count lowered, the step's flags cleared, the drop page's
// accept button reads "Accept" again) and the interim calibration saved; then Yes and Yes
// starts the next trial of the procedure through the main menu, No and Yes shows the main
// menu and clears the procedure name. Returns whether the trial was rejected.
bool RejectTrialDialogue(calibdata::CalibState& state, calibdata::pages::Pages& pages, RejectStep step,
                         const std::function<void(const std::string&)>& setProcedureName);

}  // namespace fwddata
