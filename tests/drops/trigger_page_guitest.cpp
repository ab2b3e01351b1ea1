// The trigger-level and number-of-drops page in review mode, replaying a drop file that the
// drop file writer wrote from a synthetic pulse: the trigger level (message 5, Start,
// Calculate with its band, Accept into the interim copy and the setup page, the corrections at
// their limits, Cancel and Main Menu), the number of drops (two test drops, message 10 with OK
// and Cancel, message 203 back to the first drop), a test drop whose two readings differ held
// until OK in both procedures, and screenshots after Calculate and of the doubtful drop.
#include "acquisition/frmDAQ.h"
#include "drops/DropFile.h"
#include "drops/DropsPerLevel.h"
#include "drops/qt/frmOrvane_AccelTrigger.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"
#include "platform/qt/Colors.h"
#include "tests/acquisition/AcqTestSupport.h"
#include "tests/drops/DropFixtures.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/PageColourChecks.h"
#include "tests/support/Children.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using skmtest::Log;
using skmtest::logged;

namespace {

// Fixture for frmOrvane_AccelTrigger in review mode. Acquisition replays drop files that storeDrop
// puts in the sim folder. Accepted triggers are written to OrvaneCenterConfig.Ini in the interim
// folder, which interimKey reads back.
class TriggerPageTest : public skmtest::PageFixture {
protected:
    std::unique_ptr<acq::frmDAQ> daq;
    std::unique_ptr<drops::DropRecord> record = std::make_unique<drops::DropRecord>();
    // Recording acquisition pages whose folder is the sim folder, where the replay looks for the
    // files storeDrop copies.
    acqtest::RecordingPages acqPages;
    drops::frmOrvane_AccelTrigger* page = nullptr;
    // Folder holding the replay files, one per level name.
    fs::path sim;

    // A drop file of a pulse of `depth` microns, as the drop page writes it, in the
    // simulation folder under the name the replay looks for at `level`.
    void storeDrop(double depth, std::int16_t level) {
        // Only start and depth are set. The pulse's other fields keep their defaults.
        droptest::Pulse pulse;
        pulse.start = 6000;
        pulse.depth = depth;
        storeDrop(pulse, level);
    }
    // Writes the drop with a separate writer state into the Writer folder, then copies it to
    // Reference1-H<level>D1.txt. Overwriting lets a later call at the same level replace the
    // earlier drop, which the failed and repeated drop tests rely on.
    void storeDrop(const droptest::Pulse& pulse, std::int16_t level) {
        // The writer's own state, so saving the file changes nothing in the page's state.
        auto w = droptest::identityState();
        w->ProgramFolder = dir.path();
        w->InterimBaseName = "Writer";
        w->CurrentProcedure = 4;
        w->CurrentLoadLevel = 1;
        w->CurrentDrop = 1;
        w->NumberDropsPerLoadLevel = 1;
        w->EnglishUnits = true;
        // The folder named by InterimBaseName is created before the save.
        fs::create_directories(dir.path() / "Writer");
        auto r = std::make_unique<drops::DropRecord>();
        // makeRecord fills the record from the pulse list, here a single pulse.
        droptest::makeRecord(*w, *r, 15000, {pulse});
        // A fixed date gives the written file the same timestamp on every run.
        const fs::path written = drops::SaveDropFile(*w, *r, plat::DateTime{2005, 3, 5, 14, 0, 0});
        // level selects which load level's replay the file serves: 1 in the trigger tests, and the
        // high level or 1 in the drops-per-level tests.
        fs::copy_file(written, sim / ("Reference1-H" + std::to_string(level) + "D1.txt"),
                      fs::copy_options::overwrite_existing);
    }

