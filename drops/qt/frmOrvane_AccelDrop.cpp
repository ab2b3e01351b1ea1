// Stand-in for the drop page until the real page is built.
#include "drops/qt/frmOrvane_AccelDrop.h"

#include "platform/qt/QtText.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

frmOrvane_AccelDrop::frmOrvane_AccelDrop(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmOrvane_AccelDrop"), 12000, 8400, parent) {
    addHeader("Reference Drop");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Drop (stand-in until the drop page is built)"));
    lblPeak_ = addControl<QLabel>("lblPeak", 600, 1600, 3000, 300, "WCXYD");
    lblRiseTime_ = addControl<QLabel>("lblRiseTime", 600, 2000, 3000, 300, "WCXYD");
    lblZeroLevel_ = addControl<QLabel>("lblZeroLevel", 600, 2400, 3000, 300, "WCXYD");
    cmdAccept_ = addControl<QPushButton>("cmdAccept", 600, 2900, 1800, 450, "WCXYD", nullptr, QStringLiteral("Accept"));
    TimerDrop_ = new QTimer(this);
    TimerDrop_->setObjectName(QStringLiteral("TimerDrop"));
    TimerDrop_->setInterval(100);
}

void frmOrvane_AccelDrop::ClearDropResults() {
    lblPeak_->clear();
    lblRiseTime_->clear();
    lblZeroLevel_->clear();
}

void frmOrvane_AccelDrop::SetTimerDropEnabled(bool enabled) {
    if (enabled)
        TimerDrop_->start();
    else
        TimerDrop_->stop();
}

void frmOrvane_AccelDrop::SetAcceptCaption(const std::string& caption) {
    cmdAccept_->setText(plat::toQString(caption));
}

bool frmOrvane_AccelDrop::TimerDropEnabled() const { return TimerDrop_->isActive(); }
