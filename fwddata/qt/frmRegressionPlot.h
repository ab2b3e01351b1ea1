#pragma once
// The regression plots of a trial's FWD data step: one plot per deflection sensor, stepped
// through with the arrows (the FWD data page follows), or the load cell's. Once every plot
// has been drawn the operator goes on (Next to the review of a sensor trial, Accept for a
// load cell trial) or, for the load cell, rejects the trial.
#include "shell/qt/Page.h"

#include <array>
#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fwddata {

class RegressionPlotArea;

class frmRegressionPlot : public shell::PageOf<calibdata::pages::RegressionPlotPage> {
    Q_OBJECT
public:
    static constexpr int kTickLabels = 14;  // elements 0 (the hidden template) to 13

    explicit frmRegressionPlot(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void PlotGraph(std::string& fileName, std::int16_t& sensorNum, double& stdErr) override;
    void SetFileNameText(const std::string& name) override;
    void SetHelpContextID(int context) override;

    void cmdBack_Click();
    void cmdDownRP_Click();
    void cmdUpRP_Click();
    void cmdNext_Click();
    void cmdReject_Click();

    RegressionPlotArea* plotArea() const { return pctRegression_; }
    // The arguments of the last plot request.
    const std::string& lastPlotFileName() const { return LastPlotFileName; }
    std::int16_t lastPlotSensorNum() const { return LastPlotSensorNum; }
    double lastPlotSE() const { return LastPlotSE; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawPlot(bool takeFocus);
    void SetAxisTitles(bool loadCell, const std::string& units);
    void HideTickLabels();
    bool AddXTickLabel(double value);
    bool AddYTickLabel(double value);
    void SetArrowToolTips();
    void stepSensor(int n);

    std::string LastPlotFileName;
    std::int16_t LastPlotSensorNum = 0;
    double LastPlotSE = 0;
    int XTicCount = 0;
    int YTicCount = 0;
    bool inPageResize_ = false;
    bool plotRequested_ = false;  // nothing to redraw before the first plot request

    RegressionPlotArea* pctRegression_;
    QGroupBox* Frame1_;
    QLineEdit* txtFilename_;
    QLineEdit* txtDate_;
    QLineEdit* txtTime_;
    QLineEdit* txtOldGain_;
    QLineEdit* txtAdjFactor_;
    QLineEdit* txtStdError_;
    QLineEdit* txtNewGain_;
    QLineEdit* txtR2_;
    QLabel* lblRPSensorNum_;
    QLineEdit* txtRPSensorNum_;
    QPushButton* cmdDownRP_;
    QPushButton* cmdUpRP_;
    QLabel* lblReviewGraphs_;
    QPushButton* cmdNext_;
    QPushButton* cmdReject_;
    QPushButton* cmdBack_;
    QLabel* lblXAxis_;
    QLabel* lblYAxis_;
    QLabel* lblXAxisUnits_;
    QLabel* lblYAxisUnits_;
    std::array<QLabel*, kTickLabels> lblXTic_{};
    std::array<QLabel*, kTickLabels> lblYTic_{};
};

}  // namespace fwddata
