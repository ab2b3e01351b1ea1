/*
 * Captures and analyses one drop, shows its results and response plot, and lets the operator
 * accept, reject or review it. runDrop does the work for both Start, the next drop, and
 * StartReview, a drop shown again from the drop table. A review hides Reject, writes no file, and
 * on accept stores nothing. A noise or doubt message in the message frame holds back Accept and
 * Reject until OK is pressed. Accept stores the drop and returns to the trial driver's GetResults,
 * or starts the FWD data step. Reject marks the drop, stops the capture and sends the operator
 * back. TimerDrop lets the remote button act as OK or Accept.
 */
#include "drops/qt/frmOrvane_AccelDrop.h"

#include "acquisition/CaptureStop.h"
#include "acquisition/frmDAQ.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/Palette.h"
#include "drops/DropFile.h"
#include "drops/DropDoubt.h"
#include "drops/DropResults.h"
#include "drops/PlotGeometry.h"
#include "drops/RemoteButton.h"
#include "drops/qt/EventLoopWait.h"
#include "drops/qt/MessageFrame.h"
#include "drops/qt/PageCapture.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtSeams.h"
#include "platform/qt/QtText.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace drops {

using shell::kTag;

// wait_ is handed to the capture hooks, so the capture waits on the Qt event loop.
frmOrvane_AccelDrop::frmOrvane_AccelDrop(shell::ShellContext& ctx, acq::frmDAQ& daq, drops::DropRecord& record,
                                         QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmOrvane_AccelDrop"), 12000, 8400, parent),
      daq_(daq),
      record_(record),
      wait_(drops::WaitOnEventLoop) {
    addHeader("Collect Drop Data");
    lblHeightDrop_ = addControl<QLabel>("lblHeightDrop", 240, 1080, 3600, 300, kTag);
    // The file name stays hidden until showResults has shown a drop.
    lblFilename_ = addControl<plat::ElidingLabel>("lblFilename", 4200, 1080, 7560, 480, kTag);
    lblFilename_->setVisible(false);

    // The results: the peak, the value at the start of the pulse, the rise time.
    Label2_11_ = addControl<QLabel>("Label2_11", 240, 1680, 2700, 300, kTag, nullptr, QStringLiteral("Peak Deflection"));
    Label2_1_ = addControl<QLabel>("Label2_1", 240, 2040, 2700, 300, kTag, nullptr,
                                   QStringLiteral("Deflection at Start of Pulse"));
    addControl<QLabel>("Label2_2", 240, 2400, 2700, 300, kTag, nullptr, QStringLiteral("Rise Time (ms)"));
    lblPeakMils_ = addControl<QLabel>("lblPeakMils", 3000, 1680, 1300, 300, kTag);
    lblZeroCalc_[0] = addControl<QLabel>("lblZeroCalc_0", 3000, 2040, 1300, 300, kTag);
    lblRiseTime_ = addControl<QLabel>("lblRiseTime", 3000, 2400, 1300, 300, kTag);
    lblEPeak_[0] = addControl<QLabel>("lblEPeak_0", 4350, 1680, 1500, 300, kTag, nullptr, QStringLiteral("(mils)"));
    lblEPeak_[1] = addControl<QLabel>("lblEPeak_1", 4350, 2040, 1500, 300, kTag, nullptr, QStringLiteral("(mils)"));
    lblPeakMicrons_ = addControl<QLabel>("lblPeakMicrons", 5900, 1680, 1300, 300, kTag);
    lblZeroCalc_[1] = addControl<QLabel>("lblZeroCalc_1", 5900, 2040, 1300, 300, kTag);
    lblMPeak_[0] = addControl<QLabel>("lblMPeak_0", 7250, 1680, 1700, 300, kTag, nullptr, QStringLiteral("(microns)"));
    lblMPeak_[1] = addControl<QLabel>("lblMPeak_1", 7250, 2040, 1700, 300, kTag, nullptr, QStringLiteral("(microns)"));
    // The numeric results are right-aligned so their digits line up.
    for (QLabel* l : {lblPeakMils_, lblPeakMicrons_, lblRiseTime_, lblZeroCalc_[0], lblZeroCalc_[1]})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblNoise_ = addControl<QLabel>("lblNoise", 240, 2760, 5400, 300, kTag, nullptr,
                                   QStringLiteral("Excess Noise in the Zero Array!"));
    lblNoise_->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;").arg(plat::basicColor(calibdata::pages::ColourRed).name()));
    lblNoise_->setVisible(false);

    // The response plot with its tick labels and titles.
    drops::BuildResponsePlot(*this, drops::plot::Page::Drop, 3360, plot_, [this] { PlotResponse(); });

    // The callbacks are given in the order series, zoom, fulcrum. The frame's controls are kept as
    // members because runDrop, showResults and the click handlers show, hide and check them.
    const drops::GraphedData graphed = drops::BuildGraphedDataFrame(
        *this, drops::plot::Page::Drop, 3360,
        {[this](std::int32_t series) { optSeries_Click(series); }, [this] { chkZoom_Click(); },
         [this] { chkFulcrum_Click(); }});
    Frame1_ = graphed.Frame1;
    optAcceleration_ = graphed.optAcceleration;
    optVelocity_ = graphed.optVelocity;
    optDeflection_ = graphed.optDeflection;
    optStdDev_ = graphed.optStdDev;
    chkZoom_ = graphed.chkZoom;
    chkFulcrum_ = graphed.chkFulcrum;
    lblZoomed_ = graphed.lblZoomed;

    cmdAccept_ = addControl<QPushButton>("cmdAccept", 9360, 6180, 1140, 480, kTag, nullptr, QStringLiteral("&Accept"));
    cmdReject_ = addControl<QPushButton>("cmdReject", 10620, 6180, 1140, 480, kTag, nullptr, QStringLiteral("&Reject"));
    cmdPrint_ = addControl<QPushButton>("cmdPrint", 9360, 6840, 1140, 480, kTag, nullptr, QStringLiteral("&Print"));
    cmdMainMenu_ = addControl<QPushButton>("cmdMainMenu", 10620, 6840, 1140, 480, kTag, nullptr,
                                           QStringLiteral("&Main Menu"));

    // The message frame over the plot.
    fraMessage_ = addControl<QGroupBox>("fraMessage", 1800, 3720, 6600, 3000, kTag);
    // The message frame covers the plot while hidden controls wait. runDrop raises it above the
    // plot after each redraw.
    plat::setBackColor(fraMessage_, calibdata::pages::ColourLightYellow);
    txtError_ = addControl<QPlainTextEdit>("txtError", 150, 330, 6300, 1950, kTag, fraMessage_);
    txtError_->setReadOnly(true);
    cmdErrOK_ = addControl<QPushButton>("cmdErrOK", 2700, 2400, 1200, 450, kTag, fraMessage_, QStringLiteral("OK"));
    fraMessage_->setVisible(false);

    connect(cmdAccept_, &QPushButton::clicked, this, shell::Guarded([this] { cmdAccept_Click(); }));
    connect(cmdReject_, &QPushButton::clicked, this, shell::Guarded([this] { cmdReject_Click(); }));
    connect(cmdMainMenu_, &QPushButton::clicked, this, shell::Guarded([this] { cmdMainMenu_Click(); }));
    connect(cmdErrOK_, &QPushButton::clicked, this, shell::Guarded([this] { cmdErrOK_Click(); }));
    connect(cmdPrint_, &QPushButton::clicked, this, shell::Guarded([this] { cmdPrint_Click(); }));

    // A 1 ms poll of the remote button. runDrop switches it on once a drop is shown, unless in
    // ReviewMode, and accept, reject and the other pages switch it off.
    TimerDrop_ = plat::CreateTimer("TimerDrop");
    TimerDrop_->setInterval(1);
    TimerDrop_->setHandler(shell::Guarded([this] { TimerDrop_Timer(); }));
}

frmOrvane_AccelDrop::~frmOrvane_AccelDrop() = default;

void frmOrvane_AccelDrop::Form_Load() { plot_.MakeTickLabels(); }

// Sets the same stop request that Main Menu sets, so a capture in progress can end when the page
// unloads.
void frmOrvane_AccelDrop::Form_Unload() { state().StopRequested = true; }

// The plot follows the page's size once it shows a drop. Before that the arrays hold no drop
// of this page (at most the remains of another page's capture), and the plot stays empty
// instead of showing an axis of their noise.
void frmOrvane_AccelDrop::resizeEvent(QResizeEvent* event) {
    shell::Page::resizeEvent(event);
    if (isLoaded() && plot_.DropShown) PlotResponse();
}

// Unlike resizeEvent, this replots without checking DropShown. runDrop calls it after results are
// set.
void frmOrvane_AccelDrop::Form_Resize() {
    RedrawLayout();
    PlotResponse();
}

void frmOrvane_AccelDrop::PlotResponse() {
    plot_.PlotResponse(record_, state().CurrentProcedure, state().EnglishUnits);
}

void frmOrvane_AccelDrop::SetTimerDropEnabled(bool enabled) { TimerDrop_->setEnabled(enabled); }

void frmOrvane_AccelDrop::SetAcceptCaption(const std::string& caption) { cmdAccept_->setText(plat::toQString(caption)); }

// Start and StartReview run the guard themselves because they are called from other pages, so a
// failing capture is reported here.
void frmOrvane_AccelDrop::Start() {
    shell::Guarded([this] { runDrop(false, record_.DropIndex); })();
}

void frmOrvane_AccelDrop::StartReview(std::int16_t index) {
    shell::Guarded([this, index] { runDrop(true, index); })();
}

void frmOrvane_AccelDrop::ClearDropResults() {
    for (QLabel* l : {lblPeakMicrons_, lblPeakMils_, lblRiseTime_, lblZeroCalc_[0], lblZeroCalc_[1]}) l->clear();
    // The loop is inclusive, so for example SampleCount = 500 clears samples 0 to 500. A negative
    // count still clears sample 0, and the clamp keeps the index within the arrays.
    const std::int32_t last = std::clamp(state().SampleCount, 0, drops::kLastSampleIndex);
    for (std::int32_t i = 0; i <= last; ++i) {
        record_.AccelerationG(i) = 0;
        record_.StdDevShort(i) = 0;
        record_.StdDevLong(i) = 0;
        record_.Velocity(i) = 0;
        record_.Deflection(i) = 0;
    }
}

void frmOrvane_AccelDrop::runDrop(bool review, std::int16_t index) {
    calibdata::CalibState& s = state();
    bringToFront();
    // Focus moves to Accept only if it is still usable from the previous drop, before the controls
    // are hidden below.
    if (cmdAccept_->isVisible() && cmdAccept_->isEnabled()) cmdAccept_->setFocus();
    record_.ExcessNoise = false;
    // The level and drop go into the shared state before the capture, which reads them.
    const drops::LevelAndDrop at = drops::LevelAndDropOf(index, s.NumberDropsPerLoadLevel);
    s.CurrentLoadLevel = at.level;
    s.CurrentDrop = at.drop;
    lblHeightDrop_->setText(plat::toQString(drops::HeightDropCaption(at.level, at.drop)));
    // A review keeps the file name of the drop as it was taken.
    if (!review) lblFilename_->setFullText(plat::displayToQString(drops::SaveFolderCaption(s, plat::Now())));

    // Accept, Zoom and the series frame are hidden during the capture so nothing can act on a
    // half-taken drop. Reject stays for a new drop.
    cmdAccept_->hide();
    if (review) cmdReject_->hide();
    chkZoom_->hide();
    Frame1_->hide();
    fraMessage_->hide();
    ClearDropResults();
    plot_.Clear();
    lblNoise_->hide();
    plot_.DropShown = false;

    // The capture and its analysis.
    s.ErrMsgNumber = 0;
    const drops::CaptureHooks hooks = drops::PageCaptureHooks(*this, wait_);
    const bool loadCell = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell;
    drops::DropReading reading;
    // Only the accelerometer capture fills reading. It is needed later to tell a doubtful drop
    // from a noisy one.
    const drops::CaptureOutcome outcome = loadCell ? drops::CaptureLoadCellDrop(s, record_, daq_, hooks)
                                                   : drops::CaptureAccelDrop(s, record_, daq_, hooks, {}, &reading);
    if (outcome == drops::CaptureOutcome::Failed) {
        abandonFailedDrop();
        return;
    }
    // A stopped new drop goes through the normal reject, including its yes/no question. A stopped
    // review just ends.
    if (outcome == drops::CaptureOutcome::Stopped) {
        if (!review) cmdReject_Click();
        return;
    }
    // The message prepared by the capture (302, 303) is shown once the drop file is written;
    // the noise message below must not take its place.
    const std::int16_t prepared = s.ErrMsgNumber;
    const std::string preparedTitle = s.ErrMsgTitle, preparedText = s.ErrMsgText;
    const bool analysed = outcome == drops::CaptureOutcome::Analysed;
    // Noise holds back a drop only in the sensor reference and load cell procedures. Any other
    // procedure clears the flag so the drop can be accepted.
    if (analysed && record_.ExcessNoise &&
        (s.CurrentProcedure == calibdata::ProcedureCode::SensorReference || loadCell)) {
        // An accelerometer drop whose two readings do not confirm each other is told in words
        // that give both; a drop whose one doubt is its noisy zero period, with message 113.
        if (!loadCell && drops::DoubtOf(reading) == drops::DropDoubt::BothReadings)
            showDoubtfulDrop(reading);
        else
            showNoiseMessage(loadCell ? 103 : 113);
    } else {
        record_.ExcessNoise = false;
    }

    showResults(review);
    // A failed analysis is no measurement: nothing of an earlier drop stays in the labels,
    // and the drop cannot be accepted (it is rejected and taken again).
    const bool failed = !review && drops::AnalysisFailed(record_);
    if (failed) {
        for (QLabel* l : {lblPeakMicrons_, lblPeakMils_, lblRiseTime_, lblZeroCalc_[0], lblZeroCalc_[1]}) l->clear();
    }
    cmdAccept_->setEnabled(!failed);

    // With noise, Accept and Reject stay hidden behind the message until cmdErrOK_Click restores
    // them. When the analysis failed, Reject becomes the default instead of the disabled Accept.
    if (!record_.ExcessNoise) {
        cmdAccept_->show();
        if (!review) {
            cmdReject_->show();
            chkZoom_->show();
            Frame1_->show();
        }
        QPushButton* next = failed ? cmdReject_ : cmdAccept_;
        setDefaultButton(next);
        next->setFocus();
    }
    // The plot is redrawn for the final layout. The frame and message are then raised so they stay
    // above it.
    Form_Resize();
    Frame1_->raise();
    fraMessage_->raise();

    // Any press stored before the capture is dropped before the timer starts, so it cannot accept
    // the new drop at once. ReviewMode keeps the timer off.
    acq::ForgetRemotePress(s);
    if (!s.ReviewMode) SetTimerDropEnabled(true);

    // The drop file; a reviewed drop is not written again.
    DropFileBusy_ = true;
    // DropFileBusy_ marks the time spent writing. A DropFileError is shown to the operator and the
    // drop stays on screen.
    if (!review) {
        try {
            drops::SaveDropFile(s, record_, plat::Now());
        } catch (const drops::DropFileError& e) {
            DropFileBusy_ = false;
            plat::MsgBox(e.what(), plat::vbOKOnly + plat::vbCritical);
        }
    }
    DropFileBusy_ = false;

    // The message saved after the capture is put back into the state, because showNoiseMessage may
    // have overwritten the ErrMsg fields. Only the number the capture prepared is shown, checking
    // 303 before 302.
    for (const std::int16_t number : {std::int16_t{303}, std::int16_t{302}}) {
        if (prepared != number) continue;
        s.ErrMsgNumber = prepared;
        s.ErrMsgTitle = preparedTitle;
        s.ErrMsgText = preparedText;
        ShowErrMsg(s, plat::vbOKOnly, plat::vbCritical);
    }
    // A drop that was not analysed is met with message 270. The message number is then reset so no
    // later call sees it.
    if (!analysed && (s.CurrentProcedure == calibdata::ProcedureCode::SensorReference || loadCell))
        ShowNumberedMessage(s, 270, plat::vbOKOnly, plat::vbCritical);
    s.ErrMsgNumber = 0;
}

void frmOrvane_AccelDrop::showResults(bool review) {
    const calibdata::CalibState& s = state();
    // ResultCaptions supplies every caption and value for the procedure and for review. The zero
    // captions come from the record for each unit.
    const drops::DropCaptions c = drops::ResultCaptions(s.CurrentProcedure, review, record_);
    Label2_11_->setText(plat::toQString(c.peakTitle));
    Label2_1_->setText(plat::toQString(c.startTitle));
    for (int k = 0; k < 2; ++k) {
        lblEPeak_[k]->setText(plat::toQString(c.englishUnit));
        lblMPeak_[k]->setText(plat::toQString(c.metricUnit));
        plat::setBackColor(lblZeroCalc_[k], calibdata::pages::ColourButtonFace);
        lblZeroCalc_[k]->setText(plat::toQString(record_.ZeroCalcCaption(k)));
    }
    optAcceleration_->setText(plat::toQString(c.series0));
    optVelocity_->setText(plat::toQString(c.series1));
    optDeflection_->setText(plat::toQString(c.series2));
    lblPeakMicrons_->setText(plat::toQString(c.peakMetric));
    lblPeakMils_->setText(plat::toQString(c.peakEnglish));
    lblRiseTime_->setText(plat::toQString(c.riseTime));

    // The plot: 40 ms before the fulcrum, 200 ms wide, the deflection, zoomed in.
    plot_.window = drops::plot::AfterDrop(record_.FulcrumIndex);
    PlotResponse();
    // Deflection is series 2. The option and Zoom are checked to match, and DropShown lets later
    // resizes redraw the plot.
    optSeries_Click(2);
    optDeflection_->setChecked(true);
    chkZoom_->setChecked(true);
    lblZoomed_->setText(plat::toQString(drops::plot::ZoomCaption(true)));
    plot_.DropShown = true;
    lblFilename_->setVisible(true);
}

// Loads the numbered message into the state's ErrMsg fields and shows it in the frame with help
// context number + 10000, for example 10113 for 113. Accept and Reject hide until OK.
void frmOrvane_AccelDrop::showNoiseMessage(std::int16_t number) {
    calibdata::CalibState& s = state();
    GetErrorMessage(s, number);
    fraMessage_->setTitle(plat::toQString(s.ErrMsgTitle));
    fraMessage_->setProperty("helpContext", number + 10000);
    txtError_->setPlainText(plat::displayLinesToQString(s.ErrMsgText));
    fraMessage_->show();
    setDefaultButton(cmdErrOK_);
    lblNoise_->show();
    cmdAccept_->hide();
    cmdReject_->hide();
}

// The frame is opened through the help message for its title and help context, then its text is
// replaced by the doubt wording. The noise label shows only if either reading was noisy.
void frmOrvane_AccelDrop::showDoubtfulDrop(const drops::DropReading& reading) {
    showNoiseMessage(drops::kDoubtfulDropHelpMessage);
    drops::ShowFrameMessage(*fraMessage_, *txtError_, drops::DoubtfulDropMessage(reading, state().EnglishUnits));
    lblNoise_->setVisible(reading.program.excessNoise || reading.plain.excessNoise);
}

void frmOrvane_AccelDrop::abandonFailedDrop() {
    // The acquisition has reported its failure: the same drop is taken again from the trial
    // driver, without the remembered press that would start it at once.
    calibdata::CalibState& s = state();
    ClearDropResults();
    record_.ExcessNoise = false;
    acq::StopCapture(s, daq_, *TimerDrop_);
    if (context().pages.trialDriver) context().pages.trialDriver->BringToFront();
}

// The timer and the stored press are cleared first so a held remote button cannot accept twice. A
// refusal from StoreAcceptedDrop keeps the page open with the timer off.
void frmOrvane_AccelDrop::cmdAccept_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    SetTimerDropEnabled(false);
    acq::ForgetRemotePress(s);
    if (!s.DropReviewMode) {
        if (drops::AnalysisFailed(record_)) {
            // The remote button reaches here too: the operator is told again to repeat the drop.
            ShowNumberedMessage(s, 270, plat::vbOKOnly, plat::vbCritical);
            if (!s.ReviewMode) SetTimerDropEnabled(true);
            return;
        }
        if (const auto refusal = drops::StoreAcceptedDrop(s, record_)) {
            plat::MsgBox(*refusal, plat::vbOKOnly + plat::vbCritical);
            return;
        }
    }
    record_.DropRejected = false;
    // During the FWD data step, accept moves on to the FWD data page rather than back to the trial
    // driver.
    if (s.FWDDataStepActive) {
        if (pg.fwdData) pg.fwdData->Start();
        if (pg.trialDriver) pg.trialDriver->SetTimerAccelEnabled(false);
        SetTimerDropEnabled(false);
        return;
    }
    // GetResults shows the accepted peak and moves to the next drop. The trial driver's timer
    // resumes only outside ReviewMode.
    if (pg.trialDriver) {
        pg.trialDriver->BringToFront();
        pg.trialDriver->GetResults();
        if (!s.ReviewMode) pg.trialDriver->SetTimerAccelEnabled(true);
    }
}

