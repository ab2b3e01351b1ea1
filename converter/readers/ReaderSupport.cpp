/*
 * Helpers that the makers' file readers share. One strict number grammar backs the tests that tell
 * plain numbers, digit runs and decimal-comma splits apart; gain checks, carried-value reads and
 * column checks build on it. Carried values become warnings in a run state where one is given, and
 * LineError otherwise, which RethrowForLine turns into a ConversionError naming the file and line.
 * DropShape gathers each drop record's item count through take() and judges the whole file in
 * check() once all records are in. FileBlocks reads a regular file in blocks through POSIX calls
 * for LineSource.
 */
#include "converter/readers/ReaderSupport.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/SavedKeys.h"
#include "platform/DateTime.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace velkorn::rd {

namespace grammar = plat::grammar;

// Leaves `out` untouched when the text is no number of the grammar, so a caller's default survives
// a false return.
bool ParseNumber(std::string_view text, double& out) {
    const std::optional<double> v = grammar::Number(text);
    if (!v) return false;
    out = *v;
    return true;
}

// Trims first, then rejects any sign or point: "0013" passes, "+5", "5." and "1.0" do not.
bool IsDigitRun(std::string_view text) {
    const std::string_view t = plat::TrimSpacesAndTabs(text);
    return grammar::IsPlainNumber(t) && t.find_first_of(".+-") == std::string_view::npos;
}

// Two or more characters are required, so "0" alone is a whole number; "05" and "0013" are
// fraction digits, "50" is not.
bool FractionDigits(std::string_view text) {
    const std::string_view t = plat::TrimSpacesAndTabs(text);
    return t.size() >= 2 && t.front() == '0' && IsDigitRun(t);
}

// The checks run from the broadest to the narrowest. An empty text passes, a non-number fails
// first, then one with an exponent ("1E0" is a number but not plain), and only then a leading-zero
// digit run.
void CheckGainText(std::string_view text, std::string_view what, std::optional<std::string_view> written) {
    const std::string_view t = plat::TrimSpacesAndTabs(text);
    if (t.empty()) return;
    // The message quotes the file's own spelling when the caller converted a decimal comma first,
    // so the user sees "1,0013" and not "1.0013".
    const std::string_view shown = written ? plat::TrimSpacesAndTabs(*written) : t;
    if (!grammar::IsNumber(t)) throw GainMisfit(grammar::Fault(what, shown, grammar::kNotANumber));
    if (!grammar::IsPlainNumber(t))
        throw GainMisfit(grammar::Fault(what, shown, "is not a number written with a decimal point"));
    if (FractionDigits(t))
        throw GainMisfit(std::string(what) + " " + Quoted(shown) +
                         " is no gain or factor: digits that begin with a zero are what follows a decimal comma, "
                         "which splits one number into two items");
}

// Silent outside a run, since there is no warning list to write to; a text that is no number is
// also left to its own check.
void WarnGainFarFromOne(const FieldPlace& place, std::string_view text, std::string_view what) {
    if (!place.state || !place.path) return;
    const std::string_view t = plat::TrimSpacesAndTabs(text);
    const std::optional<double> g = grammar::Number(t);
    // The band is inclusive on magnitude: 0.5, -1 and 2 pass, while 0.4999 or 9.871 (a point lost
    // from 0.9871) warn.
    if (!g || (std::fabs(*g) >= 0.5 && std::fabs(*g) <= 2)) return;
    place.state->Warnings.push_back(*place.path + ": line " + std::to_string(place.line) + ": " + std::string(what) +
                                    " " + Quoted(t) + " lies far from 1, where a sensor's gain lies; read as written");
}

