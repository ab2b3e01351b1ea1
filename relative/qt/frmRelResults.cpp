/*
 * The results page of a field relative calibration trial. Start reads a PDDX file's header and
 * then its test locations in turn, runs a Latin-square ANOVA on each location's drops, stores
 * drops and results in the shared CalibState, and shows the analysis in the means grid, the ANOVA
 * grid, the standard-error boxes and the advice texts. analyses_, drops_ and criticalF_ are keyed
 * by location and cleared at each Start, and offerResults hides every result while none is
 * analysed. Show Plot marks the plot as viewed, which Form_Activate turns into offering Next and
 * Reject. Next counts the trial only once its report is written, then picks the procedure's next
 * step and resumes the procedure.
 */
#include "relative/qt/frmRelResults.h"

#include "calibdata/CalibState.h"
#include "calibdata/Dispatcher.h"
#include "calibdata/DropValues.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/Palette.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "relative/FieldSequence.h"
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

// Gives an empty string when the section or the key is missing, so a file without device or
// operations information still opens; these values only reach the titles and the reports.
std::string elementValue(const calibdata::PDDXFile& pddx, const char* section, const char* key) {
    const calibdata::PDDXSection* s = pddx.Sections().Find(section);
    if (!s) return "";
    const calibdata::PDDXElement* e = s->Elements().Find(key);
    return e ? e->Value() : "";
}

// Headings are not Qt headers but ordinary cells drawn by setCell in the grid's first rows, so
// both header views are hidden and the cells can be neither edited nor selected.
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
    // Example: three columns of 60, 80 and 80 pixels with a frame width of 1 give 222; at x = 16
    // on a 900-pixel page that stays 222, but columns summing to 1000 are clipped to 884.
    const int columns = g->columnCount();
    g->resizeColumnsToContents();
    int width = 2 * g->frameWidth();
    for (int c = 0; c < columns; ++c) width += g->columnWidth(c);
    g->resize(std::min(width, pageWidth - g->x()), g->height());
}

// The grid grows on demand, so callers may write any cell without sizing it first; a given colour
// is applied after the heading colour and wins over it, and the grid takes ownership of the new
// item.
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

    // The three title lines sit 270 apart inside the titles frame and stay empty until
    // ShowRelativeResults fills them.
    fraTitles_ = addControl<QGroupBox>("fraTitles", 240, 1000, 8400, 1020, kTag);
    for (int k = 0; k < 3; ++k) {
        const std::string name = "lblTitle" + std::to_string(k + 1);
        lblTitle_[k] = addControl<QLabel>(name.c_str(), 120, 180 + 270 * k, 8160, 260, kTag, fraTitles_);
    }
    fraTrialNumber_ = addControl<QGroupBox>("fraTrialNumber", 8880, 1000, 1200, 1020, kTag, nullptr, QStringLiteral("Trial"));
    // Shows "1" until the set-up page calls SetTrialCaption.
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
    // Hidden until a location is analysed: ShowRelativeResults shows it and offerResults hides it
    // again.
    fraStdError_->hide();
    chkANOVA_ = addControl<QCheckBox>("chkANOVA", 8160, 6900, 2400, 330, kTag, nullptr, QStringLiteral("Show &ANOVA"));

    // The ANOVA frame covers the means table and the advice text while it is open, and ends
    // above "Close ANOVA", so that the check box that closes it can still be clicked.
    fraANOVA_ = addControl<QGroupBox>("fraANOVA", 240, 2440, 11520, 4380, kTag, nullptr, QStringLiteral("ANOVA Results"));
    // Placed inside the ANOVA frame, so its position is relative to the frame and it moves with it
    // when the frame is dragged.
    grdANOVA_ = grid(*this, "grdANOVA", 120, 300, 7200, 2700, fraANOVA_);
    txtResultsAnova_ = addControl<QPlainTextEdit>("txtResultsAnova", 7440, 300, 3960, 3960, kTag, fraANOVA_);
    txtResultsAnova_->setReadOnly(true);
    fraANOVA_->hide();
    // Lets eventFilter see mouse presses and releases on the frame itself, which is how the frame
    // is dragged.
    fraANOVA_->installEventFilter(this);

    cmdShowPlot_ = addControl<QPushButton>("cmdShowPlot", 240, 7700, 2600, 500, kTag, nullptr,
                                           QStringLiteral(" Show Rel. Trial &Plot"));
    cmdReject_ = addControl<QPushButton>("cmdReject", 4200, 7700, 1500, 500, kTag, nullptr, QStringLiteral("&Reject"));
    cmdBack_ = addControl<QPushButton>("cmdBack", 7000, 7700, 1500, 500, kTag, nullptr, QStringLiteral("&Back"));
    cmdNext_ = addControl<QPushButton>("cmdNext", 10260, 7700, 1500, 500, kTag, nullptr, QStringLiteral("&Next"));

    // Every handler runs through shell::Guarded, in the same way eventFilter wraps the drag-drop
    // call.
    connect(cmdShowPlot_, &QPushButton::clicked, this, shell::Guarded([this] { cmdShowPlot_Click(); }));
    connect(cmdReject_, &QPushButton::clicked, this, shell::Guarded([this] { cmdReject_Click(); }));
    connect(cmdBack_, &QPushButton::clicked, this, shell::Guarded([this] { cmdBack_Click(); }));
    connect(cmdNext_, &QPushButton::clicked, this, shell::Guarded([this] { cmdNext_Click(); }));
    // Connected to toggled, so the handler runs whenever the check state changes, including when
    // Start unchecks the box.
    connect(chkANOVA_, &QCheckBox::toggled, this, shell::Guarded([this] { chkANOVA_Click(); }));
}

