#pragma once
// A number written with a Format pattern, as the results views show it (for the folder's
// own files).
#include "platform/Format.h"

#include <string>

namespace results {

inline std::string fmt(double v, const char* pattern) { return plat::Format(v, pattern); }

}  // namespace results
