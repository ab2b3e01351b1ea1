// A property over every maker sample of tests/data/converter: each edit that a hand, a
// device in another locale or an interrupted copy makes, one at a time, over every sample:
// - each number with its first digit and its last digit the letter O (fixed columns keep
//   their width), a second decimal point inside it, a minus sign inside it, its decimal point
//   a comma (in a file of decimal commas, its comma a point);
// - the letter, word or record number that names each line's kind another (in a
//   configuration file: each key's name garbled);
// - each date and time field given an impossible value (month 13, day 45, hour 27, minute
//   and second 75, the field's width kept); each date the file carries as written rewritten
//   in every order a device writes (day, month and year in each order and separator, a
//   month's name, compact yyyymmdd), and made impossible (30 February, month 13, ...);
// - each line one field short (its last field cut away) and one field longer (the format's
//   own separator and a number added after its last field): a record a device writes
//   shorter or longer, or a copy cut at a line's end (a test of its own, over the same
//   samples and by the same judgement).
// Each variant goes through the converter's one conversion in this process (GetDataNow:
// read as for a review window, whose data set is the text the command line writes; the first
// refusal of each kind of edit again as the command line makes it) and is either
// - refused, naming the line that holds the changed field, with nothing written; or
// - converted, and then, compared key by key with the plain sample's conversion (every
//   section, every key, both directions), every value is the same, but for what its key's
//   role allows (kKeyRoles): a value only carried along may be written as missing (empty,
//   or an item of its list empty) with a warning naming that line; a text may differ by
//   exactly that edit (a field cut away may take the text, or its item, read from it), or
//   be passed over with a warning naming that line. A date the file carries as written,
//   rewritten in another order that names a day, is kept as it is then written, without a
//   warning. Every warning names that line, and says what it did: the value "written as
//   missing", or the line "passed over".
// A number in a place no key comes from converts as the plain file does, and passes.
// Never a value changed, written garbled or lost without a word.
//
// The failures of a sample are reported together, by kind of edit: one line each naming
// the file, the line and column, the field (the whole line, for a line cut or lengthened) as
// the variant writes it and as the sample does, and the key, at most 8 lines a kind and 3
// keys a variant (all of them with SKM_GARBLED_FIELDS_ALL=1 in the environment), then the
// keys that failed with the count of variants at each. At the end of the suite, a table of
// the failing variants by maker and kind of edit.
// (skellmar_fwd.ddx is no maker's file: the PDDX reader takes the project's own output, whose
// values are written as they stand, so it is not one of these samples.)
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace garbledfields {

namespace fs = std::filesystem;

// ---- The roles of the output's keys -------------------------------------------------------

enum class Role { Computed, Carried, Text, CodedText };

// A key no row names is computed: a new key cannot slip through unchecked. A pattern's '*'
// stands for any text.
struct KeyRole {
    std::string_view key;
    Role role;
};

constexpr KeyRole kKeyRoles[] = {
    // Only carried along for the reader: times, dates, temperatures, GPS, the station, the
    // spacing. Each may be written as missing, with a warning naming the line.
    {"StartTime", Role::Carried},
    {"EndTime", Role::Carried},
    {"TestTime", Role::Carried},
    {"*Date", Role::Carried},  // StartDate, EndDate and the calibration dates
    {"TestTemperatures", Role::Carried},
    {"GPSLocation", Role::Carried},
    {"TestLocation", Role::Carried},
    {"NominalTestSpacing", Role::Carried},
    // Which temperature sensors a file has only describes its temperatures: where a garbled
    // temperature leaves it unknown, it is written as missing with the temperature's warning.
    {"NumberOfTemperatureSensors", Role::Carried},
    {"TemperatureSensorUse", Role::Carried},
    // Texts: serials, names, comments. Each stands as written.
    {"SoftwareVersion", Role::Text},
    {"FileName", Role::Text},
    {"OperatorName", Role::Text},
    {"WeatherCondition", Role::Text},
    {"DeviceDesignationName", Role::Text},
    // The model: a text where the file writes it, a name where the file gives a code of the
    // maker's (KUAB's fwdtype), written as missing with a warning where the code names none.
    {"DeviceModelNumber", Role::CodedText},
    {"DeviceSerialNumber", Role::Text},
    {"LoadCellSerialNumber", Role::Text},
    {"SensorSerialNumbers", Role::Text},
    {"SiteName", Role::Text},
    {"FacilityName", Role::Text},
    {"SectionName", Role::Text},
    {"DirectionOfTravel", Role::Text},
    {"PavementType", Role::Text},
    {"TestLane", Role::Text},
    {"TestType", Role::Text},
    {"TestComment", Role::Text},
    // Everything else (loads, deflections, gains, factors, counts, the plate radius, unit
    // codes, sensor positions, the drop and station counts, the temperature sensors' use)
    // is computed from: it must be as the plain file gives it.
};

bool matches(std::string_view pattern, std::string_view key) {
    if (!pattern.empty() && pattern.front() == '*') {
        const std::string_view tail = pattern.substr(1);
        return key.size() >= tail.size() && key.substr(key.size() - tail.size()) == tail;
    }
    return pattern == key;
}

Role roleOf(std::string_view key) {
    for (const KeyRole& r : kKeyRoles)
        if (matches(r.key, key)) return r.role;
    return Role::Computed;
}

// ---- The samples ----------------------------------------------------------------------

// One sample: its file, the type code it converts by, whether it writes decimal commas (a
// number "1,0234" is one number there), and its date and time fields: for each line that
// holds some, the line as the file writes it with each part marked "{K:text}", K being M
// (month), D (day), h (hour), m (minute) or s (second). The marks are checked against the
// file: a line that does not match fails the test.
struct DateLine {
    std::size_t line;
    std::string_view marked;
};

// A date the file carries as it writes it (the converter does not rewrite it): its line,
// its text there, and the day it names.
struct KeptDate {
    std::size_t line;
    std::string_view text;
    int year, month, day;
};

struct Sample {
    const char* file;
    std::int32_t code;
    bool decimalComma;
    // Lists of constant data: the table is built by no code at start-up.
    std::initializer_list<DateLine> dates;
    std::initializer_list<KeptDate> keptDates = {};
};

// What names a line's kind in a sample: its leading letter or word, or (Dynatest F25) its
// record number; in a configuration file, what names a key.
bool recordNumbered(const Sample& s) { return s.code == 1; }
bool isConfiguration(const Sample& s) { return s.code == 4 || s.code == 7 || s.code == 9 || s.code == 10; }

// The maker of a sample's type code, for the summary.
std::string makerOf(std::int32_t code) {
    switch (code) {
    case 1: return "Dynatest F25";
    case 2: return "Dynatest F20";
    case 3: return "Carl Bro FWD";
    case 4: return "Carl Bro configuration";
    case 6: return "JILS DAT";
    case 7: return "JILS SETUP.PAR";
    case 8: return "KUAB FWD";
    case 9: return "KUAB FVO.INI";
    case 10: return "JILS CFG";
    }
    return "code " + std::to_string(code);
}

// Every maker's file of tests/data/converter, one line each: a new sample is tried by every
// edit once its line is here ({"NAME", code, decimal commas, {}} where it has no date table),
// and a file of the folder without its line fails EveryMakerFileOfTheTestDataIsOneOfTheSamples.
const Sample kSamples[] = {
    // Dynatest F25: 5011 holds the end date and time (fields 4-8), each station (5301) its
    // date and time (fields 10-14); the first 5301 of a file opens no station.
    {"Run1.F25", 1, false,
     {{5, "5011,x,x,2003,{M:3},{D:5},{h:14},{m:7}"},
      {20, "5301,x,x,x,x,0.0,x,x,\"L1\",03,{M:3},{D:5},{h:9},{m:30}"},
      {29, "5301,x,x,x,x,100.0,x,x,L2,03,{M:3},{D:5},{h:9},{m:45}"}}},
    {"FieldF25.F25", 1, false,
     {{5, "5011,  ,  ,2019,{M:  6},{D: 18},{h: 10},{m: 31}"},
      {21, "5301,  1,  1,  1,   ,  0.000,  ,  ,\"L1\",2019,{M:  6},{D: 18},{h: 10},{m: 31}"},
      {31, "5301,  1,  1,  1,   ,  0.100,  ,  ,\"L1\",2019,{M:  6},{D: 18},{h: 10},{m: 32}"}}},
    // The same in the shapes FWD software writes, and a file in another program's shapes.
    {"FieldF25Shaped.F25", 1, false,
     {{5, "5011,0,1,2019,{M:06},{D:18},{h:10},{m:31},2,\"Tue\",169"},
      {40, "5301,1,1,4,2,     0.000,1,1,\"L1      \",2019,{M:06},{D:18},{h:10},{m:31}"},
      {52, "5301,1,1,4,2,     0.100,1,1,\"L1      \",2019,{M:06},{D:18},{h:10},{m:32}"}}},
    {"ExportF25.F25", 1, false,
     {{5, "5011,0,1,2024,{M:05},{D:13},{h:08},{m:07},1,\"Mon\",134"},
      {36, "5301,1,1,4,2,   168.700,1,1,NA      ,2024,{M:05},{D:13},{h:08},{m:05}"},
      {42, "5301,1,1,4,2,   168.900,1,1,,2024,{M:05},{D:13},{h:08},{m:07}"}}},
    // Dynatest F20: line 1 columns 14-19 the date (YYMMDD), a station's columns 29-32 its
    // time (HHMM).
    {"Run20.FWD", 2, false,
     {{1, "F20 DATA FILE03{M:05}{D:12}        222.5"},
      {24, "S   0.000L1                 {h:09}{m:30}"},
      {29, "S   0.150L2                 {h:10}{m:05}"}}},
    {"Run20E.FWD", 2, false,
     {{1, "F20 DATA FILE99{M:12}{D:31}        382.1"}, {39, "S  12.500EB                 {h:14}{m:15}"}}},
    // Carl Bro FWD export: the date of block 1 by its mask, each sequence's date and time.
    {"CarlBro1.FWD", 3, true,
     {{8, "Date [dd/mm/yy]\t{D:24}/{M:03}/09"},
      {18, "Sequence\t1\t3\t{D:24}/{M:03} {h:14}:{m:35}"},
      {23, "Sequence\t2\t3\t{D:24}/{M:03} {h:14}:{m:36}"},
      {29, "Sequence\t1\t3\t{D:24}/{M:03} {h:14}:{m:40}"}}},
    // Carl Bro configuration text: the calibration dates (day/month/year).
    {"CB7.TXT", 4, true,
     {{5, "[dd/mm/yy]\t{D:05}/{M:11}/98"},
      {9, "[dd/mm/yy]\t{D:99}/{M:99}/99"},
      {18, "[dd/mm/yy]\t{D:24}/{M:03}/2009"}}},
    // JILS DAT: the start (month/day/year and the time), the sequences' completed times.
    {"Jils1.DAT", 6, false,
     {{2, "Date-Time: {M:3}/{D: 5}/2004 {h:9}:{m: 7}:{s: 2}"},
      {10, "Drop Sequence Completed Time: {h:10}:{m:42}"},
      {12, "Drop Sequence Completed Time: {h:10}:{m:55}"}}},
    {"SETUP.PAR", 7, false, {}},
    // KUAB FWD: the date created, each drop line's time.
    {"Kuab1.FWD", 8, false,
     {{5, "HDate Created: 2003-{M:05}-{D:12}"},
      {15, "DA         {h:12}:{m:30}:{s:05}  50.1 120 95 70 18.5 20.1"},
      {16, "DA         {h:12}:{m:30}:{s:40}  75.3 180 140 101 18.6 20.2"},
      {18, "DB         {h:12}:{m:35}:{s:00}  50.0 119 94 69 18.7 20.3"},
      {19, "DA         {h:12}:{m:40}:{s:10}  49.9 121 96 71 18.8 20.4"}},
     // The date created is carried as the file writes it.
     {{5, "2003-05-12", 2003, 5, 12}}},
    {"FVO.INI", 9, false, {}},
    {"LOAD.CFG", 10, false, {}},
};

// ---- The variants ---------------------------------------------------------------------

struct Variant {
    std::size_t line = 0;   // from 1
    std::size_t column = 0; // of the field's first character, from 1
    std::string text;       // the whole file
    std::string was, now;   // the field as the sample writes it and as the variant does
    std::string kind;       // the kind of edit: "last digit a letter", "month 13", ...
    std::string from, to;   // the edit itself: a text may differ from the plain one by it
    // A date carried as written, rewritten in another order that names a day: it must be kept
    // as the variant writes it.
    bool keep = false;
    std::string group;      // the kind of edit the summary counts it under (kind when empty)
};

const std::string& groupOf(const Variant& v) { return v.group.empty() ? v.kind : v.group; }

struct LineSpan {
    std::size_t start = 0, size = 0;
};

// The lines of a text (ending at CR LF, LF or CR), as the readers number them.
std::vector<LineSpan> linesOf(const std::string& text) {
    std::vector<LineSpan> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        lines.push_back({start, end - start});
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The maximal numbers of a line, as [start, end): digits with one decimal point (or comma,
// where the file writes decimal commas) between digits, and the sign or point before them.
std::vector<std::pair<std::size_t, std::size_t>> numbersOf(std::string_view line, bool decimalComma) {
    std::vector<std::pair<std::size_t, std::size_t>> numbers;
    std::size_t i = 0;
    while (i < line.size()) {
        if (!isDigit(line[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && isDigit(line[i])) ++i;
        if (i + 1 < line.size() && (line[i] == '.' || (decimalComma && line[i] == ',')) && isDigit(line[i + 1])) {
            ++i;
            while (i < line.size() && isDigit(line[i])) ++i;
        }
        if (start > 0 && line[start - 1] == '.' && (start < 2 || !isDigit(line[start - 2]))) --start;
        if (start > 0 && (line[start - 1] == '-' || line[start - 1] == '+') && (start < 2 || !isAlnum(line[start - 2])))
            --start;
        numbers.emplace_back(start, i);
    }
    return numbers;
}

// One variant: `text` with the `size` characters at `at` (of line `line`, which starts at
// `lineStart`) replaced by `to`; `was` is the field as the sample writes it, `field` where it
// starts in the text. Nothing when the edit changes nothing.
void addEdit(const std::string& text, std::size_t line, std::size_t lineStart, std::size_t field,
             const std::string& was, std::size_t at, std::size_t size, const std::string& to, const std::string& kind,
             std::vector<Variant>& out) {
    if (text.compare(at, size, to) == 0) return;
    Variant v;
    v.line = line;
    v.column = field - lineStart + 1;
    v.text = text;
    v.text.replace(at, size, to);
    v.was = was;
    v.now = was;
    v.now.replace(at - field, size, to);
    v.kind = kind;
    v.from = text.substr(at, size);
    v.to = to;
    out.push_back(std::move(v));
}

// Every number of the file, each edit in turn: its first digit and its last digit the letter
// O, a second decimal point inside it, a minus sign inside it, its decimal point a comma (a
// comma a point where the file writes decimal commas). The point and the minus sign take an
// inner digit's place, so that fixed columns keep their width.
void addNumberEdits(const std::string& text, bool decimalComma, std::vector<Variant>& out) {
    const std::vector<LineSpan> lines = linesOf(text);
    const char point = decimalComma ? ',' : '.';
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::size_t ls = lines[l].start;
        const std::string_view line = std::string_view(text).substr(ls, lines[l].size);
        for (const auto& [start, end] : numbersOf(line, decimalComma)) {
            const std::string was(line.substr(start, end - start));
            const std::size_t field = ls + start;
            std::size_t first = start;
            while (first < end && !isDigit(line[first])) ++first;
            addEdit(text, l + 1, ls, field, was, ls + end - 1, 1, "O", "last digit a letter", out);
            if (first != end - 1) addEdit(text, l + 1, ls, field, was, ls + first, 1, "O", "first digit a letter", out);
            // An inner digit: one with a character of the number on each side.
            std::size_t inner = std::string_view::npos;
            for (std::size_t i = first + 1; i + 1 < end; ++i)
                if (isDigit(line[i])) {
                    inner = i;
                    break;
                }
            const std::size_t pointAt = line.substr(start, end - start).find(point);
            if (inner != std::string_view::npos) {
                // A second point only where the number has one; a point in a whole number
                // makes another number that no reader could tell from a true one.
                if (pointAt != std::string_view::npos)
                    addEdit(text, l + 1, ls, field, was, ls + inner, 1, ".", "a second decimal point inside", out);
                // Not in a quoted text: a serial's "-" parts its model from its number there.
                if (std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(start), '"') % 2 == 0)
                    addEdit(text, l + 1, ls, field, was, ls + inner, 1, "-", "a minus sign inside", out);
            }
            if (pointAt != std::string_view::npos)
                addEdit(text, l + 1, ls, field, was, field + pointAt, 1, decimalComma ? "." : ",",
                        decimalComma ? "its decimal comma a point" : "its decimal point a comma", out);
        }
    }
}

// The letter, word or record number that names each line's kind made another: the first
// letter of a line (after blanks and a "[") another letter, a Carl Bro block's "$" another
// sign, a Dynatest F25 record number's first digit another. In a configuration file this is
// each key's (and heading's) name garbled.
void addLineKindEdits(const std::string& text, const Sample& sample, std::vector<Variant>& out) {
    const std::vector<LineSpan> lines = linesOf(text);
    const std::string kind = isConfiguration(sample) ? "key name garbled" : "line kind another";
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::size_t ls = lines[l].start;
        const std::string_view line = std::string_view(text).substr(ls, lines[l].size);
        std::size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '[') ++i;
        if (i >= line.size()) continue;
        std::size_t wordEnd = i;
        while (wordEnd < line.size() && line[wordEnd] != ' ' && line[wordEnd] != '\t' && line[wordEnd] != ',' &&
               line[wordEnd] != '=' && line[wordEnd] != ']')
            ++wordEnd;
        const std::string word(line.substr(i, wordEnd - i));
        const char c = line[i];
        std::string to;
        if (std::isalpha(static_cast<unsigned char>(c))) {
            const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
            to = (c == 'x' || c == 'X') ? (upper ? "Q" : "q") : (upper ? "X" : "x");
        } else if (c == '$') {
            to = "%";
        } else if (recordNumbered(sample) && word.size() == 4 && isDigit(c)) {
            to = c == '4' ? "6" : "4";  // no record of the format is numbered 4xxx or 6xxx
        } else {
            continue;
        }
        addEdit(text, l + 1, ls, ls + i, word, ls + i, 1, to, kind, out);
    }
}

// Each date the file carries as written, rewritten in every order a device writes (each
// must be kept as written), and made impossible (each must be written as missing with a
// warning, or refused).
void addKeptDates(const std::string& text, const Sample& sample, std::vector<Variant>& out,
                  std::vector<std::string>& tableErrors) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    const std::vector<LineSpan> lines = linesOf(text);
    for (const KeptDate& d : sample.keptDates) {
        const std::size_t at = d.line >= 1 && d.line <= lines.size()
                                   ? text.substr(lines[d.line - 1].start, lines[d.line - 1].size).find(d.text)
                                   : std::string::npos;
        if (at == std::string::npos) {
            tableErrors.push_back(std::string(sample.file) + ":" + std::to_string(d.line) + ": the kept date \"" +
                                  std::string(d.text) + "\" is not on its line");
            continue;
        }
        auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
        const std::string y = std::to_string(d.year), yy = two(d.year % 100), m = two(d.month), dd = two(d.day),
                          name = kMonths[d.month - 1], abbr = name.substr(0, 3);
        const std::vector<std::string> orders = {
            dd + "/" + m + "/" + y,  dd + "." + m + "." + y,  dd + "-" + m + "-" + y,  m + "/" + dd + "/" + y,
            std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + y,  y + "/" + m + "/" + dd,
            y + "." + m + "." + dd,  y + "-" + m + "-" + dd,  y + m + dd,  dd + "/" + m + "/" + yy,
            dd + " " + name + " " + y,  name + " " + std::to_string(d.day) + ", " + y,  dd + "-" + abbr + "-" + y,
            std::to_string(d.day) + " " + abbr + " " + y,  "29/02/2024",  "2024-02-29"};
        const std::vector<std::string> impossible = {
            y + "-02-30", "30/02/" + y, y + "-13-" + dd, "31.04." + y, y + "1345", "45/" + m + "/" + y,
            "29/02/2023", "2003-00-12", "31 April " + y};
        const std::size_t ls = lines[d.line - 1].start;
        for (const std::string& o : orders) {
            addEdit(text, d.line, ls, ls + at, std::string(d.text), ls + at, d.text.size(), o, "a kept date in another order", out);
            if (!out.empty() && out.back().kind == "a kept date in another order" && out.back().to == o)
                out.back().keep = true;
        }
        for (const std::string& o : impossible)
            addEdit(text, d.line, ls, ls + at, std::string(d.text), ls + at, d.text.size(), o, "a kept date made impossible", out);
    }
}

