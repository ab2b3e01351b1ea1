#pragma once
// How the folder's INI files write a number (for the folder's own files): the general
// conversion, up to 15 significant digits; a value that is not finite as "NaN", "Inf" or
// "-Inf", which the readers take back.
#include "platform/Format.h"

#include <string>

namespace numbertext {

inline std::string number(double v) { return plat::CStr(v); }

}  // namespace numbertext
