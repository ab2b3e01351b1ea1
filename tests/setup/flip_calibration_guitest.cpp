// The flip calibration page in review mode: the simulator's feed through a whole run driven
// by the one-second timer, the lamps and the screenshot after it, Accept writing the center
// configuration copy and the interim calibration file and resuming the procedure that asked,
// Reject, Repeat, Escape, Main Menu, and the beep only while the sound box is checked.
#include "acquisition/frmDAQ.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/qt/Colors.h"
#include "setup/AccelCalibration.h"
#include "setup/qt/frmFlipCalibration.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/PageColourChecks.h"
#include "tests/support/Children.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

using skmtest::Log;

namespace {

// Sets up a review-mode calibration state with stored +1 g, −1 g and flipped voltages, a prepared
// interim folder and the flip procedure at step 31. It then builds the acquisition form, finds and
// initialises its board, creates the accelerometer calibration over both, and adds the flip page
// to the host shell. The acquisition form and the calibration are declared as members before the
// page pointer and are built first, because the page takes both by reference. Each test drives the
// page through its buttons, keys and the "tmrFlip" timer seam, moving the fake clock on one second
// per tick. It reads the outcome from the state, the page's sequence, the fakes' log of calls into
// other pages, the message-box seam and the beep seam.
class FlipPage : public skmtest::PageFixture {
protected:
    std::unique_ptr<acq::frmDAQ> daq;
    std::unique_ptr<setup::AccelCalibration> accel;
    setup::frmFlipCalibration* page = nullptr;

