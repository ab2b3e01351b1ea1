// The relative calibration at the center in the running program (review mode): from step
// 44 through two accepted trials to the results page, with a scripted converter.
#include "calibdata/ConverterLink.h"
#include "calibdata/Dispatcher.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/relative/RelativeFile.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class CenterRelativeProgramTest : public skmtest::ProgramFixture {
protected:
    skmtest::TempDir fwd;
    void SetUp() override {
        plat::setAppTitle("Skellmar");
        startProgram();
        QApplication::processEvents();
    }
};

TEST_F(CenterRelativeProgramTest, TwoTrialsFromStep44ToTheResultsPage) {
    calibdata::CalibState& s = app->state();
    double shift = 0;
    seams.process.onRun = skmtest::prepareCenterProgramTrial(s, data.path(), shift);

    ResumeProcedure(s, app->pages(), s.CurrentProcedure);
    for (int trial = 1; trial <= 2; ++trial) {
        ASSERT_EQ(front(), "frmCenterRelative") << trial;
        const std::string file = (fwd.path() / ("Relative" + std::to_string(trial) + ".F25")).string();
        std::ofstream(file) << "FWD file";
        shift = trial;
        click("frmCenterRelative", "cmdRelSteps");
        click("frmCenterRelative", "Command1");
        seams.files.openAnswers.push_back(file);
        click("frmCenterRelative", "cmdBrowse");
        click("frmCenterRelative", "cmdPlot");
        ASSERT_EQ(front(), "frmCenterRelPlot") << trial;
        click("frmCenterRelPlot", "cmdNext");
    }
    EXPECT_EQ(s.RelTrials, 2);
    EXPECT_EQ(front(), "frmResults");
    EXPECT_GT(s.SensorData(0).FinalGain, 0);
    EXPECT_TRUE(fs::exists(data.path() / "InterimCal20050305" / "FWD123 05-03-2005 .RL2"));
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
}

// A trial file chosen from a folder whose name, like the file's, holds letters outside
// ASCII is found, copied, converted and read.
TEST_F(CenterRelativeProgramTest, ATrialFromAFolderWithLettersOutsideAscii) {
    calibdata::CalibState& s = app->state();
    static const double shift = 1;
    seams.process.onRun = skmtest::prepareCenterProgramTrial(s, data.path(), shift);
    ResumeProcedure(s, app->pages(), s.CurrentProcedure);
    ASSERT_EQ(front(), "frmCenterRelative");
    const fs::path folder = fwd.path() / "Prüfung Straße";
    fs::create_directories(folder);
    const fs::path file = folder / "Relativ-ä1.F25";
    std::ofstream(file) << "FWD file";
    click("frmCenterRelative", "cmdRelSteps");
    click("frmCenterRelative", "Command1");
    seams.files.openAnswers.push_back(file.string());
    click("frmCenterRelative", "cmdBrowse");
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
    EXPECT_EQ(s.LocationOfFWDDataTransfer, folder.string() + "/");
    click("frmCenterRelative", "cmdPlot");
    ASSERT_EQ(front(), "frmCenterRelPlot");
    // The copy takes the trial's name in the interim folder once the trial is accepted.
    click("frmCenterRelPlot", "cmdNext");
    EXPECT_EQ(s.RelTrials, 1);
    EXPECT_TRUE(fs::exists(data.path() / "InterimCal20050305" / "Relativ-ä1.F25"));
}

}  // namespace
