#pragma once
// The keys of the interim calibration file: one row per key or family of keys, giving its
// name, section, value format, when the save writes it, at which step of the restore it is
// read back, how (required, tested, a gate for the rest of its step), the range a whole
// number must keep, and the state variable it holds. The save and the restore both walk
// this one table (calibdata/InterimCal.cpp); a new key is one new row.
//
// Rows are in the order the save writes them. A name holds "{i}" for the trial number,
// "{j}" for the sensor number and "{k}" for the set number, each counted from 1.
#include "calibdata/CalibState.h"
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

enum class Section { Header, Calibration, DeviceInformation, Center };

enum class Format {
    Whole,       // a count or code in decimal; the restore accepts only a whole number in range
    Number,      // the general number form, 15 significant digits ("NaN", "Inf", "-Inf" when not finite)
    Gain8,       // "0.00000000"
    Flag,        // "True" or "False"
    ExactTrue,   // a flag the restore takes as true exactly when the value is "True"
    Text,        // free text on one line
    Folder,      // a folder's full path; the restore needs the folder to exist
    SaveDate,    // the date of the save as "dd-mmm-yyyy"
    NumberList,  // numbers joined by ", "
    WholeList,   // whole numbers joined by ", " (read back through a number, rounded)
    Comment,     // the comment lines, joined as a list
    Version,     // the version of this program's saves (calibdata/SavedKeys.h), not read back
};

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

// The state variable of a key (of element n of a list).
using Slot = std::variant<std::monostate, double*, std::int16_t*, std::int32_t*, bool*, std::string*,
                          std::optional<std::filesystem::path>*, plat::DateTime*>;

struct Key {
    const char* Name;
    Section Sect;
    Format Fmt;
    Trials Over = Trials::None;
    Inner In = Inner::None;
    Values Count = Values::One;
    When Written = When::Always;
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

// The variable of a slot as the key's format has it; a slot of another type is a fault of
// the table (std::logic_error naming the key).
template <class T>
T& SlotRef(Slot slot, const Key& key) {
    if (T** p = std::get_if<T*>(&slot)) return **p;
    throw std::logic_error(std::string("interim key ") + key.Name + " has no variable of its format");
}
// A whole-number slot's value (16 or 32 bits).
inline long long WholeOf(Slot slot, const Key& key) {
    if (auto p = std::get_if<std::int16_t*>(&slot)) return **p;
    if (auto p = std::get_if<std::int32_t*>(&slot)) return **p;
    throw std::logic_error(std::string("interim key ") + key.Name + " is not a whole number");
}

std::string_view SectionName(Section section);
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
