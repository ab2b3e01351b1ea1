#pragma once
// The classic BASIC-style conversions and Format patterns the programs rely on, in the
// C locale whatever the user's locale:
//  - Format(number, pattern): "0", "#", ".", ",", "0.0000E+00", literal text; halves
//    rounded away from zero on the value's 15-significant-digit decimal form.
//  - Format(date, pattern): "dd-mmm-yyyy", "mm-dd-yyyy", "yyyymmdd", "hh:nn", "hh:nn:ss",
//    "hh:mm:ss" ("mm" after "hh" means minutes), English month names.
//  - CStr: the general number-to-text conversion (up to 15 significant digits).
//  - CInt / CLng: half-to-even rounding with range checks (OverflowError).
//  - Round: half to even.
#include "platform/DateTime.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

// Classic run-time errors: 6 "Overflow", 13 "Type mismatch".
class OverflowError : public std::runtime_error {
public:
    OverflowError() : std::runtime_error("Overflow") {}
};
class TypeMismatchError : public std::runtime_error {
public:
    TypeMismatchError() : std::runtime_error("Type mismatch") {}
};

std::string Format(double value, std::string_view pattern);
std::string Format(const DateTime& value, std::string_view pattern);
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
bool IsNumeric(std::string_view text);

// Round half to even to `digits` decimals (digits >= 0).
double Round(double value, int digits = 0);

// Dates.
std::string FormatShortDate(const DateTime& d);  // m/d/yyyy
// Reads "m/d/yyyy", "dd-mmm-yyyy", "yyyy-mm-dd" (optionally followed by a time "hh:nn[:ss]").
std::optional<DateTime> ParseDate(std::string_view text);
bool IsDate(std::string_view text);
// Serial day numbers as the classic Date type keeps them (days since 30-Dec-1899 + fraction).
double ToSerial(const DateTime& d);
DateTime FromSerial(double serial);
std::string MonthName(int month, bool abbreviate = false);  // "January" / "Jan"

}  // namespace plat
