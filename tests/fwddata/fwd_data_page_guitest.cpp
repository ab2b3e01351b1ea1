// The FWD data page: its controls, the start of the step (fresh, resumed, after a drop
// review, refused), Browse through a scripted converter (the shown fit, sensor navigation,
// the colour limits, a drop count mismatch, failed and declined conversions), Next, and
// accepting and rejecting the trial.
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "fwddata/qt/frmGetFWDData.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "platform/qt/Colors.h"
#include "shell/qt/ctrlHeader.h"
#include "tests/fwddata/ConvertedFile.h"
#include "tests/fwddata/ShownFit.h"
#include "tests/support/AsideCopy.h"
#include "tests/support/PageColours.h"
#include "tests/support/RefTrialPageFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/Children.h"
#include "tests/support/PageChecks.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ShownState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

using namespace fwddata;

namespace fs = std::filesystem;
using skmtest::FileSpec;
using skmtest::Log;
using skmtest::logged;

namespace {

using skmtest::LightGreen;
// The background txtStdError is expected to take when the standard error is judged against the
// stricter limit, the one that applies after Up or Down.
constexpr calibdata::pages::Colour kOrange = 0x80C0FF;

using skmtest::writeBytes;

// Each test starts on a fresh reference trial of 3 deflection sensors, 1 load level and 3 drops in
// English units, with reference peaks 10, 20 and 30. The page is shown, and Browse is served by a
// scripted converter that writes `converted` as its output.
class FWDDataPageTest : public skmtest::RefTrialPageFixture {
protected:
    frmGetFWDData* page = nullptr;
    // Made the executable folder for the test in SetUp and cleared again in TearDown.
    skmtest::TempDir bin;
    // The folder the file dialog answers come from. SetUp writes T1.F25 here; its bytes matter
    // only where a test compares the copies.
    skmtest::TempDir fwdFolder;
    // onRun reads this member each time the converter runs, so a test that changes it after SetUp
    // shapes the next Browse's output.
    FileSpec converted;  // what the scripted converter writes

    void SetUp() override {
        beginRefTrial();
        calibdata::CalibState& s = *state;
        s.EnglishUnits = true;
        s.NumberOfDeflectionSensors = 3;
        s.NumberLoadLevels = 1;
        s.NumberDropsPerLoadLevel = 3;
        s.TotalDrops = 3;
        // Drop i gets reference peak 10·(i+1). The default drops below read 10, 20 and 30 on
        // sensor 1, so sensor 1 fits these peaks exactly.
        for (int i = 0; i < 3; ++i) s.RefPeaks(i) = 10.0 * (i + 1);
        // Set before the page is built; TearDown resets it so the temporary folder does not stay
        // configured.
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        page = new frmGetFWDData(ctx);
        // Registers this page as the fwdData page of the fake page set.
        fakes.pages.fwdData = page;
        showPage(page);

        // The converter writes `converted` as the output of the file it is given.
        converted.drops = {"1, 10, 5, 20", "1, 20, 10, 40", "1, 30, 15, 60"};
        // The first argument holds the input path followed by a comma and more. Cutting at the
        // last comma keeps any comma inside the path; without a comma, rfind gives npos and the
        // whole argument is kept.
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            // Writes `converted` where the page looks for the conversion of that input, so every
            // successful Browse reads the current spec.
            writeBytes(calibdata::OutputFileNameFor(input), skmtest::text(converted));
        };
        // The chosen FWD file; the scripted converter never reads it, so its bytes only matter
        // where a test checks the copy taken with the trial.
        writeBytes(fwdFolder.path() / "T1.F25", "the FWD's file");
    }
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }

    // Looks up a named child of type W; QLineEdit is the default because most checks are on text
    // boxes.
    template <class W = QLineEdit>
    W* child(const char* name) { return skmtest::Child<W>(page, name); }
    QString text(const char* name) { return child(name)->text(); }
    // isHidden reads the widget's own hidden flag, so the answer does not depend on whether the
    // page window itself is visible.
    bool shown(const char* name) { return !page->findChild<QWidget*>(name)->isHidden(); }
    // The interim calibration file that Start, AcceptTrial and rejection write under the fixture's
    // folder.
    fs::path interimFile() const { return dir.path() / "InterimCal20240315.DDX"; }
    // The value of a key in the saved interim calibration ("" when not saved).
    std::string saved(const std::string& key) const {
        // Binary mode keeps the "\r" of each line; trim removes it below.
        std::ifstream in(interimFile(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // Section headers and other lines without '=' are skipped. The split is on the first
            // '=', so a value may itself hold '='.
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string k = line.substr(0, eq), v = line.substr(eq + 1);
            // Removes trailing blanks and '\r' and leading blanks, so "RefTrials = 1\r" yields key
            // "RefTrials" and value "1".
            auto trim = [](std::string& t) {
                while (!t.empty() && (t.back() == ' ' || t.back() == '\r')) t.pop_back();
                while (!t.empty() && t.front() == ' ') t.erase(0, 1);
            };
            trim(k);
            trim(v);
            // The first line whose key matches wins.
            if (k == key) return v;
        }
        // A key saved with an empty value also gives "", so callers cannot tell it apart from a
        // missing file.
        return {};
    }
    // The answer is queued before the click because the click opens the fake dialog, which takes
    // the next queued answer.
    void browse(const std::string& file) {
        seams.files.openAnswers.push_back(file);
        QTest::mouseClick(child<QPushButton>("cmdBrowse"), Qt::LeftButton);
    }
    // Start comes first, as in every test that browses, so the file is taken into a trial the step
    // has opened.
    void startAndBrowse() {
        page->Start();
        browse((fwdFolder.path() / "T1.F25").string());
    }
};

