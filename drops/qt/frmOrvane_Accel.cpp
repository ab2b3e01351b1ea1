/*
 * Drives a reference trial (load cell or sensors) one drop at a time, with a drop table as its
 * display. Orvane decides whether to start a trial, send the operator to review results, or hand
 * over to the relative calibration page. Start checks the trial can run, then builds the table and
 * resets the peaks and DropIndex in the DropRecord it is given. Next hands the current drop to the
 * drop page. That page's accept calls GetResults, which redraws the table and advances DropIndex.
 * Once DropIndex equals TotalDrops, Next starts the FWD data step instead. TimerAccel polls the
 * remote button and acts as Next.
 */
#include "drops/qt/frmOrvane_Accel.h"

#include "acquisition/CaptureStop.h"
#include "acquisition/frmDAQ.h"
#include "calibdata/AccelCorrectionReport.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/TrialLimits.h"
#include "drops/DropCapture.h"
#include "drops/RemoteButton.h"
#include "drops/TrialProgress.h"
#include "drops/qt/ctrlHtDropArray.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtSeams.h"
#include "platform/qt/QtText.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <span>

namespace drops {

using shell::kTag;

// The page and its controls are laid out by addControl in the same units as the page's 12000 by
// 8400 design size.
frmOrvane_Accel::frmOrvane_Accel(shell::ShellContext& ctx, acq::frmDAQ& daq, drops::DropRecord& record, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmOrvane_Accel"), 12000, 8400, parent), daq_(daq), record_(record) {
    addHeader("Collect Drop Data Using Accelerometer");
    addControl<QLabel>("Label2", 240, 1100, 1600, 300, kTag, nullptr, QStringLiteral("Trial Number:"));
    lblTrialNum_ = addControl<QLabel>("lblTrialNum", 1900, 1100, 800, 300, kTag);
    lblUnits_ = addControl<QLabel>("lblUnits", 3120, 1100, 4200, 300, kTag, nullptr,
                                   QStringLiteral("(Drop data are in mils)"));

    // The load level and drop numbers use a bold font at twice the page's size, so they can be
    // read from a distance.
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    fraLoadLevel_ = addControl<QGroupBox>("fraLoadLevel", 240, 1560, 2640, 1000, kTag, nullptr,
                                          QStringLiteral("Load Level Number"));
    // The number labels are placed inside their group boxes, so their positions are relative to
    // each frame.
    lblLoadNumber_ = addControl<QLabel>("lblLoadNumber", 120, 330, 2400, 560, kTag, fraLoadLevel_);
    fraDropNumber_ = addControl<QGroupBox>("fraDropNumber", 240, 2680, 2640, 1000, kTag, nullptr,
                                           QStringLiteral("Drop Number"));
    lblDropNumber_ = addControl<QLabel>("lblDropNumber", 120, 330, 2400, 560, kTag, fraDropNumber_);
    for (QLabel* l : {lblLoadNumber_, lblDropNumber_}) {
        l->setFont(big);
        l->setAlignment(Qt::AlignCenter);
    }
    lblPrompt_ = addControl<QLabel>("lblPrompt", 240, 3840, 2640, 1320, kTag);
    lblPrompt_->setWordWrap(true);
    lblPrompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The drop table shares this page's CalibState. It also gets the pages so that its review
    // double-click can reach the drop page and this page.
    DropDataDisplay_ = addControl<ctrlHtDropArray>("DropDataDisplay", 3120, 1560, 8640, 5760, kTag, nullptr,
                                                   state());
    DropDataDisplay_->setPages(&ctx.pages);

    cmdNext_ = addControl<QPushButton>("cmdNext", 240, 5400, 2640, 600, kTag, nullptr, QStringLiteral("&Next"));
    cmdPrint_ = addControl<QPushButton>("cmdPrint", 240, 6120, 2640, 480, kTag, nullptr,
                                        QStringLiteral("Print &Screen"));
    cmdMainMenu_ = addControl<QPushButton>("cmdMainMenu", 240, 6720, 2640, 480, kTag, nullptr,
                                           QStringLiteral("&Main Menu"));
    // Each button handler runs behind the shell's guard, so a failure is reported rather than
    // leaving through Qt's signal code.
    connect(cmdNext_, &QPushButton::clicked, this, shell::Guarded(this, &frmOrvane_Accel::cmdNext_Click));
    connect(cmdPrint_, &QPushButton::clicked, this, shell::Guarded(this, &frmOrvane_Accel::cmdPrint_Click));
    connect(cmdMainMenu_, &QPushButton::clicked, this, shell::Guarded(this, &frmOrvane_Accel::cmdMainMenu_Click));

    // The timer is only switched by SetTimerAccelEnabled. The drop page turns it on after an
    // accept or a reject outside ReviewMode, and Next turns it off.
    TimerAccel_ = plat::CreateTimer("TimerAccel");
    TimerAccel_->setInterval(10);
    TimerAccel_->setHandler(shell::Guarded(this, &frmOrvane_Accel::TimerAccel_Timer));
}

frmOrvane_Accel::~frmOrvane_Accel() = default;

// Pages without a header skip the title change.
void frmOrvane_Accel::setPageTitle(const char* title) {
    if (header()) header()->setPageTitle(title);
}

void frmOrvane_Accel::SetTimerAccelEnabled(bool enabled) { TimerAccel_->setEnabled(enabled); }
bool frmOrvane_Accel::TimerAccelEnabled() const { return TimerAccel_->enabled(); }

// The entry point when a trial procedure is chosen. With no accelerometer page the correction
// counts as not computed, which stops every procedure except the load cell one.
void frmOrvane_Accel::Orvane() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    const bool computed = pg.accel && pg.accel->ComputeAccelFlipCalibration();
    // A sensor trial cannot go on without the correction; a load cell trial does not use it.
    if (!computed && s.CurrentProcedure != calibdata::ProcedureCode::LoadCell) {
        calibdata::ReportAccelCorrectionFailure();
        return;
    }
    // All 41 noise flags are cleared before any branch, including the branches that only lead to a
    // review.
    for (int i = 0; i < calibdata::CalibLimits::MaxReferenceDrops; ++i) s.DropExcessNoise(i) = false;

