// The center relative trial page and the relative plot page: the start of a trial (new,
// second, after two trials, with the criteria met), its states, Browse through a scripted
// converter (a PDDX file read as it is, a declined overwrite, failures that leave the
// records as they were), two accepted trials, Reject, a save that fails, the plot's
// verdict, Print Screen and a screenshot.
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "platform/qt/Colors.h"
#include "relative/CenterAnalysis.h"
#include "relative/qt/frmCenterRelPlot.h"
#include "relative/qt/frmCenterRelative.h"
#include "tests/relative/RelativeFile.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/AsideCopy.h"
#include "tests/support/Children.h"
#include "tests/support/PageChecks.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ShownState.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

using namespace relative;

namespace fs = std::filesystem;
using skmtest::Log;
using skmtest::logged;

namespace {

const char* kTwoTrialsDone =
    "2 relative calibration trials have been completed so far.\r\n"
    "Only 2 acceptable Relative Trials are needed.\r\n"
    "Please review the Relative Calibration Results.\r\n"
    "Press OK to go to the Results screen.";

// Fixture that prepares a center trial in the fixture's state and folder, gives the seven sensors
// distinct interim gains, puts both pages in the host and scripts the process seam, so that each
// converter run writes `converted` as the conversion of its input. Tests change `converted` or the
// seam's result before a Browse to steer what the page reads.
class CenterRelativeTest : public skmtest::PageFixture {
protected:
    frmCenterRelative* page = nullptr;
    frmCenterRelPlot* plot = nullptr;
    // Handed to the lifecycle as the executable folder in SetUp; TearDown resets that setting to
    // empty so it does not carry into other tests.
    skmtest::TempDir bin;
    // The folder the operator picks FWD files from; SetUp puts placeholder Relative1.F25 and
    // Relative2.F25 files here.
    skmtest::TempDir fwd;
    // The lambda in SetUp reads this member when the converter runs, not when SetUp runs, so
    // assigning it before a Browse changes what that Browse reads.
    skmtest::RelativeFile converted = skmtest::centerTrialFile(40);  // what the converter writes

    void SetUp() override {
        calibdata::CalibState& s = *state;
        skmtest::prepareCenterTrial(s, dir.path());
        // Interim gains of 1.00, 1.01 … 1.06 make each sensor's value distinct; the refusal test
        // restores these after a case sets them all to 1.
        for (int i = 0; i < 7; ++i) {
            s.SensorData(i).InitialGain = 1.0;
            s.SensorData(i).InterimGain = 1.0 + 0.01 * i;
        }
        // Set before the pages are constructed, so they are built with this executable folder
        // already in place.
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        page = new frmCenterRelative(ctx);
        plot = new frmCenterRelPlot(ctx);
        // Registering the pages with the fakes lets other code reach them through the fake
        // registry; the failed-save test clears fakes.pages.setup in the same way.
        fakes.pages.centerRelative = page;
        fakes.pages.centerRelPlot = plot;
        host.resize(1000, 700);
        host.addPage(page);
        host.addPage(plot);
        host.show();
        // The input is the first argument up to its last comma, so an argument "X/Relative1.F25,1"
        // gives "X/Relative1.F25"; with no comma, rfind returns npos and the whole argument is
        // used. The converted file goes to the name OutputFileNameFor gives, the same name the
        // page later checks before asking to overwrite.
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            skmtest::write(calibdata::OutputFileNameFor(input), converted);
        };
        // The chosen files must exist for the page to copy them, but their text is never parsed,
        // because the scripted converter writes the converted file itself.
        for (const char* name : {"Relative1.F25", "Relative2.F25"}) std::ofstream(fwd.path() / name) << "FWD file";
        // Drops the entries made while the pages were built, so tests that compare the whole log
        // see only their own calls.
        fakes.log.clear();
    }
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }

    template <class W = QWidget>
    W* on(QWidget* p, const char* name) { return skmtest::Child<W>(p, name); }
    template <class W = QWidget>
    W* child(const char* name) { return on<W>(page, name); }
    // Uses isHidden rather than isVisible, so a widget counts as shown by its own flag even while
    // a parent frame is hidden.
    bool shown(const char* name) { return !child(name)->isHidden(); }
    // A real mouse click, so the button's signal handlers run as they would for the operator; this
    // needs the host to be shown.
    void click(QWidget* p, const char* name) { QTest::mouseClick(on<QPushButton>(p, name), Qt::LeftButton); }
    // The answer is queued before the click because the dialog seam hands out queued answers in
    // order; queuing std::nullopt instead stands for the operator cancelling the dialog.
    void browse(const std::string& file) {
        seams.files.openAnswers.push_back(file);
        click(page, "cmdBrowse");
    }
    // Start, sensors placed, drops done, the file chosen.
    void runTrialTo(const std::string& file) {
        // The same order the page's frames go through: start, sensor placement done, drops done,
        // then the file chosen.
        page->Start();
        click(page, "cmdRelSteps");
        click(page, "Command1");
        browse(file);
    }
    // Example: f25(2) is the Relative2.F25 placeholder in the fwd folder, as a string.
    std::string f25(int trial) { return (fwd.path() / ("Relative" + std::to_string(trial) + ".F25")).string(); }
};

