/*
 * Walks the operator through one center relative trial as a fixed series of steps: placing the
 * sensors in the stand, doing the drops, choosing the FWD file, then reviewing the analysis before
 * handing over to the relative plot page. Start sets the page up. After that, cmdRelSteps_Click,
 * Command1_Click and cmdBrowse_Click each hide one panel and show the next, and cmdPlot_Click
 * moves on to the plot page. The trial files read by cmdBrowse_Click are held in
 * pendingTrialFiles_. AcceptRelativeTrial takes them from there when the trial is counted. That
 * method also raises RelTrials, sets the final gains and saves the interim calibration. If the
 * save throws, it puts the count and the gains back.
 */
#include "relative/qt/frmCenterRelative.h"

#include "acquisition/frmDAQ.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Palette.h"
#include "calibdata/StandPositions.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WaitCursor.h"
#include "relative/CenterAnalysis.h"
#include "relative/CenterTrialFile.h"
#include "relative/CenterTrialTexts.h"
#include "relative/qt/StdErrorBoxes.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>

namespace relative {

namespace {

using shell::kTag;

// A stand seen from above: ten sockets, position 1 at the top, each with its number; the
// sensor labels stand beside the sockets. The seismometer stand draws its sockets square.
class StandDrawing : public QFrame {
public:
    // The drawing-paper colour is set through the palette, with auto-fill on, so the frame paints
    // its own background before paintEvent draws the stand on top.
    StandDrawing(bool square, QWidget* parent) : QFrame(parent), square_(square) {
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, plat::basicColor(calibdata::pages::ColourDrawingPaper));
        setPalette(p);
    }

protected:
    // The height is split into ten equal rows, one per socket, and the beam runs down at 30% of
    // the width; for example, a 300 by 200 frame gives rows of 20, a beam at x 90, socket radius
    // 6.4 and a beam strip 10 wide from y 4 to y 196.
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double row = height() / 10.0;
        const double beam = width() * 0.30;
        painter.fillRect(QRectF(beam - row * 0.25, row * 0.2, row * 0.5, height() - row * 0.4), plat::basicColor(calibdata::pages::ColourStandBeam));
        // Socket j is centred half a row into row j, and its number j+1 is drawn right-aligned in
        // the space left of the socket.
        for (int j = 0; j < 10; ++j) {
            const QPointF c(beam, row * (j + 0.5));
            const double r = row * 0.32;
            painter.setPen(Qt::black);
            painter.setBrush(Qt::white);
            if (square_) painter.drawRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
            else painter.drawEllipse(c, r, r);
            painter.drawText(QRectF(2, c.y() - row / 2, beam - r - 4, row), Qt::AlignVCenter | Qt::AlignRight,
                             QString::number(j + 1));
        }
    }

private:
    bool square_;
};

using plat::toQString;

}  // namespace

// Delegates to the plain constructor, then keeps the acquisition page so cmdRelSteps_Click can
// reach its bench for the drops.
frmCenterRelative::frmCenterRelative(shell::ShellContext& ctx, acq::frmDAQ& daq, QWidget* parent)
    : frmCenterRelative(ctx, parent) {
    daq_ = &daq;
}

