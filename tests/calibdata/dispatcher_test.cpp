// Resuming a procedure at its step: which pages and operations run, in which order, and
// how the step moves, for every procedure and step with an action and some without.
#include "RecordingPages.h"
#include "calibdata/Dispatcher.h"

#include <gtest/gtest.h>

#include <memory>

using calibtest::Log;
using calibtest::RecordingPages;

namespace {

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

class DispatcherTest : public testing::TestWithParam<Case> {};

TEST_P(DispatcherTest, RunsTheActionsOfTheStep) {
    const Case& c = GetParam();
    auto state = std::make_unique<CalibState>();
    RecordingPages rec(*state);
    state->CurrentProcedure = c.procedure;
    state->CurrentProcStep = c.step;
    state->ReviewMode = c.reviewMode;
    rec.prerequisites.met = c.checklistMet;
    rec.prerequisites.stepWhenMet = c.stepWhenMet;
    rec.accel.valid = c.accelValid;

    ResumeProcedure(*state, rec.pages, state->CurrentProcedure);

    EXPECT_EQ(rec.log, c.expected);
    EXPECT_EQ(state->CurrentProcStep, c.finalStep);
}

const Case kCases[] = {
    {"NoProcedure", 0, 0, false, false, 0, true, {}, 0},
    {"ResultsProcedure", 10, 101, false, false, 0, true, {}, 101},
    {"UnknownProcedure2", 2, 21, false, false, 0, true, {}, 21},
    {"SetupNewCalibration", 1, 11, false, false, 0, true, {"setup.fraCalCenter front", "setup.front"}, 11},
    {"SetupFlipMet", 1, 32, false, false, 0, true, {"flip.Start"}, 32},
    {"SetupFromMenuNothing", 1, 10, false, false, 0, true, {}, 10},
    {"SetupSequenceApprovalNothing", 1, 15, false, false, 0, true, {}, 15},
    {"FlipMet", 3, 32, false, false, 0, true, {"flip.Start"}, 32},
    {"FlipRunNothing", 3, 33, false, false, 0, true, {}, 33},
    {"FlipFinished", 3, 39, false, false, 0, true,
     {"accel.ComputeAccelFlipCalibration", "results.optAccel selected", "menu.front"}, 39},
    {"FlipAskedMenu", 3, 31, false, false, 0, true, {"menu.front"}, 31},
    {"FlipStepOutsideRangeMenu", 3, 45, false, false, 0, true, {"menu.front"}, 45},
    {"SensorChecklistShown", 4, 40, false, false, 0, true, {"prereq.front", "prereq.focus Check0"}, 40},
    {"SensorNextTrialMet", 4, 41, false, true, 42, true, {"prereq.PrerequisitesMet 4", "trial.Orvane"}, 42},
    {"SensorNextTrialNotMetStillStarts", 4, 41, false, false, 0, true,
     {"prereq.PrerequisitesMet 4", "prereq.ResetPreReq", "trial.Orvane"}, 41},
    {"SensorDropsBoard", 4, 42, false, false, 0, true, {"trial.TimerAccel on", "trial.Orvane"}, 42},
    {"SensorDropsReviewNoTimer", 4, 42, true, false, 0, true, {"trial.Orvane"}, 42},
    {"SensorDropsFlipOutOfDate", 4, 42, false, false, 0, false,
     {"trial.TimerAccel off", "drop.TimerDrop off", "flip.Start"}, 42},
    {"SensorFWDDataNothing", 4, 43, false, false, 0, true, {}, 43},
    {"SensorAcceptedCenterRelative", 4, 44, false, false, 0, true, {"centerrel.Start"}, 44},
    {"LoadCellBoard", 5, 51, false, false, 0, false, {"trial.TimerAccel on", "trial.Orvane"}, 51},
    {"LoadCellAnyStepReview", 5, 99, true, false, 0, false, {"trial.Orvane"}, 99},
    {"MonthlySetup", 6, 60, false, false, 0, true, {"relative.SetupMonthly"}, 60},
    {"MonthlyFurther", 6, 61, false, false, 0, true, {"relative.SetupMonthly", "relative.front"}, 61},
    {"MonthlyTrialResults", 6, 62, false, false, 0, true, {"relresults.front"}, 62},
    {"MonthlyFinalNextThenReport", 6, 63, false, false, 0, true,
     {"relresults.cmdNext_Click", "relresults.OutputFinalField"}, 63},
    {"MonthlyFinished", 6, 69, false, false, 0, true, {"menu.front"}, 69},
    {"MonthlyOtherNothing", 6, 64, false, false, 0, true, {}, 64},
    {"ReplaceSetup", 7, 70, false, false, 0, true, {"relative.SetupGeophone"}, 70},
    {"ReplaceFurther", 7, 71, false, false, 0, true, {"relative.SetupGeophone", "relative.front"}, 71},
    {"ReplaceTrialResults", 7, 72, false, false, 0, true, {"relresults.front"}, 72},
    {"ReplaceFinalReportThenNext", 7, 73, false, false, 0, true,
     {"relresults.OutputFinalReplace", "relresults.cmdNext_Click"}, 73},
    {"ReplaceFinished", 7, 79, false, false, 0, true, {"menu.front"}, 79},
    {"TriggerMetPassesTo83", 8, 81, false, true, 82, true,
     {"prereq.PrerequisitesMet 8", "trigger.front", "trigger.LoadStart"}, 83},
    {"TriggerNotMetChecklist", 8, 81, false, false, 0, true,
     {"prereq.PrerequisitesMet 8", "prereq.ResetPreReq", "prereq.front", "prereq.focus Check0"}, 81},
    {"Trigger82", 8, 82, false, false, 0, true, {"trigger.front", "trigger.LoadStart"}, 83},
    {"Trigger83", 8, 83, false, false, 0, true, {"trigger.front", "trigger.LoadStart"}, 83},
    {"DropsMetStraightTo93", 9, 91, false, true, 92, true,
     {"prereq.PrerequisitesMet 9", "trigger.front", "trigger.NumDropsStart 1"}, 93},
    {"DropsNotMet", 9, 91, false, false, 0, true,
     {"prereq.PrerequisitesMet 9", "prereq.ResetPreReq", "prereq.front", "prereq.focus Check0"}, 91},
    {"Drops92", 9, 92, false, false, 0, true, {"trigger.front", "trigger.NumDropsStart 1"}, 93},
    {"Drops93", 9, 93, false, false, 0, true, {"trigger.front", "trigger.NumDropsStart 1"}, 93},
};

INSTANTIATE_TEST_SUITE_P(Steps, DispatcherTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Dispatcher, ChecklistWithoutEnabledFirstBoxIsNotFocused) {
    auto state = std::make_unique<CalibState>();
    RecordingPages rec(*state);
    rec.prerequisites.check0Enabled = false;
    state->CurrentProcStep = 40;
    ResumeProcedure(*state, rec.pages, 4);
    EXPECT_EQ(rec.log, (Log{"prereq.front"}));
}

TEST(Dispatcher, MissingPagesAreSkipped) {
    auto state = std::make_unique<CalibState>();
    pages::Pages none;
    for (std::int32_t proc = 0; proc <= 10; ++proc)
        for (std::int32_t step = proc * 10; step < proc * 10 + 10; ++step) {
            state->CurrentProcStep = step;
            EXPECT_NO_THROW(ResumeProcedure(*state, none, proc));
        }
}

}  // namespace
