/*
 * Builds and runs the regression plot page. The constructor lays out the plot area, the result
 * boxes in Frame1, the sensor stepper and the Back, Reject and Next buttons in twips, and
 * Form_Load adds the remaining tick labels by copying the templates' geometry. PlotGraph keeps its
 * arguments and calls drawPlot, which sets the buttons and the viewed record, fills the result
 * boxes from the FWD data page, hands a RegressionPlotDrawing to the plot area and then places the
 * tick labels from that drawing. Resizes and the arrow buttons redraw from the kept arguments, and
 * a resize only redraws once a plot has been requested.
 */
#include "fwddata/qt/frmRegressionPlot.h"

#include "fwddata/RegressionPlot.h"
#include "fwddata/RegressionPlotGeometry.h"
#include "fwddata/RefReviewView.h"
#include "fwddata/TrialDecision.h"
#include "fwddata/TrialFit.h"
#include "fwddata/qt/RegressionPlotArea.h"
#include "platform/Format.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace fwddata {

namespace {

using shell::kTag;
// Used by the header at construction and set on it again by Form_Load.
constexpr const char* kRegressionPlotTitle = "Plot of Reference Device vs. FWD";
using calibdata::pages::ColourPaleCyan;  // Next's design colour

using plat::toQString;

// Places of the tick label templates (element 0), in twips.
constexpr int kXTicTop = 6800, kXTicWidth = 900, kXTicHeight = 250;
// The Y template's top is the plot area's top (1650), so Y labels start level with the plot; only
// their top is moved later.
constexpr int kYTicLeft = 150, kYTicWidth = 950, kYTicHeight = 250;

}  // namespace

