#pragma once
// The barrier between a program's code and the event loop: an exception that leaves a
// handler is shown to the operator through the message-box seam (error icon, OK, the
// exception's own text, which names the file and key where it has them) and the program
// goes on; nothing is written on the way.
//
// Two layers. A window connects its handlers through Guarded(), which catches at the
// handler itself, before the exception could cross the toolkit's own code (which is not
// built to be unwound and would leak or be left half-way). GuardedApplication::notify is
// the last resort for every other slot, timer and event handler.
//
// Each program words the box in its own way (UnhandledErrorWording) and gives it to Guarded()
// once (GuardedBy, below), so that its windows write only Guarded(this, &Window::cmdX_Click).
#include <QApplication>

#include "platform/UnhandledErrorWording.h"

#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace plat {

// The text the operator reads for an exception that reached the barrier.
std::string UnhandledErrorText(const UnhandledErrorWording& wording, const std::exception_ptr& error);

// Shows the exception through the message-box seam. Never throws.
void ReportUnhandledError(const UnhandledErrorWording& wording, const std::exception_ptr& error) noexcept;

// A slot that reports any exception of `fn` instead of letting it out.
template <class F>
struct GuardedSlot {
    const UnhandledErrorWording* wording;
    F fn;
    template <class... A>
        requires std::invocable<F&, A...>
    void operator()(A&&... args) {
        try {
            std::invoke(fn, std::forward<A>(args)...);
        } catch (...) {
            ReportUnhandledError(*wording, std::current_exception());
        }
    }
};

// `wording` must outlive the slot (the programs give a constant).
template <class F>
GuardedSlot<std::decay_t<F>> Guarded(const UnhandledErrorWording& wording, F&& fn) {
    return {&wording, std::forward<F>(fn)};
}

// A member handler without arguments.
template <class C, class R>
auto Guarded(const UnhandledErrorWording& wording, C* object, R (C::*handler)()) {
    return Guarded(wording, [object, handler] { (object->*handler)(); });
}

// Runs `fn` now under the guard. True when it ended without an exception (false: the
// exception has been reported), so that an event handler can keep things as they were.
template <class F>
bool RunGuarded(const UnhandledErrorWording& wording, F&& fn) {
    bool done = false;
    Guarded(wording, [&] {
        std::forward<F>(fn)();
        done = true;
    })();
    return done;
}

// A program's Guarded() and RunGuarded() with its wording given once: each program defines
//     inline constexpr plat::GuardedBy<kUnhandledErrorWording> Guarded{};
//     inline constexpr plat::RunGuardedBy<kUnhandledErrorWording> RunGuarded{};
// in its namespace, so that its windows write Guarded(fn), Guarded(this, &Window::cmdX_Click)
// and RunGuarded(fn).
template <const UnhandledErrorWording& Wording>
struct GuardedBy {
    // A slot that reports any exception of `fn` instead of letting it out.
    template <class F>
    GuardedSlot<std::decay_t<F>> operator()(F&& fn) const {
        return Guarded(Wording, std::forward<F>(fn));
    }
    // A member handler without arguments.
    template <class C, class R>
    auto operator()(C* object, R (C::*handler)()) const {
        return Guarded(Wording, object, handler);
    }
};

template <const UnhandledErrorWording& Wording>
struct RunGuardedBy {
    // Runs `fn` now under the guard. True when it ended without an exception (false: the
    // exception has been reported).
    template <class F>
    bool operator()(F&& fn) const {
        return RunGuarded(Wording, std::forward<F>(fn));
    }
};

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    // `wording` must outlive the application.
    GuardedApplication(int& argc, char** argv, const UnhandledErrorWording& wording);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    const UnhandledErrorWording& wording_;
};

}  // namespace plat
