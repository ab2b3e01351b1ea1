// Windows-1252 text: code table, lines and the string helpers.
#include "platform/Text1252.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

TEST(Cp1252, HighTableAsWindowsMapsIt) {
    const struct { unsigned char byte; char32_t cp; } cases[] = {
        {0x41, U'A'}, {0x80, 0x20AC}, {0x82, 0x201A}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152},
        {0x8E, 0x017D}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x96, 0x2013},
        {0x97, 0x2014}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0xA0}, {0xB0, 0xB0}, {0xE9, 0xE9}, {0xFF, 0xFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(unicodeToCp1252(c.cp)), c.byte) << int(c.byte);
    }
    // The five bytes without a character map to the C1 controls of the same number, as
    // Windows maps them, and back.
    for (unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(cp1252ToUnicode(undefined), char32_t{undefined});
        EXPECT_EQ(static_cast<unsigned char>(unicodeToCp1252(undefined)), undefined);
    }
    EXPECT_EQ(unicodeToCp1252(0x4E2D), '?');
    EXPECT_EQ(unicodeToCp1252(0x80), '?');  // C1 controls that 1252 gives a character to are not bytes of their own
    EXPECT_EQ(unicodeToCp1252(0x9F), '?');
    EXPECT_EQ(unicodeToCp1252(0xFFFD), '?');
}

TEST(Cp1252, Utf8RoundTripOfEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    EXPECT_EQ(cp1252ToUtf8("\x80 5\xB0" "C"), "\xE2\x82\xAC 5\xC2\xB0" "C");
    EXPECT_EQ(utf8ToCp1252("caf\xC3\xA9 \xE2\x80\x93 \xF0\x9F\x98\x80"), "caf\xE9 \x96 ?");
    // Broken UTF-8 becomes '?', never a read past the end.
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");
    EXPECT_EQ(utf8ToCp1252("\x80x"), "?x");
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");        // overlong
    EXPECT_EQ(utf8ToCp1252("\xED\xA0\x80"), "???");   // surrogate
}

TEST(Lines, SplitAndJoin) {
    const struct { const char* text; std::vector<std::string> lines; } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
    EXPECT_EQ(joinLinesCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(joinLinesCrLf({}), "");
}

TEST(Helpers, Upper1252FoldsTheLettersOfTheCodePage) {
    // Every byte: the letter pairs fold to their capitals, everything else stays.
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        unsigned char expected = c;
        if (b >= 'a' && b <= 'z') expected = static_cast<unsigned char>(b - 32);
        else if (b >= 0xE0 && b <= 0xFE && b != 0xF7) expected = static_cast<unsigned char>(b - 32);
        else if (b == 0x9A) expected = 0x8A;
        else if (b == 0x9C) expected = 0x8C;
        else if (b == 0x9E) expected = 0x8E;
        else if (b == 0xFF) expected = 0x9F;
        EXPECT_EQ(upper1252(c), expected) << "byte " << b;
    }
    const std::pair<std::string, std::string> cases[] = {
        {"Operat\xF6r", "OPERAT\xD6R"}, {"\xB5m", "\xB5M"}, {"stra\xDF" "e", "STRA\xDF" "E"},
        {"\xF7\xD7", "\xF7\xD7"},      {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"}, {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(toUpper1252(in), out) << in;
    // Names keep the ASCII rule: different UTF-8 names never match.
    EXPECT_FALSE(equalsNoCase("\xC3\xA9", "\xC3\x89"));
}

// The one ASCII case folding, whatever the locale: over every byte, only 'A'-'Z' change, the
// char and the byte forms agree, and a string folds byte by byte.
TEST(Helpers, AsciiFoldingChangesOnlyTheCapitals) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char expected = b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : c;
        EXPECT_EQ(foldAscii(c), expected) << b;
        EXPECT_EQ(static_cast<char>(foldAscii(static_cast<unsigned char>(b))), expected) << b;
        EXPECT_TRUE(equalsNoCase(std::string(1, c), std::string(1, expected))) << b;
        all += c;
    }
    const std::string lowered = toLower(all);
    ASSERT_EQ(lowered.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(lowered[i], foldAscii(all[i])) << i;
}

TEST(Helpers, CaseAndTrim) {
    EXPECT_EQ(toUpper("abc\xE9z1"), "ABC\xE9Z1");
    EXPECT_EQ(toLower("ABC\xC9Z1"), "abc\xC9z1");
    EXPECT_TRUE(equalsNoCase("OrvaneCenterConfig.Ini", "orvanecenterconfig.INI"));
    EXPECT_FALSE(equalsNoCase("abc", "abd"));
    EXPECT_FALSE(equalsNoCase("abc", "abcd"));
    EXPECT_EQ(TrimSpacesAndTabs(" \t a b \t "), "a b");
    EXPECT_EQ(ltrim("  a "), "a ");
    EXPECT_EQ(rtrim("  a "), "  a");
    EXPECT_EQ(TrimSpacesAndTabs("   "), "");
    EXPECT_EQ(TrimSpacesAndTabs(""), "");
}

TEST(Helpers, TrimmingSaysWhatItTakesOff) {
    const struct { const char* in; const char* spaces; const char* spacesAndTabs; } cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"\t \t", "\t \t", ""},
        {"  a b  ", "a b", "a b"},
        {" \t a b \t ", "\t a b \t", "a b"},
        {"\ta\t", "\ta\t", "a"},
        {"a\r\n", "a\r\n", "a\r\n"},
        {"x", "x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimSpaces(c.in), c.spaces) << '"' << c.in << '"';
        EXPECT_EQ(TrimSpacesAndTabs(c.in), c.spacesAndTabs) << '"' << c.in << '"';
    }
}

}  // namespace
