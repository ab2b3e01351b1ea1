// A sensor reference calibration in review mode, from the FWD data step of its first trial
// to an accepted pair: the real FWD data, plot and review pages, a scripted converter, and
// recording fakes for the main menu (which starts the next trial's FWD data step, as the
// trial driver does after its drops) and the results page.
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "fwddata/qt/frmGetFWDData.h"
#include "fwddata/qt/frmRefReview.h"
#include "fwddata/qt/frmRegressionPlot.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/fwddata/ConvertedFile.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/Children.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace fwddata;

namespace fs = std::filesystem;
using skmtest::Log;
using skmtest::logged;

namespace {

using skmtest::writeBytes;

class ReferenceReviewFlowTest : public skmtest::PageFixture {
protected:
    frmGetFWDData* fwd = nullptr;
    frmRegressionPlot* plot = nullptr;
    frmRefReview* review = nullptr;
    skmtest::TempDir bin;
    skmtest::TempDir fwdFolder;
    skmtest::FileSpec converted;

    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.ProgramFolder = dir.path();
        s.InterimFileName = "InterimCal20240315.DDX";
        s.InterimBaseName = "InterimCal20240315";
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.CurrentProcStep = calibdata::StepCode::SensorRefDrops;
        s.Manufacturer = calibdata::ManufacturerCode::Dynatest;
        s.EnglishUnits = true;
        s.DeviceSerialNumber = "8002-123";
        s.NumberOfDeflectionSensors = 3;
        s.NumberLoadLevels = 1;
        s.NumberDropsPerLoadLevel = 3;
        s.TotalDrops = 3;
        peaks();
        seams.clock.current = {2024, 3, 15, 14, 5, 0};
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        fs::create_directories(dir.path() / "InterimCal20240315");

        fwd = new frmGetFWDData(ctx);
        plot = new frmRegressionPlot(ctx);
        review = new frmRefReview(ctx);
        fakes.pages.fwdData = fwd;
        fakes.pages.regressionPlot = plot;
        fakes.pages.refReview = review;
        host.resize(1000, 700);
        for (shell::Page* p : std::initializer_list<shell::Page*>{fwd, plot, review}) host.addPage(p);
        host.show();

        // The converter writes `converted` as the output of the file it is given.
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            writeBytes(calibdata::OutputFileNameFor(input), skmtest::text(converted));
        };
        // The main menu's sensor operation leads, through the drops, to the next trial's
        // FWD data step.
        fakes.on["frmMainMenu.cmdRefCalDefAccel_Click"] = [this](const std::string&) {
            peaks();
            fwd->ClearFileName();
            fwd->Start();
        };
        fakes.log.clear();
    }
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }

    void peaks() {
        for (int i = 0; i < 3; ++i) state->RefPeaks(i) = 10.0 * (i + 1);
    }
    template <class W = QPushButton>
    W* child(shell::Page* page, const char* name) { return skmtest::Child<W>(page, name); }
    void click(shell::Page* page, const char* name) {
        QPushButton* b = child(page, name);
        ASSERT_FALSE(b->isHidden()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // One trial's FWD data step: browse its file, look at every plot, go on to the review.
    void fwdDataStep(const std::string& file, const std::vector<std::string>& drops) {
        ASSERT_TRUE(fwd->isFront());
        writeBytes(fwdFolder.path() / file, "the FWD's file");
        converted.drops = drops;
        seams.files.openAnswers.push_back((fwdFolder.path() / file).string());
        click(fwd, "cmdBrowse");
        click(fwd, "cmdGraph");
        ASSERT_TRUE(plot->isFront());
        EXPECT_TRUE(child(plot, "cmdNext")->isHidden());  // two plots not seen yet
        click(plot, "cmdUpRP");
        EXPECT_EQ(child<QLineEdit>(fwd, "txtSensorNum")->text(), "2");  // the FWD data page follows
        click(plot, "cmdUpRP");
        EXPECT_EQ(child<QLineEdit>(fwd, "txtSensorNum")->text(), "3");
        click(plot, "cmdNext");
        ASSERT_TRUE(review->isFront());
    }
    std::set<std::string> reports() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path() / "InterimCal20240315")) {
            const std::string n = e.path().filename().string();
            if (n.find(".RF") != std::string::npos) names.insert(n);
        }
        return names;
    }
};

TEST_F(ReferenceReviewFlowTest, TwoTrialsPlottedReviewedAndAcceptedAsAPair) {
    fwd->Start();
    fwdDataStep("T1.F25", {"1, 10, 20, 30", "1, 20, 40, 60", "1, 30, 60, 90"});
    EXPECT_EQ(state->RefTrials, 1);
    QTableWidget* grid = review->findChild<QTableWidget*>("grdDefCal");
    EXPECT_EQ(grid->item(2, 4)->text(), "1.0000");  // sensor 1's adjustment factor
    EXPECT_EQ(grid->item(3, 4)->text(), "0.5000");

    // Accepting the first trial writes its reports and leads to the second trial.
    click(review, "cmdAccept");
    EXPECT_EQ(reports(), (std::set<std::string>{"8002-123 15-Mar-2024 S1.RF1", "8002-123 15-Mar-2024  S2.RF1",
                                                 "8002-123 15-Mar-2024  S3.RF1"}));
    EXPECT_TRUE(logged(fakes.log, "frmMainMenu.cmdRefCalDefAccel_Click"));
    EXPECT_EQ(state->RefTrials, 2);  // the second trial's FWD data step has opened its record
    EXPECT_TRUE(fwd->isFront());

    fwdDataStep("T2.F25", {"1, 10, 20, 30", "1, 20, 40, 60", "1, 30, 60, 90"});
    EXPECT_EQ(state->RefTrials, 2);
    EXPECT_EQ(grid->item(0, 3)->text(), "    Trial 2    ");

    fakes.log.clear();
    click(review, "cmdAccept");
    EXPECT_EQ(reports().size(), 6u);
    EXPECT_FALSE(state->FlagUnacceptedTrial);
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::SensorRefDrops);
    EXPECT_EQ(review->findChild<QPlainTextEdit*>("txtRefNotes")->toPlainText(), "Reference Trial criteria passed.");
    EXPECT_EQ(grid->columnCount(), 7);
    EXPECT_EQ(grid->item(3, 6)->text(), "0.0000");  // the same fit in both stand positions
    const std::string text = plat::readFileBytes(dir.path() / "InterimCal20240315" / "8002-123 15-Mar-2024 S1.RF2");
    EXPECT_NE(text.find("Reference Deflection Sensor Calibration - Trial 2\r\n"), std::string::npos);

    std::string status;
    EXPECT_TRUE(review->RefCalGood(status));
    EXPECT_EQ(status, "Reference Trial Acceptance Criteria Met.\r\n");
    fakes.log.clear();
    click(review, "cmdAccept");
    EXPECT_EQ(fakes.log, (Log{"frmResults.SelectRefOption", "frmResults.BringToFront"}));
    EXPECT_TRUE(seams.box.asked.empty());
}

}  // namespace
