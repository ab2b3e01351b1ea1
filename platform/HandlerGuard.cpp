/*
 * Turns an exception caught around a window's handler into the text of a critical message box with
 * one OK button, and falls back to standard error when showing the box throws.
 */
#include "platform/HandlerGuard.h"

#include "platform/Seams.h"

#include <cstdio>
#include <new>

namespace plat {

std::string UnhandledErrorText(const std::exception_ptr& error) {
    std::string what = "an unknown error";
    try {
        // A null pointer throws nothing and keeps the unknown-error wording, and so does an
        // exception of no standard type, which the last handler swallows.
        if (error) std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        what = "There is not enough memory to finish the operation.";
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    return "The operation could not be finished:\r\n\r\n" + what +
           "\r\n\r\nNothing more of it has been done; the program goes on.";
}

void ReportUnhandledError(const std::exception_ptr& error) noexcept {
    try {
        MessageBoxRequest box;
        box.text = UnhandledErrorText(error);
        box.buttons = vbOKOnly;
        box.icon = vbCritical;
        MsgBox(box);
    } catch (...) {
        // The box itself failed: the console is the last place left to say it.
        std::fputs("Skellmar: an error could not be shown\n", stderr);
    }
}

}  // namespace plat
