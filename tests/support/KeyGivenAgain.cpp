#include "tests/support/KeyGivenAgain.h"

#include "platform/Text1252.h"

#include <stdexcept>

namespace skmtest {

std::vector<KeyGivenAgain> KeyGivenAgainVariants(const std::string& text, const std::string& key,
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