    // Metric units, so peaks are named in microns. The starting trigger is AccelSensitivity 0.3,
    // which Cancel restores and the correction tests move.
    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.ProgramFolder = dir.path();
        s.InterimBaseName = "InterimCal20050305";
        fs::create_directories(dir.path() / s.InterimBaseName);
        s.ReviewMode = true;
        s.EnglishUnits = false;
        s.NumberLoadLevels = 4;
        s.AccelChannel = 1;
        s.RemoteButtonChannel = 2;
        s.AccelSensitivity = 0.3;
        s.InputSlopeAdj = 1;  // volts are g
        s.AdjCoefficientC1 = 1;
        sim = dir.path() / "sim";
        fs::create_directories(sim);
        acqPages.folder = sim.string() + "/";
        daq = std::make_unique<acq::frmDAQ>(s);
        // Routes acquisition through acqPages, so Start replays files from sim.
        daq->setPages(&acqPages);
        page = new drops::frmOrvane_AccelTrigger(ctx, *daq, *record);
        fakes.pages.trigger = page;
        host.resize(page->designSizePixels());
        host.addPage(page);
        host.show();
        // Cleared so that each test sees only the calls it causes.
        fakes.log.clear();
    }

    template <class W = QWidget>
    W* child(const char* name) { return skmtest::Child<W>(page, name); }
    QString text(const char* name) { return child<QLabel>(name)->text(); }
    QString caption(const char* name) { return child<QPushButton>(name)->text(); }
    bool shown(const char* name) { return child(name)->isVisibleTo(page); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Reloads the interim ini on every call, so it shows what the page has written at that moment.
    std::string interimKey(const char* key) {
        return plat::IniFile::load(dir.path() / state->InterimBaseName / "OrvaneCenterConfig.Ini")
            .get("FWD Calibration Center", key);
    }

    // Sets the state, then SetUpTriggerLevel with the current AccelSensitivity as the starting
    // trigger, then LoadStart.
    void beginTriggerLevel() {
        state->CurrentProcedure = 8;
        state->CurrentProcStep = 83;
        page->SetUpTriggerLevel(state->AccelSensitivity);
        page->LoadStart();
    }
};

// SetupPending makes Accept a first-time setup: the trigger becomes determined and the setup page
// opens the test sequence. The next test shows the other case.
TEST_F(TriggerPageTest, TheTriggerLevelIsDeterminedAndAccepted) {
    calibdata::CalibState& s = *state;
    s.SetupPending = true;
    // A 500.04 micron pulse at level 1. Its replayed peak is checked to within 10.
    storeDrop(500.04, 1);
    beginTriggerLevel();
    EXPECT_TRUE(shown("fraMessage"));
    EXPECT_EQ(child<QGroupBox>("fraMessage")->title(), "Accelerometer Trigger (005)");
    EXPECT_EQ(child("fraMessage")->property("helpContext").toInt(), 10005);
    EXPECT_EQ(plat::backColor(page), calibdata::pages::ColourLightYellow);
    EXPECT_EQ(child("cmdAccept")->toolTip(), "Click to caclulated trigger in middle of possible range");
    EXPECT_FALSE(page->TimerDropEnabled());  // the button is not read in review mode
    // OK closes message 5 and shows Start.
    click("cmdErrOK");
    EXPECT_FALSE(shown("fraMessage"));
    EXPECT_TRUE(shown("cmdStart"));

    // Start replays the stored drop. StopRequested still false means the replay ran through.
    click("cmdStart");
    ASSERT_FALSE(s.StopRequested);
    EXPECT_NEAR(record->PeakMetric, 500.04, 10.0);
    // Peak and rise time are shown rounded to one decimal through plat::Round and CStr.
    EXPECT_EQ(text("lblPeakValue"), QString::fromStdString(plat::CStr(plat::Round(record->PeakMetric, 1))));
    EXPECT_EQ(text("lblPeakUnits"), "microns");
    EXPECT_EQ(text("lblRiseTime"), QString::fromStdString(plat::CStr(plat::Round(record->RiseTime, 1))));
    EXPECT_EQ(caption("cmdAccept"), "&Calculate");
    EXPECT_EQ(caption("cmdStart"), "ReStart");
    EXPECT_EQ(caption("cmdNoTrigger"), "Late Trigger");
    EXPECT_TRUE(shown("cmdTooEarly"));
    EXPECT_TRUE(shown("Frame1"));
    EXPECT_EQ(page->defaultButton(), child<QPushButton>("cmdAccept"));
    EXPECT_TRUE(page->plot().DropShown);

    // Calculate turns the test drop into a band from LowerTrigger to UpperTrigger, shown to two
    // decimals around AverageTrigger. The starting 0.3 lies inside the band. The corrections hide
    // and Start returns to the button face colour.
    click("cmdAccept");  // Calculate
    EXPECT_EQ(caption("cmdAccept"), "&Accept");
    EXPECT_FALSE(shown("cmdNoTrigger"));
    EXPECT_FALSE(shown("cmdTooEarly"));
    EXPECT_EQ(text("lblNewTrigger"), QString::fromStdString(plat::CStr(page->AverageTrigger)));
    EXPECT_EQ(text("lblUpperTrigger"), QString::fromStdString(plat::CStr(plat::Round(page->UpperTrigger, 2))));
    EXPECT_EQ(text("lblLowerTrigger"), QString::fromStdString(plat::CStr(plat::Round(page->LowerTrigger, 2))));
    EXPECT_LE(page->LowerTrigger, 0.3);
    EXPECT_GE(page->UpperTrigger, 0.3);
    EXPECT_EQ(plat::backColor(child("cmdStart")), calibdata::pages::ColourButtonFace);

    // A screenshot of the band: the page's light yellow shows below the plot.
    QApplication::processEvents();
    const QImage shot = host.grab().toImage();
    ASSERT_TRUE(shot.save(skmtest::ScreenshotFolder() + "/trigger_after_calculate.png"));
    // A pixel 20 from the left and 6 above the page's bottom, mapped into host coordinates, below
    // the plot.
    EXPECT_EQ(shot.pixelColor(page->mapTo(&host, QPoint(20, page->height() - 6))), QColor(0xFF, 0xFF, 0x80));

    fakes.log.clear();
    // Accept copies AverageTrigger into AccelSensitivity and writes it to the interim file. It
    // then updates the setup page in the logged order, ending with focus on the number of drops.
    click("cmdAccept");  // Accept
    EXPECT_EQ(s.AccelSensitivity, page->AverageTrigger);
    EXPECT_EQ(interimKey("AccelSensitivity"), plat::CStr(page->AverageTrigger));
    EXPECT_TRUE(s.TriggerDetermined);
    EXPECT_FALSE(shown("cmdAccept"));
    EXPECT_EQ(fakes.log, (Log{"frmSetup.SetTriggerLevelColour(green)",
                              "frmSetup.SetAccelTriggerText(" + plat::Format(page->AverageTrigger, "0.00") + ")",
                              "frmSetup.SetTestSequenceVisible(true)", "frmSetup.SetNumberDropsVisible(true)",
                              "frmSetup.SetLoadCellOnlyEnabled(false)", "frmSetup.SetApproveCalSeqColour(button face)",
                              "frmSetup.SetApproveCalSeqEnabled(false)", "frmSetup.BringToFront",
                              "frmSetup.FocusNumberDrops"}));
}

// Without SetupPending, Accept still stores the trigger and shows the number of drops on the setup
// page. It neither determines the trigger nor opens the test sequence.
TEST_F(TriggerPageTest, AcceptOutsideANewSetupNeitherOpensTheSequenceNorDeterminesTheTrigger) {
    calibdata::CalibState& s = *state;
    storeDrop(500.04, 1);
    beginTriggerLevel();
    click("cmdErrOK");
    click("cmdStart");
    // The first Accept click is Calculate. The second, after the log is cleared, is Accept.
    click("cmdAccept");
    fakes.log.clear();
    click("cmdAccept");
    EXPECT_FALSE(s.TriggerDetermined);
    EXPECT_FALSE(logged(fakes.log, "frmSetup.SetTestSequenceVisible(true)"));
    EXPECT_TRUE(logged(fakes.log, "frmSetup.SetNumberDropsVisible(true)"));
}

// Late Trigger lowers AccelSensitivity and Too Early raises it, within 0.02 to 2.0. 0.05 goes to
// 0.02 and stays there, and 1.98 goes to 2.0 and stays there. Both are shown to two decimals.
TEST_F(TriggerPageTest, TheCorrectionsStopAtTheirLimits) {
    calibdata::CalibState& s = *state;
    beginTriggerLevel();
    s.AccelSensitivity = 0.05;
    page->cmdNoTrigger_Click();
    EXPECT_DOUBLE_EQ(s.AccelSensitivity, 0.02);
    // A correction sets StopRequested.
    EXPECT_TRUE(s.StopRequested);
    page->cmdNoTrigger_Click();
    EXPECT_DOUBLE_EQ(s.AccelSensitivity, 0.02);
    EXPECT_EQ(text("lblCurrentTrigger"), "0.02");
    s.AccelSensitivity = 1.98;
    page->cmdTooEarly_Click();
    EXPECT_DOUBLE_EQ(s.AccelSensitivity, 2.0);
    page->cmdTooEarly_Click();
    EXPECT_DOUBLE_EQ(s.AccelSensitivity, 2.0);
    EXPECT_EQ(text("lblCurrentTrigger"), "2.00");
    // Accept stays hidden: no test drop has been taken in this test.
    EXPECT_FALSE(shown("cmdAccept"));
}

// Too Early moves 0.3 up to 0.35. Cancel puts back the 0.3 the page started with and writes no
// file. Main Menu keeps 0.35.
TEST_F(TriggerPageTest, CancelRestoresTheStartingTriggerAndMainMenuKeepsTheCorrection) {
    calibdata::CalibState& s = *state;
    beginTriggerLevel();
    page->cmdTooEarly_Click();
    EXPECT_DOUBLE_EQ(s.AccelSensitivity, 0.35);
    page->cmdCancel_Click();
    EXPECT_DOUBLE_EQ(s.AccelSensitivity, 0.3);
    EXPECT_TRUE(s.StopRequested);
    EXPECT_TRUE(logged(fakes.log, "frmSetup.BringToFront"));
    EXPECT_EQ(interimKey("AccelSensitivity"), "");  // no file written

    // The second start takes the restored 0.3 as its starting trigger.
    beginTriggerLevel();
    page->cmdTooEarly_Click();
    fakes.log.clear();
    // Cleared so the check below shows that Main Menu sets it itself.
    s.StopRequested = false;
    page->cmdMainMenu_Click();
    EXPECT_DOUBLE_EQ(s.AccelSensitivity, 0.35);
    EXPECT_TRUE(s.StopRequested);
    EXPECT_EQ(fakes.log, (Log{"frmMainMenu.BringToFront", "header.SetProcedureName()"}));
}

// Clicking lblCurrentTrigger accepts the starting 0.3 as it stands. With SetupPending this
// determines the trigger, and the setup page shows it light yellow.
TEST_F(TriggerPageTest, TheTriggerLabelsAcceptWithoutTheButton) {
    calibdata::CalibState& s = *state;
    s.SetupPending = true;
    beginTriggerLevel();
    page->lblCurrentTrigger_Click();
    EXPECT_TRUE(s.TriggerDetermined);
    EXPECT_EQ(interimKey("AccelSensitivity"), "0.3");
    EXPECT_TRUE(logged(fakes.log, "frmSetup.SetAccelTriggerText(0.30)"));
    EXPECT_TRUE(logged(fakes.log, "frmSetup.SetTriggerLevelColour(light yellow)"));
    s.TriggerDetermined = false;
    fakes.log.clear();
    // AverageTrigger is set by hand, as no drop has been calculated.
    page->AverageTrigger = 0.22;
    // A mouse click on the label, not a method call. It stores 0.22 and colours the setup page
    // green, but does not set TriggerDetermined.
    QTest::mouseClick(child<QLabel>("lblNewTrigger"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.AccelSensitivity, 0.22);
    EXPECT_EQ(interimKey("AccelSensitivity"), "0.22");
    EXPECT_TRUE(logged(fakes.log, "frmSetup.SetTriggerLevelColour(green)"));
    EXPECT_FALSE(s.TriggerDetermined);
}

// A pulse of depth 0 leaves nothing to find. The page clears the earlier peak instead of showing
// -1, and Calculate refuses with message 270, leaving the trigger at 0.3.
TEST_F(TriggerPageTest, AFailedTestDropShowsNoPeakAndCalculateRefusesIt) {
    calibdata::CalibState& s = *state;
    storeDrop(500.04, 1);
    beginTriggerLevel();
    click("cmdErrOK");
    click("cmdStart");
    // A sound drop first, so the test can see its labels cleared afterwards.
    ASSERT_FALSE(text("lblPeakValue").isEmpty());
    storeDrop(0, 1);  // at rest: no pulse, the analysis fails
    click("cmdStart");
    ASSERT_EQ(record->PeakMetric, -1);
    EXPECT_EQ(text("lblPeakValue"), "") << "no -1 shown, nothing of the drop before";
    EXPECT_EQ(text("lblRiseTime"), "");
    EXPECT_EQ(caption("cmdAccept"), "&Calculate");
    seams.box.asked.clear();
    click("cmdAccept");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].title.find("(270)"), std::string::npos) << seams.box.asked[0].title;
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
    EXPECT_EQ(caption("cmdAccept"), "&Calculate") << "nothing proposed";
    EXPECT_EQ(text("lblNewTrigger"), "");
    EXPECT_EQ(text("lblUpperTrigger"), "");
    EXPECT_EQ(s.AccelSensitivity, 0.3);
}