// The page's design size is 12000 by 8400 twips.
frmRegressionPlot::frmRegressionPlot(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRegressionPlot"), 12000, 8400, parent) {
    addHeader(kRegressionPlotTitle);
    lblXAxis_ = addControl<QLabel>("lblXAxis", 1200, 1050, 5200, 260, kTag);
    lblYAxisUnits_ = addControl<QLabel>("lblYAxisUnits", 1200, 1330, 1500, 260, kTag);
    pctRegression_ = addControl<RegressionPlotArea>("pctRegression", 1200, 1650, 6600, 5100, kTag);
    lblXAxisUnits_ = addControl<QLabel>("lblXAxisUnits", 7900, 6450, 1200, 260, kTag);
    lblYAxis_ = addControl<QLabel>("lblYAxis", 2400, 7150, 4200, 260, kTag);
    lblYAxis_->setAlignment(Qt::AlignCenter);
    // The template is centred on the plot's left edge: its left is 1200 - 900 / 2 = 750, so its
    // centre falls at 1200, the first vertical grid line.
    lblXTic_[0] = addControl<QLabel>("lblXTic_0", 1200 - kXTicWidth / 2, kXTicTop, kXTicWidth, kXTicHeight, "");
    lblXTic_[0]->setAlignment(Qt::AlignCenter);
    lblYTic_[0] = addControl<QLabel>("lblYTic_0", kYTicLeft, 1650, kYTicWidth, kYTicHeight, "");
    lblYTic_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The templates are never shown; they only lend place, size and alignment to elements 1 to 13.
    lblXTic_[0]->hide();
    lblYTic_[0]->hide();

    Frame1_ = addControl<QGroupBox>("Frame1", 8200, 1050, 3600, 3250, kTag);
    struct Row {
        const char* label;
        const char* box;
        const char* caption;
        QLineEdit** target;
    };
    // Each row becomes a right-aligned caption and a read-only box, and the box pointer is written
    // through target into the matching member.
    const Row rows[] = {
        {"Label4", "txtFilename", "FWD Filename: ", &txtFilename_}, {"Label5", "txtDate", "Date:", &txtDate_},
        {"Label1", "txtTime", "Time:", &txtTime_},                  {"Label8", "txtOldGain", "Old Gain Factor:", &txtOldGain_},
        {"Label2", "txtAdjFactor", "Adjustment Factor:", &txtAdjFactor_},
        {"Label3", "txtStdError", "Std. Error:", &txtStdError_},
        {"Label7", "txtNewGain", "Ref. Cal Gain:", &txtNewGain_},   {"Label6", "txtR2", "R\xB2:", &txtR2_},
    };
    // Rows step 360 twips from 330: the eighth box sits at 330 + 7 * 360 = 2850 and ends at 3180,
    // inside the frame's 3250 height.
    int top = 330;
    for (const Row& r : rows) {
        // The caption sits 30 twips below its 330-twip box so that both texts share a line.
        QLabel* l = addControl<QLabel>(r.label, 100, top + 30, 1600, 260, kTag, Frame1_, toQString(r.caption));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *r.target = addControl<QLineEdit>(r.box, 1750, top, 1750, 330, kTag, Frame1_);
        (*r.target)->setReadOnly(true);
        top += 360;
    }
    txtStdError_->setToolTip(QStringLiteral("\"Standard Error should be less than 0.0020.\""));

    // The sensor label, box and arrows are shown for deflection sensors and hidden for the load
    // cell by drawPlot.
    lblRPSensorNum_ = addControl<QLabel>("lblRPSensorNum", 8200, 4550, 1500, 260, kTag, nullptr,
                                         QStringLiteral("Sensor Number"));
    txtRPSensorNum_ = addControl<QLineEdit>("txtRPSensorNum", 9750, 4500, 700, 330, kTag);
    txtRPSensorNum_->setReadOnly(true);  // the arrows step from the kept sensor
    cmdDownRP_ = addControl<QPushButton>("cmdDownRP", 10550, 4450, 550, 420, kTag);
    cmdUpRP_ = addControl<QPushButton>("cmdUpRP", 11150, 4450, 550, 420, kTag);
    cmdDownRP_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdUpRP_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    lblReviewGraphs_ = addControl<QLabel>("lblReviewGraphs", 8200, 5050, 3600, 260, kTag, nullptr,
                                          QStringLiteral("Review graphs before proceeding"));

    cmdBack_ = addControl<QPushButton>("cmdBack", 8200, 7600, 1100, 450, kTag, nullptr, QStringLiteral("&Back"));
    cmdReject_ = addControl<QPushButton>("cmdReject", 9450, 7600, 1100, 450, kTag, nullptr, QStringLiteral("&Reject"));
    cmdNext_ = addControl<QPushButton>("cmdNext", 10700, 7600, 1100, 450, kTag, nullptr, QStringLiteral("&Next"));
    // Next starts in its design colour; drawPlot may later turn it light cyan or orange.
    plat::setBackColor(cmdNext_, ColourPaleCyan);

    connect(cmdBack_, &QPushButton::clicked, this, shell::Guarded(this, &frmRegressionPlot::cmdBack_Click));
    connect(cmdDownRP_, &QPushButton::clicked, this, shell::Guarded(this, &frmRegressionPlot::cmdDownRP_Click));
    connect(cmdUpRP_, &QPushButton::clicked, this, shell::Guarded(this, &frmRegressionPlot::cmdUpRP_Click));
    connect(cmdNext_, &QPushButton::clicked, this, shell::Guarded(this, &frmRegressionPlot::cmdNext_Click));
    connect(cmdReject_, &QPushButton::clicked, this, shell::Guarded(this, &frmRegressionPlot::cmdReject_Click));
    // The plot area reports its own resizes; during the page's resize the page redraws once at the
    // end, so this handler skips that case and also waits for loading and a first plot request.
    connect(pctRegression_, &RegressionPlotArea::resized, this, shell::Guarded([this] {
                if (!inPageResize_ && isLoaded() && plotRequested_) drawPlot(false);
            }));
}

// ---- Page events ------------------------------------------------------------------------

void frmRegressionPlot::Form_Load() {
    calibdata::CalibState& s = state();
    // Clamping to 0..26 bounds the loop; a negative count gives no iterations.
    const int sensors = std::clamp<int>(s.NumberOfDeflectionSensors, 0, 26);
    // Every sensor starts unviewed on each load, so each plot must be seen again before Next
    // appears.
    for (int k = 0; k < sensors; ++k) s.PlotViewed(k) = false;
    // Tick labels 1 to 13 at the templates' places, hidden; the layout records them next.
    auto more = [this](std::array<QLabel*, kTickLabels>& array, const char* name) {
        // The geometry is in pixels and is converted back to twips because addControl takes twips.
        const QRect r = array[0]->geometry();
        for (int k = 1; k < kTickLabels; ++k) {
            array[k] = addControl<QLabel>(shell::ArrayControlName(name, k).c_str(), int(shell::pixelsToTwips(r.x())),
                                          int(shell::pixelsToTwips(r.y())), int(shell::pixelsToTwips(r.width())),
                                          int(shell::pixelsToTwips(r.height())), kTag);
            array[k]->setAlignment(array[0]->alignment());
            array[k]->hide();
        }
    };
    more(lblYTic_, "lblYTic");
    more(lblXTic_, "lblXTic");
    if (header()) header()->setPageTitle(kRegressionPlotTitle);
}

