// Stand-in for the trial driver page until the real page is built.
#include "drops/qt/frmOrvane_Accel.h"

#include "calibdata/AccelCorrectionReport.h"
#include "calibdata/TrialLimits.h"
#include "platform/Seams.h"

#include <QLabel>
#include <QTimer>

frmOrvane_Accel::frmOrvane_Accel(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmOrvane_Accel"), 12000, 8400, parent) {
    addHeader("Reference Calibration");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Trial driver (stand-in until the trial driver page is built)"));
    lblLoadLevel_ = addControl<QLabel>("lblLoadLevel", 600, 1600, 6000, 300, "WCXYD");
    TimerAccel_ = new QTimer(this);
    TimerAccel_->setObjectName(QStringLiteral("TimerAccel"));
    TimerAccel_->setInterval(100);
}

void frmOrvane_Accel::Orvane() {
    CalibState& s = state();
    pages::Pages& pg = context().pages;
    // A trial the records cannot keep is refused before any drop is captured.
    if (const auto refusal = ReferenceTrialRefusal(s, false)) {
        plat::MsgBox(*refusal, plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        return;
    }
    if (s.CurrentProcedure != 5) {
        // A sensor trial needs a valid daily accelerometer calibration and its constants.
        if (!pg.accel || !pg.accel->IsAccelDailyCalValid()) return;
        if (!s.AccelConstantsComputed) {
            if (!ComputeAccelCorrectionOrReport(*pg.accel)) return;
            s.AccelConstantsComputed = true;
        }
    }
    bringToFront();
    s.CurrentLoadLevel = 1;
    lblLoadLevel_->setText(QStringLiteral("Load level 1"));
}

void frmOrvane_Accel::SetTimerAccelEnabled(bool enabled) {
    if (enabled)
        TimerAccel_->start();
    else
        TimerAccel_->stop();
}

bool frmOrvane_Accel::TimerAccelEnabled() const { return TimerAccel_->isActive(); }
