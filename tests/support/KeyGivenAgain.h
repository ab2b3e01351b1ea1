#pragma once
// A key of an INI-like text given again on the line after its own: with another value, as its
// line writes the key and in another case of the key's name (both a key given twice with two
// values, which a reader refuses or passes over, never reading the first), and with the same
// value (one key, which still reads).
#include "platform/Text1252.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace skmtest {

struct KeyGivenAgain {
    std::string what;
    std::string text;
    bool twoValues = false;  // the key given twice with two values
    std::string first;       // the values of the two lines
    std::string second;
    std::string againKey;    // the key as the second line writes it
    // The words of the refusal, after the key's name.
    std::string refusal() const {
        return "is given twice, with the values \"" + first + "\" and \"" + second + "\"";
    }
};

// The three forms of `text` with the first line of `key` (in any section, its name as written)
// given again, with `other` as the other value.
inline std::vector<KeyGivenAgain> KeyGivenAgainVariants(const std::string& text, const std::string& key,
                                                        const std::string& other) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && plat::TrimSpacesAndTabs(line.substr(0, eq)) == key) {
            const std::string value(plat::TrimSpacesAndTabs(std::string_view(line).substr(eq + 1)));
            std::string otherCase = plat::toLower(key);
            if (otherCase == key) otherCase = plat::toUpper(key);
            const std::string head = text.substr(0, end) + "\r\n", tail = text.substr(end);
            return {{key + " given again with another value", head + key + "=" + other + tail, true, value, other, key},
                    {key + " given again in another case with another value", head + otherCase + " = " + other + tail, true,
                     value, other, otherCase},
                    {key + " given again with the same value", head + key + "=" + value + tail, false, value, value, key}};
        }
        at = text.find_first_not_of("\r\n", end);
        if (at == std::string::npos) break;
    }
    throw std::logic_error("no line of the key " + key);
}

}  // namespace skmtest
