/*
 * Runs the FWD data step page of a reference trial. Start resets the boxes and both drop tables
 * from StartFWDDataStep. cmdBrowse_Click reads the chosen FWD file through ReadTrialFile and fills
 * the fit boxes and the FWD table. The arrows step through the sensors, and Next hands the
 * converted file, plotted sensor and standard error to the regression plot page. FWDFilePath,
 * FitStdErr and PlotSensorNum carry from Browse to Next. pendingTrialFiles_ carries the shown
 * file's aside files from Browse until AcceptTrial takes them.
 */
#include "fwddata/qt/frmGetFWDData.h"

#include "calibdata/ConverterLink.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/TrialLimits.h"
#include "drops/qt/ctrlHtDropArray.h"
#include "fwddata/FWDDataStep.h"
#include "fwddata/RefReviewView.h"
#include "fwddata/TrialDecision.h"
#include "fwddata/TrialFile.h"
#include "fwddata/TrialFit.h"
#include "fwddata/TrialReport.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WaitCursor.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <span>

namespace fwddata {

using shell::kTag;

namespace {

// Help topics of the FWD data step's three pages.
constexpr int kSensorHelpContext = 10;
constexpr int kLoadCellHelpContext = 12;

// Left position of the trial label and box when the page is built. placeTrialBox later moves them
// to the column of the trial type.
constexpr int kTrialLeft = 600;

// Views the array's elements without copying them, so the array must be contiguous and must
// outlive the ShowResults call. The callers pass arrays held in the calibration state.
template <class Array>
std::span<const double> valuesOf(const Array& a) {
    return {a.begin(), a.end()};
}

}  // namespace

// Positions and sizes are given in the page's 12000 by 8400 coordinate space.
frmGetFWDData::frmGetFWDData(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmGetFWDData"), 12000, 8400, parent) {
    addHeader("Get FWD Drop Data");
    Label4_ = addControl<QLabel>("Label4", 600, 1100, 8000, 300, kTag, nullptr,
                                 QStringLiteral("Enter file name which holds the corresponding FWD data:"));
    Label6_ = addControl<QLabel>("Label6", 600, 1500, 1600, 300, kTag, nullptr, QStringLiteral("PDDX Filename:"));
    txtFilename_ = addControl<QLineEdit>("txtFilename", 2300, 1450, 7000, 375, kTag);
    // The file name is set only by a successful Browse, and AcceptTrial and PrintReport read the
    // path back from this box.
    txtFilename_->setReadOnly(true);
    cmdBrowse_ = addControl<QPushButton>("cmdBrowse", 9500, 1400, 1400, 450, kTag, nullptr, QStringLiteral("&Browse"));

    Label1_ = addControl<QLabel>("Label1", 600, 2000, 5200, 300, kTag, nullptr,
                                 QStringLiteral("Reference Load Cell Peak Data"));
    DataDisplay_ = addControl<drops::ctrlHtDropArray>("DataDisplay", 600, 2350, drops::ctrlHtDropArray::kDesignWidth,
                                                      drops::ctrlHtDropArray::kDesignHeight, kTag, nullptr, state());
    DataDisplay_->setPages(&ctx.pages);
    Label2_ = addControl<QLabel>("Label2", 6200, 2000, 5200, 300, kTag, nullptr,
                                 QStringLiteral("FWD Load Cell Peak Data"));
    FWDData_ = addControl<drops::ctrlHtDropArray>("FWDData", 6200, 2350, drops::ctrlHtDropArray::kDesignWidth,
                                                  drops::ctrlHtDropArray::kDesignHeight, kTag, nullptr, state());
    FWDData_->setPages(&ctx.pages);

    // First row: trial, sensor count, sensor shown; second row: the fit of that sensor.
    Label9_ = addControl<QLabel>("Label9", kTrialLeft, 6350, 1200, 250, kTag, nullptr, QStringLiteral("Trial"));
    txtTrial_ = addControl<QLineEdit>("txtTrial", kTrialLeft, 6600, 1200, 330, kTag);
    Label11_ = addControl<QLabel>("Label11", 2000, 6350, 1500, 250, kTag, nullptr, QStringLiteral("# of Sensors"));
    txtNumSensors_ = addControl<QLineEdit>("txtNumSensors", 2000, 6600, 1500, 330, kTag);
    Label10_ = addControl<QLabel>("Label10", 3900, 6350, 1500, 250, kTag, nullptr, QStringLiteral("Sensor Number"));
    txtSensorNum_ = addControl<QLineEdit>("txtSensorNum", 3900, 6600, 1500, 330, kTag);
    cmdUp_ = addControl<QPushButton>("cmdUp", 5500, 6450, 450, 240, kTag, nullptr, QStringLiteral("\u25B2"));
    cmdDown_ = addControl<QPushButton>("cmdDown", 5500, 6700, 450, 240, kTag, nullptr, QStringLiteral("\u25BC"));

    Label3_ = addControl<QLabel>("Label3", 600, 7150, 1500, 250, kTag, nullptr, QStringLiteral("Serial No."));
    txtSerial_ = addControl<QLineEdit>("txtSerial", 600, 7400, 1500, 330, kTag);
    Label5_ = addControl<QLabel>("Label5", 2200, 7150, 1400, 250, kTag, nullptr, QStringLiteral("Initial Gain"));
    txtInitialGain_ = addControl<QLineEdit>("txtInitialGain", 2200, 7400, 1400, 330, kTag);
    Label7_ = addControl<QLabel>("Label7", 3700, 7150, 1600, 250, kTag, nullptr,
                                 QStringLiteral("Adjustment Factor"));
    txtAdjFactor_ = addControl<QLineEdit>("txtAdjFactor", 3700, 7400, 1600, 330, kTag);
    Label8_ = addControl<QLabel>("Label8", 5400, 7150, 1500, 250, kTag, nullptr, QStringLiteral("Reference Gain"));
    txtGain_ = addControl<QLineEdit>("txtGain", 5400, 7400, 1500, 330, kTag);
    Label13_ = addControl<QLabel>("Label13", 7000, 7150, 1500, 250, kTag, nullptr, QStringLiteral("Standard Error"));
    txtStdError_ = addControl<QLineEdit>("txtStdError", 7000, 7400, 1500, 330, kTag);
    txtStdError_->setToolTip(QStringLiteral("\"Standard Error should be less than 0.0020.\""));
    Label12_ = addControl<QLabel>("Label12", 8600, 7150, 1100, 250, kTag, nullptr, plat::toQString("R\xB2:"));
    txtR2_ = addControl<QLineEdit>("txtR2", 8600, 7400, 1100, 330, kTag);
    // Every value box is display-only, filled from fits and never typed into.
    for (QLineEdit* box : {txtTrial_, txtNumSensors_, txtSensorNum_, txtSerial_, txtInitialGain_, txtAdjFactor_,
                           txtGain_, txtStdError_, txtR2_})
        box->setReadOnly(true);

    cmdGraph_ = addControl<QPushButton>("cmdGraph", 10100, 6450, 1400, 450, kTag, nullptr, QStringLiteral("&Next"));
    cmdReject_ = addControl<QPushButton>("cmdReject", 10100, 7050, 1400, 450, kTag, nullptr,
                                         QStringLiteral("&Reject"));
    cmdAccept_ = addControl<QPushButton>("cmdAccept", 10100, 7650, 1400, 450, kTag, nullptr,
                                         QStringLiteral("Accept"));
    // Accept waits for a caller's SetAcceptVisible, and Next stays hidden until a file has been
    // read.
    cmdAccept_->hide();
    cmdGraph_->hide();

    connect(cmdBrowse_, &QPushButton::clicked, this, shell::Guarded([this] { cmdBrowse_Click(); }));
    connect(cmdUp_, &QPushButton::clicked, this, shell::Guarded([this] { cmdUp_Click(); }));
    connect(cmdDown_, &QPushButton::clicked, this, shell::Guarded([this] { cmdDown_Click(); }));
    connect(cmdGraph_, &QPushButton::clicked, this, shell::Guarded([this] { cmdGraph_Click(); }));
    connect(cmdReject_, &QPushButton::clicked, this, shell::Guarded([this] { cmdReject_Click(); }));
    connect(cmdAccept_, &QPushButton::clicked, this, shell::Guarded([this] { AcceptTrial(); }));
}

// ---- Page events ------------------------------------------------------------------

void frmGetFWDData::Form_Load() {
    if (header()) header()->setPageTitle("Get FWD Drop Data");
}

// Sets the page title, the procedure name and the help topic from the current procedure. It passes
// the same help topic to the plot and review pages when they exist. Any other procedure returns
// early, leaving the earlier title and help in place.
void frmGetFWDData::Form_Activate() {
    const calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    int help = 0;
    if (s.CurrentProcedure == calibdata::ProcedureCode::SensorReference) {
        if (header()) header()->setPageTitle("Get FWD Deflection Sensor Drop Data");
        context().clone.SetProcedureName("FWD Deflection Sensor Calibration");
        help = kSensorHelpContext;
    } else if (s.CurrentProcedure == calibdata::ProcedureCode::LoadCell) {
        if (header()) header()->setPageTitle("Get FWD Load Cell Drop Data");
        context().clone.SetProcedureName("FWD Load Cell Calibration");
        help = kLoadCellHelpContext;
    } else {
        return;
    }
    setProperty("HelpContextID", help);
    if (p.regressionPlot) p.regressionPlot->SetHelpContextID(help);
    if (p.refReview) p.refReview->SetHelpContextID(help);
}

// ---- What the callers set -----------------------------------------------------------

void frmGetFWDData::ClearFileName() { txtFilename_->clear(); }
void frmGetFWDData::SetAcceptVisible(bool visible) { cmdAccept_->setVisible(visible); }
void frmGetFWDData::MakeBrowseDefault() { cmdBrowse_->setDefault(true); }
std::string frmGetFWDData::InitialGainText() const { return plat::fromQString(txtInitialGain_->text()); }
std::string frmGetFWDData::AdjFactorText() const { return plat::fromQString(txtAdjFactor_->text()); }
std::string frmGetFWDData::GainText() const { return plat::fromQString(txtGain_->text()); }
void frmGetFWDData::SetAcceptCaption(const std::string& caption) { cmdAccept_->setText(plat::toQString(caption)); }

// The plot's arrows bring this page to the sensor they plot, coloured by the plot's limit.
void frmGetFWDData::ShowPlottedSensor(int sensorNumber) {
    const calibdata::CalibState& s = state();
    // Both checks guard the SensorData(k − 1) and RefTrial(RefTrials − 1) lookups in showSensor.
    // The sensor must lie within both the trial's count and MaxSensors.
    if (sensorNumber < 1 ||
        sensorNumber > std::min<int>(s.NumberOfDeflectionSensors, calibdata::CalibLimits::MaxSensors))
        return;
    if (s.RefTrials < 1 || s.RefTrials > calibdata::CalibLimits::MaxTrials) return;
    // Sensors reached from the plot are coloured by the slope limit, while the arrows use the
    // browsing limit.
    showSensor(sensorNumber, FitLimits::SlopeStdErr);
}
void frmGetFWDData::setFileFilter() { calibdata::setFileFilter(state()); }

// ---- Helpers ----------------------------------------------------------------------

void frmGetFWDData::setHighlight(QPushButton* button, bool on) {
    plat::setBackColor(button, on ? calibdata::pages::ColourLightCyan : calibdata::pages::ColourButtonFace);
}

// In a load cell trial the trial box moves right into the place of the sensor boxes. The
// controls are where the layout put them for the page's present size: the layout takes
// them again from there.
void frmGetFWDData::placeTrialBox(bool loadCell) {
    // A load cell trial puts the trial box in the sensor number column, and a sensor trial puts it
    // back in the serial column. When it already stands there, no relayout is done.
    const int left = loadCell ? Label10_->x() : Label3_->x();
    if (Label9_->x() == left) return;
    Label9_->move(left, Label9_->y());
    txtTrial_->move(left, txtTrial_->y());
    SetLayout();
}

void frmGetFWDData::showFit(const ShownFit& fit) {
    txtSensorNum_->setText(plat::toQString(fit.sensorNumber));
    txtSerial_->setText(plat::toQString(fit.serial));
    txtInitialGain_->setText(plat::toQString(fit.initialGain));
    txtAdjFactor_->setText(plat::toQString(fit.adjFactor));
    txtGain_->setText(plat::toQString(fit.gain));
    txtStdError_->setText(plat::toQString(fit.stdError));
    plat::setBackColor(txtStdError_, fit.stdErrorColour);
}

void frmGetFWDData::clearShownFit() {
    for (QLineEdit* box : {txtSensorNum_, txtSerial_, txtInitialGain_, txtAdjFactor_, txtGain_, txtStdError_, txtR2_})
        box->clear();
    plat::setBackColor(txtStdError_, calibdata::pages::ColourWindowBackground);
    const calibdata::CalibState& s = state();
    // Rebuilds the FWD table empty with the trial's heights and drops, so no earlier readings
    // remain visible.
    FWDData_->CreateResultTable(s.NumberLoadLevels, s.NumberDropsPerLoadLevel);
}

// The 1-based sensor shown in txtSensorNum (a KUAB FWD numbers its sensors from 0), or
// nothing while the box is empty.
std::optional<int> frmGetFWDData::shownSensor() const {
    // For a KUAB FWD, "0" gives sensor 1, and on other FWDs "3" gives sensor 3. Non-numeric text
    // or a number outside 1..NumberOfDeflectionSensors gives nothing.
    const std::string text = plat::fromQString(txtSensorNum_->text());
    if (text.empty() || !plat::IsNumeric(text)) return std::nullopt;
    int k = static_cast<int>(plat::Val(text));
    if (state().Manufacturer == calibdata::ManufacturerCode::KUAB) ++k;
    if (k < 1 || k > state().NumberOfDeflectionSensors) return std::nullopt;
    return k;
}

void frmGetFWDData::showSensor(int k, double colourLimit) {
    const calibdata::CalibState& s = state();
    showFit(SensorFitShown(s, k, colourLimit));
    // Shows sensor k's drops from the latest reference trial; both indexes are 0-based.
    FWDData_->ShowResults(valuesOf(s.SensorData(k - 1).RefTrial(s.RefTrials - 1).DropData), true);
}

// ---- Start of the step --------------------------------------------------------------

void frmGetFWDData::Start() {
    calibdata::CalibState& s = state();
    const FWDDataStartResult started = StartFWDDataStep(s, context().pages);
    // A refused start shows its message and returns before the page is brought forward, so nothing
    // on the page changes.
    if (started.outcome == FWDDataStart::Refused) {
        plat::MsgBox(started.refusal, plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        return;
    }
    bringToFront();
    // After a drop review the trial and the page stay as they were.
    if (started.outcome == FWDDataStart::DropReviewReturn) return;
    calibdata::StartTrialFiles(s, pendingTrialFiles_);

    // The boxes are emptied and Next is hidden so nothing can be plotted before a file is read.
    // Browse is highlighted as the next action.
    for (QLineEdit* box : {txtAdjFactor_, txtGain_, txtInitialGain_, txtR2_, txtSensorNum_, txtSerial_, txtStdError_,
                           txtTrial_})
        box->clear();
    cmdGraph_->hide();
    setHighlight(cmdBrowse_, true);
    DataDisplay_->CreateResultTable(s.NumberLoadLevels, s.NumberDropsPerLoadLevel);
    FWDData_->CreateResultTable(s.NumberLoadLevels, s.NumberDropsPerLoadLevel);

    const bool loadCell = started.loadCell;
    txtTrial_->setText(QString::number(started.trial));
    // A load cell trial has no sensor count or sensor number, so those boxes and their labels are
    // hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{txtNumSensors_, txtSensorNum_, Label11_, Label10_})
        w->setVisible(!loadCell);
    if (loadCell) {
        cmdUp_->hide();
        cmdDown_->hide();
        Label1_->setText(QStringLiteral("Reference Load Cell Peak Data"));
        Label2_->setText(QStringLiteral("FWD Load Cell Peak Data"));
    } else {
        Label1_->setText(QStringLiteral("Integrated Accelerometer Deflection Peak Data"));
        Label2_->setText(QStringLiteral("FWD Deflection Sensor Peak Data"));
    }
    placeTrialBox(loadCell);

    // The left table holds the reference peaks, which stay fixed while FWD files are browsed.
    DataDisplay_->ShowResults(valuesOf(s.RefPeaks), false);
    DataDisplay_->ShowExcessNoise();
    // On this page, Reject is shown again only when a refused file allows nothing but a reject.
    cmdReject_->hide();
    cmdBrowse_->setFocus();
}

// ---- Browse -----------------------------------------------------------------------

// The page asks for the file and shows what the trial file's reading gives.
void frmGetFWDData::cmdBrowse_Click() {
    calibdata::CalibState& s = state();
    // The filter must be set before the dialog opens, because it depends on the FWD's maker.
    setFileFilter();
    const std::optional<std::string> chosen = plat::seams().fileDialog->open(calibdata::FWDFileOpenRequest(s));
    // A cancelled dialog or an empty name leaves the page and the state untouched.
    if (!chosen || chosen->empty()) return;

    // The immediately called lambda limits the wait cursor to the read, so the cursor is normal
    // again before any message box appears.
    const TrialFileResult result = [&] {
        const plat::WaitCursor wait;
        return ReadTrialFile(s, context().pages, *chosen, pendingTrialFiles_);
    }();
    // Declined: the page stays as it was, so a Next still shown plots the earlier fit under
    // its own file's name.
    if (result.outcome == TrialFileOutcome::Declined) {
        if (!result.message.empty())
            plat::MsgBox(result.message, plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        return;
    }
    // Refused: the state and the files keep the earlier trial's file, and so does the page: its
    // name, its values and Next stay as they were.
    if (result.outcome == TrialFileOutcome::Refused) {
        // Without an earlier fit, a file of the wrong drop count leaves only a reject (or
        // another file).
        if (result.rejectOnly && cmdGraph_->isHidden()) cmdReject_->show();
        plat::MsgBox(result.message, plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        return;
    }
    // The numbers shown belong to the file named: the new file's fit fills them again.
    txtFilename_->setText(plat::pathToQString(*chosen));
    clearShownFit();

    // Next plots the converted file kept here, not the name the operator chose.
    FWDFilePath = result.convertedPath;
    // The new file's aside files wait in pendingTrialFiles_ until AcceptTrial takes them.
    calibdata::PendTrialFiles(pendingTrialFiles_, result.trialFiles);
    FitR2 = result.fit.FitR2;
    FitStdErr = result.fit.FitStdErr;
    if (s.CurrentProcedure == calibdata::ProcedureCode::SensorReference) {
        for (QWidget* w : std::initializer_list<QWidget*>{txtNumSensors_, Label11_, txtSensorNum_, Label10_, cmdUp_,
                                                          cmdDown_})
            w->show();
        txtNumSensors_->setText(QString::number(s.NumberOfDeflectionSensors));
        // With zero sensors the fit boxes stay blank after clearShownFit. Otherwise sensor 1's fit
        // is shown, matching the table.
        if (s.NumberOfDeflectionSensors > 0) {
            showFit(result.shown);
            FWDData_->ShowResults(valuesOf(s.SensorData(0).RefTrial(s.RefTrials - 1).DropData), true);
        }
    } else if (s.CurrentProcedure == calibdata::ProcedureCode::LoadCell) {
        for (QWidget* w : std::initializer_list<QWidget*>{txtNumSensors_, Label11_, Label10_, cmdUp_, cmdDown_})
            w->hide();
        showFit(result.shown);
        FWDData_->ShowResults(valuesOf(s.LoadCell.Trial(s.LoadCellRefTrials - 1).DropData), true);
    }
    txtR2_->setText(plat::toQString(result.r2Text));
    // Next now leads, so its highlight replaces Browse's.
    cmdGraph_->show();
    setHighlight(cmdGraph_, true);
    cmdGraph_->setFocus();
    setHighlight(cmdBrowse_, false);
}

// ---- Sensor navigation and Next -------------------------------------------------------

void frmGetFWDData::cmdUp_Click() {
    const std::optional<int> k = shownSensor();
    if (!k) return;  // no sensor shown yet in this trial
    // Wraps around: with 4 sensors, 4 → 4 % 4 + 1 = 1 and 2 → 3. shownSensor only returns a value
    // when the count is at least 1, so the modulo never divides by zero.
    showSensor((*k % state().NumberOfDeflectionSensors) + 1, FitLimits::StdErrColourBrowsing);
}

void frmGetFWDData::cmdDown_Click() {
    const std::optional<int> k = shownSensor();
    if (!k) return;
    // Wraps downward: sensor 1 goes to the last sensor.
    const int previous = *k - 1 < 1 ? state().NumberOfDeflectionSensors : *k - 1;
    showSensor(previous, FitLimits::StdErrColourBrowsing);
}

void frmGetFWDData::cmdGraph_Click() {
    calibdata::CalibState& s = state();
    // A sensor trial plots the shown sensor with that sensor's standard error. A load cell trial
    // keeps PlotSensorNum as it stands and uses the FitStdErr taken at Browse.
    if (s.CurrentProcedure == calibdata::ProcedureCode::SensorReference) {
        const std::optional<int> k = shownSensor();
        if (!k) return;
        PlotSensorNum = static_cast<std::int16_t>(*k);
        FitStdErr = s.SensorData(PlotSensorNum - 1).RefTrial(s.RefTrials - 1).StdErr;
    }
    calibdata::pages::RegressionPlotPage* plot = context().pages.regressionPlot;
    if (!plot) return;
    std::string file = FWDFilePath;
    plot->PlotGraph(file, PlotSensorNum, FitStdErr);
    plot->BringToFront();
}

// ---- Accept and reject --------------------------------------------------------------

void frmGetFWDData::AcceptTrial() {
    // The pending files are taken before the step is accepted with the path shown in the file box.
    calibdata::TakePendingTrialFiles(pendingTrialFiles_);
    AcceptFWDDataStep(state(), context().pages, plat::pathFromQString(txtFilename_->text()));
}

void frmGetFWDData::cmdReject_Click() {
    // A reject from this page passes RejectStep::SetDropsStep, while the review page passes
    // KeepStep.
    RejectTrialDialogue(state(), context().pages, RejectStep::SetDropsStep,
                        [this](const std::string& name) { context().clone.SetProcedureName(name); });
}

void frmGetFWDData::PrintReport() {
    const calibdata::CalibState& s = state();
    // For a sensor trial the FWD table shows each sensor's readings in turn, ending on the last.
    if (s.CurrentProcedure != calibdata::ProcedureCode::LoadCell) {
        // Both counts are clamped so the loop indexes only within the records. The trial index is
        // at least 0, even when RefTrials is 0.
        const int sensors = std::clamp<int>(s.NumberOfDeflectionSensors, 0, calibdata::CalibLimits::MaxSensors);
        const int t = std::clamp<int>(s.RefTrials, 1, calibdata::CalibLimits::MaxTrials) - 1;
        // Each sensor is shown in turn, so the table ends on the last sensor.
        for (int k = 0; k < sensors; ++k) FWDData_->ShowResults(valuesOf(s.SensorData(k).RefTrial(t).DropData), true);
    }
    WriteFWDDataReports(s, plat::pathFromQString(txtFilename_->text()));
}

}  // namespace fwddata
