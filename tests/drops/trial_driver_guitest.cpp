// The trial driver page: a whole trial of 4 levels of 6 drops and of 3 levels of 7 (level
// changes, colours, the FWD data step after the last drop), a reviewed drop, a noisy drop,
// the questions that send the operator to the results, the daily calibration running out
// between drops, and a trial larger than the records hold.
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "drops/TrialProgress.h"
#include "drops/qt/ctrlHtDropArray.h"
#include "drops/qt/frmOrvane_Accel.h"
#include "platform/qt/Colors.h"
#include "shell/qt/ctrlHeader.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/PageColourChecks.h"
#include "tests/support/Children.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using skmtest::Log;

namespace {

// Fixture for the trial driver page. SetUp builds a review-mode sensor-reference trial of 4 levels
// by 6 drops, with the prerequisites met and the accelerometer fake valid. It then shows the page
// in the host at its design size. Tests change the state before calling Orvane when they need
// another procedure, shape or unit system.
class TrialDriverTest : public skmtest::PageFixture {
protected:
    // Acquisition object built from the state alone, with no board, for the page made in SetUp.
    std::unique_ptr<acq::frmDAQ> daq;
    // A board whose button channel reads buttonVolts, for the page that polls the button.
    double buttonVolts = 0;
    // Filled only by the button test, which builds an emulated board and a second page on it.
    std::unique_ptr<acq::frmDAQ> boardDaq;
    // Drop record shared with the page. Tests read its DropIndex to follow the trial and set
    // DropRejected to steer it.
    std::unique_ptr<drops::DropRecord> record = std::make_unique<drops::DropRecord>();
    // Raw pointer to the page handed to host.addPage; the button test points it at a page built on
    // boardDaq.
    drops::frmOrvane_Accel* page = nullptr;

    // 4 levels of 6 drops give the 24 drops and table cells the first test expects. The fakes are
    // told of the page before it is shown.
    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.ReviewMode = true;
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.EnglishUnits = true;
        s.NumberLoadLevels = 4;
        s.NumberDropsPerLoadLevel = 6;
        fakes.prerequisites.met = true;
        fakes.accel.valid = true;
        daq = std::make_unique<acq::frmDAQ>(s);
        page = new drops::frmOrvane_Accel(ctx, *daq, *record);
        fakes.pages.trialDriver = page;
        // The host is sized before show, so the page is laid out at its design size.
        host.resize(page->designSizePixels());
        host.addPage(page);
        host.show();
    }
    template <class W = QLabel>
    W* child(const char* name) { return skmtest::Child<W>(page, name); }
    // Returns the label text as a std::string so it compares directly with literals and
    // std::to_string.
    std::string text(const char* name) { return child<QLabel>(name)->text().toStdString(); }
    // isVisibleTo(page) asks whether the widget would show with the page shown, so it does not
    // depend on the host window being on screen.
    bool shown(const char* name) { return child<QWidget>(name)->isVisibleTo(page); }
    // Packed background colour of the page, compared with the drops::kTrial… constants or literal
    // values.
    std::uint32_t colour() const { return plat::backColor(page); }
    // Background of drop cell k, found by the name shell::ArrayControlName builds from txtData and
    // k.
    std::uint32_t cell(int k) {
        return plat::backColor(child<QLineEdit>(shell::ArrayControlName("txtData", k).c_str()));
    }
    // Next, and the drop page accepts the drop with `peak`.
    void takeDrop(double peak, bool noisy = false) {
        // Next starts the drop page. The rest of takeDrop plays that page's part: store the peak
        // and the noise flag, then report back with GetResults.
        QTest::mouseClick(child<QPushButton>("cmdNext"), Qt::LeftButton);
        // Read after the click, so the values go into whatever slot DropIndex names once Next has
        // run.
        const int k = record->DropIndex;
        state->RefPeaks(k) = peak;
        state->DropExcessNoise(k) = noisy;
        // GetResults advances DropIndex, recolours the cells and changes the level. In the first
        // test, drop k leaves DropIndex at k.
        page->GetResults();
    }
};