// A pulse of 40 microns that only the reading past small pulses finds (the plain analysis
// looks for 50 and more): the two readings differ.
const droptest::Pulse kDoubtfulPulse{6000, 150, 40.0};

// While the doubtful-drop frame is shown: both readings in its words, and none of the test
// drop's choices lit.
void expectDoubtfulFrameAlone(drops::frmOrvane_AccelTrigger* page) {
    // A local visibility check, since this free function has none of the fixture's helpers.
    auto shown = [page](const char* name) { return skmtest::Child<QWidget>(page, name)->isVisibleTo(page); };
    ASSERT_TRUE(shown("fraMessage"));
    auto* frame = skmtest::Child<QGroupBox>(page, "fraMessage");
    EXPECT_EQ(frame->title(), "Doubtful Drop: The Two Readings Differ");
    EXPECT_EQ(frame->property("helpContext").toInt(), 10113);
    const QString words = skmtest::Child<QPlainTextEdit>(page, "txtError")->toPlainText();
    EXPECT_TRUE(words.contains("Reading past small pulses: ")) << words.toStdString();
    EXPECT_TRUE(words.contains("Plain reading: no peak found")) << words.toStdString();
    EXPECT_TRUE(words.contains("repeat the drop with ReStart")) << words.toStdString();
    EXPECT_FALSE(words.contains('\r')) << "the line ends are the box's own";
    // Start, Accept, both corrections and Frame1 must all be hidden while the frame is up. Only
    // Cancel and the frame's OK remain.
    for (const char* choice : {"cmdStart", "cmdAccept", "cmdNoTrigger", "cmdTooEarly", "Frame1"})
        EXPECT_FALSE(shown(choice)) << choice << " lit before OK";
    EXPECT_TRUE(shown("cmdCancel"));
    EXPECT_EQ(page->defaultButton(), skmtest::Child<QPushButton>(page, "cmdErrOK"));
}

