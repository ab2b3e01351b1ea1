// The one reading of INI lines: what each shape of line is, the byte-order mark and the line
// ends, and the INI service's writes into a file that begins with the mark.
#include "platform/IniFile.h"
#include "platform/IniLines.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace plat;

namespace {

struct LineCase {
    const char* name;
    std::string raw;
    ini::LineKind kind;
    const char* lineName;
    const char* value;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

using K = ini::LineKind;
const LineCase kLines[] = {
    {"heading", "[FWD Calibration Center]", K::Section, "FWD Calibration Center", ""},
    {"heading_padded", " \t[ Device Calibration\t]  ", K::Section, "Device Calibration", ""},
    {"heading_then_words", "[A] what follows is ignored", K::Section, "A", ""},
    {"heading_up_to_the_first_bracket", "[A]B]", K::Section, "A", ""},
    {"empty_heading", "[]", K::Section, "", ""},
    // A heading whose "]" was lost heads its section all the same, as the classic profile
    // functions read it: the name runs to the line's end.
    {"bracket_never_closed", "[B", K::Section, "B", ""},
    {"bracket_never_closed_padded", " [ B \t", K::Section, "B", ""},
    {"bracket_never_closed_with_an_equals_sign", "[B=2", K::Section, "B=2", ""},
    {"bracket_alone", "[", K::Section, "", ""},
    {"key", "CalibrationCenter=Harlow Yard", K::Key, "CalibrationCenter", "Harlow Yard"},
    {"key_padded", "\t Key \t=\t value  with  blanks \t", K::Key, "Key", "value  with  blanks"},
    {"key_empty_value", "Key =", K::Key, "Key", ""},
    {"second_equals_sign_is_value", "Eq = a=b", K::Key, "Eq", "a=b"},
    {"double_quotes_dropped", "Q = \" inside \"", K::Key, "Q", " inside "},
    {"single_quotes_dropped", "Q='x'", K::Key, "Q", "x"},
    {"quotes_that_do_not_match", "Q=\"x'", K::Key, "Q", "\"x'"},
    {"one_quote", "Q=\"", K::Key, "Q", "\""},
    {"comment", ";CalibrationCenter=x", K::Nothing, "", ""},
    {"comment_padded", "  ; a=b", K::Nothing, "", ""},
    {"no_equals_sign", "CalibrationCenter Harlow", K::Nothing, "", ""},
    {"blank_key", "=Harlow", K::Nothing, "", ""},
    {"blank_key_padded", " \t = Harlow", K::Nothing, "", ""},
    {"blank", " \t ", K::Nothing, "", ""},
    {"empty", "", K::Nothing, "", ""},
    // The mark belongs to the start of a text, not of a line.
    {"mark_inside_a_text", "\xEF\xBB\xBF[A]", K::Nothing, "", ""},
};

using IniLine = skmtest::Rows;

TEST_P(IniLine, IsReadForWhatItIs) {
    const LineCase& c = skmtest::caseOf<LineCase>();
    const ini::Line line = ini::ReadLine(c.raw);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.name, c.lineName);
    EXPECT_EQ(line.value, c.value);
}
INSTANTIATE_TEST_SUITE_P(Shapes, IniLine, skmtest::rowsOf(kLines), skmtest::caseName<LineCase>);

// What the reading gives of a text: "[name]" for a heading, "key=value" for a key line.
std::vector<std::string> readingOf(std::string_view text) {
    std::vector<std::string> out;
    ini::ForEachLine(text, [&](const ini::Line& line, std::size_t start) {
        const std::string where = "@" + std::to_string(start);
        if (line.kind == ini::LineKind::Section) out.push_back("[" + std::string(line.name) + "]" + where);
        else out.push_back(std::string(line.name) + "=" + std::string(line.value) + where);
    });
    return out;
}

// Lines joined with an end, the mark before them or not.
std::string joined(const std::vector<std::string>& lines, std::string_view end, bool mark) {
    std::string text = mark ? std::string(ini::kByteOrderMark) : std::string();
    for (const std::string& l : lines) text += l + std::string(end);
    return text;
}

// Every line end, with and without the mark, reads as the same lines; lines that are nothing
// are left out.
TEST(IniLines, TheMarkAndTheLineEndsAreNoPartOfTheLines) {
    const std::vector<std::string> lines = {"[A]", "X=1", "[B", "X=2", "", ";c", "[C]", " Y = 'y' "};
    for (const bool mark : {false, true})
        for (const std::string_view end : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE(std::string(mark ? "mark, " : "") + (end == "\r\n" ? "CR LF" : end == "\n" ? "LF" : "CR"));
            const std::string text = joined(lines, end, mark);
            // Offsets: after the mark, each line one end further on.
            const std::size_t m = mark ? 3 : 0;
            const std::size_t e = end.size();
            const std::size_t at3 = m, atX1 = at3 + 3 + e, atB = atX1 + 3 + e, atX2 = atB + 2 + e;
            const std::size_t atC = atX2 + 3 + e + e + 2 + e;
            const std::vector<std::string> want = {"[A]@" + std::to_string(at3), "X=1@" + std::to_string(atX1),
                                                   "[B]@" + std::to_string(atB),
                                                   "X=2@" + std::to_string(atX2), "[C]@" + std::to_string(atC),
                                                   "Y=y@" + std::to_string(atC + 3 + e)};
            EXPECT_EQ(readingOf(text), want);
            // Without a last line end the last line still counts.
            EXPECT_EQ(readingOf(text.substr(0, text.size() - e)), want);
        }
    // Key lines before the first heading belong to no section.
    EXPECT_EQ(readingOf("Lead=x\n[A]\n"), std::vector<std::string>{"[A]@7"});
    // Only the start of the text holds the mark: twice, the second is a byte of the first line.
    EXPECT_EQ(readingOf("\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nX=1\r\n"), std::vector<std::string>{});
    EXPECT_EQ(readingOf("\xEF\xBB\xBF"), std::vector<std::string>{});
    EXPECT_EQ(readingOf("\xEF\xBB"), std::vector<std::string>{});
}

// A reader may stop at the line it looked for.
TEST(IniLines, AReaderStopsWhereItFoundItsLine) {
    int seen = 0;
    ini::ForEachLine("[A]\nX=1\nY=2\nZ=3\n", [&](const ini::Line& line, std::size_t) {
        ++seen;
        return line.name != "Y";
    });
    EXPECT_EQ(seen, 3);
}

// The INI service reads a file that begins with the mark as the same file without it, and a
// key written into it lands where it would without the mark; the mark stays where it was.
TEST(IniLines, TheServiceReadsAndWritesAFileThatBeginsWithTheMark) {
    const std::string body = "[Pavement Deflection Data Exchange File]\r\nPDDXVersionNumber=1.1\r\n"
                             "[FWD Calibration Center]\r\nCalibrationCenter=Harlow\r\n";
    auto withEnd = [](std::string text, std::string_view end) {
        for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
            text.replace(at, 2, end);
        return text;
    };
    for (const std::string_view end : {"\r\n", "\n", "\r"}) {
        const std::string plain = withEnd(body, end);
        const std::string marked = std::string(ini::kByteOrderMark) + plain;
        IniFile a = IniFile::parse(plain);
        IniFile b = IniFile::parse(marked);
        EXPECT_EQ(b.sections(), a.sections());
        EXPECT_EQ(b.get("Pavement Deflection Data Exchange File", "PDDXVersionNumber"), "1.1");
        for (IniFile* ini : {&a, &b}) {
            ini->set("Pavement Deflection Data Exchange File", "DecimalSymbol", ".");
            ini->set("Pavement Deflection Data Exchange File", "PDDXVersionNumber", "1.2");
            ini->set("FWD Calibration Center", "CalibrationCenter", "Nordwick");
        }
        EXPECT_EQ(b.text(), std::string(ini::kByteOrderMark) + a.text());
        EXPECT_EQ(a.text(), withEnd("[Pavement Deflection Data Exchange File]\r\nPDDXVersionNumber=1.2\r\nDecimalSymbol=.\r\n"
                                    "[FWD Calibration Center]\r\nCalibrationCenter=Nordwick\r\n",
                                    end));
        // Read again, the written text means the same.
        EXPECT_EQ(IniFile::parse(b.text()).get("Pavement Deflection Data Exchange File", "DecimalSymbol"), ".");
    }
}

// Every short text over the bytes that shape a line (brackets, "=", ";", quotes, blanks, tabs,
// NUL, CR, LF, a byte above 0x7F) read, and every short name written: the writer takes every
// key and section name the reader gives, and writes into that very key or section (no line
// added for a key, no heading added for a section); a name the writer takes reads back as
// itself, and one it refuses is none the reader gives.
std::string trimmedName(std::string_view name) { return std::string(TrimSpacesAndTabs(name)); }
std::size_t lineCount(std::string_view text) {
    std::size_t n = 0;
    ini::ForEachRawLine(text, [&](std::size_t, std::string_view) { ++n; });
    return n;
}

TEST(IniLines, TheReaderAndTheWriterTakeTheSameNames) {
    const std::string_view alphabet("a \t[]=;\"\0\r\n\xE9", 12);
    // Every string of up to `most` bytes of the alphabet.
    auto everyString = [&](std::size_t most) {
        std::vector<std::string> out = {""};
        for (std::size_t from = 0, length = 1; length <= most; ++length) {
            const std::size_t to = out.size();
            for (std::size_t i = from; i < to; ++i)
                for (const char c : alphabet) out.push_back(out[i] + c);
            from = to;
        }
        return out;
    };
    std::set<std::string> keysRead, sectionsRead;
    for (const std::string& line : everyString(4)) {
        const std::string text = "[S]\r\nk=1\r\n" + line + "\r\n";
        const IniFile read = IniFile::parse(text);
        for (const std::string& section : read.sections()) {
            // The first lines' own section and key are written by the cases that read them.
            if (section == "S" && read.keys(section).size() == 1) continue;
            sectionsRead.insert(section);
            IniFile into = read;
            ASSERT_NO_THROW(into.set(section, "added", "w")) << testing::PrintToString(line);
            const IniFile back = IniFile::parse(into.text());
            EXPECT_EQ(back.sections(), read.sections()) << testing::PrintToString(line);
            EXPECT_EQ(lineCount(into.text()), lineCount(text) + 1) << testing::PrintToString(line);
            EXPECT_EQ(back.get(section, "added"), "w") << testing::PrintToString(line);
            for (const std::string& key : read.keys(section)) {
                if (section == "S" && key == "k") continue;
                keysRead.insert(key);
                IniFile written = read;
                ASSERT_NO_THROW(written.set(section, key, "w"))
                    << testing::PrintToString(line) << " [" << section << "] " << key;
                const IniFile again = IniFile::parse(written.text());
                EXPECT_EQ(again.get(section, key), "w") << testing::PrintToString(line);
                EXPECT_EQ(again.keys(section), read.keys(section)) << testing::PrintToString(line);
                EXPECT_EQ(lineCount(written.text()), lineCount(text)) << testing::PrintToString(line);
            }
        }
    }
    for (const std::string& name : everyString(3)) {
        IniFile key = IniFile::parse("[S]\r\nk=1\r\n");
        bool taken = true;
        try {
            key.set("S", name, "v");
        } catch (const std::invalid_argument&) {
            taken = false;
        }
        const std::string trimmed = trimmedName(name);
        if (taken) {
            const IniFile back = IniFile::parse(key.text());
            EXPECT_EQ(back.keys("S"), (std::vector<std::string>{"k", trimmed})) << testing::PrintToString(name);
            EXPECT_EQ(back.get("S", trimmed), "v") << testing::PrintToString(name);
        } else {
            EXPECT_EQ(keysRead.count(trimmed), 0u) << testing::PrintToString(name) << " is read as a key, but not written";
        }
        IniFile section = IniFile::parse("[S]\r\nk=1\r\n");
        taken = true;
        try {
            section.set(name, "k", "v");
        } catch (const std::invalid_argument&) {
            taken = false;
        }
        if (taken) {
            const IniFile back = IniFile::parse(section.text());
            const std::vector<std::string> want =
                equalsNoCase(trimmed, "S") ? std::vector<std::string>{"S"} : std::vector<std::string>{"S", trimmed};
            EXPECT_EQ(back.sections(), want) << testing::PrintToString(name);
            EXPECT_EQ(back.get(trimmed, "k"), "v") << testing::PrintToString(name);
        } else if (name.size() <= 2) {
            EXPECT_EQ(sectionsRead.count(trimmed), 0u)
                << testing::PrintToString(name) << " is read as a section, but not written";
        }
    }
    // The lines the fuzzer found: a heading without its "]" was read as a key the writer
    // refused.
    IniFile found = IniFile::parse("[A]\r\n[ions=1\r\n");
    EXPECT_EQ(found.sections(), (std::vector<std::string>{"A", "ions=1"}));
    found.set("ions=1", "k", "v");
    EXPECT_EQ(found.text(), "[A]\r\n[ions=1\r\nk=v\r\n");
}

}  // namespace
