// The results page in review mode: accepting the load cell, the reference and the relative
// calibration with the output folder written, the ANOVA frame's two states, the question
// when the certificate page is left, deleting and adding trials from the page, the views'
// colours as drawn, and the captions' room.
#include "calibdata/InterimCal.h"
#include "platform/IniFile.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "results/TrialDeletion.h"
#include "results/qt/frmResults.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Children.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using skmtest::logged;

namespace {

// Reads the whole file as bytes. A file that cannot be opened inserts nothing and yields an empty
// string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test starts in review mode with 7 sensors, two load levels and two drops per level. There
// is an interim folder holding one load cell drop file and a unit folder for owner and serial.
// `out` is the "Sim" date folder the acceptances are expected to create for the fixture clock's
// day.
class ResultsPageTest : public skmtest::PageFixture {
protected:
    results::frmResults* page = nullptr;
    fs::path interim, unit, out;

    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.ProgramFolder = dir.path();
        s.InterimFileName = "InterimCal20050305.DDX";
        s.InterimBaseName = "InterimCal20050305";
        s.ReviewMode = true;
        s.NumberOfDeflectionSensors = 7;
        s.NumberLoadLevels = 2;
        s.NumberDropsPerLoadLevel = 2;
        s.DeviceSerialNumber = "FWD123";
        interim = dir.path() / s.InterimBaseName;
        fs::create_directories(interim);
        // This drop file is expected to be copied into the date folder when the load cell is
        // accepted.
        std::ofstream(interim / "LoadCell1-H1D1.txt") << "drop";
        unit = dir.path() / "Calibrations" / "Owner" / "FWD123";
        fs::create_directories(unit);
        s.DeviceOwnerSNFolder = unit;
        out = unit / "Sim20050305";
        // The warm-up data carries the same serial as the state, FWD123.
        fakes.setup.warmUp.Sections()["Device Information"].Elements()["DeviceSerialNumber"].setValue("FWD123");
        // Two load cell trials that pass, two reference trials that agree.
        s.LoadCell.Serial = "LC-1";
        s.LoadCell.InitialGain = 1.0;
        s.LoadCellRefTrials = 2;
        // Both trials give 1.0012345678. The accepted gain is rounded to eight decimals,
        // 1.00123457, as the first test checks.
        s.LoadCell.Trial(0).Gain = 1.0012345678;
        s.LoadCell.Trial(1).Gain = 1.0012345678;
        s.RefTrials = 2;
        for (int i = 0; i < 7; ++i) {
            calibdata::SensorRec& r = s.SensorData(i);
            r.Serial = "S" + std::to_string(i + 1);
            r.InitialGain = r.InterimGain = 1.0;
            // Every sensor has initial, interim and both reference gains at 1.0, so the reference
            // trials agree.
            r.RefTrial(0).Gain = r.RefTrial(1).Gain = 1.0;
        }
        page = new results::frmResults(ctx);
        fakes.pages.results = page;
        host.resize(1000, 700);
        host.addPage(page);
        host.show();
        // Clearing the log leaves only calls caused by the test itself, not by building or showing
        // the page.
        fakes.log.clear();
    }

    template <class W = QWidget>
    W* child(const char* name) { return skmtest::Child<W>(page, name); }
    // isHidden reads the widget's own hide flag, so it answers correctly even while the page is
    // not in front.
    bool shown(const char* name) { return !child(name)->isHidden(); }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    calibdata::pages::Colour colour(const char* name) { return plat::backColor(child(name)); }
    std::string text(const char* name) {
        return plat::fromQString(child<QPlainTextEdit>(name)->toPlainText());
    }
    // Two relative trials giving every sensor the final gain 1.001.
    void relativeTrials() {
        calibdata::CalibState& s = *state;
        s.SensorRefCalComplete = true;
        s.RelTrials = 2;
        for (int i = 0; i < 7; ++i) {
            calibdata::SensorRec& r = s.SensorData(i);
            // 1.001000004 rounds to 1.001 at eight decimals. That gives "1.00100000" in the
            // interim copy and a final gain of exactly 1.001 after acceptance. Each of the 40
            // drops in a trial is 10, matching its average of 10.
            r.FinalGain = 1.001000004;
            for (int t = 0; t < 2; ++t) {
                r.RelTrial(t).Gain = 1.001000004;
                r.RelTrial(t).Average = 10;
                for (int k = 0; k < 40; ++k) r.RelTrial(t).DropData(k) = 10;
            }
        }
    }
};