    void SetUp() override {
        calibdata::CalibState& s = *state;
        // Review mode is what makes the acquisition form feed simulated voltages instead of
        // reading the board.
        s.ReviewMode = true;
        s.ProgramFolder = dir.path();
        s.InterimBaseName = "InterimCal20050305";
        s.InterimFileName = "InterimCal20050305.DDX";
        // Accept writes the copy of the center configuration into this folder; one test removes it
        // again and another blocks the file's place inside it.
        std::filesystem::create_directories(dir.path() / s.InterimBaseName);
        s.CurrentProcedure = calibdata::ProcedureCode::FlipCalibration;
        // Pressing Start moves the step to 32 and a finished run moves it to 33; Escape and Abort
        // bring it back to 31.
        s.CurrentProcStep = 31;
        s.AccelerometerSerialNumber = "AC-1234";
        // With a slope of 2.5 and stored voltages of 2.52 and −2.48, the page shows "2.5000" as
        // the existing slope and "0.0200" as the existing offset, half of 2.52 + (−2.48).
        s.AccelNewSlopeFactor = 2.5;
        s.AccelDailyCalibrationPlus1GVoltage = 2.52;
        s.AccelDailyCalibrationMinus1GVoltage = -2.48;
        s.AccelDailyCalibrationPlus1GFlipVoltage = 2.52;
        s.AccelDailyCalibrationTemp = 20;
        s.AccelDailyCalibrationTemperatureUnit = "Celsius";
        s.AccelRefPlus1GDC = 2.5;
        s.AccelRefMinus1GDC = -2.5;
        // One test sets this coefficient to 0 so that no correction can be computed; the nonzero
        // value here lets Accept compute one.
        s.AccelRefCalibrationCoefficients(1) = 0.4;
        s.EnglishUnits = false;
        // With the prerequisites met, Start brings the page to the front instead of showing the
        // checklist.
        fakes.prerequisites.met = true;
        daq = std::make_unique<acq::frmDAQ>(s);
        daq->FindBoard();
        daq->InitializeBoard();
        accel = std::make_unique<setup::AccelCalibration>(s, *daq);
        // These pointers let the fakes of other pages reach the calibration and this page.
        fakes.pages.accel = accel.get();
        page = new setup::frmFlipCalibration(ctx, *daq, *accel);
        fakes.pages.flipCalibration = page;
        host.resize(page->designSizePixels());
        host.addPage(page);
        host.show();
    }
    template <class W = QWidget>
    W* child(const std::string& name) { return skmtest::Child<W>(page, name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    // Visibility is judged relative to the page, so it does not depend on whether the host window
    // is on screen.
    bool shown(const std::string& name) { return child(name)->isVisibleTo(page); }
    std::string prompt() { return child<QPlainTextEdit>("txtPrompt")->toPlainText().toStdString(); }
    // Start, the Start button, then the seconds until the sequence stops.
    void run() {
        page->Start();
        QTest::mouseClick(button("cmdStart"), Qt::LeftButton);
        // The loop stops as soon as the tick seam reports that the timer no longer runs, and it
        // never runs more than 40 ticks. Moving the clock one second per tick gives each completed
        // block its own time stamp.
        for (int i = 0; i < 40 && seams.timers.tick("tmrFlip"); ++i) ++seams.clock.current.second;
    }
};

TEST_F(FlipPage, AReviewModeRunPassesWithTheStoredVoltagesAndIsShown) {
    page->Start();
    EXPECT_TRUE(page->isFront());
    EXPECT_EQ(child<QLineEdit>("txtAccelID")->text(), "AC-1234");
    EXPECT_EQ(child<QLineEdit>("txtExistSlope")->text(), "2.5000");
    EXPECT_EQ(child<QLineEdit>("txtExistOffset")->text(), "0.0200");
    EXPECT_EQ(child<QLineEdit>("txtExistTemp")->text(), QString::fromUtf8("20.0 °C"));
    EXPECT_EQ(prompt(), "Hold accelerometer upright and still.\n\nHit ENTER key or Start button to begin calibration.");
    // The colour value follows the page's convention used further down, where 0xFFFF is yellow and
    // 0xFF00 is green.
    EXPECT_EQ(plat::backColor(page), 0x00FFFFu);
    EXPECT_TRUE(shown("cmdStart"));
    EXPECT_FALSE(shown("cmdAbort"));
    EXPECT_EQ(page->defaultButton(), button("cmdStart"));

    // The click starts recording, so the page turns green and Abort becomes the default button.
    QTest::mouseClick(button("cmdStart"), Qt::LeftButton);
    EXPECT_EQ(state->CurrentProcStep, 32);
    EXPECT_TRUE(state->FlipCaptureRunning);
    EXPECT_TRUE(shown("cmdAbort"));
    EXPECT_EQ(page->defaultButton(), button("cmdAbort"));
    EXPECT_EQ(plat::backColor(page), 0x00FF00u);
    // This is the same bounded loop that run() uses.
    for (int i = 0; i < 40 && seams.timers.tick("tmrFlip"); ++i) ++seams.clock.current.second;

    EXPECT_EQ(state->CurrentProcStep, 33);
    EXPECT_FALSE(state->FlipCaptureRunning);
    EXPECT_EQ(prompt(), "All Data Checks Passed");
    // The lamps are the controls lblOK_0 to lblOK_3, and every one of them should show the
    // light-cyan colour of a passed check.
    for (int k = 0; k < 4; ++k) {
        auto* lamp = child<QLabel>(shell::ArrayControlName("lblOK", k));
        EXPECT_TRUE(lamp->isVisibleTo(page)) << k;
        EXPECT_EQ(plat::backColor(lamp), calibdata::pages::ColourLightCyan) << lamp->text().toStdString();
    }
    // The simulator gave the stored voltages within 1.4 mV; the noisy transitions were left out.
    EXPECT_NEAR(page->sequence().readings[0].Avg, 2.52, 0.0014);
    EXPECT_NEAR(page->sequence().readings[1].Avg, -2.48, 0.0014);
    EXPECT_NEAR(page->sequence().readings[2].Avg, 2.52, 0.0014);
    EXPECT_EQ(child<QLineEdit>("txtTimeDelta")->text(), "5.0");
    EXPECT_TRUE(shown("cmdAccept"));
    EXPECT_TRUE(shown("cmdReject"));
    EXPECT_TRUE(shown("cmdRepeat"));
    EXPECT_EQ(host.focusWidget(), button("cmdAccept"));
    // Eight beeps are three "get ready" beeps and one "flip" beep, twice over, as the sequence
    // test spells out.
    EXPECT_EQ(seams.beep.beeps.size(), 8u);

    // The grab is written to disk and read back, so the colour check applies to the PNG exactly as
    // it was saved.
    const QImage image = page->grab().toImage();
    const QString file = skmtest::ScreenshotFolder() + QStringLiteral("/frmFlipCalibration_after_run.png");
    ASSERT_TRUE(image.save(file, "PNG"));
    const QImage saved(file);
    QLabel* lamp = child<QLabel>("lblOK_0");
    // The point (3, 3) inside lamp 0 is mapped into page coordinates before sampling. A passed
    // lamp must appear as RGB 128, 255, 255 in the image.
    EXPECT_EQ(saved.pixelColor(lamp->mapTo(page, QPoint(3, 3))), QColor(128, 255, 255)) << "a passed lamp";
}

TEST_F(FlipPage, NoBeepWhileTheSoundBoxIsClear) {
    // Clearing the box must not change the outcome of the run, only whether any beep is made.
    child<QCheckBox>("chkSound")->setChecked(false);
    run();
    EXPECT_EQ(state->CurrentProcStep, 33);
    EXPECT_TRUE(seams.beep.beeps.empty());
}

// Each case gives the calling procedure's code, the step CurrentProcStep must reach after Accept,
// and the calls expected after the three main-menu calls common to all cases.
struct Resume {
    std::int32_t procedure;
    std::int32_t step;
    Log resumed;
};
// This gives each parameter a readable name in gtest's failure output.
void PrintTo(const Resume& r, std::ostream* os) { *os << "procedure " << r.procedure << ", step " << r.step; }
class FlipAccept : public FlipPage, public testing::WithParamInterface<Resume> {};

TEST_P(FlipAccept, WritesBothFilesAndResumesTheProcedureAtItsStep) {
    const Resume r = GetParam();
    state->CurrentProcedure = r.procedure;
    // Both fake option colours are set to green before the run, so Accept sees them as green.
    fakes.setup.fwdOptionColour = calibdata::pages::ColourGreen;
    fakes.setup.calCenterOptionColour = calibdata::pages::ColourGreen;
    run();
    ASSERT_EQ(state->CurrentProcStep, 33);
    // Clearing the log here leaves only the calls made by Accept to compare.
    fakes.log.clear();
    QTest::mouseClick(button("cmdAccept"), Qt::LeftButton);
    EXPECT_EQ(state->CurrentProcStep, r.step);
    EXPECT_TRUE(state->AccelConstantsComputed);
    EXPECT_NEAR(state->AccelDailyCalibrationPlus1GVoltage, 2.52, 0.0014);
    EXPECT_EQ(state->AccelDailyCalibrationTemperatureUnit, "Celsius");
    // A nonzero InputSlopeAdj shows that Accept computed the correction from the values just
    // measured.
    EXPECT_NE(state->InputSlopeAdj, 0.0) << "the correction was computed from the new values";
    const auto copy = dir.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini";
    const auto interim = dir.path() / "InterimCal20050305.DDX";
    EXPECT_GT(std::filesystem::file_size(copy), 0u);
    EXPECT_GT(std::filesystem::file_size(interim), 0u);
    // Every procedure first gets the same three main-menu calls, then its own resume calls from
    // the case.
    Log expected{"frmMainMenu.SetCalAccelerometerColour(green)", "frmMainMenu.SetRefCalDefAccelEnabled(true)",
                 "frmMainMenu.SetCalLoadCellEnabled(true)"};
    expected.insert(expected.end(), r.resumed.begin(), r.resumed.end());
    EXPECT_EQ(fakes.log, expected);
    // No message box means both files were written without error.
    EXPECT_TRUE(seams.box.asked.empty());
}

// Procedures 1, 3 and 8 resume at steps 11, 39 and 83. Each one brings a different page to the
// front.
const Resume kResumes[] = {
    {1, 11, {"header.SetProcedureName()", "frmSetup.ShowCalCenterFrame", "frmSetup.BringToFront"}},
    {3, 39, {"frmResults.SelectAccelOption", "frmMainMenu.BringToFront"}},
    {8, 83, {"frmOrvane_AccelTrigger.BringToFront", "frmOrvane_AccelTrigger.LoadStart"}}};
// The suffix built from the procedure code, such as "Procedure1", names each instantiation.
INSTANTIATE_TEST_SUITE_P(Procedures, FlipAccept, testing::ValuesIn(kResumes),
                         [](const testing::TestParamInfo<Resume>& i) {
                             return "Procedure" + std::to_string(i.param.procedure);
                         });

TEST_F(FlipPage, AFileThatCannotBeWrittenIsNamedAndTheRestGoesOn) {
    run();
    // A folder where the copy of the center configuration belongs: it cannot be replaced.
    std::filesystem::create_directories(dir.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini");
    fakes.log.clear();
    QTest::mouseClick(button("cmdAccept"), Qt::LeftButton);
    // Exactly one box must appear, and it must name the file that could not be written.
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find("OrvaneCenterConfig.Ini"), std::string::npos) << seams.box.asked[0].text;
    // The interim file is still written after the copy fails.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "InterimCal20050305.DDX"));
    // The procedure left from SetUp resumes at step 39 even though the copy failed.
    EXPECT_EQ(state->CurrentProcStep, 39);
}

// Accepted before the calibration's first save (a new setup's center page): its folder is
// not there yet, so no copy is written into it and nothing is reported; the interim file
// takes the daily values.
TEST_F(FlipPage, BeforeTheFirstSaveAcceptWritesTheInterimFileOnly) {
    run();
    // The folder is removed after the run and before Accept, so only Accept's handling of a
    // missing folder is tested.
    std::filesystem::remove_all(dir.path() / "InterimCal20050305");
    QTest::mouseClick(button("cmdAccept"), Qt::LeftButton);
    // gtest evaluates the streamed text only when the expectation fails, which happens only when
    // asked is not empty.
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked.front().text;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "InterimCal20050305"));
    const plat::IniFile interim = plat::IniFile::load(dir.path() / "InterimCal20050305.DDX");
    // The interim file stores the +1 g voltage in the same text form that plat::CStr gives for the
    // state's value.
    EXPECT_EQ(interim.get("FWD Calibration Center", "AccelDailyCalibration+1GVoltage"),
              plat::CStr(state->AccelDailyCalibrationPlus1GVoltage));
    EXPECT_TRUE(state->AccelConstantsComputed);
}

TEST_F(FlipPage, WithoutACorrectionAcceptKeepsTheValuesAndShowsTheMainMenu) {
    state->AccelRefCalibrationCoefficients(1) = 0;  // the certificate cubic gives no slope
    run();
    fakes.log.clear();
    QTest::mouseClick(button("cmdAccept"), Qt::LeftButton);
    // The single box reports that no correction could be computed.
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_FALSE(state->AccelConstantsComputed);
    EXPECT_NEAR(state->AccelDailyCalibrationPlus1GVoltage, 2.52, 0.0014);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "InterimCal20050305.DDX"));
    // Without a correction, the last call brings the main menu to the front instead of resuming a
    // procedure.
    EXPECT_EQ(fakes.log.back(), "frmMainMenu.BringToFront");
}

