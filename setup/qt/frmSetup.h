#pragma once
// The setup form "Setup and Configuration": the wizard every new calibration passes. Four
// page buttons bring their frames to the front: the calibration center (its configuration,
// the centers list and the reference equipment panels), the FWD information, the
// calibration triggers and sequence, and a data acquisition page whose button is never
// shown. Next decides from the setup flags which procedure follows; the availability rule
// (AllowCalibration) enables the calibration commands of the main menu, the main window and
// the results page.
//
// The FWD information page lives in fraFWD; its controls and operations (optFWD_Click,
// optFWDClick, CheckFWDData, ReadFWDConfig, cboFWDMfg_Click) are the FWD page's own
// (setup/qt/FWDInfoFrame, where optFWDClick is fillPage), which the form delegates to.
//
// frmSetup.cpp builds the form and runs the wizard; each frame's controls and operations are
// in a file of their own: frmSetupCalCenter.cpp, frmSetupFWD.cpp, frmSetupSequence.cpp (the
// triggers and sequence) and frmSetupDataAcq.cpp.
#include "calibdata/PDDXModel.h"
#include "shell/qt/Page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace setup {

class FWDInfoFrame;
struct CenterReadHooks;
enum class CenterText;

class frmSetup : public shell::PageOf<calibdata::pages::SetupPage> {
    Q_OBJECT
public:
    explicit frmSetup(shell::ShellContext& ctx, QWidget* parent = nullptr);

    // ---- pages::SetupPage ------------------------------------------------------------
    calibdata::PDDXFile& pdxFWDWarmUp() override;
    void cmdReadCalCenter_Click() override;
    void ReadCalCenterConfig(const std::string& fileName) override;
    void ReadFWDConfig(const std::string& fileName) override;
    void TakeCalCenterConfig(const calibdata::PDDXSource& checked) override;
    void TakeFWDConfig(const calibdata::PDDXSource& checked) override;
    void CalCenterOptions() override;
    void FrameCalCenterUpdate() override;
    void optFWDClick() override;
    void AllowCalibration() override;
    void optCalCenter_Click() override;
    void txtFWDDataFolder_validate() override;
    void txtSimDataLocation_validate() override;

    void SetSimulationRowVisible(bool visible) override;
    std::string SimDataLocation() const override;
    void SetSimDataLocation(const std::string& folder) override;
    std::string FWDDataFolder() const override;
    void SetFWDDataFolder(const std::string& folder) override;
    void SetAutoPrintOption(int item) override;
    calibdata::pages::Colour GeneralSectionColour() const override;
    void SetSectionColours(calibdata::pages::Colour colour) override;
    void SetNumHeightsIndex(int listIndex) override;
    void SetNumDropsIndexForCount(int dropsPerLevel) override;
    void SelectGeneralSection() override;
    void SetUnitsOptions(bool english) override;
    void SetReadFWDConfigEnabled(bool enabled) override;
    void SetCommentText(const std::string& text) override;
    void SetReadCalCenterVisible(bool visible) override;
    void SetWriteCalCenterVisible(bool visible) override;
    void ShowCalCenterFrame() override;
    void SelectCalCenterOption() override;
    void SetGeneralOptionVisible(bool visible) override;
    void SetFWDOptionVisible(bool visible) override;
    void SetApproveOrvaneCenterVisible(bool visible) override;
    void SetNumHeightsColour(calibdata::pages::Colour colour) override;
    // The FWD's data sets are kept up to date by the FWD information page.
    std::optional<std::string> UpdateWarmUp() override;
    void SaveOrvaneDDX(const std::string& fileName) override;
    calibdata::PDDXFile& pdxOrvaneDDX() override;
    FWDInfoFrame& fwdPage() { return *fwd_; }
    void SetTriggerLevelColour(calibdata::pages::Colour colour) override;
    void SetAccelTriggerText(const std::string& text) override;
    void SetTestSequenceVisible(bool visible) override;
    void SetNumberDropsVisible(bool visible) override;
    void SetNumberDropsColour(calibdata::pages::Colour colour) override;
    void FocusNumberDrops() override;
    void SetLoadCellOnlyEnabled(bool enabled) override;
    void SetApproveCalSeqColour(calibdata::pages::Colour colour) override;
    void SetApproveCalSeqEnabled(bool enabled) override;
    void SetApproveCalSeqVisible(bool visible) override;
    void FillNumDrops(int firstCount) override;
    void SetNumDropsColour(calibdata::pages::Colour colour) override;
    void SetGeneralOptionColour(calibdata::pages::Colour colour) override;
    void SetNextVisible(bool visible) override;
    calibdata::pages::Colour FWDOptionColour() const override;
    calibdata::pages::Colour CalCenterOptionColour() const override;
    // Until the FWD page has its date boxes, their texts are the dates the state holds.
    std::string FWDLCCalDateText() const override;
    std::string FWDSensorCalDateText() const override;