// The 40 micron pulse gives a peak within 1 of 40 and opens the doubtful frame, not a message box.
TEST_F(TriggerPageTest, ADoubtfulTestDropIsShownWithBothReadingsBeforeCalculate) {
    storeDrop(kDoubtfulPulse, 1);
    beginTriggerLevel();
    click("cmdErrOK");
    click("cmdStart");
    ASSERT_FALSE(state->StopRequested);
    EXPECT_NEAR(record->PeakMetric, 40.0, 1.0);
    EXPECT_FALSE(text("lblPeakValue").isEmpty()) << "the drop is shown under the frame";
    expectDoubtfulFrameAlone(page);
    EXPECT_TRUE(seams.box.asked.empty());

    // The page as the main window shows it on the two screens: the frame and its words whole.
    for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        host.resize(screen);
        QApplication::processEvents();
        EXPECT_TRUE(page->rect().contains(child("fraMessage")->geometry())) << screen.width();
        EXPECT_TRUE(host.grab().save(
            skmtest::ScreenshotFolder() + QStringLiteral("/trigger_doubtful_%1x%2.png").arg(screen.width()).arg(screen.height())));
    }

    // OK closes the frame, clears its help context to 0 and lights the choices as after a sound
    // drop, with Calculate the default.
    click("cmdErrOK");
    EXPECT_FALSE(shown("fraMessage"));
    EXPECT_EQ(child("fraMessage")->property("helpContext").toInt(), 0);
    for (const char* choice : {"cmdStart", "cmdAccept", "cmdNoTrigger", "cmdTooEarly", "Frame1"})
        EXPECT_TRUE(shown(choice)) << choice;
    EXPECT_EQ(caption("cmdAccept"), "&Calculate");
    EXPECT_EQ(caption("cmdNoTrigger"), "Late Trigger");
    EXPECT_EQ(caption("cmdStart"), "ReStart");
    EXPECT_EQ(page->defaultButton(), child<QPushButton>("cmdAccept"));

    // ReStart repeats the drop; a sound one lights the choices at once.
    storeDrop(500.04, 1);
    // The overwritten file replays the 500.04 pulse, which opens no frame.
    click("cmdStart");
    EXPECT_FALSE(shown("fraMessage"));
    EXPECT_EQ(caption("cmdAccept"), "&Calculate");
    EXPECT_TRUE(shown("cmdAccept"));
}

