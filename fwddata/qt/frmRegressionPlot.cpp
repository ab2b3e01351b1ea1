// Stand-in for the regression plot page until the real page is built.
#include "fwddata/qt/frmRegressionPlot.h"

#include <QLabel>

frmRegressionPlot::frmRegressionPlot(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRegressionPlot"), 12000, 8400, parent) {
    addHeader("Regression Plot");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Regression plot (stand-in until the plot page is built)"));
}
