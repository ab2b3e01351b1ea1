#pragma once
// Stand-in for the daily flip calibration page until the real page is built: its prompt,
// Repeat and Abort buttons.
#include "shell/qt/Page.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmFlipCalibration : public shell::PageOf<pages::FlipCalibrationPage> {
    Q_OBJECT
public:
    explicit frmFlipCalibration(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void Start() override;
    void StopTest(const std::string& prompt) override;
    void cmdAbort_Click() override;
    void SetAccelID(const std::string& id) override { accelID_ = id; }

private:
    std::string accelID_;
    QLabel* lblPrompt_;
    QLineEdit* txtDropCount_;
    QPushButton* cmdRepeat_;
    QPushButton* cmdAbort_;
};