// Start shows Trial 1 with only the sensor-stand frame; the two step buttons then reveal the drop
// and file-name frames and, after that, the results frame.
TEST_F(CenterRelativeTest, ANewTrialAndItsStates) {
    page->Start();
    EXPECT_EQ(child<QLabel>("lblTrial")->text(), "Trial 1");
    EXPECT_EQ(child<QLineEdit>("txtRecFileName")->text(), "Relative1");
    EXPECT_FALSE(state->FieldRelativeMode);
    EXPECT_TRUE(shown("fraSensorsStand"));
    for (const char* hidden : {"fraRelDrops", "fraFileName", "fraResults", "grdSensors", "grdSets", "fraStdError",
                               "fraANOVA", "cmdPlot"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    // The button of the next expected action is light cyan; after the drops step the highlight
    // moves to cmdBrowse and cmdRelSteps returns to button face.
    EXPECT_EQ(plat::backColor(child("cmdRelSteps")), calibdata::pages::ColourLightCyan);
    EXPECT_EQ(child<QLabel>("UnitLabel_0")->text(), "(mils)");
    EXPECT_EQ(child<QLabel>("UnitLabel_1")->text(), "(microns)");
    EXPECT_EQ(child<QPlainTextEdit>("txtMessageRel")->toPlainText(),
              "Place deflection sensors in the stand as shown in the figure to the left.");
    // s = 2 reference trials: descending; sensor 7 at position 2.
    EXPECT_EQ(child<QLabel>("lblSensor_1")->text(), "7");
    EXPECT_EQ(child<QLabel>("lblSeis_1")->text(), "6");
    EXPECT_EQ(child<QLabel>("lblSensor_0")->text(), "none");
    EXPECT_FALSE(child("pctGeoStand")->isHidden());
    // Sensor index 6 is given position 2 in trial 0, which matches lblSensor_1 showing "7".
    EXPECT_EQ(state->SensorData(6).RelTrial(0).Position, 2);
    // Start also recolours buttons on the results page; the fake page records those calls in
    // fakes.log.
    EXPECT_TRUE(logged(fakes.log, "frmResults.SetAdditionalRelCalColour(light cyan)"));
    EXPECT_TRUE(logged(fakes.log, "frmResults.SetDelRefCalColour(light orange)"));

    click(page, "cmdRelSteps");
    EXPECT_FALSE(shown("fraSensorsStand"));
    EXPECT_TRUE(shown("fraRelDrops"));
    EXPECT_TRUE(shown("fraFileName"));
    // The drop count of 40 in this text is the one the drop-count test expects a file to have.
    EXPECT_EQ(child<QPlainTextEdit>("txtRelDrops")->toPlainText(),
              "1. Perform 3 seating drops.\n2. Perform 40 FWD Drops at highest drop height used in Reference "
              "Calibration.");
    click(page, "Command1");
    EXPECT_FALSE(shown("fraRelDrops"));
    EXPECT_TRUE(shown("fraResults"));
    EXPECT_EQ(plat::backColor(child("cmdBrowse")), calibdata::pages::ColourLightCyan);
    EXPECT_EQ(plat::backColor(child("cmdRelSteps")), calibdata::pages::ColourButtonFace);

    // Metric units swap the unit labels.
    state->EnglishUnits = false;
    // Start reads the unit setting again, so switching EnglishUnits and restarting swaps the two
    // unit labels.
    page->Start();
    EXPECT_EQ(child<QLabel>("UnitLabel_0")->text(), "(microns)");
    EXPECT_EQ(child<QLabel>("UnitLabel_1")->text(), "(mils)");
}

// With trials already done, Start asks a question instead of starting; Cancel leaves the log
// empty, so nothing moves to the results page.
TEST_F(CenterRelativeTest, StartAfterTrialsOnlyOffersTheResults) {
    state->RelTrials = 2;
    seams.box.answers = {plat::vbCancel};
    page->Start();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, kTwoTrialsDone);
    EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKCancel);
    EXPECT_TRUE(fakes.log.empty());

    // OK sends the operator to the results page; the whole log is compared, so the order of these
    // five calls is fixed.
    seams.box.answers = {plat::vbOK};
    page->Start();
    EXPECT_EQ(fakes.log, (Log{"frmResults.SelectRefOption", "frmResults.BringToFront", "frmResults.FocusReviewSensors",
                              "frmResults.SetReviewSensorsColour(light cyan)",
                              "frmResults.SetDelRefCalColour(button face)"}));

    // With the criteria flag set, the text has no "Only 2" line and no final period, for 1 trial
    // as for 3; asked and answers are reset on each pass because the seam keeps them across calls.
    for (int trials : {1, 3}) {
        SCOPED_TRACE(testing::Message() << trials << " trials");
        state->RelTrials = static_cast<std::int16_t>(trials);
        state->RelCalCriteriaMet = true;
        seams.box.asked.clear();
        seams.box.answers = {plat::vbCancel};
        page->Start();
        ASSERT_EQ(seams.box.asked.size(), 1u);
        EXPECT_EQ(seams.box.asked[0].text, std::to_string(trials) +
                                               " relative calibration trials have been completed so far.\r\n"
                                               "Please review the Relative Calibration Results");
    }
}

