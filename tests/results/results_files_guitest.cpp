// The results page's production and history buttons with the real certificate page: a
// calibration accepted in review mode produces its files, record and certificate; its
// history is read into the grid and updated.
#include "platform/FakeSeams.h"
#include "platform/IniFile.h"
#include "results/qt/frmReport.h"
#include "results/qt/frmResults.h"
#include "tests/results/CertificateState.h"
#include "tests/shell/PageFixture.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ResultsFilesTest : public skmtest::PageFixture {
protected:
    results::frmResults* results = nullptr;
    results::frmReport* report = nullptr;

    // Assigns through the pointer, so the fixture's existing state object takes on the finished
    // calibration rather than being replaced; review mode is then set on top of it.
    void SetUp() override {
        *state = *skmtest::finishedCalibration(dir.path());
        state->ReviewMode = true;
        // The fixed day, 5 March 2005, gives the names checked below: the date folder
        // "Sim20050305" and the files ending "05-Mar-2005".
        seams.clock.current = {2005, 3, 5, 14, 30, 0};
        // The template installer returns an empty string on success; any other text stops the
        // setup and is printed as the failure.
        ASSERT_EQ(results::InstallShippedCertificateTemplate(dir.path()), "");
        // An interim calibration file holding only its section header, placed in the interim
        // folder under the program folder.
        skmtest::writeBytes(dir.path() / state->InterimBaseName / "InterimCal.DDX", "[Device Calibration]\r\n");
        results = new results::frmResults(ctx);
        report = new results::frmReport(ctx);
        // The fakes hand these two pages to any code that reaches for the results or report page.
        fakes.pages.results = results;
        fakes.pages.report = report;
        host.resize(1000, 700);
        host.addPage(results);
        host.addPage(report);
        host.show();
        // Both views green is how the page sees the load cell and the reference as accepted, which
        // the production button in the first test depends on.
        results->SetLoadCellOptionColour(calibdata::pages::ColourGreen);
        results->SetRefOptionColour(calibdata::pages::ColourGreen);
        // When the setup page's SaveOrvaneDDX is reached, the file name it receives is stored as
        // FileName under Operations Information in the fake setup's data.
        fakes.on["frmSetup.SaveOrvaneDDX"] = [this](const std::string& f) {
            fakes.setup.orvaneDDX.Sections()["Operations Information"].Elements()["FileName"].setValue(f);
        };
    }
    // Finds a button by object name. ASSERT_NE in a void helper returns only from the helper, so
    // the test goes on after a missing button, but the failure is still recorded. The button is
    // shown first because a hidden widget does not take the simulated click.
    void click(QWidget* page, const char* name) {
        auto* b = page->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->show();
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_F(ResultsFilesTest, AnAcceptedCalibrationProducesItsFilesAndCertificate) {
    // The save dialog answers are used in order: first the output file in the date folder, then
    // the copy for the FWD.
    const fs::path dateFolder = *state->DeviceOwnerSNFolder / "Sim20050305";
    seams.files.saveAnswers.push_back((dateFolder / "DARAveibrationOutput 05-Mar-2005.ddx").string());
    seams.files.saveAnswers.push_back((dir.path() / "ForTheFWD.ddx").string());
    click(results, "cmdPrintPDDX_0");
    EXPECT_TRUE(fs::exists(dateFolder / "DARAveibrationOutput 05-Mar-2005.ddx"));
    EXPECT_TRUE(fs::exists(dir.path() / "ForTheFWD.ddx"));
    EXPECT_TRUE(fs::exists(dateFolder / "DARAveibrationRecord 05-Mar-2005.ddx"));
    EXPECT_TRUE(fs::exists(dateFolder / "CalibrationCertificate05-Mar-2005.rtf"));
    EXPECT_TRUE(fs::exists(dir.path() / state->InterimBaseName / "CalibrationCertificate05-Mar-2005.rtf"));
    // Production ends with the certificate page in front, showing the certificate text.
    EXPECT_TRUE(report->isFront());
    EXPECT_TRUE(report->findChild<QTextEdit*>(QStringLiteral("rtbReport"))->toPlainText().contains(
        QStringLiteral("DEFLECTION SENSOR CALIBRATION")));
    EXPECT_TRUE(state->CertificationComplete);
    ASSERT_EQ(seams.box.asked.size(), 1u) << seams.box.asked.back().text;  // the floppy message only
    // Printed to a PDF file from the certificate page.
    seams.printer.targets.push_back(plat::PrintTarget{"", (dir.path() / "c.pdf").string(), false});
    click(report, "cmdPrint");
    ASSERT_EQ(seams.printer.richJobs.size(), 1u);
}

TEST_F(ResultsFilesTest, TheHistoryIsReadIntoTheGridAndUpdated) {
    const fs::path file = dir.path() / "History.ddx";
    skmtest::writeBytes(file,
                        "[Device Information]\r\nDeviceDesignationName = FWD-A\r\nDeviceModelNumber = 8000\r\n"
                        "DeviceSerialNumber = 8012-345\r\n\r\n[Device Calibration]\r\nNumberCalibrations = 1\r\n\r\n"
                        "[Device Calibration_1]\r\nLoadCellCalibrationCenterDate = 04-Apr-2004\r\n"
                        "SensorCalibrationCenterGain = 1.1, 1.2\r\n");
    auto* grid = results->findChild<QTableWidget*>(QStringLiteral("grdFWDHistory"));
    ASSERT_NE(grid, nullptr);
    // Before any history is read, the grid stays hidden.
    EXPECT_TRUE(grid->isHidden());
    click(results, "cmdUpdateHistory");  // nothing read yet
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Read the FWD calibration history file first.");

    seams.files.openAnswers.push_back(file.string());
    click(results, "cmdReadHistory");
    EXPECT_FALSE(grid->isHidden());
    // The file says NumberCalibrations = 1, so the grid has a label column plus one column for
    // that calibration, with 11 rows of values.
    EXPECT_EQ(grid->rowCount(), 11);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("04-Apr-2004"));
    // The gain 1.1 from the file is shown with three decimals.
    EXPECT_EQ(grid->item(4, 1)->text(), QStringLiteral("1.100"));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Load Cell Center Gain"));
    // The label column is at least as wide as its longest label, so no label is cut off.
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(QStringLiteral("Load Cell Center Gain")));

    // Updating appends the current calibration: the count goes from 1 to 2, and the new section
    // carries the load cell serial LC-55 from the finished calibration state.
    click(results, "cmdUpdateHistory");
    const plat::IniFile ini = plat::IniFile::load(file);
    EXPECT_EQ(ini.get("Device Calibration", "NumberCalibrations"), "2");
    EXPECT_EQ(ini.get("Device Calibration_2", "LoadCellSerialNumber"), "LC-55");
    // Each read uses one queued open answer, so a second read needs its own.
    seams.files.openAnswers.push_back(file.string());
    click(results, "cmdReadHistory");
    EXPECT_EQ(grid->columnCount(), 3);
    // The file first held no load cell centre gain, so 1.0123 must come from the appended
    // calibration, which now occupies column 1 beside a third column.
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("1.0123"));
}

// An empty file chosen as the history: one message that names it, and the grid stays as it
// was (hidden before any history was read).
TEST_F(ResultsFilesTest, AnEmptyFileIsNoHistory) {
    const fs::path file = dir.path() / "Empty.ddx";
    skmtest::writeBytes(file, "");
    seams.files.openAnswers.push_back(file.string());
    // The empty file is read through the open dialog like any other history.
    click(results, "cmdReadHistory");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "The file\r\n" + file.string() +
                                           "\r\nholds no FWD calibration history: it has no \"NumberCalibrations\" "
                                           "in section \"Device Calibration\" and no calibration section.");
    EXPECT_TRUE(results->findChild<QTableWidget*>(QStringLiteral("grdFWDHistory"))->isHidden());
}

}  // namespace
