#pragma once
// Stand-in for the field relative calibration set-up page until the real page is built:
// its Auto Print options, makers list, grid, Next button and the set-up of the next
// monthly or replace-a-sensor trial.
#include "shell/qt/Page.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

class frmRelative : public shell::PageOf<pages::RelativePage> {
    Q_OBJECT
public:
    explicit frmRelative(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void Start() override;
    void SetupMonthly() override;
    void SetupGeophone() override;
    void SetAutoPrintOption(int item) override;

private:
    void setupTrial(const std::string& title, std::int32_t procedure, std::int32_t step);

    QRadioButton* optAutoPrint_[2];
    QComboBox* cboManufacturer_;
    QTableWidget* grdSensors_;
    QPushButton* cmdNext_;
};
