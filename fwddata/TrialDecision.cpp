/*
 * Holds the reject flow shared by the trial pages, plus a save helper that turns a thrown failure
 * into a message box. RejectTrialDialogue asks twice, then undoes the trial in the state and saves
 * the interim calibration. It then hands control to the main menu, either to start the procedure's
 * next trial or just to show the menu.
 */
#include "fwddata/TrialDecision.h"

#include "calibdata/InterimCal.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <exception>

namespace fwddata {

void SaveInterimCalOrTell(calibdata::CalibState& state, calibdata::pages::Pages& pages) {
    try {
        SaveInterimCal(state, pages);
    } catch (const std::exception& e) {
        plat::MsgBox("The interim calibration could not be saved:" + plat::kCrLf + e.what(),
                     plat::vbOKOnly + plat::vbCritical, plat::appTitle());
    }
}

bool RejectTrialDialogue(calibdata::CalibState& s, calibdata::pages::Pages& p, RejectStep step,
                         const std::function<void(const std::string&)>& setProcedureName) {
    const std::string title = "Rejected Reference Calibration";
    const int repeat = plat::MsgBox(
        "Do you want to repeat the reference calibration trial?" + plat::kCrLf + plat::kCrLf +
        "Clicking on YES or NO will cause the trial data to be lost!" + plat::kCrLf +
        "Only this trial's data will be lost." + plat::kCrLf + plat::kCrLf +
        "Clicking YES will start a new Reference Calibration." + plat::kCrLf +
        "Clicking NO will take you to the Main Menu.",
        plat::vbYesNoCancel + plat::vbExclamation + plat::vbDefaultButton3, title);
    // The default button is Cancel; choosing Cancel or closing the box leaves the trial untouched.
    if (repeat != plat::vbYes && repeat != plat::vbNo) return false;
    const int sure = plat::MsgBox("Are you sure you want to reject this trial?" + plat::kCrLf + plat::kCrLf +
                                  "Clicking on YES will cause the trial data to be lost!",
                                  plat::vbYesNo + plat::vbExclamation + plat::vbDefaultButton2, title);
    // The confirmation defaults to No, so only an explicit Yes rejects the trial.
    if (sure != plat::vbYes) return false;

    const bool loadCell = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell;
    // This is a reference into the state, so the decrement below lowers the stored count of the
    // procedure in progress.
    std::int16_t& count = loadCell ? s.LoadCellRefTrials : s.RefTrials;
    // The guard keeps a count of 0 from going negative.
    if (count > 0) --count;  // the next trial reuses the slot
    s.FlagUnacceptedTrial = false;
    s.FWDDataStepActive = false;
    if (p.drop) p.drop->SetAcceptCaption("Accept");
    s.DropReviewMode = false;
    // The save happens before navigating, so the saved calibration already has the lowered count
    // and the cleared flags.
    SaveInterimCalOrTell(s, p);
    if (repeat == plat::vbYes) {
        // Only the FWD data page sets the drops step here; other callers rely on the main menu's
        // handler.
        if (step == RejectStep::SetDropsStep)
            s.CurrentProcStep = loadCell ? calibdata::StepCode::LoadCellDrops : calibdata::StepCode::SensorRefDrops;
        if (p.mainMenu) {
            if (loadCell) p.mainMenu->cmdCalLoadCell_Click();
            else p.mainMenu->cmdRefCalDefAccel_Click();
        }
    } else {
        if (p.mainMenu) p.mainMenu->BringToFront();
        // An empty callback is skipped.
        if (setProcedureName) setProcedureName("");
    }
    return true;
}

}  // namespace fwddata