bool SplitByDecimalComma(std::string_view whole, std::string_view digits) {
    // A number written with a decimal comma is one run of characters: its whole part ends at
    // the comma and its digits start right after it. A blank at the comma is padding of two
    // fields ("   5,     0" of a record written in columns), never a number's.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // A blank on either side of the comma means column padding ("5, 0"), so the pair is two
    // fields, not one number.
    if (whole.empty() || blank(whole.back()) || digits.empty() || blank(digits.front())) return false;
    std::string_view w = plat::TrimSpacesAndTabs(whole);
    // Only the whole part may carry a sign; the digits after the comma must not.
    if (!w.empty() && (w.front() == '+' || w.front() == '-')) w.remove_prefix(1);
    if (w.empty() || !IsDigitRun(w)) return false;
    // The digits after the comma, an exponent perhaps after them ("9,990E-001").
    std::string_view d = plat::TrimSpacesAndTabs(digits);
    const std::size_t e = d.find_first_of("eE");
    if (e != std::string_view::npos) {
        // With an exponent, the text after the comma must be a grammar number as a whole
        // ("990E-001"). Only its mantissa is then checked as a digit run, so "990E" or "9.9E1"
        // fail.
        if (!grammar::IsNumber(d)) return false;
        d = d.substr(0, e);
    }
    return !d.empty() && IsDigitRun(d);
}

// Example: "1, 2 ,  " loses its trailing blanks, the comma and the blank before it, giving "1, 2".
// For "1,," the result is "1," and `endsWithSeparator` is set.
std::string_view WithoutEndComma(std::string_view record, bool* endsWithSeparator) {
    if (endsWithSeparator) *endsWithSeparator = false;
    std::size_t end = record.size();
    while (end > 0 && (record[end - 1] == ' ' || record[end - 1] == '\t')) --end;
    if (end == 0 || record[end - 1] != ',') return record;
    --end;
    // A comma inside an open double quote is part of a text.
    if (std::count(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(end), '"') % 2 != 0) return record;
    while (end > 0 && (record[end - 1] == ' ' || record[end - 1] == '\t')) --end;
    if (endsWithSeparator) *endsWithSeparator = end > 0 && record[end - 1] == ',';
    return record.substr(0, end);
}

void RequirePlainNumber(std::string_view item, std::string_view what, std::string_view record,
                        bool emptyMeansMissing) {
    // The untrimmed item is tested first, since IsPlainNumber allows blanks around the number; the
    // trim is only needed for the empty case and the message.
    if (IsPlainNumber(item)) return;
    const std::string_view t = plat::TrimSpacesAndTabs(item);
    if (t.empty() && emptyMeansMissing) return;
    throw DropMisfit("the record" + ShownRecord(record) + " gives " + (t.empty() ? std::string("nothing") : Quoted(t)) +
                     " as " + std::string(what) +
                     ", which is not one number written with a decimal point: a decimal comma, a unit or a "
                     "stray character would be written as a value");
}

std::int16_t Whole16(std::string_view text, std::string_view what) {
    const std::optional<std::int16_t> v = grammar::Whole16(text);
    if (!v) throw LineError(grammar::Fault(what, text, grammar::kNotAWholeNumber));
    return *v;
}

double Number(std::string_view text, std::string_view what) {
    const std::optional<double> v = grammar::Number(text);
    if (!v) throw LineError(grammar::Fault(what, text, grammar::kNotANumber));
    return *v;
}

std::string_view Columns(std::string_view line, std::size_t a, std::size_t b) {
    // Column 0 is read as column 1. A range past the line's end is cut by substr:
    // Columns("abcdef", 5, 9) gives "ef", and Columns("abc", 5, 9) gives empty.
    if (a < 1) a = 1;
    if (b < a || a > line.size()) return {};
    return line.substr(a - 1, b - a + 1);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again ("a"→"aa" on "aa" gives "aaaa").
    for (std::size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size()) text.replace(p, from.size(), to);
    return text;
}

calibdata::PDDXElement& Element(calibdata::PDDXFile& pddx, std::string_view section, std::string_view key) {
    // The section and element indexers are used for lookup, so a missing section or key is
    // presumably created, as Set relies on.
    return pddx.Sections()[section].Elements()[key];
}

void Set(calibdata::PDDXFile& pddx, std::string_view section, std::string_view key, std::string value) {
    Element(pddx, section, key).setValue(std::move(value));
}

