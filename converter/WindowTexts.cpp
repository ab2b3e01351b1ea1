/*
 * Composes the titles and messages of the open dialog and review windows from type codes, file
 * names, causes and warning lists, joining lines with CR LF. Type names come from FileTypeName,
 * and names, causes and warnings are escaped through PrintableLine. WarningListText also serves
 * ConvertedWithWarningsText.
 */
#include "converter/WindowTexts.h"

#include "converter/CommandLine.h"
#include "converter/TextRoutines.h"
#include "platform/LineEnd.h"

namespace velkorn {

// A code outside 0..10 has an empty name and gives "Open  File".
std::string OpenFileTitle(std::int32_t fileType) { return "Open " + FileTypeName(fileType) + " File"; }

std::string BatchFileTitle(std::int32_t fileType) {
    return "Find " + FileTypeName(fileType) + " File in Directory to be Processed";
}

std::string ConversionFailedText(const std::string& fileName, const std::string& cause) {
    // A cause may quote a record: its tabs and control bytes are shown escaped, as the
    // command line and the batch summary show them.
    return "Unable to convert " + PrintableLine(fileName) + ":" + plat::kCrLf + PrintableLine(cause);
}

std::string WarningListText(const std::string& path, const std::vector<std::string>& warnings, std::string_view indent) {
    const std::string named = path + ": ";
    std::string text;
    // Past 12 warnings only 11 are listed, so with the "... and N more" line there are still 12
    // lines. For 30 warnings, 11 are listed, then "... and 19 more".
    const std::size_t shown = warnings.size() <= kWarningLinesShown ? warnings.size() : kWarningLinesShown - 1;
    for (std::size_t i = 0; i < shown; ++i) {
        std::string_view line = warnings[i];
        // The prefix is removed only when the warning starts with exactly "<path>: ".
        if (line.substr(0, named.size()) == named) line.remove_prefix(named.size());
        // CR LF goes between lines, never after the last one.
        if (i > 0) text += plat::kCrLf;
        text += std::string(indent) + PrintableLine(line);
    }
    if (shown < warnings.size())
        text += plat::kCrLf + std::string(indent) + "... and " + std::to_string(warnings.size() - shown) + " more";
    return text;
}

std::string ConvertedWithWarningsText(const std::string& fileName, const std::vector<std::string>& warnings) {
    // The file name is passed as the path, so warnings naming this file lose their prefix.
    return PrintableLine(fileName) + " was converted, with warnings (" + std::string(kWarningsAre) + "):" + plat::kCrLf + WarningListText(fileName, warnings, "     ");
}

std::string FolderListFailedText(const std::string& folder, const std::string& cause) {
    return "Unable to list the files of " + folder + ":" + plat::kCrLf + cause;
}

std::string BlankFailedText(const std::string& sourceName) { return "Unable to create file " + sourceName; }

std::string WriteFailedText(const std::string& path, const std::string& cause) {
    return "Unable to create PDDX file:" + plat::kCrLf + path + plat::kCrLf + cause;
}

std::string AddTestLocationFailedText(const std::string& cause) {
    return "Unable to add a test location:" + plat::kCrLf + cause;
}

std::string AddDropsFailedText(const std::string& cause) { return "Unable to add the drops:" + plat::kCrLf + cause; }

}  // namespace velkorn