TEST_F(FWDDataPageTest, EveryControlIsNamedAndCaptioned) {
    const std::pair<const char*, const char*> captions[] = {
        {"Label4", "Enter file name which holds the corresponding FWD data:"},
        {"Label6", "PDDX Filename:"},
        {"Label1", "Reference Load Cell Peak Data"},
        {"Label2", "FWD Load Cell Peak Data"},
        {"Label9", "Trial"},
        {"Label11", "# of Sensors"},
        {"Label10", "Sensor Number"},
        {"Label3", "Serial No."},
        {"Label5", "Initial Gain"},
        {"Label7", "Adjustment Factor"},
        {"Label8", "Reference Gain"},
        {"Label13", "Standard Error"},
        {"Label12", "R\u00B2:"},
    };
    // Captions are decoded from UTF-8 so "R²" compares as one character.
    for (const auto& [name, caption] : captions) EXPECT_EQ(child<QLabel>(name)->text(), QString::fromUtf8(caption));
    EXPECT_EQ(child<QPushButton>("cmdBrowse")->text(), "&Browse");
    EXPECT_EQ(child<QPushButton>("cmdGraph")->text(), "&Next");
    EXPECT_EQ(child<QPushButton>("cmdReject")->text(), "&Reject");
    // These lookups are themselves the check that each named box, button and frame exists.
    for (const char* name : {"txtFilename", "txtTrial", "txtNumSensors", "txtSensorNum", "txtSerial", "txtInitialGain",
                             "txtAdjFactor", "txtGain", "txtStdError", "txtR2"})
        child(name);
    for (const char* name : {"cmdUp", "cmdDown"}) child<QPushButton>(name);
    for (const char* name : {"DataDisplay", "FWDData"}) child<QWidget>(name);
    EXPECT_EQ(text("txtStdError"), "");
    // The tooltip holds the quote marks literally.
    EXPECT_EQ(child("txtStdError")->toolTip(), "\"Standard Error should be less than 0.0020.\"");
    // cmdAccept exists on the page but stays hidden.
    EXPECT_FALSE(shown("cmdAccept"));
    EXPECT_EQ(page->header()->PageTitle(), "Get FWD Drop Data");
}

// Excess noise on drop 2 (index 1) must make lblNoise visible after Start.
TEST_F(FWDDataPageTest, StartOpensTheTrialRecordAndSaves) {
    state->DropExcessNoise(1) = true;
    page->Start();
    EXPECT_TRUE(page->isFront());
    // A fresh trial raises the count from 0 to 1 and marks the trial as unaccepted until it is
    // taken.
    EXPECT_EQ(state->RefTrials, 1);
    EXPECT_EQ(state->CurrentProcStep, 43);
    EXPECT_TRUE(state->FlagUnacceptedTrial);
    EXPECT_TRUE(state->FWDDataStepActive);
    EXPECT_TRUE(state->PlotsNotViewed);
    // Each sensor's first trial receives the reference peaks, so drop 3 holds RefPeaks(2) = 30 for
    // all three sensors.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(state->SensorData(k).RefTrial(0).RefDropData(2), 30) << k;
    EXPECT_EQ(text("txtTrial"), "1");
    // For the sensor procedure, Start replaces the load cell captions checked in the first test.
    EXPECT_EQ(child<QLabel>("Label1")->text(), "Integrated Accelerometer Deflection Peak Data");
    EXPECT_EQ(child<QLabel>("Label2")->text(), "FWD Deflection Sensor Peak Data");
    EXPECT_FALSE(shown("cmdGraph"));
    EXPECT_FALSE(shown("cmdReject"));
    // Browse is coloured light cyan as the next thing to do, while Next and Reject stay hidden
    // until a file is fitted.
    EXPECT_EQ(plat::backColor(child<QPushButton>("cmdBrowse")), calibdata::pages::ColourLightCyan);
    // The reference peak of drop 3, shown with two decimals.
    EXPECT_EQ(page->findChild<QLineEdit*>("txtData_2")->text(), "30.00");
    EXPECT_FALSE(page->findChild<QLabel*>("lblNoise")->isHidden());
    // Start saves the interim calibration with the new count and step.
    EXPECT_EQ(saved("RefTrials"), "1");
    EXPECT_EQ(saved("CurrentProcStep"), "43");
}

// In the load cell procedure the trial is counted in LoadCellRefTrials, the step is 53 and the
// peaks go into LoadCell.Trial(0).
TEST_F(FWDDataPageTest, ALoadCellTrialHidesTheSensorBoxesAndMovesTheTrialBox) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    const int trialLeft = child("txtTrial")->x();
    page->Start();
    EXPECT_EQ(state->LoadCellRefTrials, 1);
    EXPECT_EQ(state->CurrentProcStep, 53);
    EXPECT_EQ(state->LoadCell.Trial(0).RefDropData(1), 20);
    EXPECT_EQ(child<QLabel>("Label1")->text(), "Reference Load Cell Peak Data");
    for (const char* name : {"txtNumSensors", "txtSensorNum", "Label11", "Label10", "cmdUp", "cmdDown"})
        EXPECT_FALSE(shown(name)) << name;
    // The trial box must move right, to the position of the hidden sensor number box.
    EXPECT_GT(child("txtTrial")->x(), trialLeft);
    EXPECT_EQ(child("txtTrial")->x(), child("txtSensorNum")->x());
}

// Slot 2 already holds peaks 5, 6 and 7 for sensor 0. Resuming must copy them back into RefPeaks,
// so RefPeaks(1) = 6, and from there to every sensor. The count stays 2 and TotalDrops comes back
// as 3.
TEST_F(FWDDataPageTest, AResumedTrialTakesItsPeaksBackAndReusesItsSlot) {
    state->RefTrials = 2;
    state->FlagUnacceptedTrial = true;
    state->TotalDrops = 0;
    for (int i = 0; i < 3; ++i) state->SensorData(0).RefTrial(1).RefDropData(i) = 5.0 + i;
    page->Start();
    EXPECT_EQ(state->RefTrials, 2);
    EXPECT_EQ(state->TotalDrops, 3);
    EXPECT_EQ(state->RefPeaks(1), 6);
    EXPECT_EQ(state->SensorData(2).RefTrial(1).RefDropData(1), 6);
    EXPECT_EQ(text("txtTrial"), "2");
}

// Coming back from a drop review brings the page forward and clears review mode. PlotsNotViewed is
// set again, but the count stays and nothing is saved.
TEST_F(FWDDataPageTest, AfterADropReviewNothingIsCountedOrSaved) {
    state->DropReviewMode = true;
    state->RefTrials = 1;
    state->PlotsNotViewed = false;
    page->Start();
    EXPECT_TRUE(page->isFront());
    EXPECT_FALSE(state->DropReviewMode);
    EXPECT_TRUE(state->PlotsNotViewed);
    EXPECT_EQ(state->RefTrials, 1);
    EXPECT_FALSE(fs::exists(interimFile()));
}

