#pragma once
// Small text, number and printing routines that pages of several subsystems share.
// None of them keeps state; GetFormatString reads the units setting of the calibration
// state, and RandomSign and PrintTextFile go through the platform seams.
//
// Failures reported to callers:
//  - StdDevFromSums with n = 0 or 1 throws std::domain_error ("Division by zero"),
//    and plat::OverflowError when the sums are too large to square.
//  - GetListItem with k < 1 throws std::invalid_argument.
// PrintTextFile never fails towards its caller: it tells the person in a message box.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calibdata {

struct CalibState;

// Sample standard deviation from the sum S of n values and the sum Q of their squares:
// sqrt((Q - S*S/n) / (n - 1)), 0 when that variance is zero or negative.
double StdDevFromSums(double sum, double sumOfSquares, std::int32_t n);

// 1 or -1: 1 when the program's uniform random number in [0, 1) is above 0.5.
std::int16_t RandomSign();

// "0" for the empty text; every other text (blanks only included) unchanged.
std::string ZeroIfEmpty(const std::string& text);

double CtoF(double celsius);     // c * 9 / 5 + 32
double FtoC(double fahrenheit);  // (f - 32) * 5 / 9

// The text without blanks (spaces only) at either end and with every run of blanks
// reduced to one blank.
std::string CollapseSpaces(const std::string& text);
// The same into `out` (its room kept), for a reader that collapses every line of a file.
void CollapseSpacesInto(std::string_view text, std::string& out);

// Item k (from 1) of a comma-separated list, or "" when the list has no item k. Items are
// not trimmed. The caller's list is replaced by CollapseSpaces of it (unless it is empty).
// k < 1 with a non-empty list throws std::invalid_argument.
std::string GetListItem(std::int16_t k, std::string& list);

double MinDouble(double a, double b);  // a when a < b, else b
double MaxDouble(double a, double b);  // a when a >= b, else b

// The display format pattern for a kind of value: 0 deflection, 1 load, 2 date, 3 time,
// 4 to 6 fixed decimals, anything else the general pattern. Kinds 0, 1 and the general
// pattern depend on the units.
std::string GetFormatString(double kind, bool englishUnits);
// The same with the units setting of the calibration state (EnglishUnits).
std::string GetFormatString(double kind, const CalibState& state);

// "A" for 1 to "W" for 23; "" for any other n.
std::string ColumnLetter(std::int16_t n);

// Printed text reports: 10-point "Courier New", portrait, every line behind a 6-blank
// margin, lines wider than 86 characters wrapped, a line holding only a form feed
// starting a new page, and 4 empty lines at the top of the first page and of every page
// a form feed starts.
inline constexpr std::size_t kPrintTopMarginLines = 4;
inline constexpr std::size_t kPrintLeftMarginBlanks = 6;
inline constexpr std::size_t kPrintWrapColumns = 86;
// Lines that fit on one portrait letter page in 10-point "Courier New" (six lines to the
// inch over 11 inches). A page that is full continues on the next sheet, as the printer
// does, without a new top margin.
inline constexpr std::size_t kPrintLinesPerPage = 66;

// Splits one report line (longer than 86 characters) into the pieces printed on
// successive lines, without the left margin. A line of 86 characters or fewer is one piece.
std::vector<std::string> WrapPrintLine(const std::string& line);

// The pages and printed lines of a text report given as its lines. linesPerPage = 0
// means pages only end at form feeds.
std::vector<std::vector<std::string>> LayoutTextForPrinting(const std::vector<std::string>& lines,
                                                            std::size_t linesPerPage = kPrintLinesPerPage);

// Prints a text report file through the printer seam. When the file cannot be read or
// printing fails, shows "Error :" + the description under "Printing File..." with the
// error icon and OK only, and returns normally.
void PrintTextFile(const std::string& path);

}  // namespace calibdata