// (b) every date and time part of the table, given an impossible value of the field's width.
// A line whose marks do not match the file is a failure of the table.
void addImpossibleDates(const std::string& text, const Sample& sample, std::vector<Variant>& out,
                        std::vector<std::string>& tableErrors) {
    const std::vector<LineSpan> lines = linesOf(text);
    for (const DateLine& d : sample.dates) {
        struct Part {
            std::size_t at;  // in the line
            std::string was;
            char kind;
        };
        std::string plain;
        std::vector<Part> parts;
        for (std::size_t i = 0; i < d.marked.size();) {
            if (d.marked[i] == '{' && i + 2 < d.marked.size() && d.marked[i + 2] == ':') {
                const std::size_t close = d.marked.find('}', i);
                parts.push_back({plain.size(), std::string(d.marked.substr(i + 3, close - i - 3)), d.marked[i + 1]});
                plain += parts.back().was;
                i = close + 1;
            } else {
                plain += d.marked[i++];
            }
        }
        if (d.line == 0 || d.line > lines.size() ||
            text.compare(lines[d.line - 1].start, lines[d.line - 1].size, plain) != 0) {
            tableErrors.push_back(std::string(sample.file) + ":" + std::to_string(d.line) +
                                  ": the date table's line does not match the file: \"" + plain + "\"");
            continue;
        }
        for (const Part& p : parts) {
            std::string value, name;
            switch (p.kind) {
            case 'M': value = "13", name = "month 13"; break;
            case 'D': value = "45", name = "day 45"; break;
            case 'h': value = "27", name = "hour 27"; break;
            case 'm': value = "75", name = "minute 75"; break;
            case 's': value = "75", name = "second 75"; break;
            default:
                tableErrors.push_back(std::string(sample.file) + ":" + std::to_string(d.line) + ": unknown mark " +
                                      p.kind);
                continue;
            }
            // The field's width kept: blanks before the value where the file's field is wider.
            if (value.size() < p.was.size()) value.insert(0, p.was.size() - value.size(), ' ');
            Variant v;
            v.line = d.line;
            v.column = p.at + 1;
            v.text = text;
            v.text.replace(lines[d.line - 1].start + p.at, p.was.size(), value);
            v.was = p.was;
            v.now = value;
            v.kind = name;
            v.group = "a date or time part impossible";
            v.from = p.was;
            v.to = value;
            out.push_back(std::move(v));
        }
    }
}