    // Shows how many trials are done. OK opens the results page with the matching option selected
    // and focus on its accept button. Cancel returns to the main menu.
    auto review = [&](int trials, const char* kind, const char* results, bool loadCell) {
        const int answer = plat::MsgBox(plat::CStr(static_cast<long long>(trials)) + "  " + kind +
                                            " trials have been completed so far." + plat::kCrLf + "Please review the " + results,
                                        plat::vbOKCancel);
        if (answer == plat::vbOK) {
            if (!pg.results) return;
            if (loadCell)
                pg.results->SelectLoadCellOption();
            else
                pg.results->SelectRefOption();
            pg.results->BringToFront();
            if (loadCell)
                pg.results->FocusAcceptLoadCell();
            else
                pg.results->FocusAcceptReference();
        } else if (pg.mainMenu) {
            pg.mainMenu->BringToFront();
        }
    };

    // A load cell trial starts until there are at least two trials that pass all criteria. For
    // example, LoadCellRefTrials = 2 with the criteria met leads to the review instead.
    if (s.CurrentProcedure == calibdata::ProcedureCode::LoadCell) {
        setPageTitle("Collect Data Using Reference Load Cell");
        if (s.LoadCellRefTrials < 2 || !s.LoadCellPassedAllCriteria)
            Start();
        else
            review(s.LoadCellRefTrials, "load cell calibration", "Load Cell Calibration Results", true);
        return;
    }
    // A pair is done when RefTrials is even and at least 2, for example 2 or 4 but not 3. With the
    // sensor reference calibration complete, the page hands over to the relative calibration page,
    // unless that page's own pair is done, and starts nothing itself.
    const bool pairDone = s.RefTrials % 2 == 0 && s.RefTrials >= 2;
    if (pairDone && s.SensorRefCalComplete) {
        if (!(s.RelTrials % 2 == 0 && s.RelTrials >= 2) && pg.centerRelative) pg.centerRelative->Start();
        return;
    }
    if (pairDone && s.RefCalCriteriaMet) {
        review(s.RefTrials, "reference calibration", "Reference Calibration Results", false);
        return;
    }
    setPageTitle("Collect Data Using Accelerometer");
    // Without a valid daily accelerometer calibration, no trial starts.
    if (!pg.accel || !pg.accel->IsAccelDailyCalValid()) return;
    // The correction constants are computed only while no pair is finished. Once
    // AccelConstantsComputed is set, later calls skip this step.
    if (!pairDone && !s.AccelConstantsComputed) {
        if (!calibdata::ComputeAccelCorrectionOrReport(*pg.accel)) return;
        s.AccelConstantsComputed = true;
    }
    Start();
}