TEST_F(ResultsPageTest, AcceptingTheLoadCellFirst) {
    host.bringToFront(page);
    page->SelectLoadCellOption();
    EXPECT_EQ(text("txtMsg"), "All data checks passed");
    EXPECT_EQ(colour("optLoadCell"), calibdata::pages::ColourLightCyan);
    ASSERT_TRUE(shown("cmdAcceptLC"));
    click("cmdAcceptLC");

    const calibdata::CalibState& s = *state;
    EXPECT_TRUE(s.LoadCellCalComplete);
    // 1.0012345678 rounded to eight decimals is 1.00123457.
    EXPECT_DOUBLE_EQ(s.LoadCell.NewGain, 1.00123457);
    const plat::DateTime today = seams.clock.current;  // the day the history gives the calibration
    // The accepted date is today's date at midnight; the clock's time of day is dropped.
    EXPECT_EQ(s.LoadCellAcceptedDate, (plat::DateTime{today.year, today.month, today.day, 0, 0, 0}));
    EXPECT_EQ(s.CurrentProcedure, calibdata::ProcedureCode::SensorReference);
    EXPECT_EQ(s.CurrentProcStep, calibdata::StepCode::SensorRefStarted);
    // The procedure has moved on to the sensor reference, but the header still names the load cell
    // view the page shows.
    EXPECT_EQ(clone.GetProcedureName(), "FWD Load Cell Calibration") << "the view shown is named";
    EXPECT_EQ(colour("optLoadCell"), calibdata::pages::ColourGreen);
    EXPECT_TRUE(shown("cmdNext"));
    EXPECT_EQ(colour("cmdNext"), calibdata::pages::ColourLightCyan);
    EXPECT_TRUE(shown("cmdPrintPDDX_2"));
    // The acceptance and trial controls and the wait text are all hidden once the load cell is
    // accepted.
    for (const char* gone : {"cmdAcceptLC", "cmdLCTrial", "cmdDelLCTrials", "txtPleaseWait"})
        EXPECT_FALSE(shown(gone)) << gone;
    EXPECT_TRUE(logged(fakes.log, "frmMainMenu.SetCalLoadCellColour(green)"));
    EXPECT_TRUE(logged(fakes.log, "frmMaster.SetLoadCellMenuEnabled(false)"));
    EXPECT_EQ(child<QTableWidget>("grdLoadCell")->item(2, 4)->background().color(),
              plat::basicColor(calibdata::pages::ColourGreen));

    // The output folder of the day ("Sim" in review mode).
    EXPECT_EQ(s.DeviceOwnerSNDateFolder, out);
    // The output file records its own full path as FileName.
    EXPECT_EQ(plat::IniFile::load(out / "DARAveibration.ddx").get("Operations Information", "FileName"),
              (out / "DARAveibration.ddx").string());
    EXPECT_EQ(readFile(out / "LoadCell1-H1D1.txt"), "drop");
    // The interim copy in the date folder carries the new load cell gain as text with eight
    // decimals.
    EXPECT_EQ(plat::IniFile::load(out / "InterimCal.DDX").get("Device Calibration", "NewLoadCellCalibrationCenterGain"),
              "1.00123457");
    EXPECT_TRUE(seams.box.asked.empty());

    // The next view shows the completion first.
    page->optLoadCell_Click();
    // A reverse search from position 0 that returns 0 means the message begins with this text.
    EXPECT_EQ(text("txtMsg").rfind("Load Cell Calibration Complete!", 0), 0u);

    // Next names the sensor calibration it goes on with, at its checklist.
    fakes.log.clear();
    click("cmdNext");
    EXPECT_EQ(clone.GetProcedureName(), "FWD Deflection Sensor Calibration");
    EXPECT_TRUE(logged(fakes.log, "frmPrerequisites.BringToFront"));
}

TEST_F(ResultsPageTest, AcceptingTheLoadCellAfterTheSensorsEndsTheProcedures) {
    relativeTrials();
    // The sensors are already accepted, so accepting the load cell completes both calibrations.
    state->SensorRelCalComplete = true;
    host.bringToFront(page);
    page->SelectLoadCellOption();
    ASSERT_TRUE(shown("cmdAcceptLC"));
    click("cmdAcceptLC");
    // With both accepted, the procedure becomes Results, the print button appears and Next is
    // hidden.
    EXPECT_EQ(state->CurrentProcedure, calibdata::ProcedureCode::Results);
    EXPECT_TRUE(shown("cmdPrintPDDX_0"));
    EXPECT_FALSE(shown("cmdNext"));
    // No procedure runs any more; the headers name the view the page still shows.
    EXPECT_EQ(clone.GetProcedureName(), "FWD Load Cell Calibration");
}

