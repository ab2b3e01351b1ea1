#pragma once
// The output date folder of a calibration and what every acceptance writes into it: the
// FWD's configuration as "DARAveibration.ddx" (with its own path as "FileName") and a copy
// of the interim folder.
//
// The date folder is made beside any earlier one and nothing is ever deleted: an
// acceptance on a later day leaves the earlier day's records as they are. The unit folder
// (DeviceOwnerSNFolder) must be a real folder inside the program's data folder, and the
// date folder's place must hold a real folder or nothing: a link or a file there is
// refused, never followed.
#include "calibdata/CalibState.h"
#include "platform/DateTime.h"

#include <filesystem>
#include <string>

namespace calibdata { class PDDXFile; }
namespace calibdata::pages { struct Pages; }

namespace results {

inline constexpr const char* kConfigurationFileName = "DARAveibration.ddx";

// unit folder / ("Sim" in review mode) + "yyyymmdd". Throws plat::FileError when no unit
// folder is set.
std::filesystem::path DateFolderPath(const calibdata::CalibState& state, const plat::DateTime& today);

// Makes today's date folder when it is missing and sets DeviceOwnerSNDateFolder to it.
// Throws plat::FileError (path and cause) when the unit folder is missing, is a link or
// lies outside the data folder, or when the date folder's place holds a link or a file;
// DeviceOwnerSNDateFolder is then unchanged.
void PrepareDateFolder(calibdata::CalibState& state, const plat::DateTime& today);

// Copies the regular files and folders of `from` into `to` (made when missing), replacing
// files of the same name; each file is written atomically. Symbolic links inside `from`
// are skipped, and a link in a target's place is replaced by the file, not followed. A file
// that cannot be replaced (one marked read-only) stays and the others are copied all the
// same; then the first failure is thrown (plat::FileError).
void CopyFolderContents(const std::filesystem::path& from, const std::filesystem::path& to);

// The text of "DARAveibration.ddx" at `target`: the data set's PDDX text with "FileName"
// of "Operations Information" set to the target's path.
std::string ConfigurationFileText(const calibdata::PDDXFile& fwdWarmUp, const std::filesystem::path& target);

// The output steps of an acceptance, after the handler has set its flags and gains:
// today's date folder, SaveInterimCal, "DARAveibration.ddx", the copy of the interim
// folder. A failed step is shown to the operator with the path and the cause (message
// box, the program's title); the acceptance stands, and the next acceptance or the
// production of the calibration files writes the output again. Returns whether every
// step succeeded.
bool SaveAcceptedOutput(calibdata::CalibState& state, calibdata::pages::Pages& pages);

}  // namespace results
