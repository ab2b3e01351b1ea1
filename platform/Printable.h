#pragma once
// Text from outside (a path, bytes quoted from a file) made safe for one line of standard
// error: nothing of it may split the line or reach the terminal as a command.
#include <string>
#include <string_view>

namespace plat {

// True when the locale the program runs under (LC_ALL, else LC_CTYPE, else LANG) names
// UTF-8 as its character set: the terminal then reads UTF-8.
bool terminalIsUtf8();

// `text` with its control bytes shown as "\n", "\r", "\t" or "\xNN": the C0 controls
// (0x00-0x1F), DEL (0x7F) and the C1 controls, which an 8-bit terminal takes from the bytes
// 0x80-0x9F (0x9B opens a control sequence like ESC [). On a UTF-8 terminal a letter written
// in UTF-8 ("Ä" is C3 84) is left whole and a C1 control written in UTF-8 (C2 9B) is escaped;
// on any other terminal every byte from 0x80 to 0x9F is escaped.
std::string printableLine(std::string_view text, bool utf8Terminal);
inline std::string printableLine(std::string_view text) { return printableLine(text, terminalIsUtf8()); }

}  // namespace plat
