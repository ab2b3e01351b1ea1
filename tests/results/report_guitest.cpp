// The certificate page: the fill from the shipped template shown and saved, Print through
// the print dialog (cancel, all, a selection), Next and Main Menu, the certificate printed
// to a PDF file (Letter portrait, inside the 1-inch margins, a selection alone), and a
// screenshot of the page.
#include "calibdata/CenterConfig.h"
#include "platform/FakeSeams.h"
#include "platform/qt/QtSeams.h"
#include "results/Certificate.h"
#include "results/qt/frmReport.h"
#include "tests/results/CertificateState.h"
#include "shell/qt/Page.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Screenshots.h"

#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using skmtest::logged;

namespace {

// Each test starts from a finished calibration with its date folder made, the shipped template
// installed and both results options green. The report page is shown in the host and at the front,
// and the log is cleared.
class ReportPageTest : public skmtest::PageFixture {
protected:
    // Null until SetUp creates the page and adds it to the host.
    results::frmReport* page = nullptr;

    // The finished calibration is copied into the fixture's existing state object, so ctx and the
    // fakes keep referring to that same object.
    void SetUp() override {
        *state = *skmtest::finishedCalibration(dir.path());
        // The date folder must exist, because filling the certificate saves a copy into it, and
        // that copy is compared at the saving check.
        state->DeviceOwnerSNDateFolder = *state->DeviceOwnerSNFolder / "20050305";
        fs::create_directories(*state->DeviceOwnerSNDateFolder);
        // An empty result means the template was installed; any other text stops the test here.
        ASSERT_EQ(results::InstallShippedCertificateTemplate(dir.path()), "");
        // Both results green means both calibrations are accepted, so the certificate holds the
        // load cell and the sensor parts; the first test turns ref to light cyan to drop the
        // sensor part.
        fakes.results.loadCell = calibdata::pages::ColourGreen;
        fakes.results.ref = calibdata::pages::ColourGreen;
        page = new results::frmReport(ctx);
        fakes.pages.report = page;
        // 1000 x 700 is the base size whose screenshot is saved without a size suffix.
        host.resize(1000, 700);
        host.addPage(page);
        host.show();
        page->bringToFront();
        // Cleared after bringToFront, so that the expected logs hold only the calls the test's own
        // clicks make.
        fakes.log.clear();
    }
    // Found by object name; a renamed control gives a null pointer here.
    QTextEdit* box() { return page->findChild<QTextEdit*>(QStringLiteral("rtbReport")); }
    void click(const char* name) {
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
};

// One fill both shows the certificate in a read-only box with nothing selected and saves the same
// bytes into the interim folder and the date folder.
TEST_F(ReportPageTest, TheFilledCertificateIsShownAndSavedTwice) {
    page->PrintReferenceCalReport();
    const QString shown = box()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Midwest Center")));
    EXPECT_TRUE(shown.contains(QStringLiteral("LOAD CELL CALIBRATION")));
    EXPECT_TRUE(shown.contains(QStringLiteral("G106\t1.060")));
    EXPECT_FALSE(shown.contains(QStringLiteral("SN1")));
    EXPECT_TRUE(box()->isReadOnly());
    EXPECT_FALSE(box()->textCursor().hasSelection());
    const std::string name = "CalibrationCertificate05-Mar-2005.rtf";
    const std::string saved = skmtest::readBytes(dir.path() / state->InterimBaseName / name);
    EXPECT_EQ(saved, skmtest::readBytes(*state->DeviceOwnerSNDateFolder / name));
    // RTF margins are in twips, and 1440 twips is one inch on each side.
    EXPECT_NE(saved.find("\\viewkind4\\margl1440\\margr1440"), std::string::npos);
    EXPECT_TRUE(seams.box.asked.empty());
    // Sensors not accepted: their part is gone on the next fill.
    fakes.results.ref = calibdata::pages::ColourLightCyan;
    page->PrintReferenceCalReport();
    EXPECT_FALSE(box()->toPlainText().contains(QStringLiteral("DEFLECTION SENSOR CALIBRATION")));
}

// The fake printer records each dialog shown and answers from its queue of targets; with the queue
// empty, the dialog counts as cancelled and no job is made.
TEST_F(ReportPageTest, PrintAsksThePrintDialogFirst) {
    page->PrintReferenceCalReport();
    click("cmdPrint");  // cancelled
    ASSERT_EQ(seams.printer.dialogs.size(), 1u);
    EXPECT_FALSE(seams.printer.dialogs[0].hasSelection);
    EXPECT_TRUE(seams.printer.richJobs.empty());

    // The third field asks for the selection alone; false here prints the whole document, so the
    // job's selection length is 0.
    seams.printer.targets.push_back(plat::PrintTarget{"", "/tmp/certificate.pdf", false});
    click("cmdPrint");
    ASSERT_EQ(seams.printer.richJobs.size(), 1u);
    EXPECT_EQ(seams.printer.richJobs[0].target.pdfPath, "/tmp/certificate.pdf");
    EXPECT_EQ(seams.printer.richJobs[0].job.selectionLength, 0u);
    EXPECT_EQ(plat::plainText(seams.printer.richJobs[0].job.document), plat::plainText(page->certificate()));

    // The selection spans exactly the 14 characters of "Midwest Center", so slicing the job's
    // document by its start and length must give back that text alone.
    QTextCursor c = box()->textCursor();
    const int at = box()->toPlainText().indexOf(QStringLiteral("Midwest Center"));
    c.setPosition(at);
    c.setPosition(at + 14, QTextCursor::KeepAnchor);
    box()->setTextCursor(c);
    seams.printer.targets.push_back(plat::PrintTarget{"", "/tmp/certificate.pdf", true});
    click("cmdPrint");
    // The third click's dialog is told that a selection exists.
    EXPECT_TRUE(seams.printer.dialogs[2].hasSelection);
    ASSERT_EQ(seams.printer.richJobs.size(), 2u);
    const plat::RichTextJob& job = seams.printer.richJobs[1].job;
    EXPECT_EQ(plat::plainText(plat::sliceDocument(job.document, job.selectionStart, job.selectionLength)),
              "Midwest Center");
}

// The headers name what the page shows whenever it comes to the front; leaving it for the
// main menu clears the name.
TEST_F(ReportPageTest, TheHeadersNameTheCertificate) {
    // Another page is brought forward first and the name is set to something else, so the later
    // check proves that bringing the report forward is what set it.
    auto* other = new shell::Page(ctx, QStringLiteral("frmResults"), 12000, 8400);
    host.addPage(other);
    host.bringToFront(other);
    clone.SetProcedureName("FWD Calibration Summary");
    host.bringToFront(page);
    EXPECT_EQ(clone.GetProcedureName(), "FWD Calibration Certificate");
    auto* shown = page->findChild<QLabel*>(QStringLiteral("lblProcedureName"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QStringLiteral("FWD Calibration Certificate"));
    // Leaving for the main menu empties the procedure name.
    click("cmdMainMenu");
    EXPECT_EQ(clone.GetProcedureName(), "");
}

// Next and Main Menu make the same two calls in the same order; Next also clears the remote
// button's last state.
TEST_F(ReportPageTest, NextAndMainMenuGoBackToTheMainMenu) {
    state->RemoteButtonLastState = true;
    click("cmdNext");
    EXPECT_FALSE(state->RemoteButtonLastState);
    EXPECT_EQ(fakes.log, (skmtest::Log{"frmMainMenu.BringToFront", "frmResults.AreYouDone"}));
    fakes.log.clear();
    click("cmdMainMenu");
    EXPECT_EQ(fakes.log, (skmtest::Log{"frmMainMenu.BringToFront", "frmResults.AreYouDone"}));
}

// The page as the window of each screen size shows it, its headers naming the certificate.
TEST_F(ReportPageTest, ScreenshotShowsTheCertificate) {
    // Filled first, so that the box holds the certificate in every shot.
    page->PrintReferenceCalReport();
    for (const QSize size : {QSize(1000, 700), QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.width());
        host.resize(size);
        // Lets the resize and layout take effect before the page is grabbed.
        QApplication::processEvents();
        const QImage shot = page->grab().toImage();
        const QString name = size == QSize(1000, 700)
                                 ? QStringLiteral("frmReport")
                                 : QStringLiteral("frmReport_%1x%2").arg(size.width()).arg(size.height());
        ASSERT_TRUE(shot.save(skmtest::ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
        // The title's navy blue is drawn in the rich-text box.
        const QRect area = box()->geometry();
        bool navy = false;
        // The box's area is scanned for any pixel with blue over 90 and red and green under 60,
        // stopping at the first one found.
        for (int y = area.top(); y < area.bottom() && !navy; ++y)
            for (int x = area.left(); x < area.right() && !navy; ++x) {
                const QColor c = shot.pixelColor(x, y);
                navy = c.blue() > 90 && c.red() < 60 && c.green() < 60;
            }
        EXPECT_TRUE(navy);
        for (const char* button : {"cmdPrint", "cmdNext", "cmdMainMenu"}) {
            auto* b = page->findChild<QPushButton*>(QString::fromLatin1(button));
            // Each caption, without its '&' mnemonic marker, must fit inside its button's width.
            EXPECT_LT(b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))), b->width()) << button;
        }
        auto* subtitle = page->findChild<QLabel*>(QStringLiteral("lblProcedureName"));
        ASSERT_NE(subtitle, nullptr);
        EXPECT_EQ(subtitle->text(), QStringLiteral("FWD Calibration Certificate"));
        // The subtitle's text must fit its label at every size.
        EXPECT_LE(subtitle->fontMetrics().horizontalAdvance(subtitle->text()), subtitle->width());
    }
}

// Runs a program of the poppler utilities and gives its standard output.
QByteArray run(const QString& program, const QStringList& args) {
    // The program gets up to 60 seconds; a timeout or a non-zero exit is reported, with its
    // standard error, but the output is returned all the same.
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The real Qt printer writes the certificate to a PDF file, which the poppler tools then measure.
// The program version is set for the fill and reset to empty at the end.
TEST(CertificatePdf, LetterPortraitInsideTheMarginsAndASelectionAlone) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    calibdata::SetProgramVersion({1, 0, 0, ""});
    const auto state = skmtest::finishedCalibration(dir.path());
    const results::Certificate cert =
        results::FillCertificate(skmtest::shippedTemplate(), *state, {true, true, "", {2005, 3, 5, 0, 0, 0}});
    const fs::path pdf = dir.path() / "certificate.pdf";
    plat::RichTextJob job{"Certificate", cert.document, 0, 0};
    plat::QtPrinterService::systemPrinter().printRichText(job, plat::PrintTarget{"", pdf.string(), false});
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())}));
    // Letter is 8.5 x 11 inches, which at 72 points per inch is 612 x 792 points.
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts (letter)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();

    // At 72 dots per inch a point is a pixel: ink only inside the inch on every side.
    // The printed page as a picture, kept with the run's screenshots.
    const QString png = skmtest::ScreenshotFolder() + QStringLiteral("/certificate-page");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QString::fromStdString(pdf.string()), png});
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_EQ(page.size(), QSize(612, 792));
    // The ink box is the union of every pixel darker than gray 160. The checks leave one pixel of
    // slack at each edge, hence 71 rather than 72, so ink must lie between 71 and 612 - 71 across.
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 71);
    EXPECT_GE(ink.top(), 71);
    EXPECT_LE(ink.right(), 612 - 71);
    EXPECT_LE(ink.bottom(), 792 - 71);
    EXPECT_LT(ink.left(), 80);  // the text starts at the margin

    // A selection prints only itself.
    const std::string text = plat::plainText(cert.document);
    // The offset of the name in the plain text serves as the selection start in the document.
    job.selectionStart = text.find("Midwest Center");
    job.selectionLength = 14;
    plat::QtPrinterService::systemPrinter().printRichText(job, plat::PrintTarget{"", pdf.string(), true});
    const QString printed = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()),
                                                                                QStringLiteral("-")}))
                                .trimmed();
    EXPECT_EQ(printed, QStringLiteral("Midwest Center"));
    calibdata::SetProgramVersion({});
}

