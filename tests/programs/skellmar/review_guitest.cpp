// A calibration this program saved, reviewed in the running program as an operator does it:
// the calibration made (its setup and its first sensor trial, saved at the FWD data step), then
// a program without a board, on another data folder, given its center configuration from the
// start page: the review brings back the calibration's load levels, drops, units and identity,
// and the replay of its first trial reads every stored drop file and asks for no other.
#include "acquisition/qt/AcquisitionWindows.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "drops/qt/frmOrvane_Accel.h"
#include "drops/qt/frmOrvane_AccelDrop.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "setup/qt/frmPrerequisites.h"
#include "shell/InterimList.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/drops/DropFixtures.h"
#include "tests/programs/skellmar/ProgramFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 3;
constexpr int kDropsPerLevel = 5;
constexpr int kDrops = kLevels * kDropsPerLevel;
constexpr const char* kOwner = "Model Roads Agency";
constexpr const char* kFWD = "8002-241";
constexpr const char* kFWDOperator = "J. Driver";

class ReviewRoad : public skmtest::ProgramFixture {
protected:
    skmtest::TempDir sim;         // the numbered simulation files the calibration's drops came from
    skmtest::TempDir reviewData;  // the data folder of the program that reviews it

    calibdata::CalibState& state() { return app->state(); }
    template <class P>
    P* page(const char* name) {
        auto* p = dynamic_cast<P*>(app->master().host()->page(QString::fromLatin1(name)));
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    std::string frontName() { return app->master().host()->frontPage()->objectName().toStdString(); }

    // Each drop a pulse of its own height, so that each stored drop file gives its own peak.
    void writeSimulationFiles() {
        for (int k = 0; k < kDrops; ++k) {
            droptest::Pulse pulse;
            pulse.start = 6000;
            pulse.depth *= 0.6 + 0.05 * k;
            std::string samples;
            for (int i = 0; i <= 15000; ++i) samples += plat::Format(1.0 + pulse.g(i), "0.000000") + "\r\n";
            char name[32];
            std::snprintf(name, sizeof name, "Ref1_%03d.txt", k);
            std::ofstream(sim.path() / name, std::ios::binary) << samples;
        }
    }

    // The calibration as the setup left it: metric, three load levels of five drops, the
    // FWD's owner and FWD folders, its configuration data set as read from the FWD's file.
    void setUpCalibration() {
        calibdata::CalibState& s = state();
        s.InterimBaseName = "InterimCal20050305";
        s.InterimFileName = "InterimCal20050305.DDX";
        fs::create_directories(data.path() / s.InterimBaseName);
        s.SetupDone = true;
        s.SetupPending = false;
        s.EnglishUnits = false;
        s.NumberLoadLevels = kLevels;
        s.NumberDropsPerLoadLevel = kDropsPerLevel;
        s.NumberOfDeflectionSensors = 7;
        s.SensorStand = 0;  // a Dynatest's geophones
        s.Manufacturer = 0;
        s.CalibrationCenter = "Model Calibration Center";
        s.CalibrationCenterOperator = "R. Calibrator";
        s.AccelSensitivity = 0.3;
        skmtest::SetUnitAccelerometerFlippedAt(s, seams.clock.current);
        s.ReferenceLoadCellUnits = "kN";
        s.ReferenceLoadCellSensitivity = 2;
        s.ShuntCalibrationMultiplier = 1;
        const fs::path unit = data.path() / "Calibrations" / kOwner / kFWD;
        fs::create_directories(unit);
        s.DeviceOwner = kOwner;
        s.DeviceDesignationName = kFWD;
        s.DeviceOwnerFolder = unit.parent_path();
        s.DeviceOwnerSNFolder = unit;
        s.OperatorName = kFWDOperator;
        s.DeviceSerialNumber = kFWD;
        s.CalibrationComment(0) = "Stand at 20 C";
        calibdata::PDDXFile& warm = app->pages().setup->pdxFWDWarmUp();
        auto set = [&](const char* section, const char* key, const std::string& value) {
            warm.Sections()[section].Elements()[key].setValue(value);
        };
        // The FWD's own file names the maker, not the FWD: the FWD's name is its folder's.
        set("Device Information", "DeviceDesignationName", "Dynatest FWD");
        set("Device Information", "DeviceSerialNumber", kFWD);
        set("Device Information", "SensorSerialNumbers", "S1, S2, S3, S4, S5, S6, S7");
        set("Operations Information", "OperatorName", kFWDOperator);
        set("Device Configuration", "NumberOfDeflectionSensors", "7");
        set("Device Calibration", "LoadCellCalibrationCenterGain", "1.002");
        set("Device Calibration", "SensorCalibrationCenterGain", "1, 1, 1, 1, 1, 1, 1");
        for (int j = 0; j < 7; ++j) {
            s.SensorData(j).Serial = "S" + std::to_string(j + 1);
            s.SensorData(j).InitialGain = 1;
        }
        s.LoadCell.InitialGain = 1.002;
    }

    // Main menu -> the sensors' checklist ticked -> the trial driver.
    void startSensorTrial() {
        app->pages().mainMenu->cmdRefCalDefAccel_Click();
        ASSERT_EQ(frontName(), "frmPrerequisites");
        auto* pre = page<setup::frmPrerequisites>("frmPrerequisites");
        pre->Check_Click(0, true);
        pre->Check_Click(1, true);
        pre->cmdOK_Click();
        pre->Check_Click(6, true);
        pre->Check_Click(7, true);
        pre->cmdNext_Click();
        ASSERT_EQ(frontName(), "frmOrvane_Accel");
    }

    // What is checked here is what the replay reads, not its pace: the simulator's playback
    // timer ticks at every turn of the loop instead of every 5 ms, so that the replay of many
    // blocks waits on no clock.
    void playBackAtEveryTurn() {
        int windows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<acq::SimulatorWindow*>(w)) {
                window->timer1()->setInterval(0);
                ++windows;
            }
        EXPECT_GT(windows, 0) << "no simulator window";
    }
    // Next on the trial driver and Accept on the drop page, for as long as the driver offers
    // a drop; the peaks of the drops taken.
    std::vector<double> takeDrops() {
        playBackAtEveryTurn();
        auto* driver = page<drops::frmOrvane_Accel>("frmOrvane_Accel");
        auto* drop = page<drops::frmOrvane_AccelDrop>("frmOrvane_AccelDrop");
        std::vector<double> peaks;
        for (int k = 0; k <= kDrops + 6; ++k) {
            driver->cmdNext_Click();
            if (frontName() != "frmOrvane_AccelDrop") break;
            drop->cmdAccept_Click();
            peaks.push_back(state().RefPeaks(static_cast<long long>(peaks.size())));
        }
        return peaks;
    }
};

