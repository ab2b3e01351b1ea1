/*
 * Turns an exception that escaped a handler into a message for the operator. UnhandledErrorText
 * builds the text, and ReportUnhandledError shows it through the message-box seam.
 * GuardedApplication::notify catches whatever an event's delivery throws and reports it.
 */
#include "shell/qt/ExceptionBarrier.h"

#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <cstdio>
#include <new>

namespace shell {

// Rethrows the stored exception only to learn its type; an empty pointer or a non-standard
// exception keeps the default wording.
std::string UnhandledErrorText(const std::exception_ptr& error) {
    std::string what = "an unknown error";
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        what = "There is not enough memory to finish the operation.";
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    return "The operation could not be finished:" + plat::kCrLf + plat::kCrLf + what +
           plat::kCrLf + plat::kCrLf + "Nothing more of it has been done; the program goes on.";
}

void ReportUnhandledError(const std::exception_ptr& error) noexcept {
    try {
        plat::MessageBoxRequest box;
        box.text = UnhandledErrorText(error);
        box.buttons = plat::vbOKOnly;
        box.icon = plat::vbCritical;
        plat::MsgBox(box);
    } catch (...) {
        // The box itself failed: the console is the last place left to say it.
        std::fputs("Skellmar: an error could not be shown\n", stderr);
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportUnhandledError(std::current_exception());
    }
    // Reached only after a report: the event counts as not handled and the loop goes on.
    return false;
}

}  // namespace shell
