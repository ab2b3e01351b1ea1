// Stand-in for the relative calibration at the center until the real page is built.
#include "relative/qt/frmCenterRelative.h"

#include "platform/Seams.h"

#include <QLabel>

frmCenterRelative::frmCenterRelative(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmCenterRelative"), 12000, 8400, parent) {
    addHeader("Relative Calibration");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Relative calibration at the center (stand-in until the page is built)"));
}

void frmCenterRelative::Start() {
    CalibState& s = state();
    if (s.RelTrials >= 2 || s.RelCalCriteriaMet) {
        plat::MsgBox("The relative calibration is complete.", plat::vbOKOnly + plat::vbInformation, plat::appTitle());
        if (context().pages.results) context().pages.results->BringToFront();
        return;
    }
    bringToFront();
}
