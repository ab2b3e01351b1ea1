#pragma once
// The guard around a handler of the program's windows: an exception that leaves the
// handler is shown to the operator through the message-box seam (error icon, OK, the
// exception's own text, which names the file and key where it has them) and the program
// goes on; nothing is written on the way. A window connects its handlers through Guarded(),
// which catches at the handler itself, before the exception could cross the toolkit's own
// code (which is not built to be unwound and would leak or be left half-way).
//
// It stands here, below every window, so that the acquisition windows guard their handlers
// as the pages do (shell/qt/ExceptionBarrier.h adds the last resort around the event loop).
#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace plat {

// The text the operator reads for an exception that reached the event loop.
std::string UnhandledErrorText(const std::exception_ptr& error);

// Shows the exception through the message-box seam. Never throws.
void ReportUnhandledError(const std::exception_ptr& error) noexcept;

// A slot that reports any exception of `fn` instead of letting it out.
template <class F>
struct GuardedSlot {
    F fn;
    template <class... A>
        requires std::invocable<F&, A...>
    void operator()(A&&... args) {
        try {
            std::invoke(fn, std::forward<A>(args)...);
        } catch (...) {
            ReportUnhandledError(std::current_exception());
        }
    }
};

template <class F>
GuardedSlot<std::decay_t<F>> Guarded(F&& fn) {
    return {std::forward<F>(fn)};
}

// A member handler without arguments: Guarded(this, &frmAbout::cmdStartNewCal_Click).
template <class C, class R>
auto Guarded(C* object, R (C::*handler)()) {
    return Guarded([object, handler] { (object->*handler)(); });
}

}  // namespace plat
