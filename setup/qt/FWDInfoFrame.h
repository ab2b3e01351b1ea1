#pragma once
// The FWD information page of the setup form: every control of the page, created inside
// the form's FWD frame (fraFWD), their wiring, and the page's operations. The form
// delegates to it. What the page decides, writes and says is Qt-free in this folder:
// setup/FWDInfo.h (the check, its colours and tips, the makers, the reading),
// setup/FWDPageFill.h (what a fill shows), setup/FWDPageInput.h (what each box, list and
// the sensor editor take), setup/FWDFolders.h (the folder tree),
// setup/FWDHistoryDatabase.h (the history grids) and setup/FWDDataSets.h (the data sets
// and the PDDX save); this class only puts what they decide into the controls. Its
// operations stand in files by concern: FWDInfoFrame.cpp (the controls, their layout and
// wiring), FWDInfoFrameShow.cpp (filling the page, the page check's colours),
// FWDInfoFrameBoxes.cpp (the typed boxes and lists), FWDInfoFrameGrid.cpp (the sensor grid
// and its editor), FWDInfoFrameReading.cpp (the maker and Read FWD Configuration) and
// FWDInfoFrameFolders.cpp (the Calibration Folder frame and the history grids).
//
// The form's own controls that the page colours or shows (the page button optFWD, the
// wizard's cmdNext, the JILS help panel fraSetupHelp) are looked up on the form by name
// when they are needed, so the page works with whatever the form holds.
#ifndef Q_MOC_RUN
#include "calibdata/PDDXModel.h"
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"
#endif

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace shell {
class Page;
}

namespace setup {

class FolderList;
struct FolderNames;
struct GainBox;
enum class FWDDate;

class FWDInfoFrame : public QObject {
    Q_OBJECT
public:
    // page: the setup form (its controls, default button and context); setup: its role, for
    // AllowCalibration and the folder boxes; fraFWD: the frame the controls go into.
    FWDInfoFrame(shell::Page& page, calibdata::pages::SetupPage& setup, QWidget* fraFWD);
    ~FWDInfoFrame() override;

    calibdata::PDDXFile& pdxFWDWarmUp() { return warmUp_; }
    calibdata::PDDXFile& pdxOrvaneDDX();
    plat::DateTime SensorCalibrationDate() const;

    // The page button's click: the page comes forward and is filled.
    void optFWD_Click();
    // Fills the page from the shared variables and runs the page check; the setup form's
    // optFWDClick (a restore calls it) is this.
    void fillPage();
    void CheckFWDData();
    // The verdict of the last page check, as the FWD Information button shows it.
    calibdata::pages::Colour PageVerdict() const { return pageVerdict_; }
    void ReadFWDConfig(const std::string& fileName);
    void TakeFWDConfig(const calibdata::PDDXSource& checked);
    void cboFWDMfg_Click();
    void cboFWDMfg_KeyUp();
    // The sensor count list's selection: the count, the data set's key and the grid follow it.
    void cboNumSensors_Click();
    void cmdReadFWDConfig_Click();
    void cmdNewOwner_Click();
    void cmdNewFWD_Click();
    void DirFWDOwner_Change();
    void msfgOwner_EnterCell();
    std::optional<std::string> UpdateWarmUp();
    void SaveOrvaneDDX(const std::string& fileName);
    // Reads the two tables of the history database into the owner and unit grids.
    void LoadHistoryGrids();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    calibdata::pages::Colour pageVerdict_ = calibdata::pages::ColourOrange;
    // The page's controls, made in the order the Tab key goes through them.
    void buildIdentityFrame();
    void buildMakerRow();
    void buildLoadCellFrame();
    void buildSensorsFrame();
    void buildFoldersFrame();
    void connectHandlers();
    QLabel* addLabel(const char* name, int left, int top, int width, const char* caption, QWidget* in);
    QLineEdit* addBox(const char* name, int left, int top, int width, QWidget* in);

    calibdata::CalibState& state() const;
    QWidget* formControl(const char* name) const;
    void focusIfShown(QWidget* w);
    void setFolderListPath(const std::filesystem::path& folder);
    void selectMaker(int position);
    void selectSensorCount(int count);
    void rebuildGrid(bool filling);
    void cboSensorType_Click();
    void setCell(int row, int column, const std::string& text);
    std::string cellText(int row, int column) const;
    void colourCell(int row, int column, calibdata::pages::Colour colour);
    // Validations run when the operator leaves a box; true cancels the leaving.
    bool txtFWDName_Validate();
    bool txtFWDLCCalDate_Validate();
    bool txtFWDSensorCalDate_Validate();
    bool validateDate(QLineEdit* box, FWDDate which);
    bool txtFWDLCGain_Validate();
    void tellGain(const GainBox& g);
    bool Text1_Validate();
    void grdSensor_EnterCell();
    void EditSensorCell();
    void Text1_KeyDown(int key);
    void showFilledFrames();
    // The owner and unit folder boxes in button face: the FWD's folder is set.
    void showFoldersSet();
    // The names of the folders just taken in their boxes.
    void showFolderNames(const FolderNames& names);
    void reportFillFailure(const std::string& what);

    shell::Page& page_;
    calibdata::pages::SetupPage& setup_;
    QWidget* fraFWD_;
    calibdata::PDDXFile warmUp_;
    std::unique_ptr<calibdata::PDDXFile> orvaneDDX_;
    bool validating_ = false;
    bool rebuilding_ = false;
    bool choosingFolder_ = false;

    QGroupBox* fraFWDData_;
    QLineEdit* txtFWDName_;
    QLineEdit* txtFWDModel_;
    QLineEdit* txtFWDSerial_;
    QLineEdit* txtFWDOperator_;
    QLineEdit* txtFWDOwner_;
    QLineEdit* txtFWDUnitFolder_;
    QLabel* lblFWDMfg_;
    QComboBox* cboFWDMfg_;
    QLabel* lblSensorType_;
    QComboBox* cboSensorType_;
    QPushButton* cmdReadFWDConfig_;
    QGroupBox* fraFWDLoadCell_;
    QLineEdit* txtFWDLCSerial_;
    QLineEdit* txtFWDLCCalDate_;
    QLineEdit* txtFWDLCGain_;
    QGroupBox* fraFWDSensors_;
    QComboBox* cboNumSensors_;
    QLineEdit* txtFWDSensorCalDate_;
    QTableWidget* grdSensor_;
    QLineEdit* Text1_;
    QLabel* lblDuplicateHint_;
    QLabel* lblHyphenHint_;
    QGroupBox* fraFWDDataBase_;
    FolderList* DirFWDOwner_;
    QPushButton* cmdNewOwner_;
    QPushButton* cmdNewFWD_;
    QLineEdit* txtCalibrationFolder_;
    QTableWidget* msfgOwner_;
    QTableWidget* msfgFWDUnit_;
    QLabel* lblHistoryDatabase_;
};

}  // namespace setup