// The same page in procedure 9, step 93. A high test drop at level NumberLoadLevels and a low one
// at level 1 give the number of drops per level.
class DropsPerLevelPageTest : public TriggerPageTest {
protected:
    void begin() {
        state->CurrentProcedure = 9;
        state->CurrentProcStep = 93;
        page->SetUpNumberDrops();
        std::int16_t step = 1;
        page->NumDropsStart(step);
    }
    // One test drop of the present step, then Accept.
    void drop() {
        click("cmdErrOK");
        click("cmdStart");
        click("cmdAccept");
    }
};

TEST_F(DropsPerLevelPageTest, TwoTestDropsGiveTheNumberOfDropsAndOKApprovesIt) {
    calibdata::CalibState& s = *state;
    storeDrop(800, 4);
    storeDrop(400, 1);
    begin();
    EXPECT_EQ(child<QGroupBox>("fraMessage")->title(), "Determine Number of Drops per Each Height - HIGH DROP (006)");
    // The high drop is read at level NumberLoadLevels, 4 here.
    EXPECT_EQ(s.CurrentLoadLevel, 4);
    EXPECT_FALSE(shown("lblCurrentTrigger"));
    click("cmdErrOK");
    click("cmdStart");
    // Tolerances are 2% of 800 and 2.5% of 400.
    EXPECT_NEAR(page->HighDropPeak(), 800, 16);
    // Here the first button reads Accept at once: there is no Calculate step.
    EXPECT_EQ(caption("cmdAccept"), "&Accept");
    // Accepting the high drop moves to step 2, the low drop at level 1.
    click("cmdAccept");
    EXPECT_EQ(page->CurrentDropStep(), 2);
    EXPECT_EQ(child<QGroupBox>("fraMessage")->title(), "Determine Number of Drops per Each Height - LOW DROP (007)");
    EXPECT_EQ(s.CurrentLoadLevel, 1);
    seams.box.answers = {plat::vbOK};
    fakes.log.clear();
    drop();
    EXPECT_NEAR(page->LowDropPeak(), 400, 10);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Minimum Number of Drops per Drop Height (010)");
    EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKCancel);
    EXPECT_EQ(seams.box.asked[0].helpContext, 10010);
    // The number approved is five.
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 5);  // four already suffice: five is the least
    EXPECT_TRUE(s.SequenceApproved);
    EXPECT_FALSE(s.LoadCellOnly);
    EXPECT_EQ(fakes.log, (Log{"frmSetup.FillNumDrops(5)", "frmSetup.SetGeneralOptionColour(green)",
                              "frmSetup.SetApproveCalSeqColour(button face)", "frmSetup.SetNumberDropsColour(green)",
                              "frmSetup.SetNumHeightsColour(window background)",
                              "frmSetup.SetNumDropsColour(window background)", "frmSetup.SetNextVisible(true)",
                              "frmSetup.SetApproveCalSeqVisible(false)", "frmSetup.BringToFront"}));
}

