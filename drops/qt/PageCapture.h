#pragma once
// What a page gives a drop capture (drops/DropCapture.h): its wait for the block, its
// background colour, repainted at once so that the operator sees green while the capture
// is armed, and its coming to the front once the block is in. The drop page and the
// trigger page capture the same way.
#ifndef Q_MOC_RUN
#include "drops/DropCapture.h"
#endif

namespace shell { class Page; }

namespace drops {

CaptureHooks PageCaptureHooks(shell::Page& page, const BlockWait& wait);

}  // namespace drops
