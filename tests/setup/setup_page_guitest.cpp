// The setup form: Next over its flag table, the availability rule, the load-cell-only
// approval and choice, activation and deactivation, the help panel's drag; the sequence page's
// lists, trigger entries, unit displays, comment and simulation folder; the center page's
// boxes, colours and tool tips, the load cell's age, the interim copy's keys, the centers list;
// reading a center configuration (message 101, a bad value, a review with and without a stored
// calibration); and a screenshot of the center page with its accelerometer panel.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"
#include "platform/qt/Colors.h"
#include "setup/qt/frmSetup.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Children.h"
#include "tests/calibdata/CenterTestState.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using skmtest::logged;

namespace {

// Opens in binary mode so "\r\n" pairs reach the file byte for byte, and replaces any file already
// at `p`; the tests use it both for well-formed files and for deliberately broken ones.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// A bare second page with no behaviour of its own: bringing it to the front takes the setup page
// out of the front, so the tests can drive the setup page's deactivation and, by coming back, its
// activation.
class Other : public shell::Page {
public:
    explicit Other(shell::ShellContext& ctx) : Page(ctx, QStringLiteral("frmOther"), 12000, 8400) {}
};

// Each test gets a setup page and the Other page in one host, with the shared calibration state
// rooted in the test's temporary folder and English units switched on.
class SetupPageTest : public skmtest::PageFixture {
protected:
    setup::frmSetup* page = nullptr;
    Other* other = nullptr;

    void SetUp() override {
        // The program version is set before the page is built, so everything the page reads or
        // writes while loading sees it; TearDown puts the empty version back so later tests start
        // clean.
        calibdata::SetProgramVersion({2, 2, 14, "01-Mar-2005"});
        calibdata::CalibState& s = *state;
        // The program folder is the temporary folder, so every file the page saves or looks for
        // lands where the tests can inspect it and vanishes with the fixture.
        s.ProgramFolder = dir.path();
        s.EnglishUnits = true;
        // The page is registered in the fakes' page table before it is shown, so code that reaches
        // the setup page through that table finds this instance.
        page = new setup::frmSetup(ctx);
        fakes.pages.setup = page;
        // The host takes the page's design size before any page is added, which keeps widget
        // positions, such as the point the screenshot test samples, where the layout puts them.
        host.resize(page->designSizePixels());
        host.addPage(page);
        other = new Other(ctx);
        host.addPage(other);
        host.show();
        // Coming to the front is what loads the form; the first test relies on this to find the
        // sensor count already chosen.
        host.bringToFront(page);
        // Loading writes to the log; it is cleared last, so each test sees only the calls its own
        // steps cause.
        fakes.log.clear();
    }
    void TearDown() override { calibdata::SetProgramVersion({}); }

    template <class W = QWidget>
    W* child(const char* name) { return skmtest::Child<W>(page, name); }
    QString box(const char* name) { return child<QLineEdit>(name)->text(); }
    // Visibility is judged relative to the page rather than the screen, so a widget counts as
    // shown when the page would show it, whatever the host window is doing.
    bool shown(const char* name) { return child(name)->isVisibleTo(page); }
    // Reads the widget's back colour through the platform helper, so the result compares directly
    // with the page colour constants.
    calibdata::pages::Colour colour(const char* name) { return plat::backColor(child(name)); }
    // Sending the page behind Other and back again runs one full deactivation and activation pair.
    void activate() {
        host.bringToFront(other);
        host.bringToFront(page);
    }
    // Returns an empty string when no message box has been asked, so a caller can compare it
    // without checking the queue first.
    std::string lastBoxText() const { return seams.box.asked.empty() ? std::string() : seams.box.asked.back().text; }
};

// ---- The wizard --------------------------------------------------------------------------

TEST_F(SetupPageTest, FormLoadSelectsNineSensorsAndTheCountFollows) {
    // The form was loaded when it came to the front: the list's "9" is the count in force.
    auto* count = child<QComboBox>("cboNumSensors");
    // The list's text, the stored count and the grid's row count are checked together: a count
    // that reaches only one of them would fail here.
    EXPECT_EQ(count->currentText(), "9");
    EXPECT_EQ(state->NumberOfDeflectionSensors, 9);
    EXPECT_EQ(child<QTableWidget>("grdSensor")->rowCount(), 9);
}

TEST_F(SetupPageTest, ThePageButtonsOfPagesNotYetDoneAreOrangeAndYellow) {
    // As loaded, before any page check colours them: the FWD page orange, the sequence and
    // acquisition pages yellow.
    EXPECT_EQ(colour("optFWD"), calibdata::pages::ColourOrange);
    // The general and acquisition buttons share one colour and the FWD button has another, so a
    // page check that ran during loading would show up as a changed colour.
    EXPECT_EQ(colour("optGeneral"), calibdata::pages::ColourYellow);
    EXPECT_EQ(colour("optDataAcq"), calibdata::pages::ColourYellow);
}

// Each row gives the four flags the Next button reads and the procedure, step, save and pending
// state it should leave; a row with a focus name expects the page to stay on the sequence page
// with that button focused.
TEST_F(SetupPageTest, NextFollowsTheFlagTable) {
    struct Case {
        bool pending, trigger, approved, loadCellOnly;
        std::int32_t procedure, step;
        bool saved, pendingAfter;
        const char* call;   // the main menu's command, or nothing
        const char* focus;  // the button that gets the focus on the sequence page
    } cases[] = {
        {false, true, true, false, 0, 0, true, false, nullptr, nullptr},
        {true, false, false, false, 1, 15, false, true, nullptr, "cmdTriggerLevel"},
        {true, false, false, true, 1, 15, false, true, nullptr, "cmdApproveCalSeq"},
        {true, true, false, false, 1, 15, false, true, nullptr, "cmdNumberDrops"},
        {true, true, true, false, 4, 41, true, false, "frmMainMenu.cmdRefCalDefAccel_Click", nullptr},
        {true, false, true, true, 5, 51, true, false, "frmMainMenu.cmdCalLoadCell_Click", nullptr},
    };
    calibdata::CalibState& s = *state;
    s.InterimFileName = "InterimCal20050305.DDX";
    s.InterimBaseName = "InterimCal20050305";
    // The host is made the active window so that the page's focus widget is reported; without an
    // active window the focus checks would fail whatever the page did.
    QApplication::setActiveWindow(&host);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pending << c.trigger << c.approved << c.loadCellOnly);
        // The interim file is deleted before each row, so its existence afterwards proves this row
        // saved it rather than an earlier one.
        fs::remove(dir.path() / s.InterimFileName);
        fakes.log.clear();
        s.SetupPending = c.pending;
        s.TriggerDetermined = c.trigger;
        s.SequenceApproved = c.approved;
        s.LoadCellOnly = c.loadCellOnly;
        // Every row starts from the same step, procedure 1 step 11, so the procedure and step
        // expected afterwards come from this call alone.
        s.SetupDone = false;
        s.CurrentProcedure = 1;
        s.CurrentProcStep = 11;
        page->cmdNext_Click();
        EXPECT_EQ(s.CurrentProcedure, c.procedure);
        EXPECT_EQ(s.CurrentProcStep, c.step);
        EXPECT_EQ(fs::exists(dir.path() / s.InterimFileName), c.saved);
        EXPECT_EQ(s.SetupPending, c.pendingAfter);
        EXPECT_EQ(s.SetupDone, c.saved);
        if (c.call) {
            EXPECT_TRUE(logged(fakes.log, c.call));
        }
        if (c.focus) {
            EXPECT_FALSE(shown("cmdNext"));
            EXPECT_TRUE(shown("fraGeneral"));
            EXPECT_EQ(page->focusWidget(), child(c.focus));
            // The test-sequence frame is expected exactly when either the trigger is determined or
            // the calibration is load cell only, the two rows where approving the sequence is the
            // next action.
            EXPECT_EQ(shown("fraTestSequence"), c.trigger || c.loadCellOnly);
            // On every row that stays on the page, the number-of-drops button is expected in light
            // orange, marking work still open.
            EXPECT_EQ(colour("cmdNumberDrops"), calibdata::pages::ColourLightOrange);
        }
        if (c.saved) {
            // Once Next has saved, the same button is back to the plain button face.
            EXPECT_EQ(colour("cmdNumberDrops"), calibdata::pages::ColourButtonFace);
        }
    }
}

// Each row sets whether setup is done, whether the daily accelerometer calibration is valid, and
// load cell only, and gives whether the sensor and load-cell entries should be enabled: sensors
// need all three of done, valid and not load cell only, while the load cell needs only done.
TEST_F(SetupPageTest, AllowCalibrationAsATable) {
    struct Case {
        bool done, valid, loadCellOnly;
        bool sensors, loadCell;
    } cases[] = {{false, true, false, false, false},
                 {true, true, false, true, true},
                 {true, false, false, false, true},
                 {true, true, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "done " << c.done << ", valid " << c.valid << ", load cell only "
                                          << c.loadCellOnly);
        fakes.log.clear();
        state->SetupDone = c.done;
        state->LoadCellOnly = c.loadCellOnly;
        fakes.accel.valid = c.valid;
        page->AllowCalibration();
        const std::string sensors = skmtest::boolName(c.sensors), loadCell = skmtest::boolName(c.loadCell);
        // The whole log is compared, so AllowCalibration must make exactly these five calls, in
        // this order: the main menu's two buttons, the master page's two menus, then the results
        // page's trial buttons taking both flags.
        EXPECT_EQ(fakes.log, (skmtest::Log{"frmMainMenu.SetRefCalDefAccelEnabled(" + sensors + ")",
                                           "frmMainMenu.SetCalLoadCellEnabled(" + loadCell + ")",
                                           "frmMaster.SetSensorsMenuEnabled(" + sensors + ")",
                                           "frmMaster.SetLoadCellMenuEnabled(" + loadCell + ")",
                                           "frmResults.SetTrialButtonsVisible(" + sensors + "," + loadCell + ")"}));
    }
}

