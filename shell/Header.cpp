/*
 * Works out how the shared page header labels look and handles the header's main menu button.
 * BoardLabelLook and the FWD label functions turn names and modes into text, colour and
 * visibility. MainMenuButtonClick reads the current procedure step and picks one of the fixed
 * prompts, if any. From the answer it decides what to stop (drop timers, capture, board) and
 * whether to go back to the main menu. Leaving always sets StopRequested and clears the procedure
 * name through the Clone, so every registered header blanks it.
 */
#include "shell/Header.h"

#include "acquisition/CaptureStop.h"
#include "platform/Seams.h"

namespace shell {

LabelLook BoardLabelLook(const std::string& boardName, bool reviewMode, bool fieldRelativeMode) {
    LabelLook look;
    // Review mode replaces the board text with a red "Review Mode". In field-relative mode the
    // label is hidden whatever its text.
    if (reviewMode) {
        look.text = "Review Mode";
        look.backColor = calibdata::pages::ColourRed;
    } else {
        look.text = "DAQ Board: " + boardName;
        look.backColor = calibdata::pages::ColourWindowBackground;
    }
    look.visible = !fieldRelativeMode;
    return look;
}

namespace {

// The label turns light orange when the board is named "Simulator". It is hidden when the value is
// empty, so an unset owner gives the text "FWD Owner: " but stays invisible.
LabelLook fwdLook(const char* prefix, const std::string& value, const std::string& boardName) {
    LabelLook look;
    look.backColor =
        boardName == "Simulator" ? calibdata::pages::ColourLightOrange : calibdata::pages::ColourWindowBackground;
    look.text = prefix + value;
    look.visible = !value.empty();
    return look;
}

}  // namespace

LabelLook FWDOwnerLabelLook(const std::string& ownerName, const std::string& boardName) {
    return fwdLook("FWD Owner: ", ownerName, boardName);
}

LabelLook FWDNameLabelLook(const std::string& fwdName, const std::string& boardName) {
    return fwdLook("FWD Name: ", fwdName, boardName);
}

// Each prompt holds a title, text, button set and default button. The Yes/No prompts default to
// the second button, No, so pressing Enter keeps the operator where they are.
const HeaderPrompt kSetupPrompt{
    "Return to Main Menu",
    "Do you really want to go to the MainMenu?\r\n\r\n"
    "If you click yes, you will lose the data from the setup collected so far.",
    plat::vbYesNo, plat::vbDefaultButton2};

const HeaderPrompt kFlipPrompt{
    "Return to Main Menu",
    "You aborted the acceleromter calibration!\r\n\r\n"
    "Please turn the acceleromter upright immediately!\r\n\r\n"
    " Do you really want to go to the MainMenu?",
    plat::vbYesNo, plat::vbDefaultButton2};

const HeaderPrompt kCalibrationPrompt{
    "Return to Main Menu",
    "Do you really want to go to the MainMenu?\r\n\r\n"
    "If you click yes, you will lose the data from this calibration.",
    plat::vbYesNo, plat::vbDefaultButton2};

const HeaderPrompt kTrialPrompt{
    "Return to Main Menu",
    "Do you really want to go to the MainMenu?\r\n\r\n"
    "If you click yes, you will lose the data from this calibration trial.\r\n\r\n"
    "No data for any previous trials will be lost.",
    plat::vbYesNo, plat::vbDefaultButton2};

// This one offers Yes, No and Cancel and defaults to the third, Cancel, which continues the trial.
const HeaderPrompt kRelativeTrialPrompt{
    "Rejected Relative Calibration",
    "Do you want to terminate or reject this trial?\r\n\r\n"
    "Clicking on YES or NO will clear the data (if any).\r\n"
    "Clicking YES will restart the Relative calibration trial.\r\n"
    "Clicking NO will take you to the Main Menu.\r\n"
    "Clicking CANCEL will allow you to continue from this point.\r\n\r\n"
    "No data for any previous trials will be lost.",
    plat::vbYesNoCancel, plat::vbDefaultButton3};

namespace {

// Every prompt shows with the exclamation icon. The return value is the code of the pressed
// button.
int ask(const HeaderPrompt& p) {
    plat::MessageBoxRequest r;
    r.title = p.title;
    r.text = p.text;
    r.buttons = p.buttons;
    r.icon = plat::vbExclamation;
    r.defaultButton = p.defaultButton;
    return plat::MsgBox(r);
}

void stopBoard(ShellContext& ctx) {
    // With no board there is nothing to stop.
    if (ctx.board) ctx.board->StopAcq();
}

// Stops the drop pages' work and the capture: their push-button timers, the press and the
// board.
void windDown(ShellContext& ctx) {
    const calibdata::pages::Pages& p = ctx.pages;
    // Drop results are cleared before the capture stops. StopCapture gets the timers-off step and
    // the board stop as separate callbacks.
    if (p.drop) p.drop->ClearDropResults();
    acq::StopCapture(
        ctx.state,
        [&p] {
            if (p.trialDriver) p.trialDriver->SetTimerAccelEnabled(false);
            if (p.drop) p.drop->SetTimerDropEnabled(false);
        },
        [&ctx] { stopBoard(ctx); });
}

// Lets the setup page enable what the setup allows and shows on the main menu's setup
// button whether the setup is complete.
void refreshSetupState(ShellContext& ctx) {
    const calibdata::pages::Pages& p = ctx.pages;
    // Without a setup page nothing is refreshed, not even the main menu's button colour.
    if (!p.setup) return;
    p.setup->AllowCalibration();
    // The setup button turns green only when the general section is green. Anything else shows
    // light yellow.
    if (p.mainMenu)
        p.mainMenu->SetEditSetupColour(p.setup->GeneralSectionColour() == calibdata::pages::ColourGreen
                                           ? calibdata::pages::ColourGreen
                                           : calibdata::pages::ColourLightYellow);
}

void bringMainMenuToFront(ShellContext& ctx) {
    if (ctx.pages.mainMenu) ctx.pages.mainMenu->BringToFront();
}

void leave(ShellContext& ctx) {
    // StopRequested is raised before the menu comes forward, and the procedure name is cleared for
    // every header.
    ctx.state.StopRequested = true;
    bringMainMenuToFront(ctx);
    ctx.clone.SetProcedureName("");
}

}  // namespace

void MainMenuButtonClick(ShellContext& ctx) {
    const auto step = ctx.state.CurrentProcStep;
    const calibdata::pages::Pages& p = ctx.pages;

    // Relies on the setup step codes lying in one contiguous range. A completed setup leaves
    // without asking, while an incomplete one needs a Yes.
    if (step >= calibdata::StepCode::SetupFromMenu && step <= calibdata::StepCode::SetupSequenceApproval) {
        if (!ctx.state.SetupDone && ask(kSetupPrompt) != plat::vbYes) return;
        windDown(ctx);
        refreshSetupState(ctx);
        leave(ctx);
        return;
    }
    switch (step) {
    case calibdata::StepCode::FlipPrerequisitesMet: {  // the flip test is running
        // The test is stopped before the question and aborted whatever the answer. Only Yes goes
        // back to the main menu.
        if (p.flipCalibration) p.flipCalibration->StopTest("");
        const int answer = ask(kFlipPrompt);
        if (p.flipCalibration) p.flipCalibration->cmdAbort_Click();
        if (answer == plat::vbYes) leave(ctx);
        return;
    }
    case calibdata::StepCode::FlipSequenceRun:
        // Leaves on Yes without winding anything down.
        if (ask(kCalibrationPrompt) == plat::vbYes) leave(ctx);
        return;
    case calibdata::StepCode::SensorRefDrops:
    case calibdata::StepCode::LoadCellDrops:
        // Sensor reference drops use the trial prompt, which says earlier trials are kept. Load
        // cell drops use the calibration prompt.
        if (ask(step == calibdata::StepCode::SensorRefDrops ? kTrialPrompt : kCalibrationPrompt) != plat::vbYes) return;
        windDown(ctx);
        leave(ctx);
        return;
    case calibdata::StepCode::SensorRefFWDData:
    case calibdata::StepCode::LoadCellFWDData:
        // The reject operation asks its own questions and decides where to go.
        if (p.fwdData) p.fwdData->cmdReject_Click();
        return;
    case calibdata::StepCode::SensorRefAccepted: {
        const int answer = ask(kRelativeTrialPrompt);
        // Yes restarts the relative trial. No shows the main menu without raising StopRequested.
        // Cancel changes nothing.
        if (answer == plat::vbYes) {
            if (p.centerRelative) p.centerRelative->Start();
        } else if (answer == plat::vbNo) {
            bringMainMenuToFront(ctx);
            ctx.clone.SetProcedureName("");
        }
        return;
    }
    case calibdata::StepCode::TriggerPage:
        // Only the trigger page's drop timer is turned off here, and the page is left without
        // asking.
        acq::StopCapture(
            ctx.state,
            [&p] {
                if (p.trigger) p.trigger->SetTimerDropEnabled(false);
            },
            [&ctx] { stopBoard(ctx); });
        leave(ctx);
        return;
    default:
        // Any other step goes back to the main menu at once, with no prompt.
        leave(ctx);
        return;
    }
}

}  // namespace shell