void frmRegressionPlot::Form_Unload() { state().StopRequested = true; }

void frmRegressionPlot::resizeEvent(QResizeEvent* event) {
    // The flag silences the plot area's resized handler while the base class lays out the
    // controls, so only the redraw below runs.
    inPageResize_ = true;
    shell::Page::resizeEvent(event);
    inPageResize_ = false;
    // The templates keep the size of the labels they centre, so that the labels sit on
    // their grid lines at any size.
    for (auto* array : {&lblXTic_, &lblYTic_})
        if ((*array)[1]) (*array)[0]->resize((*array)[1]->size());
    // A redraw passes false so the keyboard focus is not moved.
    if (isLoaded() && plotRequested_) drawPlot(false);
}

void frmRegressionPlot::SetFileNameText(const std::string& name) { txtFilename_->setText(plat::pathToQString(name)); }
void frmRegressionPlot::SetHelpContextID(int context) { setProperty("HelpContextID", context); }

// ---- The plot ---------------------------------------------------------------------------

void frmRegressionPlot::PlotGraph(std::string& fileName, std::int16_t& sensorNum, double& stdErr) {
    // The arguments are kept so that later resizes and the arrows can redraw the same request.
    LastPlotFileName = fileName;
    LastPlotSensorNum = sensorNum;
    LastPlotSE = stdErr;
    plotRequested_ = true;
    // An explicit request may move the focus to the button the operator needs next.
    drawPlot(true);
}

void frmRegressionPlot::SetAxisTitles(bool loadCell, const std::string& units) {
    lblYAxis_->setText(loadCell ? QStringLiteral("FWD Load Cell") : QStringLiteral("FWD Deflection Sensor"));
    lblXAxis_->setText(loadCell ? QStringLiteral("Reference Load Cell")
                                : QStringLiteral("Reference Accelerometer Deflection"));
    lblYAxisUnits_->setText(toQString(units));
    lblXAxisUnits_->setText(toQString(units));
}

// Resetting the counts makes the next AddXTickLabel and AddYTickLabel start again at element 1.
void frmRegressionPlot::HideTickLabels() {
    for (QLabel* l : lblXTic_)
        if (l) l->hide();
    for (QLabel* l : lblYTic_)
        if (l) l->hide();
    XTicCount = 0;
    YTicCount = 0;
}

// A tick label beyond element 13 ends the plot (false).
bool frmRegressionPlot::AddXTickLabel(double value) {
    // XTicCount is the number of labels shown, and element 0 is never used, so the next label is
    // XTicCount + 1; false comes back once element 13 is used or when the labels have not been
    // created yet.
    if (XTicCount + 1 >= kTickLabels || !lblXTic_[XTicCount + 1]) return false;
    QLabel* l = lblXTic_[++XTicCount];
    const RegressionPlotDrawing& d = pctRegression_->drawing();
    const QRect plot = pctRegression_->geometry();
    // The label is centred on the value's place across the plot width for the horizontal range,
    // using the template's width; its top stays where Form_Load put it.
    l->move(int(TickLabelLeft(value, plot.x(), plot.width(), d.horzMin, d.horzMax - d.horzMin, lblXTic_[0]->width())),
            l->y());
    l->setText(toQString(TickCaption(value)));
    l->show();
    return true;
}