// What parts a line's fields in a sample's format: a comma (Dynatest F25, the JILS setup and
// configuration files), a tab (Carl Bro's export and configuration text), "=" (KUAB's FVO.INI:
// a key from its value), or blanks (fixed columns and blank-separated words: Dynatest F20,
// JILS DAT, KUAB FWD). Blank: zero.
char fieldSeparatorOf(const Sample& s) {
    switch (s.code) {
    case 1: case 7: case 10: return ',';
    case 3: case 4: return '\t';
    case 9: return '=';
    }
    return 0;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Each line that holds anything, one field short and one field longer, each in turn:
// - its last field cut away, as a copy cut short at that line's end, or a device that writes
//   a shorter record, leaves it: with the separator before it, or in a blank-separated or
//   fixed-column line its last word (the blanks before it stay, so that the columns before
//   keep their text). A line of one field has no field left to read once cut: that is a line
//   missing, not one field short, and is not cut;
// - one field added after its last, the format's own separator and a number ("0"), as a newer
//   device's longer record writes it.
// A separator inside a quoted text parts no fields.
void addFieldCountEdits(const std::string& text, const Sample& sample, std::vector<Variant>& out) {
    const char separator = fieldSeparatorOf(sample);
    const std::vector<LineSpan> lines = linesOf(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::size_t ls = lines[l].start;
        const std::string line = text.substr(ls, lines[l].size);
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        // The last field is [field, end), and the separator before it starts at `before`
        // (npos: the line's only field).
        std::size_t field = 0, end = line.size(), before = std::string::npos;
        if (separator == 0) {
            while (end > 0 && isBlank(line[end - 1])) --end;
            field = end;
            while (field > 0 && !isBlank(line[field - 1])) --field;
            std::size_t blanks = field;
            while (blanks > 0 && isBlank(line[blanks - 1])) --blanks;
            if (blanks > 0) before = blanks;
        } else {
            bool quoted = false;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '"') quoted = !quoted;
                else if (line[i] == separator && !quoted) before = i;
            }
            if (before != std::string::npos) field = before + 1;
        }
        auto add = [&](std::size_t at, std::size_t size, const std::string& to, const char* kind, std::string from,
                       std::string fromTo) {
            Variant v;
            v.line = l + 1;
            v.column = at + 1;
            v.text = text;
            v.text.replace(ls + at, size, to);
            v.was = line;
            v.now = line;
            v.now.replace(at, size, to);
            v.kind = kind;
            v.from = std::move(from);
            v.to = std::move(fromTo);
            out.push_back(std::move(v));
        };
        // A text of the line may lose the cut field, with the separator or blanks before it,
        // or end in the added field.
        if (before != std::string::npos) {
            const std::size_t at = separator == 0 ? field : before;
            add(at, end - at, "", "last field cut away", line.substr(before, end - before), "");
        }
        const std::string added = std::string(1, separator == 0 ? ' ' : separator) + "0";
        add(line.size(), 0, added, "a trailing field added", line.substr(field), line.substr(field) + added);
    }
}

