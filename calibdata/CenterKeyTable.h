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
#include "calibdata/SavedKeys.h"
#include "platform/DateTime.h"

#include <span>
#include <string>
#include <vector>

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
// written (CalibState::UseBCalPosition), and the reading takes position B whenever the first
// key of the B pair holds a value.
enum class Pair { None, A, B };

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
    // Whether anything reads the key back: the reading of the center configuration (ReadRank),
    // or another reading (the version, read as the data folder's). A key nothing reads back
    // is not checked in a stored calibration.
    bool ReadBack = true;
    // The reading's order (from 1); 0: the reading of the center configuration skips it.
    int ReadRank = 0;
    // What the reading takes for an empty or missing value ("" by the format: 0 for a number,
    // no date for a date).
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

// Whether a write puts the key into the file: every key but the shunt pair of the position
// not chosen (`useB`: position B).
bool Written(const Key& key, bool useB);

// The key's value as the write puts it: `file` is the full path of the file written, `now`
// the present date and time.
std::string ValueText(const CalibState& state, const Key& key, const std::string& file, const plat::DateTime& now);

}  // namespace centerkeys

}  // namespace calibdata
