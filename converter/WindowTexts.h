#pragma once
// The messages and titles of the converter's open dialog and review windows, in one place:
// the pages show them as they are given (Windows-1252 bytes, CR LF for a line break).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkorn {

// The file chooser's title for Browse: "Open " + the type's name + " File".
std::string OpenFileTitle(std::int32_t fileType);
// The file chooser's title for Batch.
std::string BatchFileTitle(std::int32_t fileType);

// A conversion opened from the dialog failed: the file and the cause on the next line, their
// control bytes escaped (PrintableLine).
std::string ConversionFailedText(const std::string& fileName, const std::string& cause);
// The most warning lines a message lists for one file: more are counted in one line, so that
// the message and its button fit on a 1024 x 768 screen whatever the file holds.
inline constexpr std::size_t kWarningLinesShown = 12;

// The warnings of one file's conversion (each "<path>: line N: ..."), one a line, each
// line opened by `indent`, without the path where it names `path`, control bytes escaped
// (PrintableLine); past kWarningLinesShown, one line "... and N more".
std::string WarningListText(const std::string& path, const std::vector<std::string>& warnings, std::string_view indent);
// What a converted file's warnings are, as the window's headings say before their list: a
// value only carried along written as missing, or a line of no record the format reads
// passed over. Each warning line then says which of the two it is.
inline constexpr std::string_view kWarningsAre =
    "a value only carried along that could not be read written as missing, or a line the format does not read "
    "passed over";
// A file opened from the dialog that converted with warnings: the file, what the warnings
// are (kWarningsAre), then the warnings (WarningListText).
std::string ConvertedWithWarningsText(const std::string& fileName, const std::vector<std::string>& warnings);

// The folder of a batch could not be listed.
std::string FolderListFailedText(const std::string& folder, const std::string& cause);
// Blank PDDX could not make its data set.
std::string BlankFailedText(const std::string& sourceName);

// The review window could not write the data set to `path`.
std::string WriteFailedText(const std::string& path, const std::string& cause);
// Add Tests could not add its test location, or its drops.
std::string AddTestLocationFailedText(const std::string& cause);
std::string AddDropsFailedText(const std::string& cause);

}  // namespace velkorn
