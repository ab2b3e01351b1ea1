#pragma once
// The FWD data step of a reference trial: after the drops, the page shows the reference
// peaks, lets the operator choose the FWD's own file of the same drops, has it converted and
// read, fits the FWD readings against the reference peaks and shows the result per
// deflection sensor or for the load cell; Next opens the regression plot. Accepting or
// rejecting the trial ends the step. A refused file leaves the page as it was: the earlier
// file's name, fit, tables and Next stay.
#include "fwddata/TrialFile.h"
#include "shell/qt/Page.h"

#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
namespace drops { class ctrlHtDropArray; }

namespace fwddata {

class frmGetFWDData : public shell::PageOf<calibdata::pages::FWDDataPage> {
    Q_OBJECT
public:
    explicit frmGetFWDData(shell::ShellContext& ctx, QWidget* parent = nullptr);

    // Begins the FWD data step of the current trial (after the last drop, after a drop
    // review, or when an unaccepted trial is resumed).
    void Start() override;
    // The reject dialogue (also run by the header's Main Menu during the step).
    void cmdReject_Click() override;
    void AcceptTrial() override;
    // Writes the trial's report files into the interim folder (one per sensor, or the load
    // cell's) and prints them when AutoPrint is set. For a sensor trial the FWD table shows
    // each sensor's readings in turn and ends on the last sensor.
    void PrintReport() override;
    void ClearFileName() override;
    void SetAcceptVisible(bool visible) override;
    void MakeBrowseDefault() override;
    std::string InitialGainText() const override;
    std::string AdjFactorText() const override;
    std::string GainText() const override;
    void SetAcceptCaption(const std::string& caption) override;
    void ShowPlottedSensor(int sensorNumber) override;

    // The open-dialog filter for the FWD's maker.
    void setFileFilter();

    void cmdBrowse_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdGraph_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void showSensor(int k, double colourLimit);
    void showFit(const ShownFit& fit);
    void clearShownFit();
    std::optional<int> shownSensor() const;
    void setHighlight(QPushButton* button, bool on);
    void placeTrialBox(bool loadCell);

    // Page state, kept between steps.
    std::string FWDFilePath;
    double FitR2 = 0;
    double FitStdErr = 0;
    std::int16_t PlotSensorNum = 0;
    // The aside copy and conversion of the file shown, taken when the trial is accepted.
    calibdata::AsideTrialFiles pendingTrialFiles_;

    QLabel* Label4_;
    QLabel* Label6_;
    QLineEdit* txtFilename_;
    QPushButton* cmdBrowse_;
    QLabel* Label1_;
    drops::ctrlHtDropArray* DataDisplay_;
    QLabel* Label2_;
    drops::ctrlHtDropArray* FWDData_;
    QLabel* Label9_;
    QLineEdit* txtTrial_;
    QLabel* Label11_;
    QLineEdit* txtNumSensors_;
    QLabel* Label10_;
    QLineEdit* txtSensorNum_;
    QPushButton* cmdUp_;
    QPushButton* cmdDown_;
    QLabel* Label3_;
    QLineEdit* txtSerial_;
    QLabel* Label5_;
    QLineEdit* txtInitialGain_;
    QLabel* Label7_;
    QLineEdit* txtAdjFactor_;
    QLabel* Label8_;
    QLineEdit* txtGain_;
    QLabel* Label13_;
    QLineEdit* txtStdError_;
    QLabel* Label12_;
    QLineEdit* txtR2_;
    QPushButton* cmdGraph_;
    QPushButton* cmdReject_;
    QPushButton* cmdAccept_;
};

}  // namespace fwddata
