#pragma once
// Where the key tables put their keys, and the one rule for a key found elsewhere: a key that
// a table knows, standing in a section where no table puts it (nor the data set's template an
// element of its name, which the FWD's own file may give there: a calibration record
// "Device Calibration_n" holds the gains and serials of an earlier calibration), refuses the
// file naming the key and both sections, rather than the key taken as missing or its value
// lost. The checks of a stored calibration and of a center configuration both ask it; each
// words the refusal its own way.
#include "calibdata/SavedKeys.h"

#include <optional>
#include <string>
#include <string_view>

namespace plat { class IniFile; }

namespace calibdata {

// The keys a file of the kind is held to: a center configuration the center keys, a save
// every key of its tables (the interim keys, the FWD's data set at its head, the center keys).
enum class KnownKeys { Center, Save };

struct MisplacedKey {
    std::string section;  // where the file has it
    std::string key;      // as the file writes it
    std::string own;      // the section the table puts it in
};

// The first key of the file, in the file's order, that stands where its table does not put it.
std::optional<MisplacedKey> FindMisplacedKey(const plat::IniFile& ini, KnownKeys known);

// Whether the data set's template (of this program's PDDX files) puts an element of this name
// in this section, or in a calibration record when the section is one.
bool TemplatePutsItThere(std::string_view section, std::string_view key);

}  // namespace calibdata