// ---- What the set-up page sets ------------------------------------------------------------------------

void frmRelResults::SetTrialCaption(const std::string& caption) { lblTrialNumber_->setText(toQString(caption)); }
// Only the trial frame's background changes; the caption is set separately by SetTrialCaption.
void frmRelResults::SetTrialColour(calibdata::pages::Colour colour) { plat::setBackColor(fraTrialNumber_, colour); }
void frmRelResults::SetNextVisible(bool visible) { cmdNext_->setVisible(visible); }

// Null for a location that was never analysed, such as one after a location that stopped the
// reading, or one skipped for a wrong drop count.
const FieldAnalysis* frmRelResults::analysis(int location) const {
    const auto it = analyses_.find(location);
    return it == analyses_.end() ? nullptr : &it->second;
}

// ---- Activation, headings ----------------------------------------------------------------------------

void frmRelResults::Form_Activate() {
    calibdata::CalibState& s = state();
    // The page belongs to the field procedures; shown in any other (the main window
    // showing every page) it leaves the step alone.
    if (s.CurrentProcedure == calibdata::ProcedureCode::MonthlyRelative)
        s.CurrentProcStep = calibdata::StepCode::MonthlyTrialResults;
    else if (s.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative)
        s.CurrentProcStep = calibdata::StepCode::ReplaceTrialResults;
    // PlotViewed(0) is set by cmdShowPlot_Click. Once the plot has been seen, Next and Reject are
    // offered and highlighted while the plot button returns to plain; before that, only the plot
    // button is highlighted.
    if (s.PlotViewed(0)) {
        cmdNext_->show();
        cmdReject_->show();
        plat::setBackColor(cmdNext_, calibdata::pages::ColourLightCyan);
        plat::setBackColor(cmdReject_, calibdata::pages::ColourLightCyan);
        plat::setBackColor(cmdShowPlot_, calibdata::pages::ColourButtonFace);
    } else {
        cmdNext_->hide();
        plat::setBackColor(cmdShowPlot_, calibdata::pages::ColourLightCyan);
    }
    // Runs last, so that with no analysed location it hides Next and the plot button again even
    // when the plot was seen for an earlier file.
    offerResults();
}

// The means grid is cut to zero size before the headings are written, so a heading row shorter
// than the last one leaves no stale columns; setCell then grows the grid to fit. The ANOVA grid
// keeps its columns but is cut back to its single heading row.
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
    // The cast gives the initializer list a single element type so the three widgets can be walked
    // together.
    for (QWidget* w : {static_cast<QWidget*>(lblChartTitle_), static_cast<QWidget*>(grdMeans_),
                       static_cast<QWidget*>(txtResults_)})
        w->setVisible(!open);
    fraANOVA_->setVisible(open);
    if (open) {
        // Before any headings are set the grid has no columns, so it is not filled then.
        if (grdANOVA_->columnCount() > 0) shell::FillColumnsToWidth(grdANOVA_);
        fraANOVA_->raise();
        chkANOVA_->raise();  // stays reachable wherever the operator drags the frame
    }
    chkANOVA_->setText(open ? QStringLiteral("Close ANOVA") : QStringLiteral("Show ANOVA"));
}

