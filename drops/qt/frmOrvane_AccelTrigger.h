#pragma once
// Stand-in for the trigger-level and number-of-drops page until the real page is built:
// its message frame, Accept button, result labels and the button timer TimerDrop.
#include "shell/qt/Page.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class frmOrvane_AccelTrigger : public shell::PageOf<pages::TriggerPage> {
    Q_OBJECT
public:
    explicit frmOrvane_AccelTrigger(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void LoadStart() override;
    void NumDropsStart(std::int16_t& stage) override;
    void SetTimerDropEnabled(bool enabled) override;
    bool TimerDropEnabled() const;

private:
    void showMessage(std::int16_t number);

    QLabel* lblResult_;
    QPushButton* cmdAccept_;
    QGroupBox* fraMessage_;
    QPlainTextEdit* txtError_;
    QPushButton* cmdErrOK_;
    QTimer* TimerDrop_;
};