// Message 120 asks for confirmation. No leaves the drop on screen unchanged.
void frmOrvane_AccelDrop::cmdReject_Click() {
    calibdata::CalibState& s = state();
    GetErrorMessage(s, 120);
    if (ShowErrMsg(s, plat::vbYesNo, plat::vbQuestion) != plat::vbYes) return;
    ClearDropResults();
    record_.DropRejected = true;
    record_.ExcessNoise = false;
    acq::StopCapture(s, daq_, *TimerDrop_);
    calibdata::pages::Pages& pg = context().pages;
    // Outside ReviewMode the trial driver's timer is turned back on before it is brought forward,
    // so the stored press is seen there.
    if (!s.ReviewMode) {
        if (pg.trialDriver) pg.trialDriver->SetTimerAccelEnabled(true);
        // With a board the remembered press makes the trial driver take the drop again at once.
        acq::RememberRemotePress(s);
    }
    if (pg.trialDriver) pg.trialDriver->BringToFront();
}

void frmOrvane_AccelDrop::cmdMainMenu_Click() {
    calibdata::CalibState& s = state();
    ClearDropResults();
    // The stop request is set before StopCapture, so a capture still running ends as well.
    s.StopRequested = true;
    acq::StopCapture(s, daq_, *TimerDrop_);
    calibdata::pages::Pages& pg = context().pages;
    if (pg.mainMenu) pg.mainMenu->BringToFront();
    if (pg.header) pg.header->SetProcedureName("");
}

