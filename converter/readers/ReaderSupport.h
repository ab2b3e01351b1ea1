#pragma once
// What the makers' readers share: the strict number grammar, the line loop that names the
// line of a failure, element access by section and key, dates from parts, and the limit
// checks of the field arrays.
#include "calibdata/PDDXModel.h"
#include "converter/ConverterReader.h"
#include "platform/DateTime.h"
#include "platform/Grammar.h"
#include "platform/IniFile.h"
#include "platform/IniLines.h"
#include "platform/Text1252.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkorn::rd {

// The sections of the converter's template that the readers fill.
namespace sections {
inline constexpr std::string_view kOpsInfo = "Operations Information";
inline constexpr std::string_view kUnits = "Units";
inline constexpr std::string_view kDevInfo = "Device Information";
inline constexpr std::string_view kDevConfig = calibdata::pddx::kDeviceConfiguration;
inline constexpr std::string_view kDevCal = calibdata::pddx::kDeviceCalibration;
inline constexpr std::string_view kLocId = "Location Identification";
inline constexpr std::string_view kDeflData = calibdata::pddx::kDeflectionData;
}  // namespace sections

// The fields a reader's splitter holds for one line.
inline constexpr std::size_t kMaxFields = 40;

// A failure of one line, without the line: the line loop adds the file and the line number.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Numbers as the files write them, read through the one grammar (plat::grammar): blanks and
// tabs around, an optional sign, digits with an optional decimal point where at least one
// side has digits (".998", "5." and "5"), an optional exponent. Nothing else: no thousands
// separators, hexadecimal or currency signs. The names stay those the readers call.
bool ParseNumber(std::string_view text, double& out);
using plat::grammar::IsNumber;
// A count or code: a whole number in 16 bits (digits alone, a sign allowed: "2.6" and "7.0"
// are no count). Throws LineError("<what> \"<text>\" is not a whole number") otherwise.
std::int16_t Whole16(std::string_view text, std::string_view what);
// One number of the grammar; throws LineError("<what> \"<text>\" is not one number") otherwise.
double Number(std::string_view text, std::string_view what);

// One item of a list the converter writes (a load, a deflection, a temperature): one number
// in decimal-point notation, blanks and tabs around it allowed (plat::grammar::IsPlainNumber).
// A decimal comma, a second point, an exponent, a unit or any other text is not one.
using plat::grammar::IsPlainNumber;

// `item` without the blanks and tabs around it, and whether it is then empty or one plain
// number (plat::grammar::TrimPlainItem).
using plat::grammar::TrimPlainItem;

// Whether a text holds a digit: a field or a label of a line no record names that holds one
// is a record whose name is garbled, not a line of words.
inline bool HoldsADigit(std::string_view text) {
    for (const char c : text)
        if (c >= '0' && c <= '9') return true;
    return false;
}

// Whether a text starts as a number does (a digit, a sign, a point or a decimal comma first):
// a line or field of no record the format names that starts so stands in a drop's place.
inline bool StartsLikeANumber(std::string_view text) {
    if (text.empty()) return false;
    const char c = text.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ',';
}

// ---- Lines passed over ----
// The one wording of the warning for a line a reader passes over (a line of words that is
// no record of the format): "<path>: line N: <what>; passed over".
std::string PassedOverWarning(const std::string& path, std::size_t line, std::string_view what);

// The lines a reader passed over, for a refusal that a garbled one of them may explain. The
// one form of the list: " (passed over: line N \"...\", line M \"...\")", in the file's
// order; past the first few, the count of the others ("and 3 lines more").
class PassedOverLines {
public:
    // `shown`: the line as the message shows it, a blank and its text in double quotes
    // (ShownRecord, or " " + Quoted), or empty where it is too long to show.
    void add(std::size_t line, std::string shown);
    bool empty() const { return lines_.empty(); }
    // The list as a refusal ends with it; empty when no line was passed over.
    std::string note() const;

private:
    std::vector<std::pair<std::size_t, std::string>> lines_;
};

