#pragma once
// The classic BASIC-style conversions and Format patterns the programs rely on, in the
// C locale whatever the user's locale:
//  - Format(number, pattern): "0", "#", ".", ",", "0.0000E+00", literal text; halves
//    rounded away from zero on the value's 15-significant-digit decimal form.
//  - Format(date, pattern) and the other dates: platform/DateTime.h, included here.
//  - CStr: the general number-to-text conversion (up to 15 significant digits).
//  - CInt / CLng: half-to-even rounding with range checks (OverflowError).
//  - Round: half to even.
#include "platform/ClassicErrors.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

std::string Format(double value, std::string_view pattern);
// A signed value as a page or a report shows it (a difference, a change, an offset, a
// voltage, a temperature): as Format writes it, but a value that rounds to zero at the
// pattern's digits shows without a sign: "0.0000", not "-0.0000", and "0.00%", not "-0.00%".
// Every place that shows such a value to a person uses this one rule; Format itself keeps the
// classic text (files written with it stay as they were).
std::string FormatDifference(double value, std::string_view pattern);
// Text patterns: "@" a character or a blank, "&" a character or nothing, filled from the
// right ("!" from the left); "<" / ">" lower / upper case; longer texts are kept whole.
std::string FormatText(std::string_view text, std::string_view pattern);

// General conversion: up to 15 significant digits, no leading blank, "E+nn" form for very
// large or small magnitudes as the classic conversion does ("1E+20", "1.5E-07").
std::string CStr(double value);
std::string CStr(long long value);
// The general conversion of a single-precision number: the value rounded to a float, then
// written with at most 7 significant digits ("1.000" -> "1", 0.98765432 -> "0.9876543"),
// the "E+nn" form from 1E+07 on and below 1E-04.
std::string CStrSingle(double value);
// Str(): as CStr but with a leading blank for values that are not negative.
std::string Str(double value);

// The form in which the classic Print statement writes a number into a text file: a blank
// (or "-"), the general form of up to 15 significant digits without a 0 before the decimal
// point when the magnitude is below 1, and one blank after (0.5 gives " .5 ", -2 "-2 ").
std::string PrintNumber(double value);

// A line as the classic Print statement builds it: texts and numbers one after another,
// Tab(n) to a column and print zones of 14 columns (starting at columns 1, 15, 29, ...).
// Lines printed one after another into a file go into one PrintLine with endLine between
// them (a drop file's thousands of rows are written so, without a text of their own).
class PrintLine {
public:
    PrintLine() = default;
    // An empty line in the room of `room` (its text dropped): a writer of many large files
    // hands the room of one on to the next.
    explicit PrintLine(std::string&& room) : line_(std::move(room)) { line_.clear(); }
    PrintLine& text(std::string_view s);
    PrintLine& number(double value);  // PrintNumber
    // The text of Format(value, "0.0000E+00") with `decimals` zeros after the point, put
    // straight into the line.
    PrintLine& scientific(double value, int decimals);
    // CR LF: what follows starts a new line, its columns counted from its start.
    PrintLine& endLine();
    // Pads with blanks so that the next item starts at `column` (1-based). A line already
    // past it goes on at that column of a new line, as the classic Tab does.
    PrintLine& tab(int column);
    // The next item starts at the first zone start at or after the present column.
    PrintLine& zone();
    const std::string& str() const { return line_; }
    // Room for a text of `bytes` at once; the text, handed over (the line is empty after).
    void reserve(std::size_t bytes) { line_.reserve(bytes); }
    std::string take() {
        lineStart_ = 0;
        return std::move(line_);
    }
    // Empties the line for the next one, keeping its room (files of many rows).
    void clear() {
        line_.clear();
        lineStart_ = 0;
    }

private:
    int column() const;  // 1-based column of the next character
    std::string line_;
    std::size_t lineStart_ = 0;
};

// Whole-number conversions, half to even; out of range throws OverflowError.
std::int16_t CInt(double value);
std::int32_t CLng(double value);
// Text to number: leading/trailing blanks allowed; not a number throws TypeMismatchError.
double CDbl(std::string_view text);
std::int16_t CInt(std::string_view text);
std::int32_t CLng(std::string_view text);
// Val(): reads the longest numeric prefix (blanks inside ignored), 0 when none;
// "&H.." and "&O.." read as hexadecimal and octal. A magnitude past a Double throws OverflowError.
double Val(std::string_view text);
// True when CDbl takes the text: a magnitude past a Double ("1e400") is not numeric.
bool IsNumeric(std::string_view text);

// Round half to even to `digits` decimals (digits >= 0).
double Round(double value, int digits = 0);

}  // namespace plat