// Each case goes past one limit. 11 drops × 4 levels = 44 > 41. 6 levels × 5 drops = 30 drops,
// which stays within 41, so only the level limit trips. A resume with FlagUnacceptedTrial needs at
// least one recorded trial.
TEST_F(FWDDataPageTest, ATrialBeyondTheRecordsIsRefused) {
    struct Case {
        const char* name;
        void (*set)(calibdata::CalibState&);
        const char* message;
    };
    const Case cases[] = {
        {"fifth trial", [](calibdata::CalibState& s) { s.RefTrials = 4; },
         "At most 4 trials of a kind are kept: delete a trial on the results page before starting another."},
        {"drops", [](calibdata::CalibState& s) { s.NumberDropsPerLoadLevel = 11; s.NumberLoadLevels = 4; },
         "The trial has 44 drops: at most 41 are kept."},
        {"levels", [](calibdata::CalibState& s) { s.NumberLoadLevels = 6; s.NumberDropsPerLoadLevel = 5; },
         "The trial has 6 load levels: at most 5 are kept."},
        {"sensors", [](calibdata::CalibState& s) { s.NumberOfDeflectionSensors = 13; },
         "The FWD has 13 deflection sensors: at most 12 are kept."},
        {"resumed without a trial", [](calibdata::CalibState& s) { s.FlagUnacceptedTrial = true; },
         "The unaccepted trial cannot be resumed: the calibration records 0 trials of its kind."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state before the case's change, used to restore it for the next case.
        auto fresh = std::make_unique<calibdata::CalibState>(*state);
        c.set(*state);
        // Taken after the change, so the check below shows that Start refused without touching
        // anything.
        const calibdata::CalibState before = *state;
        seams.box.asked.clear();
        page->Start();
        ASSERT_EQ(seams.box.asked.size(), 1u);
        EXPECT_EQ(seams.box.asked[0].text, c.message);
        // A refused Start must not change the state, bring the page forward or save.
        EXPECT_TRUE(*state == before);
        EXPECT_FALSE(page->isFront());
        EXPECT_FALSE(fs::exists(interimFile()));
        *state = *fresh;
    }
}

// An FWD file chosen from a folder whose name, like the file's, holds letters outside
// ASCII is copied, converted and read; the boxes show its name as it is.
TEST_F(FWDDataPageTest, BrowseOfAFileInAFolderWithLettersOutsideAscii) {
    // The manufacturer decides sensor numbering (see the KUAB test); this one numbers from 1.
    state->Manufacturer = calibdata::ManufacturerCode::Dynatest;
    // Both the folder and the file name hold letters outside ASCII, and the path string is passed
    // on unchanged.
    const fs::path folder = fwdFolder.path() / "Prüfung Straße";
    fs::create_directories(folder);
    writeBytes(folder / "Lauf-ä1.F25", "the FWD's file");
    page->Start();
    browse((folder / "Lauf-ä1.F25").string());
    // The message after the check is streamed only when it fails, so asked[0] is read only when a
    // message exists.
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
    ASSERT_EQ(seams.process.calls.size(), 1u);
    // The converter gets a copy made aside in the interim folder under the chosen file's name, not
    // the file in the chosen folder.
    EXPECT_TRUE(skmtest::IsAsideCopyArgument(seams.process.calls[0].args[0], dir.path() / "InterimCal20240315",
                                             "Lauf-ä1.F25", 1));
    // The folder is remembered with a trailing "/".
    EXPECT_EQ(state->LocationOfFWDDataTransfer, folder.string() + "/");
    // The path string is read as UTF-8 to match the box's text.
    EXPECT_EQ(text("txtFilename"), QString::fromUtf8((folder / "Lauf-ä1.F25").string().c_str()));
    EXPECT_EQ(text("txtNumSensors"), "3");
}

TEST_F(FWDDataPageTest, BrowseConvertsReadsFitsAndShowsSensorOne) {
    state->Manufacturer = calibdata::ManufacturerCode::Dynatest;
    // Sensor 1 reads 5, 10 and 15 against references 10, 20 and 30, so its factor is 2. Sensor 3
    // reads 20, 40 and 60, so its factor is 0.5.
    converted.drops = {"1, 5, 10, 20", "1, 10, 20, 40", "1, 15, 30, 60"};
    startAndBrowse();
    // The dialog, the converter and the folder.
    ASSERT_EQ(seams.files.openAsked.size(), 1u);
    // Pairs of label and pattern separated by '|'.
    EXPECT_EQ(seams.files.openAsked[0].filter, "F20 or F25 Files|*.F**|PDDX Files|*.ddx|All Files|*.*");
    ASSERT_EQ(seams.process.calls.size(), 1u);
    const fs::path interim = dir.path() / "InterimCal20240315";
    EXPECT_TRUE(skmtest::IsAsideCopyArgument(seams.process.calls[0].args[0], interim, "T1.F25", 1));
    EXPECT_EQ(state->LocationOfFWDDataTransfer, fwdFolder.path().string() + "/");
    // The chosen folder and the file name are passed on to the setup and plot pages.
    EXPECT_TRUE(logged(fakes.log, "frmSetup.SetFWDDataFolder(" + state->LocationOfFWDDataTransfer + ")"));
    EXPECT_TRUE(logged(fakes.log, "frmRegressionPlot.SetFileNameText(T1.F25)"));
    EXPECT_EQ(text("txtFilename").toStdString(), (fwdFolder.path() / "T1.F25").string());
    // Sensor 1: reference 10, 20, 30 on readings 5, 10, 15.
    EXPECT_EQ(skmtest::shownFit(page), (std::vector<std::string>{"1", "S1", "1.010", "2.0000", "2.020", "0.0000"}));
    EXPECT_EQ(text("txtNumSensors"), "3");
    EXPECT_EQ(text("txtR2"), "1.0000");
    // A standard error of 0 is under the limit, so the box is light green.
    EXPECT_EQ(plat::backColor(child("txtStdError")), LightGreen);
    EXPECT_EQ(state->SensorData(2).RefTrial(0).AdjFactor, 0.5);
    // The data boxes are found recursively because they sit inside the page's frames.
    EXPECT_EQ(page->findChild<QLineEdit*>("txtData_2", Qt::FindChildrenRecursively)->text(), "30.00");
    EXPECT_TRUE(shown("cmdGraph"));
    EXPECT_EQ(plat::backColor(child<QPushButton>("cmdGraph")), calibdata::pages::ColourLightCyan);
    EXPECT_TRUE(seams.box.asked.empty());

    // Cleared so the log holds only what Next does.
    fakes.log.clear();
    QTest::mouseClick(child<QPushButton>("cmdGraph"), Qt::LeftButton);
    // The conversion made aside, until the trial is taken.
    const fs::path input = skmtest::ConverterInput(seams.process.calls[0].args[0]);
    const std::string convertedPath = calibdata::OutputFileNameFor(input.string());
    EXPECT_EQ(fakes.log, (Log{"frmRegressionPlot.PlotGraph(" + convertedPath + ", 1, 0.000000)",
                              "frmRegressionPlot.BringToFront"}));
    // Before acceptance, the files under the trial's names do not exist yet.
    EXPECT_FALSE(fs::exists(interim / "T1.F25"));
    EXPECT_FALSE(fs::exists(interim / "T1cvt.DDX"));

    // Taken with the trial: the copy and the conversion under the trial's names, none aside.
    page->AcceptTrial();
    EXPECT_EQ(plat::readFileBytes(interim / "T1.F25"), "the FWD's file");
    EXPECT_EQ(plat::readFileBytes(interim / "T1cvt.DDX"), skmtest::text(converted));
    EXPECT_FALSE(fs::exists(input));
    EXPECT_FALSE(fs::exists(convertedPath));
}

// A Browse killed on the way left files aside: the step's start removes them, and a refused
// Browse after a good one leaves the good one's files to be taken with the trial.
TEST_F(FWDDataPageTest, TheStartRemovesWhatWasLeftAsideAndARefusalKeepsTheGoodFilesPending) {
    // Files with the "~Browse" prefix stand for what a killed Browse leaves behind.
    const fs::path interim = dir.path() / "InterimCal20240315";
    fs::create_directories(interim);
    writeBytes(interim / "~Browse90-T1.F25", "left by a killed Browse");
    writeBytes(interim / "~Browse90-T1cvt.DDX", "left by a killed Browse");
    startAndBrowse();
    EXPECT_FALSE(fs::exists(interim / "~Browse90-T1.F25"));
    EXPECT_FALSE(fs::exists(interim / "~Browse90-T1cvt.DDX"));
    ASSERT_TRUE(shown("cmdGraph"));
    // The good spec, kept to compare with the conversion that is accepted later.
    const FileSpec good = converted;
    // An unknown unit makes the second Browse fail when its file is read, after the conversion.
    converted.units["DeflectionUnits"] = "furlong";
    writeBytes(fwdFolder.path() / "T2.F25", "a file that is refused");
    browse((fwdFolder.path() / "T2.F25").string());
    ASSERT_EQ(seams.box.asked.size(), 1u);
    // Accepting after the refusal must take the first file and its conversion. T2's copy must not
    // reach the trial's names.
    page->AcceptTrial();
    EXPECT_EQ(plat::readFileBytes(interim / "T1.F25"), "the FWD's file");
    EXPECT_EQ(plat::readFileBytes(interim / "T1cvt.DDX"), skmtest::text(good));
    EXPECT_FALSE(fs::exists(interim / "T2.F25"));
    // No file with an aside name may stay in the interim folder.
    for (const auto& entry : fs::directory_iterator(interim))
        EXPECT_FALSE(calibdata::IsAsideName(entry.path().filename().string())) << entry.path();
}

// KUAB numbers its sensors from 0. Down from sensor 0 wraps to the last sensor, 2, and Up from 2
// wraps back to 0. The serial is taken between commas without trimming.
TEST_F(FWDDataPageTest, KUABSensorsAreNumberedFromZero) {
    state->Manufacturer = calibdata::ManufacturerCode::KUAB;
    startAndBrowse();
    EXPECT_EQ(text("txtSensorNum"), "0");
    QTest::mouseClick(child<QPushButton>("cmdDown"), Qt::LeftButton);
    EXPECT_EQ(text("txtSensorNum"), "2");
    EXPECT_EQ(text("txtSerial"), " S3");  // the blank after the comma stays
    QTest::mouseClick(child<QPushButton>("cmdUp"), Qt::LeftButton);
    EXPECT_EQ(text("txtSensorNum"), "0");
    QTest::mouseClick(child<QPushButton>("cmdUp"), Qt::LeftButton);
    EXPECT_EQ(text("txtSensorNum"), "1");
    fakes.log.clear();
    QTest::mouseClick(child<QPushButton>("cmdGraph"), Qt::LeftButton);
    ASSERT_FALSE(fakes.log.empty());
    // The sensor shown as KUAB number 1 is the second sensor, and the plot call is given 2.
    EXPECT_NE(fakes.log[0].find(", 2, "), std::string::npos) << fakes.log[0];  // sensor 2 is plotted
}

// RefPeaks(1) = 20.127 bends the fit just enough to put the error just above 0.0020. The check
// right after Browse still passes it as green. Three Ups cycle the 3 sensors back to sensor 1, and
// the stricter limit colours the same error orange.
TEST_F(FWDDataPageTest, TheColourLimitIsLooserRightAfterBrowse) {
    // Sensor 1's standard error is 0.00203: green after the fit, orange after navigating.
    state->RefPeaks(1) = 20.127;
    converted.drops = {"1, 10, 10, 10", "1, 20, 20, 20", "1, 30, 30, 30"};
    startAndBrowse();
    EXPECT_NEAR(state->SensorData(0).RefTrial(0).StdErr, 0.00203, 0.00001);
    EXPECT_EQ(text("txtSensorNum"), "1");
    EXPECT_EQ(plat::backColor(child("txtStdError")), LightGreen);
    QTest::mouseClick(child<QPushButton>("cmdUp"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("cmdUp"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("cmdUp"), Qt::LeftButton);
    EXPECT_EQ(text("txtSensorNum"), "1");
    EXPECT_EQ(plat::backColor(child("txtStdError")), kOrange);
}

// Before any fit, Up and Down must leave the sensor boxes empty.
TEST_F(FWDDataPageTest, UpAndDownDoNothingBeforeAFit) {
    page->Start();
    QTest::mouseClick(child<QPushButton>("cmdUp"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("cmdDown"), Qt::LeftButton);
    EXPECT_EQ(text("txtSensorNum"), "");
    EXPECT_EQ(text("txtSerial"), "");
}

// Without an earlier file's fit, a file of another drop count leaves only a reject (or
// another file).
TEST_F(FWDDataPageTest, ADropCountMismatchLeavesOnlyReject) {
    page->Start();
    // Two drops against the trial's 3. With no earlier good file, Next stays hidden and Reject is
    // offered.
    converted.drops.pop_back();
    browse((fwdFolder.path() / "T1.F25").string());
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "The number of drops (3) does not match the number of data points (2) in input "
                                       "file " + (fwdFolder.path() / "T1.F25").string() + ".");
    EXPECT_FALSE(shown("cmdGraph"));
    EXPECT_TRUE(shown("cmdReject"));
}

// A good file's fit on the page, then another file that cannot be used: the state and the
// files keep the good file's trial, and so does the page: the good file's name, its numbers
// and tables, Next and the buttons' colours exactly as before; the refusal is one message
// naming the file chosen; Next plots the good file, and Up and Down step through its fit.
TEST_F(FWDDataPageTest, ARefusedFileLeavesTheEarlierFileShown) {
    using Self = std::remove_reference_t<decltype(*this)>;
    struct Case {
        const char* what;
        std::int32_t procedure;
        void (*spoil)(Self&);
        const char* message;  // its start; {bad} stands for the chosen file
    };
    const Case cases[] = {
        {"drop count mismatch", calibdata::ProcedureCode::SensorReference, [](Self& t) { t.converted.drops.pop_back(); },
         "The number of drops (3) does not match the number of data points (2) in input file {bad}."},
        {"no drops", calibdata::ProcedureCode::SensorReference,
         [](Self& t) {
             // No test locations, and no [Test Location 1] section written at all.
             t.converted.locations = "0";
             t.converted.testLocation = false;
         },
         "The FWD data file {bad} did not contain any drop data.\r\nPlease check the data file and try Browse again."},
        {"value not a number", calibdata::ProcedureCode::SensorReference,
         [](Self& t) { t.converted.drops[1] = "1, 20, abc, 40"; }, "The FWD data file {bad} cannot be used: "},
        {"failed conversion", calibdata::ProcedureCode::SensorReference,
         [](Self& t) {
             // Without onRun the converter writes no output, and the scripted result carries the
             // text the message quotes.
             t.seams.process.onRun = nullptr;
             t.seams.process.result = {true, 1, "", false, "line 7: not an F25 record\n"};
         },
         "The FWD file {bad} could not be converted:"},
        {"load cell, drop count mismatch", calibdata::ProcedureCode::LoadCell, [](Self& t) { t.converted.drops.pop_back(); },
         "The number of drops (3) does not match the number of data points (2) in input file {bad}."},
        {"load cell, a load beyond any FWD's", calibdata::ProcedureCode::LoadCell,
         [](Self& t) { t.converted.drops[1] = "1000001, 20, 10, 40"; }, "The FWD file {bad} gives the load of drop 2 as"},
    };
    // The good spec and the converter script, restored after each case.
    const FileSpec good = converted;
    const auto onRun = seams.process.onRun;
    const auto result = seams.process.result;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        // Each case uses its own good and bad file names, so the plotted aside name can be matched
        // to this case's good file.
        const std::string goodFile = (fwdFolder.path() / ("G" + std::to_string(n) + ".F25")).string();
        const std::string bad = (fwdFolder.path() / ("B" + std::to_string(n) + ".F25")).string();
        writeBytes(goodFile, "a good FWD file");
        writeBytes(bad, "another FWD file");
        // Each case runs as a fresh trial; the counters are reset at the end of the loop.
        state->CurrentProcedure = c.procedure;
        page->Start();
        browse(goodFile);
        ASSERT_TRUE(shown("cmdGraph"));
        ASSERT_EQ(text("txtFilename").toStdString(), goodFile);
        // A snapshot of everything the page shows, compared after the refusal.
        const auto before = skmtest::shownState(page);
        const calibdata::CalibState stateBefore = *state;
        seams.box.asked.clear();
        fakes.log.clear();
        c.spoil(*this);
        browse(bad);
        // A refusal must not pass the bad file's name to the plot page.
        for (const std::string& call : fakes.log)  // the plot page keeps the good file's name
            EXPECT_EQ(call.find("SetFileNameText"), std::string::npos) << call;
        // Expects one message, starting as given with {bad} replaced by the bad file's path.
        skmtest::ExpectOneRefusal(seams.box.asked, c.message, bad);
        EXPECT_EQ(skmtest::shownState(page), before);
        // The page after the refusal, as the operator sees it on either screen.
        skmtest::ExpectSeenOnEitherScreen(host, page, {}, QStringLiteral("refused_%1").arg(n));
        // The state holds the good file's trial; only the folder of the FWD's files follows
        // the dialog.
        calibdata::CalibState after = *state;
        // The only change allowed is the remembered folder, which follows the dialog.
        after.LocationOfFWDDataTransfer = stateBefore.LocationOfFWDDataTransfer;
        EXPECT_TRUE(after == stateBefore);
        // Next plots the good file's conversion (made aside until the trial is accepted), and
        // Up and Down show its fit.
        fakes.log.clear();
        QTest::mouseClick(child<QPushButton>("cmdGraph"), Qt::LeftButton);
        const std::string call = "frmRegressionPlot.PlotGraph(";
        ASSERT_FALSE(fakes.log.empty());
        ASSERT_EQ(fakes.log[0].substr(0, call.size()), call) << fakes.log[0];
        // The plotted path runs from after "PlotGraph(" up to the first ", ".
        const std::filesystem::path plotted = fakes.log[0].substr(call.size(), fakes.log[0].find(", ") - call.size());
        // The aside conversion's name must end in "-G<n>cvt.ddx", compared without regard to case.
        const std::string end = "-G" + std::to_string(n) + "cvt.ddx";
        const std::string plottedName = plotted.filename().string();
        EXPECT_EQ(plotted.parent_path(), dir.path() / "InterimCal20240315") << plotted;
        EXPECT_TRUE(calibdata::IsAsideName(plottedName)) << plotted;
        EXPECT_TRUE(plottedName.size() > end.size() &&
                    plat::equalsNoCase(std::string_view(plottedName).substr(plottedName.size() - end.size()), end))
            << plotted;
        // Only the sensor procedure has Up and Down; from sensor 1, Up shows 2.
        if (c.procedure == calibdata::ProcedureCode::SensorReference) {
            QTest::mouseClick(child<QPushButton>("cmdUp"), Qt::LeftButton);
            EXPECT_EQ(text("txtSensorNum"), "2");
        }
        // Restores the spec and the script and clears the counters, so the next case's Start opens
        // a new first trial.
        converted = good;
        seams.process.onRun = onRun;
        seams.process.result = result;
        state->RefTrials = 0;
        state->LoadCellRefTrials = 0;
        state->FlagUnacceptedTrial = false;
    }
}

TEST_F(FWDDataPageTest, AFailedConversionIsShownAndNothingIsRead) {
    startAndBrowse();
    ASSERT_TRUE(shown("cmdGraph"));
    // Sensor 1's first reading from the good conversion, 10, which the failed one must not
    // replace.
    const double before = state->SensorData(0).RefTrial(0).DropData(0);
    seams.process.onRun = nullptr;
    seams.process.result = {true, 1, "", false, "T1.F25: line 7: not an F25 record\n"};
    browse((fwdFolder.path() / "T1.F25").string());
    ASSERT_EQ(seams.box.asked.size(), 1u);
    // The converter's output follows "could not be converted:" on a new line, without its final
    // newline.
    EXPECT_EQ(seams.box.asked[0].text, "The FWD file " + (fwdFolder.path() / "T1.F25").string() +
                                           " could not be converted:\r\nT1.F25: line 7: not an F25 record");
    // The earlier conversion and its fit stay, so Next remains.
    EXPECT_TRUE(shown("cmdGraph"));  // the earlier conversion of the file stays, and its fit
    EXPECT_EQ(state->SensorData(0).RefTrial(0).DropData(0), before);
}

// The message names the file the operator chose, not the program's copy or its conversion.
TEST_F(FWDDataPageTest, AConvertedFileThatCannotBeUsedIsNamed) {
    // Drop 2's third item, sensor 2, is "abc". The message quotes it with the blank that followed
    // the comma.
    converted.drops[1] = "1, 20, abc, 40";
    startAndBrowse();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    const std::string path = (fwdFolder.path() / "T1.F25").string();
    EXPECT_EQ(seams.box.asked[0].text, "The FWD data file " + path +
                                           " cannot be used: the deflection of sensor 2 in DropData_2 is not a "
                                           "number: \" abc\"");
    EXPECT_FALSE(shown("cmdGraph"));
    // Nothing was read, so the first reading keeps its initial 0.
    EXPECT_EQ(state->SensorData(0).RefTrial(0).DropData(0), 0);
}

// An FWD file whose last drop line was cut (the converter leaves the rest of its items
// empty) is refused with one message naming the chosen file, the drop and the item: nothing
// is read, saved or written, Next stays hidden, and Browse takes the complete file.
TEST_F(FWDDataPageTest, ACutFileIsRefusedAndTheCompleteFileCanBeChosen) {
    // The interim folder's files and their bytes.
    auto folder = [this] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir.path() / "InterimCal20240315")) {
            std::ifstream in(e.path(), std::ios::binary);
            files[e.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    };
    page->Start();
    // Removes what Start saved, so any save by the refused Browse would show up.
    fs::remove(interimFile());
    const calibdata::CalibState started = *state;
    const std::map<std::string, std::string> before = folder();
    // Drop 3 keeps its load and sensor 1 but leaves sensors 2 and 3 empty. The message names
    // sensor 2, the first missing item.
    converted.drops[2] = "1, 30, , ";
    browse((fwdFolder.path() / "T1.F25").string());
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "The FWD file " + (fwdFolder.path() / "T1.F25").string() +
                                           " has no sensor 2 deflection value for drop 3. The trial is not counted; "
                                           "choose a complete file.");
    EXPECT_FALSE(shown("cmdGraph"));
    EXPECT_FALSE(shown("cmdReject"));
    EXPECT_EQ(text("txtNumSensors"), "");
    // Nothing but the folder the file was chosen from is kept, nothing saved or written.
    calibdata::CalibState after = *state;
    after.LocationOfFWDDataTransfer = started.LocationOfFWDDataTransfer;
    after.FWDDataFileExtension = started.FWDDataFileExtension;
    after.ConverterFileTypeCode = started.ConverterFileTypeCode;
    after.FWDFileFilter = started.FWDFileFilter;
    EXPECT_TRUE(after == started);
    EXPECT_FALSE(fs::exists(interimFile()));
    EXPECT_EQ(folder(), before);  // neither the copy nor its conversion stays

    // An explicit 0 must be read as a value, unlike an empty item.
    converted.drops[2] = "1, 30, 0, 60";  // complete, with a real 0
    browse((fwdFolder.path() / "T1.F25").string());
    // Still one message in total: the refused file left no output, so no replace question is
    // asked.
    EXPECT_EQ(seams.box.asked.size(), 1u);  // no earlier output to replace
    EXPECT_TRUE(shown("cmdGraph"));
    EXPECT_EQ(state->SensorData(1).RefTrial(0).DropData(2), 0);
    EXPECT_EQ(state->RefTrials, 1);
}

