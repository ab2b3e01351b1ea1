// Stand-in for the FWD data page until the real page is built.
#include "fwddata/qt/frmGetFWDData.h"

#include "calibdata/InterimCal.h"
#include "platform/Seams.h"

#include <QLabel>
#include <QPushButton>

frmGetFWDData::frmGetFWDData(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmGetFWDData"), 12000, 8400, parent) {
    addHeader("FWD Data");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("FWD data (stand-in until the FWD data page is built)"));
    lblTrial_ = addControl<QLabel>("lblTrial", 600, 1600, 6000, 300, "WCXYD");
    cmdReject_ = addControl<QPushButton>("cmdReject", 600, 2100, 1800, 450, "WCXYD", nullptr, QStringLiteral("&Reject"));
    connect(cmdReject_, &QPushButton::clicked, this, [this] { cmdReject_Click(); });
}

std::int16_t& frmGetFWDData::trialCount() {
    CalibState& s = state();
    return s.CurrentProcedure == ProcedureCode::LoadCell ? s.LoadCellRefTrials : s.RefTrials;
}

void frmGetFWDData::save() {
    try {
        SaveInterimCal(state(), context().pages);
    } catch (const std::exception& e) {
        plat::MsgBox(std::string("The interim calibration could not be saved:\r\n") + e.what(),
                     plat::vbOKOnly + plat::vbCritical, plat::appTitle());
    }
}

void frmGetFWDData::Start() {
    CalibState& s = state();
    if (s.DropReviewMode) return;  // a reviewed drop comes back here: nothing to do
    s.CurrentProcStep = s.CurrentProcedure == ProcedureCode::LoadCell ? StepCode::LoadCellFWDData
                                                                      : StepCode::SensorRefFWDData;
    std::int16_t& count = trialCount();
    if (s.FlagUnacceptedTrial && count > 0) --count;  // the unfinished trial is entered again
    if (count < CalibLimits::MaxTrials) ++count;
    lblTrial_->setText(QStringLiteral("Trial %1").arg(count));
    bringToFront();
    save();
}

void frmGetFWDData::cmdReject_Click() {
    const int answer = plat::MsgBox("Do you want to reject this trial?", plat::vbYesNoCancel + plat::vbQuestion,
                                    "Rejected Reference Calibration");
    if (answer != plat::vbYes) return;
    std::int16_t& count = trialCount();
    if (count > 0) --count;
    save();
    if (context().pages.mainMenu) context().pages.mainMenu->BringToFront();
}
