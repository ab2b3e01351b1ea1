#include "relative/qt/frmRelResults.h"

#include "calibdata/CalibState.h"
#include "calibdata/Palette.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "relative/FieldTrialReports.h"
#include "relative/FieldTrialSteps.h"
#include "relative/qt/StdErrorBoxes.h"
#include "shell/Clone.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/GridRows.h"
#include "shell/qt/ctrlHeader.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace relative {

namespace {

using shell::kTag;

using plat::toQString;

QTableWidget* grid(shell::Page& page, const char* name, int left, int top, int width, int height, QWidget* container) {
    auto* g = page.addControl<QTableWidget>(name, left, top, width, height, kTag, container);
    g->verticalHeader()->hide();
    g->horizontalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    shell::FitRowsToText(g);
    return g;
}

// The means grid as wide as its columns (their widths take in the grid lines) and its frame,
// within the page.
void fitWidthToColumns(QTableWidget* g, int pageWidth) {
    const int columns = g->columnCount();
    g->resizeColumnsToContents();
    int width = 2 * g->frameWidth();
    for (int c = 0; c < columns; ++c) width += g->columnWidth(c);
    g->resize(std::min(width, pageWidth - g->x()), g->height());
}

void setCell(QTableWidget* g, int row, int column, const std::string& text, bool heading,
             std::optional<calibdata::pages::Colour> colour = std::nullopt) {
    if (g->rowCount() <= row) g->setRowCount(row + 1);
    if (g->columnCount() <= column) g->setColumnCount(column + 1);
    auto* item = new QTableWidgetItem(toQString(text));
    item->setTextAlignment(Qt::AlignCenter);
    if (heading) item->setBackground(plat::basicColor(calibdata::pages::ColourGridHeading));
    if (colour) item->setBackground(plat::basicColor(*colour));
    g->setItem(row, column, item);
}

}  // namespace

frmRelResults::frmRelResults(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRelResults"), 12000, 8400, parent) {
    addHeader("FWD Monthly Relative Calibration");

    fraTitles_ = addControl<QGroupBox>("fraTitles", 240, 1000, 8400, 1020, kTag);
    for (int k = 0; k < 3; ++k) {
        const std::string name = "lblTitle" + std::to_string(k + 1);
        lblTitle_[k] = addControl<QLabel>(name.c_str(), 120, 180 + 270 * k, 8160, 260, kTag, fraTitles_);
    }
    fraTrialNumber_ = addControl<QGroupBox>("fraTrialNumber", 8880, 1000, 1200, 1020, kTag, nullptr, QStringLiteral("Trial"));
    lblTrialNumber_ = addControl<QLabel>("lblTrialNumber", 120, 360, 960, 420, kTag, fraTrialNumber_, QStringLiteral("1"));
    lblTrialNumber_->setAlignment(Qt::AlignCenter);
    lblChartTitle_ = addControl<QLabel>("lblChartTitle", 240, 2100, 4200, 300, kTag, nullptr,
                                        QStringLiteral("Means and Gains Table"));
    grdMeans_ = grid(*this, "grdMeans", 240, 2440, 11520, 2900, nullptr);
    txtResults_ = addControl<QPlainTextEdit>("txtResults", 240, 5440, 7800, 2100, kTag);
    txtResults_->setReadOnly(true);

    fraStdError_ = addControl<QGroupBox>("fraStdError", 8160, 5440, 3600, 1320, kTag, nullptr,
                                         QStringLiteral("Standard Error of Relative Calibration"));
    addStdErrorBoxes(*this, fraStdError_, {240, 320, 1560, 330, 1920, 340, 1440, 300, 440}, txtStandardError_,
                     UnitLabel_, {QStringLiteral("mils"), QStringLiteral("microns")});
    fraStdError_->hide();
    chkANOVA_ = addControl<QCheckBox>("chkANOVA", 8160, 6900, 2400, 330, kTag, nullptr, QStringLiteral("Show &ANOVA"));

    // The ANOVA frame covers the means table and the advice text while it is open, and ends
    // above "Close ANOVA", so that the check box that closes it can still be clicked.
    fraANOVA_ = addControl<QGroupBox>("fraANOVA", 240, 2440, 11520, 4380, kTag, nullptr, QStringLiteral("ANOVA Results"));
    grdANOVA_ = grid(*this, "grdANOVA", 120, 300, 7200, 2700, fraANOVA_);
    txtResultsAnova_ = addControl<QPlainTextEdit>("txtResultsAnova", 7440, 300, 3960, 3960, kTag, fraANOVA_);
    txtResultsAnova_->setReadOnly(true);
    fraANOVA_->hide();
    fraANOVA_->installEventFilter(this);

    cmdShowPlot_ = addControl<QPushButton>("cmdShowPlot", 240, 7700, 2600, 500, kTag, nullptr,
                                           QStringLiteral(" Show Rel. Trial &Plot"));
    cmdReject_ = addControl<QPushButton>("cmdReject", 4200, 7700, 1500, 500, kTag, nullptr, QStringLiteral("&Reject"));
    cmdBack_ = addControl<QPushButton>("cmdBack", 7000, 7700, 1500, 500, kTag, nullptr, QStringLiteral("&Back"));
    cmdNext_ = addControl<QPushButton>("cmdNext", 10260, 7700, 1500, 500, kTag, nullptr, QStringLiteral("&Next"));

    connect(cmdShowPlot_, &QPushButton::clicked, this, shell::Guarded([this] { cmdShowPlot_Click(); }));
    connect(cmdReject_, &QPushButton::clicked, this, shell::Guarded([this] { cmdReject_Click(); }));
    connect(cmdBack_, &QPushButton::clicked, this, shell::Guarded([this] { cmdBack_Click(); }));
    connect(cmdNext_, &QPushButton::clicked, this, shell::Guarded([this] { cmdNext_Click(); }));
    connect(chkANOVA_, &QCheckBox::toggled, this, shell::Guarded([this] { chkANOVA_Click(); }));
}

