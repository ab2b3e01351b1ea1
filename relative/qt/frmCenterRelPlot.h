#pragma once
// The relative plot page: every drop of the relative trial in progress, one marker per
// sensor and drop, beside the trial's standard error; the operator accepts or rejects the
// trial here. The center relative trial and the field relative trials share it; the
// state's FieldRelativeMode says which one is in progress.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "relative/RelativePlot.h"
#endif

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace relative {

class frmCenterRelPlot : public shell::PageOf<calibdata::pages::RelativePlotPage> {
    Q_OBJECT
public:
    explicit frmCenterRelPlot(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void SetAcceptColour(calibdata::pages::Colour colour) override;

    // Writes the center trial's report (true when written; a failure was shown).
    bool PrintReportRel();

    void cmdBack_Click();
    void cmdNext_Click();
    void cmdReject_Click();
    void Command1_Click();

    // The drawing last made (for the page's painting and for tests).
    const RelativePlotDrawing& drawing() const { return drawing_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawRelativePlot();
    void ClearRelativePlot();

    RelativePlotDrawing drawing_;
    bool drawn_ = false;

    QWidget* shpOutsideBox_;
    QLabel* lblGraphLabels_[3];
    QLabel* lblDeflections_[kPlotDeflectionLabels];
    QLabel* lblSet_[kPlotSetLabels];
    QLabel* lblDrop_[kPlotDropLabels];
    QLabel* lblSensor_[kPlotSensorLabels];
    QLabel* lblNote_;
    QLabel* lblRelTrialName_;
    QGroupBox* fraStdError_;
    QLineEdit* txtStandardError_[2];
    QLabel* UnitLabel_[2];
    QPushButton* cmdBack_;
    QPushButton* cmdReject_;
    QPushButton* Command1_;
    QPushButton* cmdNext_;
};

}  // namespace relative