// Every check that can refuse the trial runs before anything is changed, so a refused start leaves
// the previous table and peaks as they were.
void frmOrvane_Accel::Start() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    // The records hold 41 drops: a larger trial is refused before anything changes.
    if (drops::TrialTooLarge(s.NumberLoadLevels, s.NumberDropsPerLoadLevel)) {
        plat::MsgBox(drops::kTrialTooLargeText, plat::vbOKOnly + plat::vbCritical);
        if (pg.mainMenu) pg.mainMenu->BringToFront();
        return;
    }
    if (const auto refusal = ReferenceTrialRefusal(s, false)) {
        plat::MsgBox(*refusal, plat::vbOKOnly + plat::vbExclamation);
        if (pg.mainMenu) pg.mainMenu->BringToFront();
        return;
    }
    // The prerequisites page is prepared for the next trial only after its prerequisites are met.
    // Otherwise it is brought forward, with focus on its first check box when enabled, and the
    // trial does not start.
    if (pg.prerequisites) {
        std::int32_t procedure = s.CurrentProcedure;
        if (!pg.prerequisites->PrerequisitesMet(procedure)) {
            pg.prerequisites->BringToFront();
            if (pg.prerequisites->Check0Enabled()) pg.prerequisites->FocusCheck0();
            return;
        }
        pg.prerequisites->PrepareForNextTrial();
    }
    bringToFront();
    cmdNext_->setFocus();

    // The table is built before TotalDrops is set. For example, 5 levels of 8 drops give 40 cells
    // and TotalDrops = 40.
    DropDataDisplay_->CreateResultTable(s.NumberLoadLevels, s.NumberDropsPerLoadLevel);
    s.TotalDrops = static_cast<std::int16_t>(s.NumberLoadLevels * s.NumberDropsPerLoadLevel);
    ClearDropData();
    record_.DropIndex = 0;

    const bool loadCell = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell;
    // The trial number is one more than the completed trials of the running procedure, which keeps
    // its own counter.
    lblTrialNum_->setText(QString::number((loadCell ? s.LoadCellRefTrials : s.RefTrials) + 1));
    lblUnits_->setText(plat::toQString(drops::TrialUnitsCaption(loadCell, s.EnglishUnits)));
    setProperty("HelpContextID", loadCell ? 12 : 10);

    lblLoadNumber_->setText(QStringLiteral("1"));
    lblDropNumber_->setText(QStringLiteral("1"));
    fraLoadLevel_->show();
    fraDropNumber_->show();
    lblPrompt_->setText(QString::fromLatin1(drops::kNextDropPrompt));
    cmdNext_->setFocus();
    plat::setBackColor(this, drops::kTrialLevelColour);
}

void frmOrvane_Accel::ClearDropData() {
    // Zeroing every peak makes ShowResults show all cells empty until drops are accepted.
    for (int i = 0; i < calibdata::CalibLimits::MaxReferenceDrops; ++i) state().RefPeaks(i) = 0;
}

void frmOrvane_Accel::showLevelAndDrop() {
    const calibdata::CalibState& s = state();
    // Shows the load level and drop that DropIndex points at. LevelAndDropOf derives them using
    // the drops-per-level count.
    const drops::LevelAndDrop at = drops::LevelAndDropOf(record_.DropIndex, s.NumberDropsPerLoadLevel);
    lblLoadNumber_->setText(QString::number(at.level));
    lblDropNumber_->setText(QString::number(at.drop));
}