// One Browse copies the chosen file aside, converts the copy, reads it and shows the grids, the
// standard error and Plot.
TEST_F(CenterRelativeTest, BrowseConvertsReadsAndShowsTheAnalysis) {
    runTrialTo(f25(1));
    ASSERT_EQ(seams.files.openAsked.size(), 1u);
    EXPECT_EQ(seams.files.openAsked[0].title, "Read Relative Drop Data");
    // Filter pairs separated by pipes: a description, then its pattern.
    EXPECT_EQ(seams.files.openAsked[0].filter, "F20 or F25 Files|*.F**|PDDX Files|*.ddx|All Files|*.*");
    ASSERT_EQ(seams.process.calls.size(), 1u);
    // The converter's argument must name an aside copy of Relative1.F25 in the interim folder,
    // with copy number 1.
    EXPECT_TRUE(skmtest::IsAsideCopyArgument(seams.process.calls[0].args.at(0), dir.path() / "InterimCal20050305",
                                             "Relative1.F25", 1));
    // Choosing a file remembers its folder with a trailing slash and passes that folder on to the
    // setup page.
    EXPECT_EQ(state->LocationOfFWDDataTransfer, fwd.path().string() + "/");
    EXPECT_TRUE(logged(fakes.log, "frmSetup.SetFWDDataFolder(" + fwd.path().string() + "/)"));
    EXPECT_EQ(child<QLineEdit>("txtFilename")->text().toStdString(), f25(1));
    for (const char* s : {"grdSensors", "grdSets", "fraStdError", "cmdPlot"}) EXPECT_TRUE(shown(s)) << s;
    EXPECT_EQ(plat::backColor(child("cmdPlot")), calibdata::pages::ColourLightCyan);
    auto* sensors = child<QTableWidget>("grdSensors");
    // Nine rows; the first sensor's serial "S1" from the converted file is in row 2, column 1.
    EXPECT_EQ(sensors->rowCount(), 9);
    EXPECT_EQ(sensors->item(2, 1)->text(), "S1");
    EXPECT_EQ(sensors->item(8, 6)->text(), "1.0600");
    auto* sets = child<QTableWidget>("grdSets");
    // Row 10 of the sets grid is the "All" row, drawn in bold.
    EXPECT_EQ(sets->item(10, 0)->text(), "All");
    EXPECT_TRUE(sets->item(10, 1)->font().bold());
    EXPECT_EQ(child<QTableWidget>("grdANOVA")->item(3, 2)->text(), "266");
    // The expected text and colour come from the same view function the page uses, so this checks
    // that the page shows the analysis, not the arithmetic behind it.
    const CenterAnalysisView v = CenterAnalysisViewFor(*state);
    EXPECT_EQ(child<QLineEdit>("txtStandardError_0")->text().toStdString(), v.standardError[0]);
    EXPECT_EQ(plat::backColor(child("txtStandardError_0")), v.standardErrorColour);

    // Show ANOVA.
    auto* anova = child<QCheckBox>("chkANOVA");
    // Each click toggles the ANOVA frame and also changes the checkbox's own caption.
    anova->click();
    EXPECT_TRUE(shown("fraANOVA"));
    EXPECT_EQ(anova->text(), "Close ANOVA");
    anova->click();
    EXPECT_FALSE(shown("fraANOVA"));
    EXPECT_EQ(anova->text(), "Show ANOVA");

    // Cancelling the dialog changes nothing.
    const calibdata::CalibState before = *state;
    const auto shownBefore = skmtest::shownState(page);
    seams.files.openAnswers.push_back(std::nullopt);
    click(page, "cmdBrowse");
    EXPECT_EQ(skmtest::shownState(page), shownBefore);
    EXPECT_TRUE(*state == before);
}

// A .ddx file chosen directly is read without running the converter; the fixture's converted
// content is written there so the read succeeds.
TEST_F(CenterRelativeTest, APDDXFileIsReadAsItIsAndADeclinedOverwriteReadsTheConvertedFile) {
    const fs::path pddx = fwd.path() / "Relative1.ddx";
    skmtest::write(pddx, converted);
    runTrialTo(pddx.string());
    EXPECT_TRUE(seams.process.calls.empty());
    EXPECT_TRUE(shown("cmdPlot"));
    EXPECT_EQ(state->SensorData(0).Serial, "S1");

    // The converted file of the copy exists: No keeps it, and it is read.
    fs::create_directories(dir.path() / "InterimCal20050305");
    // A conversion with different values already sits where the copy's conversion goes. Answering
    // No to the overwrite question skips the converter and reads this file, which is why the first
    // drop becomes 15 and not 10.
    skmtest::write(dir.path() / "InterimCal20050305" / "Relative1cvt.DDX", skmtest::centerTrialFile(40, 1, 5.0));
    seams.box.answers = {plat::vbNo};
    browse(f25(1));
    EXPECT_TRUE(seams.process.calls.empty());
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find("already exist."), std::string::npos);
    EXPECT_TRUE(shown("cmdPlot"));
    EXPECT_NEAR(state->SensorData(0).RelTrial(0).DropData(0), 15.0, 1e-9);  // the first file gave 10
}