TEST_F(FlipPage, RejectAsksAndResumesOnYes) {
    run();
    // The answers are used in order: No for the first Reject and Yes for the second.
    seams.box.answers = {plat::vbNo, plat::vbYes};
    QTest::mouseClick(button("cmdReject"), Qt::LeftButton);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Return to Main Menu");
    EXPECT_EQ(seams.box.asked[0].text,
              "Do you really want to Reject the acceleromter calibration?\r\n\r\n"
              "If you click yes, you will lose the data from this calibration.");
    // The second button (No) is the default, so pressing Enter does not throw the data away.
    EXPECT_EQ(seams.box.asked[0].defaultButton, plat::vbDefaultButton2);
    EXPECT_EQ(state->CurrentProcStep, 33);
    QTest::mouseClick(button("cmdReject"), Qt::LeftButton);
    EXPECT_EQ(state->CurrentProcStep, 39);
    // The exact comparison holds because the stored voltage was never overwritten.
    EXPECT_EQ(state->AccelDailyCalibrationPlus1GVoltage, 2.52) << "nothing saved";
}

TEST_F(FlipPage, RepeatAfterAnEvaluationAsksWhichValuesToCompareWith) {
    run();
    // Cancel answers the first Repeat and Yes answers the second.
    seams.box.answers = {plat::vbCancel, plat::vbYes};
    QTest::mouseClick(button("cmdRepeat"), Qt::LeftButton);
    EXPECT_EQ(seams.box.asked.back().title, "Repeat Acceleromter Calibration");
    // Step 6 is where the sequence waits after its evaluation; Cancel leaves it there.
    EXPECT_EQ(page->sequence().step, 6) << "Cancel does nothing";
    const double measured = page->sequence().readings[0].Avg;
    QTest::mouseClick(button("cmdRepeat"), Qt::LeftButton);
    // Yes restarts the sequence at step 2 and first stores the values just collected as the ones
    // to compare with.
    EXPECT_EQ(page->sequence().step, 2);
    EXPECT_EQ(state->AccelDailyCalibrationPlus1GVoltage, measured) << "Yes keeps the values just collected";
}