TEST_F(ResultsPageTest, AcceptingTheReferenceStartsTheRelativeTrials) {
    page->SelectRefOption();
    ASSERT_TRUE(shown("cmdAcceptReference"));
    EXPECT_EQ(colour("cmdAcceptReference"), calibdata::pages::ColourLightCyan);
    click("cmdAcceptReference");
    EXPECT_TRUE(state->SensorRefCalComplete);
    // Accepting the reference asks one message, to attach the reference load cell. It then starts
    // the relative calibration while staying in the sensor reference procedure.
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Attach Reference Load Cell (012)");
    EXPECT_EQ(state->CurrentProcedure, calibdata::ProcedureCode::SensorReference);
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::SensorRefAccepted);
    EXPECT_TRUE(logged(fakes.log, "frmCenterRelative.Start"));
    EXPECT_TRUE(fs::exists(out / "DARAveibration.ddx"));
    // The flag is written as "True" to the interim file in the program folder, not only set in
    // memory.
    EXPECT_EQ(plat::IniFile::load(dir.path() / state->InterimFileName).get("Device Calibration", "SensorRefCalComplete"),
              "True");
}

TEST_F(ResultsPageTest, AcceptingTheRelativeCalibrationAfterTheLoadCell) {
    relativeTrials();
    state->LoadCellCalComplete = true;
    host.bringToFront(page);
    page->SelectRefOption();
    EXPECT_EQ(colour("optRef"), calibdata::pages::ColourLightCyan);
    // The final gain cells that meet their criterion are drawn light green.
    QApplication::processEvents();
    const QImage shot = page->grab().toImage();
    // The image is also saved to the screenshot folder so it can be looked at by eye.
    shot.save(skmtest::ScreenshotFolder() + QStringLiteral("/sensors.png"));
    auto* grid = child<QTableWidget>("grdRelCal");
    const QRect cell = grid->visualItemRect(grid->item(2, 3));
    // The sampled point sits 3 pixels inside the cell's right edge, away from any text. It is
    // mapped from the grid's viewport to page coordinates.
    const QPoint at = grid->viewport()->mapTo(page, cell.center() + QPoint(cell.width() / 2 - 3, 0));
    // Grabbed images are in device pixels, so the logical point is scaled by the device pixel
    // ratio before sampling.
    EXPECT_EQ(shot.pixelColor(at * shot.devicePixelRatio()), plat::basicColor(0x80FF80));
    ASSERT_TRUE(shown("cmdReviewSensors"));
    click("cmdReviewSensors");
    const calibdata::CalibState& s = *state;
    EXPECT_TRUE(s.SensorRelCalComplete);
    // Both accepted, no procedure runs: the headers name the view shown.
    EXPECT_EQ(clone.GetProcedureName(), "FWD Deflection Sensor Calibration");
    // The trial gain 1.001000004 ends as a final gain of exactly 1.001 once rounded on acceptance.
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(s.SensorData(i).FinalGain, 1.001) << i;
    EXPECT_EQ(s.CurrentProcedure, calibdata::ProcedureCode::Results);
    EXPECT_FALSE(shown("cmdNext"));
    EXPECT_TRUE(shown("cmdPrintPDDX_0"));
    EXPECT_EQ(colour("cmdPrintPDDX_0"), calibdata::pages::ColourLightCyan);
    EXPECT_FALSE(shown("cmdPrintPDDX_2"));
    EXPECT_EQ(colour("optRef"), calibdata::pages::ColourGreen);
    EXPECT_EQ(child<QTableWidget>("grdRelCal")->item(0, 3)->text(), " Accepted ");
    // The heading comes from the interim file: it holds after the view runs again.
    page->optRef_Click();
    EXPECT_EQ(child<QTableWidget>("grdRelCal")->item(0, 3)->text(), " Accepted ");
    EXPECT_EQ(colour("optRef"), calibdata::pages::ColourGreen);
    const plat::IniFile copy = plat::IniFile::load(out / "InterimCal.DDX");
    EXPECT_EQ(copy.get("Device Calibration", "NewSensorCalibrationCenterDate"), "05-Mar-2005");
    // The first 22 characters cover the first two gains: 10 characters each plus ", ".
    EXPECT_EQ(copy.get("Device Calibration", "NewSensorCalibrationCenterGain").substr(0, 22), "1.00100000, 1.00100000");
}

