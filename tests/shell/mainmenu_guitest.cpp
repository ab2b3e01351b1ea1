// The main menu page: its buttons set the procedure and step and call the next page; its
// status panel and labels are rebuilt from the shared state each time it comes forward.
#include "tests/shell/PageFixture.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/PageChecks.h"
#include "tests/support/TextBoxChecks.h"
#include "platform/FakeSeams.h"
#include "platform/qt/Colors.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMainMenu.h"
#include "tests/support/Children.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using skmtest::Log;

namespace {

class MainMenuTest : public skmtest::PageFixture {
protected:
    shell::frmMainMenu* menu = nullptr;
    // This second page does nothing itself; `activate()` brings it forward so that the menu's
    // return to the front is a real change of page.
    shell::Page* other = nullptr;

    // Every test starts from this setup. Both pages go to the host, and the menu is registered as
    // `fakes.pages.mainMenu`, so calls that reach the menu through the page registry land on this
    // instance. The log is cleared last, so each test sees only the calls its own actions cause,
    // not those made while the pages were added and shown.
    void SetUp() override {
        menu = new shell::frmMainMenu(ctx);
        fakes.pages.mainMenu = menu;
        host.resize(800, 560);
        other = new shell::Page(ctx, QStringLiteral("frmOther"), 12000, 8400);
        host.addPage(other);
        host.addPage(menu);
        host.show();
        fakes.log.clear();
    }

    template <class W>
    W* child(const char* name) { return skmtest::Child<W>(menu, name); }
    // The button is enabled before the click because several buttons start disabled (see
    // DesignTextsAndStartState), and a disabled `QPushButton` ignores the mouse. The test
    // therefore reaches the click handler whatever state the page left the button in.
    void click(const char* name) {
        auto* b = child<QPushButton>(name);
        b->setEnabled(true);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Lines come back from `toPlainText` separated by "\n". Joining them with "|" keeps each
    // expectation on one line, for example "4 Trials Done|Passed All Criteria|Calibration
    // Accepted".
    std::string boxText(const char* name) {
        return child<QPlainTextEdit>(name)->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("|")).toStdString();
    }
    // Reads the widget's back colour and turns it into the name `skmtest::colourName` gives, such
    // as "green" or "light orange", so tests compare readable names.
    std::string colour(const char* name) { return skmtest::colourName(plat::backColor(menu->findChild<QWidget*>(name))); }
    // The other page goes to the front first, so bringing the menu back runs its activation. The
    // log is cleared in between, so only the calls that activation makes remain.
    void activate() {
        host.bringToFront(other);
        fakes.log.clear();
        host.bringToFront(menu);
    }
};

// In a Qt button text, "&&" shows one ampersand and "&C" makes C the mnemonic. At start the status
// frame is hidden and the three calibration buttons are disabled.
TEST_F(MainMenuTest, DesignTextsAndStartState) {
    EXPECT_EQ(child<QLabel>("lblPageTitle")->text(), "FWD Calibration");
    EXPECT_EQ(child<QGroupBox>("fraAnnual")->title(), "Annual FWD Calibration");
    EXPECT_EQ(child<QPushButton>("cmdFWDDoc")->text(), "Results && &Certification");
    EXPECT_EQ(child<QPushButton>("cmdEditSetup")->text(), "&Edit Setup Data");
    EXPECT_TRUE(child<QPushButton>("cmdVelkorner")->isHidden());
    EXPECT_TRUE(child<QGroupBox>("fraStatus")->isHidden());
    EXPECT_FALSE(child<QPushButton>("cmdCalLoadCell")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdRefCalDefAccel")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdRelativeCal")->isEnabled());
    EXPECT_EQ(colour("cmdCalLoadCell"), "light orange");
    EXPECT_EQ(child<QLabel>("lblStatus_2")->text(), "Deflection Sensors: ");
    EXPECT_EQ(menu->windowTitle(), "Primary");
}