TEST_F(CenterRelativeTest, AFailedBrowseSaysWhyAndLeavesTheRecords) {
    runTrialTo(f25(1));  // a good first file
    ASSERT_TRUE(shown("cmdPlot"));
    const calibdata::CalibState good = *state;

    // The converter fails.
    seams.process.result.exitCode = 3;
    seams.process.result.errorOutput = "bad F25 header\n";
    // The first Browse left a conversion under this name, so the page asks before replacing it;
    // Yes lets the converter run and fail.
    seams.box.answers = {plat::vbYes};  // replace the existing converted file
    browse(f25(1));
    ASSERT_FALSE(seams.box.asked.empty());
    EXPECT_EQ(seams.box.asked.back().text.rfind("The FWD file " + f25(1) + " could not be converted:\r\n", 0), 0u);
    // The good file's analysis stays, as the records keep it.
    EXPECT_TRUE(shown("cmdPlot"));
    EXPECT_TRUE(shown("fraStdError"));
    EXPECT_TRUE(shown("grdSensors"));

    // A converted file with a drop that is not a number.
    seams.process.result = {true, 0, "", false, ""};
    // Line index 7 of location 1 is reported as DropData_8; counting the fields after the first,
    // "abc" is the third, so it is reported as sensor 3.
    converted.locations[0][7] = "9000, 1, 2, abc, 4, 5, 6, 7";
    seams.box.answers = {plat::vbYes};
    browse(f25(2));
    ASSERT_FALSE(seams.box.asked.empty());
    EXPECT_EQ(seams.box.asked.back().text,
              "The relative drop data could not be read:\r\nThe relative drop data file " + f25(2) +
                  " cannot be used: the deflection of sensor 3 in DropData_8 of [Test Location 1] is not a number: "
                  "\"abc\"");
    EXPECT_TRUE(shown("cmdPlot"));
    // Everything but the chosen folder and the file's extension stays as it was.
    calibdata::CalibState after = *state;
    after.LocationOfFWDDataTransfer = good.LocationOfFWDDataTransfer;
    EXPECT_TRUE(after == good);
}

// A file whose last drop line was cut (the converter leaves the rest of its items empty) is
// refused with one message naming the chosen file, the drop and the item: the earlier
// results stay, nothing is counted, saved or written, and the complete file reads.
TEST_F(CenterRelativeTest, ACutFileIsRefusedAndTheCompleteFileCanBeChosen) {
    runTrialTo(f25(1));  // a good first file
    ASSERT_TRUE(shown("cmdPlot"));
    const calibdata::CalibState good = *state;
    // Removing the interim DDX lets the later check show that the refused Browse did not save one.
    fs::remove(dir.path() / "InterimCal20050305.DDX");
    // Counting boxes from here makes the check exactly one new message, whatever the first run
    // showed.
    const std::size_t boxes = seams.box.asked.size();

    // Line index 39 is drop 40; after the first field it keeps only two values, so sensor 3 is the
    // first missing deflection and the message names sensor 3 and drop 40.
    converted.locations[0][39] = "9000, 10.00, 10.30, , , , , ";
    browse(f25(2));
    ASSERT_EQ(seams.box.asked.size(), boxes + 1);
    EXPECT_EQ(seams.box.asked.back().text,
              "The FWD file " + f25(2) +
                  " has no sensor 3 deflection value for drop 40. The trial is not counted; choose a complete file.");
    for (const char* kept : {"cmdPlot", "fraStdError", "grdSensors", "grdSets"}) EXPECT_TRUE(shown(kept)) << kept;
    calibdata::CalibState after = *state;
    after.LocationOfFWDDataTransfer = good.LocationOfFWDDataTransfer;
    EXPECT_TRUE(after == good);
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20050305.DDX"));
    // No report file, which the accept test shows with an .RL extension, may appear in the interim
    // folder after a refusal.
    for (const auto& e : fs::directory_iterator(dir.path() / "InterimCal20050305"))
        EXPECT_EQ(e.path().string().find(".RL"), std::string::npos) << e.path();

    // A complete file with different values. Yes replaces the conversion left by the refused
    // attempt; the read succeeds, but RelTrials stays 0 because only accepting on the plot page
    // counts a trial.
    converted = skmtest::centerTrialFile(40, 1, 1.0);
    seams.box.answers = {plat::vbYes};  // replace the converted file
    browse(f25(2));
    EXPECT_TRUE(shown("cmdPlot"));
    EXPECT_EQ(state->RelTrials, 0);
    EXPECT_NE(state->SensorData(0).RelTrial(0).DropData(0), good.SensorData(0).RelTrial(0).DropData(0));
}