// Orvane runs the flip calibration twice, checks prerequisites with 4 and prepares the next trial,
// all before the first drop. The trial then runs to the FWD data step.
TEST_F(TrialDriverTest, FourLevelsOfSixDropsUpToTheFWDDataStep) {
    page->Orvane();
    EXPECT_EQ(fakes.log, (Log{"accel.ComputeAccelFlipCalibration", "accel.ComputeAccelFlipCalibration",
                              "frmPrerequisites.PrerequisitesMet(4)", "frmPrerequisites.PrepareForNextTrial"}));
    EXPECT_TRUE(state->AccelConstantsComputed);
    EXPECT_TRUE(page->isFront());
    EXPECT_EQ(page->header()->PageTitle(), "Collect Data Using Accelerometer");
    EXPECT_EQ(text("lblTrialNum"), "1");
    EXPECT_EQ(text("lblUnits"), "(Drop data are in mils)");
    EXPECT_EQ(page->property("HelpContextID").toInt(), 10);
    EXPECT_EQ(text("lblLoadNumber"), "1");
    EXPECT_EQ(text("lblDropNumber"), "1");
    EXPECT_EQ(text("lblPrompt"), "When ready to begin this drop, press NEXT.");
    EXPECT_EQ(colour(), drops::kTrialLevelColour);
    // TotalDrops is NumberLoadLevels times NumberDropsPerLoadLevel: 4 × 6 = 24. The drop table has
    // one cell per drop.
    EXPECT_EQ(state->TotalDrops, 24);
    EXPECT_EQ(page->dropTable().cellCount(), 24);

    // Drop k gets peak 10 + k, so the 24th leaves 34.00 in txtData_23. The log is cleared each
    // pass so the drop start logged is this drop's own.
    for (int k = 1; k <= 24; ++k) {
        fakes.log.clear();
        takeDrop(10.0 + k);
        ASSERT_TRUE(skmtest::logged(fakes.log, "frmOrvane_AccelDrop.Start")) << k;
        // The 6th drop ends level 1. The labels move to level 2, drop 1, and the page takes the
        // colour checked here.
        if (k == 6) {
            EXPECT_EQ(text("lblLoadNumber"), "2");
            EXPECT_EQ(text("lblDropNumber"), "1");
            EXPECT_EQ(colour(), 0xC0E0FFu);
        }
        // The 7th drop is the first of level 2, so afterwards the label reads drop 2 and the
        // colour changes again.
        if (k == 7) {
            EXPECT_EQ(text("lblDropNumber"), "2");
            EXPECT_EQ(colour(), 0xFFFFC0u);
        }
        // Until the last drop, the cell at index k (the next drop) is highlighted and the one just
        // taken, k − 1, gets the colour of a taken drop without excess noise.
        if (k < 24) {
            EXPECT_EQ(record->DropIndex, k);
            EXPECT_EQ(cell(k), 0x00FFFFu) << "the next drop's cell";
            EXPECT_EQ(cell(k - 1), 0x80000005u);
        }
    }
    // With DropIndex equal to the 24 cells, the page switches from drops to the FWD data step: new
    // prompt, level and drop frames hidden, a new colour.
    EXPECT_EQ(record->DropIndex, 24);
    EXPECT_EQ(text("lblPrompt"), "When ready to get FWD drop data, press NEXT.");
    EXPECT_FALSE(shown("fraLoadLevel"));
    EXPECT_FALSE(shown("fraDropNumber"));
    EXPECT_EQ(colour(), 0xC0C0FFu);
    EXPECT_EQ(child<QLineEdit>("txtData_23")->text(), "34.00");

    fakes.log.clear();
    // Next now opens the FWD data page in the logged order and disables the drop page's timer,
    // instead of starting a drop.
    QTest::mouseClick(child<QPushButton>("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(fakes.log, (Log{"frmGetFWDData.ClearFileName", "frmGetFWDData.SetAcceptVisible(false)",
                              "frmGetFWDData.MakeBrowseDefault", "frmGetFWDData.Start",
                              "frmOrvane_AccelDrop.SetTimerDropEnabled(false)"}));
    // The index never runs past the table, however often a drop comes back.
    page->GetResults();
    EXPECT_EQ(record->DropIndex, 24);
}