// The flip button always sets procedure 3. It keeps step 32 and restarts any other step at 31, so
// 53 becomes 31 on the second click.
TEST_F(MainMenuTest, FlipButtonSetsProcedureAndStarts) {
    state->CurrentProcStep = 32;
    click("cmdCalAccelerometer");
    EXPECT_EQ(state->CurrentProcedure, 3);
    EXPECT_EQ(state->CurrentProcStep, 32);
    EXPECT_EQ(clone.GetProcedureName(), "Flip Calibration of Accelerometer");
    EXPECT_EQ(fakes.log, (Log{"frmFlipCalibration.Start"}));
    state->CurrentProcStep = 53;
    click("cmdCalAccelerometer");
    EXPECT_EQ(state->CurrentProcStep, 31);
}

// The first click starts procedure 5 at step 51 and runs the trial page. Once
// `LoadCellCalComplete` is set, a click changes nothing: the procedure stays 1, the name stays
// empty and no page is called.
TEST_F(MainMenuTest, LoadCellButtonRunsATrialUnlessAccepted) {
    click("cmdCalLoadCell");
    EXPECT_EQ(state->CurrentProcedure, 5);
    EXPECT_EQ(state->CurrentProcStep, 51);
    EXPECT_EQ(clone.GetProcedureName(), "FWD Load Cell Calibration");
    EXPECT_EQ(fakes.log, (Log{"frmOrvane_Accel.Orvane"}));

    fakes.log.clear();
    // The name is emptied first, so an empty name after the second click shows that this click set
    // nothing.
    clone.SetProcedureName("");
    state->LoadCellCalComplete = true;
    state->CurrentProcedure = 1;
    click("cmdCalLoadCell");
    EXPECT_EQ(state->CurrentProcedure, 1);
    EXPECT_EQ(clone.GetProcedureName(), "");
    EXPECT_TRUE(fakes.log.empty());
}

// Coming from procedure 5 with 2 reference trials, none accepted, the procedure starts at step 40.
// The prerequisite page is reset, brought forward and its first check focused, in that order.
TEST_F(MainMenuTest, SensorButtonFromAnotherProcedureStartsWithTheChecklist) {
    state->CurrentProcedure = 5;
    state->RefTrials = 2;
    click("cmdRefCalDefAccel");
    EXPECT_EQ(state->CurrentProcedure, 4);
    EXPECT_EQ(state->CurrentProcStep, 40);
    EXPECT_EQ(clone.GetProcedureName(), "FWD Deflection Sensor Calibration");
    EXPECT_EQ(fakes.log, (Log{"frmPrerequisites.ResetPreReq", "frmPrerequisites.BringToFront", "frmPrerequisites.FocusCheck0"}));
}

// The same start with the reference accepted skips the checklist: step 44 and the center-relative
// page.
TEST_F(MainMenuTest, SensorButtonAcceptedReferenceGoesToTheCenterRelative) {
    state->CurrentProcedure = 5;
    state->RefTrials = 2;
    state->SensorRefCalComplete = true;
    click("cmdRefCalDefAccel");
    EXPECT_EQ(state->CurrentProcedure, 4);
    EXPECT_EQ(state->CurrentProcStep, 44);
    EXPECT_EQ(fakes.log, (Log{"frmCenterRelative.Start"}));
}

// With the relative calibration accepted, the click only sets the procedure name. The procedure
// stays 0 and no page is called.
TEST_F(MainMenuTest, SensorButtonAfterRelativeAcceptedOnlyNamesTheProcedure) {
    state->SensorRelCalComplete = true;
    state->CurrentProcedure = 0;
    click("cmdRefCalDefAccel");
    EXPECT_EQ(clone.GetProcedureName(), "FWD Deflection Sensor Calibration");
    EXPECT_EQ(state->CurrentProcedure, 0);
    EXPECT_TRUE(fakes.log.empty());
}

// While setup is pending, the button only brings the setup page forward: the procedure stays 0 and
// the status frame stays hidden. Otherwise it sets procedure 1, step 10, calls three setup steps
// in order and shows the status frame.
TEST_F(MainMenuTest, EditSetup) {
    state->SetupPending = true;
    click("cmdEditSetup");
    EXPECT_EQ(fakes.log, (Log{"frmSetup.BringToFront"}));
    EXPECT_EQ(state->CurrentProcedure, 0);
    EXPECT_TRUE(child<QGroupBox>("fraStatus")->isHidden());

    fakes.log.clear();
    state->SetupPending = false;
    click("cmdEditSetup");
    EXPECT_EQ(fakes.log, (Log{"frmSetup.FrameCalCenterUpdate", "frmSetup.BringToFront", "frmSetup.CalCenterOptions"}));
    EXPECT_EQ(state->CurrentProcedure, 1);
    EXPECT_EQ(state->CurrentProcStep, 10);
    EXPECT_FALSE(child<QGroupBox>("fraStatus")->isHidden());
}

