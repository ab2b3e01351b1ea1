#pragma once
// The one reader of a saved calibration's keys: how a value of each type a save writes is
// converted back (a number, a whole number, a flag, a date), and which keys a save of this
// program writes besides the interim keys (calibdata/InterimKeyTable.h): the PDDX header,
// the center section and the FWD's data set at the head of the file.
//
// A file of this program is known by the version key its save writes into the PDDX header
// section, the first of the file (kVersionKey = kVersion); a file without it was written by an older
// program (or an earlier build of this one) and is read by the older rule. The checks of a
// stored calibration (calibdata/StoredCalibration.h) walk these tables; the restore, the
// review and the center reading convert through these functions.
#include "platform/DateTime.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plat { class IniFile; }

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

// A whole number: decimal digits with an optional sign and blanks around, nothing else
// ("3.7" is no count of load levels), within lo to hi.
Fault ToWhole(std::string_view text, long long lo, long long hi, long long& out);
// A number: the classic conversion, or "NaN", "Inf", "-Inf" as the save writes a value that
// is not finite.
Fault ToNumber(std::string_view text, double& out);
// A flag: "True" or "False" in any case, or a number (not 0 is true).
Fault ToFlag(std::string_view text, bool& out);
// A date or time as the save writes it (calibdata and platform date forms).
Fault ToDate(std::string_view text, plat::DateTime& out);

// The value as a message shows it: quoted, a long one cut.
std::string QuotedValue(std::string_view value);
// The problem words of a value that did not convert: "the value "x" is not a number", ...
std::string WholeProblem(Fault fault, std::string_view text, long long lo, long long hi);
std::string NumberProblem(std::string_view text);
std::string FlagProblem(std::string_view text);
std::string DateProblem(std::string_view text);

// The type of a key of the head of the file.
enum class Kind {
    Text,        // text on one line, never empty
    FreeText,    // text that a save may write empty (what a person typed, or was never given)
    Number,
    Whole,       // within Lo to Hi
    Flag,
    Date,
    NumberList,  // numbers separated by commas, every item there
    TextList,    // texts separated by commas, items may be empty
};

// A key of the head of the file: the PDDX header, the center section, the FWD's data set.
struct HeadKey {
    const char* Section;
    const char* Name;
    Kind Type;
    // Lists: how many items (kSensorItems: one per deflection sensor of the file).
    int Items = 0;
    // Whether every save writes it; a key of the FWD's data set that its file need not give
    // is checked only when it is there.
    bool Always = true;
    long long Lo = 0;
    long long Hi = 0;
};
inline constexpr int kSensorItems = -1;

std::span<const HeadKey> HeadKeys();

// Whether the file names the version of this program's saves (any value of kVersionKey
// counts: a later version is refused by the checks, not read as an older program's file).
bool SavedByThisProgram(const plat::IniFile& ini);

// A key given twice in the text (in one section or in a section given twice) with two
// different values: its section, key and both values; nullopt when there is none.
struct TwiceGiven {
    std::string section;
    std::string key;
    std::string first;
    std::string second;
};
std::optional<TwiceGiven> KeyGivenTwice(std::string_view text);

}  // namespace calibdata::savedkeys
