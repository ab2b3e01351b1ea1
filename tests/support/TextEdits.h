#pragma once
// Edits a test makes to a file's text before the program reads it.
#include <cstddef>
#include <string>

namespace skmtest {

// The text with every `from` replaced by `to` (a replacement is not searched again).
inline std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace skmtest