TEST_F(MainMenuTest, ResultsRelativeAndReplaceSensor) {
    // A name is set first, so the click's clearing of it shows.
    clone.SetProcedureName("Something");
    click("cmdFWDDoc");
    EXPECT_EQ(clone.GetProcedureName(), "");
    // The results page names the view it shows as it comes to the front: the menu leaves it.
    fakes.on["frmResults.BringToFront"] = [this](const std::string&) {
        clone.SetProcedureName("FWD Calibration Summary");
    };
    click("cmdFWDDoc");
    EXPECT_EQ(clone.GetProcedureName(), "FWD Calibration Summary");
    // The hook is removed, so the third click only logs the results page coming forward.
    fakes.on.erase("frmResults.BringToFront");
    fakes.log.clear();
    click("cmdFWDDoc");
    // Replace-sensor mode and a trial count are set so the relative button's clearing of both
    // shows.
    state->ReplaceSensorMode = true;
    state->RelTrials = 3;
    click("cmdRelativeCal");
    EXPECT_FALSE(state->ReplaceSensorMode);
    EXPECT_EQ(state->RelTrials, 0);
    // A nonzero count again, so `StartReplaceSensor` resetting it to 0 is visible.
    state->RelTrials = 2;
    menu->StartReplaceSensor();
    EXPECT_TRUE(state->ReplaceSensorMode);
    EXPECT_EQ(state->RelTrials, 0);
    // One log covers the results click, the relative button and `StartReplaceSensor`: exactly
    // these three calls, in this order.
    EXPECT_EQ(fakes.log, (Log{"frmResults.BringToFront", "frmRelative.Start", "frmRelative.SetupGeophone"}));
}

// The converter is started detached with no arguments, and no box appears while the start works.
// When the fake seam reports a failed detached start, exactly one box appears, and its text
// contains "could not be started".
TEST_F(MainMenuTest, ConverterStartsDetachedAndAFailureIsTold) {
    menu->cmdVelkorner_Click();
    ASSERT_EQ(seams.process.calls.size(), 1u);
    EXPECT_TRUE(seams.process.calls[0].detached);
    EXPECT_TRUE(seams.process.calls[0].args.empty());
    EXPECT_TRUE(seams.box.asked.empty());
    seams.process.detachedResult = false;
    menu->cmdVelkorner_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find("could not be started"), std::string::npos);
}

