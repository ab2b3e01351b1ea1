// The FWD information page showing the calibration: filling it from the shared state, and
// the page check's verdict (setup/FWDInfo.h) in the controls' colours, tips and hints.
#include "setup/qt/FWDInfoFrame.h"

#include "calibdata/CalibState.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/FWDFolders.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageFill.h"
#include "setup/FWDPageInput.h"
#include "setup/qt/FWDInfoFrameParts.h"
#include "shell/qt/Page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <stdexcept>

namespace setup {

using namespace fwdinfo;
using plat::fromQString;
using plat::toQString;

namespace {

// An optional date's box as the fill shows it.
void showDate(QLineEdit* box, const setup::DateShown& d) {
    if (d.text) box->setText(toQString(*d.text));
    plat::setBackColor(box, d.colour);
    setTip(box, d.tip);
}

}  // namespace

// ---- Filling the page ---------------------------------------------------------------------

void FWDInfoFrame::optFWD_Click() {
    Text1_->setVisible(false);
    fraFWD_->raise();
    fillPage();
}

void FWDInfoFrame::reportFillFailure(const std::string& what) {
    plat::MsgBox(setup::FillFailureMessage(what), plat::vbOKOnly + plat::vbExclamation);
}

// Hides Text1_ and raises the FWD frame before filling, so the frame being filled is the one on
// top.
void FWDInfoFrame::fillPage() {
    // Runs in order: folders, values, sensor count, then grid, check and calibration access. A
    // failed folder or sensor-count step ends the fill early, after that step has run the check
    // itself.
    calibdata::CalibState& s = state();
    // A step that fails is told, and the page check still runs, so that a half-filled page
    // never offers Next.
    auto step = [this](auto&& f) {
        // Returns true when f finishes. A plat::FileError is reported with its path and
        // description, and any other std::exception with its what() text; either way the step
        // answers false.
        try {
            f();
            return true;
        } catch (const plat::FileError& e) {
            reportFillFailure(setup::FolderOpenFailure(e.path(), e.description()));
        } catch (const std::exception& e) {
            reportFillFailure(e.what());
        }
        CheckFWDData();
        return false;
    };

    Text1_->setFont(grdSensor_->font());
    // The folder boxes and the folder list are filled only from what FolderListStart gives; an
    // empty optional leaves that box as it was.
    if (!step([&] {
            setup::FoldersShown folders = setup::FolderListStart(s);
            if (folders.unitFolderSet) showFoldersSet();
            setup::TakeInterimFolders(s, folders);
            if (folders.ownerBox) txtFWDOwner_->setText(toQString(*folders.ownerBox));
            if (folders.calibrationFolder) txtCalibrationFolder_->setText(plat::pathToQString(*folders.calibrationFolder));
            if (folders.unitBox) txtFWDUnitFolder_->setText(plat::pathToQString(*folders.unitBox));
            setFolderListPath(folders.list);
        }))
        return;

    // When MakerBeforeValues holds, the maker is chosen and the sensor type and data controls are
    // shown before any value box is written.
    if (setup::MakerBeforeValues(s)) {
        selectMaker(s.Manufacturer);
        cboSensorType_->setVisible(true);
        fraFWDData_->setVisible(true);
    }
    const setup::FWDPageValues v = setup::PageValues(s);
    txtFWDName_->setText(toQString(v.name));
    txtFWDModel_->setText(toQString(v.model));
    txtFWDSerial_->setText(toQString(v.serial));
    txtFWDOperator_->setText(toQString(v.operatorName));
    // An out-of-range SensorStand, a negative one included, leaves the combo on its current entry.
    if (s.SensorStand >= 0 && s.SensorStand < cboSensorType_->count()) cboSensorType_->setCurrentIndex(s.SensorStand);
    txtFWDLCSerial_->setText(toQString(v.loadCellSerial));
    showDate(txtFWDLCCalDate_, v.loadCellDate);
    txtFWDLCGain_->setText(toQString(v.loadCellGain));
    showDate(txtFWDSensorCalDate_, v.sensorDate);

    if (!step([&] {
            // A count problem is thrown as a runtime_error so that the step reports its text and
            // the fill stops, leaving the combo unchanged.
            if (auto problem = setup::SensorCountProblem(s.NumberOfDeflectionSensors)) throw std::runtime_error(*problem);
            selectSensorCount(s.NumberOfDeflectionSensors);
        }))
        return;
    // The maker is chosen again after the sensor count, then the grid is rebuilt from the state
    // and checked; AllowCalibration comes last.
    selectMaker(s.Manufacturer);
    rebuildGrid(true);
    CheckFWDData();
    focusIfShown(cboFWDMfg_);
    setup_.AllowCalibration();
}

void FWDInfoFrame::selectSensorCount(int count) {
    // The blocker keeps the index change from firing the combo's own signal; the handler is then
    // called exactly once. A count equal to kFewestSensors lands at index 0.
    const QSignalBlocker block(cboNumSensors_);
    cboNumSensors_->setCurrentIndex(count - setup::kFewestSensors);
    cboNumSensors_Click();
}

void FWDInfoFrame::selectMaker(int position) {
    {
        const QSignalBlocker block(cboFWDMfg_);
        // A position outside the list gives -1, which clears the choice; the click handler still
        // runs once the blocker's scope has closed.
        cboFWDMfg_->setCurrentIndex(position >= 0 && position < cboFWDMfg_->count() ? position : -1);
    }
    cboFWDMfg_Click();
}

// ---- Page check -----------------------------------------------------------------------------

void FWDInfoFrame::CheckFWDData() {
    calibdata::CalibState& s = state();
    setup::CheckInput in;
    in.sensorCount = s.NumberOfDeflectionSensors;
    // Gathers every grid row's serial (column 1) and gain cell, together with the count, the load
    // cell gain and the unit folder name, for the check that holds no widgets.
    for (int r = 0; r < grdSensor_->rowCount(); ++r) {
        in.serialCells.push_back(cellText(r, 1));
        in.gainCells.push_back(cellText(r, kGainColumn));
    }
    in.loadCellGain = s.LoadCell.InitialGain;
    in.unitFolderText = plat::pathFromQString(txtFWDUnitFolder_->text());  // a folder's name: file system bytes
    const setup::CheckResult r = setup::CheckFWDData(in);

    plat::setBackColor(cboNumSensors_, r.countColour);
    // The clone's name is read here, before SetFWDName below overwrites it with the state's
    // designation.
    setup::ApplyCheck(r, s, warmUp_, page_.context().clone.GetFWDName());
    lblDuplicateHint_->setVisible(r.duplicateHint);
    lblHyphenHint_->setVisible(r.hyphenHint);
    // Rows are coloured by the index into r.serials, with their serial and gain colours taken at
    // the same index.
    for (std::size_t i = 0; i < r.serials.size(); ++i) {
        colourCell(static_cast<int>(i), 1, r.serialColours[i]);
        colourCell(static_cast<int>(i), kGainColumn, r.gainColours[i]);
    }
    plat::setBackColor(txtFWDLCGain_, r.loadCellGainColour);
    setTip(txtFWDLCGain_, r.loadCellGainTip);
    // Each check resets the maker combo to the window background.
    plat::setBackColor(cboFWDMfg_, calibdata::pages::ColourWindowBackground);
    if (r.readButtonNext) {
        focusIfShown(cmdReadFWDConfig_);
        plat::setBackColor(cmdReadFWDConfig_, calibdata::pages::ColourLightCyan);
    }
    plat::setBackColor(txtFWDUnitFolder_, r.unitFolderColour);
    // Kept on the page as well as painted on the optFWD button, which is coloured only when the
    // form has that control.
    pageVerdict_ = r.pageButton;
    if (QWidget* pageButton = formControl("optFWD")) plat::setBackColor(pageButton, r.pageButton);
    if (auto* next = qobject_cast<QPushButton*>(formControl("cmdNext"))) {
        // Next is shown and focused only when the check finds the page complete.
        next->setVisible(r.complete);
        plat::setBackColor(next, r.nextColour);
        if (r.complete) focusIfShown(next);
    }
    setup_.AllowCalibration();
    page_.context().clone.SetFWDOwnerName(s.DeviceOwner);
    page_.context().clone.SetFWDName(s.DeviceDesignationName);
}

}  // namespace setup
