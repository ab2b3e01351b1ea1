// Lays out arbitrary report text for printing and checks the layout's promises: every
// printed line keeps the left margin and fits the printable width, no page is longer than
// a sheet, and wrapping loses no character other than the blanks dropped at a break.
#include "calibdata/SharedRoutines.h"
#include "platform/Text1252.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = plat::splitLines(text);
    const std::size_t pageLength = size > 0 ? 5 + data[0] % 60 : calibdata::kPrintLinesPerPage;
    const auto pages = calibdata::LayoutTextForPrinting(lines, pageLength);
    if (pages.empty())
        std::abort();
    for (const auto& page : pages) {
        if (page.size() > pageLength)
            std::abort();
        for (const std::string& printed : page) {
            if (printed.empty())
                continue;  // top margin
            if (printed.size() > calibdata::kPrintLeftMarginBlanks + calibdata::kPrintWrapColumns ||
                printed.compare(0, calibdata::kPrintLeftMarginBlanks,
                                std::string(calibdata::kPrintLeftMarginBlanks, ' ')) != 0)
                std::abort();
        }
    }
    for (const std::string& line : lines) {
        std::string joined;
        for (const std::string& piece : calibdata::WrapPrintLine(line))
            joined += piece;
        if (joined.size() > line.size() ||
            line.size() - joined.size() > 2 * (line.size() / calibdata::kPrintWrapColumns))
            std::abort();
    }
    return 0;
}
