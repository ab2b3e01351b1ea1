/*
 * Continues a calibration procedure from the step stored in CalibState by bringing the right page
 * forward or starting its operation. Every page is reached through the Pages struct, and each
 * pointer is tested before use, so an absent page makes that action do nothing. Only the Trigger
 * Level and Number of Drops procedures move the step themselves. They then call ResumeProcedure
 * again, so one call can advance through several steps before a page is shown.
 */
#include "calibdata/Dispatcher.h"

#include "calibdata/AccelCorrectionReport.h"
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"

namespace calibdata {

namespace {

void ShowMainMenu(pages::Pages& pages) {
    if (pages.mainMenu) pages.mainMenu->BringToFront();
}

void StartFlipCalibration(pages::Pages& pages) {
    if (pages.flipCalibration) pages.flipCalibration->Start();
}

void StartTrial(pages::Pages& pages) {
    // The trial driver's Orvane starts the trial for the sensor reference, load cell and later
    // reference steps.
    if (pages.trialDriver) pages.trialDriver->Orvane();
}

void EnableTimerAccel(const CalibState& state, pages::Pages& pages) {
    // In review mode the accelerometer timer is left as it was.
    if (!state.ReviewMode && pages.trialDriver) pages.trialDriver->SetTimerAccelEnabled(true);
}

// The checklist page in front, its first box focused when it can take the focus.
void ShowChecklist(pages::Pages& pages) {
    if (!pages.prerequisites) return;
    pages.prerequisites->BringToFront();
    if (pages.prerequisites->Check0Enabled()) pages.prerequisites->FocusCheck0();
}

bool ChecklistMet(CalibState& state, pages::Pages& pages) {
    // No checklist page counts as not met, and the callers then show a checklist that is not
    // there, so nothing happens.
    return pages.prerequisites != nullptr && pages.prerequisites->PrerequisitesMet(state.CurrentProcedure);
}

void ShowRelative(pages::Pages& pages) {
    if (pages.relative) pages.relative->BringToFront();
}

void ShowRelResults(pages::Pages& pages) {
    if (pages.relResults) pages.relResults->BringToFront();
}

void ResumeSetup(CalibState& state, pages::Pages& pages) {
    switch (state.CurrentProcStep) {
    case StepCode::SetupNewCalibration:
        if (pages.setup) {
            pages.setup->ShowCalCenterFrame();
            pages.setup->BringToFront();
        }
        break;
    case StepCode::FlipPrerequisitesMet:
        StartFlipCalibration(pages);
        break;
    default:
        break;
    }
}

void ResumeFlip(CalibState& state, pages::Pages& pages) {
    switch (state.CurrentProcStep) {
    case StepCode::FlipPrerequisitesMet:
        StartFlipCalibration(pages);
        break;
    case StepCode::FlipSequenceRun:
        // While the flip sequence runs, the pages are left as they are.
        break;
    case StepCode::FlipFinished:
        // After a finished flip, the accelerometer correction is computed or reported and the
        // results page has its accelerometer option selected. The main menu then comes forward.
        if (pages.accel) ComputeAccelCorrectionOrReport(*pages.accel);
        if (pages.results) pages.results->SelectAccelOption();
        ShowMainMenu(pages);
        break;
    default:
        // Any other step, including a step of another procedure, returns to the main menu.
        ShowMainMenu(pages);
        break;
    }
}

void ResumeSensorReference(CalibState& state, pages::Pages& pages) {
    switch (state.CurrentProcStep) {
    case StepCode::SensorRefStarted:
        ShowChecklist(pages);
        break;
    case StepCode::SensorRefNextTrial:
        // Run for its effect on the step and the checklist; the trial starts either way.
        ChecklistMet(state, pages);
        StartTrial(pages);
        break;
    case StepCode::SensorRefDrops:
        // With a valid daily accelerometer calibration the drops trial starts. Otherwise both
        // timers are switched off and the flip calibration starts again.
        if (AccelDailyCalValid(pages)) {
            EnableTimerAccel(state, pages);
            StartTrial(pages);
        } else {
            if (pages.trialDriver) pages.trialDriver->SetTimerAccelEnabled(false);
            if (pages.drop) pages.drop->SetTimerDropEnabled(false);
            StartFlipCalibration(pages);
        }
        break;
    case StepCode::SensorRefAccepted:
        if (pages.centerRelative) pages.centerRelative->Start();
        break;
    default:
        break;
    }
}

void ResumeMonthly(CalibState& state, pages::Pages& pages) {
    switch (state.CurrentProcStep) {
    case StepCode::MonthlySetup:
        if (pages.relative) pages.relative->SetupMonthly();
        break;
    case StepCode::MonthlyFurtherTrial:
        if (pages.relative) pages.relative->SetupMonthly();
        ShowRelative(pages);
        break;
    case StepCode::MonthlyTrialResults:
        ShowRelResults(pages);
        break;
    case StepCode::MonthlyFinalResults:
        if (pages.relResults) {
            // The next-button handler runs before the field output here. The replace procedure
            // below runs its output first.
            pages.relResults->cmdNext_Click();
            pages.relResults->OutputFinalField();
        }
        break;
    case StepCode::MonthlyFinished:
        ShowMainMenu(pages);
        break;
    default:
        break;
    }
}

void ResumeReplace(CalibState& state, pages::Pages& pages) {
    switch (state.CurrentProcStep) {
    case StepCode::ReplaceSetup:
        if (pages.relative) pages.relative->SetupGeophone();
        break;
    case StepCode::ReplaceFurtherTrial:
        if (pages.relative) pages.relative->SetupGeophone();
        ShowRelative(pages);
        break;
    case StepCode::ReplaceTrialResults:
        ShowRelResults(pages);
        break;
    case StepCode::ReplaceFinalResults:
        if (pages.relResults) {
            pages.relResults->OutputFinalReplace();
            pages.relResults->cmdNext_Click();
        }
        break;
    case StepCode::ReplaceFinished:
        ShowMainMenu(pages);
        break;
    default:
        break;
    }
}

void ResumeTrigger(CalibState& state, pages::Pages& pages) {
    switch (state.CurrentProcStep) {
    case StepCode::TriggerAsked:
        // A met checklist walks two steps in one call: TriggerAsked becomes
        // TriggerPrerequisitesMet, the recursive call sets TriggerPage, and the next call shows
        // the trigger page and starts its load.
        if (ChecklistMet(state, pages)) {
            state.CurrentProcStep = StepCode::TriggerPrerequisitesMet;
            ResumeProcedure(state, pages, ProcedureCode::TriggerLevel);
        } else {
            ShowChecklist(pages);
        }
        break;
    case StepCode::TriggerPrerequisitesMet:
        state.CurrentProcStep = StepCode::TriggerPage;
        ResumeProcedure(state, pages, ProcedureCode::TriggerLevel);
        break;
    case StepCode::TriggerPage:
        if (pages.trigger) {
            pages.trigger->BringToFront();
            pages.trigger->LoadStart();
        }
        break;
    default:
        break;
    }
}

void ResumeNumberOfDrops(CalibState& state, pages::Pages& pages) {
    switch (state.CurrentProcStep) {
    case StepCode::DropsAsked:
        // A met checklist skips DropsPrerequisitesMet and goes straight to DropsPage, so the drops
        // page opens in the same call.
        if (ChecklistMet(state, pages)) {
            state.CurrentProcStep = StepCode::DropsPage;
            ResumeProcedure(state, pages, ProcedureCode::NumberOfDrops);
        } else {
            ShowChecklist(pages);
        }
        break;
    case StepCode::DropsPrerequisitesMet:
        state.CurrentProcStep = StepCode::DropsPage;
        ResumeProcedure(state, pages, ProcedureCode::NumberOfDrops);
        break;
    case StepCode::DropsPage:
        if (pages.trigger) {
            pages.trigger->BringToFront();
            // NumDropsStart takes its stage as a named variable, starting here at stage 1.
            std::int16_t stage = 1;
            pages.trigger->NumDropsStart(stage);
        }
        break;
    default:
        break;
    }
}

}  // namespace

void ResumeProcedure(CalibState& state, pages::Pages& pages, const std::int32_t& procedure) {
    // A copy: the pages started below may change CurrentProcedure, which callers pass.
    const std::int32_t proc = procedure;
    switch (proc) {
    case ProcedureCode::Setup:
        ResumeSetup(state, pages);
        break;
    case ProcedureCode::FlipCalibration:
        ResumeFlip(state, pages);
        break;
    case ProcedureCode::SensorReference:
        ResumeSensorReference(state, pages);
        break;
    case ProcedureCode::LoadCell:
        // The load cell procedure has no steps: each resume enables the accelerometer timer
        // (outside review mode) and starts a trial.
        EnableTimerAccel(state, pages);
        StartTrial(pages);
        break;
    case ProcedureCode::MonthlyRelative:
        ResumeMonthly(state, pages);
        break;
    case ProcedureCode::ReplaceSensorRelative:
        ResumeReplace(state, pages);
        break;
    case ProcedureCode::TriggerLevel:
        ResumeTrigger(state, pages);
        break;
    case ProcedureCode::NumberOfDrops:
        ResumeNumberOfDrops(state, pages);
        break;
    default:  // 2 has no procedure; 0 and 10 (results) and anything else: nothing
        break;
    }
}

}  // namespace calibdata