TEST_F(FlipPage, EscapeAbortsARunningSequence) {
    page->Start();
    // Enter only starts the sequence at step 2, while CurrentProcStep is still 31.
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(page->sequence().step, 3) << "Enter at step 2 starts";
    seams.timers.tick("tmrFlip");
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(prompt(), "Flip calibration canceled by operator.");
    EXPECT_EQ(state->CurrentProcStep, 31);
    // The tick seam reporting false shows that Escape stopped the timer.
    EXPECT_FALSE(seams.timers.tick("tmrFlip"));
    EXPECT_TRUE(shown("cmdRepeat"));
    EXPECT_EQ(plat::backColor(page), calibdata::pages::ColourLightOrange);
}

TEST_F(FlipPage, MainMenuEndsTheSequenceAndNoLaterBlockIsTaken) {
    page->Start();
    // This click starts recording, so the page is holding the acquisition front when Main Menu is
    // pressed.
    QTest::mouseClick(button("cmdStart"), Qt::LeftButton);
    fakes.log.clear();
    QTest::mouseClick(button("cmdMainMenu"), Qt::LeftButton);
    EXPECT_EQ(fakes.log, (Log{"frmMainMenu.BringToFront", "header.SetProcedureName()"}));
    EXPECT_FALSE(state->FlipCaptureRunning);
    const std::string log = page->sequence().log;
    // The count of subscribers is zero, so the page has let go of the event.
    EXPECT_EQ(daq->AcquisitionComplete.size(), 0u) << "the page left the front's event";
    // Raising the event afterwards must not add anything to the sequence's log.
    daq->AcquisitionComplete.raise();
    EXPECT_EQ(page->sequence().log, log);
}

