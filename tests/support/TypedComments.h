#pragma once
// Comments as an operator types them into the comment box, and the lines each must come
// back as after a save and a restore (continued or reviewed): every line in its place, as
// typed and whole however long, but for a comma, which the saved list keeps as ";".
#include <array>
#include <initializer_list>
#include <ostream>
#include <string>

namespace skmtest {

struct TypedComment {
    const char* name;
    std::string typed;                   // the box's text, line breaks as the box gives them
    std::array<std::string, 10> lines;   // CalibrationComment lines 0 to 9 afterwards
    std::string shown;                   // the boxes' text after the restore
};

inline void PrintTo(const TypedComment& c, std::ostream* os) { *os << c.name; }

// Line k of a long comment: `length` characters that tell where they came from ("3:" and
// then a run of words), so that a line cut, shifted or merged into another shows.
inline std::string LongCommentLine(int k, std::size_t length) {
    std::string line = std::to_string(k) + ":";
    const std::string words = " stand " + std::to_string(k) + " dry;";
    while (line.size() < length) line += words;
    line.resize(length);
    return line;
}
// The long lines typed, joined by the box's CR LF, and the text shown after a restore.
inline std::string LongCommentText(std::initializer_list<std::size_t> lengths) {
    std::string text;
    int k = 0;
    for (std::size_t length : lengths) {
        if (k > 0) text += "\r\n";
        text += LongCommentLine(k, length);
        ++k;
    }
    return text;
}
inline std::array<std::string, 10> LongCommentLines(std::initializer_list<std::size_t> lengths) {
    std::array<std::string, 10> lines;
    int k = 0;
    for (std::size_t length : lengths) {
        lines[static_cast<std::size_t>(k)] = LongCommentLine(k, length);
        ++k;
    }
    return lines;
}

inline const TypedComment kTypedComments[] = {
    {"empty_middle_line", "Calibration at Nordwick\r\n\r\nWind, light",
     {"Calibration at Nordwick", "", "Wind; light"}, "Calibration at Nordwick\r\n\r\nWind; light"},
    {"leading_blank", " Calibration at Nordwick\r\n  indented", {" Calibration at Nordwick", "  indented"},
     " Calibration at Nordwick\r\n  indented"},
    {"trailing_empty_line", "first\r\nsecond\r\n", {"first", "second"}, "first\r\nsecond"},
    {"trailing_blank", "first\r\nlast ", {"first", "last "}, "first\r\nlast "},
    {"commas_and_semicolons", "a, b; c\r\n;d,\r\n,", {"a; b; c", ";d;", ";"}, "a; b; c\r\n;d;\r\n;"},
    {"blank_runs_and_a_blank_line", "a  b\r\n \r\nc   ", {"a  b", " ", "c   "}, "a  b\r\n \r\nc   "},
    {"quotes_around_the_line", "\"Dry\"", {"\"Dry\""}, "\"Dry\""},
    {"first_line_empty", "\r\nsecond", {"", "second"}, "\r\nsecond"},
    {"single_line", "Stand at 20 C", {"Stand at 20 C"}, "Stand at 20 C"},
    {"line_feeds_alone", "one\n\nthree", {"one", "", "three"}, "one\r\n\r\nthree"},
    // Ten lines, the most a saved comment keeps, the tenth ending with a blank.
    {"ten_lines", " 0\r\n1\r\n\r\n3\r\n4\r\n\r\n6\r\n7\r\n8\r\n9 ",
     {" 0", "1", "", "3", "4", "", "6", "7", "8", "9 "}, " 0\r\n1\r\n\r\n3\r\n4\r\n\r\n6\r\n7\r\n8\r\n9 "},
    // Longer than the 1000 characters a classic reader's buffer holds, in every way a comment
    // gets there: one long line and a line after it, ten lines of 100, three lines of 400.
    {"line_of_5000_and_a_second", LongCommentText({5000, 12}), LongCommentLines({5000, 12}),
     LongCommentText({5000, 12})},
    {"line_of_1496_and_a_second", LongCommentText({1496, 30}), LongCommentLines({1496, 30}),
     LongCommentText({1496, 30})},
    {"ten_lines_of_100", LongCommentText({100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
     LongCommentLines({100, 100, 100, 100, 100, 100, 100, 100, 100, 100}),
     LongCommentText({100, 100, 100, 100, 100, 100, 100, 100, 100, 100})},
    {"three_lines_of_400", LongCommentText({400, 400, 400}), LongCommentLines({400, 400, 400}),
     LongCommentText({400, 400, 400})},
};

}  // namespace skmtest
