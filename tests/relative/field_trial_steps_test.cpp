// What the field relative results page does at each step: the step it sets when active,
// which steps count the trial on screen, how a procedure finishes, Next's whole road at each
// step (counted, reported, uncounted when the report fails, finished, message 252), and
// where Show Rel. Trial Plot, Reject and Back lead.
#include "platform/FileSystem.h"
#include "relative/FieldTrialReports.h"
#include "relative/FieldTrialSteps.h"
#include "tests/relative/FieldTrialRig.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace relative;
using skmtest::FieldTrialRig;

namespace {

namespace step = calibdata::StepCode;
namespace procedure = calibdata::ProcedureCode;

// Each case feeds one procedure code to both ResultsStepFor and EnterResultsStep, so the two must
// agree. The monthly and replace-sensor procedures map to their trial-results steps. Sensor
// reference, results and 0 map to nothing.
TEST(FieldTrialSteps, TheStepOfTheActivePage) {
    const struct {
        std::int32_t procedure;
        std::optional<std::int32_t> step;
    } cases[] = {
        {procedure::MonthlyRelative, step::MonthlyTrialResults},
        {procedure::ReplaceSensorRelative, step::ReplaceTrialResults},
        {procedure::SensorReference, std::nullopt},
        {procedure::Results, std::nullopt},
        {0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        EXPECT_EQ(ResultsStepFor(c.procedure), c.step);
        // A fresh CalibState for each case keeps one case's step from carrying into the next.
        auto s = std::make_unique<calibdata::CalibState>();
        s->CurrentProcedure = c.procedure;
        // The step is seeded with 50 as a marker. For procedures without a results step,
        // value_or(50) then shows that EnterResultsStep left the step as it was.
        s->CurrentProcStep = 50;
        EnterResultsStep(*s);
        EXPECT_EQ(s->CurrentProcStep, c.step.value_or(50));
    }
}

// NextCountsTrial is true only at the two trial-results steps. Further-trial, final-results and
// finished steps and 0 do not count the trial.
TEST(FieldTrialSteps, OnlyTheTrialResultsStepsCountTheTrial) {
    const struct {
        std::int32_t step;
        bool counts;
    } cases[] = {
        {step::MonthlyTrialResults, true}, {step::ReplaceTrialResults, true},  {step::MonthlyFurtherTrial, false},
        {step::MonthlyFinalResults, false}, {step::ReplaceFinalResults, false}, {step::MonthlyFinished, false},
        {step::ReplaceFinished, false},     {0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(NextCountsTrial(c.step), c.counts) << c.step;
}

// FinishFor picks the closing message from the step and the tolerance-flag count. Monthly final
// results gives 170 with an information icon for 0 and -1, and 171 with an exclamation for 1 and
// 7. Replace final results gives 173 for both 0 and 3. Every other step gives no finish.
TEST(FieldTrialSteps, HowAProcedureFinishes) {
    const struct {
        std::int32_t step;
        int toleranceFlags;
        std::optional<int> message;
        int icon;
        std::int32_t next;
    } cases[] = {
        {step::MonthlyFinalResults, 0, 170, plat::vbInformation, step::MonthlyFinished},
        {step::MonthlyFinalResults, -1, 170, plat::vbInformation, step::MonthlyFinished},
        {step::MonthlyFinalResults, 1, 171, plat::vbExclamation, step::MonthlyFinished},
        {step::MonthlyFinalResults, 7, 171, plat::vbExclamation, step::MonthlyFinished},
        {step::ReplaceFinalResults, 0, 173, plat::vbInformation, step::ReplaceFinished},
        {step::ReplaceFinalResults, 3, 173, plat::vbInformation, step::ReplaceFinished},
        {step::MonthlyTrialResults, 0, std::nullopt, 0, 0},
        {step::MonthlyFinished, 0, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + ", flags " + std::to_string(c.toleranceFlags));
        const auto finish = FinishFor(c.step, c.toleranceFlags);
        // ASSERT rather than EXPECT, so a missing finish stops the case before finish is
        // dereferenced below.
        ASSERT_EQ(finish.has_value(), c.message.has_value());
        // Cases without a finish end here; their icon and next columns are not compared.
        if (!finish) continue;
        EXPECT_EQ(finish->message, *c.message);
        EXPECT_EQ(finish->icon, c.icon);
        EXPECT_EQ(finish->step, c.next);
    }
}

// Next on a trial that was read: counted, reported, and the sequence chooses; without an
// analysed trial, with a report that cannot be written, or at another step, nothing is
// counted.
TEST(FieldTrialSteps, NextCountsAnAnalysedTrialWhoseReportIsWritten) {
    // at is the step before Next. analysed and folderThere set up the trial and the report folder.
    // The remaining fields are what Next should leave behind: the count, the step, the screen
    // calls and whether the set-up page is shown again.
    const struct {
        const char* name;
        std::int32_t at;
        bool analysed;
        bool folderThere;
        int relTrials;
        std::int32_t step;
        std::vector<std::string> screen;
        bool setUpAgain;
    } cases[] = {
        {"counted", step::MonthlyTrialResults, true, true, 1, step::MonthlyFurtherTrial, {}, true},
        {"nothing analysed", step::MonthlyTrialResults, false, true, 0, step::MonthlyTrialResults, {}, false},
        {"report not written", step::MonthlyTrialResults, true, false, 0, step::MonthlyTrialResults, {}, false},
        // At another step nothing is counted: the sequence chooses from the trials counted.
        {"another step", step::MonthlyFurtherTrial, true, true, 0, step::MonthlyFurtherTrial, {"SetAcceptCaption"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldTrialRig rig;
        // Only a started trial has an analysis; without this call Next finds nothing analysed and
        // counts nothing.
        if (c.analysed) rig.start(skmtest::sevenSensorTrial());
        // A subfolder named gone under the data folder is where the report is aimed in the
        // report-not-written case. The message box checks below confirm that this write fails.
        if (!c.folderThere) rig.state->FieldDataFolder += "gone/";
        rig.state->CurrentProcStep = c.at;
        // The rig's recordings are cleared after set-up so that only what FieldNext does is
        // compared.
        rig.screen.calls.clear();
        rig.seams.box.asked.clear();
        rig.fakes.log.clear();
        FieldNext(rig.run);
        EXPECT_EQ(rig.state->RelTrials, c.relTrials);
        EXPECT_EQ(rig.state->CurrentProcStep, c.step);
        EXPECT_EQ(rig.screen.calls, c.screen);
        // The MC1 report file exists exactly when the trial was counted (relTrials 1). A failed or
        // skipped count leaves no report behind.
        EXPECT_EQ(std::filesystem::exists(rig.report("MC1")), c.relTrials == 1);
        // The procedure resumes at step 61: the set-up page for the next trial.
        EXPECT_EQ(skmtest::logged(rig.fakes.log, "frmRelative.SetupMonthly"), c.setUpAgain);
        if (!c.folderThere) {
            ASSERT_EQ(rig.seams.box.asked.size(), 1u);
            // rfind(start, 0) == 0 is a prefix test: the box text must begin with the report path
            // and the could-not-be-written line.
            const std::string start = "The trial report " + rig.report("MC1") + " could not be written:\r\n";
            EXPECT_EQ(rig.seams.box.asked[0].text.rfind(start, 0), 0u);
            // The text between the prefix and this closing advice is not compared, so only its
            // start and the retry sentence are fixed.
            EXPECT_NE(rig.seams.box.asked[0].text.find("\r\n\r\nThe trial is not counted: press Next again to retry."),
                      std::string::npos);
        } else {
            // Counting, skipping or moving on without a failed write shows no message box at all.
            EXPECT_TRUE(rig.seams.box.asked.empty());
        }
    }
}

// At the final-results steps Next shows the page, tells the end and resumes at the last
// step, which shows the main menu.
TEST(FieldTrialSteps, NextFinishesAtTheFinalResultsSteps) {
    // Each case pairs a final-results step with a tolerance-flag count. The box title carries the
    // message number FinishFor chooses: 0 gives 170 and 2 gives 171 for monthly, and replace gives
    // 173.
    const struct {
        std::int32_t procedure, step;
        int toleranceFlags;
        const char* title;
        std::int32_t next;
    } cases[] = {
        {procedure::MonthlyRelative, step::MonthlyFinalResults, 0, "No change of the Gain Factors (170)",
         step::MonthlyFinished},
        {procedure::MonthlyRelative, step::MonthlyFinalResults, 2, "Update Gain Factors in FWD (171)",
         step::MonthlyFinished},
        {procedure::ReplaceSensorRelative, step::ReplaceFinalResults, 2, "Gain Factor for Replacement Sensor (173)",
         step::ReplaceFinished},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        FieldTrialRig rig(c.procedure);
        rig.state->CurrentProcStep = c.step;
        // Two trials are already counted; the check below that RelTrials stays 2 shows that
        // finishing counts nothing more.
        rig.state->RelTrials = 2;
        rig.trial.view.ToleranceFlagCount = c.toleranceFlags;
        FieldNext(rig.run);
        // The page is shown once, and no other screen call is made before the message.
        EXPECT_EQ(rig.screen.calls, std::vector<std::string>{"ShowPage"});
        EXPECT_EQ(rig.boxTitles(), std::vector<std::string>{c.title});
        EXPECT_EQ(rig.state->CurrentProcStep, c.next);
        EXPECT_EQ(rig.state->RelTrials, 2);
        // After the message, the main menu is the only page brought forward, as the finished step
        // requires.
        EXPECT_EQ(rig.fakes.log, skmtest::Log{"frmMainMenu.BringToFront"});
    }
}

// Two monthly trials that disagree: message 252 decides.
TEST(FieldTrialSteps, Message252RejectsBothTrialsOrKeepsTheCount) {
    const struct {
        int answer;
        int relTrials;
        std::int32_t step;
    } cases[] = {{plat::vbOK, 0, step::MonthlyFurtherTrial}, {plat::vbCancel, 2, step::MonthlyTrialResults}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        FieldTrialRig rig;
        // Seven sensors with two counted trials are the conditions under which
        // RelativeCalibrationStatus compares the two trials' gains.
        rig.state->NumberOfDeflectionSensors = 7;
        rig.state->RelTrials = 2;
        // Sensor 1's gains in the two trials differ by 0.004, more than the 0.003 agreement limit
        // the advice texts use. That difference is enough to raise message 252.
        rig.state->SensorData(0).RelTrial(0).Gain = 1.0;
        rig.state->SensorData(0).RelTrial(1).Gain = 1.004;
        // The queued answer is what the fake message box returns when asked.
        rig.seams.box.answers.push_back(c.answer);
        RelativeCalibrationStatus(rig.run);
        EXPECT_EQ(rig.boxTitles(),
                  std::vector<std::string>{"The Difference in the Relative Trail Gains is Too Large (252)"});
        // The second button is the default, so pressing Enter takes Cancel and keeps the count.
        EXPECT_EQ(rig.seams.box.asked[0].defaultButton, plat::vbDefaultButton2);
        EXPECT_EQ(rig.state->RelTrials, c.relTrials);
        EXPECT_EQ(rig.state->CurrentProcStep, c.step);
    }
}

// Reject's question by procedure, and where each answer leads; the trial is never counted.
TEST(FieldTrialSteps, RejectAsksAndEachAnswerLeadsOn) {
    // leaves is the expected return of RejectFieldTrial. In these cases it is true only for No,
    // which also brings the main menu forward. Yes reopens the set-up page, and Cancel opens
    // nothing.
    const struct {
        int procedure;
        int answer;
        skmtest::Log pages;
        bool leaves;
        const char* kind;
    } cases[] = {
        {procedure::MonthlyRelative, plat::vbYes, {"frmRelative.BringToFront"}, false, "monthly relative calibration"},
        {procedure::MonthlyRelative, plat::vbNo, {"frmMainMenu.BringToFront"}, true, "monthly relative calibration"},
        {procedure::MonthlyRelative, plat::vbCancel, {}, false, "monthly relative calibration"},
        {procedure::ReplaceSensorRelative, plat::vbYes, {"frmRelative.BringToFront"}, false, "replace sensor"},
        {procedure::ReplaceSensorRelative, plat::vbNo, {"frmMainMenu.BringToFront"}, true, "replace sensor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ", answer " + std::to_string(c.answer));
        FieldTrialRig rig(c.procedure);
        // One trial is counted beforehand; the final check that RelTrials stays 1 shows that
        // Reject neither counts nor uncounts.
        rig.state->RelTrials = 1;
        rig.seams.box.answers.push_back(c.answer);
        EXPECT_EQ(RejectFieldTrial(*rig.state, rig.fakes.pages), c.leaves);
        EXPECT_EQ(rig.fakes.log, c.pages);
        ASSERT_EQ(rig.seams.box.asked.size(), 1u);
        const plat::MessageBoxRequest& q = rig.seams.box.asked[0];
        EXPECT_EQ(q.title, "Rejected Relative Calibration");
        // Only the procedure's kind changes the question text; the warning about lost data and the
        // main-menu note are the same for both procedures.
        EXPECT_EQ(q.text, "Do you want to repeat the " + std::string(c.kind) +
                              " trial?\r\n\r\nClicking on YES or NO will cause the trial data to be lost!\r\n"
                              "Clicking NO will take you to the Main Menu.");
        EXPECT_EQ(q.buttons, plat::vbYesNoCancel);
        // The third button, Cancel, is the default, so an accidental Enter loses no data.
        EXPECT_EQ(q.defaultButton, plat::vbDefaultButton3);
        EXPECT_FALSE(q.helpButton);
        EXPECT_EQ(rig.state->RelTrials, 1);
    }
}

// Viewing the plot records PlotViewed for index 0, brings the plot page forward and colours its
// accept control. Back then makes Next visible again before bringing the set-up page forward, in
// that order.
TEST(FieldTrialSteps, ThePlotViewedAndBackToTheSetUpPage) {
    FieldTrialRig rig;
    ViewFieldTrialPlot(*rig.state, rig.fakes.pages);
    EXPECT_TRUE(rig.state->PlotViewed(0));
    EXPECT_EQ(rig.fakes.log,
              (skmtest::Log{"frmCenterRelPlot.BringToFront", "frmCenterRelPlot.SetAcceptColour(light cyan)"}));
    // The log is cleared so that Back's calls are compared on their own.
    rig.fakes.log.clear();
    BackToFieldSetUp(rig.fakes.pages);
    EXPECT_EQ(rig.fakes.log, (skmtest::Log{"frmRelative.SetNextVisible(true)", "frmRelative.BringToFront"}));
}

}  // namespace
