// The header's logic without widgets: Clone's broadcast, the labels' looks, and the Main
// Menu button at every step with its prompts and answers (recording fakes of the pages).
#include "shell/Header.h"

#include "ShellSpies.h"
#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <algorithm>
#include <memory>
#include <optional>

using namespace shelltest;
using skmtest::RecordingPages;

// ---- Clone ---------------------------------------------------------------------------------

TEST(Clone, EverySetterReachesEveryHeaderInOrder) {
    // Two headers are registered on one clone, both writing to the same log, so the broadcast
    // shows as each setter's line twice in a row before the next setter's lines begin.
    shell::Clone clone;
    Log log;
    RecHeader a(log), b(log);
    clone.RegisterHeader(&a);
    clone.RegisterHeader(&b);
    EXPECT_TRUE(log.empty());  // registering pushes nothing

    clone.SetBoardName("KUSB-3116");
    clone.SetProcedureName("Load Cell Calibration");
    clone.SetFWDOwnerName("State DOT");
    clone.SetFWDName("FWD 8002-123");
    EXPECT_EQ(log, (Log{"header.BoardName=KUSB-3116", "header.BoardName=KUSB-3116",
                        "header.ProcedureName=Load Cell Calibration", "header.ProcedureName=Load Cell Calibration",
                        "header.FWDOwnerName=State DOT", "header.FWDOwnerName=State DOT",
                        "header.FWDNameCtrl=FWD 8002-123", "header.FWDNameCtrl=FWD 8002-123"}));
    // The getters give back what the setters stored, so the clone keeps its own copy besides
    // pushing it to the headers.
    EXPECT_EQ(clone.GetBoardName(), "KUSB-3116");
    EXPECT_EQ(clone.GetProcedureName(), "Load Cell Calibration");
    // the owner stays what it was when the FWD name is written after it
    EXPECT_EQ(clone.GetFWDOwnerName(), "State DOT");
    EXPECT_EQ(clone.GetFWDName(), "FWD 8002-123");
}

// After header a is unregistered, a setter reaches only b. The log therefore holds one line, and
// Headers() counts the one header still registered.
TEST(Clone, UnregisteredHeaderIsNotReached) {
    shell::Clone clone;
    Log log;
    RecHeader a(log), b(log);
    clone.RegisterHeader(&a);
    clone.RegisterHeader(&b);
    clone.UnregisterHeader(&a);
    clone.SetBoardName("Simulator");
    EXPECT_EQ(log, (Log{"header.BoardName=Simulator"}));
    EXPECT_EQ(clone.Headers().size(), 1u);
}

// ---- Label looks -----------------------------------------------------------------------------

struct LookCase {
    // One row of the table: the look worked out by the code under test, and the text, back colour
    // and visibility that it must have.
    const char* name;
    shell::LabelLook look;
    std::string text;
    calibdata::pages::Colour colour;
    bool visible;
};

using LabelLooks = skmtest::Rows;

TEST_P(LabelLooks, TextColourAndVisibility) {
    // caseOf fetches the LookCase that this instance's row points at.
    const LookCase& k = skmtest::caseOf<LookCase>();
    EXPECT_EQ(k.look.text, k.text);
    EXPECT_EQ(k.look.backColor, k.colour);
    EXPECT_EQ(k.look.visible, k.visible);
}

