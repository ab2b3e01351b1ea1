/*
 * Builds test texts in which one key's line is followed by a second line of the same key, leaving
 * every other byte of the text as it was. KeyGivenAgainVariants scans raw lines itself, matches
 * the trimmed key name exactly (case counts, sections ignored) and gives two forms with two values
 * and one with the same value. KeyGivenAgainWithItsValue uses the platform INI line reader, tracks
 * the current section and compares names without regard to case, giving only same-value forms.
 * Both throw logic_error when the key has no line.
 */
#include "tests/support/KeyGivenAgain.h"

#include "platform/IniLines.h"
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
        // The name is whatever precedes the first '=', trimmed; the first matching line wins.
        if (eq != std::string::npos && plat::TrimSpacesAndTabs(line.substr(0, eq)) == key) {
            const std::string value(plat::TrimSpacesAndTabs(std::string_view(line).substr(eq + 1)));
            // The other case is the lower-case name, or the upper-case one when the name is
            // already lower case: "Notes" becomes "notes", "notes" becomes "NOTES".
            std::string otherCase = plat::toLower(key);
            if (otherCase == key) otherCase = plat::toUpper(key);
            // The head ends with the key's line and a CRLF, and the tail starts at that line's old
            // break, so "A=1\r\nB=2" with key A and other x becomes "A=1\r\nA=x\r\nB=2".
            const std::string head = text.substr(0, end) + "\r\n", tail = text.substr(end);
            return {{key + " given again with another value", head + key + "=" + other + tail, true, value, other, key},
                    {key + " given again in another case with another value", head + otherCase + " = " + other + tail, true,
                     value, other, otherCase},
                    {key + " given again with the same value", head + key + "=" + value + tail, false, value, value, key}};
        }
        // Skipping any run of CR and LF also skips blank lines.
        at = text.find_first_not_of("\r\n", end);
        if (at == std::string::npos) break;
    }
    throw std::logic_error("no line of the key " + key);
}

std::vector<KeyGivenAgain> KeyGivenAgainWithItsValue(const std::string& text, const std::string& section,
                                                     const std::string& key) {
    std::string_view heading;
    std::size_t after = std::string::npos;
    std::string value, lineEnd = "\r\n";
    // The callback returns true to go on and false to stop at the first match, with the heading
    // last seen deciding the section.
    plat::ini::ForEachRawLine(text, [&](std::size_t start, std::string_view raw) {
        const plat::ini::Line line = plat::ini::ReadLine(raw);
        if (line.kind == plat::ini::LineKind::Section) heading = line.name;
        if (line.kind != plat::ini::LineKind::Key || !plat::equalsNoCase(heading, section) ||
            !plat::equalsNoCase(line.name, key))
            return true;
        value = std::string(line.value);
        after = start + raw.size();
        // The new line copies the matched line's break: a lone CR, a lone LF, and otherwise CRLF,
        // which is also used when the line ends the text.
        if (after < text.size() && text[after] == '\r' && (after + 1 >= text.size() || text[after + 1] != '\n'))
            lineEnd = "\r";
        else if (after < text.size() && text[after] == '\n')
            lineEnd = "\n";
        return false;
    });
    if (after == std::string::npos) throw std::logic_error("no line of the key [" + section + "] " + key);
    std::string otherCase = plat::toLower(key);
    if (otherCase == key) otherCase = plat::toUpper(key);
    // The repeated section heading is upper case, or lower case when the name is already upper
    // case.
    std::string otherHeading = plat::toUpper(section);
    if (otherHeading == section) otherHeading = plat::toLower(section);
    const std::string head = text.substr(0, after) + lineEnd, tail = text.substr(after);
    std::string end = text;
    // A text not ending in a line break gets one, so the added heading starts a line of its own.
    if (!end.empty() && end.back() != '\r' && end.back() != '\n') end += lineEnd;
    auto form = [&](std::string what, std::string given, const std::string& againKey) {
        return KeyGivenAgain{key + " given again " + what, std::move(given), false, value, value, againKey};
    };
    // All three forms have twoValues false and the found value as both first and second.
    return {form("with the same value", head + key + "=" + value + tail, key),
            form("in another case with the same value", head + otherCase + " = " + value + tail, otherCase),
            form("in its section given again with the same value",
                 end + "[" + otherHeading + "]" + lineEnd + key + "=\"" + value + "\"" + lineEnd, key)};
}

}  // namespace skmtest