// ---- What the set-up page sets ------------------------------------------------------------------------

void frmRelResults::SetTrialCaption(const std::string& caption) { lblTrialNumber_->setText(toQString(caption)); }
void frmRelResults::SetTrialColour(calibdata::pages::Colour colour) { plat::setBackColor(fraTrialNumber_, colour); }
void frmRelResults::SetNextVisible(bool visible) { cmdNext_->setVisible(visible); }

const FieldAnalysis* frmRelResults::analysis(int location) const {
    const auto it = trial_.analyses.find(location);
    return it == trial_.analyses.end() ? nullptr : &it->second;
}

// ---- Activation, headings ----------------------------------------------------------------------------

void frmRelResults::Form_Activate() {
    EnterResultsStep(state());
    if (state().PlotViewed(0)) {
        cmdNext_->show();
        cmdReject_->show();
        plat::setBackColor(cmdNext_, calibdata::pages::ColourLightCyan);
        plat::setBackColor(cmdReject_, calibdata::pages::ColourLightCyan);
        plat::setBackColor(cmdShowPlot_, calibdata::pages::ColourButtonFace);
    } else {
        cmdNext_->hide();
        plat::setBackColor(cmdShowPlot_, calibdata::pages::ColourLightCyan);
    }
    OfferResults();
}

void frmRelResults::SetGridHeadings() {
    const calibdata::CalibState& s = state();
    grdMeans_->clear();
    grdMeans_->setRowCount(0);
    grdMeans_->setColumnCount(0);
    const auto row0 = MeansHeadings(s.CurrentProcedure, s.RelTrials);
    const auto row1 = MeansSecondHeadings(s.CurrentProcedure, s.RelTrials);
    for (int c = 0; c < static_cast<int>(row0.size()); ++c) setCell(grdMeans_, 0, c, row0[c], true);
    for (int c = 0; c < static_cast<int>(row1.size()); ++c) setCell(grdMeans_, 1, c, row1[c], true);
    grdMeans_->resizeColumnsToContents();
    grdANOVA_->clear();
    grdANOVA_->setRowCount(1);
    const auto anova = AnovaHeadings();
    for (int c = 0; c < static_cast<int>(anova.size()); ++c) setCell(grdANOVA_, 0, c, anova[c], true);
    grdANOVA_->resizeColumnsToContents();
}

void frmRelResults::ShowMeansTable() {
    grdMeans_->show();
    txtResults_->show();
    fraANOVA_->hide();
    lblChartTitle_->setText(QStringLiteral("Means and Gains Table"));
}

void frmRelResults::chkANOVA_Click() {
    // The ANOVA results take the place of the means table and its advice text while they are
    // open; closing them brings the table and the text back.
    const bool open = chkANOVA_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblChartTitle_), static_cast<QWidget*>(grdMeans_),
                       static_cast<QWidget*>(txtResults_)})
        w->setVisible(!open);
    fraANOVA_->setVisible(open);
    if (open) {
        if (grdANOVA_->columnCount() > 0) shell::FillColumnsToWidth(grdANOVA_);
        fraANOVA_->raise();
        chkANOVA_->raise();  // stays reachable wherever the operator drags the frame
    }
    chkANOVA_->setText(open ? QStringLiteral("Close ANOVA") : QStringLiteral("Show ANOVA"));
}

void frmRelResults::Form_DragDrop(QWidget* source, int x, int y) {
    if (source) shell::placeTwips(source, x, y, source->width() * shell::kTwipsPerPixel,
                                  source->height() * shell::kTwipsPerPixel);
    const int headerHeight = header() ? header()->height() : 0;
    if (fraANOVA_->y() < headerHeight) fraANOVA_->move(fraANOVA_->x(), headerHeight);
    if (fraANOVA_->x() < 0) fraANOVA_->move(0, fraANOVA_->y());
}