// Cancel on message 10 keeps the computed number in memory, unapproved, and returns to the high
// drop at step 1.
TEST_F(DropsPerLevelPageTest, CancelOfMessage10StartsOver) {
    calibdata::CalibState& s = *state;
    storeDrop(800, 4);
    storeDrop(400, 1);
    begin();
    drop();
    seams.box.answers = {plat::vbCancel};
    fakes.log.clear();
    drop();
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 5);  // kept in memory
    EXPECT_FALSE(s.SequenceApproved);
    EXPECT_EQ(page->CurrentDropStep(), 1);
    EXPECT_TRUE(logged(fakes.log, "frmOrvane_AccelTrigger.BringToFront") || shown("fraMessage"));
    EXPECT_EQ(child<QGroupBox>("fraMessage")->title(), "Determine Number of Drops per Each Height - HIGH DROP (006)");
}

// Peaks of 100 at both levels bring message 203. The number stays 7 and the page returns to step
// 1, unapproved.
TEST_F(DropsPerLevelPageTest, TooSmallPeaksAskMessage203AndGoBackToTheFirstDrop) {
    calibdata::CalibState& s = *state;
    s.NumberLoadLevels = 3;
    s.NumberDropsPerLoadLevel = 7;
    storeDrop(100, 3);
    storeDrop(100, 1);
    begin();
    drop();
    drop();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].title.find("(203)"), std::string::npos);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 7);
    EXPECT_EQ(page->CurrentDropStep(), 1);
    EXPECT_FALSE(s.SequenceApproved);
}

