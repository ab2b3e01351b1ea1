#include "drops/qt/EventLoopWait.h"

#include "acquisition/frmDAQ.h"
#include "platform/Seams.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace drops {

WaitResult WaitOnEventLoop(frmDAQ& daq, const CalibState& state, double timeLimitSeconds) {
    constexpr double kSecondsPerDay = 86400.0;
    const double started = plat::seams().clock->timerSeconds();
    // A wake-up every 5 ms, so that each condition is looked at even when no other event comes.
    QTimer wake;
    wake.start(5);
    for (;;) {
        if (daq.BlockCaptured()) return WaitResult::Captured;
        // A failing capture also sets StopRequested: the failure is what ended the wait.
        if (daq.CaptureFailed()) return WaitResult::Failed;
        if (state.StopRequested) return WaitResult::Stopped;
        if (timeLimitSeconds > 0) {
            double elapsed = plat::seams().clock->timerSeconds() - started;
            if (elapsed < 0) elapsed += kSecondsPerDay;  // past midnight
            if (elapsed >= timeLimitSeconds) return WaitResult::TimedOut;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace drops
