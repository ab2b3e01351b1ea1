#pragma once
// The keys of the interim calibration file: one row per key or family of keys, giving its
// name, section, value format, when the save writes it, whether a save may leave it out and
// what a save without it then means (calibdata/KeyPresence.h), at which step of the restore it is
// read back, how (required, tested, a gate for the rest of its step), the range a whole
// number must keep, and the state variable it holds. The save, the restore and the checks of
// a stored calibration walk this one table (calibdata/InterimCal.cpp,
// calibdata/StoredCalibration.cpp); a new key is one new row.
//
// Rows are in the order the save writes them. A name holds "{i}" for the trial number,
// "{j}" for the sensor number and "{k}" for the set number, each counted from 1.
#include "calibdata/CalibState.h"
#include "calibdata/KeyPresence.h"
#include "calibdata/SavedKeys.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace calibdata {

namespace interimkeys {

// The sections, the value types and the variables of the saved keys (calibdata/SavedKeys.h).
using savedkeys::Format;
using savedkeys::Section;
using savedkeys::SectionName;
using savedkeys::Slot;

// What the i of a name counts: the trials of one kind, 1 to the count.
enum class Trials { None, LoadCell, Reference, Relative };
// What the j or k of a name counts.
enum class Inner { None, Sensors, Sets };
// How many values a list holds.
enum class Values { One, Sensors, Drops, RelativeDrops };
// When the save writes the key.
enum class When { Always, LoadCellTrials, RefTrials, RelTrials, NewGain, InterimGain, FinalGain, FolderSet, SensorAccepted };
// How the restore reads it: a missing or empty required key stops the restore; a tested key
// is skipped when empty; a gate is tested and, when empty, skips the rest of its step; an
// always key is taken whatever it is; a never key is not read back.
enum class Read { Never, Required, Tested, Gate, Always };
// The restore's steps that read keys, in the order the restore runs them.
enum class Step {
    None,
    Position,         // counts, units, stand, maker, procedure and step
    Flags,            // completion flags, the FWD's owner, serial and folders
    Comment,
    LoadCellTrials,
    NewLoadCellGain,
    RefCal,
    RefTrials,
    RelTrials,
    SensorGains,
    SensorRefTrials,
    SensorRelTrials,
    RelCalComplete,
};

struct Key {
    const char* Name;
    Section Sect;
    Format Fmt;
    Trials Over = Trials::None;
    Inner In = Inner::None;
    Values Count = Values::One;
    When Written = When::Always;
    // Whether a save may leave the key out: a key the save writes under a condition is
    // WhenWritten, and the file's other keys tell whether the condition held.
    Presence Present = Presence::Given;
    // What a save without the key means, for a key it may leave out.
    const char* IfLeftOut = nullptr;
    Step ReadAt = Step::None;
    Read How = Read::Never;
    int Rank = 0;   // the restore's order within its step (rows of equal rank keep the table's order)
    int Group = 0;  // rows of one group (not 0) are written and read together for each trial
    long long Lo = 0;
    long long Hi = 0;
    bool AllSensors = false;    // written from sensor 1, restored into every sensor
    // The variable of trial i, sensor (or set) j and list element n, all from 0.
    Slot (*At)(CalibState& s, int i, int j, int n) = nullptr;
};

std::span<const Key> Table();

// The keys of the FWD's data set at the head of a save that the restore or the review takes
// back. The data set is what the FWD's own file gave, written by the PDDX writer, which
// leaves out an empty element: those its own file need not give a save may leave out.
struct DataSetKey {
    const char* Name;
    Section Sect;
    Format Fmt;
    Presence Present = Presence::Given;
    const char* IfLeftOut = nullptr;
    // A list of one value per deflection sensor of the file; written when the file has
    // sensors (WhenWritten).
    bool OverSensors = false;
};
std::span<const DataSetKey> DataSetTable();

// The keys a save may leave out (the interim keys, then the data set's), each with its
// section and what a save without it means, one line each as the README lists them:
// "- `Name` ([Section]): what it means".
std::string LeftOutList();

// The variable of a slot as the key's format has it (savedkeys::SlotRef).
template <class T>
T& SlotRef(Slot slot, const Key& key) {
    return savedkeys::SlotRef<T>(slot, key.Name);
}
inline long long WholeOf(Slot slot, const Key& key) { return savedkeys::WholeOf(slot, key.Name); }

// The key's name for trial i and sensor or set j (from 0).
std::string KeyName(const Key& key, int i, int j);
// How many trials the key's i runs over, how many sensors or sets its j runs over, how many
// values its list holds, in the state as it stands.
int TrialCount(const CalibState& s, Trials over);
int InnerCount(const CalibState& s, Inner in);
int ValueCount(const CalibState& s, Values count);

// Calls f(key, i, j) for every key of `rows` (in their order) as the file holds them: the
// rows of one group are walked together for each trial; with `innerTogether` consecutive
// rows of a group that run over the same sensors or sets are walked together for each of
// them too (the save's order), otherwise one after the other (the restore's order).
template <class Rows, class F>
void Walk(const Rows& rows, const CalibState& s, bool innerTogether, F&& f) {
    const std::size_t count = rows.size();
    auto one = [&](const Key& key, int i) {
        const int inner = key.In == Inner::None ? 1 : InnerCount(s, key.In);
        for (int j = 0; j < inner; ++j) f(key, i, j);
    };
    for (std::size_t at = 0; at < count;) {
        const Key& first = *rows[at];
        const int trials = first.Over == Trials::None ? 1 : TrialCount(s, first.Over);
        std::size_t end = at + 1;
        if (first.Group != 0)
            while (end < count && rows[end]->Group == first.Group) ++end;
        for (int i = 0; i < trials; ++i) {
            for (std::size_t r = at; r < end;) {
                const Key& key = *rows[r];
                if (!innerTogether || key.In == Inner::None) {
                    one(key, i);
                    ++r;
                    continue;
                }
                std::size_t e = r + 1;
                while (e < end && rows[e]->In == key.In) ++e;
                for (int j = 0, n = InnerCount(s, key.In); j < n; ++j)
                    for (std::size_t q = r; q < e; ++q) f(*rows[q], i, j);
                r = e;
            }
        }
        at = end;
    }
}

}  // namespace interimkeys

}  // namespace calibdata