void frmRelResults::resizeEvent(QResizeEvent* event) {
    PageOf::resizeEvent(event);
    // The layout scales the grids with the page; their columns follow their text again, the
    // means grid as wide as its columns and the ANOVA grid's columns across its width.
    if (grdMeans_->columnCount() > 0) fitWidthToColumns(grdMeans_, width());
    if (grdANOVA_->columnCount() > 0) shell::FillColumnsToWidth(grdANOVA_);
}

bool frmRelResults::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fraANOVA_ && event->type() == QEvent::MouseButtonPress) {
        dragOffset_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    }
    if (watched == fraANOVA_ && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = fraANOVA_->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()) - dragOffset_;
        shell::Guarded([&] { Form_DragDrop(fraANOVA_, at.x() * shell::kTwipsPerPixel, at.y() * shell::kTwipsPerPixel); })();
        return true;
    }
    return PageOf::eventFilter(watched, event);
}

// ---- The trial: read, shown --------------------------------------------------------------------------

FieldTrialRun frmRelResults::run() { return {state(), context().pages, *this, trial_}; }

void frmRelResults::Start(calibdata::PDDXFile& pddx, int replacedSensor) {
    bringToFront();
    SetGridHeadings();
    ShowMeansTable();
    fraANOVA_->hide();
    chkANOVA_->setChecked(false);
    chkANOVA_Click();
    StartFieldTrial(run(), pddx, replacedSensor);
}

void frmRelResults::OfferResults() {
    // Only an analysed location has a plot, a standard error and a trial to count; without one
    // the page shows nothing of an earlier file.
    const bool analysed = trial_.analysed();
    cmdShowPlot_->setVisible(analysed);
    if (analysed) return;
    cmdNext_->hide();
    plat::setBackColor(cmdReject_, calibdata::pages::ColourButtonFace);
    fraStdError_->hide();
    for (QLineEdit* box : txtStandardError_) box->clear();
    for (QLabel* title : lblTitle_) title->clear();
    txtResults_->clear();
    txtResultsAnova_->clear();
}

void frmRelResults::ShowPage() { bringToFront(); }

void frmRelResults::SetAcceptCaption() { cmdNext_->setText(QStringLiteral("&Accept")); }

void frmRelResults::ShowRelativeResults(const FieldResultsView& view) {
    context().clone.SetProcedureName(view.procedureName);
    lblTitle_[0]->setText(toQString(view.title1));
    lblTitle_[1]->setText(toQString(view.title2));
    lblTitle_[2]->setText(toQString(view.title3));

    grdMeans_->clear();
    grdMeans_->setRowCount(static_cast<int>(view.means.size()));
    int columns = 0;
    for (const auto& row : view.means) columns = std::max(columns, static_cast<int>(row.size()));
    grdMeans_->setColumnCount(columns);
    for (int r = 0; r < static_cast<int>(view.means.size()); ++r)
        for (int c = 0; c < static_cast<int>(view.means[r].size()); ++c)
            setCell(grdMeans_, r, c, view.means[r][c].text, r < 2, view.means[r][c].colour);
    fitWidthToColumns(grdMeans_, width());

    grdANOVA_->clear();
    grdANOVA_->setRowCount(static_cast<int>(view.anova.size()));
    grdANOVA_->setColumnCount(FieldResultsView::kAnovaColumns);
    for (int r = 0; r < static_cast<int>(view.anova.size()); ++r)
        for (int c = 0; c < FieldResultsView::kAnovaColumns; ++c)
            setCell(grdANOVA_, r, c, view.anova[r][c], r == 0);
    grdANOVA_->item(FieldResultsView::kStdErrorRow, FieldResultsView::kStdErrorColumn)
        ->setBackground(plat::basicColor(view.standardErrorColour));
    shell::FillColumnsToWidth(grdANOVA_);

    for (int k = 0; k < 2; ++k) {
        txtStandardError_[k]->setText(toQString(view.standardErrorText[k]));
        UnitLabel_[k]->setText(toQString(view.unitLabel[k]));
        plat::setBackColor(txtStandardError_[k],
                           view.cochranNote ? calibdata::pages::ColourLightYellow : view.standardErrorColour);
    }
    fraStdError_->show();
    txtResults_->setPlainText(plat::linesToQString(view.results));
    txtResultsAnova_->setPlainText(plat::linesToQString(view.resultsAnova));
}

// ---- The buttons ------------------------------------------------------------------------------------------

void frmRelResults::cmdShowPlot_Click() { ViewFieldTrialPlot(state(), context().pages); }

void frmRelResults::cmdReject_Click() {
    if (RejectFieldTrial(state(), context().pages)) context().clone.SetProcedureName("");
}

void frmRelResults::cmdBack_Click() { BackToFieldSetUp(context().pages); }

void frmRelResults::RelativeCalibrationStatus() { relative::RelativeCalibrationStatus(run()); }

void frmRelResults::cmdNext_Click() { FieldNext(run()); }

// ---- Reports ----------------------------------------------------------------------------------------------

void frmRelResults::OutputFinalField() { relative::OutputFinalField(state(), trial_); }

void frmRelResults::OutputFinalReplace() { relative::OutputFinalReplace(state(), trial_); }

}  // namespace relative