// Answering No to message 160 is expected to change no flag and to keep Next hidden. Answering Yes
// approves the sequence, clears TriggerDetermined, sets LoadCellOnly and shows Next.
TEST_F(SetupPageTest, ApprovingALoadCellSequenceAsksMessage160) {
    calibdata::CalibState& s = *state;
    s.TriggerDetermined = true;
    // The message box seam hands out the queued answers in order, one for each box the page asks.
    seams.box.answers = {plat::vbNo};
    page->cmdApproveCalSeq_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    const plat::MessageBoxRequest& r = seams.box.asked[0];
    EXPECT_EQ(r.title, "Approve Load Cell Sequence ONLY (160)");
    EXPECT_EQ(r.buttons, plat::vbYesNo);
    EXPECT_EQ(r.icon, plat::vbQuestion);
    // The second button, No, is the default, so pressing Enter on the box does not approve the
    // sequence.
    EXPECT_EQ(r.defaultButton, plat::vbDefaultButton2);
    EXPECT_EQ(r.helpContext, 10160);
    EXPECT_FALSE(s.SequenceApproved);
    EXPECT_TRUE(s.TriggerDetermined);
    EXPECT_FALSE(shown("cmdNext"));

    seams.box.answers = {plat::vbYes};
    page->cmdApproveCalSeq_Click();
    EXPECT_TRUE(s.SequenceApproved);
    EXPECT_FALSE(s.TriggerDetermined);
    EXPECT_TRUE(s.LoadCellOnly);
    EXPECT_TRUE(shown("cmdNext"));
    EXPECT_EQ(colour("cmdApproveCalSeq"), calibdata::pages::ColourButtonFace);
    // After approval the drop list is expected to show the plain window background, no longer
    // marking open work.
    EXPECT_EQ(colour("cboNumDrops"), calibdata::pages::ColourWindowBackground);
}

// With no setup pending the click is expected to leave LoadCellOnly false and the drops button
// enabled; only with SetupPending true does it take effect.
TEST_F(SetupPageTest, LoadCellOnlyActsOnlyWhileASetupIsPending) {
    calibdata::CalibState& s = *state;
    s.CalibrationCenterOperator = "Ann";
    // The 1 matches the button `cmdLoadCellOnly_1` that the other tests click by name.
    page->cmdLoadCellOnly_Click(1);
    EXPECT_FALSE(s.LoadCellOnly);
    EXPECT_TRUE(child("cmdNumberDrops")->isEnabled());

    s.SetupPending = true;
    page->cmdLoadCellOnly_Click(1);
    EXPECT_TRUE(s.LoadCellOnly);
    EXPECT_FALSE(child("cmdNumberDrops")->isEnabled());
    // Without a valid daily accelerometer calibration the center page is accepted now.
    EXPECT_EQ(colour("optCalCenter"), calibdata::pages::ColourGreen);
    EXPECT_TRUE(child("cmdApproveOrvaneCenter")->isEnabled());
    // The accelerometer calibration button stays light orange, marking the daily calibration that
    // is still missing, even though the center page is accepted.
    EXPECT_EQ(colour("cmdAccelCalButton_1"), calibdata::pages::ColourLightOrange);
}

// At step 43 an unaccepted trial sends activation straight to the FWD data page, and no page check
// runs; with the flag cleared, activation is expected to run the page check, which disables the
// load-cell entry.
TEST_F(SetupPageTest, ActivationAtStep43WithAnUnacceptedTrialShowsTheFWDDataPage) {
    calibdata::CalibState& s = *state;
    s.CurrentProcStep = 43;
    s.FlagUnacceptedTrial = true;
    activate();
    EXPECT_TRUE(logged(fakes.log, "frmGetFWDData.BringToFront"));
    // The absence of this call is how the test shows that no page check ran.
    EXPECT_FALSE(logged(fakes.log, "frmMainMenu.SetCalLoadCellEnabled(false)"));  // no page check ran
    fakes.log.clear();
    s.FlagUnacceptedTrial = false;
    activate();
    EXPECT_FALSE(logged(fakes.log, "frmGetFWDData.BringToFront"));
    EXPECT_TRUE(logged(fakes.log, "frmMainMenu.SetCalLoadCellEnabled(false)"));
}

// The header's subtitle names the section in front, from its page button, whatever procedure
// handed back to the page (the trigger level and the number of drops end here); leaving the
// page takes the section's name away, but not the name of a procedure the page started.
TEST_F(SetupPageTest, TheSubtitleNamesTheSectionShown) {
    // Each page button paired with the subtitle the header should show once that button is
    // clicked.
    const struct {
        const char* button;
        const char* subtitle;
    } sections[] = {
        {"optCalCenter", "Calibration Center Information"},
        {"optFWD", "FWD Information"},
        {"optGeneral", "Calibration Triggers & Sequence"},
    };
    for (const auto& c : sections) {
        SCOPED_TRACE(c.button);
        // The radio button is shown first because a hidden widget would not receive the synthetic
        // mouse click.
        child<QRadioButton>(c.button)->show();
        // The click lands at (8, 8), inside the button's indicator area, so it triggers a real
        // click rather than relying on a direct call.
        QTest::mouseClick(child<QRadioButton>(c.button), Qt::LeftButton, {}, QPoint(8, 8));
        EXPECT_EQ(clone.GetProcedureName(), c.subtitle);
    }
    // Whatever procedure is current when the page comes back, including the trigger level, number
    // of drops, setup and none, the subtitle is expected to become the sequence section's name,
    // because the general button was clicked last in the loop above.
    for (std::int32_t procedure : {calibdata::ProcedureCode::TriggerLevel, calibdata::ProcedureCode::NumberOfDrops,
                                   calibdata::ProcedureCode::Setup, calibdata::ProcedureCode::None}) {
        SCOPED_TRACE(procedure);
        state->CurrentProcedure = procedure;
        host.bringToFront(other);
        // Leaving the page is expected to empty the subtitle; the name set on the next line then
        // stands in for the next page's own procedure name, which returning to the page must
        // replace.
        EXPECT_EQ(clone.GetProcedureName(), "") << "the next page names its own procedure";
        clone.SetProcedureName("Determine Accelerometer Trigger Level");
        host.bringToFront(page);
        EXPECT_EQ(clone.GetProcedureName(), "Calibration Triggers & Sequence");
    }
    // A procedure started from the page keeps its name when the page leaves the front.
    clone.SetProcedureName("Determine Minimum Number of Drops Per Load Level");
    host.bringToFront(other);
    EXPECT_EQ(clone.GetProcedureName(), "Determine Minimum Number of Drops Per Load Level");
}

// While InterimFileName is empty, leaving the page is expected to write no .DDX file; once a name
// is set, leaving writes the center section, with the center's name, into that file.
TEST_F(SetupPageTest, DeactivationWritesTheHeaderOnlyOnceTheCalibrationHasAName) {
    calibdata::CalibState& s = *state;
    s.CalibrationCenter = "Kell";
    host.bringToFront(other);
    // Either the folder is empty or it has no file named just ".DDX"; the loop below then checks
    // every entry's extension as well.
    EXPECT_TRUE(fs::is_empty(dir.path()) || !fs::exists(dir.path() / ".DDX"));
    for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_NE(e.path().extension(), ".DDX");
    host.bringToFront(page);
    s.InterimFileName = "InterimCal20050305.DDX";
    host.bringToFront(other);
    const plat::IniFile ini = plat::IniFile::load(dir.path() / s.InterimFileName);
    EXPECT_EQ(ini.get("FWD Calibration Center", "CalibrationCenter"), "Kell");
}

// Drop points are scaled down by 15 to give pixels, with negative coordinates clamped to 0: (600,
// 450) becomes (40, 30), and (900, -15) becomes (60, 0).
TEST_F(SetupPageTest, TheHelpPanelStaysInsideTheFWDPage) {
    auto* help = child("fraSetupHelp");
    page->fraFWD_DragDrop(help, -300, -450);
    EXPECT_EQ(help->pos(), QPoint(0, 0));
    page->fraFWD_DragDrop(help, 600, 450);
    EXPECT_EQ(help->pos(), QPoint(40, 30));
    page->fraFWD_DragDrop(help, 900, -15);
    EXPECT_EQ(help->pos(), QPoint(60, 0));
}