TEST_F(ResultsPageTest, AcceptingTheRelativeCalibrationBeforeTheLoadCell) {
    relativeTrials();
    host.bringToFront(page);
    page->SelectRefOption();
    click("cmdReviewSensors");
    // The load cell is still open, so accepting the sensors moves the procedure to the load cell
    // and waits at its question.
    EXPECT_EQ(state->CurrentProcedure, calibdata::ProcedureCode::LoadCell);
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::LoadCellAsked);
    // The Deflection Sensors view stays in front and is named so; the load cell
    // calibration is named once Next starts it.
    EXPECT_EQ(clone.GetProcedureName(), "FWD Deflection Sensor Calibration");
    EXPECT_TRUE(shown("cmdPrintPDDX_1"));
    EXPECT_TRUE(shown("cmdNext"));
    click("cmdNext");
    // Next starts the load cell calibration by way of the Orvane page, and only then does the
    // header change.
    EXPECT_TRUE(logged(fakes.log, "frmOrvane_Accel.Orvane"));
    EXPECT_EQ(clone.GetProcedureName(), "FWD Load Cell Calibration");
}

// Reached from the main menu (the headers cleared there), the page names the view it shows,
// and each view the operator chooses; a view chosen by another page while this one is not
// in front leaves that page's name.
TEST_F(ResultsPageTest, TheHeadersNameTheViewShown) {
    // A second page is brought to front so that the results page is not in front for the first
    // choice.
    auto* other = new shell::Page(ctx, QStringLiteral("frmMainMenu"), 12000, 8400);
    host.addPage(other);
    host.bringToFront(other);
    clone.SetProcedureName("");
    page->SelectAccelOption();
    // The view chosen while another page is in front leaves the header as that page left it, here
    // empty.
    EXPECT_EQ(clone.GetProcedureName(), "");
    page->SelectLoadCellOption();
    host.bringToFront(page);
    // Bringing the results page to front names the view it was last set to, the load cell.
    EXPECT_EQ(clone.GetProcedureName(), "FWD Load Cell Calibration");
    const struct {
        const char* option;
        const char* name;
    } views[] = {{"optSummary", "FWD Calibration Summary"},
                 {"optAccel", "Flip Calibration of Accelerometer"},
                 {"optRef", "FWD Deflection Sensor Calibration"},
                 {"optLoadCell", "FWD Load Cell Calibration"}};
    for (const auto& v : views) {
        auto* option = child<QRadioButton>(v.option);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));  // on the round button
        EXPECT_EQ(clone.GetProcedureName(), v.name) << v.option;
    }
}

TEST_F(ResultsPageTest, TheAnovaFramesButtonAcceptsOnceThenCloses) {
    relativeTrials();
    // The procedure is set to the plain code 7 so the test can show that accepting from the ANOVA
    // frame leaves it unchanged.
    state->CurrentProcedure = 7;
    auto* accept = child<QPushButton>("cmdAcceptSensors");
    accept->click();
    EXPECT_TRUE(state->SensorRelCalComplete);
    EXPECT_EQ(accept->text(), "&Close");
    EXPECT_TRUE(fs::exists(out / "DARAveibration.ddx"));
    EXPECT_TRUE(logged(fakes.log, "frmMaster.SetSensorsMenuEnabled(false)"));
    EXPECT_EQ(state->CurrentProcedure, 7);
    // The output is removed after the first click, so any file found after the second click would
    // show it wrote again.
    fs::remove_all(out);
    accept->click();
    EXPECT_FALSE(fs::exists(out));  // the second click writes no output
    // The second click, now labelled Close, only hides the ANOVA frame.
    EXPECT_FALSE(shown("fraANOVA"));
}

TEST_F(ResultsPageTest, AnAcceptanceOnALaterDayKeepsTheEarlierFolder) {
    page->SelectLoadCellOption();
    click("cmdAcceptLC");
    // The relative acceptance happens two days after the load cell acceptance.
    seams.clock.current = {2005, 3, 7, 9, 0, 0};
    relativeTrials();
    page->SelectRefOption();
    click("cmdReviewSensors");
    // The first day's folder keeps its output and drop file, and the later acceptance writes to a
    // new folder, Sim20050307.
    EXPECT_TRUE(fs::exists(out / "DARAveibration.ddx"));
    EXPECT_TRUE(fs::exists(out / "LoadCell1-H1D1.txt"));
    EXPECT_EQ(state->DeviceOwnerSNDateFolder, unit / "Sim20050307");
    EXPECT_TRUE(fs::exists(unit / "Sim20050307" / "InterimCal.DDX"));
}

