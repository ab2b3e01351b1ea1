#pragma once
// Stand-in for the daily flip calibration page until the real page is built: its prompt,
// Repeat and Abort buttons, and the accelerometer check that other pages ask for.
#include "shell/qt/Page.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmFlipCalibration : public shell::PageOf<pages::FlipCalibrationPage>, public pages::AccelCheck {
    Q_OBJECT
public:
    explicit frmFlipCalibration(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void Start() override;
    void StopTest(const std::string& prompt) override;
    void cmdAbort_Click() override;

    // Only the age of the daily calibration is checked here (at most 480 minutes); the
    // temperature comparison comes with the real page.
    bool IsAccelDailyCalValid() override;
    void ComputeAccelFlipCalibration() override {}

private:
    QLabel* lblPrompt_;
    QLineEdit* txtDropCount_;
    QPushButton* cmdRepeat_;
    QPushButton* cmdAbort_;
};
