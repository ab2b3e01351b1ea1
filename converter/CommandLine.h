#pragma once
// Command-line mode: the calibration program (or a user in a shell) passes one argument,
// the data file's path, "," and the type code. The converter writes the converted file
// beside the input and ends, without a window.
#include "converter/ConverterSettings.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace velkorn {

struct CommandLine {
    std::string Path;
    std::int32_t FileType = 0;
};

// Exit statuses of a command-line run.
enum ExitStatus : int {
    ExitConverted = 0,
    ExitConversionFailed = 1,  // missing or unreadable file, reader error, output not written
    ExitBadArgument = 2,       // no ",", no path, or a code that is not a whole number
    ExitUnknownFileType = 3,   // a code without a reader (5, below 0, above 10)
};

// Splits "<path>,<code>" at its last "," (so a path may itself hold ","). The code is a
// decimal whole number in the 32-bit range, blanks around it allowed. On failure returns
// nullopt and sets `error` to the cause.
std::optional<CommandLine> ParseCommandLine(std::string_view text, std::string& error);

// The argument text from a program's arguments: the arguments after the program name joined
// by one blank (a launcher that splits an unquoted path at its blanks still gives the path).
std::string ArgumentText(int argc, const char* const* argv);

// `text` for one line of standard error: control bytes (a line break in a path, an escape
// sequence quoted from a file, a C1 control) are shown as "\n", "\r", "\t" or "\xNN", so that
// nothing from outside splits the line or reaches the terminal as a command
// (plat::printableLine, for the terminal the program runs on).
std::string PrintableLine(std::string_view text);

// The whole command-line run: loads the settings from `dataFolder`, takes the type code as
// the saved default, converts, saves the settings. Every failure is one line on `err`
// naming the file and the cause. Returns the exit status. A file converted with warnings
// (values only carried along written as missing, lines passed over) is converted: each warning
// is one line on `err` ("Velkorn: warning: ...") and the status is ExitConverted.
int RunCommandLine(ConverterRunState& state, std::string_view argText, const std::filesystem::path& dataFolder,
                   std::ostream& err);

}  // namespace velkorn
