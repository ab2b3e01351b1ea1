#pragma once
// Stand-in for the trial driver page until the real page is built: it begins a trial at
// its first load level and holds the button timer TimerAccel.
#include "shell/qt/Page.h"

class QLabel;
class QTimer;

class frmOrvane_Accel : public shell::PageOf<pages::TrialDriverPage> {
    Q_OBJECT
public:
    explicit frmOrvane_Accel(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void Orvane() override;
    void SetTimerAccelEnabled(bool enabled) override;
    void GetResults() override;
    bool TimerAccelEnabled() const;

private:
    QLabel* lblLoadLevel_;
    QTimer* TimerAccel_;
};