// The looks are worked out when the tests are listed, not at the program's start.
::testing::internal::ParamGenerator<skmtest::CaseRow> labelLooksRows() {
    // The function-local static array lives for the whole run, so whatever rowsOf keeps of it
    // outlives this call.
    static const LookCase cases[] = {
        LookCase{"BoardWithBoard", shell::BoardLabelLook("KUSB-3116", false, false), "DAQ Board: KUSB-3116",
                 calibdata::pages::ColourWindowBackground, true},
        LookCase{"BoardInReviewMode", shell::BoardLabelLook("Simulator", true, false), "Review Mode",
                 calibdata::pages::ColourRed, true},
        LookCase{"BoardFieldRelativeHidden", shell::BoardLabelLook("Monthly Cal", false, true),
                 "DAQ Board: Monthly Cal", calibdata::pages::ColourWindowBackground, false},
        LookCase{"OwnerWithSimulator", shell::FWDOwnerLabelLook("State DOT", "Simulator"), "FWD Owner: State DOT",
                 calibdata::pages::ColourLightOrange, true},
        LookCase{"OwnerSimulatorIsCaseSensitive", shell::FWDOwnerLabelLook("State DOT", "simulator"),
                 "FWD Owner: State DOT", calibdata::pages::ColourWindowBackground, true},
        LookCase{"OwnerEmptyHidden", shell::FWDOwnerLabelLook("", "KUSB-3116"), "FWD Owner: ",
                 calibdata::pages::ColourWindowBackground, false},
        LookCase{"NameWithSimulator", shell::FWDNameLabelLook("FWD 8002-123", "Simulator"), "FWD Name: FWD 8002-123",
                 calibdata::pages::ColourLightOrange, true},
        LookCase{"NameEmptyHidden", shell::FWDNameLabelLook("", "Simulator"), "FWD Name: ",
                 calibdata::pages::ColourLightOrange, false}};
    return skmtest::rowsOf(cases);
}

// Each instance is named after its row's name field, through caseName.
INSTANTIATE_TEST_SUITE_P(Header, LabelLooks, labelLooksRows(), skmtest::caseName<LookCase>);

// ---- Main Menu button --------------------------------------------------------------------------

