/*
 * Carries out the results page's Next, Reject, Back and plot buttons by reading and setting the
 * procedure step in the shared state. FieldNext takes one of three paths by the current step: it
 * counts the trial (increment RelTrials, write the report, then let RelativeCalibrationStatus
 * choose the step), it finishes the procedure with a numbered message, or it only lets the
 * sequence choose. Unless counting stops early, each path ends in ResumeProcedure at whatever step
 * is then in the state.
 */
#include "relative/FieldTrialSteps.h"

#include "calibdata/CalibState.h"
#include "calibdata/Dispatcher.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/PageServices.h"
#include "calibdata/Palette.h"
#include "platform/Seams.h"
#include "relative/FieldSequence.h"
#include "relative/FieldTrialReports.h"

namespace relative {

std::optional<std::int32_t> ResultsStepFor(std::int32_t procedure) {
    if (procedure == calibdata::ProcedureCode::MonthlyRelative) return calibdata::StepCode::MonthlyTrialResults;
    if (procedure == calibdata::ProcedureCode::ReplaceSensorRelative) return calibdata::StepCode::ReplaceTrialResults;
    return std::nullopt;
}

void EnterResultsStep(calibdata::CalibState& state) {
    // In a procedure with no results step, CurrentProcStep is left as it stood.
    if (const auto step = ResultsStepFor(state.CurrentProcedure)) state.CurrentProcStep = *step;
}

bool NextCountsTrial(std::int32_t step) {
    return step == calibdata::StepCode::MonthlyTrialResults || step == calibdata::StepCode::ReplaceTrialResults;
}

std::optional<FieldFinish> FinishFor(std::int32_t step, int toleranceFlags) {
    if (step == calibdata::StepCode::MonthlyFinalResults) {
        // toleranceFlags is the view's count, which OutputToFile last set from the counted trial's
        // report; zero or fewer gives 170 with the information icon, and any flag gives 171 with
        // the exclamation icon, both ending at MonthlyFinished.
        if (toleranceFlags <= 0) return FieldFinish{170, plat::vbInformation, calibdata::StepCode::MonthlyFinished};
        return FieldFinish{171, plat::vbExclamation, calibdata::StepCode::MonthlyFinished};
    }
    if (step == calibdata::StepCode::ReplaceFinalResults)
        return FieldFinish{173, plat::vbInformation, calibdata::StepCode::ReplaceFinished};
    return std::nullopt;
}

void FieldNext(const FieldTrialRun& run) {
    calibdata::CalibState& s = run.state;
    if (NextCountsTrial(s.CurrentProcStep)) {
        // This returns before ResumeProcedure, so the step and the page stay as they are.
        if (!run.trial.analysed()) return;  // no trial analysed: nothing to count
        // The increment comes before OutputToFile because the report's path and input read
        // RelTrials; going from 1 to 2 writes a "C2" report.
        ++s.RelTrials;
        if (!OutputToFile(s, run.trial)) {
            // Undoing the increment means a retry writes under the same trial number.
            --s.RelTrials;  // not counted: Next may be pressed again
            return;
        }
        RelativeCalibrationStatus(run);
    } else if (const auto finish = FinishFor(s.CurrentProcStep, run.trial.view.ToleranceFlagCount)) {
        // The page is brought to the front before the message, so the message appears over it.
        run.screen.ShowPage();
        ShowNumberedMessage(s, finish->message, plat::vbOKOnly, finish->icon);
        s.CurrentProcStep = finish->step;
    } else {
        RelativeCalibrationStatus(run);
    }
    calibdata::ResumeProcedure(s, run.pages, s.CurrentProcedure);
}

void RelativeCalibrationStatus(const FieldTrialRun& run) {
    calibdata::CalibState& s = run.state;
    // RelativeCalibrationStatusFor makes the whole decision from the view's flag counts, the
    // replaced sensor and the replacement spread; this function only applies it.
    const StatusDecision d = RelativeCalibrationStatusFor(s, run.trial.view.ToleranceFlagCount,
                                                          run.trial.view.RangeFlagCount, run.trial.ReplacedSensor,
                                                          s.ReplacementGainStdDev);
    if (d.acceptCaption) run.screen.SetAcceptCaption();
    if (d.ask252) {
        GetErrorMessage(s, 252);
        // The default is button 2 (Cancel). OK restarts the count at MonthlyFurtherTrial, and
        // Cancel leaves the step unchanged; in both cases d.step is not applied.
        if (ShowErrMsg(s, plat::vbOKCancel, plat::vbCritical, plat::vbDefaultButton2) == plat::vbOK) {
            s.RelTrials = 0;
            s.CurrentProcStep = calibdata::StepCode::MonthlyFurtherTrial;
        }
        return;
    }
    // A fifth trial shows its message and resets the count to 0, and d.step is still applied after
    // it.
    if (d.fifthTrialEnd) {
        plat::MsgBox(kFifthTrialText, plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        s.RelTrials = 0;
    }
    s.CurrentProcStep = d.step;
}

void ViewFieldTrialPlot(calibdata::CalibState& state, calibdata::pages::Pages& pages) {
    // When there is no plot page, nothing is shown, but the plot is still marked as viewed, which
    // changes the advice wording.
    if (calibdata::pages::RelativePlotPage* plot = pages.centerRelPlot) {
        plot->BringToFront();
        plot->SetAcceptColour(calibdata::pages::ColourLightCyan);
    }
    state.PlotViewed(0) = true;
}

bool RejectFieldTrial(const calibdata::CalibState& state, calibdata::pages::Pages& pages) {
    // The default is button 3 (Cancel). Yes brings the set-up page forward, No brings the main
    // menu forward, and Cancel does nothing; only No returns true.
    const int answer =
        plat::MsgBox(RejectQuestion(state.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative),
                     plat::vbYesNoCancel + plat::vbQuestion + plat::vbDefaultButton3, kRejectTitle);
    if (answer == plat::vbYes) {
        if (pages.relative) pages.relative->BringToFront();
    } else if (answer == plat::vbNo) {
        if (pages.mainMenu) pages.mainMenu->BringToFront();
        return true;
    }
    return false;
}

void BackToFieldSetUp(calibdata::pages::Pages& pages) {
    // When there is no set-up page, Back does nothing.
    if (calibdata::pages::RelativePage* setup = pages.relative) {
        setup->SetNextVisible(true);
        setup->BringToFront();
    }
}

}  // namespace relative