// A record without the comma at its end: a comma ending a record is no item, whatever the
// maker (nor does it join the last field, as a splitter would make it). Blanks and tabs after
// it go with it; so do those before it. A comma inside an open double quote stays: it is
// part of a text. `endsWithSeparator`, when given, tells whether a second comma ends what is
// left: an empty item, which a splitter that never takes a line's last character as a
// separator would join to the field before it.
std::string_view WithoutEndComma(std::string_view record, bool* endsWithSeparator = nullptr);

// Columns a..b (1-based, inclusive) of a line; what exists of them.
std::string_view Columns(std::string_view line, std::size_t a, std::size_t b);
// Every occurrence of `from` replaced by `to`, compared with case.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// The text in double quotes, for error messages (its first 40 characters).
using plat::grammar::Quoted;

calibdata::PDDXElement& Element(calibdata::PDDXFile& pddx, std::string_view section, std::string_view key);
void Set(calibdata::PDDXFile& pddx, std::string_view section, std::string_view key, std::string value);
// The element's value followed by ", " and `item`.
void AppendItem(calibdata::PDDXElement& element, std::string_view item);

// The one way the converter writes a date: "DD-MMM-YYYY" ("05-Mar-1998"), English month names.
std::string DateText(const plat::DateTime& date);
// The one way the converter writes a time of day: "HH:MM:SS" ("09:05:00"), on the 24-hour clock.
std::string ClockText(const plat::grammar::ClockTime& time);
// "DD-MMM-YYYY" (DateText) from a year, month and day when they are a calendar date of the
// years 100 to 9999 (plat::grammar::CalendarDate: a year of 0 to 29 is 2000 to 2029, 30 to 99
// is 1930 to 1999; a month outside 1 to 12 or a day the month does not have is never carried
// into another date); nothing otherwise.
std::optional<std::string> CalendarDate(long long year, long long month, long long day);

// Throws LineError when a line whose fields are counted from 1 would need field
// `lastField` (past kMaxFields) or a field before field 1, for a sensor count.
void CheckSensorFields(long long numSensors, long long lastField);

// A record as a message shows it: a blank and the record whole in double quotes when it is
// short enough to read in the message's one line, else empty text (its line number names it).
std::string ShownRecord(std::string_view record);

// A drop record that does not fit its file: refused, never cut or padded into a drop.
class DropMisfit : public LineError {
public:
    using LineError::LineError;
};

// Throws DropMisfit when `item` of the record is not one plain number (IsPlainNumber): the
// message names `what` ("the deflection of sensor 2") and the item. An empty item passes
// when `emptyMeansMissing` (the format marks a missing value by leaving it empty).
void RequirePlainNumber(std::string_view item, std::string_view what, std::string_view record,
                        bool emptyMeansMissing = false);

// The shape of one file's drop records. Each must carry what its header declares (what the
// maker writes before the load, the load and one deflection per sensor); what a maker
// writes after the deflections is the same in every drop record of a file (a field F25
// adds one number to each), so a record that carries more or fewer than the file's other
// records holds a decimal comma, an item too many or one too few, and its values would
// land on other sensors. Such a file is refused, naming the record's line.
class DropShape {
public:
    // `lead`: what comes before the deflections ("the load"); `counted`: where the count
    // of items starts (" after its record number"), for the messages.
    // `maxExtra`: the most items a maker writes after the declared ones (a record with more
    // is refused at once, naming its line); unlimited by default.
    DropShape(std::string lead, std::string counted, std::size_t maxExtra = static_cast<std::size_t>(-1))
        : lead_(std::move(lead)), counted_(std::move(counted)), maxExtra_(maxExtra) {}
    // One drop record of `items` items, of which `needed` are declared (the lead items
    // and `sensors` deflections). Throws DropMisfit when it has fewer than `needed`, or more
    // than `needed` and the most extra items.
    // `temperatures`: of the needed items, those after the deflections.
    void take(std::size_t line, std::string_view record, std::size_t items, std::size_t needed, long long sensors,
              std::size_t temperatures = 0);
    // The most items after the declared ones from the next record on.
    void setMaxExtra(std::size_t maxExtra) { maxExtra_ = maxExtra; }
    // Throws ConversionError naming `path` and the line of the first record whose items
    // beyond the declared ones differ from those of most of the file's drop records (on a
    // tie, the fewer).
    void check(const std::string& path) const;

private:
    struct Shape {
        std::size_t records = 0;
        std::size_t firstLine = 0;
        std::string firstRecord;  // quoted, or empty when too long to quote
        std::size_t items = 0;
        long long sensors = 0;
        std::size_t temperatures = 0;
    };
    std::string what(long long sensors, std::size_t temperatures, std::size_t extra) const;
    std::string lead_;
    std::string counted_;
    std::size_t maxExtra_ = static_cast<std::size_t>(-1);
    std::map<std::size_t, Shape> byExtra_;  // by the count of items after the declared ones
};