// A file the converter or the reading refuses leaves neither its copy nor a converted file in
// the interim folder, while an earlier file's copy and conversion of the same name come back
// as they were; the message names the file the operator chose.
TEST_F(CenterRelativeTest, ARefusedFileLeavesNoCopyAndNamesTheChosenFile) {
    using Self = std::remove_reference_t<decltype(*this)>;
    struct Case {
        const char* name;
        // Changes the fixture so that the next Browse is refused; applied after `converted` and
        // the process result are reset.
        void (*spoil)(Self&);
        std::string message;  // its start
    };
    const Case cases[] = {
        {"refused by the converter",
         [](Self& t) {
             // A converter run that ends with exit code 1; the expected message is the prefix
             // followed by the start of the converter's error output.
             t.seams.process.result = {true, 1, "", false, "Relative2.F25: line 9: a record that does not fit\n"};
         },
         "The FWD file " + f25(2) + " could not be converted:\r\nRelative2.F25: line 9"},
        {"an unknown unit", [](Self& t) { t.converted.deflectionUnits = "furlong"; },
         "The relative drop data could not be read:\r\nThe relative drop data file " + f25(2) + " cannot be used: "},
    };
    const fs::path interim = dir.path() / "InterimCal20050305";
    const skmtest::RelativeFile good = converted;
    // Each case runs twice: once over an empty interim folder, and once over an earlier copy and
    // conversion named Relative2.
    for (const Case& c : cases) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (earlier ? ", over an earlier file of the same name" : ""));
            // A fresh folder on each pass, so files left by the previous pass are not counted.
            fs::remove_all(interim);
            fs::create_directories(interim);
            if (earlier) {
                std::ofstream(interim / "Relative2.F25") << "the earlier drops";
                std::ofstream(interim / "Relative2cvt.DDX") << "the earlier conversion";
                // With an earlier conversion present, the page asks before replacing it, which is
                // why two boxes are expected on that pass and one otherwise.
                seams.box.answers = {plat::vbYes};  // replace the converted file
            }
            // Restores the good content and a successful run before spoiling, since the previous
            // case's spoil changed them.
            converted = good;
            seams.process.result = {true, 0, "", false, ""};
            c.spoil(*this);
            seams.box.asked.clear();
            runTrialTo(f25(2));
            ASSERT_EQ(seams.box.asked.size(), earlier ? 2u : 1u);
            EXPECT_EQ(seams.box.asked.back().text.rfind(c.message, 0), 0u) << seams.box.asked.back().text;
            EXPECT_FALSE(shown("cmdPlot"));
            std::vector<std::string> left;
            // The sorted list of what is left must be empty, or exactly the earlier two files,
            // with the earlier copy's text unchanged.
            for (const auto& e : fs::directory_iterator(interim)) left.push_back(e.path().filename().string());
            std::sort(left.begin(), left.end());
            const std::vector<std::string> kept =
                earlier ? std::vector<std::string>{"Relative2.F25", "Relative2cvt.DDX"} : std::vector<std::string>{};
            EXPECT_EQ(left, kept);
            if (earlier) {
                std::ifstream in(interim / "Relative2.F25");
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the earlier drops");
            }
        }
    }
}

// A good file's analysis on the page, then a file that cannot be used: the records and files
// keep the good file's trial, and so does the page: the good file's name, its grids, the
// standard error and Next exactly as before (the ANOVA frame too); the refusal is one
// message naming the file chosen.
TEST_F(CenterRelativeTest, ARefusedFileLeavesTheEarlierTrialShown) {
    using Self = std::remove_reference_t<decltype(*this)>;
    struct Case {
        const char* name;
        void (*spoil)(Self&);
        // The "{bad}" placeholder is replaced by the chosen path inside ExpectOneRefusal.
        const char* message;  // its start, after "{bad}" is put for the chosen file
    };
    const Case cases[] = {
        {"refused by the converter",
         [](Self& t) { t.seams.process.result = {true, 1, "", false, "line 9: a record that does not fit\n"}; },
         "The FWD file {bad} could not be converted:\r\n"},
        {"a cut drop line", [](Self& t) { t.converted.locations[0][39] = "9000, 10.00, 10.30, , , , , "; },
         "The FWD file {bad} has no sensor 3 deflection value for drop 40."},
        {"a deflection beyond any FWD's",
         [](Self& t) { t.converted.locations[0][3] = "9000, 1, 2, 3, 4, 5, 6, 20000"; },
         "The FWD file {bad} gives the sensor 7 deflection of drop 4 as 20000 mil, which is no measurement: an FWD "
         "measures at most 10,000 mil."},
        {"35 drops whose mean is 0, warned and refused",
         [](Self& t) {
             // 35 lines bring the drop-count warning; each line's seven values, 1, 1, 1, 1, 1, 1
             // and -6, sum to 0, and with every gain at 1 the case name calls the mean 0, so the
             // read then refuses the file.
             t.converted.locations = {
                 std::vector<std::string>(35, skmtest::dropLine({"1", "1", "1", "1", "1", "1", "-6"}))};
             for (int i = 0; i < 7; ++i) t.state->SensorData(i).InterimGain = 1;
         },
         "The relative drop data could not be read:\r\nThe relative drop data file {bad} cannot be used: "},
    };
    const skmtest::RelativeFile good = converted;
    // The outer loop repeats every case with the ANOVA frame hidden and shown, so a refusal is
    // seen to leave either layout in place.
    for (const bool anova : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (anova ? ", the ANOVA shown" : ""));
            converted = good;
            seams.process.result = {true, 0, "", false, ""};
            // Restores the interim gains, because the last case sets them all to 1 directly in the
            // state.
            for (int i = 0; i < 7; ++i) state->SensorData(i).InterimGain = 1.0 + 0.01 * i;
            runTrialTo(f25(1));
            ASSERT_TRUE(shown("cmdPlot"));
            // The checkbox keeps its state across passes, so it is clicked only when it differs
            // from the wanted one.
            if (anova != child<QCheckBox>("chkANOVA")->isChecked()) child<QCheckBox>("chkANOVA")->click();
            const auto before = skmtest::shownState(page);
            // Within the loop this name hides the outer RelativeFile `good`; it is the state after
            // the first, accepted read.
            const calibdata::CalibState good = *state;
            c.spoil(*this);
            seams.box.asked.clear();
            seams.box.answers = {plat::vbYes};  // replace the converted file of the same name
            const std::string bad = f25(2);
            browse(bad);
            skmtest::ExpectOneRefusal(seams.box.asked, c.message, bad);
            EXPECT_EQ(skmtest::shownState(page), before);
            // The page after the refusal, as the operator sees it on either screen.
            skmtest::ExpectSeenOnEitherScreen(host, page, {"fraANOVA"},
                                              QStringLiteral("refused_%1_%2").arg(anova).arg(&c - cases));
            calibdata::CalibState after = *state;
            after.LocationOfFWDDataTransfer = good.LocationOfFWDDataTransfer;
            // The gains are copied back as well, because one case's spoil changes them directly
            // and not through a read.
            for (int i = 0; i < 7; ++i) after.SensorData(i).InterimGain = good.SensorData(i).InterimGain;
            EXPECT_TRUE(after == good);
        }
    }
}

