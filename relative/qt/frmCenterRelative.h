#pragma once
// The relative calibration at the calibration center, one trial at a time: the operator
// places the sensors as the stand picture shows, performs the drops, chooses the FWD's
// file of the trial, sees its analysis and goes on to the relative plot page, whose Accept
// counts the trial here. Two accepted trials hand over to the results page. A refused file
// leaves the page showing the earlier file's analysis, name and Next.
#include "calibdata/AsideTrialFiles.h"
#include "shell/qt/Page.h"

#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
namespace acq { class frmDAQ; }

namespace relative {

struct CenterAnalysisView;

class frmCenterRelative : public shell::PageOf<calibdata::pages::CenterRelativePage> {
    Q_OBJECT
public:
    explicit frmCenterRelative(shell::ShellContext& ctx, QWidget* parent = nullptr);
    // With the acquisition front: a calibration stand behind it drops the trials the page asks for.
    frmCenterRelative(shell::ShellContext& ctx, acq::frmDAQ& daq, QWidget* parent = nullptr);

    void Start() override;
    void AcceptRelativeTrial() override;
    void ShowStandPicture(const calibdata::StandPicture& picture) override;
    std::string StandardErrorText(int index) const override;
    std::string UnitLabelText(int index) const override;
    std::string FileNameText() const override;

    void SetUpForm();
    void cmdRelSteps_Click();
    void Command1_Click();
    void cmdBrowse_Click();
    void chkANOVA_Click();
    void cmdPlot_Click();

protected:
    // The grids' columns fit their texts again when the layout has scaled their fonts.
    void resizeEvent(QResizeEvent* event) override;

private:
    acq::frmDAQ* daq_ = nullptr;
    void showResultsPage();
    void ShowRelativeAnalysis(const CenterAnalysisView& view);
    void hideResults();
    static void fillGrid(QTableWidget* grid, const std::vector<std::vector<std::string>>& rows, int headingRows);

    std::string fileDialogName_;  // the file name the open dialog proposes
    // The aside copy and conversion of the file shown, taken when the trial is accepted.
    calibdata::AsideTrialFiles pendingTrialFiles_;

    QLabel* lblTrial_;
    QLineEdit* txtStand_;
    QFrame* pctGeoStand_;
    QFrame* pctSeisStand_;
    QLabel* lblSensor_[10];
    QLabel* lblSeis_[10];
    QGroupBox* fraSensorsStand_;
    QPlainTextEdit* txtMessageRel_;
    QPushButton* cmdRelSteps_;
    QGroupBox* fraRelDrops_;
    QPlainTextEdit* txtRelDrops_;
    QPushButton* Command1_;
    QGroupBox* fraFileName_;
    QLineEdit* txtRecFileName_;
    QGroupBox* fraResults_;
    QLineEdit* txtFilename_;
    QPushButton* cmdBrowse_;
    QLabel* Label3_;
    QTableWidget* grdSensors_;
    QLabel* Label4_;
    QTableWidget* grdSets_;
    QGroupBox* fraStdError_;
    QLineEdit* txtStandardError_[2];
    QLabel* UnitLabel_[2];
    QCheckBox* chkANOVA_;
    QGroupBox* fraANOVA_;
    QTableWidget* grdANOVA_;
    QPushButton* cmdPlot_;
};

}  // namespace relative