// A new calibration from its start to the sequence page: the center confirmed (load cell only,
// as no daily accelerometer calibration holds), the FWD page done through its configuration.
TEST_F(SetupPageTest, ANewCalibrationReachesTheSequencePage) {
    // ReviewMode means no board is present, so starting the calibration asks for no center
    // configuration.
    calibdata::CalibState& s = *state;
    s.ReviewMode = true;  // no board: no center configuration is asked for
    // StartNewCal is run with the executable folder pointing at the temporary folder, where an
    // empty file of the converter's name has just been written; the folder is reset right after,
    // so later tests see the default again.
    calibdata::lifecycle::SetExecutableFolder(dir.path());
    writeText(dir.path() / calibdata::lifecycle::ConverterExecutableName(), "");
    ASSERT_TRUE(StartNewCal(s, fakes.pages));
    calibdata::lifecycle::SetExecutableFolder({});
    // The interim folder, as reading a center configuration makes it.
    fs::create_directories(dir.path() / s.InterimBaseName);
    EXPECT_EQ(s.CurrentProcStep, 11);
    EXPECT_TRUE(shown("fraCalCenter"));
    EXPECT_FALSE(shown("optFWD"));
    EXPECT_FALSE(shown("optGeneral"));
    EXPECT_TRUE(shown("cmdApproveOrvaneCenter"));
    // The approve button is visible but disabled until the operator name and either an
    // accelerometer calibration or load-cell-only are in place.
    EXPECT_FALSE(child("cmdApproveOrvaneCenter")->isEnabled());

    // The box is focused first so that the typed keys and Return go through the same path as a
    // user's typing.
    child<QLineEdit>("txtCenterOperator")->setFocus();  // the operator types in the box
    QTest::keyClicks(child<QLineEdit>("txtCenterOperator"), "Ann");
    QTest::keyClick(child<QLineEdit>("txtCenterOperator"), Qt::Key_Return);
    // After the name and Enter the button is still disabled, because no daily accelerometer
    // calibration is valid; load cell only (the next click) is what enables it.
    EXPECT_FALSE(child("cmdApproveOrvaneCenter")->isEnabled());  // the accelerometer is not calibrated
    QTest::mouseClick(child<QPushButton>("cmdLoadCellOnly_1"), Qt::LeftButton);
    ASSERT_TRUE(child("cmdApproveOrvaneCenter")->isEnabled());
    QTest::mouseClick(child<QPushButton>("cmdApproveOrvaneCenter"), Qt::LeftButton);
    EXPECT_EQ(colour("optCalCenter"), calibdata::pages::ColourGreen);
    EXPECT_TRUE(shown("optFWD"));
    EXPECT_TRUE(shown("fraFWD"));
    EXPECT_FALSE(shown("cmdNext"));
    // In review mode the configuration goes into the interim copy.
    const plat::IniFile copy = plat::IniFile::load(dir.path() / s.InterimBaseName / "OrvaneCenterConfig.Ini");
    EXPECT_EQ(copy.get("FWD Calibration Center", "CalibrationCenterOperator"), "Ann");

    // The FWD: the maker chosen, its configuration read through the page, its owner and FWD
    // folders made with the two buttons.
    writeText(dir.path() / "fwd.ddx",
              "[Device Information]\r\nDeviceDesignationName=Dynatest 8000\r\nDeviceModelNumber=F25\r\n"
              "DeviceSerialNumber=1234\r\nLoadCellSerialNumber=LC77\r\nSensorSerialNumbers=S1, S2, S3, S4, S5, S6, S7\r\n"
              "[Device Configuration]\r\nNumberOfDeflectionSensors=7\r\n"
              "[Device Calibration]\r\nLoadCellCalibrationCenterGain=1.0023\r\n"
              "SensorCalibrationCenterGain=1.01, 1.02, 1.03, 1.04, 1.05, 1.06, 1.07\r\n");
    // Choosing the first maker and running its click handler is what makes the Read FWD
    // Configuration button visible.
    child<QComboBox>("cboFWDMfg")->setCurrentIndex(0);
    page->cboFWDMfg_Click();
    ASSERT_TRUE(shown("cmdReadFWDConfig"));
    // The file-open seam answers the page's next file dialog with this path.
    seams.files.openAnswers.push_back((dir.path() / "fwd.ddx").string());
    QTest::mouseClick(child<QPushButton>("cmdReadFWDConfig"), Qt::LeftButton);
    // After the configuration is read the FWD button turns light orange, because no owner or FWD
    // folder exists yet, and Next stays hidden.
    EXPECT_EQ(colour("optFWD"), calibdata::pages::ColourLightOrange);  // no FWD folder yet
    EXPECT_FALSE(shown("cmdNext"));
    // The two input prompts are answered in order, the owner first and then the FWD name, and
    // together they form the folder Calibrations/<owner>/<FWD>; the OK answers the confirmation
    // box.
    seams.input.answers = {std::string("County"), std::string("F25-1234")};
    seams.box.answers = {plat::vbOK};
    QTest::mouseClick(child<QPushButton>("cmdNewOwner"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("cmdNewFWD"), Qt::LeftButton);
    EXPECT_TRUE(fs::is_directory(dir.path() / "Calibrations" / "County" / "F25-1234"));
    EXPECT_EQ(colour("optFWD"), calibdata::pages::ColourGreen);
    // With both folders in place the FWD button goes green and Next turns light cyan to invite the
    // next step.
    EXPECT_EQ(colour("cmdNext"), calibdata::pages::ColourLightCyan);
    ASSERT_TRUE(shown("cmdNext"));
    QTest::mouseClick(child<QPushButton>("cmdNext"), Qt::LeftButton);
    // Next moves from step 11 to step 15, the sequence page.
    EXPECT_EQ(s.CurrentProcStep, 15);
    EXPECT_TRUE(shown("fraGeneral"));
    EXPECT_TRUE(shown("optGeneral"));
    EXPECT_TRUE(shown("fraTestSequence"));  // load cell only: Approve Sequence is next
    seams.box.answers = {plat::vbYes};
    QTest::mouseClick(child<QPushButton>("cmdApproveCalSeq"), Qt::LeftButton);
    // With load cell only approved, this second Next finishes the setup: procedure 5, step 51, the
    // setup no longer pending and the interim file saved.
    QTest::mouseClick(child<QPushButton>("cmdNext"), Qt::LeftButton);
    EXPECT_EQ(s.CurrentProcedure, 5);
    EXPECT_EQ(s.CurrentProcStep, 51);
    EXPECT_FALSE(s.SetupPending);
    EXPECT_TRUE(fs::exists(dir.path() / s.InterimFileName));
}

// ---- The sequence page -----------------------------------------------------------------

TEST_F(SetupPageTest, TheDropListIsSelectedByCountAfterARefill) {
    calibdata::CalibState& s = *state;
    // The 7 is the first entry of the refilled list, as the check on item 0 confirms.
    page->FillNumDrops(7);
    s.NumberDropsPerLoadLevel = 8;
    page->optGeneral_Click();
    auto* drops = child<QComboBox>("cboNumDrops");
    EXPECT_EQ(drops->currentIndex(), 1);
    EXPECT_EQ(drops->currentText(), "8");
    EXPECT_EQ(drops->itemText(0), "7");
    // A value without an entry shows no selection and stays.
    s.NumberDropsPerLoadLevel = 11;
    s.NumberLoadLevels = 5;
    page->optGeneral_Click();
    EXPECT_EQ(drops->currentIndex(), -1);
    // A load-level count of 5 also has no entry in the heights list, and is expected to be kept as
    // it is, just like the drops.
    EXPECT_EQ(child<QComboBox>("cboNumHeights")->currentIndex(), -1);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 11);
    EXPECT_EQ(s.NumberLoadLevels, 5);
    s.NumberLoadLevels = 3;
    page->optGeneral_Click();
    EXPECT_EQ(child<QComboBox>("cboNumHeights")->currentText(), "3");
    // A count the list does offer restores the normal window background.
    EXPECT_EQ(colour("cboNumHeights"), calibdata::pages::ColourWindowBackground);
}

// Each typed value is rounded to two decimals, both in the box and in the stored sensitivity, with
// halves rounded away from zero as the typed decimal reads: 0.125 becomes 0.13 and -1.005 becomes
// -1.01.
TEST_F(SetupPageTest, TheAccelerometerTriggerEntry) {
    struct Case {
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {{"0.125", "0.13", 0.13}, {"0.3", "0.30", 0.3}, {"-1.005", "-1.01", -1.01}, {"2", "2.00", 2}};
    bool cancel = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        child<QLineEdit>("AccelTrigger")->setText(QString::fromLatin1(c.typed));
        page->AccelTrigger_Validate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(box("AccelTrigger"), c.shown);
        EXPECT_EQ(state->AccelSensitivity, c.stored) << c.typed;
    }
    // Text that is no number sets cancel, which keeps the focus in the box, asks an OK-only box
    // with the page's own message, and leaves the last good value, 2, stored.
    child<QLineEdit>("AccelTrigger")->setText("two");
    page->AccelTrigger_Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(lastBoxText(), "Please type in a number");
    EXPECT_EQ(seams.box.asked.back().buttons, plat::vbOKOnly);
    EXPECT_EQ(state->AccelSensitivity, 2);
}

