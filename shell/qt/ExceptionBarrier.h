#pragma once
// The barrier between the program's code and the event loop: an exception that leaves a
// handler is shown to the operator through the message-box seam (error icon, OK, the
// exception's own text, which names the file and key where it has them) and the program
// goes on; nothing is written on the way.
//
// Two layers. A page connects its handlers through Guarded() (platform/HandlerGuard.h),
// which catches at the handler itself, before the exception could cross the toolkit's own
// code (which is not built to be unwound and would leak or be left half-way).
// GuardedApplication::notify is the last resort for every other slot, timer and event
// handler.
#include <QApplication>

#include "platform/HandlerGuard.h"

namespace shell {

using plat::Guarded;
using plat::GuardedSlot;
using plat::ReportUnhandledError;
using plat::UnhandledErrorText;

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace shell