// Each activation rebuilds the panel from the state. The first pass has the load cell accepted,
// the reference accepted and one relative trial done, so the sensor box stays light orange. The
// second pass accepts the relative calibration and the certificate, which turns the sensor and
// results buttons green.
TEST_F(MainMenuTest, StatusPanelFromTheState) {
    state->LoadCellRefTrials = 4;
    state->LoadCellCalComplete = true;
    // The results page's re-evaluation sets the flag the panel reads.
    fakes.on["frmResults.optLoadCell_Click"] = [this](const std::string&) { state->LoadCellPassedAllCriteria = true; };
    state->RefTrials = 2;
    state->RefCalCriteriaMet = true;
    state->SensorRefCalComplete = true;
    state->RelTrials = 1;
    // A valid accelerometer turns its button green on the first pass; setting it invalid on the
    // second pass gives light orange.
    fakes.accel.valid = true;
    activate();
    EXPECT_EQ(boxText("txtLoadCellStatus"), "4 Trials Done|Passed All Criteria|Calibration Accepted");
    EXPECT_EQ(colour("txtLoadCellStatus"), "green");
    EXPECT_EQ(colour("cmdCalLoadCell"), "green");
    EXPECT_EQ(boxText("txtSensorStatus"), "2 Ref. Trials Done|Ref. Cals Good|Ref. Cal Accepted|1 Rel. Trial Done");
    EXPECT_EQ(colour("txtSensorStatus"), "light orange");
    EXPECT_EQ(colour("cmdRefCalDefAccel"), "light orange");
    EXPECT_EQ(boxText("txtCertStatus"), "Still need to produce Final Certificate");
    EXPECT_EQ(colour("cmdCalAccelerometer"), "green");
    // This is the full order of calls one activation makes to the results and review pages;
    // `optLoadCell_Click` is asked twice.
    EXPECT_EQ(fakes.log, (Log{"frmResults.optSummary_Click", "frmResults.optLoadCell_Click", "frmResults.optAccel_Click",
                              "frmResults.optRef_Click", "frmResults.optLoadCell_Click", "frmRefReview.RefCalGood"}));

    state->SensorRelCalComplete = true;
    state->RelCalCriteriaMet = true;
    state->RelTrials = 2;
    state->CertificationComplete = true;
    fakes.accel.valid = false;
    activate();
    EXPECT_EQ(boxText("txtSensorStatus"),
              "2 Ref. Trials Done|Ref. Cals Good|Ref. Cal Accepted|2 Rel. Trials Done|Rel. Cals Good|Calibration Accepted");
    EXPECT_EQ(colour("txtSensorStatus"), "green");
    EXPECT_EQ(colour("cmdRefCalDefAccel"), "green");
    EXPECT_EQ(boxText("txtCertStatus"), "Certification Complete");
    EXPECT_EQ(colour("cmdFWDDoc"), "green");
    EXPECT_EQ(colour("cmdCalAccelerometer"), "light orange");
    ASSERT_FALSE(fakes.log.empty());
    // Only the last call is checked: with everything accepted, the activation ends by colouring
    // the results page's reference option green.
    EXPECT_EQ(fakes.log.back(), "frmResults.SetRefOptionColour(green)");
}

// The status boxes are drawn in their colour, not only given it: a pixel of each box's
// writing area as the screen shows it.
TEST_F(MainMenuTest, StatusBoxesAreDrawnInTheirColour) {
    // The cases run in order on the same state, and each `arrange` adds to what the earlier ones
    // set. The hooks from "criteria met" are still in place during "all accepted".
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QColor loadCell, sensor, cert;
    };
    // These are the exact pixel colours each box's grabbed image is compared with.
    const QColor orange(255, 192, 128), cyan(128, 255, 255), green(0, 255, 0);
    const Case cases[] = {
        {"nothing done", [] {}, orange, orange, orange},
        {"criteria met",
         [this] {
             // Criteria flags are set only through the results page's re-evaluation calls, which
             // the menu makes on activation.
             fakes.on["frmResults.optLoadCell_Click"] = [this](const std::string&) { state->LoadCellPassedAllCriteria = true; };
             fakes.on["frmResults.optRef_Click"] = [this](const std::string&) { state->RelCalCriteriaMet = true; };
         },
         cyan, cyan, orange},
        {"all accepted",
         [this] {
             state->LoadCellCalComplete = true;
             state->SensorRelCalComplete = true;
             state->CertificationComplete = true;
         },
         green, green, green},
    };
    // The status frame is hidden at start, so it is shown to have the boxes laid out and drawn as
    // on screen.
    menu->SetStatusFrameVisible(true);
    for (const Case& c : cases) {
        c.arrange();
        activate();
        // Pending layout and paint events are handled before the boxes are grabbed.
        QApplication::processEvents();
        auto drawn = [this](const char* name) {
            auto* box = child<QPlainTextEdit>(name);
            const QImage shot = box->grab().toImage();
            return shot.pixelColor(shot.width() * 3 / 4, 3);  // inside the frame, above the first line's text
        };
        EXPECT_EQ(drawn("txtLoadCellStatus"), c.loadCell) << c.what;
        EXPECT_EQ(drawn("txtSensorStatus"), c.sensor) << c.what;
        EXPECT_EQ(drawn("txtCertStatus"), c.cert) << c.what;
    }
}