    // ---- The wizard --------------------------------------------------------------------
    void cmdNext_Click();
    void cmdApproveCalSeq_Click();
    void cmdLoadCellOnly_Click(int index);
    // A control dropped on the FWD page at (x, y), in twips of the frame.
    void fraFWD_DragDrop(QWidget* source, int x, int y);
    // Restores a stored calibration's setup for review from its "InterimCal.DDX".
    void ReviewDataRestore(const std::string& fileName);

    // ---- The center page ---------------------------------------------------------------
    void cmdApproveOrvaneCenter_Click();
    void cmdSelectCenter_Click();
    void grdCalCenters_Click();
    void cmdCloseCalCenters_Click();
    void cmdShowLC_Click();
    void cmdCloseLC_Click();
    void cmdShowAccel_Click();
    void cmdCloseAcc_Click();
    void cmdAccelCalButton_Click(int index);
    void txtCalCenter_Change();
    void txtCenterOperator_Change();
    void txtCenterOperator_KeyDown(int keyCode);
    void txtCenterOperator_Validate(bool& cancel);
    void txtRefLoadCellCalDate_Click();
    // Fills the centers list from the centers database (at load, and again on request).
    void LoadCentersList();

    // ---- The sequence page -------------------------------------------------------------
    void optGeneral_Click();
    void cboNumHeights_Click();
    void cboNumDrops_Click();
    void cboAccelChannel_Click();
    void cboTempChannel_Click();
    void cmdTriggerLevel_Click();
    void cmdNumberDrops_Click();
    void AccelTrigger_Validate(bool& cancel);
    void loadCellTrigger_Validate(bool& cancel);
    void optEnglish_Click();
    void optMetric_Click();
    void optAutoPrint_Click(int index);
    void txtComment_LostFocus();
    void cmdBrowse_Click();

    // ---- The FWD page: setup/qt/FWDInfoFrame runs them ----------------------------------
    void optFWD_Click();
    void CheckFWDData();
    void cboFWDMfg_Click();
    void cmdReadFWDConfig_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCenterPage();
    void buildLoadCellPanel(QGroupBox* page);
    void buildAccelerometerPanel(QGroupBox* page);
    void buildCentersPanel(QGroupBox* page);
    void buildSequencePage();
    void buildFWDPage();
    void buildDataAcqPage();
    void connectHandlers();
    // Brings one page frame to the front (the others are hidden behind it); while the page
    // is shown, the header's subtitle names its section.
    void bringFrame(QGroupBox* frame);
    // The section a page frame holds, as its page button names it.
    std::string sectionName(const QGroupBox* frame) const;
    // One of the center page's three detail panels (centers list, load cell, accelerometer) in
    // front, the other two hidden.
    void bringPanel(QGroupBox* panel);
    // Chooses a list entry as the operator's click does (its handler runs); an index
    // without an entry leaves the list without a selection.
    void selectListIndex(QComboBox* list, int index, void (frmSetup::*handler)());
    // The review restore of a stored calibration with the lists as they stand; false when it
    // was refused or failed (the operator has been told).
    bool restoreForReview(const std::string& fileName);
    // What a reading of a center configuration shows on the way.
    setup::CenterReadHooks centerReadHooks();
    void ShowComment();
    void showLoadCellTrigger(const char* englishPattern, const char* metricPattern);
    bool referenceLoadCellOutOfDate() const;
    // The center name or operator as its box changed: taken, and its key written into the
    // interim copy of the center configuration; a failed write is told.
    void writeCenterKey(CenterText box, const QString& text);
    // A whole-configuration write; a failure is told to the operator.
    void writeHeader(const std::filesystem::path& path);
    void startProcedure(std::int32_t procedure, std::int32_t step, const char* name);
    void startFlipCalibration();

    FWDInfoFrame* fwd_ = nullptr;
public:
    // The center configuration data set as last read.
    calibdata::PDDXFile pdxCenterFile;
    // The full path of the centers database (dtaOrvaneCenter's database).
    std::string CentersDatabasePath;

private:
    QPoint dragOffset_;