namespace {

// Logs each message box into the pages' log, so that the order of questions and calls shows.
struct LoggingBox : plat::MessageBoxService {
    // The shared log that the recording pages also write to, so a question's place among the page
    // calls can be checked.
    Log& log;
    plat::FakeMessageBox& inner;
    LoggingBox(Log& l, plat::FakeMessageBox& b) : log(l), inner(b) {}
    // Logs "MsgBox" first and then hands the request to the fake box, so scripted answers are
    // still used and requests are still recorded.
    int show(const plat::MessageBoxRequest& r) override {
        log.push_back("MsgBox");
        return inner.show(r);
    }
};

// Takes the left log by value and appends the right one. For example, kAsk + kToMainMenu gives
// {"MsgBox", "frmMainMenu.BringToFront", "header.ProcedureName="}.
Log operator+(Log a, const Log& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Winding down with a board ends with frmKUSB.StopAcq. The review-mode wind-down below lists the
// same calls without it.
const Log kWindDownBoard{"frmOrvane_AccelDrop.ClearDropResults", "frmOrvane_Accel.SetTimerAccelEnabled(false)",
                         "frmOrvane_AccelDrop.SetTimerDropEnabled(false)", "frmKUSB.StopAcq"};
const Log kWindDownReview{"frmOrvane_AccelDrop.ClearDropResults", "frmOrvane_Accel.SetTimerAccelEnabled(false)",
                          "frmOrvane_AccelDrop.SetTimerDropEnabled(false)"};
const Log kTriggerTimerOff{"frmOrvane_AccelTrigger.SetTimerDropEnabled(false)"};
// Which refresh is expected follows the setup section colour: green gives green and the window
// background gives light yellow (see generalGreen).
const Log kRefreshGreen{"frmSetup.AllowCalibration", "frmMainMenu.SetEditSetupColour(green)"};
const Log kRefreshYellow{"frmSetup.AllowCalibration", "frmMainMenu.SetEditSetupColour(light yellow)"};
// The last entry is the clone clearing the procedure name, broadcast to the registered header. The
// test checks the clone's name against whether this entry is expected.
const Log kToMainMenu{"frmMainMenu.BringToFront", "header.ProcedureName="};
const Log kAsk{"MsgBox"};

}  // namespace

struct StepCase {
    const char* name;
    // The value put into CurrentProcStep before the click.
    int step;
    bool setupDone;
    bool reviewMode;
    // true sets the setup page's section colour to green, false to the window background.
    bool generalGreen;
    std::optional<int> answer;          // scripted answer (none: no prompt expected)
    // Points at one of the prompt constants below, or is nullptr when the click must ask nothing.
    const shell::HeaderPrompt* prompt;  // the prompt expected, if any
    Log calls;                          // every call and question, in order
    bool stopRequested;                 // after the click
    bool remoteButtonLastState;         // after the click (true before)
    bool acquisitionRunning;            // after the click (true before)
};

using MainMenuButton = skmtest::Rows;

TEST_P(MainMenuButton, ActsByStepAndAnswer) {
    const StepCase& k = skmtest::caseOf<StepCase>();
    plat::ScopedFakeSeams fakes;
    RecordingPages pages;
    // Swaps the installed fake message box for a LoggingBox that wraps it. The fake still answers
    // and records, and every question also lands in pages.log.
    plat::seams().messageBox = std::make_shared<LoggingBox>(pages.log, fakes.box);
    // An answer is queued only when the row scripts one. Rows without one expect no prompt at all.
    if (k.answer) fakes.box.answers.push_back(*k.answer);

    auto state = std::make_unique<calibdata::CalibState>();
    state->CurrentProcStep = k.step;
    state->SetupDone = k.setupDone;
    state->ReviewMode = k.reviewMode;
    // Both flags start true so that each row can show whether the click cleared them.
    state->RemoteButtonLastState = true;
    state->AcquisitionRunning = true;
    pages.setup.sectionColour =
        k.generalGreen ? calibdata::pages::ColourGreen : calibdata::pages::ColourWindowBackground;
    shell::Clone clone;
    // The name is set before the header is registered, so this setter leaves no line in the log
    // and the log holds only what the click does.
    clone.SetProcedureName("Running Procedure");
    RecHeader header(pages.log);
    RecBoard board(pages.log);
    clone.RegisterHeader(&header);
    // The board is passed by pointer; the unwired test below passes nullptr instead.
    shell::ShellContext ctx{*state, clone, pages.pages, &board};

    shell::MainMenuButtonClick(ctx);

    EXPECT_EQ(pages.log, k.calls);
    if (k.prompt) {
        ASSERT_EQ(fakes.box.asked.size(), 1u);
        const plat::MessageBoxRequest& r = fakes.box.asked[0];
        EXPECT_EQ(r.title, k.prompt->title);
        EXPECT_EQ(r.text, k.prompt->text);
        EXPECT_EQ(r.buttons, k.prompt->buttons);
        EXPECT_EQ(r.defaultButton, k.prompt->defaultButton);
        // Every prompt on this button is expected with the exclamation icon, whatever its buttons.
        EXPECT_EQ(r.icon, plat::vbExclamation);
    } else {
        EXPECT_TRUE(fakes.box.asked.empty());
    }
    EXPECT_EQ(state->StopRequested, k.stopRequested);
    EXPECT_EQ(state->RemoteButtonLastState, k.remoteButtonLastState) << "the press the button remembers";
    EXPECT_EQ(state->AcquisitionRunning, k.acquisitionRunning) << "a board capture marked running";
    // A row expects the name cleared exactly when its calls contain the clearing broadcast.
    // Otherwise the name set before the click must survive.
    const bool cleared = std::find(k.calls.begin(), k.calls.end(), "header.ProcedureName=") != k.calls.end();
    EXPECT_EQ(clone.GetProcedureName(), cleared ? "" : "Running Procedure");
}

using plat::vbCancel;
using plat::vbNo;
using plat::vbYes;
// The prompts word for word, written out here rather than taken from the code under test.
const shell::HeaderPrompt kSetupText{
    "Return to Main Menu",
    "Do you really want to go to the MainMenu?\r\n\r\nIf you click yes, you will lose the data from the setup "
    "collected so far.",
    plat::vbYesNo, plat::vbDefaultButton2};
// Asked at step 32, after frmFlipCalibration.StopTest() has already run (see the flip rows).
const shell::HeaderPrompt kFlipText{
    "Return to Main Menu",
    "You aborted the acceleromter calibration!\r\n\r\nPlease turn the acceleromter upright immediately!"
    "\r\n\r\n Do you really want to go to the MainMenu?",
    plat::vbYesNo, plat::vbDefaultButton2};
const shell::HeaderPrompt kCalText{
    "Return to Main Menu",
    "Do you really want to go to the MainMenu?\r\n\r\nIf you click yes, you will lose the data from this "
    "calibration.",
    plat::vbYesNo, plat::vbDefaultButton2};
const shell::HeaderPrompt kTrialText{
    "Return to Main Menu",
    "Do you really want to go to the MainMenu?\r\n\r\nIf you click yes, you will lose the data from this "
    "calibration trial.\r\n\r\nNo data for any previous trials will be lost.",
    plat::vbYesNo, plat::vbDefaultButton2};
// The only prompt here with three buttons. Its default is the third button, so a plain Enter keeps
// the operator where they are.
const shell::HeaderPrompt kRelText{
    "Rejected Relative Calibration",
    "Do you want to terminate or reject this trial?\r\n\r\nClicking on YES or NO will clear the data (if any)."
    "\r\nClicking YES will restart the Relative calibration trial.\r\nClicking NO will take you to the Main Menu."
    "\r\nClicking CANCEL will allow you to continue from this point.\r\n\r\nNo data for any previous trials "
    "will be lost.",
    plat::vbYesNoCancel, plat::vbDefaultButton3};
// Pointers, so that a StepCase can hold nullptr to say that no prompt is expected.
const auto* kSetup = &kSetupText;
const auto* kFlip = &kFlipText;
const auto* kCal = &kCalText;
const auto* kTrial = &kTrialText;
const auto* kRel = &kRelText;

// The rows read step, setup done, review mode, general green, answer, prompt, calls, then the
// state after the click. For example, step 44 with Yes restarts the relative trial and leaves
// StopRequested false, while No goes to the menu without setting it. Steps 43 and 53 reject at
// once without asking. Steps 0, 9, 16, 20 and 90 only go to the Main Menu and set StopRequested.
// At step 32 the abort runs whatever the answer; only Yes then leaves.
const StepCase kMainMenuButtonStepsCases[] = {
        StepCase{"SetupDoneLeavesAtOnce", 10, true, false, true, std::nullopt, nullptr,
                 kWindDownBoard + kRefreshGreen + kToMainMenu, true, false, false},
        StepCase{"SetupDoneReviewModeIncompleteGeneral", 15, true, true, false, std::nullopt, nullptr,
                 kWindDownReview + kRefreshYellow + kToMainMenu, true, false, true},
        StepCase{"SetupNotDoneNoStays", 12, false, false, true, vbNo, kSetup, kAsk, false, true, true},
        StepCase{"SetupNotDoneYesLeaves", 11, false, false, true, vbYes, kSetup,
                 kAsk + kWindDownBoard + kRefreshGreen + kToMainMenu, true, false, false},
        StepCase{"FlipYesAbortsAndLeaves", 32, false, false, true, vbYes, kFlip,
                 Log{"frmFlipCalibration.StopTest()"} + kAsk + Log{"frmFlipCalibration.cmdAbort_Click"} + kToMainMenu,
                 true, true, true},
        StepCase{"FlipNoAbortsAndStays", 32, false, false, true, vbNo, kFlip,
                 Log{"frmFlipCalibration.StopTest()"} + kAsk + Log{"frmFlipCalibration.cmdAbort_Click"}, false, true,
                 true},
        StepCase{"FlipCheckYesLeaves", 33, false, false, true, vbYes, kCal, kAsk + kToMainMenu, true, true, true},
        StepCase{"FlipCheckNoStays", 33, false, false, true, vbNo, kCal, kAsk, false, true, true},
        StepCase{"SensorDropsYesWindsDown", 42, false, false, true, vbYes, kTrial,
                 kAsk + kWindDownBoard + kToMainMenu, true, false, false},
        StepCase{"SensorDropsReviewYes", 42, false, true, true, vbYes, kTrial, kAsk + kWindDownReview + kToMainMenu,
                 true, false, true},
        StepCase{"SensorDropsNoStays", 42, false, false, true, vbNo, kTrial, kAsk, false, true, true},
        StepCase{"SensorFWDDataRejects", 43, false, false, true, std::nullopt, nullptr,
                 Log{"frmGetFWDData.cmdReject_Click"}, false, true, true},
        StepCase{"LoadCellFWDDataRejects", 53, false, false, true, std::nullopt, nullptr,
                 Log{"frmGetFWDData.cmdReject_Click"}, false, true, true},
        StepCase{"RelativeYesRestartsTrial", 44, false, false, true, vbYes, kRel,
                 kAsk + Log{"frmCenterRelative.Start"}, false, true, true},
        StepCase{"RelativeNoGoesToMenuWithoutStop", 44, false, false, true, vbNo, kRel, kAsk + kToMainMenu, false,
                 true, true},
        StepCase{"RelativeCancelStays", 44, false, false, true, vbCancel, kRel, kAsk, false, true, true},
        StepCase{"LoadCellDropsYesWindsDown", 52, false, false, true, vbYes, kCal,
                 kAsk + kWindDownBoard + kToMainMenu, true, false, false},
        StepCase{"LoadCellDropsNoStays", 52, false, false, true, vbNo, kCal, kAsk, false, true, true},
        StepCase{"TriggerPageWithBoard", 83, false, false, true, std::nullopt, nullptr,
                 kTriggerTimerOff + Log{"frmKUSB.StopAcq"} + kToMainMenu, true, false, false},
        StepCase{"TriggerPageInReviewMode", 83, false, true, true, std::nullopt, nullptr,
                 kTriggerTimerOff + kToMainMenu, true, false, true},
        StepCase{"NoProcedure", 0, false, false, true, std::nullopt, nullptr, kToMainMenu, true, true, true},
        StepCase{"StepNine", 9, false, false, true, std::nullopt, nullptr, kToMainMenu, true, true, true},
        StepCase{"StepSixteen", 16, false, false, true, std::nullopt, nullptr, kToMainMenu, true, true, true},
        StepCase{"StepTwenty", 20, false, false, true, std::nullopt, nullptr, kToMainMenu, true, true, true},
        StepCase{"StepNinety", 90, false, false, true, std::nullopt, nullptr, kToMainMenu, true, true, true}
};

// The rows come from the array at namespace scope, and each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(Steps, MainMenuButton, skmtest::rowsOf(kMainMenuButtonStepsCases),
                         skmtest::caseName<StepCase>);

// Default-constructed pages, a null board and no registered header: at step 42 with Yes, the click
// still requests the stop and clears the procedure name.
TEST(MainMenuButtonUnwired, PagesNotInTheBuildAreSkipped) {
    plat::ScopedFakeSeams fakes;
    fakes.box.answers.push_back(plat::vbYes);
    auto state = std::make_unique<calibdata::CalibState>();
    state->CurrentProcStep = 42;
    shell::Clone clone;
    clone.SetProcedureName("Sensor Calibration");
    calibdata::pages::Pages none;
    // The null board pointer stands for a build with no board page wired in.
    shell::ShellContext ctx{*state, clone, none, nullptr};
    shell::MainMenuButtonClick(ctx);
    EXPECT_TRUE(state->StopRequested);
    EXPECT_EQ(clone.GetProcedureName(), "");
}
