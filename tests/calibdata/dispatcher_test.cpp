// Resuming a procedure at its step: which pages and operations run, in which order, and
// how the step moves, for every procedure and step with an action and some without.
#include "tests/support/RecordingPages.h"
#include "calibdata/Dispatcher.h"

#include <gtest/gtest.h>

#include <memory>

using namespace calibdata;

using skmtest::Log;
using skmtest::RecordingPages;

namespace {

// One scenario for ResumeProcedure. The first six fields seed CalibState and the recorder's pages.
// `expected` is the ordered list of page operations the recorder must log. `finalStep` is
// CurrentProcStep afterwards.
struct Case {
    const char* name;
    std::int32_t procedure;
    std::int32_t step;
    bool reviewMode;
    bool checklistMet;
    std::int32_t stepWhenMet;  // what the checklist sets when met
    bool accelValid;
    Log expected;
    std::int32_t finalStep;
};

// A parameterized fixture with no setup of its own: each run builds its own state and recorder, so
// no case sees another's log or step.
class DispatcherTest : public testing::TestWithParam<Case> {};

// Each case resumes once and checks both the operations, in order, and where the step ends.
TEST_P(DispatcherTest, RunsTheActionsOfTheStep) {
    const Case& c = GetParam();
    auto state = std::make_unique<CalibState>();
    // The recorder wraps the state so that its prerequisites page can move CurrentProcStep to
    // `stepWhenMet` when it reports the checklist met.
    RecordingPages rec(*state);
    state->CurrentProcedure = c.procedure;
    state->CurrentProcStep = c.step;
    state->ReviewMode = c.reviewMode;
    rec.prerequisites.met = c.checklistMet;
    rec.prerequisites.stepWhenMet = c.stepWhenMet;
    rec.accel.valid = c.accelValid;

    // The procedure is passed as read back from the state, so the argument and CurrentProcedure
    // agree in every case.
    ResumeProcedure(*state, rec.pages, state->CurrentProcedure);

    // The logs are compared whole, so a missing, extra or reordered operation fails. An empty Log
    // means nothing ran.
    EXPECT_EQ(rec.log, c.expected);
    EXPECT_EQ(state->CurrentProcStep, c.finalStep);
}

// Procedures 0, 2 and 10 run nothing and keep their step. Trigger and drops cases can move the
// step twice in one resume. In TriggerMetPassesTo83 the met checklist sets 82, and the trigger
// page then runs and leaves 83; DropsMetStraightTo93 goes 91, 92, 93 the same way. In review mode
// the accelerometer timer is not enabled.
const Case kCases[] = {
    {"NoProcedure", 0, 0, false, false, 0, true, {}, 0},
    {"ResultsProcedure", 10, 101, false, false, 0, true, {}, 101},
    {"UnknownProcedure2", 2, 21, false, false, 0, true, {}, 21},
    {"SetupNewCalibration", 1, 11, false, false, 0, true, {"frmSetup.ShowCalCenterFrame", "frmSetup.BringToFront"}, 11},
    {"SetupFlipMet", 1, 32, false, false, 0, true, {"frmFlipCalibration.Start"}, 32},
    {"SetupFromMenuNothing", 1, 10, false, false, 0, true, {}, 10},
    {"SetupSequenceApprovalNothing", 1, 15, false, false, 0, true, {}, 15},
    {"FlipMet", 3, 32, false, false, 0, true, {"frmFlipCalibration.Start"}, 32},
    {"FlipRunNothing", 3, 33, false, false, 0, true, {}, 33},
    {"FlipFinished", 3, 39, false, false, 0, true,
     {"accel.ComputeAccelFlipCalibration", "frmResults.SelectAccelOption", "frmMainMenu.BringToFront"}, 39},
    {"FlipAskedMenu", 3, 31, false, false, 0, true, {"frmMainMenu.BringToFront"}, 31},
    {"FlipStepOutsideRangeMenu", 3, 45, false, false, 0, true, {"frmMainMenu.BringToFront"}, 45},
    {"SensorChecklistShown", 4, 40, false, false, 0, true, {"frmPrerequisites.BringToFront", "frmPrerequisites.FocusCheck0"}, 40},
    {"SensorNextTrialMet", 4, 41, false, true, 42, true, {"frmPrerequisites.PrerequisitesMet(4)", "frmOrvane_Accel.Orvane"}, 42},
    {"SensorNextTrialNotMetStillStarts", 4, 41, false, false, 0, true,
     {"frmPrerequisites.PrerequisitesMet(4)", "frmPrerequisites.ResetPreReq", "frmOrvane_Accel.Orvane"}, 41},
    {"SensorDropsBoard", 4, 42, false, false, 0, true, {"frmOrvane_Accel.SetTimerAccelEnabled(true)", "frmOrvane_Accel.Orvane"}, 42},
    {"SensorDropsReviewNoTimer", 4, 42, true, false, 0, true, {"frmOrvane_Accel.Orvane"}, 42},
    {"SensorDropsFlipOutOfDate", 4, 42, false, false, 0, false,
     {"frmOrvane_Accel.SetTimerAccelEnabled(false)", "frmOrvane_AccelDrop.SetTimerDropEnabled(false)", "frmFlipCalibration.Start"}, 42},
    {"SensorFWDDataNothing", 4, 43, false, false, 0, true, {}, 43},
    {"SensorAcceptedCenterRelative", 4, 44, false, false, 0, true, {"frmCenterRelative.Start"}, 44},
    {"LoadCellBoard", 5, 51, false, false, 0, false, {"frmOrvane_Accel.SetTimerAccelEnabled(true)", "frmOrvane_Accel.Orvane"}, 51},
    {"LoadCellAnyStepReview", 5, 99, true, false, 0, false, {"frmOrvane_Accel.Orvane"}, 99},
    {"MonthlySetup", 6, 60, false, false, 0, true, {"frmRelative.SetupMonthly"}, 60},
    {"MonthlyFurther", 6, 61, false, false, 0, true, {"frmRelative.SetupMonthly", "frmRelative.BringToFront"}, 61},
    {"MonthlyTrialResults", 6, 62, false, false, 0, true, {"frmRelResults.BringToFront"}, 62},
    {"MonthlyFinalNextThenReport", 6, 63, false, false, 0, true,
     {"frmRelResults.cmdNext_Click", "frmRelResults.OutputFinalField"}, 63},
    {"MonthlyFinished", 6, 69, false, false, 0, true, {"frmMainMenu.BringToFront"}, 69},
    {"MonthlyOtherNothing", 6, 64, false, false, 0, true, {}, 64},
    {"ReplaceSetup", 7, 70, false, false, 0, true, {"frmRelative.SetupGeophone"}, 70},
    {"ReplaceFurther", 7, 71, false, false, 0, true, {"frmRelative.SetupGeophone", "frmRelative.BringToFront"}, 71},
    {"ReplaceTrialResults", 7, 72, false, false, 0, true, {"frmRelResults.BringToFront"}, 72},
    {"ReplaceFinalReportThenNext", 7, 73, false, false, 0, true,
     {"frmRelResults.OutputFinalReplace", "frmRelResults.cmdNext_Click"}, 73},
    {"ReplaceFinished", 7, 79, false, false, 0, true, {"frmMainMenu.BringToFront"}, 79},
    {"TriggerMetPassesTo83", 8, 81, false, true, 82, true,
     {"frmPrerequisites.PrerequisitesMet(8)", "frmOrvane_AccelTrigger.BringToFront", "frmOrvane_AccelTrigger.LoadStart"}, 83},
    {"TriggerNotMetChecklist", 8, 81, false, false, 0, true,
     {"frmPrerequisites.PrerequisitesMet(8)", "frmPrerequisites.ResetPreReq", "frmPrerequisites.BringToFront", "frmPrerequisites.FocusCheck0"}, 81},
    {"Trigger82", 8, 82, false, false, 0, true, {"frmOrvane_AccelTrigger.BringToFront", "frmOrvane_AccelTrigger.LoadStart"}, 83},
    {"Trigger83", 8, 83, false, false, 0, true, {"frmOrvane_AccelTrigger.BringToFront", "frmOrvane_AccelTrigger.LoadStart"}, 83},
    {"DropsMetStraightTo93", 9, 91, false, true, 92, true,
     {"frmPrerequisites.PrerequisitesMet(9)", "frmOrvane_AccelTrigger.BringToFront", "frmOrvane_AccelTrigger.NumDropsStart(1)"}, 93},
    {"DropsNotMet", 9, 91, false, false, 0, true,
     {"frmPrerequisites.PrerequisitesMet(9)", "frmPrerequisites.ResetPreReq", "frmPrerequisites.BringToFront", "frmPrerequisites.FocusCheck0"}, 91},
    {"Drops92", 9, 92, false, false, 0, true, {"frmOrvane_AccelTrigger.BringToFront", "frmOrvane_AccelTrigger.NumDropsStart(1)"}, 93},
    {"Drops93", 9, 93, false, false, 0, true, {"frmOrvane_AccelTrigger.BringToFront", "frmOrvane_AccelTrigger.NumDropsStart(1)"}, 93},
};

// Test names come from each case's `name`, so names must stay unique and made only of letters,
// digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Steps, DispatcherTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// This is the SensorChecklistShown setup (procedure 4, step 40), but with the checklist's first
// box disabled. Only BringToFront is expected, with no FocusCheck0.
TEST(Dispatcher, ChecklistWithoutEnabledFirstBoxIsNotFocused) {
    auto state = std::make_unique<CalibState>();
    RecordingPages rec(*state);
    // This is the only change from the default recorder. Every other flag keeps its default value.
    rec.prerequisites.check0Enabled = false;
    state->CurrentProcStep = 40;
    ResumeProcedure(*state, rec.pages, 4);
    EXPECT_EQ(rec.log, (Log{"frmPrerequisites.BringToFront"}));
}

// A default-built pages::Pages is passed, with no recorder around it. Every procedure and step
// must then resume without throwing. The log and the final step are not checked here.
TEST(Dispatcher, MissingPagesAreSkipped) {
    auto state = std::make_unique<CalibState>();
    pages::Pages none;
    // Each procedure gets its decade of steps, e.g. procedure 4 gets steps 40 to 49. That makes 11
    // times 10, or 110 resumes.
    for (std::int32_t proc = 0; proc <= 10; ++proc)
        for (std::int32_t step = proc * 10; step < proc * 10 + 10; ++step) {
            state->CurrentProcStep = step;
            // The procedure is given directly, while CurrentProcedure stays at the state's
            // default, so this also covers the two disagreeing.
            EXPECT_NO_THROW(ResumeProcedure(*state, none, proc));
        }
}

}  // namespace
