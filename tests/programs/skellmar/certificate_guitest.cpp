// The whole program in review mode: the certificate template is put into the data folder
// at start-up, and a calibration accepted there produces its calibration files, record and
// certificate, which is shown and printed to a PDF file through the printer seam.
#include "platform/FakeSeams.h"
#include "programs/skellmar/SkellmarApp.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/results/CertificateState.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Each test starts the whole program and processes the queued events, so the start page is in
// front before the test touches any page.
class CertificateProgramTest : public skmtest::ProgramFixture {
protected:
    void SetUp() override {
        startProgram();
        QApplication::processEvents();
    }
    // Clicks the button in code, so the button need not be visible. The failure names the page and
    // the button. Processing events afterwards lets a page change land before the next check.
    void click(const char* pageName, const char* name) {
        auto* b = control<QPushButton>(pageName, name);
        ASSERT_NE(b, nullptr) << pageName << "." << name;
        b->click();
        QApplication::processEvents();
    }
};

// The template must match the shipped bytes exactly, and the report page the pages share must be
// the widget named frmReport.
TEST_F(CertificateProgramTest, TheTemplateIsInTheDataFolderFromTheStart) {
    EXPECT_EQ(skmtest::readBytes(data.path() / "CertificateTemplate.rtf"), skmtest::shippedTemplate());
    EXPECT_EQ(dynamic_cast<QWidget*>(app->pages().report), page("frmReport"));
}

TEST_F(CertificateProgramTest, AnAcceptedCalibrationProducesItsFilesAndCertificate) {
    // Copies a finished calibration into the live state: all seven sensors, the load cell and the
    // trial counts, with every part complete. The results page then treats the calibration as
    // finished.
    calibdata::CalibState& s = app->state();
    const auto finished = skmtest::finishedCalibration(data.path());
    s.InterimFileName = finished->InterimFileName;
    s.InterimBaseName = finished->InterimBaseName;
    s.CalibrationCenter = finished->CalibrationCenter;
    s.DeviceSerialNumber = finished->DeviceSerialNumber;
    s.NumberOfDeflectionSensors = 7;
    for (int j = 0; j < 7; ++j) s.SensorData(j) = finished->SensorData(j);
    s.LoadCell = finished->LoadCell;
    s.LoadCellRefTrials = 3;
    s.RefTrials = 4;
    s.RelTrials = 2;
    s.LoadCellCalComplete = s.SensorRefCalComplete = s.SensorRelCalComplete = true;
    s.DeviceOwnerSNFolder = finished->DeviceOwnerSNFolder;
    // A one-section interim save with CRLF line endings, written in the interim folder where the
    // results page looks.
    skmtest::writeBytes(data.path() / s.InterimBaseName / "InterimCal.DDX", "[Device Calibration]\r\n");
    app->pages().results->SetLoadCellOptionColour(calibdata::pages::ColourGreen);
    app->pages().results->SetRefOptionColour(calibdata::pages::ColourGreen);
    app->pages().results->BringToFront();

    // The owner's serial folder is dereferenced, so the finished calibration must name it. The
    // fixed clock puts 05-Mar-2005 into every file name checked below.
    const fs::path date = *s.DeviceOwnerSNFolder / ("Sim" + std::string("20050305"));
    seams.clock.current = {2005, 3, 5, 14, 30, 0};
    // Answers for the two save dialogs the click opens: first the output file, then the copy for
    // the FWD.
    seams.files.saveAnswers.push_back((date / "DARAveibrationOutput 05-Mar-2005.ddx").string());
    seams.files.saveAnswers.push_back((data.path() / "ForTheFWD.ddx").string());
    click("frmResults", "cmdPrintPDDX_0");

    EXPECT_TRUE(fs::exists(data.path() / s.InterimBaseName / "DARAveibration.ddx"));
    EXPECT_TRUE(fs::exists(date / "DARAveibrationOutput 05-Mar-2005.ddx"));
    EXPECT_TRUE(fs::exists(data.path() / "ForTheFWD.ddx"));
    EXPECT_TRUE(fs::exists(date / "DARAveibrationRecord 05-Mar-2005.ddx"));
    EXPECT_TRUE(fs::exists(date / "CalibrationCertificate05-Mar-2005.rtf"));
    EXPECT_TRUE(s.CertificationComplete);
    EXPECT_EQ(app->master().host()->frontPageName(), QStringLiteral("frmReport"));
    EXPECT_TRUE(control<QTextEdit>("frmReport", "rtbReport")->toPlainText().contains(
        QStringLiteral("Midwest Center")));

    // With one PDF target queued, the print must produce exactly one rich-text job aimed at that
    // file.
    seams.printer.targets.push_back(plat::PrintTarget{"", (data.path() / "Certificate.pdf").string(), false});
    click("frmReport", "cmdPrint");
    ASSERT_EQ(seams.printer.richJobs.size(), 1u);
    EXPECT_EQ(seams.printer.richJobs[0].target.pdfPath, (data.path() / "Certificate.pdf").string());
}

}  // namespace
