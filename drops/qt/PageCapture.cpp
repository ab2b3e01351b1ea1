/*
 * Builds the capture hooks a page gives a drop capture: its wait, its background colour and
 * bringing it to the front.
 */
#include "drops/qt/PageCapture.h"

#include "platform/qt/Colors.h"
#include "shell/qt/Page.h"

namespace drops {

CaptureHooks PageCaptureHooks(shell::Page& page, const BlockWait& wait) {
    CaptureHooks hooks;
    hooks.wait = wait;
    // The lambdas hold the page by reference, so the hooks must not outlive it.
    hooks.setBackground = [&page](std::uint32_t colour) {
        plat::setBackColor(&page, colour);
        page.repaint();
    };
    hooks.showPage = [&page] { page.bringToFront(); };
    return hooks;
}

}  // namespace drops