// The box shows the unit of the chosen system, while the stored sensitivity is in the load cell's
// own unit. Typing 1000 pound-force for a kN load cell stores 4.4, that is 4.448 rounded to one
// decimal; typing 5.54 kN for a pound-force load cell first rounds to 5.5, and 5.5 kN is about
// 1236.4 pound-force, stored as 1236.
TEST_F(SetupPageTest, TheLoadCellTriggerEntry) {
    struct Case {
        bool english;
        const char* units;
        const char* typed;
        const char* shown;
        double stored;
    } cases[] = {{true, "kN", "1000", "1,000", 4.4},
                 {false, "pound-force", "5.54", "5.5", 1236},
                 {true, "pound-force", "1234.5", "1,235", 1235},
                 {false, "kN", "2.25", "2.3", 2.3},
                 {true, "pound-force", "1,500", "1,500", 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " " << c.units);
        state->EnglishUnits = c.english;
        state->ReferenceLoadCellUnits = c.units;
        child<QLineEdit>("loadCellTrigger")->setText(QString::fromLatin1(c.typed));
        bool cancel = false;
        page->loadCellTrigger_Validate(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(box("loadCellTrigger"), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(state->ReferenceLoadCellSensitivity, c.stored) << c.typed;
    }
    child<QLineEdit>("loadCellTrigger")->setText("x");
    bool cancel = false;
    page->loadCellTrigger_Validate(cancel);
    EXPECT_TRUE(cancel);
    // The failed entry keeps the 1500 that the last good row stored.
    EXPECT_DOUBLE_EQ(state->ReferenceLoadCellSensitivity, 1500);
}

// A number too large for the program (for a Double, or for the unit the load cell keeps) is no
// number for the trigger boxes: the page's own message, the focus kept, the stored value kept.
TEST_F(SetupPageTest, AnOutOfRangeNumberIsNoNumberForTheTriggerBoxes) {
    // Values set before the loop; each row must leave both of them untouched.
    state->AccelSensitivity = 0.3;
    state->ReferenceLoadCellSensitivity = 1500;
    struct Case {
        const char* box;
        bool english;
        const char* units;
        const char* typed;
    } cases[] = {{"AccelTrigger", true, "pound-force", "1e400"},
                 {"AccelTrigger", true, "pound-force", "-1E+999"},
                 {"loadCellTrigger", true, "pound-force", "1e400"},
                 {"loadCellTrigger", false, "kN", "1e400"},
                 {"loadCellTrigger", false, "pound-force", "1e308"}};  // past a Double once in pound-force
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        state->EnglishUnits = c.english;
        state->ReferenceLoadCellUnits = c.units;
        // The asked list is cleared for every row, so the count of one message belongs to this row
        // alone.
        seams.box.asked.clear();
        child<QLineEdit>(c.box)->setText(QString::fromLatin1(c.typed));
        bool cancel = false;
        // EXPECT_NO_THROW makes sure an overflowing conversion comes back as the page's message
        // rather than as an exception.
        if (std::string(c.box) == "AccelTrigger") EXPECT_NO_THROW(page->AccelTrigger_Validate(cancel));
        else EXPECT_NO_THROW(page->loadCellTrigger_Validate(cancel));
        EXPECT_TRUE(cancel);
        ASSERT_EQ(seams.box.asked.size(), 1u);
        EXPECT_EQ(seams.box.asked[0].text, "Please type in a number");
        EXPECT_EQ(state->AccelSensitivity, 0.3);
        EXPECT_EQ(state->ReferenceLoadCellSensitivity, 1500);
    }
}

// The same 1000 pound-force is expected as "4.45" after activation but as "4.4" after a unit
// button: the two paths format the same value differently. Switching to English then shows it
// unconverted.
TEST_F(SetupPageTest, TheLoadCellTriggerShowsTwoFormats) {
    calibdata::CalibState& s = *state;
    s.EnglishUnits = false;
    s.ReferenceLoadCellUnits = "pound-force";
    s.ReferenceLoadCellSensitivity = 1000;
    activate();
    EXPECT_EQ(box("loadCellTrigger"), "4.45");  // "#0.00" after activation
    EXPECT_EQ(child<QLabel>("txtTriggerUnits")->text(), "kN");
    child<QRadioButton>("optMetric")->setChecked(true);
    // The radio button is checked before its click handler is called, because the handler is
    // expected to read which unit is selected.
    page->optMetric_Click();
    EXPECT_EQ(box("loadCellTrigger"), "4.4");  // "#,##0.0" after a unit button
    child<QRadioButton>("optEnglish")->setChecked(true);
    page->optEnglish_Click();
    EXPECT_TRUE(s.EnglishUnits);
    EXPECT_EQ(box("loadCellTrigger"), "1,000");
    EXPECT_EQ(child<QLabel>("txtTriggerUnits")->text(), "pound-force");
}

// Each line of the box goes to its own comment slot, empty lines included, and the results page
// gets the joined text with "\r\n" between the lines.
TEST_F(SetupPageTest, TheCommentIsSplitAndJoined) {
    calibdata::CalibState& s = *state;
    auto* comment = child<QPlainTextEdit>("txtComment");
    comment->setPlainText("First, with a comma\nsecond\n\nfourth");
    page->txtComment_LostFocus();
    EXPECT_EQ(s.CalibrationComment(0), "First, with a comma");
    EXPECT_EQ(s.CalibrationComment(1), "second");
    EXPECT_EQ(s.CalibrationComment(2), "");
    EXPECT_EQ(s.CalibrationComment(3), "fourth");
    EXPECT_EQ(s.CalibrationComment(4), "");
    EXPECT_EQ(fakes.results.commentText, "First, with a comma\r\nsecond\r\n\r\nfourth");
    // On redisplay the empty line stays.
    page->optGeneral_Click();
    EXPECT_EQ(comment->toPlainText(), "First, with a comma\nsecond\n\nfourth");
    // Past the tenth line break the rest is line 10; lines the text does not reach are emptied.
    comment->setPlainText("0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
    page->txtComment_LostFocus();
    EXPECT_EQ(s.CalibrationComment(9), "9");
    EXPECT_EQ(s.CalibrationComment(10), "10\r\n11");
    comment->setPlainText("only");
    page->txtComment_LostFocus();
    EXPECT_EQ(s.CalibrationComment(0), "only");
    EXPECT_EQ(s.CalibrationComment(1), "");
    // A first line left empty shows as an empty first line.
    s.CalibrationComment(0) = "";
    s.CalibrationComment(1) = "next";
    page->optGeneral_Click();
    EXPECT_EQ(comment->toPlainText(), "\nnext");
}

// Cancelling the folder dialog, a nullopt answer, is expected to change neither the box nor the
// stored location; a chosen folder gets a trailing "/" in both.
TEST_F(SetupPageTest, TheSimulationFolderPicker) {
    calibdata::CalibState& s = *state;
    s.LocationOfFWDDataTransfer = "/before/";
    page->SetSimDataLocation("/before/");
    seams.folders.answers = {std::nullopt};
    page->cmdBrowse_Click();
    EXPECT_EQ(box("txtSimDataLocation"), "/before/");
    EXPECT_EQ(s.LocationOfFWDDataTransfer, "/before/");
    ASSERT_EQ(seams.folders.asked.size(), 1u);
    EXPECT_EQ(seams.folders.asked[0].title, "Select folder where simulation files are located.");
    seams.folders.answers = {std::string("/data/sim")};
    page->cmdBrowse_Click();
    EXPECT_EQ(box("txtSimDataLocation"), "/data/sim/");
    EXPECT_EQ(s.LocationOfFWDDataTransfer, "/data/sim/");
    // Validating twice shows that the "/" is appended only when it is missing, never doubled.
    page->SetSimDataLocation("/x");
    page->txtSimDataLocation_validate();
    EXPECT_EQ(box("txtSimDataLocation"), "/x/");
    page->txtSimDataLocation_validate();
    EXPECT_EQ(box("txtSimDataLocation"), "/x/");
}

// With the constant computation failing, the trigger button is expected to start nothing and to
// tell the user; once it succeeds, procedure 8 begins at step 81, because the prerequisites
// checklist reports it is not met.
TEST_F(SetupPageTest, TheTriggerButtonsStartTheirProceduresOnlyWithTheConstants) {
    calibdata::CalibState& s = *state;
    s.AccelSensitivity = 0.3;
    // This switch on the fake accelerometer decides whether the flip calibration computes its
    // constants.
    fakes.accel.computes = false;
    page->cmdTriggerLevel_Click();
    EXPECT_FALSE(s.AccelConstantsComputed);
    EXPECT_NE(s.CurrentProcedure, 8);
    EXPECT_FALSE(logged(fakes.log, "frmOrvane_AccelTrigger.SetUpTriggerLevel(0.300000)"));
    EXPECT_FALSE(seams.box.asked.empty());  // the failure is told

    fakes.accel.computes = true;
    fakes.log.clear();
    page->cmdTriggerLevel_Click();
    EXPECT_TRUE(s.AccelConstantsComputed);
    EXPECT_EQ(s.CurrentProcedure, 8);
    EXPECT_EQ(s.CurrentProcStep, 81);  // the checklist is not met
    // The full log fixes the order: the constants are computed, the trigger page is set up with
    // the sensitivity, the header is named, and then the prerequisites page is checked, reset,
    // brought forward and given focus.
    EXPECT_EQ(fakes.log, (skmtest::Log{"accel.ComputeAccelFlipCalibration", "frmOrvane_AccelTrigger.SetUpTriggerLevel(0.300000)",
                                       "header.SetProcedureName(Determine Accelerometer Trigger Level)",
                                       "frmPrerequisites.PrerequisitesMet(8)", "frmPrerequisites.ResetPreReq",
                                       "frmPrerequisites.BringToFront", "frmPrerequisites.FocusCheck0"}));
    fakes.log.clear();
    // The drops button is expected to start procedure 9 without computing the accelerometer
    // constants again.
    page->cmdNumberDrops_Click();
    EXPECT_EQ(s.CurrentProcedure, 9);
    EXPECT_FALSE(logged(fakes.log, "accel.ComputeAccelFlipCalibration"));
    EXPECT_TRUE(logged(fakes.log, "frmOrvane_AccelTrigger.SetUpNumberDrops"));
}

// ---- The center page -------------------------------------------------------------------

TEST_F(SetupPageTest, TheCenterBoxesShowTheirFormats) {
    // Known values go in and each box's exact text, leading blanks included, is compared.
    // Examples: a +1 g output of 0.0955 V shows as "  096" millivolts and -1.2345 V as " -1,235";
    // a slope factor of 1.00255 shows as "  1.0026".
    calibdata::CalibState& s = *state;
    s.CalCenterIDCode = 7;
    s.ReferenceLoadCellExcitationVolts = 5;
    s.ReferenceLoadCellPlusVoltage = 2.5;
    s.ReferenceLoadCellMinusVoltage = -2.5;
    s.ReferenceLoadCellUnbalancedZero = 0.00125;
    s.ReferenceLoadCellCalibrationDate = {2004, 7, 9, 0, 0, 0};
    s.ReferenceLoadCellCalibrationCoefficients(0) = 0;
    s.ReferenceLoadCellCalibrationCoefficients(1) = 10000.5;
    s.ReferenceLoadCellCalibrationCoefficients(2) = -0.00025;
    s.AccelExcitationVolts = 12;
    s.AccelReferenceCalibrationDate = {2004, 1, 15, 0, 0, 0};
    s.AccelRefPlus1GDC = 0.0955;
    s.AccelRefMinus1GDC = -1.2345;
    s.AccelRefCalibrationCoefficients(1) = 1.25;
    s.AccelRefCalibrationCoefficients(2) = -0.0125;
    s.AccelDailyCalibrationDate = {2005, 3, 5, 0, 0, 0};
    // The time's date part is the zero day of the date type, so only the clock part, 08:05:00,
    // carries meaning in the box.
    s.AccelDailyCalibrationTime = {1899, 12, 30, 8, 5, 0};
    s.AccelDailyCalibrationPlus1GVoltage = 1.0;
    s.AccelDailyCalibrationMinus1GVoltage = -0.9875;
    s.AccelDailyCalibrationTemp = 21.25;
    // The unit name is stored as a word but shown as a degree symbol and a letter, which is why
    // the expected texts are compared as UTF-8.
    s.AccelDailyCalibrationTemperatureUnit = "Celsius";
    s.AccelNewSlopeFactor = 1.00255;
    page->FrameCalCenterUpdate();
    const std::pair<const char*, const char*> expected[] = {
        {"txtCenterID", "07"},
        {"txtRefLoadCellExcitation", " 05"},
        {"txtRefLoadCellBPlus", "  2.5000"},
        {"txtRefLoadCellBMinus", " -2.5000"},
        {"txtRefLoadCellUnbalancedZero", " 0.0013"},
        {"txtRefLoadCellCalDate", " 09-Jul-2004"},
        {"txtRefLoadCellCalA_0", "  0"},
        {"txtRefLoadCellCalA_1", "  1.00005E+04"},
        {"txtRefLoadCellCalA_2", " -2.50000E-04"},
        {"txtAccelerometerExcitation", " 12"},
        {"txtCertDate", "  15-Jan-2004"},
        {"txtCertP1GDC", "  096"},
        {"txtCertM1GDC", " -1,235"},
        {"txtNISTGravity", "  9.80665"},
        {"txtCert_0", "  0.000E+00"},
        {"txtCert_1", "  1.250E+00"},
        {"txtCert_2", " -1.250E-02"},
        {"txtDailyDate", " 05-Mar-2005"},
        {"txtDailyTime", " 08:05:00"},
        {"txtDailyP1GDC", "  1,000.0"},
        {"txtDailyM1GDC", " -987.5"},
        {"txtFieldGravity", "  9.806650"},
        {"txtDailyTemp", "  21.3"},
        {"txtDailyTempUnit", " °C"},
        {"txtSlopeFactor", "  1.0026"},
    };
    // Each box is compared by name, and the name is added to the failure message so a mismatch
    // tells which box failed.
    for (const auto& [name, text] : expected) EXPECT_EQ(box(name), QString::fromUtf8(text)) << name;
    // Above 1 V the daily outputs lose their decimal.
    s.AccelDailyCalibrationPlus1GVoltage = 1.0125;
    s.AccelDailyCalibrationTemperatureUnit = "Fahrenheit";
    page->FrameCalCenterUpdate();
    EXPECT_EQ(box("txtDailyP1GDC"), "   1,013");
    EXPECT_EQ(box("txtDailyM1GDC"), "  -988");
    EXPECT_EQ(box("txtDailyTempUnit"), QString::fromUtf8(" °F"));
}

// With no operator and no valid accelerometer calibration, the operator box and the center button
// are expected in light orange and approval is blocked with its tool tip; once these are met, with
// ReviewMode on, the colours clear, approval is allowed and the read button turns light yellow.
TEST_F(SetupPageTest, TheCheckColoursAndToolTips) {
    calibdata::CalibState& s = *state;
    page->CalCenterOptions();
    EXPECT_EQ(colour("txtCenterOperator"), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(child("txtCenterOperator")->toolTip(),
              "An FWD Calibration Center Operator Name is required before continuing.");
    EXPECT_EQ(colour("optCalCenter"), calibdata::pages::ColourLightOrange);
    EXPECT_FALSE(child("cmdApproveOrvaneCenter")->isEnabled());
    EXPECT_EQ(child("cmdApproveOrvaneCenter")->toolTip(), "All orange cells must be updated before continuing.");
    EXPECT_EQ(child("cmdAccelCalButton_1")->toolTip(), "Accelerometer must be calibrated before continuing.");
    EXPECT_EQ(colour("txtDailyDate"), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(child("cmdReadCalCenter")->toolTip(), "Read in the updated OrvaneCenterConfig.ini file.");

    // A name made only of blanks is accepted, so the check looks for a non-empty string, not a
    // trimmed one.
    s.CalibrationCenterOperator = " ";  // blanks count as a name
    fakes.accel.valid = true;
    s.ReviewMode = true;
    page->CalCenterOptions();
    EXPECT_EQ(colour("txtCenterOperator"), calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(colour("optCalCenter"), calibdata::pages::ColourGreen);
    EXPECT_TRUE(child("cmdApproveOrvaneCenter")->isEnabled());
    EXPECT_EQ(child("cmdApproveOrvaneCenter")->toolTip(), "Click to confirm FWD Calibration Center information.");
    EXPECT_EQ(colour("cmdAccelCalButton_1"), calibdata::pages::ColourGreen);
    EXPECT_EQ(colour("txtDailyDate"), calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(colour("cmdReadCalCenter"), calibdata::pages::ColourLightYellow);
}

// The load cell calibration is still in date at exactly 365 days old, with no colour and no
// message on a click; one day more turns the box and the load-cell-only button light yellow, and a
// click then shows message 112.
TEST_F(SetupPageTest, TheLoadCellIsOutOfDateAfter365Days) {
    calibdata::CalibState& s = *state;  // the clock says 05-Mar-2005
    s.ReferenceLoadCellCalibrationDate = {2004, 3, 5, 0, 0, 0};
    page->FrameCalCenterUpdate();
    EXPECT_EQ(colour("txtRefLoadCellCalDate"), calibdata::pages::ColourWindowBackground);
    page->txtRefLoadCellCalDate_Click();
    EXPECT_TRUE(seams.box.asked.empty());

    s.ReferenceLoadCellCalibrationDate = {2004, 3, 4, 0, 0, 0};
    page->FrameCalCenterUpdate();
    EXPECT_EQ(colour("txtRefLoadCellCalDate"), calibdata::pages::ColourLightYellow);
    EXPECT_EQ(colour("cmdLoadCellOnly_1"), calibdata::pages::ColourLightYellow);
    EXPECT_EQ(child("txtRefLoadCellCalDate")->toolTip(),
              "Reference Load Cell Calibration Out of Date. Click cell for more information.");
    page->txtRefLoadCellCalDate_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Reference Load Cell Calibration Out of Date (112)");
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbInformation);
    EXPECT_EQ(seams.box.asked[0].helpContext, 10112);
}

// Every keystroke is expected to update the stored operator and to write the interim copy, without
// waiting for focus to leave the box; Enter runs the page check, which turns the center button
// green once the accelerometer is valid.
TEST_F(SetupPageTest, TypingTheOperatorWritesTheInterimCopy) {
    calibdata::CalibState& s = *state;
    s.InterimBaseName = "InterimCal20050305";
    // The interim folder has to exist beforehand for the copy to be written into it.
    fs::create_directories(dir.path() / s.InterimBaseName);
    auto* op = child<QLineEdit>("txtCenterOperator");
    QTest::keyClicks(op, "Ann");
    EXPECT_EQ(s.CalibrationCenterOperator, "Ann");
    const plat::IniFile ini = plat::IniFile::load(dir.path() / s.InterimBaseName / "OrvaneCenterConfig.Ini");
    EXPECT_EQ(ini.get("FWD Calibration Center", "CalibrationCenterOperator"), "Ann");
    // Enter runs the check.
    fakes.accel.valid = true;
    QTest::keyClick(op, Qt::Key_Return);
    EXPECT_EQ(colour("optCalCenter"), calibdata::pages::ColourGreen);
}

// The centers list is filled from the OrvaneCenters table. The database file only has to exist,
// because the table seam supplies the rows, keyed by file path and table name, as columns followed
// by rows.
TEST_F(SetupPageTest, TheCentersListComesFromTheCentersTable) {
    calibdata::CalibState& s = *state;
    s.InterimBaseName = "InterimCal20050305";
    fs::create_directories(dir.path() / s.InterimBaseName);
    const std::string db = (dir.path() / "OrvaneCenters.mdb").string();
    writeText(db, "stand-in bytes; the table source is scripted");
    seams.tables.tables[{db, "OrvaneCenters"}] = {{"ID", "Center"}, {{"3", "Harlow"}, {"7", "Kell Yard"}}};
    page->LoadCentersList();
    page->cmdSelectCenter_Click();
    EXPECT_TRUE(shown("fraCalCentersID"));
    EXPECT_FALSE(shown("fraAccelerometer"));
    auto* grid = child<QTableWidget>("grdCalCenters");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 0)->text(), "7");
    EXPECT_EQ(grid->item(1, 1)->text(), "Kell Yard");
    // Clicking the center's name cell is expected to give both the ID, 7, and the name, so the
    // selection takes the whole row.
    grid->setCurrentCell(1, 1);
    page->grdCalCenters_Click();
    EXPECT_EQ(s.CalCenterIDCode, 7);
    EXPECT_EQ(s.CalibrationCenter, "Kell Yard");
    EXPECT_EQ(box("txtCenterID"), "07");
    EXPECT_EQ(box("txtCalCenter"), "Kell Yard");
    const plat::IniFile ini = plat::IniFile::load(dir.path() / s.InterimBaseName / "OrvaneCenterConfig.Ini");
    EXPECT_EQ(ini.get("FWD Calibration Center", "CalibrationCenter"), "Kell Yard");
    // Only the center's name goes into the interim copy; its ID code is expected to be left out of
    // that file.
    EXPECT_FALSE(ini.hasKey("FWD Calibration Center", "CalCenterIDCode"));
    EXPECT_TRUE(shown("fraCalCentersID"));  // the list stays open
}

// A missing database is expected to produce no message box; the list is simply empty and a status
// label says why, with a different note for a file that exists but cannot be read.
TEST_F(SetupPageTest, AMissingCentersDatabaseLeavesTheListEmptyAndSaysSo) {
    // The page loaded without a database: no message box, an empty list, a note.
    EXPECT_TRUE(seams.box.asked.empty());
    page->cmdSelectCenter_Click();
    EXPECT_EQ(child<QTableWidget>("grdCalCenters")->rowCount(), 0);
    EXPECT_TRUE(child<QLabel>("lblCentersStatus")->text().contains("OrvaneCenters.mdb is missing"));
    // An unreadable one says why.
    writeText(dir.path() / "OrvaneCenters.mdb", "not a database");
    page->LoadCentersList();
    EXPECT_TRUE(child<QLabel>("lblCentersStatus")->text().contains("could not be read"));
    EXPECT_TRUE(seams.box.asked.empty());
}

// Showing one of the panels hides the one shown before it, and closing the centers list hides that
// list.
TEST_F(SetupPageTest, ThePanelsShowOneAtATime) {
    page->cmdShowAccel_Click();
    EXPECT_TRUE(shown("fraAccelerometer"));
    page->cmdShowLC_Click();
    EXPECT_TRUE(shown("fraLoadCell"));
    EXPECT_FALSE(shown("fraAccelerometer"));
    page->cmdSelectCenter_Click();
    EXPECT_FALSE(shown("fraLoadCell"));
    page->cmdCloseCalCenters_Click();
    EXPECT_FALSE(shown("fraCalCentersID"));
}

// The image is saved to the screenshot folder, and one pixel of the daily date box is then checked
// for the light orange that marks an expired daily calibration.
TEST_F(SetupPageTest, ScreenshotOfTheAccelerometerPanel) {
    calibdata::CalibState& s = *state;
    s.AccelerometerSerialNumber = "AC-7";
    page->FrameCalCenterUpdate();
    page->cmdShowAccel_Click();
    // Pending events are processed so the panel switch is laid out and painted before the host is
    // grabbed.
    QApplication::processEvents();
    const QImage shot = host.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(skmtest::ScreenshotFolder() + "/center_accelerometer.png"));
    // The expired daily calibration shows light orange (&H80C0FF) in its date box.
    auto* date = child("txtDailyDate");
    // The sample point is 4 pixels inside the box's right edge at half its height, mapped into
    // host coordinates because the grab is of the host.
    const QPoint inside = date->mapTo(&host, QPoint(date->width() - 4, date->height() / 2));
    EXPECT_EQ(shot.pixelColor(inside), QColor(0xFF, 0xC0, 0x80));
}

// ---- Reading a center configuration ----------------------------------------------------

// A whole center configuration of the center "Harlow", its FWD data in `location`.
std::string configIn(const std::string& location) {
    // Builds a full configuration from the test support helper with these keys overridden; other
    // tests pass an empty location or the review folder as `location`.
    return skmtest::CenterConfigWith({{"CalibrationCenter", "Harlow"},
                                      {"CalibrationCenterOperator", "Ann"},
                                      {"AccelerometerSerialNumber", "AC-9"},
                                      {"AccelSensitivity", "0.3"},
                                      {"ReferenceLoadCell+BVoltage", "2.1"},
                                      {"ReferenceLoadCell-BVoltage", "-2.1"},
                                      {"LocationOfFWDDataTransfer", location}});
}
// Built once, with a data location different from the folder the file sits in, so a test can tell
// the file's key apart from the chosen folder.
const std::string kConfig = configIn("/elsewhere/");

// Cancel on message 101, the overwrite question, is expected to end the read before any file
// dialog opens and to leave the stored location untouched.
TEST_F(SetupPageTest, Message101CancelChangesNothing) {
    calibdata::CalibState& s = *state;
    s.LocationOfFWDDataTransfer = "/kept/";
    seams.box.answers = {plat::vbCancel};
    page->cmdReadCalCenter_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Overwrite existing OrvaneCenterConfig.ini File (101)");
    EXPECT_EQ(seams.box.asked[0].defaultButton, plat::vbDefaultButton2);
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbExclamation);
    EXPECT_TRUE(seams.files.openAsked.empty());
    EXPECT_EQ(s.LocationOfFWDDataTransfer, "/kept/");
}

// Reading a chosen file is expected to fill the state and the boxes from it; the stored data
// location follows the file's own key, while the folder boxes show the folder the file was chosen
// from, with a trailing "/".
TEST_F(SetupPageTest, ReadingAChosenFileFillsThePages) {
    calibdata::CalibState& s = *state;
    const fs::path data = dir.path() / "center";
    fs::create_directories(data);
    writeText(data / "mine.ini", kConfig);
    // The page is updated once, and again after the serial is changed, so the accelerometer serial
    // shown before the read is "before"; the log check further down looks for that value.
    page->FrameCalCenterUpdate();
    s.AccelerometerSerialNumber = "before";
    page->FrameCalCenterUpdate();
    seams.box.answers = {plat::vbOK};
    seams.files.openAnswers = {(data / "mine.ini").string()};
    page->cmdReadCalCenter_Click();
    ASSERT_EQ(seams.files.openAsked.size(), 1u);
    EXPECT_EQ(seams.files.openAsked[0].filter, "FWD Cal. Center Files|*.ini");
    // The file dialog is expected to open in the program folder, filtered to .ini files.
    EXPECT_EQ(seams.files.openAsked[0].initialDir, dir.path().string());
    EXPECT_EQ(s.CalibrationCenter, "Harlow");
    // The file's own folder key replaces the chosen folder; the boxes keep the chosen folder.
    EXPECT_EQ(s.LocationOfFWDDataTransfer, "/elsewhere/");
    EXPECT_EQ(box("txtSimDataLocation"), QString::fromStdString(data.string() + "/"));
    EXPECT_EQ(page->FWDDataFolder(), data.string() + "/");
    EXPECT_EQ(box("AccelTrigger"), "0.3");
    // The label is expected to read "+B Voltage:", set during the read.
    EXPECT_EQ(child<QLabel>("Label2_18")->text(), "+B Voltage:");
    EXPECT_TRUE(logged(fakes.log, "frmFlipCalibration.SetAccelID( before)"));
    EXPECT_EQ(box("txtCalCenter"), "Harlow");
    // Before any calibration the program folder's file is the interim copy.
    EXPECT_TRUE(fs::exists(dir.path() / "OrvaneCenterConfig.Ini"));
}

// An unreadable value, "twelve" for the excitation volts, is expected in a second message, after
// message 101, that names the key, the value and the file, and the program folder's configuration
// is expected to keep its exact bytes.
TEST_F(SetupPageTest, ABadValueIsReportedAndNothingIsRewritten) {
    calibdata::CalibState& s = *state;
    writeText(dir.path() / "OrvaneCenterConfig.Ini", "[Kept]\r\nA=1\r\n");
    writeText(dir.path() / "bad.ini", skmtest::CenterConfigWith({{"AccelExcitationVolts", "twelve"}}));
    seams.box.answers = {plat::vbOK};
    seams.files.openAnswers = {(dir.path() / "bad.ini").string()};
    page->cmdReadCalCenter_Click();
    ASSERT_EQ(seams.box.asked.size(), 2u);
    EXPECT_NE(seams.box.asked[1].text.find("AccelExcitationVolts"), std::string::npos);
    EXPECT_NE(seams.box.asked[1].text.find("twelve"), std::string::npos);
    EXPECT_NE(seams.box.asked[1].text.find("bad.ini"), std::string::npos);
    EXPECT_EQ(plat::readFileBytes(dir.path() / "OrvaneCenterConfig.Ini"), "[Kept]\r\nA=1\r\n");
    (void)s;
}

// What a file chosen as a center configuration may be that is none: it would read as an
// empty center.
std::vector<std::pair<const char*, std::string>> NoCenterConfigurations() {
    // A fixed seed makes the 4096 random bytes the same in every run, so a failure can be
    // reproduced.
    std::mt19937 random(29);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    // Each entry lacks a usable FWD Calibration Center section: random bytes, nothing at all, only
    // a device section, or only an exchange-file header.
    return {{"random bytes", bytes},
            {"empty", ""},
            {"another section", "[Device Information]\r\nDeviceSerialNumber=8002\r\n"},
            {"the header only", "[Pavement Deflection Data Exchange File]\r\nPDDXVersionNumber=1.0\r\n"}};
}

// Each such file is expected to be refused in a second message that names the chosen path and the
// missing section in quotes, and the state, the data folder and the program folder's configuration
// are expected to stay as they were.
TEST_F(SetupPageTest, AFileThatIsNoCenterConfigurationIsRefusedAndNothingIsRewritten) {
    calibdata::CalibState& s = *state;
    const std::string own = "[FWD Calibration Center]\r\nCalibrationCenter=Mine\r\n";
    writeText(dir.path() / "OrvaneCenterConfig.Ini", own);
    s.CalibrationCenter = "Mine";
    s.LocationOfFWDDataTransfer = "/kept/";
    for (const auto& [what, content] : NoCenterConfigurations()) {
        SCOPED_TRACE(what);
        const fs::path chosen = dir.path() / "chosen.ini";
        writeText(chosen, content);
        seams.box.asked.clear();
        seams.box.answers = {plat::vbOK};
        seams.files.openAnswers = {chosen.string()};
        page->cmdReadCalCenter_Click();
        ASSERT_EQ(seams.box.asked.size(), 2u);  // message 101, then the refusal
        const std::string& text = seams.box.asked[1].text;
        EXPECT_NE(text.find(chosen.string()), std::string::npos) << text;
        EXPECT_NE(text.find("\"FWD Calibration Center\""), std::string::npos) << text;
        EXPECT_EQ(plat::readFileBytes(dir.path() / "OrvaneCenterConfig.Ini"), own);
        EXPECT_EQ(s.CalibrationCenter, "Mine");
        EXPECT_EQ(s.LocationOfFWDDataTransfer, "/kept/");
        // The data folder must not have become the folder of the chosen file.
        EXPECT_NE(page->FWDDataFolder(), dir.path().string() + "/");
    }
}

// The setup page's dialogs with folder and file names holding letters outside ASCII: the
// chosen path is the file system's name, the file is read, and the folder boxes show the
// letters and give back the same bytes.
TEST_F(SetupPageTest, DialogsTakeFolderAndFileNamesWithLettersOutsideAscii) {
    calibdata::CalibState& s = *state;
    const fs::path folder = dir.path() / "Prüfung Straße";
    fs::create_directories(folder);
    const std::string slashed = folder.string() + "/";
    // The expected box text is decoded from the same UTF-8 bytes the path holds, so box and path
    // must agree byte for byte.
    const QString shown = QString::fromUtf8(slashed.c_str());
    // An empty location key makes the folder the file was chosen from the data location, which the
    // first case expects.
    writeText(folder / "Zentrum-ä.ini", configIn(""));
    writeText(folder / "Gerät-é.ddx",
              "[Device Information]\r\nDeviceDesignationName=Dynatest 8000\r\nDeviceModelNumber=F25\r\n"
              "DeviceSerialNumber=1234\r\nLoadCellSerialNumber=LC77\r\n"
              "[Device Configuration]\r\nNumberOfDeflectionSensors=7\r\n");
    // A name for the trace, the action that drives the dialog, and the checks on what it should
    // leave behind.
    struct Case {
        const char* dialog;
        std::function<void()> act;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"Update FWD Cal Center Configuration",
         [&] {
             seams.box.answers = {plat::vbOK};
             seams.files.openAnswers = {(folder / "Zentrum-ä.ini").string()};
             page->cmdReadCalCenter_Click();
         },
         [&] {
             EXPECT_EQ(s.CalibrationCenter, "Harlow");
             EXPECT_EQ(box("txtSimDataLocation"), shown);
             EXPECT_EQ(page->SimDataLocation(), slashed);
             EXPECT_EQ(page->FWDDataFolder(), slashed);
         }},
        {"FWD page Browse",
         [&] {
             child<QComboBox>("cboFWDMfg")->setCurrentIndex(0);
             page->cboFWDMfg_Click();
             seams.files.openAnswers = {(folder / "Gerät-é.ddx").string()};
             QTest::mouseClick(child<QPushButton>("cmdReadFWDConfig"), Qt::LeftButton);
         },
         [&] {
             EXPECT_EQ(s.DeviceSerialNumber, "1234");
             EXPECT_EQ(s.LocationOfFWDDataTransfer, slashed);
             EXPECT_EQ(box("txtFWDDataFolder"), shown);
             EXPECT_EQ(page->FWDDataFolder(), slashed);
         }},
        {"simulation folder Browse",
         [&] {
             seams.folders.answers = {folder.string()};
             page->cmdBrowse_Click();
         },
         [&] {
             EXPECT_EQ(box("txtSimDataLocation"), shown);
             EXPECT_EQ(s.LocationOfFWDDataTransfer, slashed);
             EXPECT_EQ(page->SimDataLocation(), slashed);
         }},
        {"a folder typed in the box",
         [&] {
             page->SetSimDataLocation("/");
             child<QLineEdit>("txtSimDataLocation")->setText(QString::fromUtf8(folder.string().c_str()));
             page->txtSimDataLocation_validate();
         },
         [&] { EXPECT_EQ(page->SimDataLocation(), slashed); }},
    };
    // The message list is cleared before each case, so the check at the end of the loop sees only
    // that case's messages.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        seams.box.asked.clear();
        c.act();
        c.check();
        // A "not exist" message would mean the page failed to find a path with these letters in
        // it.
        for (const auto& asked : seams.box.asked)
            EXPECT_EQ(asked.text.find("not exist"), std::string::npos) << asked.text;
    }
}