// ---- A conversion and its output, key by key ------------------------------------------

using Key = std::pair<std::string, std::string>;  // section, key
using Keys = std::map<Key, std::string>;

struct Outcome {
    bool written = false;
    std::string error;
    std::vector<std::string> warnings;
    bool outputExists = false;
    Keys keys;
};

// Every "Key = Value" of a PDDX output under its section; an empty value is no value (the
// writer leaves such a key out).
Keys keysOf(const std::string& output) {
    Keys keys;
    std::string section;
    for (const LineSpan& s : linesOf(output)) {
        const std::string line = output.substr(s.start, s.size);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        std::string value = line.substr(eq + 3);
        if (!value.empty()) keys[{section, line.substr(0, eq)}] = std::move(value);
    }
    return keys;
}

// Lays down `bytes` as the input, as old as `stamp` when given (a KUAB FVO.INI gives the
// date of its last change), with no output beside it.
void layDown(const fs::path& input, const std::string& bytes, const fs::file_time_type* stamp) {
    skmtest::writeBytes(input, bytes);
    if (stamp) fs::last_write_time(input, *stamp);
    std::error_code ec;
    fs::remove(velkorn::OutputFileNameFor(input.string()), ec);
}

// The conversion as the command line makes it (GetDataNow, direct output): what it wrote.
Outcome commandLine(const fs::path& input, std::int32_t code, std::string* written = nullptr) {
    Outcome o;
    try {
        const convtest::Conversion c = convtest::ConvertAsCommandLine(input, code);
        o.written = c.written;
        o.error = c.error;
        o.warnings = c.warnings;
    } catch (const std::exception& e) {
        o.error = std::string("(not a ConversionError) ") + e.what();
    }
    const fs::path output = velkorn::OutputFileNameFor(input.string());
    o.outputExists = fs::exists(output);
    if (o.outputExists) {
        const std::string text = plat::readFileBytes(output);
        o.keys = keysOf(text);
        if (written) *written = text;
    }
    return o;
}

