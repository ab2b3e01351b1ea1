#pragma once
// A key of an INI-like text given again on the line after its own: with another value, as its
// line writes the key and in another case of the key's name (both a key given twice with two
// values, which a reader refuses or passes over, never reading the first), and with the same
// value (one key, which still reads). Compiled once, in KeyGivenAgain.cpp (the test support
// library).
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
std::vector<KeyGivenAgain> KeyGivenAgainVariants(const std::string& text, const std::string& key,
                                                 const std::string& other);

// The forms of `text` with the first line of `key` in `section` (names compared without regard
// to case) given again with its own value, which read as one key: on the next line, on the
// next line in another case of the key's name with blanks around "=", and in its section given
// again at the end of the text (the heading in another case, the value quoted).
std::vector<KeyGivenAgain> KeyGivenAgainWithItsValue(const std::string& text, const std::string& section,
                                                     const std::string& key);

}  // namespace skmtest