// A gain or calibration factor of an FWD's configuration that is not one number as the
// file must write it: refused, never read as two values.
class GainMisfit : public LineError {
public:
    using LineError::LineError;
};

// ---- Where a decimal comma can stand ----
// The one rule every reader tells a number that a decimal comma split by. A comma can stand
// only in a place that holds a number with a fraction (a station, a coordinate, an altitude,
// a temperature, a load, a deflection, a gain, a radius or position); never inside a date or
// time part, a count, a lane, a drop number, a code or a text: no FWD writer puts one there.
// A place the format does not read counts as its writer writes it in the file's other records.
enum class PlaceHolds : std::uint8_t { Fraction, Whole, Text };

// Whether `text` (blanks around it aside) is digits alone, as the part after a decimal comma:
// a plain number with neither sign nor point.
bool IsDigitRun(std::string_view text);
// Whether two items side by side read together as one number written with a decimal comma:
// a whole number (a sign allowed) followed by digits alone ("1" and "0013" of "1,0013"), an
// exponent perhaps after them ("9" and "990E-001" of "9,990E-001"), with no blank at the
// comma between them (padding before the whole part and after the digits aside).
bool SplitByDecimalComma(std::string_view whole, std::string_view digits);
// The same, where the first item stands in a place that holds `place`: only a place of a
// number with a fraction can hold a decimal comma.
inline bool SplitByDecimalComma(PlaceHolds place, std::string_view whole, std::string_view digits) {
    return place == PlaceHolds::Fraction && SplitByDecimalComma(whole, digits);
}
// Whether `text` (blanks around it aside) is two or more digits alone whose first is a zero
// ("0013", "05"): what follows a decimal comma, never how a writer writes a whole number.
// Its size alone is never a sign: "90" and "9987" are whole numbers.
bool FractionDigits(std::string_view text);

// Throws GainMisfit unless `text` (blanks around it aside) is empty (not given) or one gain
// or factor in decimal-point notation (plat::grammar::IsPlainNumber; a number with an
// exponent is "not a number written with a decimal point"). A whole number is a gain or
// factor like any other ("1", "90"), unless it is written as the digits after a decimal comma
// (FractionDigits: "0013" of "1,0013"), which is refused; a reader that sees by its file's
// layout that a comma split a gain refuses it with SplitByDecimalComma. `what` names the
// value in the message, which quotes `written` (the value as the file writes it, before its
// decimal comma was made a point) when given, else `text`.
void CheckGainText(std::string_view text, std::string_view what,
                   std::optional<std::string_view> written = std::nullopt);

// A sensor's gain or factor far from 1 (below 0.5 or above 2, either sign): no sign of a
// decimal comma (a number's size never is one), but what a lost decimal point makes of a gain,
// so it is named in one warning "<path>: line N: <what> \"<text>\" lies far from 1, where a
// sensor's gain lies; read as written". Nothing without a run state, nor for a text that is
// no number (its own check refuses it). A load cell's factor lies anywhere: never judged so.
struct FieldPlace;
void WarnGainFarFromOne(const FieldPlace& place, std::string_view text, std::string_view what);

// Throws LineError when a line holds a NUL byte: such a file holds binary data (or is
// padded with it), and is no maker's text file.
inline void RefuseNulBytes(std::string_view line) {
    if (line.find('\0') != std::string_view::npos)
        throw LineError("a NUL byte: the file holds binary data, not the text of this format");
}