TEST_F(ResultsPageTest, ALinkAtTheDateFoldersPlaceIsRefused) {
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(elsewhere);
    // A directory link is placed exactly where the date folder would be created.
    fs::create_directory_symlink(elsewhere, out);
    page->SelectLoadCellOption();
    click("cmdAcceptLC");
    EXPECT_TRUE(state->LoadCellCalComplete);  // the acceptance stands
    // Nothing is written through the link. A single message names the refused path, and the
    // interim file still records the acceptance.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find(out.string()), std::string::npos);
    EXPECT_EQ(plat::IniFile::load(dir.path() / state->InterimFileName).get("Device Calibration", "LoadCellCalComplete"),
              "True");
}

TEST_F(ResultsPageTest, AreYouDoneAsksWhatIsNotComplete) {
    // A green load cell view and a light cyan reference view mean the load cell is complete and
    // the sensors are not.
    page->SetLoadCellOptionColour(calibdata::pages::ColourGreen);
    page->SetRefOptionColour(calibdata::pages::ColourLightCyan);
    seams.box.answers.push_back(plat::vbNo);
    // Answering No returns false and keeps the interim file open, so interim data is kept.
    EXPECT_FALSE(page->AreYouDone());
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text,
              "Calibration is not complete!\r\nDeflection Sensor Calibration is not complete\r\n"
              "Are you done with the FWD calibration?\r\nIf No, any interim data will be saved");
    EXPECT_EQ(seams.box.asked[0].buttons, plat::vbYesNo);
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbQuestion);
    EXPECT_EQ(seams.box.asked[0].defaultButton, plat::vbDefaultButton2);
    EXPECT_EQ(seams.box.asked[0].title, plat::appTitle());  // no title of its own
    EXPECT_TRUE(state->InterimOpen);
    seams.box.answers.push_back(plat::vbYes);
    EXPECT_TRUE(page->AreYouDone());
    // Answering Yes returns true and closes the interim file.
    EXPECT_FALSE(state->InterimOpen);

    page->SetRefOptionColour(calibdata::pages::ColourGreen);
    state->InterimOpen = true;
    // With both views green, no question is asked; the count stays at the 2 from before, and the
    // interim file is closed.
    EXPECT_TRUE(page->AreYouDone());
    EXPECT_EQ(seams.box.asked.size(), 2u);  // nothing asked
    EXPECT_FALSE(state->InterimOpen);
}

TEST_F(ResultsPageTest, DeletingALoadCellTrialFromThePage) {
    state->LoadCellRefTrials = 3;
    state->LoadCell.Trial(2).Gain = 1.5;
    // Each trial has a drop file whose content is its trial number, so renumbering can be traced.
    for (int t = 1; t <= 3; ++t) std::ofstream(interim / ("LoadCell" + std::to_string(t) + "-H1D1.txt")) << t;
    page->SelectLoadCellOption();
    click("cmdDelLCTrials");
    EXPECT_TRUE(shown("fraDelLCTrails"));
    // Checkbox index i stands for trial i+1. With three trials, boxes 0 to 2 are shown and box 3
    // is hidden; checking box 1 deletes Trial 2.
    EXPECT_TRUE(shown("ChkDelLC_2"));
    EXPECT_FALSE(shown("ChkDelLC_3"));
    child<QCheckBox>("ChkDelLC_1")->setChecked(true);
    seams.box.answers.push_back(plat::vbYes);
    click("cmdDelLCOK");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Do you really want to delete Trial 2?");
    EXPECT_EQ(seams.box.asked[0].title, "Delete Load Cell Calibrations");
    EXPECT_EQ(state->LoadCellRefTrials, 2);
    // Trial 3's gain of 1.5 moves down to index 1, and its file is renamed LoadCell2 with content
    // "3". LoadCell3 no longer exists.
    EXPECT_DOUBLE_EQ(state->LoadCell.Trial(1).Gain, 1.5);
    EXPECT_EQ(readFile(interim / "LoadCell2-H1D1.txt"), "3");
    EXPECT_FALSE(fs::exists(interim / "LoadCell3-H1D1.txt"));
    EXPECT_EQ(child<QTableWidget>("grdLoadCell")->columnCount(), 5);
    EXPECT_FALSE(shown("fraDelLCTrails"));
    // No safety copy is left behind after the deletion succeeds.
    EXPECT_FALSE(fs::exists(dir.path() / results::kSafetyCopyName));
    EXPECT_EQ(plat::IniFile::load(dir.path() / state->InterimFileName).get("Device Calibration", "LoadCellRefTrials"), "2");
}

