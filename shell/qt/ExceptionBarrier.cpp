#include "shell/qt/ExceptionBarrier.h"

namespace shell {

std::string UnhandledErrorText(const std::exception_ptr& error) {
    return plat::UnhandledErrorText(kUnhandledErrorWording, error);
}

void ReportUnhandledError(const std::exception_ptr& error) noexcept {
    plat::ReportUnhandledError(kUnhandledErrorWording, error);
}

}  // namespace shell
