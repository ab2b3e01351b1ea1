// A write of a key changes the lines of that key and nothing else: every other byte of the
// file (its line ends, CR LF, LF, CR or mixed, a last line without an end, a byte-order mark)
// stays as it was, and an added line takes the line end of the lines around it.
#include "platform/IniFile.h"
#include "platform/IniLines.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace plat;

namespace {

// The lines of the file written into: a comment, a key given again in the section given
// again, a heading with words after it, and a last line that is a key.
const std::vector<std::string> kKeptLines = {
    "; kept \xE9", "[A]", "a1 = one ", "k=1", "", "[a]", " K = 1", "  [B] tail", "b1 = x\xE9 \t",
};

// One form of line ends: the ends of the lines in turn, the last line with its end or not,
// a byte-order mark or not.
struct KeptEndForm {
    const char* name;
    std::vector<std::string> ends;
};
const KeptEndForm kEndForms[] = {
    {"CR_LF", {"\r\n"}},
    {"LF", {"\n"}},
    {"CR", {"\r"}},
    {"mixed", {"\r\n", "\n", "\r"}},
    {"mixed_other_way", {"\r", "\r\n", "\n", "\n"}},
};

// A write and what it makes of the lines: lines rewritten (by index), lines added after a
// line (by index), lines added at the end.
struct KeptWrite {
    const char* name;
    std::vector<std::pair<std::string, std::string>> sets;  // "section/key", value
    std::map<std::size_t, std::string> rewritten;
    std::map<std::size_t, std::vector<std::string>> added;
    std::vector<std::string> atEnd;
};
const KeptWrite kWrites[] = {
    {"replace", {{"A/a1", "new"}}, {{2, "a1=new"}}, {}, {}},
    {"add_to_a_section", {{"A/n", "v"}}, {}, {{3, {"n=v"}}}, {}},
    {"add_to_the_last_section", {{"b/n", "v"}, {"B/m", "w"}}, {}, {{8, {"n=v", "m=w"}}}, {}},
    {"add_a_section", {{"C/c", "v"}, {"D/d", "w"}}, {}, {}, {"[C]", "c=v", "[D]", "d=w"}},
    {"key_given_twice", {{"a/K", "2"}}, {{3, "k=2"}, {6, "K=2"}}, {}, {}},
    {"replace_the_last_line", {{"B/B1", "y"}}, {{8, "b1=y"}}, {}, {}},
    {"every_kind_at_once",
     {{"A/a1", "new"}, {"A/n", "v"}, {"b/n", "v"}, {"C/c", "v"}, {"a/K", "2"}, {"B/B1", "y"}},
     {{2, "a1=new"}, {3, "k=2"}, {6, "K=2"}, {8, "b1=y"}},
     {{3, {"n=v"}}, {8, {"n=v"}}},
     {"[C]", "c=v"}},
};

struct KeptLine {
    std::string text;
    std::string end;
};

std::string keptJoined(bool mark, const std::vector<KeptLine>& lines) {
    std::string out = mark ? std::string(ini::kByteOrderMark) : std::string();
    for (const KeptLine& l : lines) out += l.text + l.end;
    return out;
}

// What the write should leave: the lines as they were, those of the key rewritten with their
// own ends, added lines with the end of the line they follow (at the end of the file, or
// after a last line without an end, the file's last line end); a file whose last line had no
// end still ends without one.
std::vector<KeptLine> keptExpected(const std::vector<KeptLine>& before, const KeptWrite& w) {
    std::string lastEnd = "\r\n";
    for (const KeptLine& l : before)
        if (!l.end.empty()) lastEnd = l.end;
    std::vector<KeptLine> out;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto r = w.rewritten.find(i);
        out.push_back({r == w.rewritten.end() ? before[i].text : r->second, before[i].end});
        if (const auto a = w.added.find(i); a != w.added.end())
            for (const std::string& l : a->second) out.push_back({l, before[i].end.empty() ? lastEnd : before[i].end});
    }
    for (const std::string& l : w.atEnd) out.push_back({l, lastEnd});
    if (before.back().end.empty()) {
        for (std::size_t i = 0; i + 1 < out.size(); ++i)
            if (out[i].end.empty()) out[i].end = out[i + 1].end;
        out.back().end.clear();
    }
    return out;
}

TEST(IniKeptBytes, AWriteChangesOnlyTheLinesOfItsKey) {
    for (const KeptEndForm& form : kEndForms)
        for (const bool lastEnded : {true, false})
            for (const bool mark : {false, true}) {
                std::vector<KeptLine> before;
                for (std::size_t i = 0; i < kKeptLines.size(); ++i)
                    before.push_back({kKeptLines[i], form.ends[i % form.ends.size()]});
                if (!lastEnded) before.back().end.clear();
                const std::string text = keptJoined(mark, before);
                const IniFile read = IniFile::parse(text);
                EXPECT_EQ(read.text(), text);
                for (const KeptWrite& w : kWrites) {
                    SCOPED_TRACE(std::string(form.name) + (lastEnded ? "" : ", last line without an end") +
                                 (mark ? ", byte-order mark" : "") + ", " + w.name);
                    IniFile written = read;
                    for (const auto& [where, value] : w.sets) {
                        const std::size_t slash = where.find('/');
                        written.set(where.substr(0, slash), where.substr(slash + 1), value);
                    }
                    const std::string out = written.text();
                    EXPECT_EQ(out, keptJoined(mark, keptExpected(before, w)));
                    // Read again, the file gives the values written and every other as before.
                    const IniFile back = IniFile::parse(out);
                    EXPECT_FALSE(FindKeyGivenTwice(back).has_value());
                    for (const auto& [where, value] : w.sets) {
                        const std::size_t slash = where.find('/');
                        EXPECT_EQ(back.get(where.substr(0, slash), where.substr(slash + 1)), value) << where;
                    }
                    for (const std::string& section : read.sections())
                        for (const std::string& key : read.keys(section)) {
                            bool set = false;
                            for (const auto& [where, value] : w.sets)
                                set = set || (equalsNoCase(where, section + "/" + key));
                            if (!set) {
                                EXPECT_EQ(back.get(section, key), read.get(section, key)) << section << "/" << key;
                            }
                        }
                }
            }
}

// Texts with no line end to follow: a new file takes CR LF; a text of one line without an
// end gains one before the added lines, and still ends without one.
struct KeptBareCase {
    const char* name;
    std::string before;
    std::string after;
};
const KeptBareCase kBareCases[] = {
    {"new_file", "", "[S]\r\nk=v\r\n"},
    {"only_a_mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[S]\r\nk=v\r\n"},
    {"one_heading_without_an_end", "[S]", "[S]\r\nk=v"},
    {"one_comment_without_an_end", "; c", "; c\r\n[S]\r\nk=v"},
    {"one_key_without_an_end", "\xEF\xBB\xBF[S]k=1", "\xEF\xBB\xBF[S]k=1\r\nk=v"},
    {"blank_lines_only", "\n\n", "\n\n[S]\nk=v\n"},
};
using IniBareText = skmtest::Rows;
TEST_P(IniBareText, AddedLinesTakeCrLf) {
    const KeptBareCase& c = skmtest::caseOf<KeptBareCase>();
    IniFile ini = IniFile::parse(c.before);
    ini.set("S", "k", "v");
    EXPECT_EQ(ini.text(), c.after);
}
INSTANTIATE_TEST_SUITE_P(Texts, IniBareText, skmtest::rowsOf(kBareCases), skmtest::caseName<KeptBareCase>);

}  // namespace