void AppendItem(calibdata::PDDXElement& element, std::string_view item) {
    // The separator is added even when the value is empty, so the first item appended to an empty
    // element gives ", x".
    std::string v = element.Value();
    v += ", ";
    v += item;
    element.setValue(std::move(v));
}

std::optional<std::string> CalendarDate(long long year, long long month, long long day) {
    const std::optional<plat::DateTime> date = grammar::CalendarDate(year, month, day);
    if (!date) return std::nullopt;
    return DateText(*date);
}

std::string DateText(const plat::DateTime& date) { return plat::Format(date, "dd-mmm-yyyy"); }

std::string ClockText(const plat::grammar::ClockTime& time) {
    // Each part is written as two digits at positions 0, 3 and 6 of the template, so 9:05:00
    // becomes "09:05:00".
    std::string hms = "00:00:00";
    const int parts[3] = {time.hour, time.minute, time.second};
    for (std::size_t i = 0; i < 3; ++i) {
        hms[i * 3] = static_cast<char>('0' + parts[i] / 10);
        hms[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
    }
    return hms;
}

std::string PassedOverWarning(const std::string& path, std::size_t line, std::string_view what) {
    return path + ": line " + std::to_string(line) + ": " + std::string(what) + "; passed over";
}

void PassedOverLines::add(std::size_t line, std::string shown) { lines_.emplace_back(line, std::move(shown)); }

std::string PassedOverLines::note() const {
    if (lines_.empty()) return {};
    // A file of many lines passed over is named by its first ones: the refusal stays one line.
    constexpr std::size_t kShown = 4;
    // A copy is sorted, so note() stays const. The stable sort keeps entries of the same line in
    // the order they were added, even if lines arrived out of order.
    std::vector<std::pair<std::size_t, std::string>> inOrder = lines_;
    std::stable_sort(inOrder.begin(), inOrder.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string note = " (passed over: ";
    for (std::size_t i = 0; i < inOrder.size() && i < kShown; ++i)
        note += (i > 0 ? ", line " : "line ") + std::to_string(inOrder[i].first) + inOrder[i].second;
    if (inOrder.size() > kShown) note += ", and " + std::to_string(inOrder.size() - kShown) + " lines more";
    return note + ")";
}

// Only the negative count and the upper field limit are checked here; `lastField` is compared
// against kMaxFields (40) as given.
void CheckSensorFields(long long numSensors, long long lastField) {
    if (numSensors < 0)
        throw LineError("the sensor count " + std::to_string(numSensors) + " is negative");
    if (lastField > static_cast<long long>(kMaxFields))
        throw LineError("the sensor count " + std::to_string(numSensors) + " needs field " +
                        std::to_string(lastField) + ", past the " + std::to_string(kMaxFields) +
                        " fields a line holds");
}

std::string ShownRecord(std::string_view record) {
    const std::string_view t = plat::TrimSpacesAndTabs(record);
    // A trimmed record over 100 characters is left out, leaving the line number in the message to
    // name it.
    return t.size() <= 100 ? " \"" + std::string(t) + "\"" : std::string();
}

namespace {

std::string itemsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " item" : " items"); }

}  // namespace

// Example: lead "the load", 7 sensors, 1 temperature and no extra gives "the load, the deflections
// of its 7 sensors and 1 temperature". The comma or "and" before each part depends on whether more
// parts follow.
std::string DropShape::what(long long sensors, std::size_t temperatures, std::size_t extra) const {
    const bool more = temperatures > 0 || extra > 0;
    std::string s = lead_ + (more ? ", " : " and ") + "the deflections of " +
                    (sensors == 1 ? std::string("its 1 sensor") : "its " + std::to_string(sensors) + " sensors");
    if (temperatures > 0)
        s += std::string(extra > 0 ? ", " : " and ") + std::to_string(temperatures) +
             (temperatures == 1 ? " temperature" : " temperatures");
    if (extra > 0) s += " and " + std::to_string(extra) + " more";
    return s;
}