// A file the converter or the reading refuses, on the sensor and the load cell page, leaves
// neither its copy nor a converted file in the interim folder (so none reaches the
// calibration's archive), and the one message names the file the operator chose.
TEST_F(FWDDataPageTest, ARefusedFileLeavesNoCopyAndNamesTheChosenFile) {
    using Self = std::remove_reference_t<decltype(*this)>;
    struct Case {
        const char* name;
        void (*spoil)(Self&);
        const char* before;  // the message up to the chosen file's path
        const char* after;   // its start after the path
    };
    const Case cases[] = {
        {"refused by the converter",
         [](Self& t) {
             // Sets only the result while onRun stays in place; the message must quote this
             // output.
             t.seams.process.result = {true, 1, "", false, "Reference1_comma.F25: line 4: a record with a decimal comma\n"};
         },
         "The FWD file ", " could not be converted:\r\nReference1_comma.F25: line 4: a record with a decimal comma"},
        {"an unknown unit", [](Self& t) { t.converted.units = {{"DeflectionUnits", "furlong"}, {"LoadUnits", "furlong"}}; },
         "The FWD data file ", " cannot be used: it gives its "},
    };
    const fs::path chosen = fwdFolder.path() / "Reference1_comma.F25";
    writeBytes(chosen, "the FWD's file");
    const fs::path interim = dir.path() / "InterimCal20240315";
    const FileSpec good = converted;
    // Both procedures run each case.
    for (const std::int32_t procedure : {calibdata::ProcedureCode::SensorReference, calibdata::ProcedureCode::LoadCell}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (procedure == calibdata::ProcedureCode::LoadCell ? ", load cell" : ""));
            state->CurrentProcedure = procedure;
            // Each pass starts a new first trial.
            state->RefTrials = state->LoadCellRefTrials = 0;
            state->FlagUnacceptedTrial = false;
            converted = good;
            // Reset to a successful result each pass, because the converter case leaves a failing
            // one.
            seams.process.result = {true, 0, "", false, ""};
            c.spoil(*this);
            seams.box.asked.clear();
            page->Start();
            browse(chosen.string());
            ASSERT_EQ(seams.box.asked.size(), 1u);
            const std::string& message = seams.box.asked[0].text;
            // rfind at position 0 tests whether the message starts with the expected text.
            EXPECT_EQ(message.rfind(c.before + chosen.string() + c.after, 0), 0u) << message;
            // The message must not mention the interim folder, where the copy was made.
            EXPECT_EQ(message.find(interim.string()), std::string::npos) << message;
            EXPECT_FALSE(fs::exists(interim / "Reference1_comma.F25"));
            // Searched without regard to case, so a conversion under any casing of the name is
            // caught.
            EXPECT_FALSE(plat::findNoCase(interim, "Reference1_commacvt.DDX").has_value());
            EXPECT_FALSE(shown("cmdGraph"));
            EXPECT_EQ(text("txtFilename"), "");  // no file was taken in this trial
        }
    }
}