// The same conversion handed to a review window instead of written (GetDataNow, the same
// reading of the file): the output's text is the data set's. Writing a file makes it durable
// (fsync), which took three quarters of the time; the plain sample's conversion checks that
// both roads give the same text, and every refusal is made again on the command line's road.
class Capture : public velkorn::ReviewHost {
public:
    std::unique_ptr<calibdata::PDDXFile> dataSet;
    void OpenReview(std::unique_ptr<calibdata::PDDXFile> d, const std::string&) override { dataSet = std::move(d); }
};

Outcome review(const fs::path& input, std::int32_t code, std::string* text = nullptr) {
    velkorn::ConverterRunState run;
    run.CommandLineMode = true;
    run.CurrentFileType = code;
    run.Settings.NumSensors = run.StartNumSensors;  // as a direct output starts
    Capture host;
    Outcome o;
    try {
        o.written = velkorn::GetDataNow(run, input.string(), &host) == velkorn::GetDataResult::Opened && host.dataSet;
    } catch (const velkorn::ConversionError& e) {
        o.error = e.what();
    } catch (const std::exception& e) {
        o.error = std::string("(not a ConversionError) ") + e.what();
    }
    o.warnings = run.Warnings;
    if (o.written) {
        const std::string output = velkorn::PDDXOutput(*host.dataSet);
        o.keys = keysOf(output);
        if (text) *text = output;
    }
    return o;
}