// A failed high drop (depth 0) is refused with message 270 and leaves HighDropPeak 0 at step 1.
// After a sound repeat, a failed low drop is refused the same way at step 2.
TEST_F(DropsPerLevelPageTest, AFailedTestDropIsRefusedAndTakesNoPlaceInTheNumber) {
    calibdata::CalibState& s = *state;
    s.NumberDropsPerLoadLevel = 7;
    storeDrop(0, 4);  // the high drop fails
    storeDrop(400, 1);
    begin();
    click("cmdErrOK");
    click("cmdStart");
    EXPECT_EQ(text("lblPeakValue"), "");
    click("cmdAccept");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].title.find("(270)"), std::string::npos) << seams.box.asked[0].title;
    EXPECT_EQ(page->CurrentDropStep(), 1) << "the high drop is taken again";
    EXPECT_EQ(page->HighDropPeak(), 0);

    // The repeated high drop counts; a failed low drop is refused the same way.
    storeDrop(800, 4);
    // The repeat uses Start and Accept directly, as the step's message was already closed.
    click("cmdStart");
    click("cmdAccept");
    EXPECT_EQ(page->CurrentDropStep(), 2);
    storeDrop(0, 1);
    seams.box.asked.clear();
    drop();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].title.find("(270)"), std::string::npos);
    EXPECT_EQ(page->CurrentDropStep(), 2);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 7) << "nothing proposed";
    EXPECT_FALSE(s.SequenceApproved);
}