bool frmRegressionPlot::AddYTickLabel(double value) {
    if (YTicCount + 1 >= kTickLabels || !lblYTic_[YTicCount + 1]) return false;
    QLabel* l = lblYTic_[++YTicCount];
    const RegressionPlotDrawing& d = pctRegression_->drawing();
    const QRect plot = pctRegression_->geometry();
    // The vertical origin is vertMax with a negative span because screen y grows downward while
    // the values grow upward.
    l->move(l->x(), int(TickLabelTop(value, plot.y(), plot.height(), d.vertMax, -(d.vertMax - d.vertMin),
                                     lblYTic_[0]->height())));
    l->setText(toQString(TickCaption(value)));
    l->show();
    return true;
}

// Each arrow's tooltip names the sensor that arrow would go to, found from the kept sensor and the
// number of deflection sensors.
void frmRegressionPlot::SetArrowToolTips() {
    const calibdata::CalibState& s = state();
    const int n = LastPlotSensorNum, count = s.NumberOfDeflectionSensors;
    const bool kuab = s.Manufacturer == calibdata::ManufacturerCode::KUAB;
    cmdUpRP_->setToolTip(toQString(ArrowToolTip(NextSensor(n, count), kuab)));
    cmdDownRP_->setToolTip(toQString(ArrowToolTip(PreviousSensor(n, count), kuab)));
}

// The plot of the kept arguments. A failure (no trial to plot, a sensor outside those in
// use) ends it without a message; what was set by then stays. A redraw for a new size
// leaves the keyboard focus where the operator has it.
void frmRegressionPlot::drawPlot(bool takeFocus) {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    const bool loadCell = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell;
    const int n = LastPlotSensorNum;
    // For the load cell the sensor check is skipped, since its plot has no sensor number.
    if (!PlottedTrial(s) || (!loadCell && !PlottableSensor(s, n))) return;

    // 1. Buttons and the viewed record.
    if (loadCell) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblRPSensorNum_, txtRPSensorNum_, cmdUpRP_, cmdDownRP_})
            w->hide();
        // The load cell has one plot, so it counts as viewed at once and Next, captioned Accept,
        // is shown.
        s.PlotsNotViewed = false;
        cmdNext_->setText(QStringLiteral("&Accept"));
        // The FWD data page's accept caption is kept in step with this button.
        if (p.fwdData) p.fwdData->SetAcceptCaption("&Accept");
        cmdReject_->show();
        plat::setBackColor(cmdNext_, calibdata::pages::ColourLightCyan);
        cmdNext_->show();
        if (takeFocus) cmdNext_->setFocus();
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{lblRPSensorNum_, txtRPSensorNum_, cmdUpRP_, cmdDownRP_})
            w->show();
        cmdNext_->setText(QStringLiteral("&Next"));
        cmdReject_->hide();
        txtRPSensorNum_->setText(QString::number(ShownSensorNumber(s, n)));
        SetArrowToolTips();
        // MarkPlotViewed records sensor n; its result decides below whether Next stays hidden.
        s.PlotsNotViewed = MarkPlotViewed(s, n);
    }
    // While plots remain unviewed, Next is hidden and the arrows are coloured to lead the operator
    // on; Up takes the focus only in the sensor reference procedure.
    if (s.PlotsNotViewed) {
        plat::setBackColor(cmdUpRP_, calibdata::pages::ColourLightCyan);
        if (takeFocus && s.CurrentProcedure == calibdata::ProcedureCode::SensorReference) cmdUpRP_->setFocus();
        plat::setBackColor(cmdDownRP_, calibdata::pages::ColourLightYellow);
        lblReviewGraphs_->show();
        cmdNext_->hide();
    } else {
        plat::setBackColor(cmdUpRP_, calibdata::pages::ColourButtonFace);
        plat::setBackColor(cmdDownRP_, calibdata::pages::ColourButtonFace);
        lblReviewGraphs_->hide();
        cmdNext_->show();
        if (takeFocus) cmdNext_->setFocus();
    }

    // 2. The result boxes; texts of the FWD data page that are not numbers are shown as they are.
    const plat::DateTime now = plat::seams().clock->now();
    txtDate_->setText(toQString(plat::Format(now, "dd-mmm-yyyy")));
    txtTime_->setText(toQString(plat::Format(now, "hh:nn")));
    // Numeric texts are reformatted to the picture, e.g. "1.23456" with "0.000" becomes "1.235";
    // any other text passes unchanged.
    auto formatted = [](const std::string& text, const char* picture) {
        return plat::IsNumeric(text) ? plat::Format(plat::Val(text), picture) : text;
    };
    // The adjustment factor text is kept because DrawRegressionPlot also takes it.
    const std::string adjFactorText = p.fwdData ? p.fwdData->AdjFactorText() : std::string();
    txtOldGain_->setText(toQString(formatted(p.fwdData ? p.fwdData->InitialGainText() : std::string(), "0.000")));
    txtAdjFactor_->setText(toQString(formatted(adjFactorText, "0.0000")));
    txtStdError_->setText(toQString(plat::Format(LastPlotSE, "0.0000")));
    txtR2_->setText(toQString(plat::Format(PlottedR2(s, loadCell, n), "0.0000")));
    txtNewGain_->setText(toQString(formatted(p.fwdData ? p.fwdData->GainText() : std::string(), "0.000")));
    // A standard error above the fit limit turns both its box and Next orange.
    if (LastPlotSE > FitLimits::SlopeStdErr) {
        plat::setBackColor(txtStdError_, calibdata::pages::ColourLightOrange);
        plat::setBackColor(cmdNext_, calibdata::pages::ColourLightOrange);
    } else {
        plat::setBackColor(txtStdError_, ColourLightGreen);
        // Within the limit Next takes its design colour again, not the orange of an
        // earlier plot; the load cell's Accept keeps the light cyan it was given above.
        if (!loadCell) plat::setBackColor(cmdNext_, ColourPaleCyan);
    }

    // 3.-8. The drawing and its tick labels.
    const RegressionPlotDrawing d = DrawRegressionPlot(s, n, adjFactorText);
    SetAxisTitles(loadCell, d.units);
    // The old drawing and its tick labels go before the new drawing is set, so no label of an
    // earlier plot is left showing.
    pctRegression_->clear();
    HideTickLabels();
    Frame1_->setTitle(toQString(d.frameCaption));
    pctRegression_->setDrawing(d);
    // The tick placement reads pctRegression_->drawing(), so it must follow setDrawing; when the X
    // labels run out, the Y labels are not placed at all.
    for (double x : d.verticalLines)
        if (!AddXTickLabel(x)) return;
    for (double y : d.horizontalLines)
        if (!AddYTickLabel(y)) return;
}

