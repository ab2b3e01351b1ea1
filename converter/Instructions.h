#pragma once
// The text of the converter's instructions window.
#include <string>

namespace velkorn {

// Lines joined by CR LF (Windows-1252 bytes).
const std::string& InstructionsText();

}  // namespace velkorn
