// Stand-in for the report page until the real page is built.
#include "results/qt/frmReport.h"

#include <QLabel>

frmReport::frmReport(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmReport"), 12000, 8400, parent) {
    addHeader("Report");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Report (stand-in until the report page is built)"));
}