// ---- Buttons ----------------------------------------------------------------------------

void frmRegressionPlot::cmdBack_Click() {
    if (context().pages.fwdData) context().pages.fwdData->BringToFront();
}

// Steps to sensor n only when a trial is plotted and n is plottable; otherwise nothing changes.
void frmRegressionPlot::stepSensor(int n) {
    calibdata::CalibState& s = state();
    const std::optional<int> trial = PlottedTrial(s);
    if (!trial || !PlottableSensor(s, n)) return;
    txtRPSensorNum_->setText(QString::number(ShownSensorNumber(s, n)));
    LastPlotSensorNum = static_cast<std::int16_t>(n);
    SetArrowToolTips();
    // Sensors are numbered from 1, so sensor n's data sits at index n - 1; its standard error in
    // the plotted trial becomes the kept one.
    LastPlotSE = s.SensorData(n - 1).RefTrial(*trial).StdErr;
    // The FWD data page is told to show the same sensor.
    if (context().pages.fwdData) context().pages.fwdData->ShowPlottedSensor(n);
    drawPlot(true);
}

void frmRegressionPlot::cmdDownRP_Click() {
    stepSensor(PreviousSensor(LastPlotSensorNum, state().NumberOfDeflectionSensors));
}

void frmRegressionPlot::cmdUpRP_Click() { stepSensor(NextSensor(LastPlotSensorNum, state().NumberOfDeflectionSensors)); }

void frmRegressionPlot::cmdNext_Click() {
    // Accepting is left to the FWD data page.
    if (context().pages.fwdData) context().pages.fwdData->AcceptTrial();
}

// The dialogue is given the shared state, the pages and a callback that sets the clone's procedure
// name.
void frmRegressionPlot::cmdReject_Click() {
    // This page leaves the step to the main menu's load cell operation.
    RejectTrialDialogue(state(), context().pages, RejectStep::KeepStep,
                        [this](const std::string& name) { context().clone.SetProcedureName(name); });
}

}  // namespace fwddata