// x and y arrive in twips, so the widget's pixel size is converted to twips for placeTwips. The
// frame is then clamped so that it never covers the header or slides off the left edge; a drop
// above the header, for example, lands directly below it.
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

// A press records where inside the frame the mouse took hold of it. On release the release point
// is mapped into page coordinates and that offset is subtracted, so the frame's corner lands where
// it would under the cursor. Example: held at (30,10) and released at page point (400,250) puts
// the top-left at (370,240) pixels, which is passed on in twips. Move events are not handled, so
// the frame jumps on release; both handled events are consumed.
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

// ---- Reading and analysing the trial ------------------------------------------------------------------

void frmRelResults::showSetupAgain() {
    // Does nothing when no relative set-up page is registered.
    if (calibdata::pages::RelativePage* setup = context().pages.relative) setup->BringToFront();
}

void frmRelResults::Start(calibdata::PDDXFile& pddx, int replacedSensor) {
    calibdata::CalibState& s = state();
    // Resets the page before reading: fresh headings, the means table in front and the ANOVA
    // closed.
    bringToFront();
    SetGridHeadings();
    ShowMeansTable();
    fraANOVA_->hide();
    chkANOVA_->setChecked(false);
    // Called directly as well, because setChecked fires toggled only when the state actually
    // changes; this way the layout is reset even when the box was already unchecked.
    chkANOVA_Click();
    // The letter goes into the report file names through reportPath: S for the replace-sensor
    // procedure, M for any other procedure.
    ReportLetter_ = s.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative ? "S" : "M";
    ReplacedSensor_ = replacedSensor;
    // Clears everything kept from the previous file, so no location of it can be shown, plotted or
    // reported.
    analyses_.clear();
    drops_.clear();
    criticalF_.clear();
    ReplaceCheckText_.clear();
    ReplaceGainText_.clear();
    fwdSerial_ = elementValue(pddx, "Device Information", "DeviceSerialNumber");
    operator_ = elementValue(pddx, "Operations Information", "OperatorName");
    endDate_ = elementValue(pddx, "Operations Information", "EndDate");
    // This path is used only to name the file in error messages.
    const std::string file = s.FieldDataFolder + s.FieldDataBaseName + "." + s.FieldDataExtension;
    try {
        // A file without a test location, or with a drop that lacks its load or a deflection
        // or holds a value too many, is refused as a whole before any of its locations is
        // stored.
        header_ = ReadFieldTrialFile(pddx, file);
    } catch (const FieldDataError& e) {
        // Both kinds of refusal end the same way: no location is read and the set-up page is shown
        // again.
        refuseFile(e.what());
        return;
    } catch (const calibdata::DropLineError& e) {
        refuseFile(e.what());
        return;
    }
    // Set from the header before any location is read, so even a file whose every location is
    // refused leaves its sensor count in the state.
    s.NumberOfDeflectionSensors = header_.NumberOfDeflectionSensors;
    const int locations = header_.TestLocationCount;
    // A location that cannot be read at all (a missing section or key, an item that is no
    // number) ends the reading: the locations after it are not looked for.
    for (int location = 1; location <= locations; ++location)
        if (!ReadRelativeTrialData(location, pddx)) break;
    offerResults();
}

void frmRelResults::refuseFile(const std::string& message) {
    // Clears the header so that no serials or gains from the refused file reach a later report;
    // analyses_ is already empty, so offerResults hides every result.
    header_ = {};
    offerResults();
    plat::MsgBox(message, plat::vbOKOnly + plat::vbCritical, plat::appTitle());
    showSetupAgain();
}