// A trial of other than 40 drops is taken with one warning, shown once, naming the file.
TEST_F(CenterRelativeTest, ADropCountOtherThanFortyIsToldOnce) {
    // 45 drops: the trial is still taken, with a single warning that names the file.
    converted = skmtest::centerTrialFile(45);
    runTrialTo(f25(1));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "The number of drop data points of " + f25(1) + " should be 40, but is 45.");
    EXPECT_TRUE(shown("cmdPlot"));
    EXPECT_EQ(child<QLineEdit>("txtFilename")->text().toStdString(), f25(1));
}

TEST_F(CenterRelativeTest, TwoAcceptedTrialsGiveTheFinalGainsAndTheResultsPage) {
    runTrialTo(f25(1));
    std::vector<double> g1;
    // Trial 1's gains, taken before accepting, are the reference for the final-gain checks.
    for (int i = 0; i < 7; ++i) g1.push_back(state->SensorData(i).RelTrial(0).Gain);
    click(page, "cmdPlot");
    EXPECT_EQ(host.frontPage(), plot);
    EXPECT_EQ(on<QLabel>(plot, "lblRelTrialName")->text(), "Relative Calibration Trial 1");
    // Next on the plot accepts the trial: it counts it, sets the step, writes the RL1 report and
    // the interim DDX, keeps the copy and its conversion, and returns to the trial page at Trial
    // 2.
    click(plot, "cmdNext");
    EXPECT_EQ(state->RelTrials, 1);
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::SensorRefAccepted);
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050305" / "FWD123 05-03-2005 .RL1"));
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050305.DDX"));
    // The trial's file taken with it: its copy and conversion under their own names.
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050305" / "Relative1.F25"));
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050305" / "Relative1cvt.DDX"));
    EXPECT_EQ(host.frontPage(), page);
    EXPECT_EQ(child<QLabel>("lblTrial")->text(), "Trial 2");
    EXPECT_EQ(child<QLineEdit>("txtRecFileName")->text(), "Relative2");
    // With one trial, the final gain is exactly that trial's gain.
    EXPECT_EQ(state->SensorData(0).FinalGain, g1[0]);

    // Different values for the second trial make its gains differ (checked below), so the average
    // check has meaning.
    converted = skmtest::centerTrialFile(40, 1, 1.0);
    click(page, "cmdRelSteps");
    click(page, "Command1");
    browse(f25(2));
    std::vector<double> g2;
    for (int i = 0; i < 7; ++i) g2.push_back(state->SensorData(i).RelTrial(1).Gain);
    click(page, "cmdPlot");
    // Clears the log so that only the second acceptance's calls are compared.
    fakes.log.clear();
    click(plot, "cmdNext");
    EXPECT_EQ(state->RelTrials, 2);
    // After two trials, each sensor's final gain is the mean of its two trial gains.
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(state->SensorData(i).FinalGain, (g1[i] + g2[i]) / 2) << i;
    EXPECT_NE(g1[0], g2[0]);
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20050305" / "FWD123 05-03-2005 .RL2"));
    EXPECT_EQ(fakes.log, (Log{"frmResults.SelectRefOption", "frmMainMenu.SetRefCalDefAccelColour(light cyan)",
                              "frmResults.SetRefOptionColour(light cyan)", "frmResults.BringToFront"}));
    EXPECT_EQ(clone.GetProcedureName(), "");
}

