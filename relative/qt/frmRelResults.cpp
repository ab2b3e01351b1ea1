// Stand-in for the field relative results page until the real page is built.
#include "relative/qt/frmRelResults.h"

#include "calibdata/Dispatcher.h"
#include "calibdata/ErrorMessages.h"

#include <QLabel>
#include <QPushButton>

frmRelResults::frmRelResults(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRelResults"), 12000, 8400, parent) {
    addHeader("Relative Calibration Results");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Relative results (stand-in until the results page is built)"));
    cmdNext_ = addControl<QPushButton>("cmdNext", 9600, 7500, 1800, 450, "WCXYD", nullptr, QStringLiteral("&Next"));
    connect(cmdNext_, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
}

void frmRelResults::cmdNext_Click() {
    CalibState& s = state();
    switch (s.CurrentProcStep) {
    case StepCode::MonthlyTrialResults:
    case StepCode::ReplaceTrialResults:
        // The trial counts; the next trial is set up.
        if (s.RelTrials < CalibLimits::MaxTrials) ++s.RelTrials;
        s.CurrentProcStep = s.CurrentProcStep == StepCode::MonthlyTrialResults ? StepCode::MonthlyFurtherTrial
                                                                              : StepCode::ReplaceFurtherTrial;
        ResumeProcedure(s, context().pages, s.CurrentProcedure);
        break;
    case StepCode::MonthlyFinalResults:
        ShowNumberedMessage(s, 170, plat::vbOKOnly, plat::vbInformation);
        s.CurrentProcStep = StepCode::MonthlyFinished;
        break;
    case StepCode::ReplaceFinalResults:
        ShowNumberedMessage(s, 173, plat::vbOKOnly, plat::vbInformation);
        s.CurrentProcStep = StepCode::ReplaceFinished;
        break;
    default:
        break;
    }
}
