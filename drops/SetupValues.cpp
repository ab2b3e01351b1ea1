/*
 * Applies the setup page's trigger and number-of-drops choices to the state, writes the trigger
 * into the center configuration, and updates the setup page when one is given. Every function
 * changes the state even when the page pointer is null. The three trigger functions all call
 * WriteAccelSensitivityKey, which writes whatever AccelSensitivity holds at that moment, so the
 * order of assignment and write matters.
 */
#include "drops/SetupValues.h"

#include "calibdata/CenterConfig.h"
#include "drops/TriggerPageTexts.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <stdexcept>
#include <string>

namespace drops {

namespace fs = std::filesystem;
using namespace calibdata::pages;

void WriteAccelSensitivityKey(const calibdata::CalibState& state) {
    // With InterimBaseName empty the target folder is ProgramFolder itself. Otherwise the interim
    // folder is looked up inside it without regard to case.
    const fs::path folder = state.InterimBaseName.empty()
                                ? state.ProgramFolder
                                : plat::resolveNoCase(state.ProgramFolder, state.InterimBaseName);
    std::error_code ec;
    // A folder that is missing or cannot be checked ends the write silently. The error_code
    // overload keeps is_directory from throwing.
    if (!fs::is_directory(folder, ec)) return;
    const fs::path file = plat::resolveNoCase(folder, calibdata::centercfg::kFileName);
    // A failure keeps the system's reason for the operator; the file is then left as it was.
    const std::string cause = plat::WriteProfileKeyReason(calibdata::centercfg::kCenterSection, "AccelSensitivity",
                                                          plat::CStr(state.AccelSensitivity), file);
    // An empty reason means the key was written, so nothing is shown.
    if (cause.empty()) return;
    plat::MsgBox(plat::FileError(file, "the trigger level could not be written: " + cause).what(),
                 plat::vbOKOnly + plat::vbCritical);
}

void CancelSetupValues(calibdata::CalibState& state, double startingTrigger) {
    // Only the trigger-level procedure restores the starting trigger. Any other procedure leaves
    // AccelSensitivity as it is.
    if (state.CurrentProcedure == calibdata::ProcedureCode::TriggerLevel) state.AccelSensitivity = startingTrigger;
}

void AcceptTrigger(calibdata::CalibState& state, SetupPage* setup, double averageTrigger) {
    if (setup) setup->SetTriggerLevelColour(ColourGreen);
    // The state takes the average before the key is written, so the file receives the accepted
    // value.
    state.AccelSensitivity = averageTrigger;
    WriteAccelSensitivityKey(state);
    // The box shows the stored value with two decimals, for example 1.234 shown as 1.23.
    if (setup) setup->SetAccelTriggerText(plat::Format(state.AccelSensitivity, "0.00"));
    if (state.SetupPending) {
        if (setup) setup->SetTestSequenceVisible(true);
        state.TriggerDetermined = true;
    }
    // Without a page the remaining steps are widget calls only, so the state is already complete
    // here.
    if (!setup) return;
    setup->SetNumberDropsVisible(true);
    setup->SetLoadCellOnlyEnabled(false);
    setup->SetApproveCalSeqColour(ColourButtonFace);
    setup->SetApproveCalSeqEnabled(false);
    setup->BringToFront();
    setup->FocusNumberDrops();
}

void TakeCurrentTrigger(calibdata::CalibState& state, SetupPage* setup, std::string_view label) {
    // SetupTriggerText derives the box text from the label. An empty result leaves the box
    // unchanged while the other steps still run.
    const auto text = SetupTriggerText(label);
    if (setup && text) setup->SetAccelTriggerText(*text);
    if (setup) setup->BringToFront();
    // AccelSensitivity is not changed here, so the key receives the trigger already in the state.
    WriteAccelSensitivityKey(state);
    if (setup) setup->SetTriggerLevelColour(ColourLightYellow);
    if (state.SetupPending) {
        if (setup) setup->SetTestSequenceVisible(true);
        state.TriggerDetermined = true;
    }
    if (setup) setup->SetNumberDropsVisible(true);
}

void TakeNewTrigger(calibdata::CalibState& state, SetupPage* setup, double averageTrigger, std::string_view label) {
    state.AccelSensitivity = averageTrigger;
    WriteAccelSensitivityKey(state);
    const auto text = SetupTriggerText(label);
    if (setup && text) setup->SetAccelTriggerText(*text);
    // Unlike AcceptTrigger, this never touches SetupPending or TriggerDetermined.
    if (!setup) return;
    setup->BringToFront();
    setup->SetTriggerLevelColour(ColourGreen);
}

void ApproveNumberOfDrops(calibdata::CalibState& state, SetupPage* setup) {
    if (setup) {
        setup->FillNumDrops(state.NumberDropsPerLoadLevel);
        setup->SetGeneralOptionColour(ColourGreen);
        setup->SetApproveCalSeqColour(ColourButtonFace);
        setup->SetNumberDropsColour(ColourGreen);
        setup->SetNumHeightsColour(ColourWindowBackground);
        setup->SetNumDropsColour(ColourWindowBackground);
    }
    // SequenceApproved and LoadCellOnly change whether or not a page exists.
    state.SequenceApproved = true;
    if (setup) {
        setup->SetNextVisible(true);
        setup->SetApproveCalSeqVisible(false);
    }
    state.LoadCellOnly = false;
    if (setup) setup->BringToFront();
}

}  // namespace drops