// 3 × 7 = 21 drops. LoadCellRefTrials 1 makes this trial number 2, and metric units name the data
// in kilo-Newtons.
TEST_F(TrialDriverTest, ThreeLevelsOfSevenDropsForTheLoadCell) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->NumberLoadLevels = 3;
    state->NumberDropsPerLoadLevel = 7;
    state->LoadCellRefTrials = 1;
    state->EnglishUnits = false;
    page->Orvane();
    EXPECT_EQ(page->header()->PageTitle(), "Collect Data Using Reference Load Cell");
    EXPECT_EQ(text("lblTrialNum"), "2");
    EXPECT_EQ(text("lblUnits"), "(Drop data are in kilo-Newtons)");
    EXPECT_EQ(page->property("HelpContextID").toInt(), 12);
    EXPECT_EQ(page->dropTable().cellCount(), 21);
    for (int k = 1; k <= 21; ++k) {
        takeDrop(40.0);
        // k / 7 + 1 is the new level: 2 after drop 7 and 3 after drop 14. Each level change brings
        // back kTrialLevelColour.
        if (k == 7 || k == 14) {
            EXPECT_EQ(text("lblLoadNumber"), std::to_string(k / 7 + 1));
            EXPECT_EQ(colour(), drops::kTrialLevelColour);
        }
    }
    // After the 21st drop the page shows kTrialDoneColour and the same FWD data prompt as the
    // 24-drop trial.
    EXPECT_EQ(colour(), drops::kTrialDoneColour);
    EXPECT_EQ(text("lblPrompt"), "When ready to get FWD drop data, press NEXT.");
}

// A reviewed drop: with DropReviewMode set, GetResults takes a new value for an earlier drop (drop
// 0 becomes 15) without advancing the index.
TEST_F(TrialDriverTest, AReviewedDropIsAcceptedWithoutMovingOn) {
    page->Orvane();
    takeDrop(11);
    takeDrop(12);
    ASSERT_EQ(record->DropIndex, 2);
    fakes.log.clear();
    state->DropReviewMode = true;
    // A repeated drop 0, written by hand in place of the drop page.
    state->RefPeaks(0) = 15;
    page->GetResults();
    // DropIndex stays at 2 and DropReviewMode is cleared, so the next GetResults counts a new drop
    // again.
    EXPECT_EQ(record->DropIndex, 2);
    EXPECT_FALSE(state->DropReviewMode);
    EXPECT_EQ(fakes.log, (Log{"frmOrvane_AccelDrop.SetAcceptCaption(&Accept)"}));
    EXPECT_EQ(text("lblDropNumber"), "3");
    EXPECT_EQ(text("lblPrompt"), "When ready to begin this drop, press NEXT.");
    // The next drop's cell, index 2, keeps its highlight after the reviewed drop.
    EXPECT_EQ(cell(2), 0x00FFFFu);
    EXPECT_EQ(child<QLineEdit>("txtData_0")->text(), "15.00");
}

// The noisy drop 0 keeps 0x80C0FF after drop 1 refreshes the table, while the clean drop 1 gets
// the taken-drop colour.
TEST_F(TrialDriverTest, ANoisyDropKeepsItsColourAfterTheTableIsRefreshed) {
    page->Orvane();
    takeDrop(11, true);
    takeDrop(12);
    EXPECT_EQ(cell(0), 0x80C0FFu);
    EXPECT_EQ(cell(1), 0x80000005u);
}

// RefTrials 2 with RefCalCriteriaMet: Orvane asks one OK/Cancel question instead of starting a
// trial. Either answer runs the flip calibration once first.
TEST_F(TrialDriverTest, AfterAPairOfSensorTrialsMeetingTheCriteriaTheResultsAreReviewed) {
    state->RefTrials = 2;
    state->RefCalCriteriaMet = true;
    // Each pass clears the log and the record of questions, and queues exactly one answer, so OK
    // and Cancel are checked apart on the same page.
    for (const int answer : {plat::vbOK, plat::vbCancel}) {
        SCOPED_TRACE(testing::Message() << "answer " << answer);
        fakes.log.clear();
        seams.box.asked.clear();
        seams.box.answers = {answer};
        page->Orvane();
        ASSERT_EQ(seams.box.asked.size(), 1u);
        EXPECT_EQ(seams.box.asked[0].text,
                  "2  reference calibration trials have been completed so far.\r\n"
                  "Please review the Reference Calibration Results");
        EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKCancel);
        // OK selects the reference option on the results page and focuses its accept. Cancel only
        // brings the main menu forward.
        const Log expected = answer == plat::vbOK
                                 ? Log{"accel.ComputeAccelFlipCalibration", "frmResults.SelectRefOption",
                                       "frmResults.BringToFront", "frmResults.FocusAcceptReference"}
                                 : Log{"accel.ComputeAccelFlipCalibration", "frmMainMenu.BringToFront"};
        EXPECT_EQ(fakes.log, expected);
    }
}