// After a good Browse, a file of the same name from another folder runs into an earlier trial's
// conversion. Answering No must stop before conversion, so the converter still counts one call and
// nothing new is read.
TEST_F(FWDDataPageTest, DecliningTheReplaceReadsNothing) {
    startAndBrowse();
    const double adj = state->SensorData(0).RefTrial(0).AdjFactor;
    converted.drops = {"1, 1, 1, 1", "1, 2, 2, 2", "1, 3, 3, 3"};
    fs::create_directories(fwdFolder.path() / "other");
    writeBytes(fwdFolder.path() / "other" / "T1.F25", "another file");
    // An earlier trial's converted file of that name: the question is asked for it.
    writeBytes(dir.path() / "InterimCal20240315" / "T1cvt.DDX", "an earlier trial's conversion");
    seams.box.answers.push_back(plat::vbNo);
    fakes.log.clear();
    browse((fwdFolder.path() / "other" / "T1.F25").string());
    EXPECT_EQ(seams.process.calls.size(), 1u);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(plat::readFileBytes(dir.path() / "InterimCal20240315" / "T1cvt.DDX"), "an earlier trial's conversion");
    EXPECT_EQ(text("txtFilename").toStdString(), (fwdFolder.path() / "T1.F25").string());
    EXPECT_FALSE(logged(fakes.log, "frmRegressionPlot.SetFileNameText(T1.F25)"));
    EXPECT_EQ(state->SensorData(0).RefTrial(0).AdjFactor, adj);
    // Sensor 1's first reading from the first file, 10, not the 1 of the new spec.
    EXPECT_EQ(state->SensorData(0).RefTrial(0).DropData(0), 10);
    EXPECT_TRUE(shown("cmdGraph"));
}