// The UTF-8 byte-order mark a common Windows editor puts at the start of a text file. It is
// no part of the file's first value, as it is no part of an INI file (platform/IniLines.h).
inline constexpr std::string_view kUtf8ByteOrderMark = plat::ini::kByteOrderMark;
// `bytes` without a byte-order mark at its start.
inline std::string_view WithoutByteOrderMark(std::string_view bytes) { return plat::ini::WithoutByteOrderMark(bytes); }

// ---- The three reads of a field ----
// Every field a reader gives reaches the output through one of three reads:
// - a value the calibration computes from (a load, a deflection, a gain, a factor, a count,
//   a plate radius, a unit code, a sensor position) is one number in its place, or the file
//   is refused naming the line (Computed*: they throw LineError, which the line loop turns
//   into the refusal naming the file and the line);
// - a value only carried along (a temperature, a time, a date, a GPS position, a station, a
//   spacing) is a number, a real clock time or a real calendar date, or it is written as
//   missing with one warning naming the file and the line (Carried*);
// - a text (a serial, a name, a comment) stands as written (AsWritten).
// No reader writes a field's text into a numeric, time or date key without one of the first
// two.

// A value the calibration computes from, as the file writes it: the text without the blanks
// and tabs around it, which must be one plain number (IsPlainNumber). Throws LineError
// "<what> \"<text>\" is not one number" otherwise; an empty text passes (as empty) only
// when `mayBeEmpty` (the format marks a value not given by leaving it empty).
std::string_view ComputedText(std::string_view text, std::string_view what, bool mayBeEmpty = false);
// The same value as a number (any number of the grammar, plat::grammar::Number).
inline double ComputedNumber(std::string_view text, std::string_view what) { return Number(text, what); }
// A count or code: a whole number in 16 bits (plat::grammar::Whole16: "2.6" and "7.0" are
// no count).
inline std::int16_t ComputedWhole(std::string_view text, std::string_view what) { return Whole16(text, what); }

// Where a carried value was read, for its warning: the run state that keeps the warnings,
// the file and the line. Without a run state (a line read alone, outside a conversion) a
// carried value that is not what its place holds is refused, as there is nobody to warn.
struct FieldPlace {
    ConverterRunState* state = nullptr;
    const std::string* path = nullptr;
    std::size_t line = 0;
};

// The one way a carried value is written as missing: `value` when `ok`; otherwise empty
// text and one warning "<path>: line N: <what> \"<found>\" <wording>; written as missing"
// (LineError with the same words when the place has no run state). `wording` is the one
// wording of the value's kind (plat::grammar::kNotANumber, kNotADate, kNotATime), or for a
// value of the format's own kind, words in the same form ("is not a model code ...").
std::string CarriedOrMissing(const FieldPlace& place, bool ok, std::string value, std::string_view what,
                             std::string_view found, std::string_view wording);
// A carried number: the text without the blanks and tabs around it when it is empty or one
// plain number, else missing ("is not one number").
std::string CarriedNumber(const FieldPlace& place, std::string_view text, std::string_view what);
// Whether the parts are a real clock time (plat::grammar::IsClockTime): each digits alone
// (blanks around allowed), the hour 0 to 23, the minute and second 0 to 59; an empty second
// is none.
using plat::grammar::IsClockTime;
// A carried time the reader formats itself (`formatted`, in the format's own way) from the
// parts: `formatted` when they are a clock time, else missing ("is not a time of day").
std::string CarriedTime(const FieldPlace& place, std::string_view hour, std::string_view minute,
                        std::string_view second, std::string formatted, std::string_view what,
                        std::string_view found);
// A carried date from its parts, each digits alone (blanks around allowed): "DD-MMM-YYYY"
// (CalendarDate) when they are a calendar date, else missing ("is not a calendar date").
std::string CarriedDate(const FieldPlace& place, std::string_view year, std::string_view month,
                        std::string_view day, std::string_view what, std::string_view found);
