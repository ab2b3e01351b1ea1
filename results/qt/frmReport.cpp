/*
 * Builds the certificate page and fills it on request. PrintReferenceCalReport reads the
 * acceptances from the results page's option colours, takes the setup comment and the current
 * time, and hands them to ProduceCertificate. It keeps the filled document in certificate_, so
 * printing works from the same document the box shows. Print sends that document, or its selected
 * range, to the printer seam. Next forgets any remembered remote press and then acts as Main Menu,
 * which brings the main menu to front, clears the headers' procedure name and asks the results
 * page whether the calibration is done.
 */
#include "results/qt/frmReport.h"

#include "acquisition/CaptureStop.h"
#include "calibdata/ProcedureNames.h"
#include "platform/Seams.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RtfTextDocument.h"
#include "results/Certificate.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace results {

namespace {

using shell::kTag;

// The setup page's comment box, read by its name (it and the results page's box hold one
// text). Without one, the comment lines of the calibration stand for it.
std::string setupComment(const shell::ShellContext& ctx) {
    // The cast fails, and the stored lines are used, when there is no setup page or it is not a
    // widget; the box is then looked up as each of three widget types in turn and the first match
    // wins.
    if (auto* page = dynamic_cast<QWidget*>(ctx.pages.setup)) {
        if (auto* box = page->findChild<QPlainTextEdit*>(QStringLiteral("txtComment")))
            return plat::linesFromQString(box->toPlainText());
        if (auto* box = page->findChild<QTextEdit*>(QStringLiteral("txtComment")))
            return plat::linesFromQString(box->toPlainText());
        // A single-line box holds no line breaks, so its text is taken as it is rather than
        // converted line by line.
        if (auto* box = page->findChild<QLineEdit*>(QStringLiteral("txtComment")))
            return plat::fromQString(box->text());
    }
    // Fallback: the stored comment lines joined in order from 0 to CommentLines - 1, with nothing
    // put between them.
    std::string lines;
    for (int k = 0; k < calibdata::CalibLimits::CommentLines; ++k) lines += ctx.state.CalibrationComment(k);
    return lines;
}

}  // namespace

// The page and every control on it are sized and placed in the same design units, here a 12000 by
// 8400 page.
frmReport::frmReport(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmReport"), 12000, 8400, parent) {
    addHeader("Certificate");
    rtbReport_ = addControl<QTextEdit>("rtbReport", 360, 1200, 11280, 6135, kTag);
    rtbReport_->setReadOnly(true);
    rtbReport_->setFont(shell::designFont("Times New Roman", 11));
    cmdPrint_ = addControl<QPushButton>("cmdPrint", 6135, 7560, 1695, 615, kTag, nullptr, QStringLiteral("&Print"));
    cmdNext_ = addControl<QPushButton>("cmdNext", 8040, 7560, 1695, 615, kTag, nullptr, QStringLiteral("&Next"));
    cmdMainMenu_ = addControl<QPushButton>("cmdMainMenu", 9945, 7560, 1695, 615, kTag, nullptr,
                                           QStringLiteral("&Main Menu"));
    for (QPushButton* b : {cmdPrint_, cmdNext_, cmdMainMenu_}) b->setFont(shell::designFont("Arial", 12));
    // Each click handler is wrapped by Guarded, so an exception thrown inside it goes to the
    // exception barrier instead of out through the Qt signal.
    connect(cmdPrint_, &QPushButton::clicked, this, shell::Guarded(this, &frmReport::cmdPrint_Click));
    connect(cmdNext_, &QPushButton::clicked, this, shell::Guarded(this, &frmReport::cmdNext_Click));
    connect(cmdMainMenu_, &QPushButton::clicked, this, shell::Guarded(this, &frmReport::cmdMainMenu_Click));
}

frmReport::~frmReport() = default;

// The headers name what the page shows: the calibration's certificate.
void frmReport::Form_Activate() { context().clone.SetProcedureName(calibdata::ProcedureName::Certificate); }

void frmReport::Form_Load() { header()->setPageTitle("Certificate"); }

bool frmReport::PrintReferenceCalReport() {
    const calibdata::pages::Pages& p = context().pages;
    results::CertificateInputs in;
    // Green means accepted; without a results page both the load cell and the sensors count as not
    // accepted.
    in.loadCellAccepted = p.results && p.results->LoadCellOptionColour() == calibdata::pages::ColourGreen;
    in.sensorsAccepted = p.results && p.results->RefOptionColour() == calibdata::pages::ColourGreen;
    in.setupComment = setupComment(context());
    in.today = plat::Now();
    std::optional<results::Certificate> cert = results::ProduceCertificate(state(), in);
    // With no certificate produced, certificate_ and the box keep what they held and false is
    // returned.
    if (!cert) return false;
    // certificate_ is set before the box is filled, so cmdPrint_Click prints exactly the document
    // shown.
    certificate_ = std::move(cert->document);
    plat::fillDocument(*rtbReport_->document(), certificate_);
    rtbReport_->moveCursor(QTextCursor::Start);
    // The document is shown even when saving failed; only the return value tells whether the
    // copies were written.
    return cert->saved;
}

void frmReport::cmdPrint_Click() {
    const QTextCursor cursor = rtbReport_->textCursor();
    plat::PrintDialogRequest request;
    request.title = "Print Certificate";
    request.hasSelection = cursor.hasSelection();
    plat::PrinterService& printer = *plat::seams().printer;
    const std::optional<plat::PrintTarget> target = printer.askPrintTarget(request);
    // Cancelling the dialog gives no target, and nothing is printed.
    if (!target) return;
    plat::RichTextJob job;
    job.title = "Calibration Certificate";
    job.document = certificate_;
    // The selection is measured on the box's cursor; selectionEnd is never before selectionStart,
    // so the length cast to size_t cannot wrap.
    if (cursor.hasSelection()) {
        job.selectionStart = static_cast<std::size_t>(cursor.selectionStart());
        job.selectionLength = static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart());
    }
    // A printing failure is reported in a critical message box and goes no further than this
    // handler.
    try {
        printer.printRichText(job, *target);
    } catch (const std::exception& e) {
        plat::MsgBox(std::string("Error :") + e.what(), plat::vbOKOnly + plat::vbCritical, "Printing Certificate...");
    }
}

void frmReport::cmdNext_Click() {
    // Next differs from Main Menu only by first forgetting a remote press recorded in the state.
    acq::ForgetRemotePress(state());
    cmdMainMenu_Click();
}

void frmReport::cmdMainMenu_Click() {
    if (auto* menu = context().pages.mainMenu) menu->BringToFront();
    context().clone.SetProcedureName("");
    // Asked last, after the main menu is in front and the name is cleared; the answer is not used
    // here.
    if (auto* results = context().pages.results) results->AreYouDone();
}

std::string ShippedCertificateTemplate() {
    QFile file(QStringLiteral(":/templates/CertificateTemplate.rtf"));
    // A missing or unreadable resource gives an empty text, which
    // InstallShippedCertificateTemplate reports as no template.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // The bytes are copied raw with their size, so the RTF arrives undecoded and any zero bytes
    // are kept.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string InstallShippedCertificateTemplate(const std::filesystem::path& programFolder) {
    const std::string bytes = ShippedCertificateTemplate();
    if (bytes.empty()) return "The program holds no certificate template.";
    return InstallCertificateTemplate(programFolder, bytes);
}

}  // namespace results
