// What the FWD information page's typed boxes and lists take: the name, the dates and the
// load cell gain on leaving their boxes (the gain rule is setup/FWDInfo.h's, one for the
// load cell and the sensors), the sensor count and the sensor type.
#include "setup/qt/FWDInfoFrame.h"

#include "calibdata/CalibState.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageInput.h"
#include "setup/qt/FWDInfoFrameParts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace setup {

using namespace fwdinfo;
using plat::fromQString;
using plat::toQString;

bool FWDInfoFrame::txtFWDName_Validate() {
    setup::TakeText(state(), warmUp_, FWDText::Name, textOf(txtFWDName_));
    return false;
}

bool FWDInfoFrame::txtFWDLCCalDate_Validate() { return validateDate(txtFWDLCCalDate_, FWDDate::LoadCell); }

bool FWDInfoFrame::txtFWDSensorCalDate_Validate() { return validateDate(txtFWDSensorCalDate_, FWDDate::Sensors); }

// A date box on leaving: true keeps the focus in it.
bool FWDInfoFrame::validateDate(QLineEdit* box, FWDDate which) {
    const setup::DateBox d = setup::TakeDate(state(), warmUp_, which, textOf(box));
    plat::setBackColor(box, d.colour);
    if (d.kind == setup::Typed::Accepted) box->setText(toQString(d.text));
    if (d.kind != setup::Typed::Invalid) return false;
    plat::MsgBox(std::string(setup::kInvalidDateMessage), plat::vbOKOnly);
    return true;
}

bool FWDInfoFrame::txtFWDLCGain_Validate() {
    const setup::GainBox g = setup::TakeLoadCellGain(state(), warmUp_, textOf(txtFWDLCGain_));
    if (g.kind == setup::Typed::Accepted) {
        txtFWDLCGain_->setText(toQString(g.text));
        plat::setBackColor(txtFWDLCGain_, calibdata::pages::ColourWindowBackground);
    }
    tellGain(g);
    // Whatever the box took, the page check judges the page again, once.
    CheckFWDData();
    return g.keepFocus;
}

// What the gain rule tells of a typed gain, in its message box.
void FWDInfoFrame::tellGain(const setup::GainBox& g) {
    if (!g.message.empty()) plat::MsgBox(std::string(g.message), plat::vbOKOnly);
}

void FWDInfoFrame::cboNumSensors_Click() {
    if (cboNumSensors_->currentIndex() < 0) return;
    setup::TakeSensorCount(state(), warmUp_, cboNumSensors_->currentText().toInt());
    rebuildGrid(false);
}

void FWDInfoFrame::cboSensorType_Click() {
    const auto readButton = setup::TakeSensorType(state(), cboSensorType_->currentIndex());
    if (!readButton) return;
    cmdReadFWDConfig_->setVisible(true);
    plat::setBackColor(cmdReadFWDConfig_, *readButton);
}

}  // namespace setup