// Restores what a message hid. Accept is enabled during a review or when the analysis succeeded,
// and Reject appears only outside a review.
void frmOrvane_AccelDrop::cmdErrOK_Click() {
    cmdAccept_->show();
    cmdAccept_->setEnabled(state().DropReviewMode || !drops::AnalysisFailed(record_));
    cmdReject_->setVisible(!state().DropReviewMode);
    setDefaultButton(cmdAccept_);
    chkZoom_->show();
    Frame1_->show();
    fraMessage_->hide();
}

void frmOrvane_AccelDrop::cmdPrint_Click() {
    // The page as it is shown, on one sheet; a printer that fails is not reported.
    try {
        plat::PrintJob job;
        job.title = "Collect Drop Data";
        // The sheet follows the page's shape: portrait only when the page is taller than it is
        // wide.
        job.portrait = width() < height();
        job.image = plat::GrabImage(*this);
        plat::seams().printer->print(job);
    } catch (const std::exception&) {
    }
}

// Every change of view sets the window, updates the zoom caption and replots.
void frmOrvane_AccelDrop::setPlotWindow(drops::plot::Window window, bool zoomedIn) {
    plot_.window = window;
    lblZoomed_->setText(plat::toQString(drops::plot::ZoomCaption(zoomedIn)));
    PlotResponse();
}

