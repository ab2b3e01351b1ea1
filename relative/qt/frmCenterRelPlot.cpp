// Stand-in for the center relative plot page until the real page is built.
#include "relative/qt/frmCenterRelPlot.h"

#include <QLabel>

frmCenterRelPlot::frmCenterRelPlot(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmCenterRelPlot"), 12000, 8400, parent) {
    addHeader("Relative Calibration Plot");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Relative plot (stand-in until the plot page is built)"));
}
