// The reader answers look-ups through the INI service's index of the text, cut to the 254
// bytes of the classic buffer.
#include "calibdata/PDDXReader.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace calibdata;

namespace {

// Shortens a value to kPDDXMaxValueLength so the INI service's full answer can be compared with
// the reader's cut one; shorter values come back as they are.
std::string cut(std::string v) {
    if (v.size() > kPDDXMaxValueLength) v.resize(kPDDXMaxValueLength);
    return v;
}

// Asks every section and key that the INI index lists, plus the given extra pairs (misses, other
// spellings, odd blanks), and expects the reader to give the same answer for each.
void expectSameAnswers(const std::string& text, const std::vector<std::pair<std::string, std::string>>& extra) {
    const plat::IniFile ini = plat::IniFile::parse(text);
    const PDDXSource src = PDDXSource::parse(text, "t");
    std::vector<std::pair<std::string, std::string>> asks = extra;
    for (const std::string& s : ini.sections())
        for (const std::string& k : ini.keys(s)) asks.emplace_back(s, k);
    // A pair listed twice is only asked twice, so overlaps between the extra pairs and the listed
    // ones do no harm.
    for (const auto& [s, k] : asks) {
        SCOPED_TRACE("[" + s + "] " + k);
        // A key that is missing reads as "" from both sides, so misses are compared as empty
        // strings.
        EXPECT_EQ(src.get(s, k), cut(ini.get(s, k, ""))) << text;
    }
}

TEST(PDDXSource, AnswersAsTheIniService) {
    // The cases cover CR-LF, CR-only and no final line end, keys before any section, quotes,
    // blanks around the key and value, repeated sections and keys in other cases, comment and
    // malformed lines, bad headers, values of 400 and 300 characters that must be cut, and empty
    // text.
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> cases = {
        {"[A]\r\nk = v\r\n", {{"a", "K"}, {"A", "missing"}, {"B", "k"}}},
        {"k=before any section\n[A]\nk=in A\n", {{"A", "k"}, {"", "k"}}},
        {"[A]\nk=\"quoted\"\nq='single'\nm=\"mismatched'\nh=\"\nx=\"\"\n", {{"A", "h"}}},
        {"[A]\n  \tk \t=\t  spaced value \t\n", {{"A", "k"}}},
        {"[A]\rk=cr only\r[B]\rk=b\r", {}},
        {"[A]\nk=first\nK=second\n[a]\nk=third\nnew=in second A\n", {{"A", "new"}}},
        {"[A]\n;k=comment\n=no key\nnoequals\nk2=a=b\n", {{"A", ";k"}, {"A", "k"}}},
        {"[A] trailing\nk=v\n[ B ]\nk=w\n[C\nk=x\n[]\nk=y\n", {{"A", "k"}, {"B", "k"}, {"C", "k"}, {"", "k"}}},
        {"[A]\nlong=" + std::string(400, 'z') + "\n", {}},
        {"[A]\nk=\"" + std::string(300, 'q') + "\"\n", {}},
        {"[A]\nk=v", {{" A ", " k "}}},
        {"[Test Location 1]\nDropData_1 = 1, 2, 3\n\n[test location 1]\ndropdata_2=4\n", {{"Test Location 1", "DROPDATA_2"}}},
        {"", {{"A", "k"}}},
    };
    for (const auto& [text, extra] : cases) expectSameAnswers(text, extra);
}

// Builds text that takes the index's other paths: [Big] has 200 lines over 150 keys, so k0 to k49
// each appear twice (i=3 writes v3 and i=153 writes v153), and [big], [Small] and the S sections
// appear again later.
std::string manyKeys() {
    // Large sections, repeated sections and repeated keys: the index's other paths.
    std::string t = "[Big]\n";
    for (int i = 0; i < 200; ++i) t += "k" + std::to_string(i % 150) + "=v" + std::to_string(i) + "\n";
    t += "[Small]\na=1\n[big]\nk3=late\nnew=x\n[Small]\nA=2\nb=3\n";
    // Each S section gets both k and K, so the key is repeated in another case inside one section.
    for (int s = 0; s < 100; ++s) t += "[S" + std::to_string(s) + "]\nk=" + std::to_string(s) + "\nK=dup\n";
    t += "[Small]\n";
    for (int i = 0; i < 60; ++i) t += "x" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    return t;
}

TEST(PDDXSource, AnswersAsTheIniServiceForLargeAndRepeatedSections) {
    expectSameAnswers(manyKeys(), {{"Big", "k149"}, {"BIG", "new"}, {"small", "b"}, {"S99", "k"}, {"Small", "x59"}});
    // Asked out of file order too.
    const PDDXSource src = PDDXSource::parse(manyKeys(), "t");
    // The expected answers show that the first value wins: S5's k is "5" and not "dup", Small's a
    // is "1" and not "2", and Big's k3 is "v3" rather than "v153" or "late".
    EXPECT_EQ(src.get("S5", "k"), "5");
    EXPECT_EQ(src.get("S1", "k"), "1");
    EXPECT_EQ(src.get("Small", "x0"), "0");
    EXPECT_EQ(src.get("Small", "a"), "1");
    EXPECT_EQ(src.get("Big", "k3"), "v3");
}

TEST(PDDXSource, SectionIdLookups) {
    const PDDXSource src = PDDXSource::parse("[Test Location 2]\nDropData_1=x\n", "t");
    // sectionId matches the section name whatever its case, and an id for a section that is not in
    // the text gives "" for any key.
    EXPECT_EQ(src.get(src.sectionId("test location 2"), "dropdata_1"), "x");
    EXPECT_EQ(src.get(src.sectionId("Test Location 3"), "DropData_1"), "");
}

}  // namespace
