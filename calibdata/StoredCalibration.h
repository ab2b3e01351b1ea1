#pragma once
// What a stored calibration (the interim file, its copy "InterimCal.DDX", or the calibration
// record the copy becomes after the certificate) must hold before it is restored, continued
// or reviewed; the restore reads nothing of a file these checks refuse.
//
// For every file: its load levels and drops per level, where it holds them, are whole numbers
// the setup page's lists offer (calibdata/SequenceChoices.h), and every drop list of its
// trials holds their product of values.
// For a file of this program, known by the version its save writes (calibdata/SavedKeys.h):
// every key that its save writes and the restore or the review reads (the FWD's data set at
// the head, the PDDX header, the center section, the interim keys) is there, holds a value
// of its type (free texts may be empty), no key is given twice with two values, and every
// list holds as many values as the save wrote, none of them empty; the trial counts agree
// with the trials' keys. A file without the version was written by an older program (or an
// earlier build of this one): when it holds the setup values every save writes
// (HoldsSaveSetupKeys) its interim keys must be there and its lists whole; otherwise a key
// that is not there is skipped where it may be.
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

// CheckStoredCounts, then, for a file of this program, its keys as above, its lists over the
// sensors of as many values as its own sensor count; for an older program's file that holds
// the setup values, its interim keys and lists over the sensors of `sensors` values (the
// count its FWD configuration gave); nullopt when the file may be restored.
std::optional<StoredCalibrationProblem> CheckStoredCalibration(const plat::IniFile& ini, int sensors);

// CheckStoredCalibration of the file's text, which for a file of this program first refuses
// a key given twice with two values (in one section or in a section given twice).
std::optional<StoredCalibrationProblem> CheckStoredCalibrationText(std::string_view text, int sensors);

// Whether the text names the version of this program's saves.
bool SavedByThisProgram(std::string_view text);

}  // namespace calibdata