// Runs with ReviewMode and a pending setup, a converter file beside the program, a program-folder
// configuration for the center "Mine", and a folder "stored" holding a configuration for the
// center "Harlow" that points its data at that same folder.
class SetupReviewTest : public SetupPageTest {
protected:
    fs::path data;
    // A whole save of a calibration of six sensors without trials, as a save of an earlier
    // build leaves it (no version line), written by a program of `version`: the center of the
    // review's folder, with what `set` gives the calibration.
    std::string storedSave(const calibdata::ProgramVersionInfo& version,
                           const std::function<void(calibdata::CalibState&)>& set) const {
        // The state to save is built fresh on the heap, separate from the fixture's state, and
        // filled through the center test helpers before `set` gets its turn.
        auto saved = std::make_unique<calibdata::CalibState>();
        calibtest::FillCenterConfig(*saved);
        saved->CalibrationCenter = "Harlow";
        saved->LocationOfFWDDataTransfer = data.string() + "/";
        set(*saved);
        calibdata::PDDXFile fwd;
        // The sensor count, the six serials and the six gains are set to agree, so the save
        // describes one coherent FWD.
        saved->NumberOfDeflectionSensors = 6;
        fwd.Sections()["Device Information"].Elements()["SensorSerialNumbers"].setValue("S1, S2, S3, S4, S5, S6");
        fwd.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("6");
        fwd.Sections()["Device Calibration"].Elements()["LoadCellCalibrationCenterGain"].setValue("1.002");
        fwd.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterGain"].setValue("1.1, 1.2, 1.3, 1.4, 1.5, 1.6");
        // The running version is swapped for `version` only while the text is produced, and is put
        // back right after, so the save names the version the test wants.
        const calibdata::ProgramVersionInfo running = calibdata::ProgramVersion();
        calibdata::SetProgramVersion(version);
        std::string text = calibdata::InterimCalText(*saved, fwd, "InterimCal.DDX", {2026, 12, 15, 9, 0, 0});
        calibdata::SetProgramVersion(running);
        // The whole version line, up to and including its "\r\n", is removed, so the file looks
        // like a save made before that line existed.
        const std::size_t at = text.find("InterimFileVersion=");
        if (at != std::string::npos) text.erase(at, text.find("\r\n", at) + 2 - at);
        return text;
    }
    void SetUp() override {
        SetupPageTest::SetUp();
        calibdata::CalibState& s = *state;
        s.ReviewMode = true;
        s.SetupPending = true;
        // The converter is beside the program, as a calibration needs it.
        calibdata::lifecycle::SetExecutableFolder(dir.path());
        writeText(dir.path() / calibdata::lifecycle::ConverterExecutableName(), "");
        // This content is what the review tests expect to find unchanged, or copied to the old
        // file name, after a read.
        writeText(dir.path() / "OrvaneCenterConfig.Ini", "[FWD Calibration Center]\r\nCalibrationCenter=Mine\r\n");
        data = dir.path() / "stored";
        fs::create_directories(data);
        // The stored configuration's data location is the stored folder itself, so a read of it
        // looks there for a stored calibration.
        writeText(data / "OrvaneCenterConfig.ini", configIn(data.string() + "/"));
    }
    void TearDown() override {
        calibdata::lifecycle::SetExecutableFolder({});
        SetupPageTest::TearDown();
    }
};

