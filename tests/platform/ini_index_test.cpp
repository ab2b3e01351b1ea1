// The INI service's index: look-ups by section id, owned and viewed texts, the scanned and
// the hashed paths checked against a plain line-by-line reading of the same rules, and
// set() on large, repeated and already rewritten sections.
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using plat::IniFile;

namespace {

// The rules, read the slow and obvious way: the first line of a key in any occurrence of
// its section wins.
std::optional<std::string> plainGet(std::string_view text, std::string_view section, std::string_view key) {
    auto lower = [](std::string_view s) { return plat::toLower(s); };
    auto trim = [](std::string_view s) { return plat::TrimSpacesAndTabs(s); };
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    if (start < text.size()) lines.push_back(text.substr(start));
    std::optional<std::string> current;
    for (std::string_view raw : lines) {
        std::string_view t = trim(raw);
        if (!t.empty() && t.front() == '[' && t.find(']') != std::string_view::npos) {
            current = lower(trim(t.substr(1, t.find(']') - 1)));
            continue;
        }
        std::size_t eq = t.find('=');
        if (!current || t.empty() || t.front() == ';' || eq == std::string_view::npos || eq == 0) continue;
        if (*current != lower(trim(section)) || lower(trim(t.substr(0, eq))) != lower(trim(key))) continue;
        std::string_view v = trim(t.substr(eq + 1));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return std::string(v);
    }
    return std::nullopt;
}

std::string bigText() {
    // A section past the scan limit, a repeated one, many small ones, repeated keys.
    std::string t = "lead=ignored\n[Big]\n";
    for (int i = 0; i < 300; ++i) t += "k" + std::to_string(i % 200) + " = v" + std::to_string(i) + "\r\n";
    t += "[Small]\na=1\n[BIG]\nk5=late\nnew=x\n[small]\nA=2\nb='3'\n";
    for (int s = 0; s < 60; ++s) t += "[S" + std::to_string(s) + "]\rk=" + std::to_string(s) + "\rK=dup\r";
    t += "[Empty]\n; nothing\n[Small]\n";
    for (int i = 0; i < 55; ++i) t += "x" + std::to_string(i) + "=\"" + std::to_string(i) + "\"\n";
    return t;
}

TEST(IniIndex, AnswersAsThePlainReadingOfTheRules) {
    const std::string text = bigText();
    std::vector<std::pair<std::string, std::string>> asks = {
        {"Big", "k199"}, {"big", "K5"}, {"Big", "new"}, {"Small", "a"}, {"SMALL", "b"}, {"Small", "x54"},
        {"S0", "k"},    {"S59", "K"},  {"Empty", "x"}, {"None", "k"},  {"", "lead"},   {" Small ", " x3 "}};
    for (int i = 0; i < 200; i += 7) asks.emplace_back("Big", "k" + std::to_string(i));
    const IniFile owned = IniFile::parse(text);
    const IniFile viewed = IniFile::view(text);
    const IniFile adopted = IniFile::adopt(text);
    for (const IniFile* ini : {&owned, &viewed, &adopted})
        // Twice: in order, then again once the scan hint sits elsewhere.
        for (int round = 0; round < 2; ++round)
            for (const auto& [s, k] : asks) {
                SCOPED_TRACE("[" + s + "] " + k);
                const std::optional<std::string> want = plainGet(text, s, k);
                EXPECT_EQ(ini->hasKey(s, k), want.has_value());
                EXPECT_EQ(ini->get(s, k, "<none>"), want.value_or("<none>"));
            }
    EXPECT_EQ(owned.sizeBytes(), text.size());
}

TEST(IniIndex, SectionIdLookups) {
    const IniFile ini = IniFile::parse("[Test Location 2]\nDropData_1 = x\n[Other]\n");
    std::string_view v;
    const IniFile::SectionId id = ini.sectionId(" test location 2 ");
    ASSERT_NE(id, IniFile::kNoSection);
    EXPECT_TRUE(ini.find(id, "dropdata_1", v));
    EXPECT_EQ(v, "x");
    EXPECT_FALSE(ini.find(id, "DropData_2", v));
    EXPECT_FALSE(ini.find(ini.sectionId("Other"), "DropData_1", v));
    EXPECT_EQ(ini.sectionId("Test Location 3"), IniFile::kNoSection);
    EXPECT_FALSE(ini.find(IniFile::kNoSection, "DropData_1", v));
}

TEST(IniIndex, CopiesAnswerAndChangeOnTheirOwn) {
    const std::string text = "[A]\nk=1\n";
    const IniFile original = IniFile::parse(text);
    IniFile copy = original;
    copy.set("A", "k", "2");
    copy.set("A", "n", "3");
    EXPECT_EQ(original.get("A", "k"), "1");
    EXPECT_FALSE(original.hasKey("A", "n"));
    EXPECT_EQ(original.text(), text);
    EXPECT_EQ(copy.get("A", "k"), "2");
    EXPECT_EQ(copy.text(), "[A]\nk=2\nn=3\n");
    IniFile moved = std::move(copy);
    EXPECT_EQ(moved.get("a", "N"), "3");
}

struct TextCase {
    const char* in;
    const char* out;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << testing::PrintToString(std::string(c.in)); }

using IniText = skmtest::Rows;

// Without a write, the text is the bytes parsed, line ends and all.
TEST_P(IniText, LinesAndLineEndsKept) {
    EXPECT_EQ(IniFile::parse(skmtest::caseOf<TextCase>().in).text(), skmtest::caseOf<TextCase>().out);
    EXPECT_EQ(IniFile::view(skmtest::caseOf<TextCase>().in).text(), skmtest::caseOf<TextCase>().out);
}

const TextCase kIniTextCases[] = {TextCase{"", ""}, TextCase{"\r\n", "\r\n"}, TextCase{"\n\n", "\n\n"},
                                           TextCase{"\r\r\n", "\r\r\n"}, TextCase{"x\r", "x\r"},
                                           TextCase{"[S]\n  k = v \t\n\n; c", "[S]\n  k = v \t\n\n; c"},
                                           TextCase{"\xEF\xBB\xBF", "\xEF\xBB\xBF"}};

INSTANTIATE_TEST_SUITE_P(Table, IniText, skmtest::rowsOf(kIniTextCases));

struct SetCase {
    const char* name;
    std::string in;
    std::vector<std::pair<std::string, std::string>> sets;  // (section/key, value): "S/k"
    std::string out;
};

using IniSetText = skmtest::Rows;

TEST_P(IniSetText, WritesWhereTheProfileFunctionsWould) {
    const SetCase& c = skmtest::caseOf<SetCase>();
    IniFile ini = IniFile::parse(c.in);
    for (const auto& [sk, v] : c.sets) {
        const std::size_t slash = sk.find('/');
        ini.set(sk.substr(0, slash), sk.substr(slash + 1), v);
    }
    EXPECT_EQ(ini.text(), c.out);
    // What was set reads back, also from the written text.
    const IniFile again = IniFile::parse(ini.text());
    for (const auto& [sk, v] : c.sets) {
        const std::size_t slash = sk.find('/');
        const std::string s = sk.substr(0, slash), k = sk.substr(slash + 1);
        EXPECT_EQ(ini.get(s, k), plainGet(c.out, s, k).value_or("<none>")) << sk;
        EXPECT_EQ(again.get(s, k), ini.get(s, k)) << sk;
    }
}

std::string bigSection(int keys) {
    std::string t = "[Big]\r\n";
    for (int i = 0; i < keys; ++i) t += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    return t;
}

const SetCase kIniSetTextCases[] = {
        // A key of the repeated section's second occurrence is rewritten where it stands;
        // a new key goes after the last key line of the first occurrence.
        SetCase{"Repeated", "[A]\r\na=1\r\n[B]\r\nb=1\r\n[a]\r\nlate=1\r\n",
                {{"A/late", "2"}, {"A/new", "3"}},
                "[A]\r\na=1\r\nnew=3\r\n[B]\r\nb=1\r\n[a]\r\nlate=2\r\n"},
        // A rewritten last key, then a new one after it, then the new one rewritten.
        SetCase{"RewriteThenAppend", "[A]\r\n  a = 1\r\n\r\n[B]\r\n",
                {{"A/a", "2"}, {"A/b", "3"}, {"A/B", "4"}, {"A/c", "5"}},
                "[A]\r\na=2\r\nb=4\r\nc=5\r\n\r\n[B]\r\n"},
        // A duplicate key line is the section's last key line: new keys go after it.
        SetCase{"AfterDuplicate", "[A]\r\nk=1\r\nK=2\r\n; end\r\n", {{"A/n", "x"}},
                "[A]\r\nk=1\r\nK=2\r\nn=x\r\n; end\r\n"},
        // New sections at the end, each keeping its own keys together.
        SetCase{"NewSections", "[A]\r\n", {{"N1/a", "1"}, {"N2/b", "2"}, {"n1/c", "3"}, {"N2/B", "4"}},
                "[A]\r\n[N1]\r\na=1\r\nc=3\r\n[N2]\r\nb=4\r\n"},
        // A section past the scan limit (hashed) takes new and changed keys the same way.
        SetCase{"LargeSection", bigSection(150), {{"Big/k149", "x"}, {"Big/k150", "y"}, {"big/K0", "z"}},
                [] {
                    std::string t = bigSection(150);
                    t.replace(t.find("k0=0"), 4, "k0=z");
                    t.replace(t.find("k149=149"), 8, "k149=x");
                    return t + "k150=y\r\n";
                }()}};

INSTANTIATE_TEST_SUITE_P(Table, IniSetText, skmtest::rowsOf(kIniSetTextCases), skmtest::caseName<SetCase>);

}  // namespace
