#pragma once
// Stand-in for the setup page until the real page is built: its header, title and the
// controls that the lifecycle, the start-up, the header and the start page read or set,
// with the operations they call doing only what those callers rely on.
#include "calibdata/PDDXModel.h"
#include "shell/qt/Page.h"

class FWDInfoFrame;

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSetup : public shell::PageOf<pages::SetupPage> {
    Q_OBJECT
public:
    explicit frmSetup(shell::ShellContext& ctx, QWidget* parent = nullptr);

    ~frmSetup() override;
    PDDXFile& pdxFWDWarmUp() override;
    void cmdReadCalCenter_Click() override;
    void ReadCalCenterConfig(const std::string& fileName) override;
    void ReadFWDConfig(const std::string& fileName) override;
    void CalCenterOptions() override;
    void FrameCalCenterUpdate() override {}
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
    pages::Colour GeneralSectionColour() const override { return generalColour_; }
    void SetSectionColours(pages::Colour colour) override;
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
    void SetNumHeightsColour(pages::Colour colour) override;
    // The FWD information page (fraFWD) keeps the FWD's data sets.
    std::optional<std::string> UpdateWarmUp() override;
    void SaveOrvaneDDX(const std::string& fileName) override;
    PDDXFile& pdxOrvaneDDX() override;
    FWDInfoFrame& fwdPage() { return *fwd_; }

private:
    FWDInfoFrame* fwd_ = nullptr;
    PDDXFile pdxCenter_;
    pages::Colour generalColour_ = pages::ColourWindowBackground;
    QLabel* simLabel_;
    QLineEdit* txtSimDataLocation_;
    QPushButton* cmdBrowse_;
    QRadioButton* optAutoPrint_[2];
    QRadioButton* optGeneral_;
    QRadioButton* optFWD_;
    QRadioButton* optCalCenter_;
    QRadioButton* optDataAcq_;
    QGroupBox* fraCalCenter_;
    QPushButton* cmdApproveOrvaneCenter_;
    QComboBox* cboNumHeights_;
    QComboBox* cboNumDrops_;
    QRadioButton* optEnglish_;
    QRadioButton* optMetric_;
    QLineEdit* txtComment_;
    QLineEdit* txtFWDDataFolder_;
    QPushButton* cmdReadCalCenter_;
    QPushButton* cmdWriteCalCenter_;
};