// A text stands as written.
inline std::string AsWritten(std::string_view text) { return std::string(text); }
// A value only carried along, or a text, whose field the line does not hold (a line cut short
// before it): written as missing, with one warning "<path>: line N: <what> is not given;
// written as missing" (LineError with the same words when the place has no run state).
std::string CarriedNotGiven(const FieldPlace& place, std::string_view what);

// ---- Fixed columns ----
// On a fixed-column line that holds a value the calibration computes from, a character put in
// or lost before a value moves it across its columns ("0.9871" in columns 17-24 read as
// "0.987"). Judged by the format's layout alone:
// - Throws LineError when the value of columns a..b runs past column b: column b and the
//   column after it both hold text (a value that ends in its last column and a separate
//   field after a blank both pass).
void RequireWithinColumns(std::string_view line, std::size_t a, std::size_t b, std::string_view what);
// - Throws LineError when columns a..b, which the format leaves blank, hold text.
void RequireBlankColumns(std::string_view line, std::size_t a, std::size_t b, std::string_view beside);

// `line` without the blanks and tabs that end it when a tab is among them: a tab an editor
// leaves at a line's end is no part of the line's last value. Blanks alone stay, since a
// fixed-column format counts them (a line's length chooses its layout).
std::string_view WithoutTabbedEnd(std::string_view line);
// `text` without the blanks and tabs at either end where a tab is among them (a value a
// tab parts from its neighbour); blanks alone stay, as the files' values keep them.
std::string_view WithoutTabbedEdges(std::string_view text);
// Points a reader's run state at `state` for one read and at nothing after it, also when the
// read fails, so that no line read alone later warns into a run that has ended.
class RunStateForRead {
public:
    RunStateForRead(ConverterRunState*& slot, ConverterRunState& state) : slot_(slot) { slot_ = &state; }
    ~RunStateForRead() { slot_ = nullptr; }
    RunStateForRead(const RunStateForRead&) = delete;
    RunStateForRead& operator=(const RunStateForRead&) = delete;

private:
    ConverterRunState*& slot_;
};

// Whether a keyword the format spells in one case is `text`, in any case.
inline bool IsKeyword(std::string_view text, std::string_view keyword) { return plat::equalsNoCase(text, keyword); }

// Calls fn(line, number) for every line of `bytes` (lines end at CR LF, LF or CR; numbers
// from 1, empty lines included). A failure of fn becomes a ConversionError naming `path`
// and "line N"; a ConversionError passes as it is.
template <class Fn>
void ForEachLine(std::string_view bytes, const std::string& path, Fn&& fn);

// A key given twice with two values (plat::FindKeyGivenTwice): which of them the file means is
// not said, so the file is refused naming the line of the second, the section, the key, both
// values and both lines. `lineBefore` counts the lines of the file before the text the check
// was run on.
[[noreturn]] void RefuseKeyGivenTwice(const std::string& path, const plat::KeyGivenTwice& twice,
                                      std::size_t lineBefore = 0);

// The cause of a failure of one line, as the reader errors word it.
std::string LineCause(std::size_t lineNumber, const std::exception& e);
[[noreturn]] void RethrowForLine(const std::string& path, std::size_t lineNumber);

// Splits `bytes` into lines one at a time (plat::LineCursor), numbering them from 1.
class LineCursor {
public:
    // `startOfText`: the bytes begin the file, so a byte-order mark there is skipped; a block
    // read later in the file may begin with those bytes as part of a line.
    explicit LineCursor(std::string_view bytes, bool startOfText = true)
        : lines_(startOfText ? WithoutByteOrderMark(bytes) : bytes) {}
    bool next(std::string_view& line) {
        if (!lines_.next(line)) return false;
        ++number_;
        return true;
    }
    std::size_t number() const { return number_; }

private:
    plat::LineCursor lines_;
    std::size_t number_ = 0;
};

// `bytes` without the end-of-file marks (Ctrl-Z) an old editor or copy leaves at the end of a
// text file: they are no part of its last value.
inline std::string_view WithoutEndOfFileMarks(std::string_view bytes) {
    while (!bytes.empty() && bytes.back() == '\x1A') bytes.remove_suffix(1);
    return bytes;
}

