#pragma once
// The drop file: the raw record of one drop with the identity of the FWD, the center and
// the reference device, the drop's results and every sample, as text (Windows-1252, CR LF).
// The acquisition front's replay reads it back (ReadStoredDropFile). An accelerometer drop
// is a "Reference" file, a load cell drop (procedure 5) a "LoadCell" file, named by
// StoredDropFileName for the trial being collected. SampleCount names the record's last
// index, so the rows are samples 0 to SampleCount: a replay gives back the whole record.
#include "calibdata/CalibState.h"
#include "drops/DropRecord.h"
#include "platform/DateTime.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace drops {

// A drop file that could not be written: what() names the file and the cause.
class DropFileError : public std::runtime_error {
public:
    DropFileError(std::filesystem::path path, const std::string& cause);
    const std::filesystem::path& path() const { return path_; }
    const std::string& cause() const { return cause_; }

private:
    std::filesystem::path path_;
    std::string cause_;
};

// "Reference" or "LoadCell" + trial + "-H" + level + "D" + drop + ".txt" for the trial
// being collected (CurrentLoadLevel, CurrentDrop).
std::string DropFileName(const calibdata::CalibState& state);

// The whole file; `now` is the time the file is written.
std::string DropFileText(const calibdata::CalibState& state, const DropRecord& record, const plat::DateTime& now);

// Writes the drop file into the interim calibration folder (created when missing), whole or
// not at all, replacing a file of that name (a repeated drop replaces the rejected one).
// Returns its path; throws DropFileError when it cannot be written.
std::filesystem::path SaveDropFile(const calibdata::CalibState& state, const DropRecord& record,
                                   const plat::DateTime& now);

}  // namespace drops
