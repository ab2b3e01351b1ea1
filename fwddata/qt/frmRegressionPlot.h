#pragma once
// Stand-in for the regression plot page until the real page is built: it shows what it was
// asked to plot and lets the operator accept the trial, so that a reference trial can run
// from its FWD data to its acceptance.
#include "shell/qt/Page.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmRegressionPlot : public shell::PageOf<pages::RegressionPlotPage> {
    Q_OBJECT
public:
    explicit frmRegressionPlot(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void PlotGraph(std::string& fileName, std::int16_t& sensorNum, double& stdErr) override;
    void SetFileNameText(const std::string& name) override;
    void SetHelpContextID(int context) override;

private:
    QLineEdit* txtFileName_;
    QLabel* lblPlotted_;
    QPushButton* cmdAccept_;
};
