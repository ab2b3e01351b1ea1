#pragma once
// The converter's exception barrier (platform/qt/ExceptionBarrier.h) in its own words: an
// exception that leaves a handler of one of its windows is shown to the operator through
// the message-box seam and the program goes on, with the review windows and their data as
// they were.
//
// Every window connects its handlers through Guarded(); its event handlers that can fail
// (closing, the grid's editor) run their work through it too. The application's notify
// (VelkornWindow) is the last resort for anything else.
#include "platform/qt/ExceptionBarrier.h"

#include <type_traits>
#include <utility>

namespace velkorn {

inline constexpr plat::UnhandledErrorWording kUnhandledErrorWording{
    "Velkorn", "The operation could not be finished:",
    "Nothing more of it has been done; the review windows keep their data and Velkorn goes on."};

// A slot that reports any exception of `fn` instead of letting it out.
template <class F>
plat::GuardedSlot<std::decay_t<F>> Guarded(F&& fn) {
    return plat::Guarded(kUnhandledErrorWording, std::forward<F>(fn));
}

// A member handler without arguments: Guarded(this, &frmDialog::cmdBrowse_Click).
template <class C, class R>
auto Guarded(C* object, R (C::*handler)()) {
    return plat::Guarded(kUnhandledErrorWording, object, handler);
}

// Runs `fn` now under the guard. True when it ended without an exception (the exception
// has been reported), so that an event handler can keep things as they were.
template <class F>
bool RunGuarded(F&& fn) {
    return plat::RunGuarded(kUnhandledErrorWording, std::forward<F>(fn));
}

}  // namespace velkorn