void DropShape::take(std::size_t line, std::string_view record, std::size_t items, std::size_t needed,
                     long long sensors, std::size_t temperatures) {
    // A short record is refused before being counted, so it never becomes one of the file's
    // shapes.
    if (items < needed)
        throw DropMisfit("the drop record" + ShownRecord(record) + " holds " + itemsText(items) + counted_ +
                         ", but " + what(sensors, temperatures, 0) + " are " + std::to_string(needed) +
                         ": an item is missing or the record is cut short, and its values would be read shifted");
    // `items >= needed` holds here, so the subtraction cannot wrap. With the default maxExtra_,
    // the largest size_t, this test never fires.
    if (items - needed > maxExtra_)
        throw DropMisfit("the drop record" + ShownRecord(record) + " holds " + itemsText(items) + counted_ + ", but " +
                         what(sensors, temperatures, maxExtra_) + " are at most " + std::to_string(needed + maxExtra_) +
                         ": a decimal comma or an item too many would give a sensor another one's deflection");
    // Records are grouped by their extra-item count; the first record of each group keeps its line
    // and text for the message check() writes.
    Shape& shape = byExtra_[items - needed];
    if (shape.records++ == 0) {
        shape.firstLine = line;
        shape.firstRecord = ShownRecord(record);
        shape.items = items;
        shape.sensors = sensors;
        shape.temperatures = temperatures;
    }
}

void DropShape::check(const std::string& path) const {
    // A file whose drop records all have the same extra count (or that has none) passes.
    if (byExtra_.size() < 2) return;
    // The file's own shape: what most of its drop records carry; on a tie the fewer items,
    // since a decimal comma or a stray item adds one.
    auto common = byExtra_.begin();
    // The strict comparison, on a map ordered by extra count, keeps the fewer extra items on a
    // tie: with 3 records of extra 0 and 3 of extra 1, extra 0 is the file's shape.
    for (auto it = byExtra_.begin(); it != byExtra_.end(); ++it)
        if (it->second.records > common->second.records) common = it;
    const Shape* odd = nullptr;
    for (auto it = byExtra_.begin(); it != byExtra_.end(); ++it)
        if (it != common && (!odd || it->second.firstLine < odd->firstLine)) odd = &it->second;
    const Shape& usual = common->second;
    throw ConversionError(path, "line " + std::to_string(odd->firstLine) + ": the drop record" + odd->firstRecord +
                                    " holds " + itemsText(odd->items) + counted_ + " where the file's other drop records hold " +
                                    std::to_string(usual.items) + " (" + what(usual.sensors, usual.temperatures, common->first) +
                                    "); a decimal comma or an item too many or too few would give a sensor another "
                                    "one's deflection");
}

