// Stand-in for the trigger-level and number-of-drops page until the real page is built.
#include "drops/qt/frmOrvane_AccelTrigger.h"

#include "calibdata/ErrorMessages.h"
#include "platform/qt/QtText.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

frmOrvane_AccelTrigger::frmOrvane_AccelTrigger(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmOrvane_AccelTrigger"), 12000, 8400, parent) {
    addHeader("Trigger Level");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Trigger level and drops (stand-in until the trigger page is built)"));
    lblResult_ = addControl<QLabel>("lblResult", 600, 1600, 6000, 300, "WCXYD");
    cmdAccept_ = addControl<QPushButton>("cmdAccept", 600, 2100, 1800, 450, "WCXYD", nullptr, QStringLiteral("&Accept"));
    fraMessage_ = addControl<QGroupBox>("fraMessage", 600, 2800, 10800, 3000, "WCXYD");
    txtError_ = addControl<QPlainTextEdit>("txtError", 120, 300, 10500, 2000, "WCXYD", fraMessage_);
    txtError_->setReadOnly(true);
    cmdErrOK_ = addControl<QPushButton>("cmdErrOK", 120, 2400, 1200, 450, "WCXYD", fraMessage_, QStringLiteral("OK"));
    fraMessage_->setVisible(false);
    connect(cmdErrOK_, &QPushButton::clicked, fraMessage_, &QWidget::hide);
    TimerDrop_ = new QTimer(this);
    TimerDrop_->setObjectName(QStringLiteral("TimerDrop"));
    TimerDrop_->setInterval(100);
}

void frmOrvane_AccelTrigger::showMessage(std::int16_t number) {
    CalibState& s = state();
    GetErrorMessage(s, number);
    fraMessage_->setTitle(plat::toQString(s.ErrMsgTitle));
    txtError_->setPlainText(plat::toQString(s.ErrMsgText));
    fraMessage_->setVisible(true);
}

void frmOrvane_AccelTrigger::LoadStart() {
    CalibState& s = state();
    lblResult_->clear();
    s.CurrentLoadLevel = 1;
    // The button timers poll the board's remote button: off in review mode.
    SetTimerDropEnabled(!s.ReviewMode);
    showMessage(5);
}

void frmOrvane_AccelTrigger::NumDropsStart(std::int16_t& stage) {
    CalibState& s = state();
    if (stage == 1) {
        s.CurrentLoadLevel = s.NumberLoadLevels;
        cmdAccept_->setText(QStringLiteral("&Accept"));
        showMessage(6);
    } else if (stage == 2) {
        cmdAccept_->setText(QStringLiteral("&Calculate"));
    }
}

void frmOrvane_AccelTrigger::SetTimerDropEnabled(bool enabled) {
    if (enabled)
        TimerDrop_->start();
    else
        TimerDrop_->stop();
}

bool frmOrvane_AccelTrigger::TimerDropEnabled() const { return TimerDrop_->isActive(); }
