#pragma once
// What the field relative results page does at each step of its procedure, without
// widgets: the step the page sets when it becomes active, what Next does at the step the
// procedure stands at (count the trial on screen, finish the procedure, or let the
// sequence choose the next step), and the choice of that next step after a counted trial.
#include "relative/FieldTrialReading.h"

#include <cstdint>
#include <optional>

namespace relative {

// The step of the results page when it becomes active: 62 in the monthly procedure, 72 in a
// sensor replacement; none in any other procedure (the main window showing every page).
std::optional<std::int32_t> ResultsStepFor(std::int32_t procedure);
// The page becoming active: the state at that step, or at the step it stood at.
void EnterResultsStep(calibdata::CalibState& state);

// Next at this step counts the trial on screen and writes its report (62 and 72).
bool NextCountsTrial(std::int32_t step);

// The end of a procedure at its final-results step: the numbered message (OK only, with its
// icon) and the step that follows; none at other steps. At 63 the message says whether the
// gains need no change (170: no sensor of the last trial outside the tolerance) or must be
// updated (171); at 73 the replaced sensor's final gain (173).
struct FieldFinish {
    std::int16_t message = 0;
    int icon = 0;
    std::int32_t step = 0;
};
std::optional<FieldFinish> FinishFor(std::int32_t step, int toleranceFlags);

// Next (cmdNext_Click): at 62 or 72 the trial on screen is counted and its report written
// (a report not written leaves it uncounted), then the sequence chooses the next step; at
// 63 and 73 the procedure finishes; at any other step the sequence chooses. The procedure
// then resumes at its step.
void FieldNext(const FieldTrialRun& run);

// The next step after a counted trial (RelativeCalibrationStatus): message 252 asks when
// two monthly trials disagree, and a fifth trial ends the procedure with its message.
void RelativeCalibrationStatus(const FieldTrialRun& run);

// Show Rel. Trial Plot: the plot page with its Accept lit, and the plot counted as viewed.
void ViewFieldTrialPlot(calibdata::CalibState& state, calibdata::pages::Pages& pages);

// Reject asks whether the trial is to be repeated: Yes shows the set-up page for a new file
// of the same trial, No the main menu, Cancel nothing; the trial is not counted either way.
// True when the procedure is left (No): its name then goes from the page headers.
bool RejectFieldTrial(const calibdata::CalibState& state, calibdata::pages::Pages& pages);

// Back: the set-up page with its Next shown.
void BackToFieldSetUp(calibdata::pages::Pages& pages);

}  // namespace relative