// The page at its design size and as the program's window, maximised under its menu bar,
// shows it on a 1024x768 and a 1280x1024 screen.
std::vector<QSize> PageSizes() {
    // A real menu bar with one item gives the height the window's menu takes. Each screen height
    // is reduced by it; a 22-pixel bar, for example, gives 1024x746.
    QMenuBar bar;
    bar.addAction(QStringLiteral("E&xit"));
    const int menu = bar.sizeHint().height();
    return {QSize(800, 560), QSize(1024, 768 - menu), QSize(1280, 1024 - menu)};
}

// The board, owner and FWD labels, all shown with long texts, stand one below the other,
// none over the next, at every size.
TEST_F(MainMenuTest, BoardOwnerAndFWDLabelsStandOneBelowTheOther) {
    // Long values are used so that any overlap between the labels would show.
    clone.SetBoardName("KUSB-3108 (emulated)");
    state->DeviceOwner = "Model Roads Agency";
    state->DeviceDesignationName = "8002-241";
    // Review mode changes the board label's text and colours, so both modes are checked at every
    // size.
    for (bool review : {false, true}) {
        SCOPED_TRACE(review ? "review mode" : "not in review mode");
        state->ReviewMode = review;
        for (const QSize size : PageSizes()) {
            host.resize(size);
            activate();
            QApplication::processEvents();
            // Each overlap reported by `OverlappingLabels` becomes a separate failure, tagged with
            // the size.
            for (const std::string& why : skmtest::OverlappingLabels(menu))
                ADD_FAILURE() << why << " at " << size.width() << "x" << size.height();
            for (const char* name : {"lblBoardName", "lblFWDOwner", "lblFWDName"}) {
                auto* l = child<QLabel>(name);
                EXPECT_TRUE(l->isVisible()) << name;
                // Each label must be at least one line of its own font high, so its text is not
                // cut off at the top or bottom.
                EXPECT_GE(l->height(), QFontMetrics(l->font()).height()) << name;
            }
        }
    }
}

// Every line of the longest status of each box shows, without a scroll bar, at the design
// size and at the page sizes of a 1024x768 and a 1280x1024 screen (the window maximised
// under its menu bar), the fonts scaled by the layout as the program scales them.
TEST_F(MainMenuTest, StatusBoxesShowEveryLineAtEverySize) {
    // The state is arranged so every box shows its longest text: three load-cell lines, six sensor
    // lines and the longer of the two certificate texts.
    state->LoadCellRefTrials = 2;
    state->LoadCellCalComplete = true;
    fakes.on["frmResults.optLoadCell_Click"] = [this](const std::string&) { state->LoadCellPassedAllCriteria = true; };
    state->RefTrials = 2;
    state->RefCalCriteriaMet = true;
    state->SensorRefCalComplete = true;
    state->RelTrials = 2;
    state->RelCalCriteriaMet = true;
    state->SensorRelCalComplete = true;
    menu->SetStatusFrameVisible(true);
    activate();
    // These are assertions, so the size checks run only when the boxes really hold their longest
    // texts.
    ASSERT_EQ(boxText("txtLoadCellStatus"), "2 Trials Done|Passed All Criteria|Calibration Accepted");
    ASSERT_EQ(boxText("txtSensorStatus"),
              "2 Ref. Trials Done|Ref. Cals Good|Ref. Cal Accepted|2 Rel. Trials Done|Rel. Cals Good|Calibration Accepted");
    ASSERT_EQ(boxText("txtCertStatus"), "Still need to produce Final Certificate");
    for (const QSize size : PageSizes()) {
        host.resize(size);
        QApplication::processEvents();
        for (const char* name : {"txtCertStatus", "txtLoadCellStatus", "txtSensorStatus"}) {
            auto* box = child<QPlainTextEdit>(name);
            EXPECT_TRUE(box->isVisible()) << name;
            // `TextBoxCut` yields an empty string when every line fits; anything else describes
            // what was cut.
            EXPECT_EQ(skmtest::TextBoxCut(box), QString())
                << name << " at " << size.width() << "x" << size.height();
        }
    }
}

