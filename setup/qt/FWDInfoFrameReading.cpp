// The FWD information page's maker choice and the reading of the FWD's configuration: the
// maker's sensor types and JILS help, and Read FWD Configuration from the file dialog to the
// filled page (what is read and converted is setup/FWDInfo.h's).
#include "setup/qt/FWDInfoFrame.h"

#include "calibdata/CalibState.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageInput.h"
#include "setup/qt/FWDInfoFrameParts.h"
#include "shell/qt/Page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace setup {

using namespace fwdinfo;
using plat::fromQString;
using plat::toQString;

void FWDInfoFrame::cboFWDMfg_Click() {
    calibdata::CalibState& s = state();
    const int position = cboFWDMfg_->currentIndex();
    // ChooseMaker can return no row. The sensor list and the Read button are then left as they
    // were, but the list is still shown and Read still becomes the default button.
    const auto row = setup::ChooseMaker(s, position);
    if (row) {
        // The help panel is looked up on the form by name each time and is changed only if the
        // form has one.
        if (QWidget* jilsHelp = formControl("fraSetupHelp")) jilsHelp->setVisible(row->jilsHelp);
        {
            // The list is refilled with its signals blocked and is left with no selection, so
            // cboSensorType_Click does not run once per added item.
            const QSignalBlocker block(cboSensorType_);
            cboSensorType_->clear();
            for (const std::string& t : row->sensorTypes) cboSensorType_->addItem(toQString(t));
            cboSensorType_->setCurrentIndex(-1);
        }
        // A maker whose row selects the geophone gets the first type chosen quietly and then one
        // direct call of the type handler, which may show and colour Read. Any other maker hides
        // the button.
        if (row->selectsGeophone) {
            {
                const QSignalBlocker block(cboSensorType_);
                cboSensorType_->setCurrentIndex(0);
            }
            cboSensorType_Click();
        } else {
            cmdReadFWDConfig_->setVisible(false);
        }
    }
    cboSensorType_->setVisible(true);
    // isHidden checks the button's own hidden flag, so the label follows the button even while its
    // frame is not shown yet.
    if (!cmdReadFWDConfig_->isHidden()) lblSensorType_->setVisible(true);
    page_.setDefaultButton(cmdReadFWDConfig_);
}

void FWDInfoFrame::cboFWDMfg_KeyUp() {
    const auto question = setup::SensorTypeQuestion(state().Manufacturer);
    if (!question) return;
    plat::MsgBox(std::string(*question), plat::vbOKOnly + plat::vbQuestion, plat::appTitle());
    focusIfShown(cboSensorType_);
}

void FWDInfoFrame::ReadFWDConfig(const std::string& fileName) {
    // Both the state and its own SensorCalibrationDate are handed over, alongside the warm-up
    // file.
    setup::ReadFWDConfig(state(), warmUp_, state().SensorCalibrationDate, fileName);
}

void FWDInfoFrame::TakeFWDConfig(const calibdata::PDDXSource& checked) {
    setup::TakeFWDConfig(state(), warmUp_, state().SensorCalibrationDate, checked);
}

void FWDInfoFrame::showFilledFrames() {
    for (QWidget* w : {static_cast<QWidget*>(fraFWDData_), static_cast<QWidget*>(fraFWDLoadCell_),
                       static_cast<QWidget*>(fraFWDSensors_), static_cast<QWidget*>(fraFWDDataBase_)})
        w->setVisible(true);
}

void FWDInfoFrame::cmdReadFWDConfig_Click() {
    calibdata::CalibState& s = state();
    const auto chosen = plat::seams().fileDialog->open(setup::ReadFWDConfigDialog(s));
    // A cancelled dialog or an empty name ends the click with nothing changed.
    if (!chosen || chosen->empty()) return;

    setup::PreparedFile file = setup::PrepareFWDFile(s, *chosen);
    // Both folder boxes take the data-transfer location and are validated before the file's result
    // is checked, so they are set even when the file then fails.
    setup_.SetFWDDataFolder(s.LocationOfFWDDataTransfer);
    setup_.txtFWDDataFolder_validate();
    setup_.SetSimDataLocation(s.LocationOfFWDDataTransfer);
    setup_.txtSimDataLocation_validate();
    if (!file.ok) {
        plat::MsgBox(file.message, plat::vbOKOnly);
        return;
    }
    // Only a converted file turns the button to button face; a later read failure leaves it so.
    if (file.converted) plat::setBackColor(cmdReadFWDConfig_, calibdata::pages::ColourButtonFace);
    if (auto problem = setup::ReadPreparedFWDFile(s, warmUp_, file)) {
        plat::MsgBox(*problem, plat::vbOKOnly);
        return;
    }
    // Only a successful read fills the page, shows all four frames and allows calibration. Read
    // stops being the default button only if it still is.
    optFWD_Click();
    showFilledFrames();
    setup_.AllowCalibration();
    if (page_.defaultButton() == cmdReadFWDConfig_) page_.setDefaultButton(nullptr);
}

}  // namespace setup