// A variant: read on the review road; a refusal is made again as the command line makes it
// when `again` (it must refuse alike and write nothing). Once per kind of edit is enough to
// hold the two roads together: the command line's durable write took most of the time.
Outcome convert(const fs::path& input, std::int32_t code, const std::string& bytes, const fs::file_time_type& stamp,
                bool again) {
    layDown(input, bytes, &stamp);
    Outcome o = review(input, code);
    if (!o.written && again) {
        const Outcome c = commandLine(input, code);
        o.outputExists = c.outputExists;
        if (c.written) o.error = "(the command line converted what the review refused: " + o.error + ")";
        else if (c.error != o.error) o.error = "(the command line refused otherwise: " + c.error + ")";
    }
    return o;
}

// ---- The judgement ----------------------------------------------------------------------

std::string inQuotes(std::string_view s) {
    std::string q = "\"";
    for (const char c : s) {
        if (c == '\t') q += "\\t";
        else if (c == '\r') q += "\\r";
        else if (c == '\n') q += "\\n";
        else if (c == '"') q += "\\\"";
        else q += c;
    }
    return q + "\"";
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

std::vector<std::string> itemsOf(std::string_view s) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        const std::size_t size = comma == std::string_view::npos ? std::string_view::npos : comma - start;
        items.push_back(trimmed(s.substr(start, size)));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

// A carried value written as missing: empty, or its list with some items left empty.
bool writtenAsMissing(const std::string& plain, const std::string& variant) {
    if (trimmed(variant).empty()) return true;
    const std::vector<std::string> p = itemsOf(plain), v = itemsOf(variant);
    if (p.size() != v.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (!v[i].empty() && v[i] != p[i]) return false;
    return true;
}

// A text that differs from the plain one by exactly the variant's edit, once. An edit that
// takes a field away (a line's last field cut) may take the text read from it: the whole
// text, or its item of a list.
bool differsByTheEdit(const std::string& plain, const std::string& variant, const Variant& v) {
    if (v.to.empty() && !trimmed(v.from).empty() && writtenAsMissing(plain, variant)) return true;
    const std::pair<std::string, std::string> edits[] = {{v.from, v.to}, {trimmed(v.from), trimmed(v.to)}};
    for (const auto& [from, to] : edits) {
        if (from.empty()) continue;
        for (std::size_t at = plain.find(from); at != std::string::npos; at = plain.find(from, at + 1)) {
            std::string edited = plain;
            edited.replace(at, from.size(), to);
            if (edited == variant) return true;
            // A comma the edit puts into a text of a comma-separated record ends the field
            // there: the text is what the file now writes before it.
            if (const std::size_t comma = to.find(','); comma != std::string::npos &&
                                                       trimmed(edited.substr(0, at + comma)) == trimmed(variant))
                return true;
        }
    }
    return false;
}

// The name of a key with the numbers of its numbered sections and drops left out, for the
// summary ("Test Location N / DropData_N").
std::string keyKind(const Key& k) {
    std::string s = k.first + " / " + k.second;
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (isDigit(s[i]) && i > 0 && (s[i - 1] == ' ' || s[i - 1] == '_')) {
            while (i < s.size() && isDigit(s[i])) ++i;
            out += 'N';
        } else {
            out += s[i++];
        }
    }
    return out;
}

// What one kind of edit of one sample found.
struct Findings {
    std::vector<std::string> lines;    // one line per failure
    std::map<std::string, int> byKey;  // the key (or the kind of fault), and how many variants
    std::size_t variants = 0, failedVariants = 0;
    // Of the variants that pass: refused at their line; converted with every value in place,
    // and of those, converted to what the plain file gives, without a warning.
    std::size_t refused = 0, converted = 0, unchanged = 0;
};

// The keys shown of one variant's failures, and the lines shown of the failures of one kind of
// edit of a sample; with SKM_GARBLED_FIELDS_ALL set, every one.
constexpr std::size_t kKeysShownPerVariant = 3;
constexpr std::size_t kLinesShownPerKind = 8;

bool showAll() {
    const char* all = std::getenv("SKM_GARBLED_FIELDS_ALL");
    return all && *all;
}

std::size_t linesShown() { return showAll() ? static_cast<std::size_t>(-1) : kLinesShownPerKind; }
std::size_t keysShown() { return showAll() ? static_cast<std::size_t>(-1) : kKeysShownPerVariant; }

// What a warning naming the variant's line says it did: a value written as missing, or the
// line passed over.
bool saysWhatItDid(const std::string& warning) {
    return warning.find("written as missing") != std::string::npos || warning.find("passed over") != std::string::npos;
}

// Whether a refusal that names the line of what was found missing also names the variant's
// line as the one passed over ("... (passed over: line 4 \"Xlope\")"): the garbled line is
// named, with what its loss took away.
bool namesPassedOverLine(const std::string& error, std::size_t line) {
    const std::string named = "passed over: line " + std::to_string(line);
    for (std::size_t at = error.find(named); at != std::string::npos; at = error.find(named, at + 1)) {
        const std::size_t after = at + named.size();
        if (after == error.size() || error[after] < '0' || error[after] > '9') return true;
    }
    return false;
}

void judge(const Sample& sample, const fs::path& input, const Variant& v, const Outcome& plain, const Outcome& r,
           Findings& found) {
    ++found.variants;
    const std::string at = std::string(sample.file) + ":" + std::to_string(v.line) + ":" + std::to_string(v.column) +
                           ": " + inQuotes(v.now) + " (was " + inQuotes(v.was) + ", " + v.kind + "): ";
    const std::string here = input.string() + ": line " + std::to_string(v.line) + ": ";
    std::vector<std::string> faults;
    std::vector<std::string> kinds;
    auto fault = [&](const std::string& text, const std::string& kind) {
        faults.push_back(at + text);
        kinds.push_back(kind);
    };
    const std::string inputPrefix = input.string() + ": ";
    auto shown = [&](const std::string& message) {
        return inQuotes(startsWith(message, inputPrefix) ? message.substr(inputPrefix.size()) : message);
    };

    if (!r.written) {
        if (r.error.empty()) fault("not written, and no refusal", "(not written, no refusal)");
        else if (v.keep)
            fault("refused a date that names a day, which is kept as written: " + shown(r.error),
                  "(a date that names a day refused)");
        else if (!startsWith(r.error, here) && !namesPassedOverLine(r.error, v.line))
            fault("refused, but not naming line " + std::to_string(v.line) + ": " + shown(r.error),
                  "(refused naming another line or none)");
        if (r.outputExists) fault("refused, but an output was written", "(refused and written)");
        if (faults.empty()) ++found.refused;
    } else {
        bool warnedHere = false;
        for (const std::string& w : r.warnings) {
            if (!startsWith(w, here)) fault("a warning names another line: " + shown(w), "(warning naming another line)");
            else if (!saysWhatItDid(w))
                fault("a warning in neither wording (\"...; written as missing\", \"... passed over\"): " + shown(w),
                      "(warning in another wording)");
            else warnedHere = true;
        }
        if (v.keep && warnedHere)
            fault("a date that names a day, kept as written, warned of: " + shown(r.warnings.front()),
                  "(a date that names a day warned of)");
        // Every key of either side, in order.
        std::map<Key, std::pair<const std::string*, const std::string*>> all;
        for (const auto& [k, value] : plain.keys) all[k].first = &value;
        for (const auto& [k, value] : r.keys) all[k].second = &value;
        bool same = true;
        for (const auto& [k, values] : all) {
            const std::string p = values.first ? *values.first : std::string();
            const std::string q = values.second ? *values.second : std::string();
            if (values.first && values.second && p == q) continue;
            same = false;
            const std::string name = k.first + " / " + k.second;
            const std::string change = (values.first ? inQuotes(p) : std::string("(no key)")) + " became " +
                                       (values.second ? inQuotes(q) : std::string("(no key)"));
            // A value passed over with its line, which the warning names.
            const bool passedOver = values.first && warnedHere && trimmed(q).empty();
            switch (roleOf(k.second)) {
            case Role::Computed:
                fault(name + " " + change + ": a computed value changed", keyKind(k));
                break;
            case Role::Carried:
                if (v.keep) {
                    if (!values.first || !values.second || !differsByTheEdit(p, q, v))
                        fault(name + " " + change + ": a date that names a day not kept as written", keyKind(k));
                } else if (!values.first || !writtenAsMissing(p, q)) {
                    fault(name + " " + change + ": a carried value neither as the plain file gives it nor missing",
                          keyKind(k));
                } else if (!warnedHere) {
                    fault(name + " " + change + ": written as missing without a warning naming line " +
                              std::to_string(v.line),
                          keyKind(k) + " (missing, no warning)");
                }
                break;
            case Role::CodedText:
                if (values.first && warnedHere && writtenAsMissing(p, q)) break;
                [[fallthrough]];
            case Role::Text:
                if (passedOver) break;
                // A text no longer written (q empty) is one the edit may have taken away.
                if (!values.first || !differsByTheEdit(p, q, v))
                    fault(name + " " + change + ": a text not as written", keyKind(k));
                break;
            }
        }
        if (faults.empty()) {
            ++found.converted;
            if (same && !warnedHere) ++found.unchanged;
        }
    }

    if (faults.empty()) return;
    ++found.failedVariants;
    const std::size_t keys = keysShown();
    for (std::size_t i = 0; i < faults.size() && i < keys; ++i) found.lines.push_back(faults[i]);
    if (faults.size() > keys)
        found.lines.push_back(at + "... and " + std::to_string(faults.size() - keys) +
                              " more keys of this variant");
    std::vector<std::string> distinct;
    for (const std::string& k : kinds)
        if (std::find(distinct.begin(), distinct.end(), k) == distinct.end()) distinct.push_back(k);
    for (const std::string& k : distinct) ++found.byKey[k];
}

// The findings of one sample, by kind of edit in the order the kinds were made.
using FindingsByKind = std::vector<std::pair<std::string, Findings>>;

Findings& findingsOf(FindingsByKind& all, const std::string& kind) {
    for (auto& [k, f] : all)
        if (k == kind) return f;
    all.emplace_back(kind, Findings{});
    return all.back().second;
}

std::string report(const Sample& sample, const FindingsByKind& all) {
    std::ostringstream out;
    std::size_t variants = 0, failed = 0;
    for (const auto& [kind, f] : all) variants += f.variants, failed += f.failedVariants;
    out << sample.file << " (" << makerOf(sample.code) << "): " << failed << " of " << variants
        << " variants fail, by kind of edit:";
    const std::size_t shown = linesShown();
    for (const auto& [kind, f] : all) {
        if (f.failedVariants == 0) continue;
        out << "\n" << kind << ": " << f.failedVariants << " of " << f.variants << " fail (of the others " << f.refused
            << " are refused at their line, " << f.converted << " convert with every value in place, " << f.unchanged
            << " of them as the plain file):\n";
        for (std::size_t i = 0; i < f.lines.size() && i < shown; ++i) out << "  " << f.lines[i] << "\n";
        if (f.lines.size() > shown)
            out << "  ... and " << f.lines.size() - shown << " more lines (SKM_GARBLED_FIELDS_ALL=1 shows them)\n";
        out << "  the failures by key (variants):";
        for (const auto& [key, count] : f.byKey) out << "\n    " << key << ": " << count;
    }
    return out.str();
}

// The failing variants of every sample, by maker and kind of edit: failed and all.
std::map<std::string, std::map<std::string, std::pair<std::size_t, std::size_t>>>& summary() {
    static std::map<std::string, std::map<std::string, std::pair<std::size_t, std::size_t>>> s;
    return s;
}

// ---- The test ---------------------------------------------------------------------------

void PrintTo(const Sample& s, std::ostream* os) { *os << s.file; }

class GarbledFields : public testing::TestWithParam<Sample> {
public:
    // The failures by maker and kind of edit, once for all the samples.
    static void TearDownTestSuite() {
        std::ostringstream out;
        for (const auto& [maker, kinds] : summary()) {
            std::size_t failed = 0, all = 0;
            for (const auto& [kind, counts] : kinds) failed += counts.first, all += counts.second;
            if (failed == 0) continue;
            out << "  " << maker << ": " << failed << " of " << all << " variants fail\n";
            for (const auto& [kind, counts] : kinds)
                if (counts.first > 0) out << "      " << kind << ": " << counts.first << " of " << counts.second << "\n";
        }
        if (!out.str().empty()) std::cout << "The garbled-fields variants that fail, by maker and kind of edit:\n" << out.str();
        summary().clear();
    }
};

// The plain sample converted, on both roads alike and without a warning; then each variant
// `make` makes of its text judged against it. The failures are reported together, by kind of
// edit (`kinds` in the order the report lists them), and counted for the suite's summary.
using MakeVariants = std::function<void(const std::string& text, std::vector<Variant>& variants,
                                        std::vector<std::string>& tableErrors)>;

void checkEveryVariant(const Sample& sample, const std::vector<const char*>& kinds, const MakeVariants& make) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    const fs::path input = tmp.path() / sample.file;
    const std::string text = convtest::SampleFile(sample.file);
    ASSERT_FALSE(text.empty());

    layDown(input, text, nullptr);
    std::string written, reviewed;
    const Outcome plain = commandLine(input, sample.code, &written);
    ASSERT_TRUE(plain.written) << plain.error;
    ASSERT_TRUE(plain.warnings.empty()) << plain.warnings.front();
    ASSERT_FALSE(plain.keys.empty());
    const Outcome plainReviewed = review(input, sample.code, &reviewed);
    ASSERT_TRUE(plainReviewed.written) << plainReviewed.error;
    ASSERT_EQ(reviewed, written) << "the review road gives another text than the command line writes";
    const fs::file_time_type stamp = fs::last_write_time(input);

    std::vector<Variant> variants;
    std::vector<std::string> tableErrors;
    make(text, variants, tableErrors);
    for (const std::string& e : tableErrors) ADD_FAILURE() << e;
    // In the order of the file, so that the report reads down it.
    std::stable_sort(variants.begin(), variants.end(), [](const Variant& a, const Variant& b) {
        return std::make_pair(a.line, a.column) < std::make_pair(b.line, b.column);
    });

    FindingsByKind found;
    for (const char* kind : kinds) findingsOf(found, kind);
    for (const Variant& v : variants) {
        Findings& f = findingsOf(found, groupOf(v));
        // The first refusal of each kind of edit is made again on the command line's road.
        judge(sample, input, v, plain, convert(input, sample.code, v.text, stamp, f.refused == 0), f);
    }
    std::size_t failed = 0;
    for (const auto& [kind, f] : found) {
        failed += f.failedVariants;
        if (f.variants == 0) continue;
        auto& counts = summary()[makerOf(sample.code)][kind];
        counts.first += f.failedVariants;
        counts.second += f.variants;
    }
    if (failed > 0) ADD_FAILURE() << report(sample, found);
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_P(GarbledFields, EachVariantIsRefusedAtItsLineOrConvertsWithEveryValueInPlace) {
    const Sample& sample = GetParam();
    checkEveryVariant(sample,
                      {"last digit a letter", "first digit a letter", "a second decimal point inside",
                       "a minus sign inside", "its decimal point a comma", "its decimal comma a point",
                       "line kind another", "key name garbled", "a date or time part impossible",
                       "a kept date in another order", "a kept date made impossible"},
                      [&](const std::string& text, std::vector<Variant>& variants, std::vector<std::string>& errors) {
                          addNumberEdits(text, sample.decimalComma, variants);
                          addLineKindEdits(text, sample, variants);
                          addImpossibleDates(text, sample, variants, errors);
                          addKeptDates(text, sample, variants, errors);
                      });
}

// Every line one field short and one field longer: a record cut short never loses or shifts a
// value without a word, nor does a longer one.
TEST_P(GarbledFields, EachLineOneFieldShortOrLongerIsRefusedAtItsLineOrConvertsWithEveryValueInPlace) {
    const Sample& sample = GetParam();
    checkEveryVariant(sample, {"last field cut away", "a trailing field added"},
                      [&](const std::string& text, std::vector<Variant>& variants, std::vector<std::string>&) {
                          addFieldCountEdits(text, sample, variants);
                      });
}

// Every maker's file of the converter's test data is one of the samples above, so that a new
// one is tried by every edit as soon as it is there: one line of kSamples gives its type code
// (and, where it has some, its date and time fields). A PDDX file (.ddx, a golden output or
// the project's own file) is no maker's file, nor a hidden one (.gitattributes).
TEST(GarbledFieldsSamples, EveryMakerFileOfTheTestDataIsOneOfTheSamples) {
    const fs::path folder = fs::path(SKM_TEST_DATA_DIR) / "converter";
    std::vector<std::string> missing;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string();
        std::string extension = e.path().extension().string();
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".ddx" || name.front() == '.') continue;  // .gitattributes and the like
        const bool listed = std::any_of(std::begin(kSamples), std::end(kSamples),
                                        [&](const Sample& s) { return name == s.file; });
        if (!listed) missing.push_back(name);
    }
    std::sort(missing.begin(), missing.end());
    for (const std::string& name : missing)
        ADD_FAILURE() << "tests/data/converter/" << name
                      << " is no sample of this test: add its line to kSamples (its file and type code)";
}

std::string SampleName(const testing::TestParamInfo<Sample>& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (!isAlnum(c)) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryMakerSample, GarbledFields, testing::ValuesIn(kSamples), SampleName);

}  // namespace garbledfields
