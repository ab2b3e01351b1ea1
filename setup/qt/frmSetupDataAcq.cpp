// The setup page's data acquisition frame (fraDataAcq), whose page button is never shown:
// the input channel lists.
#include "setup/qt/frmSetup.h"

#include "platform/Format.h"
#include "setup/qt/SetupPageText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace setup {

using shell::kTag;
using namespace setuppage;

// Lays out three label-and-list rows inside fraDataAcq_, each row 480 units below the last, with
// every list lined up at the same left edge to the right of its label. Each list is kept in a
// member so that the click handlers below can read its selection.
void frmSetup::buildDataAcqPage() {
    QGroupBox* f = fraDataAcq_;
    addControl<QLabel>("lblLoadCellChannel", 240, 440, 3600, 300, kTag, f, QStringLiteral("Load Cell Input Channel:"));
    cboLoadCellChannel_ = addControl<QComboBox>("cboLoadCellChannel", 3960, 400, 900, 375, kTag, f);
    addControl<QLabel>("lblAccelChannel", 240, 920, 3600, 300, kTag, f, QStringLiteral("Accelerometer Input Channel:"));
    cboAccelChannel_ = addControl<QComboBox>("cboAccelChannel", 3960, 880, 900, 375, kTag, f);
    addControl<QLabel>("lblTempChannel", 240, 1400, 3600, 300, kTag, f,
                       QStringLiteral("Temperature Sensor Input Channel:"));
    cboTempChannel_ = addControl<QComboBox>("cboTempChannel", 3960, 1360, 900, 375, kTag, f);
}

void frmSetup::cboAccelChannel_Click() {
    // While no item is selected the index is -1 and nothing is stored. Otherwise the shown text
    // goes through plat::CInt and becomes the accelerometer channel in the shared state.
    if (cboAccelChannel_->currentIndex() >= 0) state().AccelChannel = plat::CInt(str(cboAccelChannel_->currentText()));
}

void frmSetup::cboTempChannel_Click() {
    // Follows the same rule as the accelerometer list, but stores the temperature sensor channel.
    if (cboTempChannel_->currentIndex() >= 0) state().TempChannel = plat::CInt(str(cboTempChannel_->currentText()));
}

}  // namespace setup