namespace {

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view WithoutTabbedEnd(std::string_view line) {
    std::size_t end = line.size();
    bool tab = false;
    while (end > 0 && isBlankOrTab(line[end - 1])) tab |= line[--end] == '\t';
    return tab ? line.substr(0, end) : line;
}

std::string_view WithoutTabbedEdges(std::string_view text) {
    text = WithoutTabbedEnd(text);
    std::size_t start = 0;
    bool tab = false;
    while (start < text.size() && isBlankOrTab(text[start])) tab |= text[start++] == '\t';
    return tab ? text.substr(start) : text;
}

std::string_view ComputedText(std::string_view text, std::string_view what, bool mayBeEmpty) {
    std::string_view item = text;
    const bool plain = TrimPlainItem(item);
    // TrimPlainItem reports true for an empty item too, so the emptiness test decides whether an
    // unfilled field is accepted.
    if (plain && (!item.empty() || mayBeEmpty)) return item;
    throw LineError(grammar::Fault(what, text, grammar::kNotANumber));
}

void RequireWithinColumns(std::string_view line, std::size_t a, std::size_t b, std::string_view what) {
    auto text = [&](std::size_t column) {
        // A column counts as text when it exists and is neither blank nor tab, so a line ending at
        // column b gives false for b + 1.
        return column <= line.size() && line[column - 1] != ' ' && line[column - 1] != '\t';
    };
    // Both column b and column b + 1 must be text. A value ending exactly at b, followed by a
    // blank, passes.
    if (!text(b) || !text(b + 1)) return;
    std::size_t end = b + 1;
    while (text(end + 1)) ++end;
    throw LineError(std::string(what) + " runs past its columns " + std::to_string(a) + "-" + std::to_string(b) +
                    ": columns " + std::to_string(a) + "-" + std::to_string(end) + " hold " +
                    Quoted(Columns(line, a, end)) +
                    ", a value moved across its columns (a character put in or lost before it)");
}

void RequireBlankColumns(std::string_view line, std::size_t a, std::size_t b, std::string_view beside) {
    const std::string_view cut = Columns(line, a, b);
    // Columns past the line's end come back empty and pass, so a short line is never faulted here.
    if (cut.find_first_not_of(" \t") == std::string_view::npos) return;
    throw LineError("columns " + std::to_string(a) + "-" + std::to_string(b) + ", which the format leaves blank " +
                    std::string(beside) + ", hold " + Quoted(cut) +
                    ": a value moved across its columns (a character put in or lost before it)");
}

std::string CarriedOrMissing(const FieldPlace& place, bool ok, std::string value, std::string_view what,
                             std::string_view found, std::string_view wording) {
    if (ok) return value;
    const std::string fault = grammar::Fault(what, plat::TrimSpacesAndTabs(found), wording);
    // Without a run state or path there is nobody to warn, so the same words become a LineError
    // refusing the line.
    if (!place.state || !place.path) throw LineError(fault);
    place.state->Warnings.push_back(*place.path + ": line " + std::to_string(place.line) + ": " + fault +
                                    "; written as missing");
    return {};
}

std::string CarriedNotGiven(const FieldPlace& place, std::string_view what) {
    std::string fault(what);
    fault += " is not given";
    if (!place.state || !place.path) throw LineError(fault);
    place.state->Warnings.push_back(*place.path + ": line " + std::to_string(place.line) + ": " + fault +
                                    "; written as missing");
    return {};
}

std::string CarriedNumber(const FieldPlace& place, std::string_view text, std::string_view what) {
    std::string_view item = text;
    const bool ok = TrimPlainItem(item);
    // The warning quotes the untrimmed `text`, which CarriedOrMissing trims for the message.
    return CarriedOrMissing(place, ok, std::string(item), what, text, grammar::kNotANumber);
}

std::string CarriedTime(const FieldPlace& place, std::string_view hour, std::string_view minute,
                        std::string_view second, std::string formatted, std::string_view what,
                        std::string_view found) {
    return CarriedOrMissing(place, IsClockTime(hour, minute, second), std::move(formatted), what, found,
                            grammar::kNotATime);
}

std::string CarriedDate(const FieldPlace& place, std::string_view year, std::string_view month,
                        std::string_view day, std::string_view what, std::string_view found) {
    std::optional<std::string> date;
    // The string_view overload of grammar::CalendarDate judges the parts as text; only a real date
    // is formatted with DateText.
    if (const auto d = grammar::CalendarDate(year, month, day)) date = DateText(*d);
    return CarriedOrMissing(place, date.has_value(), date ? std::move(*date) : std::string(), what, found,
                            grammar::kNotADate);
}

std::string LineCause(std::size_t lineNumber, const std::exception& e) {
    const std::string line = "line " + std::to_string(lineNumber) + ": ";
    // An overflow of the model is reworded with its limit, and allocation failure as "out of
    // memory"; any other std::exception passes its what() through.
    if (dynamic_cast<const calibdata::PDDXOverflowError*>(&e)) return line + "more test locations or drops than 32767";
    if (dynamic_cast<const std::bad_alloc*>(&e)) return line + "out of memory";
    return line + e.what();
}

void RefuseKeyGivenTwice(const std::string& path, const plat::KeyGivenTwice& twice, std::size_t lineBefore) {
    // The positions within the checked text are shifted by `lineBefore`, giving line numbers of
    // the whole file.
    const std::size_t first = lineBefore + twice.firstLine, second = lineBefore + twice.secondLine;
    throw ConversionError(path, "line " + std::to_string(second) + ": [" + twice.section + "] " + twice.key + ": " +
                                    calibdata::savedkeys::GivenTwiceProblem(twice) + " (lines " +
                                    std::to_string(first) + " and " + std::to_string(second) + ")");
}

// It must be called from within a catch handler, since the bare throw rethrows the exception being
// handled. An exception not derived from std::exception escapes both handlers unchanged.
void RethrowForLine(const std::string& path, std::size_t lineNumber) {
    try {
        throw;
    } catch (const ConversionError&) {
        // A ConversionError already names its file and line, so it passes on without being wrapped
        // a second time.
        throw;
    } catch (const std::exception& e) {
        throw ConversionError(path, LineCause(lineNumber, e));
    }
}

FileBlocks::FileBlocks(const std::string& path) : path_(path) {
    // Only a regular file is read: a named pipe would wait for a writer for ever, and a
    // device such as /dev/zero never ends. Checked before opening and on what was opened.
    struct stat st {};
    // The path is checked with stat before opening, so a FIFO or device is refused without ever
    // being opened.
    if (::stat(path.c_str(), &st) != 0) throw plat::FileError(path, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw plat::FileError(path, plat::notRegularFileText(st.st_mode));
    do {
        // O_NONBLOCK keeps the open from waiting if the path names a FIFO by then. The open is
        // retried when interrupted by a signal.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw plat::FileError(path, std::strerror(errno));
    // The check on the opened descriptor covers a path that named another file between stat and
    // open.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        // errno is saved before close(), which may overwrite it.
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        throw plat::FileError(path, S_ISREG(st.st_mode) ? std::strerror(err) : plat::notRegularFileText(st.st_mode));
    }
}

FileBlocks::~FileBlocks() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileBlocks::readMore(std::string& buffer, std::size_t n) {
    // No more room than the file has left, and a byte to meet its end: a small file is not
    // read into a block's worth of zeroes. Past the size it gave (a file that grows, or one
    // that tells no size), a page at a time.
    if (const off_t at = ::lseek(fd_, 0, SEEK_CUR); at >= 0) {
        // Example: a 100-byte file read from position 0 with n = 262144 asks for 101 bytes and
        // gets 100. At position 100, total is not above done, so 4096 bytes are asked for, and
        // read returns 0.
        const std::size_t total = size(), done = static_cast<std::size_t>(at);
        n = std::min(n, total > done ? total - done + 1 : std::size_t{4096});
    }
    const std::size_t have = buffer.size();
    // The buffer is grown before reading and shrunk to what was read, so its size always ends as
    // the bytes actually held.
    buffer.resize(have + n);
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data() + have, n);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int err = errno;
            // On a read error the bytes already held are kept and the space added for this call is
            // dropped.
            buffer.resize(have);
            throw plat::FileError(path_, std::strerror(err));
        }
        buffer.resize(have + static_cast<std::size_t>(got));
        // A return of zero bytes means end of file, reported as false with the buffer unchanged.
        return got > 0;
    }
}

std::size_t FileBlocks::readAt(std::size_t offset, char* into, std::size_t n) {
    std::size_t have = 0;
    while (have < n) {
        // pread leaves the file position alone, so readAt can interleave with readMore. Short
        // reads are looped until `n` bytes are read or the file ends.
        const ssize_t got = ::pread(fd_, into + have, n - have, static_cast<off_t>(offset + have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw plat::FileError(path_, std::strerror(errno));
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    return have;
}

std::size_t FileBlocks::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw plat::FileError(path_, std::strerror(errno));
    // A size that is not positive is reported as 0, which readMore's cap treats as an unknown
    // size, reading a page at a time.
    return st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

}  // namespace velkorn::rd
