#pragma once
// The line end of every text file and message the programs write: CR LF.
#include <string>

namespace plat {

inline const std::string kCrLf = "\r\n";

}  // namespace plat
