#include "calibdata/SharedRoutines.h"

#include "calibdata/CalibState.h"
#include "platform/Format.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <cmath>
#include <exception>
#include <stdexcept>

namespace calibdata {

double StdDevFromSums(double sum, double sumOfSquares, std::int32_t n)
{
    if (n == 0 || n == 1)
        throw std::domain_error("Division by zero");
    const double count = static_cast<double>(n);
    const double square = sum * sum;
    if (!std::isfinite(square))
        throw plat::OverflowError();
    // In this order: S squared, divided by n, taken from Q, the difference divided by n - 1.
    const double variance = (sumOfSquares - square / count) / (count - 1.0);
    if (std::isnan(variance))
        throw plat::OverflowError();
    if (variance <= 0.0)
        return 0.0;
    return std::sqrt(variance);
}

std::int16_t RandomSign()
{
    const double r = plat::seams().random->next();
    return r > 0.5 ? 1 : -1;
}

std::string ZeroIfEmpty(const std::string& text)
{
    return text.empty() ? std::string("0") : text;
}

double CtoF(double celsius)
{
    return celsius * 9.0 / 5.0 + 32.0;
}

double FtoC(double fahrenheit)
{
    return (fahrenheit - 32.0) * 5.0 / 9.0;
}

std::string CollapseSpaces(const std::string& text)
{
    std::string out;
    CollapseSpacesInto(text, out);
    return out;
}

void CollapseSpacesInto(std::string_view text, std::string& out)
{
    // Replacing every pair of blanks until none is left leaves one blank of each run. The
    // bytes are copied on plain pointers: a drop file's every line comes through here.
    const char* from = text.data();
    const char* end = from + text.size();
    while (from < end && *from == ' ')
        ++from;
    while (end > from && end[-1] == ' ')
        --end;
    out.resize(static_cast<std::size_t>(end - from));
    char* const first = out.data();
    char* to = first;
    for (; from < end; ++from) {
        if (*from == ' ' && to != first && to[-1] == ' ')
            continue;
        *to++ = *from;
    }
    out.resize(static_cast<std::size_t>(to - first));
}

std::string GetListItem(std::int16_t k, std::string& list)
{
    if (list.empty())
        return {};
    // A list read item by item is collapsed once: later calls find nothing to collapse and
    // leave it as it is, without copying it.
    if (list.front() == ' ' || list.back() == ' ' || list.find("  ") != std::string::npos)
        list = CollapseSpaces(list);
    if (k < 1)
        throw std::invalid_argument("Invalid procedure call or argument: list item " + std::to_string(k));
    // Item k runs from after the (k-1)th comma to the next comma or the list's end.
    std::size_t start = 0;
    for (int i = 1; i < k; ++i) {
        const std::size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            return {};
        start = comma + 1;
    }
    const std::size_t end = list.find(',', start);
    return list.substr(start, (end == std::string::npos ? list.size() : end) - start);
}

double MinDouble(double a, double b)
{
    return a < b ? a : b;
}

double MaxDouble(double a, double b)
{
    return a >= b ? a : b;
}

std::string GetFormatString(double kind, bool englishUnits)
{
    if (kind == 0)
        return englishUnits ? "#0.000" : "#,##0.0";
    if (kind == 1)
        return englishUnits ? "#,##0" : "#0.00";
    if (kind == 2)
        return "dd-mmm-yyyy";
    if (kind == 3)
        return "hh:nn:ss";
    if (kind == 4)
        return "#0.00";
    if (kind == 5)
        return "#0.000";
    if (kind == 6)
        return "#0.0000";
    return englishUnits ? "#0.000#" : "#,##0.00#";
}

std::string GetFormatString(double kind, const CalibState& state)
{
    return GetFormatString(kind, state.EnglishUnits);
}

std::string ColumnLetter(std::int16_t n)
{
    if (n < 1 || n > 23)
        return {};
    return std::string(1, static_cast<char>('A' + (n - 1)));
}

std::vector<std::string> WrapPrintLine(const std::string& line)
{
    constexpr std::size_t width = kPrintWrapColumns;
    std::vector<std::string> pieces;
    if (line.size() <= width) {
        pieces.push_back(line);
        return pieces;
    }
    std::string rest = line;
    while (!rest.empty()) {
        if (rest.size() <= width) {
            pieces.push_back(rest);
            break;
        }
        const std::string head = rest.substr(0, width);
        std::size_t cut = width;       // characters printed on this line
        std::size_t resume = width;    // where the rest continues (0-based)
        if (head.back() != '.' && head.back() != '?') {
            const auto blank = head.rfind(' ');
            if (blank != std::string::npos) {
                const std::size_t b = blank + 1;  // 1-based position of the last blank
                if (b == width && rest[width] == ' ') {
                    // A blank on both sides of the edge: drop both from the printed line.
                    cut = width - 1;
                    resume = width + 1;
                } else {
                    cut = b;  // the piece ends with its blank
                    resume = b;
                }
            }
        }
        pieces.push_back(rest.substr(0, cut));
        rest.erase(0, resume);
    }
    return pieces;
}

std::vector<std::vector<std::string>> LayoutTextForPrinting(const std::vector<std::string>& lines,
                                                            std::size_t linesPerPage)
{
    std::vector<std::vector<std::string>> pages;
    auto newPageWithMargin = [&pages] {
        pages.emplace_back(kPrintTopMarginLines, std::string());
    };
    auto print = [&pages, linesPerPage](std::string text) {
        // A full sheet goes on on the next one, as a printer does, without a new top margin.
        if (linesPerPage > 0 && pages.back().size() >= linesPerPage)
            pages.emplace_back();
        pages.back().push_back(std::move(text));
    };
    const std::string margin(kPrintLeftMarginBlanks, ' ');

    newPageWithMargin();
    for (const std::string& line : lines) {
        if (line == "\f") {
            newPageWithMargin();
            continue;
        }
        for (const std::string& piece : WrapPrintLine(line))
            print(margin + piece);
    }
    return pages;
}

void PrintTextFile(const std::string& path)
{
    try {
        const std::vector<std::string> lines = plat::readTextLines(path);
        plat::PrintJob job;
        job.title = plat::appTitle();
        job.fontSize = 10.0;
        job.portrait = true;
        job.fontName = "Courier New";
        job.pages = LayoutTextForPrinting(lines);
        plat::seams().printer->print(job);
    } catch (const std::exception& e) {
        plat::MessageBoxRequest box;
        box.title = "Printing File...";
        box.text = std::string("Error :") + e.what();
        box.buttons = plat::vbOKOnly;
        box.icon = plat::vbCritical;
        plat::MsgBox(box);
    }
}

}  // namespace calibdata
