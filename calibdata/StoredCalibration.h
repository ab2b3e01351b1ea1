#pragma once
// What a stored calibration (the interim file, its copy "InterimCal.DDX", or the calibration
// record the copy becomes after the certificate) must hold before it is restored, continued
// or reviewed; the restore reads nothing of a file these checks refuse.
//
// For every file: its load levels and drops per level, where it holds them, are whole numbers
// the setup page's lists offer (calibdata/SequenceChoices.h), and every drop list of its
// trials holds their product of values.
// For a save (IsSavedCalibration): every key that its save writes and the restore or the
// review reads (the FWD's data set at the head, the PDDX header, the center section, the
// interim keys) is there, holds a value of its type (free texts may be empty), no key is
// given twice with two values, and every list holds as many values as the save wrote, none
// of them empty; the trial counts agree with the trials' keys. A save of this program names
// its version (calibdata/SavedKeys.h), which must be this program's; a save without it (an
// earlier build's, or one whose line was lost) is held to the same keys: only what a save
// leaves out may be missing (a folder never set, the shunt pair of the other position, the
// trials not made, the elements the FWD's own file did not give), as the key tables' presence
// column says (calibdata/KeyPresence.h). A key the tables know (the interim keys, the FWD's
// data set, the center keys), found in a section where they do not put it (nor the data set's
// template an element of its name), refuses the save naming the key and both sections: it is
// neither taken as missing nor its value lost. A file that is no save (an older program's,
// which holds its configurations only) is checked for its counts alone.
#include "platform/IniFile.h"

#include <optional>
#include <string>
#include <string_view>

namespace calibdata {

// What a stored calibration was refused for: the key and section (empty when it was not
// about one key) and what was wrong.
struct StoredCalibrationProblem {
    std::string section;
    std::string key;
    std::string problem;
};

// Whether the file holds the setup values that every save of this program writes, whatever
// version it names: "NumberLoadLevels", "NumberDropsPerLoadLevel" and "SensorStand" (center
// section), "Manufacturer" ("Device Information"), "CurrentProcedure" and "CurrentProcStep"
// ("Device Calibration"), each with a value. A file of an older program does not hold them.
bool HoldsSaveSetupKeys(const plat::IniFile& ini);

// The counts of the file, as above; nullopt when they may be restored.
std::optional<StoredCalibrationProblem> CheckStoredCounts(const plat::IniFile& ini);

// Whether the file is a saved calibration: it names the version of this program's saves, or
// holds an interim key that only a save writes (no configuration and no older program's file
// holds it).
bool IsSavedCalibration(const plat::IniFile& ini);

// CheckStoredCounts, then, for a save, its keys as above, its lists over the sensors of as
// many values as its own sensor count; nullopt when the file may be restored.
std::optional<StoredCalibrationProblem> CheckStoredCalibration(const plat::IniFile& ini);

// CheckStoredCalibration of the file's text, which first refuses a key given twice with two
// values (in one section or in a section given twice, plat::FindKeyGivenTwice), in a save and
// in an older program's file alike.
std::optional<StoredCalibrationProblem> CheckStoredCalibrationText(std::string_view text);
// The same, of the text parsed once by the caller: the key given twice is judged from what
// the parse noted, without reading the text again.
std::optional<StoredCalibrationProblem> CheckStoredCalibrationText(const plat::IniFile& ini);

}  // namespace calibdata