// When something is analysed it only shows the plot button and returns, leaving the shown results
// as they are.
void frmRelResults::offerResults() {
    // Only an analysed location has a plot, a standard error and a trial to count; without one
    // the page shows nothing of an earlier file.
    const bool analysed = !analyses_.empty();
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

// Returns false to stop the reading of later locations and true to go on, both after success and
// after a wrong drop count. The drop count is stored before the checks run, so a refused location
// changes CalibState only in the sensor and drop counts.
bool frmRelResults::ReadRelativeTrialData(int location, calibdata::PDDXFile& pddx) {
    calibdata::CalibState& s = state();
    const std::string file = s.FieldDataFolder + s.FieldDataBaseName + "." + s.FieldDataExtension;
    const int n = header_.NumberOfDeflectionSensors;
    s.NumberOfDeflectionSensors = static_cast<std::int16_t>(n);
    try {
        s.NumberDropsPerLoadLevel = ReadFieldDropCount(pddx, location, file);
        switch (CheckFieldLocation(n, s.NumberDropsPerLoadLevel)) {
        case FieldLocationRefusal::NoSensors:
            // The count is the file's, not the location's: told once for the file.
            ShowNumberedMessage(s, 250, plat::vbOKOnly, plat::vbCritical);
            showSetupAgain();
            return false;
        case FieldLocationRefusal::WrongDropCount:
            ShowNumberedMessage(s, 251, plat::vbOKOnly, plat::vbCritical);
            showSetupAgain();
            // Only this location is skipped; the caller goes on to the next one.
            return true;
        case FieldLocationRefusal::SensorCount:
            plat::MsgBox(FieldSensorCountText(file, n), plat::vbOKOnly + plat::vbCritical, plat::appTitle());
            showSetupAgain();
            return false;
        case FieldLocationRefusal::None: break;
        }
        const FieldCriticalValues critical = CriticalValuesFor(n);
        FieldLocationDrops drops = ReadFieldLocationDrops(pddx, location, n, s.NumberDropsPerLoadLevel, file,
                                                          calibdata::UnitSystemOf(s.EnglishUnits),
                                                          header_.TestLocationCount);
        FieldAnalysis a = ComputeLatinSquareAnova(ArrangeLatinSquare(drops, n), drops.DropLoad, header_.SensorGain, n, file);
        // The trial index is checked after the analysis but before anything is stored, so a trial
        // beyond the limit leaves the drops and results in CalibState untouched. Valid indices run
        // from 0 to MaxTrials - 1.
        if (s.RelTrials < 0 || s.RelTrials >= calibdata::CalibLimits::MaxTrials)
            throw FieldDataError(file, "four relative trials are counted already");
        StoreFieldTrialDrops(s, header_, drops);
        StoreFieldTrialResults(s, a);
        // Runs only in the replace-sensor procedure and only when a sensor to replace was given.
        if (s.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative && ReplacedSensor_ > 0)
            ReplaceSensorCheck(a);
        CochranTest(a, critical.C);
        // A location enters the three maps only after every step above has succeeded, so analyses_
        // holds only fully analysed locations.
        analyses_[location] = std::move(a);
        drops_[location] = std::move(drops);
        criticalF_[location] = critical.F;
    } catch (const FieldDataError& e) {
        plat::MsgBox(e.what(), plat::vbOKOnly + plat::vbCritical, plat::appTitle());
        showSetupAgain();
        return false;
    } catch (const calibdata::DropLineError& e) {
        plat::MsgBox(e.what(), plat::vbOKOnly + plat::vbCritical, plat::appTitle());
        showSetupAgain();
        return false;
    }
    // Each analysed location redraws the page, so after the loop the page shows the last location
    // that was analysed.
    ShowRelativeResults(location);
    return true;
}

void frmRelResults::ReplaceSensorCheck(FieldAnalysis& a) {
    calibdata::CalibState& s = state();
    const int r = ReplacedSensor_;
    // ReplacedSensor_ counts sensors from 1; a value outside 1 to N leaves the trial untouched.
    if (r < 1 || r > a.N) return;
    const auto check = ReplaceSensorCheckFor(a, r, header_.SensorSerial.at(r), header_.SensorGain.at(r));
    if (!check) return;
    // SensorData is indexed from 0, hence r - 1. The record written is the one at the current
    // trial count, which cmdNext_Click only raises afterwards.
    calibdata::RelTrialRec& trial = s.SensorData(r - 1).RelTrial(s.RelTrials);
    trial.AdjFactor = check->MeansRatio;
    trial.Gain = check->RelativeGain;
    ReplaceCheckText_ = check->ReplaceCheckText;
    ReplaceGainText_ = check->ReplaceGainText;
    s.ErrArgs(1) = check->message;
    // The check's message fills the first argument of the numbered message, so it must be set
    // before the message is shown.
    ShowNumberedMessage(s, 172, plat::vbOKOnly, plat::vbInformation);
}

void frmRelResults::ShowRelativeResults(int location) {
    calibdata::CalibState& s = state();
    FieldResultsInput in;
    in.procedure = s.CurrentProcedure;
    in.R = s.RelTrials;
    in.englishUnits = s.EnglishUnits;
    in.plotViewed = s.PlotViewed(0);
    in.location = location;
    in.locationCount = header_.TestLocationCount;
    in.replacedSensor = ReplacedSensor_;
    in.analysis = &analyses_.at(location);
    in.criticalF = criticalF_.at(location);
    in.serial = header_.SensorSerial;
    in.gain = header_.SensorGain;
    in.endDate = endDate_;
    in.fwdSerial = fwdSerial_;
    in.operatorName = operator_;
    in.dataFileName = s.FieldDataBaseName + "." + s.FieldDataExtension;
    view_ = FieldResultsViewFor(s, in);

    context().clone.SetProcedureName(view_.procedureName);
    lblTitle_[0]->setText(toQString(view_.title1));
    lblTitle_[1]->setText(toQString(view_.title2));
    lblTitle_[2]->setText(toQString(view_.title3));

    grdMeans_->clear();
    // The column count is the widest row, so rows of unequal length all fit; the first two rows
    // are drawn as headings.
    grdMeans_->setRowCount(static_cast<int>(view_.means.size()));
    int columns = 0;
    for (const auto& row : view_.means) columns = std::max(columns, static_cast<int>(row.size()));
    grdMeans_->setColumnCount(columns);
    for (int r = 0; r < static_cast<int>(view_.means.size()); ++r)
        for (int c = 0; c < static_cast<int>(view_.means[r].size()); ++c)
            setCell(grdMeans_, r, c, view_.means[r][c].text, r < 2, view_.means[r][c].colour);
    fitWidthToColumns(grdMeans_, width());

    // Writes the replaced sensor's final gain only when the view provides one and a sensor was
    // chosen; index 0 holds sensor 1.
    if (view_.replacedFinalGain && ReplacedSensor_ >= 1) s.SensorData(ReplacedSensor_ - 1).FinalGain = *view_.replacedFinalGain;
    if (view_.replacementStdDev) s.ReplacementGainStdDev = *view_.replacementStdDev;
    // The same bound as in ReadRelativeTrialData keeps the store inside the trial array.
    if (s.RelTrials >= 0 && s.RelTrials < calibdata::CalibLimits::MaxTrials)
        s.RelTrialStats(s.RelTrials).StdError = view_.standardError;

    grdANOVA_->clear();
    grdANOVA_->setRowCount(static_cast<int>(view_.anova.size()));
    grdANOVA_->setColumnCount(6);
    for (int r = 0; r < static_cast<int>(view_.anova.size()); ++r)
        for (int c = 0; c < 6; ++c) setCell(grdANOVA_, r, c, view_.anova[r][c], r == 0);
    grdANOVA_->item(7, 3)->setBackground(plat::basicColor(view_.standardErrorColour));
    shell::FillColumnsToWidth(grdANOVA_);

    for (int k = 0; k < 2; ++k) {
        txtStandardError_[k]->setText(toQString(view_.standardErrorText[k]));
        UnitLabel_[k]->setText(toQString(view_.unitLabel[k]));
        // A Cochran note turns both boxes light yellow; otherwise they take the colour the view
        // gives the standard error.
        plat::setBackColor(txtStandardError_[k],
                           view_.cochranNote ? calibdata::pages::ColourLightYellow : view_.standardErrorColour);
    }
    fraStdError_->show();
    txtResults_->setPlainText(plat::linesToQString(view_.results));
    txtResultsAnova_->setPlainText(plat::linesToQString(view_.resultsAnova));
}

// ---- The buttons ------------------------------------------------------------------------------------------

void frmRelResults::cmdShowPlot_Click() {
    // The flag is set even when no plot page is registered; Form_Activate reads it the next time
    // this page is activated.
    calibdata::pages::RelativePlotPage* plot = context().pages.centerRelPlot;
    if (plot) {
        plot->BringToFront();
        plot->SetAcceptColour(calibdata::pages::ColourLightCyan);
    }
    state().PlotViewed(0) = true;
}

void frmRelResults::cmdReject_Click() {
    calibdata::CalibState& s = state();
    const int answer =
        plat::MsgBox(RejectQuestion(s.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative),
                     plat::vbYesNoCancel + plat::vbQuestion + plat::vbDefaultButton3, kRejectTitle);
    calibdata::pages::Pages& p = context().pages;
    if (answer == plat::vbYes) {
        if (p.relative) p.relative->BringToFront();
    } else if (answer == plat::vbNo) {
        if (p.mainMenu) p.mainMenu->BringToFront();
        context().clone.SetProcedureName("");
    }
}

void frmRelResults::cmdBack_Click() {
    if (calibdata::pages::RelativePage* setup = context().pages.relative) {
        // Next is made visible on the set-up page so that the operator can come back here without
        // reading the file again.
        setup->SetNextVisible(true);
        setup->BringToFront();
    }
}

void frmRelResults::RelativeCalibrationStatus() {
    calibdata::CalibState& s = state();
    // The flag counts come from the last OutputToFile, so this must run after a report has been
    // written.
    const StatusDecision d = RelativeCalibrationStatusFor(s, view_.ToleranceFlagCount, view_.RangeFlagCount,
                                                          ReplacedSensor_, s.ReplacementGainStdDev);
    if (d.acceptCaption) cmdNext_->setText(QStringLiteral("&Accept"));
    if (d.ask252) {
        GetErrorMessage(s, 252);
        // OK restarts the trial count at 0; Cancel leaves the step as it was, because the return
        // skips d.step.
        if (ShowErrMsg(s, plat::vbOKCancel, plat::vbCritical, plat::vbDefaultButton2) == plat::vbOK) {
            s.RelTrials = 0;
            s.CurrentProcStep = calibdata::StepCode::MonthlyFurtherTrial;
        }
        return;
    }
    if (d.fifthTrialEnd) {
        plat::MsgBox(kFifthTrialText, plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        // The count is reset, and the step still moves on to the decided one.
        s.RelTrials = 0;
    }
    s.CurrentProcStep = d.step;
}

void frmRelResults::cmdNext_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    switch (s.CurrentProcStep) {
    case calibdata::StepCode::MonthlyTrialResults:
    case calibdata::StepCode::ReplaceTrialResults:
        if (analyses_.empty()) return;  // no trial analysed: nothing to count
        // The count is raised before the report is written so that the report's trial number and
        // file name use the new count: a count of 0 becomes 1, and the report kind is "C1".
        ++s.RelTrials;
        if (!OutputToFile()) {
            --s.RelTrials;  // not counted: Next may be pressed again
            return;
        }
        RelativeCalibrationStatus();
        ResumeProcedure(s, p, s.CurrentProcedure);
        break;
    case calibdata::StepCode::MonthlyFinalResults:
        bringToFront();
        // With no tolerance flags counted the information message is shown; otherwise the warning
        // message is shown.
        if (view_.ToleranceFlagCount <= 0)
            ShowNumberedMessage(s, 170, plat::vbOKOnly, plat::vbInformation);
        else
            ShowNumberedMessage(s, 171, plat::vbOKOnly, plat::vbExclamation);
        s.CurrentProcStep = calibdata::StepCode::MonthlyFinished;
        ResumeProcedure(s, p, s.CurrentProcedure);
        break;
    case calibdata::StepCode::ReplaceFinalResults:
        bringToFront();
        ShowNumberedMessage(s, 173, plat::vbOKOnly, plat::vbInformation);
        s.CurrentProcStep = calibdata::StepCode::ReplaceFinished;
        ResumeProcedure(s, p, s.CurrentProcedure);
        break;
    // Any other step only takes the status decision, without counting a trial or writing a report.
    default:
        RelativeCalibrationStatus();
        ResumeProcedure(s, p, s.CurrentProcedure);
        break;
    }
}

// ---- Reports ----------------------------------------------------------------------------------------------

FieldReportHeader frmRelResults::reportHeader(bool today) const {
    const calibdata::CalibState& s = state();
    FieldReportHeader h;
    h.procedure = s.CurrentProcedure;
    h.fwdSerial = fwdSerial_;
    h.operatorName = operator_;
    // Final reports carry today's date, taken from the clock seam; trial reports carry the data
    // file's end date.
    h.date = today ? plat::Format(plat::seams().clock->now(), "dd-mmm-yyyy") : FieldDateText(endDate_);
    h.dataFileName = s.FieldDataBaseName + "." + s.FieldDataExtension;
    return h;
}

std::string frmRelResults::reportPath(const std::string& kind) const {
    const calibdata::CalibState& s = state();
    // The kind, such as "C1" or "FG", is passed on together with the report letter and the current
    // time to build the file name.
    return FieldReportFileName(s.FieldDataFolder, s.FieldDataBaseName, plat::seams().clock->now(), ReportLetter_, kind);
}

bool frmRelResults::OutputToFile() {
    calibdata::CalibState& s = state();
    // The report is of test location 1, or of the last one analysed when 1 was refused.
    const int location = analyses_.count(1) ? 1 : analyses_.rbegin()->first;
    FieldTrialReportInput in;
    in.header = reportHeader(false);
    in.trial = s.RelTrials;
    in.analysis = &analyses_.at(location);
    in.drops = &drops_.at(location);
    in.criticalF = criticalF_.at(location);
    in.serial = header_.SensorSerial;
    in.gain = header_.SensorGain;
    in.replacedSensor = s.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative ? ReplacedSensor_ : 0;
    in.replaceCheckText = ReplaceCheckText_;
    in.replaceGainText = ReplaceGainText_;
    in.englishUnits = s.EnglishUnits;
    // The standard errors are taken as shown in the boxes, so the report matches what the operator
    // saw.
    in.standardError0 = plat::fromQString(txtStandardError_[0]->text());
    in.standardError1 = plat::fromQString(txtStandardError_[1]->text());
    // The texts as the page built them (the boxes hand back their lines with LF only).
    in.results = view_.results;
    in.resultsAnova = view_.resultsAnova;
    const FieldTrialReport report = FieldTrialReportText(in);
    // Kept in the view for RelativeCalibrationStatus, which cmdNext_Click calls after a successful
    // write.
    view_.ToleranceFlagCount = report.ToleranceFlagCount;
    view_.RangeFlagCount = report.RangeFlagCount;
    const std::string path = reportPath("C" + std::to_string(s.RelTrials));
    try {
        // A failure is reported here and returned as false, which makes cmdNext_Click take back
        // the count.
        WriteFieldReport(s, path, report.text);
    } catch (const std::exception& e) {
        plat::MsgBox("The trial report " + path + " could not be written:" + plat::kCrLf + e.what() +
                         plat::kCrLf + plat::kCrLf + "The trial is not counted: press Next again to retry.",
                     plat::vbOKOnly + plat::vbCritical, plat::appTitle());
        return false;
    }
    return true;
}

void frmRelResults::OutputFinalField() {
    calibdata::CalibState& s = state();
    const std::string path = reportPath("FG");
    try {
        // A failed write is only reported; nothing is returned to the caller.
        WriteFieldReport(s, path, FieldFinalReportText(s, reportHeader(true), header_.SensorSerial, header_.SensorGain));
    } catch (const std::exception& e) {
        plat::MsgBox("The final gain report " + path + " could not be written:" + plat::kCrLf + e.what(),
                     plat::vbOKOnly + plat::vbCritical, plat::appTitle());
    }
}

void frmRelResults::OutputFinalReplace() {
    calibdata::CalibState& s = state();
    const std::string path = reportPath("FG");
    try {
        const FieldReplaceFinal f = FieldReplaceFinalReport(s, reportHeader(true), ReplacedSensor_);
        // The state is updated before the write, so a failed write still leaves the final gain,
        // the deviation and the message argument set; index 0 holds sensor 1.
        s.SensorData(ReplacedSensor_ - 1).FinalGain = f.finalGain;
        if (f.stdDev) s.ReplacementGainStdDev = *f.stdDev;
        s.ErrArgs(1) = f.sentence;
        WriteFieldReport(s, path, f.text);
    } catch (const std::exception& e) {
        plat::MsgBox("The final gain report " + path + " could not be written:" + plat::kCrLf + e.what(),
                     plat::vbOKOnly + plat::vbCritical, plat::appTitle());
    }
}

}  // namespace relative
