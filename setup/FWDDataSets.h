#pragma once
// The FWD's two calibration data sets that the results page writes out at the end of a
// calibration: the FWD's own configuration brought up to date (the daily flip calibration,
// the slope factor, the new gains with today's date), and the calibration result data set
// (PDDX header, operator, the FWD's identity and sensors, the new gains, the center).
#include "platform/DateTime.h"

#include <optional>
#include <string>

namespace calibdata {
struct CalibState;
class PDDXFile;
}

namespace setup {

// Brings the FWD configuration data set up to date at `now`. Stops at its first failure
// (a section or element the data set does not hold) and says what failed; the elements set
// before stay set. nullopt when every element was set.
std::optional<std::string> UpdateWarmUp(const calibdata::CalibState& state, calibdata::PDDXFile& warmUp,
                                        const plat::DateTime& now);

// Fills the calibration result data set at `now` for the file `fileName`. Gains get eight
// decimals for a Carl Bro FWD and four otherwise.
void FillOrvaneDDX(const calibdata::CalibState& state, calibdata::PDDXFile& result, const std::string& fileName,
                   const plat::DateTime& now);

// Fills the calibration result data set as FillOrvaneDDX does and writes it whole to
// `fileName` (an atomic write: a failure throws plat::FileError and leaves an older file as
// it was). The data set keeps what it was filled with either way.
void WriteOrvaneDDX(const calibdata::CalibState& state, calibdata::PDDXFile& result, const std::string& fileName,
                    const plat::DateTime& now);

}  // namespace setup