template <class Fn>
void ForEachLine(std::string_view bytes, const std::string& path, Fn&& fn) {
    LineCursor cursor(WithoutEndOfFileMarks(bytes));
    std::string_view line;
    while (cursor.next(line)) {
        try {
            RefuseNulBytes(line);
            fn(line, cursor.number());
        } catch (...) {
            RethrowForLine(path, cursor.number());
        }
    }
}

// A file read a block at a time: the same checks and errors (plat::FileError naming the
// file) as plat::readFileBytes, which reads it whole.
class FileBlocks {
public:
    explicit FileBlocks(const std::string& path);
    ~FileBlocks();
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;
    // Appends up to `n` more bytes to `buffer`; false (nothing appended) at the file's end.
    bool readMore(std::string& buffer, std::size_t n);
    // Reads up to `n` bytes from `offset` on (fewer at the file's end); returns how many.
    std::size_t readAt(std::size_t offset, char* into, std::size_t n);
    // The file's size now.
    std::size_t size() const;

private:
    std::string path_;
    int fd_ = -1;
};

// The lines of a reader's input: text in memory, or a file read a block at a time so that a
// large file is never held whole. Both give the same lines, numbered alike (ForEachLine).
class LineSource {
public:
    LineSource(std::string_view bytes) : bytes_(bytes) {}
    LineSource(const std::string& bytes) : bytes_(bytes) {}
    LineSource(const char* bytes) : bytes_(bytes) {}
    static LineSource File(const std::string& file) {
        LineSource s{std::string_view()};
        s.file_ = &file;
        return s;
    }

    // ForEachLine over the text or the file. A file that cannot be opened or read throws
    // plat::FileError; the lines before a failure to read have been handed on.
    template <class Fn>
    void forEachLine(const std::string& path, Fn&& fn) const {
        forEachLineAt(path, [&fn](std::string_view line, std::size_t number, std::size_t) { fn(line, number); });
    }
    // The same, fn(line, number, offset of the line's first byte).
    template <class Fn>
    void forEachLineAt(const std::string& path, Fn&& fn) const;

private:
    static constexpr std::size_t kBlock = 1u << 18;
    std::string_view bytes_;
    const std::string* file_ = nullptr;
};

template <class Fn>
void LineSource::forEachLineAt(const std::string& path, Fn&& fn) const {
    if (!file_) {
        const char* base = bytes_.data();
        ForEachLine(bytes_, path, [&](std::string_view line, std::size_t number) {
            fn(line, number, static_cast<std::size_t>(line.data() - base));
        });
        return;
    }
    FileBlocks in(*file_);
    std::string buffer;
    buffer.reserve(kBlock + 4096);
    std::size_t before = 0;   // lines of the blocks done
    std::size_t offset = 0;   // of the buffer's first byte in the file
    std::size_t scanned = 0;  // bytes of the buffer known to hold no line end but a last CR
    for (bool more = true; more;) {
        more = in.readMore(buffer, kBlock);
        // Whole lines only: up to the last line end, a CR at the very end excepted (an LF may
        // follow it in the next block).
        if (!more) buffer.resize(WithoutEndOfFileMarks(buffer).size());
        std::size_t cut = buffer.size();
        if (more) {
            cut = 0;
            for (std::size_t j = buffer.size(); j > 0 && j >= scanned; --j) {
                const char c = buffer[j - 1];
                if (c == '\n' || (c == '\r' && j < buffer.size())) {
                    cut = j;
                    break;
                }
            }
            if (cut == 0) {
                scanned = buffer.size();
                continue;
            }
        }
        LineCursor cursor(std::string_view(buffer).substr(0, cut), offset == 0);
        std::string_view line;
        while (cursor.next(line)) {
            try {
                RefuseNulBytes(line);
                fn(line, before + cursor.number(), offset + static_cast<std::size_t>(line.data() - buffer.data()));
            } catch (...) {
                RethrowForLine(path, before + cursor.number());
            }
        }
        before += cursor.number();
        offset += cut;
        buffer.erase(0, cut);
        scanned = 0;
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
