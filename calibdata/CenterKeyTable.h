#pragma once
// The keys of the center configuration: the PDDX header keys, three "Operations Information"
// keys and the whole "FWD Calibration Center" section, one row per key, giving its name,
// section, value format, where its value comes from, when it is read back and how, and the
// state variable it holds. The write of the keys (calibdata::CenterConfigKeys), the reading
// of a center configuration (setup/CenterConfigRead.h) and the checks of a stored
// calibration (calibdata/StoredCalibration.h) all walk this one table; a new key is one new
// row.
//
// Rows are in the order the keys are written. The reading takes them in the order of their
// ReadRank, which is not the order of writing.
#include "calibdata/KeyPresence.h"
#include "calibdata/SavedKeys.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <string>
#include <vector>

namespace plat { class IniFile; }

namespace calibdata {

struct CalibState;

namespace centerkeys {

// Where a key's value comes from when it is written.
enum class From {
    State,    // the state variable of the row (At)
    File,     // the full path of the file being written
    Now,      // the present date or time, in the row's pattern
    Program,  // the program's version text (calibdata::VersionText)
    Notes,    // the comment lines, all ten (calibdata::NotesKeyValue); read back as the lines
};

// A shunt voltage belongs to calibration position A or B; only the chosen position's pair is
// written (CalibState::UseBCalPosition), and a file chooses position B exactly when the first
// key of the B pair holds a value (ChoosesPairB).
enum class Pair { None, A, B };
inline constexpr const char* kPairBChoosingKey = "ReferenceLoadCell+BVoltage";

// Whether a file that holds the center keys may leave the key out, and what a file without it
// means: the column every key table shares (calibdata/KeyPresence.h). The reading of a center
// configuration refuses a file that leaves out (or puts in another section, or cuts away) a
// key it must give, and the checks of a stored calibration ask the same column (MustGive). A
// key a center configuration may leave out (MayLeaveOut) a save, which writes every center
// key, still gives; a shunt voltage (WhenWritten) is given with its calibration position, the
// pair of the position not chosen is not written.
using calibdata::Presence;

// The kind of file that holds the center keys.
enum class Holder {
    CenterConfiguration,  // "OrvaneCenterConfig.Ini" and its copies, as the center reading reads them
    Save,                 // an interim calibration or a stored one, which the save wrote whole
};

// What the reading of a center configuration tells the pages once the row is taken.
enum class Then { Nothing, ShuntPosition, Units, LoadCellTrigger, AccelerometerSerial, AccelTrigger };

struct Key {
    const char* Name;
    savedkeys::Section Sect;
    savedkeys::Format Fmt;
    From Source = From::State;
    // A date's pattern (plat::Format); nullptr writes the short date.
    const char* Pattern = nullptr;
    // A list's values, joined by "," (no blank).
    int Items = 0;
    Pair Shunt = Pair::None;
    // A text naming the unit of a number the calibration computes from ("pound-force",
    // "Celsius"): the number means another amount without it.
    bool Unit = false;
    // Whether a file may leave the key out (Presence), and for a key a center configuration
    // may leave out, what a file without it means and why.
    Presence Present = Presence::Given;
    const char* IfLeftOut = nullptr;
    // The reading's order (from 1); 0: the reading of the center configuration skips it.
    int ReadRank = 0;
    // What the reading takes for a key a center configuration may leave out, when the file
    // leaves it out or empty: nullptr is the empty text.
    const char* IfEmpty = nullptr;
    // The reading of a restored calibration takes the present date and time instead.
    bool TodayWhenRestored = false;
    Then After = Then::Nothing;
    long long Lo = 0;
    long long Hi = 0;
    // The variable of list element n (from 0).
    savedkeys::Slot (*At)(CalibState& s, int n) = nullptr;
};

std::span<const Key> Table();

// The rows that the reading of a center configuration takes, in its order.
std::vector<const Key*> ReadOrder();

// Whether a write puts the key into the file: every key but the shunt pair (WhenWritten) of
// the position not chosen (`useB`: position B).
bool Written(const Key& key, bool useB);

// Whether a file of the kind must give the key, the shunt position being `useB`: a save every
// key it writes that anything reads back, a center configuration the keys Given and the
// shunt pair of the position it chooses.
bool MustGive(const Key& key, bool useB, Holder file);

// Which shunt pair a file chooses: B when the center section's "ReferenceLoadCell+BVoltage"
// holds a value (blanks aside), A otherwise. The one rule of the reading of a center
// configuration, of the checks of a stored calibration and of the reading's data set.
bool ChoosesPairB(std::string_view plusBValue);
bool ChoosesPairB(const plat::IniFile& ini);

// Whether a file of the kind that gives the key must give it with a value: a key it must
// give whose type may not be empty, and in a center configuration also the unit of a number
// (a save of an earlier build may hold a unit that no configuration gave, empty, and is read
// back as it was written).
bool MustHoldValue(const Key& key, bool useB, Holder file);

// The key's row, or nullptr.
const Key* Find(std::string_view name);

// The PDDX data type of the key's element in the calibration program's template (PDDXModel.h
// PDDXDataType), as its format says: a number, list or whole number a number, a date a date
// (a time a time), a unit of a number a unit, anything else text.
std::int32_t PDDXType(const Key& key);

// The key's value as the write puts it: `file` is the full path of the file written, `now`
// the present date and time.
std::string ValueText(const CalibState& state, const Key& key, const std::string& file, const plat::DateTime& now);

}  // namespace centerkeys

}  // namespace calibdata
