// The comment's lines: split from the box's text, shown, written into the two keys and
// rebuilt from them.
#include "calibdata/CommentLines.h"

#include "calibdata/CalibState.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using calibdata::CalibState;
using calibdata::CommentLineArray;

// Lines the tests write as literals, taken as they stand: no string is built for each one.
using Lines = std::initializer_list<const char*>;

std::unique_ptr<CalibState> withLines(Lines lines) {
    auto s = std::make_unique<CalibState>();
    long long k = 0;
    for (const char* line : lines) s->CalibrationComment(k++) = line;
    return s;
}

CommentLineArray array(Lines lines) {
    CommentLineArray a;
    std::size_t k = 0;
    for (const char* line : lines) a[k++] = line;
    return a;
}

CommentLineArray array(const std::vector<std::string>& lines) {
    CommentLineArray a;
    for (std::size_t k = 0; k < lines.size(); ++k) a[k] = lines[k];
    return a;
}

// The box's text into lines: at CR LF or LF alone, every line written, the rest after the
// tenth break kept whole as line 10.
TEST(CommentLines, TheBoxTextIsSplitIntoEveryLine) {
    static constexpr struct Case {
        const char* text;
        const char* lines[11];  // lines 0 to 10
    } cases[] = {
        {"", {"", "", "", "", "", "", "", "", "", "", ""}},
        {"one", {"one", "", "", "", "", "", "", "", "", "", ""}},
        {"a\r\n\r\nc", {"a", "", "c", "", "", "", "", "", "", "", ""}},
        {"a\n\nc\n", {"a", "", "c", "", "", "", "", "", "", "", ""}},
        {"a\rb\r\n", {"a\rb", "", "", "", "", "", "", "", "", "", ""}},
        {"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10\r\n11"}},
    };
    for (const Case& c : cases) {
        auto s = withLines({"old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"});
        calibdata::TakeCommentText(*s, c.text);
        for (int k = 0; k <= 10; ++k) EXPECT_EQ(s->CalibrationComment(k), c.lines[static_cast<std::size_t>(k)]) << c.text << " line " << k;
    }
}

// The boxes' text: up to the last line that is not empty, empty lines before it kept.
TEST(CommentLines, TheBoxesShowEveryLineUpToTheLast) {
    EXPECT_EQ(calibdata::CommentText(*withLines({})), "");
    EXPECT_EQ(calibdata::CommentText(*withLines({"a", "", "c"})), "a\r\n\r\nc");
    EXPECT_EQ(calibdata::CommentText(*withLines({"", "b"})), "\r\nb");
    EXPECT_EQ(calibdata::CommentText(*withLines({"a", "", "", "", "", "", "", "", "", "", "past the tenth"})), "a");
}

// The two keys as the file holds them, written by hand from their rules.
TEST(CommentLines, TheKeysAreWrittenAsToday) {
    struct Case {
        Lines lines;
        const char* notes;
        const char* comment;
    } const cases[] = {
        {{"Calibration at Nordwick", "", "Wind, light"}, "Calibration at Nordwick,,Wind; light,,,,,,,",
         "Calibration at Nordwick, Wind; light"},
        {{}, ",,,,,,,,,", ""},
        {{"", "b"}, ",b,,,,,,,,", ", b"},
        {{"two\r\nlines"}, "two lines,,,,,,,,,", "two lines"},
        // Blanks at an end of the value, which the reader trims, and quotes it would take off.
        {{" lead"}, "\" lead,,,,,,,,,\"", "\" lead\""},
        {{"a", "trail "}, "a,trail ,,,,,,,,", "\"a, trail \""},
        {{"a", "", "", "", "", "", "", "", "", "z "}, "\"a,,,,,,,,,z \"", "\"a, z \""},
        {{"\"Dry\""}, "\"Dry\",,,,,,,,,", "\"\"Dry\"\""},
        {{"'a", "b'"}, "'a,b',,,,,,,,", "\"'a, b'\""},
    };
    for (const Case& c : cases) {
        auto s = withLines(c.lines);
        EXPECT_EQ(calibdata::NotesKeyValue(*s), c.notes);
        EXPECT_EQ(calibdata::CommentKeyValue(*s), c.comment);
        // What the key reader gives back of them rebuilds the lines.
        const plat::IniFile ini = plat::IniFile::parse(std::string("[s]\r\nNotes=") + c.notes + "\r\nComment=" + c.comment + "\r\n");
        const CommentLineArray back = calibdata::CommentLinesFromKeys(ini.get("s", "Notes"), ini.get("s", "Comment"));
        for (std::size_t k = 0; k < back.size(); ++k) {
            std::string expected = k < c.lines.size() ? c.lines.begin()[k] : "";
            for (char& ch : expected)
                if (ch == ',') ch = ';';
            if (expected == "two\r\nlines") expected = "two lines";
            EXPECT_EQ(back[k], expected) << c.notes << " line " << k;
        }
    }
}

// The lines from the two keys as a reader gives them: the notes' own when both agree,
// otherwise the comment's list alone.
TEST(CommentLines, TheLinesComeFromTheKeysThatAgree) {
    // Lines far longer than a classic reader's buffer: read whole, the two keys agree.
    const std::string first(4979, 'x');
    const std::string written = first + ", a, b, c, d, e, f, g, h, i";
    struct Case {
        const char* name;
        std::string notes;
        std::string comment;
        std::vector<std::string> lines;
    } cases[] = {
        {"agree", "a,,c,,,,,,,", "a, c", {"a", "", "c"}},
        {"agree_blanks_kept", " a,  b,,,,,,,,", " a,   b", {" a", "  b"}},
        {"comment_edited", "a,,c,,,,,,,", "a, d", {"a", "d"}},
        {"no_notes", "", "a, , c", {"a", "", "c"}},
        {"notes_of_another_count", "a,b", "a, b", {"a", "b"}},
        {"comment_blanks_collapse", "", "a,   b  c", {"a", "b c"}},
        {"comment_past_the_tenth", "", "1,2,3,4,5,6,7,8,9,10, 11,12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10, 11,12"}},
        {"long_lines_agree", first + ",a,b,c,d,e,f,g,h,i", written, {first, "a", "b", "c", "d", "e", "f", "g", "h", "i"}},
        // A comment cut short (an editor's, or an older reader's doing) no longer agrees with
        // the notes: it is what the file says, item by item.
        {"comment_cut_short", first + ",a,b,c,d,e,f,g,h,i", written.substr(0, 4999), {first, "a", "b", "c", "d", "e", "f"}},
        {"comment_shorter_but_not_cut", "a,b,,,,,,,,", "a", {"a"}},
        {"nothing", "", "", {}},
    };
    for (const Case& c : cases) {
        const CommentLineArray back = calibdata::CommentLinesFromKeys(c.notes, c.comment);
        const CommentLineArray expected = array(c.lines);
        for (std::size_t k = 0; k < back.size(); ++k) EXPECT_EQ(back[k], expected[k]) << c.name << " line " << k;
    }
}

// A center configuration's notes alone: each item a line as it stands.
TEST(CommentLines, TheNotesAloneGiveTheirItems) {
    EXPECT_EQ(calibdata::CommentLinesFromNotes("a,, c  d,,,,,,,"), array({"a", "", " c  d"}));
    EXPECT_EQ(calibdata::CommentLinesFromNotes(""), array({}));
    EXPECT_EQ(calibdata::CommentLinesFromNotes("1,2,3,4,5,6,7,8,9,10,11"), array({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10,11"}));
}

}  // namespace