TEST_F(ReviewRoad, ACalibrationThisProgramSavedIsReviewedAsItWasMadeAndReplaysItsOwnDrops) {
    // The calibration, and its first sensor trial up to the FWD data step, which saves it.
    startProgram();
    app->master().show();
    setUpCalibration();
    writeSimulationFiles();
    app->pages().setup->SetSimDataLocation(sim.path().string());
    startSensorTrial();
    const std::vector<double> made = takeDrops();
    ASSERT_EQ(made.size(), std::size_t(kDrops));
    ASSERT_EQ(frontName(), "frmGetFWDData");
    const fs::path stored = data.path() / state().InterimBaseName;
    ASSERT_TRUE(fs::exists(stored / "InterimCal.DDX"));
    for (int level = 1; level <= kLevels; ++level)
        for (int d = 1; d <= kDropsPerLevel; ++d)
            ASSERT_TRUE(fs::exists(stored / ("Reference1-H" + std::to_string(level) + "D" + std::to_string(d) + ".txt")));
    // The program writes its own version, a major version of 1.
    EXPECT_EQ(plat::IniFile::load(stored / "InterimCal.DDX").get("FWD Calibration Center", "VersionNumber").rfind(
                  "Version 1.", 0),
              0u);
    // The center configuration kept with the calibration.
    calibdata::WritePDDXHeader(state(), stored / std::string(calibdata::centercfg::kFileName));
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked.front().text;
    app.reset();

    // The review, by a program without a board on another data folder, from the start page.
    app = std::make_unique<skellmar::SkellmarApp>(reviewData.path());
    app->master().show();
    QApplication::processEvents();
    ASSERT_TRUE(state().ReviewMode);
    seams.box.asked.clear();
    seams.box.answers = {plat::vbOK};  // message 100: go on with the review
    seams.files.openAnswers = {(stored / std::string(calibdata::centercfg::kFileName)).string()};
    click("frmAbout", "cmdStartNewCal");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].title, "Select the OrvaneCenterConfig.ini File to Be Used in the Review (100)");
    const calibdata::CalibState& s = state();
    EXPECT_TRUE(s.InterimCalRestored);
    EXPECT_FALSE(s.SetupPending);
    EXPECT_EQ(s.NumberLoadLevels, kLevels);
    EXPECT_EQ(s.NumberDropsPerLoadLevel, kDropsPerLevel);
    EXPECT_FALSE(s.EnglishUnits);
    EXPECT_EQ(s.SensorStand, 0);
    EXPECT_EQ(s.Manufacturer, 0);
    EXPECT_EQ(s.CalibrationComment(0), "Stand at 20 C");
    EXPECT_EQ(control<QComboBox>("frmSetup", "cboNumHeights")->currentText().toStdString(), "3");
    EXPECT_EQ(control<QComboBox>("frmSetup", "cboNumDrops")->currentText().toStdString(), "5");
    EXPECT_TRUE(control<QRadioButton>("frmSetup", "optMetric")->isChecked());
    // The identity as the results summary shows it.
    app->pages().results->optSummary_Click();
    EXPECT_EQ(control<QLineEdit>("frmResults", "txtFWDOwner")->text().toStdString(), kOwner);
    EXPECT_EQ(control<QLineEdit>("frmResults", "txtFWDUnit")->text().toStdString(), kFWD);
    EXPECT_EQ(control<QLineEdit>("frmResults", "txtFWDOperator")->text().toStdString(), kFWDOperator);
    EXPECT_EQ(s.CalibrationCenterOperator, "R. Calibrator");
    // Results & Certification on the main menu: the headers name the view the results page
    // shows, here the summary the operator chooses.
    app->pages().mainMenu->BringToFront();
    control<QRadioButton>("frmResults", "optSummary")->setChecked(true);
    click("frmMainMenu", "cmdFWDDoc");
    ASSERT_EQ(frontName(), "frmResults");
    EXPECT_EQ(control<QLabel>("frmResults", "lblProcedureName")->text().toStdString(), "FWD Calibration Summary");

    // The replay of the first trial: every stored drop file, in order, and no other.
    seams.box.asked.clear();
    startSensorTrial();
    const std::vector<double> replayed = takeDrops();
    for (const plat::MessageBoxRequest& box : seams.box.asked) ADD_FAILURE() << "asked: " << box.text;
    ASSERT_EQ(replayed.size(), made.size());
    for (std::size_t k = 0; k < made.size(); ++k) EXPECT_NEAR(replayed[k], made[k], 1e-6 * made[k]) << "drop " << k;
    EXPECT_EQ(frontName(), "frmGetFWDData");

    // The review worked under names of its own, no interim calibration's; the program is
    // killed there (ended without its quit).
    EXPECT_TRUE(fs::is_regular_file(reviewData.path() / "ReviewCal20050305.DDX"));
    EXPECT_TRUE(fs::is_regular_file(reviewData.path() / "ReviewCal20050305" / "Reference1-H1D1.txt"));
    EXPECT_TRUE(shell::ListInterimFiles(reviewData.path()).empty());
    app.reset();

    // The next start offers nothing of it, and Exit from the start page asks nothing.
    app = std::make_unique<skellmar::SkellmarApp>(reviewData.path());
    QApplication::processEvents();
    EXPECT_FALSE(fs::exists(reviewData.path() / "ReviewCal20050305.DDX"));
    EXPECT_FALSE(fs::exists(reviewData.path() / "ReviewCal20050305"));
    EXPECT_FALSE(state().InterimOpen);
    EXPECT_TRUE(control<QWidget>("frmAbout", "fraInterimCals")->isHidden());

    // A review ended by Exit: nothing is asked and its working files go.
    seams.box.asked.clear();
    seams.box.answers = {plat::vbOK};
    seams.files.openAnswers = {(stored / std::string(calibdata::centercfg::kFileName)).string()};
    click("frmAbout", "cmdStartNewCal");
    ASSERT_TRUE(state().InterimCalRestored);
    ASSERT_EQ(state().InterimFileName, "ReviewCal20050305.DDX");
    startSensorTrial();
    takeDrops();
    ASSERT_TRUE(fs::is_regular_file(reviewData.path() / "ReviewCal20050305.DDX"));
    seams.box.asked.clear();
    app->master().menuItem("ExitSkellmar")->trigger();
    EXPECT_TRUE(app->master().programEnded());
    for (const plat::MessageBoxRequest& box : seams.box.asked) ADD_FAILURE() << "asked: " << box.text;
    EXPECT_FALSE(fs::exists(reviewData.path() / "ReviewCal20050305.DDX"));
    EXPECT_FALSE(fs::exists(reviewData.path() / "ReviewCal20050305"));
}

}  // namespace