// A folder without a stored calibration gives its configuration only, and says so once.
TEST_F(SetupReviewTest, AReviewWithoutAStoredCalibrationReadsTheConfigurationOnly) {
    // Without an InterimCal.DDX in the folder, a single box is expected: no overwrite question in
    // ReviewMode, just a note naming the folder and saying that only its configuration was read.
    calibdata::CalibState& s = *state;
    seams.files.openAnswers = {(data / "OrvaneCenterConfig.ini").string()};
    page->cmdReadCalCenter_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);  // no question in review mode: one word of what was found
    EXPECT_NE(seams.box.asked[0].text.find(data.string()), std::string::npos) << seams.box.asked[0].text;
    EXPECT_NE(seams.box.asked[0].text.find("holds no stored calibration"), std::string::npos);
    EXPECT_NE(seams.box.asked[0].text.find("only its center configuration has been read"), std::string::npos);
    // The earlier program-folder configuration is expected under the old name, byte for byte.
    EXPECT_EQ(plat::readFileBytes(dir.path() / "OrvaneCenterConfigOld.Ini"),
              "[FWD Calibration Center]\r\nCalibrationCenter=Mine\r\n");
    EXPECT_FALSE(s.InterimFileName.empty());  // a new calibration was started
    EXPECT_EQ(s.CalibrationCenter, "Harlow");
    EXPECT_TRUE(s.SetupPending);
    EXPECT_FALSE(s.InterimCalRestored);
}