// Called by the drop page after an accepted drop. Clearing FWDDataStepActive lets the drop page's
// next accept return here again.
void frmOrvane_Accel::GetResults() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    s.FWDDataStepActive = false;
    const int total = s.TotalDrops;
    const int index = record_.DropIndex;
    // The range check guards the 41-slot noise flags. The accepted cell is recoloured by its own
    // flag before the table is redrawn.
    if (index >= 0 && index < calibdata::CalibLimits::MaxReferenceDrops)
        DropDataDisplay_->HighlightCell(static_cast<std::int16_t>(index),
                                        s.DropExcessNoise(index) ? drops::kNoisyCellColour : drops::kCellColour);
    // All 41 peaks are passed, and ShowResults uses only as many as the table has cells.
    std::vector<double> peaks(calibdata::CalibLimits::MaxReferenceDrops);
    for (int i = 0; i < calibdata::CalibLimits::MaxReferenceDrops; ++i) peaks[i] = s.RefPeaks(i);
    DropDataDisplay_->ShowResults(peaks, false);
    DropDataDisplay_->ShowExcessNoise();

    // The review flag is read before it is cleared and is passed to NextDropIndex, so the next
    // index can differ after a reviewed drop.
    const bool reviewed = s.DropReviewMode;
    if (reviewed) {
        s.DropReviewMode = false;
        if (pg.drop) pg.drop->SetAcceptCaption("&Accept");
    }
    record_.DropIndex = static_cast<std::int16_t>(drops::NextDropIndex(index, reviewed, total));
    showLevelAndDrop();
    plat::setBackColor(this, drops::TrialColour(record_.DropIndex, s.NumberDropsPerLoadLevel, total));
    // When DropIndex reaches TotalDrops every drop is taken. The frames hide, the prompt asks for
    // the FWD data, and Next switches to that step.
    if (record_.DropIndex != total) {
        fraDropNumber_->show();
        fraLoadLevel_->show();
        lblPrompt_->setText(QString::fromLatin1(drops::kNextDropPrompt));
        DropDataDisplay_->HighlightCell(record_.DropIndex, drops::kNextDropCellColour);
    } else {
        lblPrompt_->setText(QString::fromLatin1(drops::kFWDDataPrompt));
        fraDropNumber_->hide();
        fraLoadLevel_->hide();
    }
}

// Before the last drop, Next captures the current drop. Both timers are stopped and the stored
// remote press is dropped first, so the button cannot start a second capture.
void frmOrvane_Accel::cmdNext_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& pg = context().pages;
    if (record_.DropIndex != s.TotalDrops) {
        SetTimerAccelEnabled(false);
        if (pg.drop) pg.drop->SetTimerDropEnabled(false);
        acq::ForgetRemotePress(s);
        // Only a sensor reference trial needs a valid daily accelerometer calibration. Without
        // one, message 216 is shown and the operator is sent to calibrate the accelerometer.
        const bool valid = s.CurrentProcedure != calibdata::ProcedureCode::SensorReference ||
                           (pg.accel && pg.accel->IsAccelDailyCalValid());
        if (valid) {
            if (pg.drop) pg.drop->Start();
        } else {
            ShowNumberedMessage(s, 216, plat::vbOKOnly, plat::vbCritical);
            if (pg.mainMenu) pg.mainMenu->cmdCalAccelerometer_Click();
        }
        return;
    }
    // After the last drop, the FWD data page is reset to browse for a new file and started, and
    // both timers stay off.
    if (pg.fwdData) {
        pg.fwdData->ClearFileName();
        pg.fwdData->SetAcceptVisible(false);
        pg.fwdData->MakeBrowseDefault();
        pg.fwdData->Start();
    }
    SetTimerAccelEnabled(false);
    if (pg.drop) pg.drop->SetTimerDropEnabled(false);
}

// Stops the remote button polling and clears the procedure name in the header as it returns to the
// main menu.
void frmOrvane_Accel::cmdMainMenu_Click() {
    SetTimerAccelEnabled(false);
    calibdata::pages::Pages& pg = context().pages;
    if (pg.mainMenu) pg.mainMenu->BringToFront();
    if (pg.header) pg.header->SetProcedureName("");
}

void frmOrvane_Accel::cmdPrint_Click() {
    // The page as a picture on one landscape sheet; a printer that fails is not reported.
    try {
        plat::PrintJob job;
        job.title = "Collect Drop Data";
        job.portrait = false;
        // The image is the page exactly as shown when Print is pressed, including the filled drop
        // table.
        job.image = plat::GrabImage(*this);
        plat::seams().printer->print(job);
    } catch (const std::exception&) {
    }
}

void frmOrvane_Accel::TimerAccel_Timer() {
    // A release of the remote button does exactly what clicking Next does.
    if (remoteButton_.Released(daq_, state())) cmdNext_Click();
}

void frmOrvane_Accel::Form_Activate() {
    // DropRejected is set by the drop page's reject and cleared by its accept, so returning after
    // a reject marks the page in the rejected colour.
    if (record_.DropRejected) plat::setBackColor(this, drops::kTrialRejectedColour);
}

}  // namespace drops