TEST_F(TriggerPageTest, ThePageColourStaysOutOfItsBoxesAndButtons) {
    beginTriggerLevel();
    // Checked after beginTriggerLevel has set the page's colour.
    EXPECT_EQ(plat::backColor(page), 0x80FFFFu);  // light yellow
    for (const std::string& why : skmtest::PageColourInControls(page)) ADD_FAILURE() << why;
}

// Before the first test drop the peak deflection is named in the unit it will be shown in.
TEST_F(TriggerPageTest, ThePeakUnitIsTheUnitSystemsBeforeTheFirstDrop) {
    // For each unit system, both the trigger start and NumDropsStart name the peak unit before any
    // drop is taken.
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English units" : "metric units");
        state->EnglishUnits = english;
        beginTriggerLevel();
        EXPECT_EQ(text("lblPeakUnits"), english ? "mils" : "microns");
        std::int16_t step = 1;
        page->NumDropsStart(step);
        EXPECT_EQ(text("lblPeakUnits"), english ? "mils" : "microns");
    }
    // Units changed while the page was behind another: shown again when it comes forward.
    auto* other = new shell::Page(ctx, QStringLiteral("frmOther"), 12000, 8400);
    host.addPage(other);
    host.bringToFront(other);
    state->EnglishUnits = true;
    host.bringToFront(page);
    EXPECT_EQ(text("lblPeakUnits"), "mils");
}

// The low drop's readings differ: its peak is not the page's, and Accept that computes the
// number is dark, until OK; then the number comes from the peak shown.
TEST_F(DropsPerLevelPageTest, ADoubtfulTestDropCountsOnlyAfterOK) {
    calibdata::CalibState& s = *state;
    // Set to 9 so that any change comes from the number computed after OK.
    s.NumberDropsPerLoadLevel = 9;
    storeDrop(800, 4);
    storeDrop(kDoubtfulPulse, 1);
    begin();
    drop();
    ASSERT_EQ(page->CurrentDropStep(), 2);
    // Opens the low drop's message and replays the doubtful pulse.
    click("cmdErrOK");
    click("cmdStart");
    expectDoubtfulFrameAlone(page);
    // LowDropPeak stays 0 while the frame is up, and no message 10 is asked.
    EXPECT_EQ(page->LowDropPeak(), 0) << "not taken before OK";
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_EQ(s.NumberDropsPerLoadLevel, 9);

    // This OK closes the doubtful frame and takes the peak shown, within 1 of 40, as the low
    // drop's.
    click("cmdErrOK");
    EXPECT_NEAR(page->LowDropPeak(), 40.0, 1.0);
    EXPECT_EQ(page->LowDropPeak(), record->PeakMetric);
    ASSERT_TRUE(shown("cmdAccept"));
    EXPECT_EQ(caption("cmdAccept"), "&Accept");
    EXPECT_FALSE(shown("cmdNoTrigger"));
    // Cancel, so the number is computed and kept but not approved.
    seams.box.answers = {plat::vbCancel};
    click("cmdAccept");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Minimum Number of Drops per Drop Height (010)");
    // The number is the drops field of MinimumDropsPerLevel for the page's levels and its two
    // peaks.
    EXPECT_EQ(s.NumberDropsPerLoadLevel,
              *drops::MinimumDropsPerLevel(s.NumberLoadLevels, page->HighDropPeak(), page->LowDropPeak()).drops);
}

}  // namespace