// A saved calibration is expected to come back whole: the setup, trigger and approval flags set,
// the setup no longer pending, and the counts, units, maker and comment restored both into the
// state and onto the page's lists and buttons.
TEST_F(SetupReviewTest, AReviewRestoresAStoredCalibration) {
    calibdata::CalibState& s = *state;
    writeText(data / "InterimCal.DDX", storedSave({2, 2, 14, "01-Mar-2005"}, [](calibdata::CalibState& c) {
                  c.NumberLoadLevels = 3;
                  c.NumberDropsPerLoadLevel = 8;
                  c.EnglishUnits = false;
                  c.SensorStand = 1;
                  c.Manufacturer = 2;
                  c.CalibrationComment.fill("");
                  c.CalibrationComment(0) = "Dry";
                  c.CalibrationComment(1) = "calm";
              }));
    seams.files.openAnswers = {(data / "OrvaneCenterConfig.ini").string()};
    page->cmdReadCalCenter_Click();
    EXPECT_TRUE(s.InterimCalRestored);
    EXPECT_TRUE(s.InterimCalVersion2);
    EXPECT_TRUE(s.SetupDone);
    EXPECT_TRUE(s.TriggerDetermined);
    EXPECT_TRUE(s.SequenceApproved);
    EXPECT_FALSE(s.SetupPending);
    EXPECT_EQ(s.NumberLoadLevels, 3);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 8);
    EXPECT_FALSE(s.EnglishUnits);
    EXPECT_TRUE(child<QRadioButton>("optMetric")->isChecked());
    EXPECT_EQ(s.Manufacturer, 2);
    EXPECT_EQ(child<QPlainTextEdit>("txtComment")->toPlainText(), "Dry\ncalm");
    EXPECT_EQ(fakes.results.commentText, "Dry\r\ncalm");
    EXPECT_EQ(child<QComboBox>("cboNumDrops")->currentText(), "8");
    EXPECT_TRUE(child<QRadioButton>("optCalCenter")->isChecked());
    // Next then leads back to the main menu.
    page->cmdNext_Click();
    EXPECT_EQ(s.CurrentProcedure, 0);
    EXPECT_EQ(s.CurrentProcStep, 0);
    EXPECT_TRUE(logged(fakes.log, "frmMainMenu.BringToFront"));
}

// This program writes its own version, 1.0.0, into the file; every save of it writes the
// setup values too, so its calibration comes back whole, with the FWD's owner and name.
TEST_F(SetupReviewTest, ACalibrationOfThisProgramIsRestoredWhateverVersionItNames) {
    // The save names a version other than the running one, yet the setup values, the owner and the
    // FWD name are expected back, the FWD name from the last part of the owner folder path; the
    // counts set before the read must be replaced.
    calibdata::CalibState& s = *state;
    writeText(data / "InterimCal.DDX", storedSave({1, 0, 0, "15-Dec-2026"}, [](calibdata::CalibState& c) {
                  c.NumberLoadLevels = 3;
                  c.NumberDropsPerLoadLevel = 5;
                  c.EnglishUnits = false;
                  c.SensorStand = 1;
                  c.Manufacturer = 3;
                  c.DeviceOwner = "Model Roads Agency";
                  c.CurrentProcedure = 4;
                  c.CurrentProcStep = 43;
                  c.DeviceOwnerSNFolder = fs::path("/home/center/Calibrations/Model Roads Agency/8002-241");
              }));
    s.NumberLoadLevels = 4;
    s.NumberDropsPerLoadLevel = 6;
    seams.files.openAnswers = {(data / "OrvaneCenterConfig.ini").string()};
    page->cmdReadCalCenter_Click();
    EXPECT_TRUE(s.InterimCalVersion2);
    EXPECT_FALSE(s.SetupPending);
    EXPECT_EQ(s.NumberLoadLevels, 3);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 5);
    EXPECT_FALSE(s.EnglishUnits);
    EXPECT_EQ(s.Manufacturer, 3);
    EXPECT_EQ(s.SensorStand, 1);  // a KUAB's seismometers (the other makers have geophones only)
    EXPECT_EQ(s.DeviceOwner, "Model Roads Agency");
    EXPECT_EQ(s.DeviceDesignationName, "8002-241");
    EXPECT_EQ(child<QComboBox>("cboNumHeights")->currentText().toStdString(), "3");
    EXPECT_EQ(child<QComboBox>("cboNumDrops")->currentText().toStdString(), "5");
    EXPECT_TRUE(child<QRadioButton>("optMetric")->isChecked());
}

