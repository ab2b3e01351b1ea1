// One line of standard error from outside text: control bytes never reach the terminal.
#include "platform/Printable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct PrintCase {
    std::string in;
    std::string utf8;   // shown on a UTF-8 terminal
    std::string eight;  // shown on an 8-bit terminal
};

TEST(PrintableLine, EscapesTheControlsOfEitherTerminal) {
    const PrintCase cases[] = {
        {"plain text", "plain text", "plain text"},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td", "a\\nb\\r\\nc\\td"},
        {std::string("\0\x01\x1b\x1f\x7f", 5), "\\x00\\x01\\x1b\\x1f\\x7f", "\\x00\\x01\\x1b\\x1f\\x7f"},
        // The 8-bit control sequence introducer and its neighbours, alone.
        {"a\x9b" "2Jb\x80\x9f", "a\\x9b2Jb\\x80\\x9f", "a\\x9b2Jb\\x80\\x9f"},
        // Letters in UTF-8 whose second byte lies in 0x80-0x9F: whole on a UTF-8 terminal.
        {"\xc3\x84rger \xc3\x9f \xe2\x82\xac", "\xc3\x84rger \xc3\x9f \xe2\x82\xac",
         "\xc3\\x84rger \xc3\\x9f \xe2\\x82\xac"},
        {"Pr\xc3\xbc" "fung", "Pr\xc3\xbc" "fung", "Pr\xc3\xbc" "fung"},
        // The C1 control sequence introducer written in UTF-8.
        {"x\xc2\x9b" "2J", "x\\xc2\\x9b2J", "x\xc2\\x9b2J"},
        // Bytes of another code page that are no control pass.
        {"\xe9t\xe9 \xa0", "\xe9t\xe9 \xa0", "\xe9t\xe9 \xa0"},
        // A sequence cut short: its lead byte stays, the rest is judged byte by byte.
        {"\xe2\x82", "\xe2\\x82", "\xe2\\x82"},
    };
    for (const PrintCase& c : cases) {
        EXPECT_EQ(plat::printableLine(c.in, true), c.utf8) << c.in;
        EXPECT_EQ(plat::printableLine(c.in, false), c.eight) << c.in;
    }
}

// The terminal's character set is the locale's: LC_ALL, else LC_CTYPE, else LANG.
TEST(PrintableLine, TheTerminalIsUtf8WhenTheLocaleSaysSo) {
    struct Env {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", true},
        {nullptr, nullptr, "en_US.utf8", true},
        {nullptr, nullptr, "de_DE.ISO-8859-1", false},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},
        {"C", nullptr, "de_DE.UTF-8", false},
        {nullptr, "C.UTF-8", "C", true},
        {"", "", "en_GB.UTF-8", true},
    };
    std::optional<std::string> saved[3];
    const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const Env& e : cases) {
        const char* values[3] = {e.all, e.ctype, e.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) ::setenv(names[i], values[i], 1);
            else ::unsetenv(names[i]);
        }
        EXPECT_EQ(plat::terminalIsUtf8(), e.utf8) << (e.all ? e.all : "-") << " " << (e.ctype ? e.ctype : "-") << " "
                                                  << (e.lang ? e.lang : "-");
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) ::setenv(names[i], saved[i]->c_str(), 1);
        else ::unsetenv(names[i]);
    }
}

}  // namespace