TEST_F(ResultsPageTest, DeletingRelativeTrialsFromThePage) {
    relativeTrials();
    state->RelTrials = 4;
    for (int i = 0; i < 7; ++i)
        for (int t = 2; t < 4; ++t) state->SensorData(i).RelTrial(t).Gain = 2.0;
    state->RelCalCriteriaMet = true;
    page->SelectRefOption();
    click("cmdDelRefCal");
    EXPECT_EQ(child<QGroupBox>("fraDelRefCal")->title(), "Delete Relative Calibrations");
    // In a Qt caption "&&" shows a single "&"; the question below uses the plain "&".
    EXPECT_EQ(child<QCheckBox>("ChkDelRef_1")->text(), "Trials 3 && 4");
    child<QCheckBox>("ChkDelRef_1")->setChecked(true);
    seams.box.answers.push_back(plat::vbYes);
    click("cmdDelRefOK");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Do you really want to delete Trials 3 & 4?");
    EXPECT_EQ(seams.box.asked[0].title, "Delete Relative Calibrations");
    EXPECT_EQ(state->RelTrials, 2);
    // With the outlying pair removed, the final gains come back to 1.001, the value of the two
    // remaining trials.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(state->SensorData(i).FinalGain, 1.001, 1e-8);
    EXPECT_EQ(child<QTableWidget>("grdRelCal")->columnCount(), 5);
}

TEST_F(ResultsPageTest, AddingTrials) {
    state->CurrentProcedure = calibdata::ProcedureCode::Results;
    // Answering No to adding a pair leaves the procedure at Results.
    seams.box.answers.push_back(plat::vbNo);
    page->cmdAdditionalRefTrial_Click();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Do you want to perform 2 additional Reference Calibration Trials?");
    EXPECT_EQ(seams.box.asked[0].title, "Start New Reference Calibraion Trial Pair");
    EXPECT_EQ(state->CurrentProcedure, calibdata::ProcedureCode::Results);

    // Three reference trials means a pair is half done, so the next trial starts without asking.
    state->RefTrials = 3;  // a pair begun: no question
    state->RefCalCriteriaMet = true;
    fakes.log.clear();
    page->cmdAdditionalRefTrial_Click();
    EXPECT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(state->CurrentProcedure, calibdata::ProcedureCode::SensorReference);
    // Starting a reference trial clears the criteria flag and moves the procedure back to the
    // sensor reference.
    EXPECT_FALSE(state->RefCalCriteriaMet);
    EXPECT_TRUE(logged(fakes.log, "frmFlipCalibration.Start"));  // the flip calibration is not valid

    fakes.log.clear();
    click("cmdLCTrial");
    // The load cell trial button hands off to the main menu's load cell command.
    EXPECT_TRUE(logged(fakes.log, "frmMainMenu.cmdCalLoadCell_Click"));
}

TEST_F(ResultsPageTest, ActivationRunsTheViewsAndDrawsTheirColours) {
    state->LoadCellCalComplete = true;
    relativeTrials();
    state->SensorRelCalComplete = true;
    page->SetLoadCellOptionColour(calibdata::pages::ColourGreen);
    page->SetRefOptionColour(calibdata::pages::ColourGreen);
    // The accelerometer is valid, so with both calibrations complete the summary view turns green.
    fakes.accel.valid = true;
    page->bringToFront();
    EXPECT_EQ(colour("optSummary"), calibdata::pages::ColourGreen);
    EXPECT_TRUE(logged(fakes.log, "frmMainMenu.SetFWDDocColour(green)"));
    // Bringing the page to front runs the summary view: its step is set and its frame shown in
    // place of the reference frame.
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::ResultsSummary);
    EXPECT_TRUE(shown("fraSummary"));
    EXPECT_FALSE(shown("fraRef"));

    const QImage shot = page->grab().toImage();
    shot.save(skmtest::ScreenshotFolder() + QStringLiteral("/results.png"));
    QWidget* opt = child("optRef");
    // The point is 4 pixels inside the reference option's right edge, where the background colour
    // shows.
    const QPoint at = opt->mapTo(page, QPoint(opt->width() - 4, opt->height() / 2));
    EXPECT_EQ(shot.pixelColor(at * shot.devicePixelRatio()), plat::basicColor(calibdata::pages::ColourGreen));
}

}  // namespace
