#pragma once
// Producing a calibration's files once it is accepted: the center configuration and the
// calibration result in the interim folder, the result saved for the center and for the
// FWD, the interim folder copied into the output date folder with the interim file kept
// there as the calibration record, and the certificate.
//
// Every file is replaced atomically. A step that fails is reported (the path and the cause)
// and the production goes on with the next one; a cancelled save dialog writes (and
// prints) nothing for its copy. When the FWD's configuration cannot be brought up to date,
// that is shown and nothing is written. The certification is complete (both calibrations
// accepted) only when the production wrote every file, the certificate's two copies too.
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace calibdata { class PDDXFile; }

namespace results {

inline constexpr const char* kResultFileName = "DARAveibration.ddx";
inline constexpr const char* kInterimCopyName = "InterimCal.DDX";

// "DARAveibrationOutput " + date + ".ddx" and "DARAveibrationRecord " + date + ".ddx".
std::string OutputFileName(const plat::DateTime& today);
std::string RecordFileName(const plat::DateTime& today);

// Writes a calibration result data set to `path` with its "FileName" key set to that path,
// in one atomic write. Throws plat::FileError.
void WriteResultFile(const calibdata::PDDXFile& pddx, const std::filesystem::path& path);

// The production. `busy` (when given) is told when the folder copy starts and ends, for the
// hourglass.
void ProduceCalibrationFiles(calibdata::CalibState& state, calibdata::pages::Pages& pages,
                             const std::function<void(bool)>& busy = {});

}  // namespace results