// Two load cell trials that passed lead to the results page's load cell option after OK.
TEST_F(TrialDriverTest, AfterTwoLoadCellTrialsThatPassedTheResultsAreReviewed) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->LoadCellRefTrials = 2;
    state->LoadCellPassedAllCriteria = true;
    seams.box.answers = {plat::vbOK};
    page->Orvane();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text,
              "2  load cell calibration trials have been completed so far.\r\n"
              "Please review the Load Cell Calibration Results");
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmResults.SelectLoadCellOption"));
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmResults.FocusAcceptLoadCell"));
    // Two trials that did not pass: a third one starts.
    state->LoadCellPassedAllCriteria = false;
    fakes.log.clear();
    page->Orvane();
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmPrerequisites.PrepareForNextTrial"));
    // Trial number 3 is LoadCellRefTrials + 1, as LoadCellRefTrials 1 gave trial 2 in the load
    // cell trial above.
    EXPECT_EQ(text("lblTrialNum"), "3");
}

// fakes.accel.valid turned false after one drop stands for the daily calibration running out. Next
// then shows message 216 with its help context and help button.
TEST_F(TrialDriverTest, AnExpiredDailyCalibrationAtNextRunsTheFlipCalibrationInstead) {
    page->Orvane();
    takeDrop(11);
    fakes.accel.valid = false;
    fakes.log.clear();
    QTest::mouseClick(child<QPushButton>("cmdNext"), Qt::LeftButton);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Need to Recalibrate the Accelerometer (216)");
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
    EXPECT_EQ(seams.box.asked[0].helpContext, 10216);
    EXPECT_TRUE(seams.box.asked[0].helpButton);
    // The drop timer is disabled and the accelerometer calibration is opened from the main menu.
    // No drop starts.
    EXPECT_EQ(fakes.log, (Log{"frmOrvane_AccelDrop.SetTimerDropEnabled(false)", "frmMainMenu.cmdCalAccelerometer_Click"}));
    // DropIndex stays at the 1 left by the first drop.
    EXPECT_EQ(record->DropIndex, 1);
}

// 5 × 9 = 45 is over the 41 drops a trial holds. Orvane refuses with an OK-only critical message
// and returns to the main menu before checking prerequisites.
TEST_F(TrialDriverTest, ATrialLargerThan41DropsIsRefused) {
    state->NumberLoadLevels = 5;
    state->NumberDropsPerLoadLevel = 9;
    page->Orvane();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text,
              "A trial holds at most 41 drops. Change the number of load levels or of drops per load level on the "
              "setup page.");
    EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKOnly);
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmMainMenu.BringToFront"));
    EXPECT_FALSE(skmtest::logged(fakes.log, "frmPrerequisites.PrerequisitesMet(4)"));
}

// After the prerequisite check fails, the checklist page is reset, brought forward and focused,
// and no trial is prepared.
TEST_F(TrialDriverTest, UnmetPrerequisitesShowTheChecklist) {
    fakes.prerequisites.met = false;
    page->Orvane();
    EXPECT_EQ(fakes.log, (Log{"accel.ComputeAccelFlipCalibration", "accel.ComputeAccelFlipCalibration",
                              "frmPrerequisites.PrerequisitesMet(4)", "frmPrerequisites.ResetPreReq",
                              "frmPrerequisites.BringToFront", "frmPrerequisites.FocusCheck0"}));
}

// When the flip calibration does not compute, it is tried once, one message is shown and the
// sensor trial stops there.
TEST_F(TrialDriverTest, NoCorrectionNoSensorTrial) {
    fakes.accel.computes = false;
    page->Orvane();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(fakes.log, (Log{"accel.ComputeAccelFlipCalibration"}));
    // A load cell trial does not use the correction.
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    // The same failing calibration does not stop a load cell trial, which goes on to prepare the
    // trial.
    page->Orvane();
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmPrerequisites.PrepareForNextTrial"));
}

// Main Menu disables TimerAccel, brings the menu forward and resets the header's procedure name.
// Print sends one landscape job with a non-empty image.
TEST_F(TrialDriverTest, MainMenuStopsTheButtonTimerAndPrintIsALandscapePicture) {
    page->Orvane();
    page->SetTimerAccelEnabled(true);
    fakes.log.clear();
    QTest::mouseClick(child<QPushButton>("cmdMainMenu"), Qt::LeftButton);
    EXPECT_FALSE(page->TimerAccelEnabled());
    EXPECT_EQ(fakes.log, (Log{"frmMainMenu.BringToFront", "header.SetProcedureName()"}));
    QTest::mouseClick(child<QPushButton>("cmdPrint"), Qt::LeftButton);
    ASSERT_EQ(seams.printer.jobs.size(), 1u);
    EXPECT_FALSE(seams.printer.jobs[0].portrait);
    ASSERT_TRUE(seams.printer.jobs[0].image.has_value());
    EXPECT_FALSE(seams.printer.jobs[0].image->pixels.empty());
}

