#pragma once
// The certificate page: the filled certificate, read-only, with Print, Next and Main Menu.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "platform/Rtf.h"
#endif

#include <filesystem>

class QPushButton;
class QTextEdit;

namespace results {

class frmReport : public shell::PageOf<calibdata::pages::ReportPage> {
    Q_OBJECT
public:
    explicit frmReport(shell::ShellContext& ctx, QWidget* parent = nullptr);
    ~frmReport() override;

    // pages::ReportPage: fills the certificate from the template in the program folder,
    // shows it and saves its two copies. True when both were written.
    bool PrintReferenceCalReport() override;
    // The certificate on the page, as filled (the print dialog prints it or its selection).
    const plat::RtfDocument& certificate() const { return certificate_; }

public slots:
    void cmdPrint_Click();
    void cmdNext_Click();
    void cmdMainMenu_Click();

protected:
    void Form_Load() override;
    // The certificate belongs to no procedure and no results view: its title alone names it.
    void Form_Activate() override;

private:
    QTextEdit* rtbReport_;
    QPushButton* cmdPrint_;
    QPushButton* cmdNext_;
    QPushButton* cmdMainMenu_;
    plat::RtfDocument certificate_;
};

// The template shipped with the program ("CertificateTemplate.rtf" among its resources).
std::string ShippedCertificateTemplate();
// Copies the shipped template into the program folder when none is there. Returns an empty
// text, or why it could not.
std::string InstallShippedCertificateTemplate(const std::filesystem::path& programFolder);

}  // namespace results
