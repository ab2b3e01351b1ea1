// One reference trial's FWD data step with the real converter program built in this tree:
// a hand-written F25 file of 2 load levels of 3 drops and 3 sensors is converted, read and
// fitted, the page shows sensor 1's fit and offers Next.
#include "calibdata/Lifecycle.h"
#include "fwddata/qt/frmGetFWDData.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "tests/fwddata/ShownFit.h"
#include "tests/support/TempDir.h"
#include "tests/shell/PageFixture.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace fwddata;

namespace fs = std::filesystem;

namespace {

// The program's own process service, taken before the fakes replace it.
std::shared_ptr<plat::ProcessService> realProcess() {
    plat::resetSeams();
    return plat::seams().process;
}

class VelkornBrowseTest : public testing::Test {
protected:
    std::shared_ptr<plat::ProcessService> process = realProcess();
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    skmtest::TempDir velkornHome;
    skmtest::TempDir fwdFolder;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    shell::Clone clone;
    skmtest::RecordingPages fakes;
    shell::ShellContext ctx{*state, clone, fakes.pages, nullptr};
    shell::PageHost host;
    frmGetFWDData* page = nullptr;

    void SetUp() override {
        plat::seams().process = process;
        ::setenv("VELKORN_HOME", velkornHome.path().c_str(), 1);
        calibdata::lifecycle::SetExecutableFolder(fs::path(SKM_BINARY_DIR) / "bin");
        fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "fwddata" / "Trial1.F25", fwdFolder.path() / "Trial1.F25");

        calibdata::CalibState& s = *state;
        s.ProgramFolder = dir.path();
        s.InterimFileName = "InterimCal20240315.DDX";
        s.InterimBaseName = "InterimCal20240315";
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.Manufacturer = calibdata::ManufacturerCode::Dynatest;
        s.NumberOfDeflectionSensors = 3;
        s.NumberLoadLevels = 2;
        s.NumberDropsPerLoadLevel = 3;
        s.TotalDrops = 6;
        // Sensor 1 of the file reads 100, 102, 98, 200, 204, 196 microns: the reference is 2 % more.
        const double sensor1[] = {100, 102, 98, 200, 204, 196};
        for (int i = 0; i < 6; ++i) s.RefPeaks(i) = sensor1[i] * 1.02;

        page = new frmGetFWDData(ctx);
        fakes.pages.fwdData = page;
        host.resize(1000, 700);
        host.addPage(page);
        host.show();
    }
    void TearDown() override {
        calibdata::lifecycle::SetExecutableFolder({});
        ::unsetenv("VELKORN_HOME");
    }
};

TEST_F(VelkornBrowseTest, BrowseShowsTheFitOfSensorOneAndOffersNext) {
    page->Start();
    seams.files.openAnswers.push_back((fwdFolder.path() / "Trial1.F25").string());
    QTest::mouseClick(page->findChild<QPushButton*>("cmdBrowse"), Qt::LeftButton);
    for (const auto& asked : seams.box.asked) ADD_FAILURE() << asked.text;
    // The conversion lies aside until the trial is taken.
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20240315" / "Trial1cvt.DDX"));
    EXPECT_EQ(skmtest::shownFit(page), (std::vector<std::string>{"1", "S1", "1.010", "1.0200", "1.030", "0.0000"}));
    EXPECT_FALSE(page->findChild<QPushButton*>("cmdGraph")->isHidden());
    EXPECT_EQ(state->SensorData(2).RefTrial(0).DropData(5), 118);
    page->AcceptTrial();
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20240315" / "Trial1cvt.DDX"));
    EXPECT_TRUE(fs::exists(dir.path() / "InterimCal20240315" / "Trial1.F25"));
}

// A decimal comma in a drop record ("1,705,5,...": the load 705.5) is refused by the converter
// program, naming the record's line; the page shows that reason as its one message, nothing
// of the file is counted and no fit is offered.
TEST_F(VelkornBrowseTest, ADropRecordWithADecimalCommaIsRefusedWithTheConvertersReason) {
    std::string text = plat::readFileBytes(fwdFolder.path() / "Trial1.F25");
    text.replace(text.find("1,705,102,"), 10, "1,705,5,102,");
    std::ofstream(fwdFolder.path() / "Comma.F25", std::ios::binary | std::ios::trunc) << text;
    page->Start();
    const double before = state->SensorData(0).RefTrial(0).DropData(1);
    seams.files.openAnswers.push_back((fwdFolder.path() / "Comma.F25").string());
    QTest::mouseClick(page->findChild<QPushButton*>("cmdBrowse"), Qt::LeftButton);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    // The converter's line names the file chosen, not the copy it was given.
    const std::string chosen = (fwdFolder.path() / "Comma.F25").string();
    EXPECT_EQ(seams.box.asked[0].text,
              "The FWD file " + chosen + " could not be converted:\r\nVelkorn: " + chosen +
                  ": line 14: the drop record \"1,705,5,102,81,61\" holds 5 items after its record number where the "
                  "file's other drop records hold 4 (the load and the deflections of its 3 sensors); a decimal comma "
                  "or an item too many or too few would give a sensor another one's deflection");
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20240315" / "Commacvt.DDX"));
    EXPECT_EQ(state->SensorData(0).RefTrial(0).DropData(1), before);
    EXPECT_TRUE(page->findChild<QPushButton*>("cmdGraph")->isHidden());
}

}  // namespace
