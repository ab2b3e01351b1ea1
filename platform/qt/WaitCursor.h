#pragma once
// The hourglass while a long step runs: shown for the life of a WaitCursor and taken away
// when it ends, whether the step returns or throws.
#include <QGuiApplication>

namespace plat {

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace plat
