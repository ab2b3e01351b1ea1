// Stand-in for the results page until the real page is built.
#include "results/qt/frmResults.h"

#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

frmResults::frmResults(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmResults"), 12000, 8400, parent) {
    addHeader("Calibration Results");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Calibration results (stand-in until the results page is built)"));
    optSummary_ = addControl<QRadioButton>("optSummary", 600, 1600, 2400, 375, "WCXYD", nullptr, QStringLiteral("Summary"));
    optAccel_ = addControl<QRadioButton>("optAccel", 3100, 1600, 2400, 375, "WCXYD", nullptr, QStringLiteral("Accelerometer"));
    optLoadCell_ = addControl<QRadioButton>("optLoadCell", 5600, 1600, 2400, 375, "WCXYD", nullptr, QStringLiteral("Load Cell"));
    optRef_ = addControl<QRadioButton>("optRef", 8100, 1600, 2400, 375, "WCXYD", nullptr,
                                       QStringLiteral("Deflection Sensors"));
    txtComment_ = addControl<QLineEdit>("txtComment", 600, 2200, 10800, 375, "WCXYD");
    cmdAcceptLC_ = addControl<QPushButton>("cmdAcceptLC", 600, 2800, 2400, 450, "WCXYD", nullptr,
                                           QStringLiteral("Accept Load Cell"));
    cmdAdditionalRelCal_ = addControl<QPushButton>("cmdAdditionalRelCal", 3100, 2800, 2400, 450, "WCXYD", nullptr,
                                                   QStringLiteral("Perform Another Relative Trial"));
    cmdDelRefCal_ = addControl<QPushButton>("cmdDelRefCal", 5600, 2800, 2400, 450, "WCXYD", nullptr,
                                            QStringLiteral("Delete Reference Trials"));
    cmdReviewSensors_ = addControl<QPushButton>("cmdReviewSensors", 8100, 2800, 2400, 450, "WCXYD", nullptr,
                                                QStringLiteral("Accept Relative Cals"));
    const char* produce[] = {"Produce &Certificate && FWD Calibration File",
                             "Produce &Certificate && FWD Calibration File (Sensors only)",
                             "Produce &Certificate && FWD Calibration File (Load Cell Only)"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = shell::ArrayControlName("cmdPrintPDDX", i);
        auto* b = addControl<QPushButton>(name.c_str(), 600 + 3700 * i, 3400, 3600, 615, "WCXYD", nullptr,
                                          QString::fromLatin1(produce[i]));
        connect(b, &QPushButton::clicked, this, shell::Guarded(this, &frmResults::cmdPrintPDDX_Click));
    }
    auto* read = addControl<QPushButton>("cmdReadHistory", 600, 4150, 3600, 450, "WCXYD", nullptr,
                                         QStringLiteral("Read FWD Calibration &History"));
    connect(read, &QPushButton::clicked, this, shell::Guarded(this, &frmResults::cmdReadHistory_Click));
    auto* update = addControl<QPushButton>("cmdUpdateHistory", 4300, 4150, 3600, 450, "WCXYD", nullptr,
                                           QStringLiteral("&Update FWD Calibration History"));
    connect(update, &QPushButton::clicked, this, shell::Guarded(this, &frmResults::cmdUpdateHistory_Click));
    auto* grid = addControl<QTableWidget>("grdFWDHistory", 600, 4700, 10800, 3300, "WCXYD");
    grid->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* views = new QButtonGroup(this);
    for (QRadioButton* b : {optSummary_, optAccel_, optLoadCell_, optRef_}) views->addButton(b);
    connect(optSummary_, &QRadioButton::clicked, this, [this] { optSummary_Click(); });
    connect(optAccel_, &QRadioButton::clicked, this, [this] { optAccel_Click(); });
    connect(optLoadCell_, &QRadioButton::clicked, this, [this] { optLoadCell_Click(); });
    connect(optRef_, &QRadioButton::clicked, this, [this] { optRef_Click(); });
}

void frmResults::optRef_Click() {
    std::string message;
    if (context().pages.refReview) context().pages.refReview->RefCalGood(message);
}

void frmResults::SelectLoadCellOption() {
    optLoadCell_->setChecked(true);
    optLoadCell_Click();
}

void frmResults::SelectRefOption() {
    optRef_->setChecked(true);
    optRef_Click();
}

void frmResults::FocusReviewSensors() {
    if (cmdReviewSensors_->isVisible()) cmdReviewSensors_->setFocus();
}

void frmResults::SetAdditionalRelCalColour(pages::Colour colour) { plat::setBackColor(cmdAdditionalRelCal_, colour); }
void frmResults::SetDelRefCalColour(pages::Colour colour) { plat::setBackColor(cmdDelRefCal_, colour); }
void frmResults::SetReviewSensorsColour(pages::Colour colour) { plat::setBackColor(cmdReviewSensors_, colour); }

void frmResults::FocusAcceptLoadCell() {
    if (cmdAcceptLC_->isVisible() && cmdAcceptLC_->isEnabled()) cmdAcceptLC_->setFocus();
}

void frmResults::SetLoadCellOptionColour(pages::Colour colour) { plat::setBackColor(optLoadCell_, colour); }
void frmResults::SetRefOptionColour(pages::Colour colour) { plat::setBackColor(optRef_, colour); }
void frmResults::SetSummaryOptionColour(pages::Colour colour) { plat::setBackColor(optSummary_, colour); }
void frmResults::SelectAccelOption() {
    optAccel_->setChecked(true);
    optAccel_Click();
}
void frmResults::SetCommentText(const std::string& text) { txtComment_->setText(plat::toQString(text)); }
pages::Colour frmResults::LoadCellOptionColour() const { return plat::backColor(optLoadCell_); }
pages::Colour frmResults::RefOptionColour() const { return plat::backColor(optRef_); }
