// The field relative calibrations in the running program (review mode, no calibration
// open): from the start page's button through scripted trial files, the results page and
// the relative plot page to the main menu, with the reports written beside the data files.
#include "calibdata/ConverterLink.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/relative/FieldTrialFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class FieldRelativeProgramTest : public skmtest::ProgramFixture {
protected:
    skmtest::TempDir fwd;
    std::string converted;
    int files = 0;
    std::string site = "Site.2009";  // the folder of the trial files

    void SetUp() override {
        plat::setAppTitle("Skellmar");
        startProgram();
        QApplication::processEvents();
        seams.clock.current = {2009, 3, 3, 10, 0, 0};
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            std::ofstream(calibdata::OutputFileNameFor(input), std::ios::binary) << converted;
        };
    }
    // A button or option of a page, pressed where the mouse presses it; it must be shown.
    void click(const char* pageName, const char* name) {
        auto* b = control(pageName, name);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisibleTo(page(pageName))) << pageName << "." << name;
        if (qobject_cast<QRadioButton*>(b))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        else
            QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    void chooseFromList(const char* name, int index) {
        auto* combo = control<QComboBox>("frmRelative", name);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
    }
    void browse(double sensor1Shift = 0) {
        converted = skmtest::fieldTrialText(7, skmtest::fieldDrops(7, [sensor1Shift](int j, int p, int s, int k) {
            return skmtest::sevenSensorEffect(j, p, s, k) + (j == 1 ? sensor1Shift : 0.0);
        }));
        const fs::path raw = fwd.path() / (site / fs::path("M0309-" + std::to_string(++files) + ".F25"));
        fs::create_directories(raw.parent_path());
        std::ofstream(raw) << "raw FWD file";
        seams.files.openAnswers.push_back(raw.string());
        click("frmRelative", "cmdBrowse");
    }
    // View the plot and accept the trial on the plot page.
    void acceptOnThePlot() {
        ASSERT_EQ(front(), "frmRelResults");
        click("frmRelResults", "cmdShowPlot");
        ASSERT_EQ(front(), "frmCenterRelPlot");
        click("frmCenterRelPlot", "cmdNext");
    }
};

TEST_F(FieldRelativeProgramTest, MonthlyCalibrationFromTheStartPage) {
    calibdata::CalibState& s = app->state();
    ASSERT_TRUE(s.InterimBaseName.empty());
    click("frmAbout", "cmdRelativeCal");
    ASSERT_EQ(front(), "frmRelative");
    click("frmRelative", "optMonthlyRelative");
    chooseFromList("cboFWDMfgR", 0);
    chooseFromList("cboNumSensorsR", 1);
    browse();
    acceptOnThePlot();
    EXPECT_EQ(s.RelTrials, 1);
    ASSERT_EQ(front(), "frmRelative");  // sensors outside the tolerance: a second trial
    browse();
    acceptOnThePlot();
    EXPECT_EQ(s.RelTrials, 2);
    EXPECT_EQ(s.CurrentProcStep, 69);
    EXPECT_EQ(front(), "frmMainMenu");
    const fs::path folder = fwd.path() / "Site.2009";
    EXPECT_TRUE(fs::exists(folder / "M0309-1_03-Mar-2009.MC1"));
    EXPECT_TRUE(fs::exists(folder / "M0309-2_03-Mar-2009.MC2"));
    EXPECT_TRUE(fs::exists(folder / "M0309-2_03-Mar-2009.MFG"));
    ASSERT_FALSE(seams.box.asked.empty());
    EXPECT_EQ(seams.box.asked.back().title, "Update Gain Factors in FWD (171)");
    // Nothing of the field calibration went into the program's data folder.
    for (const auto& e : fs::directory_iterator(data.path()))
        EXPECT_EQ(e.path().filename().string().find("M0309"), std::string::npos) << e.path();
}

TEST_F(FieldRelativeProgramTest, SensorReplacementFromTheStartPage) {
    calibdata::CalibState& s = app->state();
    click("frmAbout", "cmdRelativeCal");
    click("frmRelative", "optMonthlyReplace");
    chooseFromList("cboFWDMfgR", 0);
    chooseFromList("cboNumSensorsR", 1);
    browse();
    auto* serials = control<QTableWidget>("frmRelative", "grdSerialNum");
    ASSERT_NE(serials, nullptr);
    ASSERT_EQ(serials->rowCount(), 8);
    QTest::mouseClick(serials->viewport(), Qt::LeftButton, {}, serials->visualItemRect(serials->item(3, 0)).center());
    QApplication::processEvents();
    click("frmRelative", "cmdNext");
    acceptOnThePlot();
    ASSERT_EQ(front(), "frmRelative");
    browse();
    acceptOnThePlot();
    EXPECT_EQ(s.RelTrials, 2);
    EXPECT_EQ(s.CurrentProcStep, 79);
    EXPECT_EQ(front(), "frmMainMenu");
    const fs::path folder = fwd.path() / "Site.2009";
    EXPECT_TRUE(fs::exists(folder / "M0309-1_03-Mar-2009.SC1"));
    EXPECT_TRUE(fs::exists(folder / "M0309-2_03-Mar-2009.SC2"));
    EXPECT_TRUE(fs::exists(folder / "M0309-2_03-Mar-2009.SFG"));
    EXPECT_EQ(seams.box.asked.back().title, "Gain Factor for Replacement Sensor (173)");
    EXPECT_GT(s.SensorData(2).FinalGain, 0);
}

// Trial files in a folder whose name holds letters outside ASCII are read, and the reports
// are written beside them.
TEST_F(FieldRelativeProgramTest, TrialsFromAFolderWithLettersOutsideAscii) {
    site = "Stätte Prüfung.2009";
    click("frmAbout", "cmdRelativeCal");
    click("frmRelative", "optMonthlyRelative");
    chooseFromList("cboFWDMfgR", 0);
    chooseFromList("cboNumSensorsR", 1);
    browse();
    const fs::path folder = fwd.path() / site;
    EXPECT_EQ(control<QLineEdit>("frmRelative", "txtFilename")->text(),
              QString::fromUtf8((folder / "M0309-1.F25").string().c_str()));
    acceptOnThePlot();
    EXPECT_EQ(app->state().RelTrials, 1);
    EXPECT_TRUE(fs::exists(folder / "M0309-1_03-Mar-2009.MC1"));
}

}  // namespace
