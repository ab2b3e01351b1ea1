#pragma once
// The set-up page of a field relative calibration (monthly, or after a sensor was
// replaced): the kind of calibration, the FWD maker, sensor type and count, the drop
// instructions and the rotation grid; then the FWD's data file of the trial, converted
// where it lies and read, and, for a replacement, the sensor that was replaced. The trial
// page frmRelResults analyses the file.
#include "shell/qt/Page.h"

#include <memory>

namespace calibdata { class PDDXFile; }
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
namespace acq { class frmDAQ; }

namespace relative {

class frmRelative : public shell::PageOf<calibdata::pages::RelativePage> {
    Q_OBJECT
public:
    explicit frmRelative(shell::ShellContext& ctx, QWidget* parent = nullptr);
    // With the acquisition front: the page tells its bench (a calibration stand) when it asks
    // the FWD's operator for the drops of a trial.
    frmRelative(shell::ShellContext& ctx, acq::frmDAQ& daq, QWidget* parent = nullptr);
    ~frmRelative() override;

    void Start() override;
    void SetupMonthly() override;
    void SetupGeophone() override;
    void SetAutoPrintOption(int item) override;
    void SetNextVisible(bool visible) override;

    void HideMainmenuItems();
    void cboFWDMfgR_Click(int index);
    void cboSensorTypeR_Click(int index);
    void cboNumSensorsR_Click(int index);
    void cmdBrowse_Click();
    void cmdNext_Click();
    void grdSerialNum_Click(int row);
    void optMonthlyRelative_Click();
    void optMonthlyReplace_Click();
    void optEnglish_Click();
    void optMetric_Click();
    void optAutoPrint_Click(int index);

    int SelectedSensor() const { return SelectedSensor_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    // The layout follows the page's size; the rotation grid, once a count is chosen, is built
    // anew to fill its new place.
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupTrial(bool replace);
    void BuildRotationGrid();
    void ShowSensorSerials();
    void startTrial(int replacedSensor);
    // The instructions and the rotation grid of the coming trial stand with the file row:
    // the drops are asked for.
    void askForDrops();

    acq::frmDAQ* daq_ = nullptr;

    bool SerialListShown_ = false;
    std::unique_ptr<calibdata::PDDXFile> FieldDataFile_;
    int SelectedSensor_ = 0;

    QGroupBox* fraMonhtlyType_;
    QRadioButton* optMonthlyRelative_;
    QRadioButton* optMonthlyReplace_;
    QLabel* lblManufacturer_;  // Label2_43
    QLabel* lblSensorType_;    // Label2_39
    QLabel* lblNumSensors_;    // Label2_42
    QComboBox* cboFWDMfgR_;
    QComboBox* cboSensorTypeR_;
    QComboBox* cboNumSensorsR_;
    QLabel* Label6_;
    QLineEdit* txtFilename_;
    QPushButton* cmdBrowse_;
    QLabel* lblSetUpSensors_;
    QTableWidget* msfgRelTest_;
    QGroupBox* fraGeophone_;
    QLabel* lblPrompt_;
    QTableWidget* grdSerialNum_;
    QPushButton* cmdNext_;
    QGroupBox* fraUnits_;
    QRadioButton* optMetric_;
    QRadioButton* optEnglish_;
    QGroupBox* Frame4_;
    QRadioButton* optAutoPrint_[2];
    QGroupBox* fraTrialNumber_;
    QLabel* lblTrialNumber_;
    QFrame* pctGeoStand_;
};

}  // namespace relative