TEST_F(FWDDataPageTest, ACancelledDialogChangesNothing) {
    page->Start();
    // nullopt stands for a cancelled dialog; nothing is converted and no name is shown.
    seams.files.openAnswers.push_back(std::nullopt);
    QTest::mouseClick(child<QPushButton>("cmdBrowse"), Qt::LeftButton);
    EXPECT_TRUE(seams.process.calls.empty());
    EXPECT_EQ(text("txtFilename"), "");
}

// Procedure 4 is counted in RefTrials and stays at step 43 with the trial still flagged, going on
// to the review page. Procedure 5 is counted in LoadCellRefTrials: its first trial goes back to
// step 52 for another trial, and its second goes to step 53 and the results page.
TEST_F(FWDDataPageTest, AcceptingByProcedureAndTrialCount) {
    struct Case {
        std::int32_t procedure;
        std::int16_t count;
        std::int32_t step;
        bool flag;
        Log log;
    };
    const Case cases[] = {
        {4, 1, 43, true,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmRefReview.BringToFront", "frmRefReview.Start"}},
        {4, 2, 43, true,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmRefReview.BringToFront", "frmRefReview.Start"}},
        {5, 1, 52, false, {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmMainMenu.cmdCalLoadCell_Click"}},
        {5, 2, 53, false,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmResults.BringToFront", "frmResults.SelectLoadCellOption",
          "frmResults.FocusAcceptLoadCell"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.procedure) + "/" + std::to_string(c.count));
        state->CurrentProcedure = c.procedure;
        // Both counters are set one below the case's count, so Start brings the procedure's own
        // counter to it.
        state->RefTrials = state->LoadCellRefTrials = static_cast<std::int16_t>(c.count - 1);
        state->FlagUnacceptedTrial = false;
        page->Start();
        // Removed so the check below proves that AcceptTrial saved.
        fs::remove(interimFile());
        fakes.log.clear();
        // Set so the test shows that accepting clears drop review mode.
        state->DropReviewMode = true;
        page->AcceptTrial();
        EXPECT_EQ(fakes.log, c.log);
        EXPECT_EQ(state->CurrentProcStep, c.step);
        EXPECT_EQ(state->FlagUnacceptedTrial, c.flag);
        EXPECT_FALSE(state->FWDDataStepActive);
        EXPECT_FALSE(state->DropReviewMode);
        EXPECT_EQ(saved("FlagUnacceptedTrial").empty(), false);
    }
}

// The first answer chooses among keep (Cancel), a new trial (Yes) and the main menu (No); a second
// Yes confirms the rejection. Only a confirmed rejection takes the count back from 2 to 1, saves,
// clears the flag and goes on.
TEST_F(FWDDataPageTest, TheRejectDialogue) {
    const std::string first =
        "Do you want to repeat the reference calibration trial?\r\n\r\n"
        "Clicking on YES or NO will cause the trial data to be lost!\r\nOnly this trial's data will be lost.\r\n\r\n"
        "Clicking YES will start a new Reference Calibration.\r\nClicking NO will take you to the Main Menu.";
    const std::string second =
        "Are you sure you want to reject this trial?\r\n\r\nClicking on YES will cause the trial data to be lost!";
    struct Case {
        std::int32_t procedure;
        std::vector<int> answers;
        std::int16_t count;  // after, from 2
        std::int32_t step;   // after, from the step's own
        Log log;
    };
    const Case cases[] = {
        {4, {plat::vbCancel}, 2, 43, {}},
        {4, {plat::vbYes, plat::vbNo}, 2, 43, {}},
        {4, {plat::vbNo, plat::vbYes}, 1, 43, {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmMainMenu.BringToFront"}},
        {4, {plat::vbYes, plat::vbYes}, 1, 42,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmMainMenu.cmdRefCalDefAccel_Click"}},
        {5, {plat::vbYes, plat::vbYes}, 1, 52,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmMainMenu.cmdCalLoadCell_Click"}},
        {5, {plat::vbNo, plat::vbNo}, 2, 53, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answers) + " in " + std::to_string(c.procedure));
        state->CurrentProcedure = c.procedure;
        // Both counters start at 1, so Start makes the current procedure's count 2.
        state->RefTrials = state->LoadCellRefTrials = 1;
        state->FlagUnacceptedTrial = false;
        page->Start();
        fs::remove(interimFile());
        // Set so the test can show that only the reject to the main menu clears the procedure
        // name.
        clone.SetProcedureName("Procedure");
        fakes.log.clear();
        seams.box.asked.clear();
        for (int a : c.answers) seams.box.answers.push_back(a);
        page->cmdReject_Click();
        ASSERT_EQ(seams.box.asked.size(), c.answers.size());
        EXPECT_EQ(seams.box.asked[0].text, first);
        EXPECT_EQ(seams.box.asked[0].title, "Rejected Reference Calibration");
        EXPECT_EQ(seams.box.asked[0].buttons, plat::vbYesNoCancel);
        EXPECT_EQ(seams.box.asked[0].defaultButton, plat::vbDefaultButton3);
        EXPECT_EQ(seams.box.asked[0].icon, plat::vbExclamation);
        if (c.answers.size() > 1) {
            EXPECT_EQ(seams.box.asked[1].text, second);
            EXPECT_EQ(seams.box.asked[1].buttons, plat::vbYesNo);
            EXPECT_EQ(seams.box.asked[1].defaultButton, plat::vbDefaultButton2);
        }
        const std::int16_t count = c.procedure == 5 ? state->LoadCellRefTrials : state->RefTrials;
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(state->CurrentProcStep, c.step);
        EXPECT_EQ(fakes.log, c.log);
        // A trial counts as rejected only when the count fell back to 1.
        const bool rejected = c.count == 1;
        EXPECT_EQ(state->FlagUnacceptedTrial, !rejected);
        EXPECT_EQ(fs::exists(interimFile()), rejected);
        const bool toMenu = c.answers == std::vector<int>{plat::vbNo, plat::vbYes};
        EXPECT_EQ(clone.GetProcedureName(), toMenu ? "" : "Procedure");
    }
}

// For the load cell procedure, activation sets the title and procedure name and passes help
// context 12 to the plot and review pages.
TEST_F(FWDDataPageTest, ActivationSetsTitlesAndHelpContexts) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    page->bringToFront();
    EXPECT_EQ(page->header()->PageTitle(), "Get FWD Load Cell Drop Data");
    EXPECT_EQ(clone.GetProcedureName(), "FWD Load Cell Calibration");
    EXPECT_EQ(page->property("HelpContextID").toInt(), 12);
    EXPECT_TRUE(logged(fakes.log, "frmRegressionPlot.SetHelpContextID(12)"));
    EXPECT_TRUE(logged(fakes.log, "frmRefReview.SetHelpContextID(12)"));
}

// A metric calibration whose FWD wrote its trial in mils: the page shows the FWD's readings in
// microns and the adjustment factor against the reference in microns; a file in a unit the
// program does not know is refused with one message naming the file and the unit.
TEST_F(FWDDataPageTest, AMilsFileInAMetricCalibrationIsReadInMicrons) {
    state->EnglishUnits = false;
    // 254, 508 and 762 microns are 10, 20 and 30 mils at 25.4 microns per mil.
    for (int i = 0; i < 3; ++i) state->RefPeaks(i) = 254.0 * (i + 1);  // 10, 20 and 30 mils
    converted.units = {{"DeflectionUnits", "furlong"}, {"LoadUnits", "pound-force"}};
    startAndBrowse();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "The FWD data file " + (fwdFolder.path() / "T1.F25").string() +
                                           " cannot be used: it gives its deflections in \"furlong\" (DeflectionUnits "
                                           "in [Units]), a unit the program cannot read deflections in; it reads "
                                           "mils, microns, millimeters and inches");
    EXPECT_FALSE(shown("cmdGraph"));
    EXPECT_EQ(state->SensorData(0).RefTrial(0).DropData(0), 0);

    converted.units = {{"DeflectionUnits", "mil"}, {"LoadUnits", "pound-force"}};
    browse((fwdFolder.path() / "T1.F25").string());
    // The refused file left no output, so no replace question is added.
    EXPECT_EQ(seams.box.asked.size(), 1u);  // the refused file left no output to replace
    EXPECT_TRUE(shown("cmdGraph"));
    // 30 mils × 25.4 = 762 microns, so sensor 1's reading of drop 3 equals its reference and the
    // factor is 1.
    EXPECT_EQ(state->SensorData(0).RefTrial(0).DropData(2), 762);
    EXPECT_EQ(text("txtAdjFactor"), "1.0000");
}

}  // namespace
