// The production of the calibration files and the certificate, and the FWD's calibration
// history, on the results page.
#include "results/qt/frmResults.h"

void frmResults::cmdPrintPDDX_Click() {}

void frmResults::cmdReadHistory_Click() {}

void frmResults::cmdUpdateHistory_Click() {}
