#pragma once
// What a stored calibration (the interim file, its copy "InterimCal.DDX", or the calibration
// record the copy becomes after the certificate) must hold before it is restored, continued
// or reviewed; the restore reads nothing of a file these checks refuse.
//
// For every file: its load levels and drops per level, where it holds them, are whole numbers
// the setup page's lists offer (calibdata/SequenceChoices.h), and every drop list of its
// trials holds their product of values.
// For a file this program saved (HoldsSaveSetupKeys): every key that its save writes and the
// restore reads is there, holds a value (free texts may be empty), and every list holds as
// many values as the save wrote; the trial counts agree with the trials' keys. A file of an
// older program keeps the older rule: a key that is not there is skipped where it may be.
#include "platform/IniFile.h"

#include <optional>
#include <string>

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
// sensors of `sensors` values (the count its FWD configuration gave); nullopt when the file
// may be restored.
std::optional<StoredCalibrationProblem> CheckStoredCalibration(const plat::IniFile& ini, int sensors);

}  // namespace calibdata
