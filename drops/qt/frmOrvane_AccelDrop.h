#pragma once
// Stand-in for the drop page until the real page is built: its result labels and the
// button timer TimerDrop.
#include "shell/qt/Page.h"

class QLabel;
class QPushButton;
class QTimer;

class frmOrvane_AccelDrop : public shell::PageOf<pages::DropPage> {
    Q_OBJECT
public:
    explicit frmOrvane_AccelDrop(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void ClearDropResults() override;
    void SetTimerDropEnabled(bool enabled) override;
    bool TimerDropEnabled() const;
    void SetAcceptCaption(const std::string& caption) override;

private:
    QLabel* lblPeak_;
    QLabel* lblRiseTime_;
    QLabel* lblZeroLevel_;
    QPushButton* cmdAccept_;
    QTimer* TimerDrop_;
};