// After the certificate the stored calibration is the calibration record, the copy under its
// new name: its review restores it as that of an unfinished calibration does.
TEST_F(SetupReviewTest, AFinishedCalibrationIsReviewedFromItsRecord) {
    // The same save, written under two record names with different day parts, is expected to be
    // found and restored without a single message; the file for the other day holds only another
    // center's name.
    calibdata::CalibState& s = *state;
    const std::string stored = storedSave({1, 0, 0, "15-Dec-2026"}, [](calibdata::CalibState& c) {
        c.NumberLoadLevels = 3;
        c.NumberDropsPerLoadLevel = 6;
        c.EnglishUnits = false;
        c.SensorStand = 0;
        c.Manufacturer = 0;
        c.DeviceOwner = "Model Roads Agency";
        c.CurrentProcedure = 10;
        c.CurrentProcStep = 0;
        c.CalibrationComment.fill("");
        c.CalibrationComment(0) = "Stand at 20 C";
        c.CalibrationComment(1) = "second note";
        c.DeviceOwnerSNFolder = fs::path("/home/center/Calibrations/Model Roads Agency/8002-241");
    });
    // An older record of another day, and the record of the certificate's day.
    writeText(data / "DARAveibrationRecord 14-Dec-2026.ddx",
              "[FWD Calibration Center]\r\nCalibrationCenter=Older\r\n");
    writeText(data / "DARAveibrationRecord 15-Dec-2026.ddx", stored);
    seams.files.openAnswers = {(data / "OrvaneCenterConfig.ini").string()};
    page->cmdReadCalCenter_Click();
    for (const auto& asked : seams.box.asked) ADD_FAILURE() << "asked: " << asked.text;
    EXPECT_TRUE(s.InterimCalRestored);
    EXPECT_FALSE(s.SetupPending);
    EXPECT_EQ(s.NumberLoadLevels, 3);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 6);
    EXPECT_EQ(s.DeviceOwner, "Model Roads Agency");
    EXPECT_EQ(s.DeviceDesignationName, "8002-241");
    EXPECT_EQ(s.CalibrationComment(1), "second note");
    EXPECT_EQ(child<QComboBox>("cboNumDrops")->currentText().toStdString(), "6");
}

// A stored calibration that cannot be restored is refused in one message that names it, not
// the center configuration chosen beside it; only that configuration is read.
TEST_F(SetupReviewTest, AStoredCalibrationAtFaultIsNamedInItsOneMessage) {
    // Each stored file has a center section the read accepts, but one setup value that is not a
    // number, a count the lists do not offer, or trials whose drop data disagree with the counts.
    // One message 204 is expected, naming the stored file and the key at fault, with the chosen
    // configuration read and the stored file untouched.
    calibdata::CalibState& s = *state;
    const struct {
        const char* what;
        const char* center;       // the counts
        const char* calibration;  // the trials
        const char* named;        // the key the message names
    } cases[] = {
        {"load levels that are no number", "NumberLoadLevels=abc\r\nNumberDropsPerLoadLevel=6\r\n", "",
         "NumberLoadLevels"},
        {"load levels the lists do not offer", "NumberLoadLevels=2\r\nNumberDropsPerLoadLevel=6\r\n", "",
         "NumberLoadLevels"},
        {"drops the lists do not offer", "NumberLoadLevels=3\r\nNumberDropsPerLoadLevel=12\r\n", "",
         "NumberDropsPerLoadLevel"},
        {"counts that disagree with the stored trials", "NumberLoadLevels=4\r\nNumberDropsPerLoadLevel=5\r\n",
         "LoadCellRefTrials=1\r\nLCTrial1DropData=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15\r\n",
         "LCTrial1DropData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The interim names and flags are reset per row, so each row starts as a calibration that
        // has not begun.
        s.InterimFileName.clear();
        s.InterimBaseName.clear();
        s.SetupPending = true;
        s.InterimCalRestored = false;
        // The center section stands last in a whole configuration: the setup values follow it.
        writeText(data / "InterimCal.DDX",
                  skmtest::CenterConfigWith({{"CalibrationCenter", "Stored"},
                                             {"LocationOfFWDDataTransfer", data.string() + "/"},
                                             {"EnglishUnits", "False"}}) +
                      "SensorStand=0\r\n" + c.center +
                      "[Device Information]\r\nManufacturer=0\r\n[Device Calibration]\r\nCurrentProcedure=4\r\n"
                      "CurrentProcStep=43\r\n" + c.calibration);
        // Kept so the check after the read can prove the file was not rewritten.
        const std::string onDisk = plat::readFileBytes(data / "InterimCal.DDX");
        seams.box.asked.clear();
        seams.files.openAnswers = {(data / "OrvaneCenterConfig.ini").string()};
        page->cmdReadCalCenter_Click();
        ASSERT_EQ(seams.box.asked.size(), 1u);
        const std::string& text = seams.box.asked[0].text;
        EXPECT_NE(text.find((data / "InterimCal.DDX").string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_EQ(text.find("The center configuration could not be read"), std::string::npos) << text;
        EXPECT_EQ(seams.box.asked[0].title, "Cannot Read Interim Calibration File (204)");
        EXPECT_FALSE(s.InterimCalRestored);
        EXPECT_TRUE(s.SetupPending);
        EXPECT_EQ(s.CalibrationCenter, "Harlow");  // the chosen configuration's, not the stored file's
        EXPECT_EQ(plat::readFileBytes(data / "InterimCal.DDX"), onDisk);
    }
}

// A file of an older program of version 1 holds none of the setup values: only the center
// and FWD configurations come back, and the setup stays pending.
TEST_F(SetupReviewTest, AnOlderProgramsCalibrationOfVersion1RestoresItsConfigurationsOnly) {
    // A version 1 file of an older program is expected to restore only its center configuration,
    // shown by the center name "Older". The counts, stand, maker and comment keep the values set
    // before the read, and the setup stays pending.
    calibdata::CalibState& s = *state;
    writeText(data / "InterimCal.DDX",
              skmtest::CenterConfigWith({{"CalibrationCenter", "Older"},
                                         {"VersionNumber", "Version 1.9.0  01-Mar-2001"},
                                         {"LocationOfFWDDataTransfer", data.string() + "/"},
                                         {"EnglishUnits", "False"}}) +
                  "[Device Calibration]\r\nCalibrationComment=Not read\r\n");
    s.NumberLoadLevels = 4;
    s.NumberDropsPerLoadLevel = 6;
    s.SensorStand = 0;
    s.Manufacturer = 1;
    seams.files.openAnswers = {(data / "OrvaneCenterConfig.ini").string()};
    page->cmdReadCalCenter_Click();
    EXPECT_TRUE(s.InterimCalRestored);
    EXPECT_FALSE(s.InterimCalVersion2);
    EXPECT_TRUE(s.SetupDone);
    EXPECT_TRUE(s.SetupPending);
    EXPECT_FALSE(s.TriggerDetermined);
    EXPECT_FALSE(s.SequenceApproved);
    EXPECT_EQ(s.CalibrationCenter, "Older");  // the center configuration of the file
    EXPECT_EQ(s.NumberLoadLevels, 4);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 6);
    EXPECT_EQ(s.SensorStand, 0);
    EXPECT_EQ(s.Manufacturer, 1);
    EXPECT_NE(s.CalibrationComment(0), "Not read");
}

// In ReviewMode a file that is no center configuration is expected to produce one message naming
// it, begin no calibration, bring the start page forward, and leave the program folder's
// configuration as it was.
TEST_F(SetupReviewTest, AFileThatIsNoCenterConfigurationBeginsNoReview) {
    calibdata::CalibState& s = *state;
    for (const auto& [what, content] : NoCenterConfigurations()) {
        SCOPED_TRACE(what);
        writeText(data / "chosen.ini", content);
        seams.box.asked.clear();
        fakes.log.clear();
        seams.files.openAnswers = {(data / "chosen.ini").string()};
        page->cmdReadCalCenter_Click();
        ASSERT_EQ(seams.box.asked.size(), 1u);
        EXPECT_NE(seams.box.asked[0].text.find((data / "chosen.ini").string()), std::string::npos);
        EXPECT_TRUE(s.InterimFileName.empty());  // no calibration begun
        EXPECT_TRUE(logged(fakes.log, "frmAbout.BringToFront"));
        EXPECT_EQ(plat::readFileBytes(dir.path() / "OrvaneCenterConfig.Ini"),
                  "[FWD Calibration Center]\r\nCalibrationCenter=Mine\r\n");
    }
}

// A stored calibration that does not read as one leaves the review with what the chosen
// configuration gave: its values, and the page showing them.
TEST_F(SetupReviewTest, AGarbageStoredCalibrationIsRefusedAndTheValuesStay) {
    // Each stored file fails in its own way: random bytes, center values that are no numbers, or a
    // center value missing. Each time one message 204 is expected, and the values read from the
    // chosen configuration stay, both in the state and in the boxes.
    calibdata::CalibState& s = *state;
    // Seeded differently from the other random test, and twice as long, so the two inputs differ.
    std::mt19937 random(30);
    std::string garbage(8192, '\0');
    for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
    const std::pair<const char*, std::string> stored[] = {
        {"random bytes", garbage},
        {"center values that are no numbers", skmtest::CenterConfigWith({{"CalibrationCenter", "Other"},
                                                                          {"AccelSensitivity", "lots"},
                                                                          {"VersionNumber", "Version 2.2.14"}})},
        {"a center value missing", "[FWD Calibration Center]\r\nCalibrationCenter=Other\r\n"
                                   "VersionNumber=Version 2.2.14\r\n"}};
    for (const auto& [what, content] : stored) {
        SCOPED_TRACE(what);
        s.InterimFileName.clear();
        s.InterimBaseName.clear();
        s.SetupPending = true;
        writeText(data / "InterimCal.DDX", content);
        seams.box.asked.clear();
        seams.files.openAnswers = {(data / "OrvaneCenterConfig.ini").string()};
        page->cmdReadCalCenter_Click();
        ASSERT_EQ(seams.box.asked.size(), 1u);
        EXPECT_EQ(seams.box.asked[0].title, "Cannot Read Interim Calibration File (204)");
        EXPECT_FALSE(s.InterimCalRestored);
        EXPECT_TRUE(s.SetupPending);
        EXPECT_EQ(s.CalibrationCenter, "Harlow");
        EXPECT_EQ(s.CalibrationCenterOperator, "Ann");
        EXPECT_EQ(s.AccelSensitivity, 0.3);
        EXPECT_EQ(s.ReferenceLoadCellPlusVoltage, 2.1);
        EXPECT_EQ(box("txtCalCenter"), "Harlow");
        EXPECT_EQ(box("AccelTrigger"), "0.3");
    }
}

// Cancelling the file dialog in ReviewMode is expected to bring the start page back and begin no
// calibration.
TEST_F(SetupReviewTest, ACancelledChoiceBringsBackTheStartPage) {
    seams.files.openAnswers = {std::nullopt};
    page->cmdReadCalCenter_Click();
    EXPECT_TRUE(logged(fakes.log, "frmAbout.BringToFront"));
    EXPECT_TRUE(state->InterimFileName.empty());
}

}  // namespace