TEST_F(FlipPage, UnmetPrerequisitesShowTheChecklist) {
    fakes.prerequisites.met = false;
    fakes.log.clear();
    page->Start();
    // Unmet prerequisites send Start to the checklist page, passing 3, and the flip page stays
    // behind it.
    EXPECT_EQ(fakes.log, (Log{"frmPrerequisites.PrerequisitesMet(3)", "frmPrerequisites.ResetPreReq",
                              "frmPrerequisites.BringToFront", "frmPrerequisites.FocusCheck0"}));
    EXPECT_FALSE(page->isFront());
}

// The page turns yellow, then green while it records, then red to flip: only the page and
// its lamps and commands take the colour, its boxes stay white.
TEST_F(FlipPage, ThePageColourStaysOutOfItsBoxesAndButtons) {
    page->Start();
    EXPECT_EQ(plat::backColor(page), 0xFFFFu);  // yellow
    // Each reason the helper returns names a control that took the page colour, and each one
    // becomes a separate failure.
    for (const std::string& why : skmtest::PageColourInControls(page)) ADD_FAILURE() << "yellow: " << why;
    QTest::mouseClick(button("cmdStart"), Qt::LeftButton);
    EXPECT_EQ(plat::backColor(page), 0xFF00u);  // green
    for (const std::string& why : skmtest::PageColourInControls(page)) ADD_FAILURE() << "green: " << why;
    auto* slope = child<QLineEdit>("txtP1GAvg");
    const QImage shot = page->grab().toImage();
    shot.save(skmtest::ScreenshotFolder() + QStringLiteral("/frmFlipCalibration_recording.png"));
    // The sample is taken four pixels in from the left edge at half height, inside the box's text
    // area, which must stay white while the page is green.
    EXPECT_EQ(shot.pixelColor(slope->mapTo(page, QPoint(4, slope->height() / 2))), QColor(Qt::white));
    page->cmdAbort_Click();  // the page lets go of the acquisition front
}

}  // namespace