    // Page buttons, frames, Next.
    QRadioButton* optCalCenter_;
    QRadioButton* optFWD_;
    QRadioButton* optGeneral_;
    QRadioButton* optDataAcq_;
    QGroupBox* fraCalCenter_;
    QGroupBox* fraFWD_;
    QGroupBox* fraGeneral_;
    QGroupBox* fraDataAcq_;
    QGroupBox* shownFrame_ = nullptr;  // the page frame in front
    QPushButton* cmdNext_;

    // The center page.
    QLineEdit* txtCalCenter_;
    QLineEdit* txtCenterID_;
    QLineEdit* txtCenterOperator_;
    QPushButton* cmdSelectCenter_;
    QPushButton* cmdLoadCellOnly_1_;
    QPushButton* cmdAccelCalButton_1_;
    QPushButton* cmdApproveOrvaneCenter_;
    QPushButton* cmdReadCalCenter_;
    QPushButton* cmdWriteCalCenter_;
    QPlainTextEdit* txtSerialEquipment_;
    QPushButton* cmdShowLC_;
    QPushButton* cmdShowAccel_;
    QRadioButton* optAutoPrint_[2];
    QGroupBox* fraCalCentersID_;
    QTableWidget* grdCalCenters_;
    QLabel* lblCentersStatus_;
    QPushButton* cmdCloseCalCenters_;
    QGroupBox* fraLoadCell_;
    QLineEdit* txtRefLoadCellID_;
    QLineEdit* txtRefLoadCellCalDate_;
    QLineEdit* txtRefLoadCellCalUnits_;
    QLineEdit* txtRefLoadCellCalA_[5];
    QLineEdit* txtRefLoadCellExcitation_;
    QLineEdit* txtRefLoadCellGain_;
    QLabel* Label2_18_;
    QLabel* Label2_19_;
    QLineEdit* txtRefLoadCellBPlus_;
    QLineEdit* txtRefLoadCellBMinus_;
    QLineEdit* txtRefLoadCellUnbalancedZero_;
    QPushButton* cmdCloseLC_;
    QGroupBox* fraAccelerometer_;
    QLineEdit* txtAccelerometerSN_;
    QLineEdit* txtAccelerometerModel_;
    QLineEdit* txtAccelerometerExcitation_;
    QLineEdit* txtAccelerometerGain_;
    QLineEdit* txtCertDate_;
    QLineEdit* txtCertP1GDC_;
    QLineEdit* txtCertM1GDC_;
    QLineEdit* txtNISTGravity_;
    QLineEdit* txtCert_[4];
    QLineEdit* txtDailyDate_;
    QLineEdit* txtDailyTime_;
    QLineEdit* txtDailyP1GDC_;
    QLineEdit* txtDailyM1GDC_;
    QLineEdit* txtFieldGravity_;
    QLineEdit* txtDailyTemp_;
    QLineEdit* txtDailyTempUnit_;
    QLineEdit* txtSlopeFactor_;
    QPushButton* cmdCloseAcc_;

    // The sequence page.
    QGroupBox* fraTestSequence_;
    QComboBox* cboNumHeights_;
    QComboBox* cboNumDrops_;
    QPushButton* cmdNumberDrops_;
    QPushButton* cmdApproveCalSeq_;
    QGroupBox* fraTriggerLevels_;
    QLineEdit* AccelTrigger_;
    QPushButton* cmdTriggerLevel_;
    QLineEdit* loadCellTrigger_;
    QLabel* txtTriggerUnits_;
    QGroupBox* fraComment_;
    QPlainTextEdit* txtComment_;
    QLabel* lblFWDDataFolder_;
    QLineEdit* txtFWDDataFolder_;
    QPushButton* cmdBrowseData_;
    QLabel* Label2_4_;
    QLineEdit* txtSimDataLocation_;
    QPushButton* cmdBrowse_;

    // The FWD page.
    QGroupBox* fraUnits_;
    QRadioButton* optEnglish_;
    QRadioButton* optMetric_;
    QComboBox* cboFWDMfg_;
    QLabel* lblSensorType_;
    QComboBox* cboSensorType_;
    QComboBox* cboNumSensors_;
    QPushButton* cmdReadFWDConfig_;
    QGroupBox* fraFWDLoadCell_;
    QGroupBox* fraFWDSensors_;
    QGroupBox* fraFWDData_;
    QGroupBox* fraFWDDataBase_;
    QGroupBox* fraSetupHelp_;

    // The data acquisition page.
    QComboBox* cboLoadCellChannel_;
    QComboBox* cboAccelChannel_;
    QComboBox* cboTempChannel_;
};

}  // namespace setup
