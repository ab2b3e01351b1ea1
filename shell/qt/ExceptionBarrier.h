#pragma once
// The calibration program's exception barrier (platform/qt/ExceptionBarrier.h) in its own
// words: an exception that leaves a handler is shown to the operator through the
// message-box seam and the program goes on; nothing is written on the way.
//
// A page connects its handlers through Guarded(), which catches at the handler itself; an
// event handler that can fail (the main window's closing, a control's double-click) runs its
// work through RunGuarded(). GuardedApplication::notify is the last resort for every other
// slot, timer and event handler.
#include "calibdata/UnhandledError.h"
#include "platform/qt/ExceptionBarrier.h"

#include <exception>
#include <string>

namespace shell {

using calibdata::kUnhandledErrorWording;

// The text the operator reads for an exception that reached the event loop.
std::string UnhandledErrorText(const std::exception_ptr& error);

// Shows the exception through the message-box seam. Never throws.
void ReportUnhandledError(const std::exception_ptr& error) noexcept;

template <class F>
using GuardedSlot = plat::GuardedSlot<F>;

// Guarded(fn), Guarded(this, &frmAbout::cmdStartNewCal_Click) and RunGuarded(fn) in these
// words.
inline constexpr plat::GuardedBy<kUnhandledErrorWording> Guarded{};
inline constexpr plat::RunGuardedBy<kUnhandledErrorWording> RunGuarded{};

class GuardedApplication : public plat::GuardedApplication {
public:
    GuardedApplication(int& argc, char** argv) : plat::GuardedApplication(argc, argv, kUnhandledErrorWording) {}
};

}  // namespace shell