TEST_F(CenterRelativeTest, RejectRestartsTheTrialAndAFailedSaveCountsNothing) {
    runTrialTo(f25(1));
    click(page, "cmdPlot");
    // No keeps the trial and leaves the plot page in front.
    seams.box.answers = {plat::vbNo};
    click(plot, "cmdReject");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    const plat::MessageBoxRequest& ask = seams.box.asked[0];
    EXPECT_EQ(ask.title, "Rejected Relative Calibration");
    EXPECT_EQ(ask.text, "Do you want to terminate or reject this trial?\r\n\r\n"
                        "Clicking on YES will clear the data (if any) and start over.\r\n"
                        "Clicking NO will allow you to continue from this point.\r\n\r\n"
                        "No data for any previous trials will be lost.");
    EXPECT_EQ(ask.buttons, plat::vbYesNo);
    EXPECT_EQ(ask.icon, plat::vbExclamation);
    // The second button, No, is the default, so pressing Enter does not clear the trial.
    EXPECT_EQ(ask.defaultButton, plat::vbDefaultButton2);
    EXPECT_EQ(host.frontPage(), plot);

    // Yes clears the trial and returns to the sensor-stand step, with Plot hidden again.
    seams.box.answers = {plat::vbYes};
    click(plot, "cmdReject");
    EXPECT_EQ(host.frontPage(), page);
    EXPECT_TRUE(shown("fraSensorsStand"));
    EXPECT_FALSE(shown("cmdPlot"));

    // A save that fails: the trial stays uncounted and the plot page stays up.
    click(page, "cmdRelSteps");
    click(page, "Command1");
    browse(f25(1));
    click(page, "cmdPlot");
    // Without a setup page the interim DDX cannot be saved, so the trial stays uncounted,
    // FinalGain stays 0, the plot stays in front, and one message starts with the file's path.
    fakes.pages.setup = nullptr;  // nothing to save the FWD's data set from
    seams.box.asked.clear();
    click(plot, "cmdNext");
    EXPECT_EQ(state->RelTrials, 0);
    EXPECT_EQ(state->SensorData(0).FinalGain, 0);
    EXPECT_EQ(host.frontPage(), plot);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text.rfind("The interim calibration could not be saved to " +
                                                (dir.path() / "InterimCal20050305.DDX").string(),
                                            0),
              0u)
        << seams.box.asked[0].text;
}

TEST_F(CenterRelativeTest, AReportThatCannotBeWrittenAcceptsNothing) {
    runTrialTo(f25(1));
    click(page, "cmdPlot");
    // A file where the report goes.
    fs::create_directories(dir.path() / "InterimCal20050305" / "FWD123 05-03-2005 .RL1");
    seams.box.asked.clear();
    click(plot, "cmdNext");
    EXPECT_EQ(state->RelTrials, 0);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text.rfind("The report of the relative trial could not be written:\r\n", 0), 0u);
}

