#pragma once
// The one reader of a saved calibration's keys: the sections they stand in, the types of the
// values a save writes, and how a value of each type is converted back (a number, a whole
// number, a flag, a date). The keys stand in their tables: the interim keys
// (calibdata/InterimKeyTable.h) and the center keys with the PDDX header
// (calibdata/CenterKeyTable.h); the FWD's data set at the head of the file is what the FWD's
// own file gave (calibdata/StoredCalibration.h checks what the restore takes of it).
//
// A file of this program is known by the version key its save writes into the PDDX header
// section, the first of the file (kVersionKey = kVersion). The checks of a stored calibration
// (calibdata/StoredCalibration.h) walk the tables; the restore, the review and the center
// reading convert through these functions.
#include "platform/DateTime.h"
#include "platform/IniFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace calibdata::savedkeys {

// The version of the saved calibration file: the program that wrote it and the version of
// its keys. Written by every save; a later version is refused, not read by guesswork.
inline constexpr std::string_view kVersionKey = "InterimFileVersion";
inline constexpr std::string_view kVersion = "Skellmar 1";
inline constexpr std::string_view kVersionPrefix = "Skellmar ";

// What is wrong with a value for its type.
enum class Fault { None, NotOfType, OutOfRange };

// No number, whole number, flag or date that a save writes is longer than this (blanks
// included): the save's own are at most 25 characters, and those of the FWD's data set come
// through the PDDX reader, which takes at most 254. A longer value is none of them (NotOfType);
// its problem words say so. Texts have no such bound: they come back whole.
inline constexpr std::size_t kLongestValueOfType = 254;

// Numbers are read through the one grammar of the values read from files (platform/
// Grammar.h): a decimal comma ("1,02"), a thousands separator ("1,020.5") or "&H10" is no
// number of a save, never read as another number.
//
// A whole number: decimal digits with an optional sign and blanks around, nothing else
// ("3.7" is no count of load levels), within lo to hi.
Fault ToWhole(std::string_view text, long long lo, long long hi, long long& out);
// A number as the save writes it: the grammar's number, or "NaN", "Inf", "-Inf" for a value
// that is not finite (and the largest doubles as their 15 digits write them).
Fault ToNumber(std::string_view text, double& out);
// A flag: "True" or "False" in any case, or a number of the grammar (not 0 is true).
Fault ToFlag(std::string_view text, bool& out);
// A flag of the exact form: "True" or "False" as written, nothing else. The restore takes
// such a flag as true exactly when it reads "True"; the checks refuse any other value.
Fault ToExactFlag(std::string_view text, bool& out);
// A calendar date as the save and the center configuration write it (the grammar's dates:
// "m/d/yyyy", "d-mmm-yyyy", "yyyy-mm-dd", "m-d-yyyy", a time of day after it allowed); a clock
// time alone ("08:05") is no date, never the day before the calendar's first.
Fault ToDate(std::string_view text, plat::DateTime& out);
// A clock time alone ("hh:nn", "h:mm:ss", an "AM" or "PM" after it): a date ("2026-12-17") is
// no time, never midnight. The day is the classic day 0, as a time alone always read.
Fault ToTime(std::string_view text, plat::DateTime& out);

// The value as a message shows it: quoted, a long one cut (the words of every file's messages).
using plat::QuotedValue;
// The problem words of a value that did not convert: "the value "x" is not a number", ...
std::string WholeProblem(Fault fault, std::string_view text, long long lo, long long hi);
std::string NumberProblem(std::string_view text);
std::string FlagProblem(std::string_view text);
std::string DateProblem(std::string_view text);
std::string TimeProblem(std::string_view text);

// Where a saved key stands: the sections of a saved calibration and of a center configuration.
enum class Section { Header, Operations, DeviceInformation, DeviceConfiguration, Calibration, Center };
std::string_view SectionName(Section section);

// The type of a saved key's value, as a save writes it and the checks and readings take it:
// one set of types for the interim keys (calibdata/InterimKeyTable.h), the center keys
// (calibdata/CenterKeyTable.h) and the FWD's data set at the head of the file.
enum class Format {
    Whole,       // a count or code in decimal, within the key's range
    Number,      // the general number form, 15 significant digits ("NaN", "Inf", "-Inf" when not finite)
    Gain8,       // a number written "0.00000000"
    Flag,        // "True" or "False" (a number reads as a flag too)
    ExactTrue,   // a flag that is true exactly when its value is "True" (ToExactFlag)
    Text,        // text on one line, never empty
    FreeText,    // text on one line that a save may write empty (what a person typed, or was never given)
    Folder,      // a folder's full path; the restore needs the folder to exist
    Date,        // a calendar date, in the pattern of its key (an interim key's variable keeps its text)
    Time,        // a clock time, in the pattern of its key
    SaveDate,    // the date of the save as "dd-mmm-yyyy"
    NumberList,  // numbers separated by commas, every item there
    WholeList,   // whole numbers separated by commas, each within the key's range
    TextList,    // texts separated by commas, items may be empty
    Comment,     // the comment lines, joined as a list
    Version,     // the version of this program's saves (kVersionKey), not read back
};

// A date key (Format::Date, Format::SaveDate) through ToDate, a time key (Format::Time)
// through ToTime: the one rule by which every date and time key of a file is read and checked.
// `problem` receives the fault's words (DateProblem, TimeProblem) when it is not one.
Fault ToDateOrTime(Format format, std::string_view text, plat::DateTime& out, std::string* problem = nullptr);

// A key that both the center table and the save's table hold: the units flag is the center's,
// and the save reads it again with the counts that decide where a calibration stands. Its
// name, section and format are declared once, here, for both rows.
struct SharedKey {
    const char* Name;
    Section Sect;
    Format Fmt;
};
inline constexpr SharedKey kEnglishUnitsKey{"EnglishUnits", Section::Center, Format::Flag};

// Whether a value of the format may be empty in a save (a text that was never given).
bool MayBeEmpty(Format format);

// The state variable of a key (of element n of a list).
using Slot = std::variant<std::monostate, double*, std::int16_t*, std::int32_t*, bool*, std::string*,
                          std::optional<std::filesystem::path>*, plat::DateTime*>;

// The variable of a slot as the key's format has it; a slot of another type is a fault of
// the key's table (std::logic_error naming the key).
template <class T>
T& SlotRef(Slot slot, const char* key) {
    if (T** p = std::get_if<T*>(&slot)) return **p;
    throw std::logic_error(std::string("saved key ") + key + " has no variable of its format");
}
// A whole-number slot's value (16 or 32 bits).
inline long long WholeOf(Slot slot, const char* key) {
    if (auto p = std::get_if<std::int16_t*>(&slot)) return **p;
    if (auto p = std::get_if<std::int32_t*>(&slot)) return **p;
    throw std::logic_error(std::string("saved key ") + key + " is not a whole number");
}

// Whether the file names the version of this program's saves (any value of kVersionKey
// counts: a later version is refused by the checks, not read as an older program's file).
bool SavedByThisProgram(const plat::IniFile& ini);

// A key given twice in the text with two different values (plat::FindKeyGivenTwice): its
// refusal's words, "the key is given twice, with the values "7" and "71"", the same for a save,
// a center configuration and a file a key is written into.
using plat::GivenTwiceProblem;

}  // namespace calibdata::savedkeys