// Positions and sizes given to addControl and placeTwips here are in the same units as the page
// size passed to PageOf.
frmCenterRelative::frmCenterRelative(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmCenterRelative"), 12000, 8400, parent) {
    addHeader("FWD Annual Relative Calibration");

    lblTrial_ = addControl<QLabel>("lblTrial", 240, 1080, 3600, 300, kTag, nullptr, QStringLiteral("Trial 1"));
    QFont bold = lblTrial_->font();
    bold.setBold(true);
    bold.setPointSizeF(10);
    lblTrial_->setFont(bold);
    txtStand_ = addControl<QLineEdit>("txtStand", 240, 1440, 3600, 330, kTag, nullptr, QStringLiteral("Sensor Positions"));
    txtStand_->setReadOnly(true);
    txtStand_->setAlignment(Qt::AlignCenter);
    txtStand_->setFocusPolicy(Qt::NoFocus);

    // The two stand pictures share one place; the labels stand beside the sockets.
    pctGeoStand_ = new StandDrawing(false, this);
    pctSeisStand_ = new StandDrawing(true, this);
    QFrame* pictures[2] = {pctGeoStand_, pctSeisStand_};
    const char* pictureNames[2] = {"pctGeoStand", "pctSeisStand"};
    for (int k = 0; k < 2; ++k) {
        pictures[k]->setObjectName(QString::fromLatin1(pictureNames[k]));
        shell::placeTwips(pictures[k], 240, 1800, 3600, 3000);
        shell::setTag(pictures[k], kTag);
        pictures[k]->setFont(txtStand_->font());
    }
    // Each picture gets ten labels, 300 apart starting at 30, made as its children so they show
    // and hide together with their picture.
    for (int j = 0; j < 10; ++j) {
        const QByteArray sensor = "lblSensor_" + QByteArray::number(j);
        const QByteArray seis = "lblSeis_" + QByteArray::number(j);
        lblSensor_[j] = addControl<QLabel>(sensor.constData(), 1560, 30 + 300 * j, 1200, 240, kTag, pctGeoStand_,
                                           QStringLiteral("none"));
        lblSeis_[j] = addControl<QLabel>(seis.constData(), 1560, 30 + 300 * j, 1200, 240, kTag, pctSeisStand_,
                                         QStringLiteral("none"));
    }
    pctSeisStand_->hide();

    // fraSensorsStand_ and fraRelDrops_ take the same rectangle; the step handlers show only one
    // at a time.
    fraSensorsStand_ = addControl<QGroupBox>("fraSensorsStand", 4080, 1080, 5160, 1440, kTag, nullptr,
                                             QStringLiteral("Place Sensors in Stand"));
    txtMessageRel_ = addControl<QPlainTextEdit>("txtMessageRel", 120, 300, 3600, 1000, kTag, fraSensorsStand_);
    txtMessageRel_->setPlainText(
        QStringLiteral("Place deflection sensors in the stand as shown in the figure to the left."));
    cmdRelSteps_ = addControl<QPushButton>("cmdRelSteps", 3900, 560, 1080, 450, kTag, fraSensorsStand_,
                                           QStringLiteral("OK"));

    fraRelDrops_ = addControl<QGroupBox>("fraRelDrops", 4080, 1080, 5160, 1440, kTag, nullptr,
                                         QStringLiteral("Perform FWD Drops"));
    txtRelDrops_ = addControl<QPlainTextEdit>("txtRelDrops", 120, 300, 3600, 1000, kTag, fraRelDrops_);
    Command1_ = addControl<QPushButton>("Command1", 3900, 560, 1080, 450, kTag, fraRelDrops_, QStringLiteral("OK"));
    for (QPlainTextEdit* t : {txtMessageRel_, txtRelDrops_}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }

    fraFileName_ = addControl<QGroupBox>("fraFileName", 9360, 1080, 2400, 840, kTag, nullptr,
                                         QStringLiteral("Recommended FWD File Name"));
    txtRecFileName_ = addControl<QLineEdit>("txtRecFileName", 120, 360, 2160, 330, kTag, fraFileName_);
    txtRecFileName_->setReadOnly(true);

    fraResults_ = addControl<QGroupBox>("fraResults", 4080, 2640, 7680, 1020, kTag);
    addControl<QLabel>("Label1", 120, 180, 5000, 250, kTag, fraResults_,
                       QStringLiteral("Enter file name which holds the FWD test data:"));
    addControl<QLabel>("Label2", 120, 560, 840, 250, kTag, fraResults_, QStringLiteral("Filename:"));
    txtFilename_ = addControl<QLineEdit>("txtFilename", 960, 520, 5160, 330, kTag, fraResults_);
    txtFilename_->setReadOnly(true);
    cmdBrowse_ = addControl<QPushButton>("cmdBrowse", 6300, 470, 1260, 420, kTag, fraResults_, QStringLiteral("Browse"));

    Label3_ = addControl<QLabel>("Label3", 4080, 3720, 3000, 250, kTag, nullptr, QStringLiteral("Sensors and Positions"));
    grdSensors_ = addControl<QTableWidget>("grdSensors", 4080, 3960, 7680, 2760, kTag);
    Label4_ = addControl<QLabel>("Label4", 240, 4920, 3600, 250, kTag, nullptr, QStringLiteral("Sets"));
    grdSets_ = addControl<QTableWidget>("grdSets", 240, 5160, 3600, 3060, kTag);

    fraStdError_ = addControl<QGroupBox>("fraStdError", 4080, 6840, 5160, 1380, kTag, nullptr,
                                         QStringLiteral("Standard Error of Relative Calibration"));
    addStdErrorBoxes(*this, fraStdError_, {120, 320, 1200, 360, 1400, 380, 1100, 250, 480}, txtStandardError_,
                     UnitLabel_, {QStringLiteral("(mils)"), QStringLiteral("(microns)")});
    chkANOVA_ = addControl<QCheckBox>("chkANOVA", 2880, 560, 2000, 330, kTag, fraStdError_,
                                      QStringLiteral("Show &ANOVA"));

    fraANOVA_ = addControl<QGroupBox>("fraANOVA", 4080, 3720, 7680, 3000, kTag, nullptr, QStringLiteral("ANOVA Results"));
    grdANOVA_ = addControl<QTableWidget>("grdANOVA", 120, 300, 7440, 2580, kTag, fraANOVA_);

    cmdPlot_ = addControl<QPushButton>("cmdPlot", 10200, 7560, 1560, 480, kTag, nullptr, QStringLiteral("&Next"));

    // The three grids are display only: no headers, no editing and no selection, with rows 17
    // high.
    for (QTableWidget* g : {grdSensors_, grdSets_, grdANOVA_}) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->setDefaultSectionSize(17);
        g->setSelectionMode(QAbstractItemView::NoSelection);
    }
    // The ANOVA grid starts at 7 by 6; fillGrid resizes it when an analysis is shown.
    grdANOVA_->setRowCount(7);
    grdANOVA_->setColumnCount(6);

    // At construction only the first step (sensor placement) and the stand are visible; each later
    // panel is shown by the step that needs it.
    for (QWidget* w : std::initializer_list<QWidget*>{fraRelDrops_, fraFileName_, fraResults_, grdSensors_, grdSets_,
                                                      Label3_, Label4_, fraStdError_, fraANOVA_, cmdPlot_})
        w->hide();

    connect(cmdRelSteps_, &QPushButton::clicked, this, shell::Guarded([this] { cmdRelSteps_Click(); }));
    connect(Command1_, &QPushButton::clicked, this, shell::Guarded([this] { Command1_Click(); }));
    connect(cmdBrowse_, &QPushButton::clicked, this, shell::Guarded([this] { cmdBrowse_Click(); }));
    // The slot is tied to toggled, so it runs when the checkbox state changes, including when the
    // change comes from code rather than a click.
    connect(chkANOVA_, &QCheckBox::toggled, this, shell::Guarded([this] { chkANOVA_Click(); }));
    connect(cmdPlot_, &QPushButton::clicked, this, shell::Guarded([this] { cmdPlot_Click(); }));
}

