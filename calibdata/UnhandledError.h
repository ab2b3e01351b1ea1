#pragma once
// The calibration program's words for an exception that reached a handler's guard or the
// event loop: the pages and the acquisition windows show the same box.
#include "platform/UnhandledErrorWording.h"

namespace calibdata {

inline constexpr plat::UnhandledErrorWording kUnhandledErrorWording{
    "Skellmar", "The operation could not be finished:", "Nothing more of it has been done; the program goes on."};

}  // namespace calibdata
