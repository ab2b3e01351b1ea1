#pragma once
// Comments as an operator types them into the comment box, and the lines each must come
// back as after a save and a restore (continued or reviewed): every line in its place, as
// typed, but for a comma, which the saved list keeps as ";".
#include <array>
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
};

}  // namespace skmtest
