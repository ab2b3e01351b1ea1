// Stand-in for the reference review page until the real page is built.
#include "fwddata/qt/frmRefReview.h"

#include <QLabel>

frmRefReview::frmRefReview(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRefReview"), 12000, 8400, parent) {
    addHeader("Reference Review");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Reference review (stand-in until the review page is built)"));
}

bool frmRefReview::RefCalGood(std::string& message) {
    bool scrollResultsGrid = false;  // the results page's reference grid is not built yet
    return ::RefCalGood(state(), stats_, message, scrollResultsGrid);
}
