/*
 * Turns an exception that reached the barrier into a message for the operator. UnhandledErrorText
 * builds the text. ReportUnhandledError shows it through the message-box seam, and falls back to
 * stderr when the box itself throws. GuardedApplication::notify sends every event delivery through
 * that report.
 */
#include "platform/qt/ExceptionBarrier.h"

#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <cstdio>
#include <new>

namespace plat {

std::string UnhandledErrorText(const UnhandledErrorWording& wording, const std::exception_ptr& error) {
    std::string what = "an unknown error";
    // Rethrowing is the only way to learn an exception_ptr's type; a null pointer skips the throw
    // and keeps the generic text.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        what = "There is not enough memory to finish the operation.";
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // The text is the lead, a blank line, the exception's text, a blank line and the closing, with
    // kCrLf line ends.
    return std::string(wording.lead) + kCrLf + kCrLf + what + kCrLf + kCrLf + std::string(wording.closing);
}

void ReportUnhandledError(const UnhandledErrorWording& wording, const std::exception_ptr& error) noexcept {
    try {
        MessageBoxRequest box;
        box.text = UnhandledErrorText(wording, error);
        box.buttons = vbOKOnly;
        box.icon = vbCritical;
        MsgBox(box);
    } catch (...) {
        // The box itself failed: the console is the last place left to say it.
        std::fwrite(wording.program.data(), 1, wording.program.size(), stderr);
        std::fputs(": an error could not be shown\n", stderr);
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv, const UnhandledErrorWording& wording)
    : QApplication(argc, argv), wording_(wording) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportUnhandledError(wording_, std::current_exception());
    }
    // Reached only after a report; false tells Qt that the event was not handled.
    return false;
}

}  // namespace plat