// Fulcrum and Zoom exclude each other. Unchecking either shows the whole capture, from
// SampleCount.
void frmOrvane_AccelDrop::chkFulcrum_Click() {
    if (chkFulcrum_->isChecked()) {
        chkZoom_->setChecked(false);
        setPlotWindow(drops::plot::FulcrumView(record_), true);
    } else {
        setPlotWindow(drops::plot::Unzoomed(state().SampleCount), false);
    }
}

void frmOrvane_AccelDrop::chkZoom_Click() {
    if (chkZoom_->isChecked()) {
        chkFulcrum_->setChecked(false);
        // Zoomed is given the window currently shown, so it can derive the zoomed view from it.
        setPlotWindow(drops::plot::Zoomed(drops::plot::Page::Drop, record_, plot_.window), true);
    } else {
        setPlotWindow(drops::plot::Unzoomed(state().SampleCount), false);
    }
}

void frmOrvane_AccelDrop::optSeries_Click(std::int32_t series) {
    plot_.PlotSeries = series;
    PlotResponse();
}

void frmOrvane_AccelDrop::TimerDrop_Timer() {
    // A release of the remote button dismisses a showing message, or otherwise accepts the drop,
    // including the checks in cmdAccept_Click.
    if (!remoteButton_.Released(daq_, state())) return;
    if (!fraMessage_->isHidden())
        cmdErrOK_Click();
    else
        cmdAccept_Click();
}

}  // namespace drops