TEST_F(CenterRelativeTest, ThePlotsVerdictPrintScreenAndAScreenshot) {
    runTrialTo(f25(1));
    click(page, "cmdPlot");
    // The verdict follows the trial page's box.
    for (const auto& [text, passes] : std::vector<std::pair<QString, bool>>{{"0.118", true}, {"0.119", false}}) {
        child<QLineEdit>("txtStandardError_0")->setText(text);
        // Bringing the page and then the plot to the front makes the plot read the trial page's
        // box again.
        host.bringToFront(page);
        host.bringToFront(plot);
        auto* box = on<QLineEdit>(plot, "txtStandardError_0");
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(plat::backColor(box), passes ? calibdata::pages::ColourGreen : calibdata::pages::ColourLightOrange)
            << text.toStdString();
        QWidget* suggested = on(plot, passes ? "cmdNext" : "cmdReject");
        EXPECT_EQ(plat::backColor(suggested), calibdata::pages::ColourLightCyan);
        EXPECT_EQ(plot->focusWidget(), suggested);
    }
    EXPECT_EQ(on<QLabel>(plot, "UnitLabel_0")->text(), "(mils)");
    // The sensor labels run to D7, the eighth label is hidden, and the set labels run to 8.
    EXPECT_EQ(on<QLabel>(plot, "lblSensor_6")->text(), "D7");
    EXPECT_TRUE(on(plot, "lblSensor_7")->isHidden());
    EXPECT_EQ(on<QLabel>(plot, "lblSet_7")->text(), "8");
    EXPECT_EQ(on<QLabel>(plot, "lblGraphLabels_0")->text(), "Deflections (mils)");

    // Print Screen: a landscape image of the page; a printer that fails changes nothing.
    click(plot, "Command1");
    ASSERT_EQ(seams.printer.jobs.size(), 1u);
    EXPECT_FALSE(seams.printer.jobs[0].portrait);
    ASSERT_TRUE(seams.printer.jobs[0].image.has_value());
    EXPECT_EQ(seams.printer.jobs[0].image->width, plot->width());
    // With failWith set, the printer fails and no job is added.
    seams.printer.failWith = "No printer is installed.";
    click(plot, "Command1");
    EXPECT_EQ(seams.printer.jobs.size(), 1u);

    // The screenshot: the plot area is white inside its black frame, a sensor 1 marker blue.
    const QImage shot = plot->grab().toImage();
    const QString folder = QStringLiteral(SKM_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/frmCenterRelPlot.png"), "PNG"));
    const QRect area = on(plot, "shpOutsideBox")->geometry();
    // Three pixels inside the frame must be white, so the plot area is not painted over by the
    // frame.
    EXPECT_EQ(shot.pixelColor(area.left() + 3, area.top() + 3), QColor(Qt::white));
    // Scans the plot area for one pure-blue pixel and stops at the first one found.
    bool blue = false;
    for (int x = area.left(); x < area.right() && !blue; ++x)
        for (int y = area.top(); y < area.bottom() && !blue; ++y) blue = shot.pixelColor(x, y) == QColor(0, 0, 255);
    EXPECT_TRUE(blue);
    auto* name = on<QLabel>(plot, "lblRelTrialName");
    // The trial name must fit inside its label's width.
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
    QDir().mkpath(folder);
    EXPECT_TRUE(page->grab().save(folder + QStringLiteral("/frmCenterRelative.png"), "PNG"));
}

TEST_F(CenterRelativeTest, FieldModeAcceptAndBack) {
    state->FieldRelativeMode = true;
    state->CurrentProcedure = calibdata::ProcedureCode::ReplaceSensorRelative;
    // In field mode Next picks the results step from the current procedure and calls the relative
    // results page instead of counting a center trial.
    click(plot, "cmdNext");
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::ReplaceTrialResults);
    state->CurrentProcedure = calibdata::ProcedureCode::MonthlyRelative;
    click(plot, "cmdNext");
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::MonthlyTrialResults);
    // Back and then Reject answered Yes bring the results page and the relative page to the front,
    // in that order, after the two Next calls.
    click(plot, "cmdBack");
    seams.box.answers = {plat::vbYes};
    click(plot, "cmdReject");
    EXPECT_EQ(fakes.log, (Log{"frmRelResults.cmdNext_Click", "frmRelResults.cmdNext_Click",
                              "frmRelResults.BringToFront", "frmRelative.BringToFront"}));
}

// Before any trial the plot (showing the center page's boxes) and both pages name one unit
// per standard error box.
TEST_F(CenterRelativeTest, BeforeATrialEachStandardErrorBoxNamesItsOwnUnit) {
    // With the plot in front it shows the center page's boxes, so both pages must name mils first
    // and microns second before any trial.
    host.bringToFront(plot);
    for (QWidget* p : {static_cast<QWidget*>(page), static_cast<QWidget*>(plot)}) {
        SCOPED_TRACE(p == static_cast<QWidget*>(page) ? "the page" : "the plot");
        const QString first = on<QLabel>(p, "UnitLabel_0")->text(), second = on<QLabel>(p, "UnitLabel_1")->text();
        EXPECT_TRUE(first.contains(QStringLiteral("mils"))) << first.toStdString();
        EXPECT_TRUE(second.contains(QStringLiteral("microns"))) << second.toStdString();
    }
}

// A metric calibration whose FWD wrote its center trial in mils: the grids show the means in
// microns; a file in a unit the program does not know is refused with one message naming the
// file and the unit, and the records stay as they were.
TEST_F(CenterRelativeTest, AMilsFileInAMetricCalibrationIsShownInMicrons) {
    // A metric calibration reading a file written in mils.
    state->EnglishUnits = false;
    runTrialTo(f25(1));
    ASSERT_TRUE(shown("grdSensors"));
    auto* sensors = child<QTableWidget>("grdSensors");
    EXPECT_EQ(sensors->item(1, 3)->text(), "(microns)");
    // About 10.2 mils times 25.4 is roughly 259 microns, inside the 250 to 270 range checked here.
    const double mean = sensors->item(2, 3)->text().toDouble();  // about 10.2 mils
    EXPECT_GT(mean, 250);
    EXPECT_LT(mean, 270);
    // The stored drop is converted as well: 10 mils becomes 254 microns.
    EXPECT_NEAR(state->SensorData(0).RelTrial(0).DropData(0), 10.0 * 25.4, 1e-9);

    const calibdata::CalibState good = *state;
    converted.deflectionUnits = "furlong";
    seams.box.answers = {plat::vbYes};  // replace the existing converted file
    browse(f25(2));
    ASSERT_FALSE(seams.box.asked.empty());
    EXPECT_EQ(seams.box.asked.back().text,
              "The relative drop data could not be read:\r\nThe relative drop data file " + f25(2) +
                  " cannot be used: it gives its deflections in \"furlong\" (DeflectionUnits in [Units]), a unit the "
                  "program cannot read deflections in; it reads mils, microns, millimeters and inches");
    EXPECT_TRUE(shown("cmdPlot"));  // the first file's analysis stays
    // Only the sensor records are compared, so a change to the remembered folder does not count.
    EXPECT_TRUE(state->SensorData == good.SensorData);
}

}  // namespace
