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

private:
    QLabel* lblPrompt_;
    QLineEdit* txtDropCount_;
    QPushButton* cmdRepeat_;
    QPushButton* cmdAbort_;
};