// The whole certificate of a calibration of 12 sensors, with every message and the ten
// comment lines, prints on one Letter page: its last line, the owner's signature, too.
TEST(CertificatePdf, TwelveSensorsWithEveryMessageFitOnePage) {
    // The finished calibration is widened to twelve sensors by filling sensors 7 to 11. Every
    // message slot and every comment line is given text, so the certificate reaches its longest
    // form.
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    calibdata::SetProgramVersion({1, 0, 0, ""});
    const auto state = skmtest::finishedCalibration(dir.path());
    calibdata::CalibState& s = *state;
    s.NumberOfDeflectionSensors = 12;
    s.RelTrials = 4;
    for (int j = 7; j < 12; ++j) skmtest::fillSensor(s, j);
    s.LoadCellMessage = "All data checks passed";
    s.RefCalMessages(0) = "All data checks passed";
    for (int k = 1; k <= 3; ++k) s.RefCalMessages(k) = "Note " + std::to_string(k) + " on the reference calibration.";
    s.RelCalMessage = "Sensor Calibration Completed!\r\nFinal Acceptance Critera are met for all sensors.\r\n";
    for (int k = 0; k < calibdata::CalibLimits::CommentLines; ++k)
        s.CalibrationComment(k) = "Comment line " + std::to_string(k + 1) + " of the center's operator.";
    const results::Certificate cert = results::FillCertificate(skmtest::shippedTemplate(), s,
                                                               {true, true, "comment", {2005, 3, 5, 0, 0, 0}});
    const fs::path pdf = dir.path() / "certificate12.pdf";
    plat::QtPrinterService::systemPrinter().printRichText(plat::RichTextJob{"Certificate", cert.document, 0, 0},
                                                          plat::PrintTarget{"", pdf.string(), false});
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    const QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()),
                                                                             QStringLiteral("-")}));
    // Texts from the last sensor rows, the last comment line and the signature lines must all
    // appear in the PDF's text, which shows that nothing fell off the single page.
    for (const char* shown : {"G111", "Comment line 10", "Calibrated by", "Accepted for the FWD owner"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    // The page as a picture, kept with the run's screenshots.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QString::fromStdString(pdf.string()),
                                     skmtest::ScreenshotFolder() + QStringLiteral("/certificate-12-sensors")});
    // Reset so that the version set for this test does not carry into later tests.
    calibdata::SetProgramVersion({});
}

}  // namespace
