#pragma once
// What the makers' readers share: the strict number grammar, the line loop that names the
// line of a failure, element access by section and key, dates from parts, and the limit
// checks of the field arrays.
#include "calibdata/PDDXModel.h"
#include "converter/ConverterReader.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velkorn::rd {

// The sections of the converter's template that the readers fill.
namespace sections {
inline constexpr std::string_view kOpsInfo = "Operations Information";
inline constexpr std::string_view kUnits = "Units";
inline constexpr std::string_view kDevInfo = "Device Information";
inline constexpr std::string_view kDevConfig = pddx::kDeviceConfiguration;
inline constexpr std::string_view kDevCal = pddx::kDeviceCalibration;
inline constexpr std::string_view kLocId = "Location Identification";
inline constexpr std::string_view kDeflData = pddx::kDeflectionData;
}  // namespace sections

// The fields a reader's splitter holds for one line.
inline constexpr std::size_t kMaxFields = 40;

// A failure of one line, without the line: the line loop adds the file and the line number.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Numbers as the files write them, in the C locale whatever the user's locale: blanks
// around, an optional sign, digits with an optional decimal point where at least one side
// has digits (".998", "5." and "5"), an optional exponent. Nothing else: no thousands
// separators, hexadecimal or currency signs.
bool ParseNumber(std::string_view text, double& out);
bool IsNumber(std::string_view text);
// The number rounded half to even to a 16-bit whole number; false when it is no number or
// out of range.
bool ParseWhole16(std::string_view text, std::int16_t& out);
// The same, throwing LineError("<what> \"<text>\" is not a whole number ...") on failure.
std::int16_t Whole16(std::string_view text, std::string_view what);
double Number(std::string_view text, std::string_view what);

// Leading and trailing blanks (spaces) removed.
std::string_view TrimView(std::string_view s);
std::string Trimmed(std::string_view s);
// Columns a..b (1-based, inclusive) of a line; what exists of them.
std::string_view Columns(std::string_view line, std::size_t a, std::size_t b);
// Every occurrence of `from` replaced by `to`, compared with case.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// The text in double quotes, for error messages.
std::string Quoted(std::string_view text);

PDDXElement& Element(PDDXFile& pddx, std::string_view section, std::string_view key);
void Set(PDDXFile& pddx, std::string_view section, std::string_view key, std::string value);
// The element's value followed by ", " and `item`.
void AppendItem(PDDXElement& element, std::string_view item);

// "DD-MMM-YYYY" from a year, month and day: a year of 0 to 29 is 2000 to 2029, 30 to 99 is
// 1930 to 1999; a month or day beyond its range carries into the next month or year.
// Throws LineError when the date falls outside the years 100 to 9999.
std::string DateFromParts(long long year, long long month, long long day);

// Throws LineError when a line whose fields are counted from 1 would need field
// `lastField` (past kMaxFields) or a field before field 1, for a sensor count.
void CheckSensorFields(long long numSensors, long long lastField);

// Calls fn(line, number) for every line of `bytes` (lines end at CR LF, LF or CR; numbers
// from 1, empty lines included). A failure of fn becomes a ConversionError naming `path`
// and "line N"; a ConversionError passes as it is.
template <class Fn>
void ForEachLine(std::string_view bytes, const std::string& path, Fn&& fn);

// The cause of a failure of one line, as the reader errors word it.
std::string LineCause(std::size_t lineNumber, const std::exception& e);
[[noreturn]] void RethrowForLine(const std::string& path, std::size_t lineNumber);

// Splits `bytes` into lines one at a time.
class LineCursor {
public:
    explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}
    bool next(std::string_view& line) {
        const std::size_t n = bytes_.size();
        if (pos_ >= n) return false;
        std::size_t end = pos_;
        while (end < n && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
        line = bytes_.substr(pos_, end - pos_);
        ++number_;
        if (end + 1 < n && bytes_[end] == '\r' && bytes_[end + 1] == '\n') pos_ = end + 2;
        else pos_ = end < n ? end + 1 : end;
        return true;
    }
    std::size_t number() const { return number_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};

template <class Fn>
void ForEachLine(std::string_view bytes, const std::string& path, Fn&& fn) {
    LineCursor cursor(bytes);
    std::string_view line;
    while (cursor.next(line)) {
        try {
            fn(line, cursor.number());
        } catch (...) {
            RethrowForLine(path, cursor.number());
        }
    }
}

// Keeps a reader's working sensor count and writes it back to the run state when the read
// ends, also when it fails: the count is shared with the readers that follow.
class SharedSensorCount {
public:
    SharedSensorCount(ConverterRunState& state, std::int16_t& count) : state_(state), count_(count) {
        count_ = state.Settings.NumSensors;
    }
    ~SharedSensorCount() { state_.Settings.NumSensors = count_; }
    SharedSensorCount(const SharedSensorCount&) = delete;
    SharedSensorCount& operator=(const SharedSensorCount&) = delete;

private:
    ConverterRunState& state_;
    std::int16_t& count_;
};

}  // namespace velkorn::rd
