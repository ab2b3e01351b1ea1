// Stand-in for the results page until the real page is built.
#include "results/qt/frmResults.h"

#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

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
    auto* views = new QButtonGroup(this);
    for (QRadioButton* b : {optSummary_, optAccel_, optLoadCell_, optRef_}) views->addButton(b);
    connect(optSummary_, &QRadioButton::clicked, this, [this] { optSummary_Click(); });
    connect(optAccel_, &QRadioButton::clicked, this, [this] { optAccel_Click(); });
    connect(optLoadCell_, &QRadioButton::clicked, this, [this] { optLoadCell_Click(); });
    connect(optRef_, &QRadioButton::clicked, this, [this] { optRef_Click(); });
}

// The reference view rebuilds the statistics and notes of every trial, then asks for the
// acceptance status.
void frmResults::optRef_Click() {
    CalibState& s = state();
    pages::RefReviewPage* review = context().pages.refReview;
    if (!review || s.RefTrials < 1) return;
    review->CalcRefStats();
    s.RefCalMessages(1).clear();
    for (std::int16_t t = 0; t < std::min<int>(s.RefTrials, CalibLimits::MaxTrials); ++t) review->RefCalcStats(t);
    std::string message;
    review->RefCalGood(message);
    RefCalStatus = message;
}

void frmResults::SetRefCalLeftCol(int column) { RefCalLeftCol = column; }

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
