#pragma once
// Stand-in for the FWD data page until the real page is built: it enters the FWD data
// step of the current trial, counts the trial and saves the interim calibration.
#include "shell/qt/Page.h"

class QLabel;
class QPushButton;

class frmGetFWDData : public shell::PageOf<pages::FWDDataPage> {
    Q_OBJECT
public:
    explicit frmGetFWDData(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void Start() override;
    void cmdReject_Click() override;

private:
    std::int16_t& trialCount();
    void save();

    QLabel* lblTrial_;
    QPushButton* cmdReject_;
};
