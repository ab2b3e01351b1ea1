/*
 * Turns the text of a saved key back into a whole number, number, flag, date or time, each
 * reporting a Fault. It also words the problem for a value that failed. Every converter except
 * ToExactFlag first refuses a value longer than kLongestValueOfType as NotOfType. The problem
 * functions test the same length, so they choose between the too-long words and the type's own
 * words consistently with the converters. ToDateOrTime picks the date or time reader by format and
 * fills in the problem words in one step, and SectionName maps each Section to the section name
 * owned by that file's reader.
 */
#include "calibdata/SavedKeys.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace calibdata::savedkeys {

namespace {

std::string_view savedTrimmed(std::string_view s) { return plat::TrimSpacesAndTabs(s); }

bool savedTooLong(std::string_view text) { return text.size() > kLongestValueOfType; }

std::string savedTooLongProblem(std::string_view text, const char* what) {
    return "the value " + QuotedValue(text) + " of " + std::to_string(text.size()) +
           " characters is longer than any " + what + " a save writes";
}

// The save writes 15 significant digits: the largest doubles come out as a text one step above
// the largest double, which no number grammar holds. Only that text is read back as them.
std::optional<double> savedLargest(std::string_view t) {
    // Static, so the text of the largest double is built once; it is compared against the trimmed
    // text, so blanks around the value still match.
    static const std::string largest = plat::CStr(std::numeric_limits<double>::max());
    if (t == largest) return std::numeric_limits<double>::max();
    // A minus sign directly before that text gives the most negative finite double; a blank
    // between the sign and the digits does not match.
    if (!t.empty() && t[0] == '-' && t.substr(1) == largest) return -std::numeric_limits<double>::max();
    return std::nullopt;
}

}  // namespace

Fault ToWhole(std::string_view text, long long lo, long long hi, long long& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    // The grammar both parses and checks the range; only when it refuses does the code work out
    // which fault it was.
    if (const auto v = plat::grammar::Whole(text, lo, hi)) {
        out = *v;
        return Fault::None;
    }
    // Sign and digits alone that the range does not hold; anything else is no whole number.
    const std::string_view t = savedTrimmed(text);
    // Example: "70000" with hi 32767 is a number with no '.', 'e' or 'E', so it is OutOfRange;
    // "3.7" holds a '.', so it is NotOfType whatever the range.
    const bool whole = plat::grammar::IsNumber(t) && t.find_first_of(".eE") == std::string_view::npos;
    return whole ? Fault::OutOfRange : Fault::NotOfType;
}

Fault ToNumber(std::string_view text, double& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    const std::string_view t = savedTrimmed(text);
    // The three non-finite spellings must match exactly, case included, and are tried before the
    // grammar; savedLargest comes last because the grammar refuses its text.
    if (t == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else if (t == "Inf") out = std::numeric_limits<double>::infinity();
    else if (t == "-Inf") out = -std::numeric_limits<double>::infinity();
    else if (const auto v = plat::grammar::Number(t)) out = *v;
    else if (const auto largest = savedLargest(t)) out = *largest;
    else return Fault::NotOfType;
    return Fault::None;
}

Fault ToFlag(std::string_view text, bool& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    const std::string_view t = savedTrimmed(text);
    if (plat::equalsNoCase(t, "True")) out = true;
    else if (plat::equalsNoCase(t, "False")) out = false;
    else if (const auto v = plat::grammar::Number(t)) out = *v != 0;
    else return Fault::NotOfType;
    return Fault::None;
}

Fault ToExactFlag(std::string_view text, bool& out) {
    // There is no trimming and no length check here: " True" or "true" is NotOfType.
    if (text == "True") out = true;
    else if (text == "False") out = false;
    else return Fault::NotOfType;
    return Fault::None;
}

Fault ToDate(std::string_view text, plat::DateTime& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    const auto d = plat::ParseCalendarDate(text);
    if (!d) return Fault::NotOfType;
    out = *d;
    return Fault::None;
}

Fault ToTime(std::string_view text, plat::DateTime& out) {
    if (savedTooLong(text)) return Fault::NotOfType;
    const auto t = plat::ParseClockTime(text);
    if (!t) return Fault::NotOfType;
    out = *t;
    return Fault::None;
}

Fault ToDateOrTime(Format format, std::string_view text, plat::DateTime& out, std::string* problem) {
    const bool time = format == Format::Time;
    const Fault fault = time ? ToTime(text, out) : ToDate(text, out);
    if (fault != Fault::None && problem) *problem = time ? TimeProblem(text) : DateProblem(text);
    return fault;
}

std::string WholeProblem(Fault fault, std::string_view text, long long lo, long long hi) {
    // The out-of-range words quote the trimmed text and show the range, for example "70000" is out
    // of range (-32768 to 32767) for a 16-bit key.
    if (fault == Fault::OutOfRange)
        return "the value " + QuotedValue(savedTrimmed(text)) + " is out of range (" + std::to_string(lo) + " to " +
               std::to_string(hi) + ")";
    if (savedTooLong(text)) return savedTooLongProblem(text, "whole number");
    return "the value " + QuotedValue(text) + " " + std::string(plat::grammar::kNotAWholeNumber);
}

std::string NumberProblem(std::string_view text) {
    if (savedTooLong(text)) return savedTooLongProblem(text, "number");
    return "the value " + QuotedValue(text) + " " + std::string(plat::grammar::kNotANumber);
}

std::string FlagProblem(std::string_view text) {
    if (savedTooLong(text)) return savedTooLongProblem(text, "flag");
    return "the value " + QuotedValue(text) + " is neither True nor False";
}

std::string DateProblem(std::string_view text) {
    if (savedTooLong(text)) return savedTooLongProblem(text, "date");
    return "the value " + QuotedValue(text) + " " + std::string(plat::grammar::kNotADate);
}

std::string TimeProblem(std::string_view text) {
    if (savedTooLong(text)) return savedTooLongProblem(text, "time");
    return "the value " + QuotedValue(text) + " " + std::string(plat::grammar::kNotATime);
}

std::string_view SectionName(Section section) {
    switch (section) {
    case Section::Header: return centercfg::kHeaderSection;
    case Section::Operations: return centercfg::kOperationsSection;
    case Section::DeviceInformation: return interimcal::kDeviceInformationSection;
    case Section::DeviceConfiguration: return pddx::kDeviceConfiguration;
    case Section::Calibration: return interimcal::kCalibrationSection;
    case Section::Center: return centercfg::kCenterSection;
    }
    // This is reached only for a value outside the enumerators, and it returns an empty name.
    return {};
}

bool MayBeEmpty(Format format) { return format == Format::FreeText || format == Format::Comment; }

bool SavedByThisProgram(const plat::IniFile& ini) {
    // Only the key's presence in the header section is tested, not its value, so a file of a later
    // version still counts here.
    return ini.hasKey(SectionName(Section::Header), kVersionKey);
}

}  // namespace calibdata::savedkeys