TEST_F(TrialDriverTest, ARejectedDropColoursThePageWhenItComesBack) {
    page->Orvane();
    // A second page whose only role is to take the front.
    auto* drop = new shell::Page(ctx, QStringLiteral("frmOtherPage"), 12000, 8400);
    host.addPage(drop);
    host.bringToFront(drop);
    // Set while the trial page is behind. The colour is applied when the page comes forward again.
    record->DropRejected = true;
    host.bringToFront(page);
    EXPECT_EQ(colour(), drops::kTrialRejectedColour);
}

TEST_F(TrialDriverTest, ThePageColourStaysOutOfItsBoxesAndButtons) {
    page->Orvane();
    EXPECT_EQ(plat::backColor(page), 0xC0E0FFu);
    // PageColourInControls gives one reason per control that took the page's colour. Each becomes
    // its own failure.
    for (const std::string& why : skmtest::PageColourInControls(page)) ADD_FAILURE() << why;
}

// With a board the remote button's release acts as Next. The tick remembers the press it
// read before Next runs, so that what the drop taken by Next leaves remembered stands: a drop
// rejected at once (its capture stopped, the rejection confirmed) remembers the press that
// takes it again, and the next tick, the button still released, takes it.
TEST_F(TrialDriverTest, TheButtonsReleaseIsNextAndWhatTheDropRemembersStands) {
    // ReviewMode off, so the page reads the remote button from the board on channel 2.
    state->ReviewMode = false;
    state->RemoteButtonChannel = 2;
    auto lib = std::make_shared<acq::MemoryBufferLibrary>();
    // The emulated board reads buttonVolts on channel 2 and 1.0 on any other channel, so the test
    // presses and releases the button by setting buttonVolts.
    auto board = std::make_shared<acq::EmulatedBoard>(
        *lib, [this](int channel, std::int64_t) { return channel == 2 ? buttonVolts : 1.0; });
    // The board is found and initialized before the page is built on boardDaq.
    boardDaq = std::make_unique<acq::frmDAQ>(*state, board, lib);
    boardDaq->FindBoard();
    boardDaq->InitializeBoard();
    // A second page, on the board's acquisition object, takes over from the one SetUp made.
    page = new drops::frmOrvane_Accel(ctx, *boardDaq, *record);
    fakes.pages.trialDriver = page;
    host.addPage(page);
    page->Orvane();
    page->SetTimerAccelEnabled(true);
    // The number of drop starts logged, one per Next.
    const auto starts = [this] {
        return std::count(fakes.log.begin(), fakes.log.end(), std::string("frmOrvane_AccelDrop.Start"));
    };
    // What the drop page does when its capture is stopped and the rejection confirmed.
    fakes.on["frmOrvane_AccelDrop.Start"] = [this](const std::string&) {
        // Re-enabling the timer and setting RemoteButtonLastState true leave a press remembered.
        // The tick must keep it rather than overwrite it with its own reading.
        page->SetTimerAccelEnabled(true);
        state->RemoteButtonLastState = true;
    };
    fakes.log.clear();

    // 2 volts on the button channel reads as pressed. A press alone starts nothing.
    buttonVolts = 2.0;
    ASSERT_TRUE(seams.timers.tick("TimerAccel"));
    EXPECT_EQ(starts(), 0) << "a press does nothing";
    // 0 volts after the press is the release, which acts as Next.
    buttonVolts = 0.0;
    ASSERT_TRUE(seams.timers.tick("TimerAccel"));
    EXPECT_EQ(starts(), 1) << "its release is Next";
    // The tick stored its reading before Next ran, so the true set during the drop start is what
    // remains.
    EXPECT_TRUE(state->RemoteButtonLastState) << "the press the rejected drop remembers";

    // With the hook gone, the next drop start leaves the remembered state alone.
    fakes.on.erase("frmOrvane_AccelDrop.Start");
    // The button still reads released while a press is remembered, so this tick takes the drop
    // again.
    ASSERT_TRUE(seams.timers.tick("TimerAccel"));
    EXPECT_EQ(starts(), 2) << "the rejected drop is taken again without another press";
    // DropIndex is still 0 because no GetResults came back from either drop start.
    EXPECT_EQ(record->DropIndex, 0);
}

}  // namespace