// ---- What other pages read and set ----------------------------------------------------

void frmCenterRelative::ShowStandPicture(const calibdata::StandPicture& picture) {
    // Exactly one picture is visible: the seismometer one when the picture asks for it, the geo
    // one otherwise.
    pctSeisStand_->setVisible(picture.seismometerStand);
    pctGeoStand_->setVisible(!picture.seismometerStand);
    for (int j = 0; j < calibdata::kStandPositions; ++j) {
        lblSensor_[j]->setText(toQString(picture.lblSensor[j]));
        lblSeis_[j]->setText(toQString(picture.lblSeis[j]));
    }
}

// Any index other than 0 or 1 yields an empty string instead of reading past the two boxes.
std::string frmCenterRelative::StandardErrorText(int index) const {
    return index == 0 || index == 1 ? plat::fromQString(txtStandardError_[index]->text()) : std::string();
}

std::string frmCenterRelative::UnitLabelText(int index) const {
    return index == 0 || index == 1 ? plat::fromQString(UnitLabel_[index]->text()) : std::string();
}

std::string frmCenterRelative::FileNameText() const { return plat::pathFromQString(txtFilename_->text()); }

// ---- Start and set-up of a trial --------------------------------------------------------

void frmCenterRelative::showResultsPage() {
    // With no results page, nothing happens at all.
    calibdata::pages::ResultsPage* results = context().pages.results;
    if (!results) return;
    results->SelectRefOption();
    results->BringToFront();
    results->FocusReviewSensors();
    results->SetReviewSensorsColour(calibdata::pages::ColourLightCyan);
    results->SetDelRefCalColour(calibdata::pages::ColourButtonFace);
}