// The board label text is prefixed with "DAQ Board: " and the owner label text with "FWD Owner: ".
// With no FWD designation set, the FWD name label stays hidden.
TEST_F(MainMenuTest, LabelsAndFieldRelativeMode) {
    clone.SetBoardName("KUSB-3116");
    state->DeviceOwner = "State DOT";
    activate();
    EXPECT_EQ(child<QLabel>("lblBoardName")->text(), "DAQ Board: KUSB-3116");
    EXPECT_EQ(child<QLabel>("lblFWDOwner")->text(), "FWD Owner: State DOT");
    EXPECT_FALSE(child<QLabel>("lblFWDOwner")->isHidden());
    EXPECT_TRUE(child<QLabel>("lblFWDName")->isHidden());

    // In review mode the board label reads "Review Mode" on red, and the owner label turns light
    // orange.
    state->ReviewMode = true;
    activate();
    EXPECT_EQ(child<QLabel>("lblBoardName")->text(), "Review Mode");
    EXPECT_EQ(colour("lblBoardName"), "red");
    EXPECT_EQ(colour("lblFWDOwner"), "light orange");

    // Field relative: the board label hides and the panel stays as it was.
    state->FieldRelativeMode = true;
    // The trial count is changed so that a rebuild would change the box text. The unchanged text
    // and the empty log show the panel was not rebuilt and the results page was not asked.
    state->LoadCellRefTrials = 3;
    const std::string before = boxText("txtLoadCellStatus");
    activate();
    EXPECT_TRUE(child<QLabel>("lblBoardName")->isHidden());
    EXPECT_EQ(boxText("txtLoadCellStatus"), before);
    EXPECT_TRUE(fakes.log.empty());
}

// A negative count keeps the box's current text but still adds the later lines, giving "2 Trials
// Done|Passed All Criteria".
TEST_F(MainMenuTest, ANegativeCountKeepsTheBoxText) {
    state->LoadCellRefTrials = 2;
    activate();
    EXPECT_EQ(boxText("txtLoadCellStatus"), "2 Trials Done");
    state->LoadCellRefTrials = -1;
    state->LoadCellPassedAllCriteria = true;
    activate();
    EXPECT_EQ(boxText("txtLoadCellStatus"), "2 Trials Done|Passed All Criteria");
}

// With no other page open, Quit goes straight to the program's end.
TEST_F(MainMenuTest, QuitEndsTheProgramWhenNothingIsOpen) {
    click("cmdQuit");
    EXPECT_EQ(fakes.log, (Log{"frmMaster.EndProgram"}));
}

// These setters let other pages change the menu's controls directly, without an activation.
TEST_F(MainMenuTest, ControlsOtherPartsSet) {
    menu->SetStatusFrameVisible(true);
    menu->SetAnnualFrameVisible(false);
    menu->SetRelativeCalEnabled(true);
    menu->SetCalAccelerometerColour(calibdata::pages::ColourGreen);
    EXPECT_FALSE(child<QGroupBox>("fraStatus")->isHidden());
    EXPECT_TRUE(child<QGroupBox>("fraAnnual")->isHidden());
    EXPECT_TRUE(child<QPushButton>("cmdRelativeCal")->isEnabled());
    EXPECT_EQ(menu->CalAccelerometerColour(), calibdata::pages::ColourGreen);
}

// Brought forward while it is in front already (as after restoring an interim calibration),
// the page shows the state as it is now; its activation would not run.
TEST_F(MainMenuTest, BroughtForwardWhileInFrontTheStatusIsRebuilt) {
    // `BringToFront` is called through the registry while the menu is already in front. The host's
    // activation would not run here, yet the counts and the owner label must still reflect the new
    // state.
    activate();
    EXPECT_EQ(boxText("txtLoadCellStatus"), "No Trials Done");
    EXPECT_TRUE(child<QLabel>("lblFWDOwner")->isHidden());
    state->LoadCellRefTrials = 2;
    state->RefTrials = 1;
    state->DeviceOwner = "Model Roads Agency";
    fakes.pages.mainMenu->BringToFront();
    EXPECT_TRUE(menu->isFront());
    EXPECT_EQ(boxText("txtLoadCellStatus"), "2 Trials Done");
    EXPECT_EQ(boxText("txtSensorStatus"), "1 Ref. Trial Done");
    EXPECT_FALSE(child<QLabel>("lblFWDOwner")->isHidden());
    EXPECT_EQ(child<QLabel>("lblFWDOwner")->text(), "FWD Owner: Model Roads Agency");
}

}  // namespace
