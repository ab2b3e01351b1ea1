// The setup page's FWD information frame (fraFWD): the unit system, the JILS help panel, and
// the FWD information page (setup/qt/FWDInfoFrame) that makes the rest of its controls and
// runs their operations, which the form delegates to.
#include "setup/qt/frmSetup.h"

#include "setup/qt/FWDInfoFrame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace setup {

using shell::kTag;

void frmSetup::buildFWDPage() {
    QGroupBox* f = fraFWD_;
    // The top of the frame, left of the maker row: the unit system, then the JILS help panel
    // in a place of its own, so that it opens over none of the page's boxes (the load cell's
    // Initial Gain is one the operator fills for a JILS FWD).
    fraUnits_ = addControl<QGroupBox>("fraUnits", 240, 360, 1560, 1200, kTag, f, QStringLiteral("FWD Unit System"));
    optEnglish_ = addControl<QRadioButton>("optEnglish", 120, 360, 1320, 340, kTag, fraUnits_, QStringLiteral("English"));
    optMetric_ = addControl<QRadioButton>("optMetric", 120, 740, 1320, 340, kTag, fraUnits_, QStringLiteral("Metric"));
    optEnglish_->setChecked(true);
    fraSetupHelp_ = addControl<QGroupBox>("fraSetupHelp", 1920, 360, 2400, 1200, kTag, f,
                                          QStringLiteral("JILS Files to Open"));
    const char* help[3] = {"*.cfg (Load cell gain) ", "*.DAT (sensor numbers)", "SETUp.PAr (sensor gains)"};
    for (int i = 0; i < 3; ++i)
        addControl<QLabel>(shell::ArrayControlName("lblSetupHelp", i).c_str(), 120, 270 + 290 * i, 2160, 280, kTag,
                           fraSetupHelp_, QString::fromLatin1(help[i]));
    fraSetupHelp_->setVisible(false);
    fraSetupHelp_->installEventFilter(this);
    // The FWD information page makes the rest of the frame's controls and runs their operations.
    fwd_ = new FWDInfoFrame(*this, *this, f);
    // Drawn above the page's frames: its lines are seen whole wherever the operator drags it.
    fraSetupHelp_->raise();
    cboFWDMfg_ = findChild<QComboBox*>(QStringLiteral("cboFWDMfg"));
    lblSensorType_ = findChild<QLabel*>(QStringLiteral("lblSensorType"));
    cboSensorType_ = findChild<QComboBox*>(QStringLiteral("cboSensorType"));
    cboNumSensors_ = findChild<QComboBox*>(QStringLiteral("cboNumSensors"));
    cmdReadFWDConfig_ = findChild<QPushButton*>(QStringLiteral("cmdReadFWDConfig"));
    fraFWDLoadCell_ = findChild<QGroupBox*>(QStringLiteral("fraFWDLoadCell"));
    fraFWDSensors_ = findChild<QGroupBox*>(QStringLiteral("fraFWDSensors"));
    fraFWDData_ = findChild<QGroupBox*>(QStringLiteral("fraFWDData"));
    fraFWDDataBase_ = findChild<QGroupBox*>(QStringLiteral("fraFWDDataBase"));
}

void frmSetup::optFWD_Click() {
    bringFrame(fraFWD_);
    fwd_->optFWD_Click();
}

void frmSetup::optFWDClick() { fwd_->fillPage(); }

void frmSetup::CheckFWDData() { fwd_->CheckFWDData(); }

void frmSetup::cboFWDMfg_Click() { fwd_->cboFWDMfg_Click(); }

void frmSetup::ReadFWDConfig(const std::string& fileName) { fwd_->ReadFWDConfig(fileName); }
void frmSetup::TakeFWDConfig(const calibdata::PDDXSource& checked) { fwd_->TakeFWDConfig(checked); }

void frmSetup::cmdReadFWDConfig_Click() { fwd_->cmdReadFWDConfig_Click(); }

calibdata::PDDXFile& frmSetup::pdxFWDWarmUp() { return fwd_->pdxFWDWarmUp(); }

calibdata::PDDXFile& frmSetup::pdxOrvaneDDX() { return fwd_->pdxOrvaneDDX(); }

std::optional<std::string> frmSetup::UpdateWarmUp() { return fwd_->UpdateWarmUp(); }

void frmSetup::SaveOrvaneDDX(const std::string& fileName) { fwd_->SaveOrvaneDDX(fileName); }

}  // namespace setup