// Clears FieldRelativeMode so the shared plot page treats the trial in progress as the center one.
// With two trials done, or the criteria already met, the page only asks: OK moves to the results
// page, Cancel leaves everything unchanged.
void frmCenterRelative::Start() {
    calibdata::CalibState& s = state();
    s.FieldRelativeMode = false;
    if (s.RelTrials == 2) {
        const int answer = plat::MsgBox(TwoRelativeTrialsDoneText(), plat::vbOKCancel, plat::appTitle());
        if (answer == plat::vbOK) showResultsPage();
        return;
    }
    if (s.RelCalCriteriaMet) {
        const int answer = plat::MsgBox(RelativeTrialsDoneText(s.RelTrials), plat::vbOKCancel, plat::appTitle());
        if (answer == plat::vbOK) showResultsPage();
        return;
    }
    if (calibdata::pages::ResultsPage* results = context().pages.results) {
        results->SetAdditionalRelCalColour(calibdata::pages::ColourLightCyan);
        results->SetDelRefCalColour(calibdata::pages::ColourLightOrange);
    }
    bringToFront();
    // Trial files for the new trial are begun into pendingTrialFiles_ before the form is reset.
    calibdata::StartTrialFiles(s, pendingTrialFiles_);
    SetUpForm();
    // The label and the recommended file name both use the next trial's number: with RelTrials 0
    // they become "Trial 1" and "Relative1".
    const std::string trial = std::to_string(s.RelTrials + 1);
    lblTrial_->setText(toQString("Trial " + trial));
    txtRecFileName_->setText(toQString("Relative" + trial));
    hideResults();
    chkANOVA_->setChecked(false);
    // Called directly because setChecked(false) emits no toggled signal when the box is already
    // unchecked, and the frame and caption must still be reset.
    chkANOVA_Click();
    // Cleared so the first file dialog of a new trial does not suggest the previous trial's file.
    fileDialogName_.clear();
}

void frmCenterRelative::SetUpForm() {
    calibdata::CalibState& s = state();
    fraSensorsStand_->show();
    for (QWidget* w : std::initializer_list<QWidget*>{fraRelDrops_, fraFileName_, fraResults_, grdSensors_, grdSets_,
                                                      Label3_, Label4_})
        w->hide();
    cmdRelSteps_->setFocus();
    plat::setBackColor(cmdRelSteps_, calibdata::pages::ColourLightCyan);
    fraANOVA_->hide();
    txtFilename_->clear();
    // The two unit labels are refreshed from the current unit system each time a trial is set up.
    const auto units = UnitLabelTexts(s.EnglishUnits);
    UnitLabel_[0]->setText(toQString(units[0]));
    UnitLabel_[1]->setText(toQString(units[1]));
    // The picture is drawn from the state and the other pages; a failure here only leaves the old
    // picture.
    try {
        ShowSensorStandPositions(s, context().pages);
    } catch (const std::exception&) {
        // The picture stays as it was; the trial can still be set up.
    }
}

// ---- The steps of a trial -----------------------------------------------------------------

void frmCenterRelative::cmdRelSteps_Click() {
    // Second step: the placement panel gives way to the drops panel and the recommended file name.
    fraSensorsStand_->hide();
    txtRelDrops_->setPlainText(QStringLiteral("1. Perform 3 seating drops.\n"
                                              "2. Perform 40 FWD Drops at highest drop height used in Reference "
                                              "Calibration."));
    fraRelDrops_->show();
    fraFileName_->show();
    // The drops asked for: a stand does them, and the FWD's operator saves their file under
    // the recommended name.
    if (acq::Bench* bench = daq_ ? daq_->bench() : nullptr)
        bench->dropRelativeTrial(state().RelTrials + 1, plat::fromQString(txtRecFileName_->text()));
    Command1_->setFocus();
    plat::setBackColor(Command1_, calibdata::pages::ColourLightCyan);
}

// Third step: the drops panel gives way to the file panel, with the file box emptied and Browse
// highlighted.
void frmCenterRelative::Command1_Click() {
    fraRelDrops_->hide();
    fraResults_->show();
    txtFilename_->clear();
    cmdBrowse_->setFocus();
    plat::setBackColor(cmdBrowse_, calibdata::pages::ColourLightCyan);
    plat::setBackColor(cmdRelSteps_, calibdata::pages::ColourButtonFace);
}

// Nothing of an earlier analysis may pass for the file now chosen.
void frmCenterRelative::hideResults() {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPlot_, fraStdError_, grdSensors_, grdSets_, Label3_, Label4_,
                                                      fraANOVA_})
        w->hide();
}

// The page asks for the file and shows what the trial file's reading gives. A refused file
// changes nothing the page shows: the earlier file's name, its analysis and Next stay, as
// the records and files keep that trial.
void frmCenterRelative::cmdBrowse_Click() {
    // A cancelled dialog or an empty name returns before anything changes, including the
    // remembered dialog name.
    calibdata::CalibState& s = state();
    setFileFilter(s);
    plat::FileDialogRequest request = calibdata::FWDFileOpenRequest(s, "Read Relative Drop Data");
    request.fileName = fileDialogName_;
    const std::optional<std::string> chosen = plat::seams().fileDialog->open(request);
    if (!chosen || chosen->empty()) return;
    // Remembered before the read, so even after a refused file the next dialog opens at the same
    // name.
    fileDialogName_ = *chosen;

    // The wait cursor lives only inside the lambda, so it is gone before any message box below
    // appears.
    const CenterTrialFileResult result = [&] {
        const plat::WaitCursor wait;
        return ReadCenterTrialFile(s, context().pages, *chosen, pendingTrialFiles_);
    }();
    // A refused file stops here, before its trial files are pended or the shown name and analysis
    // change.
    if (!result.read) {
        plat::MsgBox(result.message, plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        return;
    }
    // The newly read trial files join pendingTrialFiles_ and wait there until AcceptRelativeTrial
    // takes them.
    calibdata::PendTrialFiles(pendingTrialFiles_, result.trialFiles);
    if (!result.notice.empty()) plat::MsgBox(result.notice, plat::vbOKOnly, plat::appTitle());
    txtFilename_->setText(plat::pathToQString(*chosen));
    ShowRelativeAnalysis(result.view);
    for (QWidget* w : std::initializer_list<QWidget*>{grdSensors_, grdSets_, Label3_, Label4_, cmdPlot_}) w->show();
    // The ANOVA frame follows the checkbox, so a box left checked shows the new ANOVA at once.
    fraANOVA_->setVisible(chkANOVA_->isChecked());
    plat::setBackColor(cmdPlot_, calibdata::pages::ColourLightCyan);
    cmdPlot_->setFocus();
    plat::setBackColor(cmdBrowse_, calibdata::pages::ColourButtonFace);
}

// The column count is that of the longest row, and shorter rows leave their trailing cells empty;
// for example, rows of 3, 5 and 4 cells give 5 columns. The first headingRows rows are centred on
// the heading colour, and the rest are right-aligned.
void frmCenterRelative::fillGrid(QTableWidget* grid, const std::vector<std::vector<std::string>>& rows,
                                 int headingRows) {
    grid->clearContents();
    grid->setRowCount(static_cast<int>(rows.size()));
    int columns = 0;
    for (const auto& r : rows) columns = std::max(columns, static_cast<int>(r.size()));
    grid->setColumnCount(columns);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            auto* item = new QTableWidgetItem(toQString(rows[r][c]));
            const bool heading = r < headingRows;
            item->setTextAlignment(heading ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (heading) item->setBackground(plat::basicColor(calibdata::pages::ColourGridHeading));
            grid->setItem(r, c, item);
        }
    grid->resizeColumnsToContents();
}

// The last row of the sets grid is bolded in its first three cells, so that row needs at least
// three cells; for example, 2 heading rows, 4 sets and 1 last row give 7 rows and bold row 6.
void frmCenterRelative::ShowRelativeAnalysis(const CenterAnalysisView& v) {
    fillGrid(grdSensors_, v.sensors, 2);
    fillGrid(grdSets_, v.sets, 2);
    const int all = static_cast<int>(v.sets.size()) - 1;
    for (int c = 0; c < 3; ++c) {
        QFont f = grdSets_->item(all, c)->font();
        f.setBold(true);
        grdSets_->item(all, c)->setFont(f);
    }
    fillGrid(grdANOVA_, v.anova, 1);
    // These fixed cell positions need the ANOVA rows to fill at least 7 rows and 6 columns: rows 1
    // to 6 get a left-aligned first cell, row 4 gets the fixed colour in columns 1 to 5, and cell
    // (6,3) takes the standard error colour.
    for (int r = 1; r < 7; ++r) grdANOVA_->item(r, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 1; c <= 5; ++c)
        grdANOVA_->item(4, c)->setBackground(plat::basicColor(calibdata::pages::ColourGridFixed));
    grdANOVA_->item(6, 3)->setBackground(plat::basicColor(v.standardErrorColour));
    // Both standard error boxes, one per unit, get the same verdict colour as the ANOVA cell.
    for (int k = 0; k < 2; ++k) {
        txtStandardError_[k]->setText(toQString(v.standardError[k]));
        plat::setBackColor(txtStandardError_[k], v.standardErrorColour);
    }
    fraStdError_->show();
}

// Only grids that already hold columns are refitted, so a resize before any analysis leaves them
// alone.
void frmCenterRelative::resizeEvent(QResizeEvent* event) {
    PageOf::resizeEvent(event);
    for (QTableWidget* g : {grdSensors_, grdSets_, grdANOVA_})
        if (g->columnCount() > 0) g->resizeColumnsToContents();
}

void frmCenterRelative::chkANOVA_Click() {
    const bool on = chkANOVA_->isChecked();
    fraANOVA_->setVisible(on);
    // Raised because the ANOVA frame covers the same area as the sensors label and grid.
    if (on) fraANOVA_->raise();
    chkANOVA_->setText(on ? QStringLiteral("Close ANOVA") : QStringLiteral("Show ANOVA"));
}

void frmCenterRelative::cmdPlot_Click() {
    // With no plot page registered, Next does nothing.
    if (context().pages.centerRelPlot) context().pages.centerRelPlot->BringToFront();
}

// ---- Counting an accepted trial -------------------------------------------------------------

void frmCenterRelative::AcceptRelativeTrial() {
    // The count and the final gains are changed before the save, so the gains are copied first in
    // case they must be put back.
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    // The pending trial files are taken before the trial is counted.
    calibdata::TakePendingTrialFiles(pendingTrialFiles_);
    const std::int16_t before = s.RelTrials;
    double finalGains[calibdata::CalibLimits::MaxSensors];
    for (int i = 0; i < calibdata::CalibLimits::MaxSensors; ++i) finalGains[i] = s.SensorData(i).FinalGain;

    // The count cannot go past MaxTrials.
    s.RelTrials = static_cast<std::int16_t>(std::min<int>(s.RelTrials + 1, calibdata::CalibLimits::MaxTrials));
    SetFinalGainsFromRelativeTrials(s);
    try {
        SaveInterimCal(s, p);
    } catch (const std::exception& e) {
        // The trial stays uncounted: Accept on the plot page can be pressed again.
        s.RelTrials = before;
        for (int i = 0; i < calibdata::CalibLimits::MaxSensors; ++i) s.SensorData(i).FinalGain = finalGains[i];
        std::string where;
        // The message names the file from the error when it is one of the two known kinds;
        // otherwise the place is left empty.
        if (const auto* ie = dynamic_cast<const calibdata::InterimCalError*>(&e)) where = ie->path().string();
        else if (const auto* fe = dynamic_cast<const plat::FileError*>(&e)) where = fe->path().string();
        plat::MsgBox(RelativeTrialNotSavedText(where, e.what()), plat::vbOKOnly + plat::vbCritical, plat::appTitle());
        return;
    }
    // An odd count means another trial follows: after the first accept, RelTrials is 1 and Start
    // runs again, either setting up trial 2 or offering the results page if the criteria are met.
    if (s.RelTrials % 2 == 1) {
        s.CurrentProcStep = calibdata::StepCode::SensorRefAccepted;
        Start();
        return;
    }
    // An even count ends the relative calibration: the procedure name is cleared and the results
    // and main menu pages highlight their next choices.
    if (p.results) p.results->SelectRefOption();
    context().clone.SetProcedureName("");
    if (p.mainMenu) p.mainMenu->SetRefCalDefAccelColour(calibdata::pages::ColourLightCyan);
    if (p.results) {
        p.results->SetRefOptionColour(calibdata::pages::ColourLightCyan);
        p.results->BringToFront();
    }
}

}  // namespace relative
