#pragma once
// Taking the FWD's own readings of a reference trial out of the converted FWD file (a PDDX
// data set): every sensor's deflection of every drop for a sensor trial, the load of every
// drop for a load cell trial (pressures and kips turned into a force), stored in the
// current trial record in the file's drop order, in the calibration's units whatever units
// the file gives them in (calibdata/TrialUnits.h). On the way the serial numbers and initial
// gains that the setup left empty are filled in from the file.
//
// Everything is read and checked before anything is stored: a file that lacks a section or
// key, or holds a text where a number is needed, throws FWDDataError and the trial record,
// the serials and the gains stay as they were. A drop whose load or a deflection is empty or
// missing, or whose line holds more items than the load and the sensors' deflections, throws
// calibdata::DropLineError (DropValues.h) the same way: it is never read as 0 or shifted.
// So does a load or deflection that is no measurement once in the calibration's units (not
// finite, or beyond MaxLoad or MaxDeflection of calibdata/TrialUnits.h), and a sensor or a
// load cell that reads 0 in every drop (no gain could be fitted to it); a sensor without an
// initial gain (none from the setup, none or 0 in the file) throws FWDDataError, and a load
// given as a stress on a plate whose radius is not a positive number, or larger than any
// plate, throws FWDDataError naming the radius.
// A file that does not give the unit of what the trial reads (DeflectionUnits, LoadUnits and,
// for a stress, LoadPlateRadiusUnits), or gives one the program does not know, throws
// FWDDataError naming the key and the unit before any message about its drops.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace calibdata {
class PDDXFile;
struct CalibState;
}

namespace fwddata {

// A converted FWD file that cannot be used; what() names the file and what was wrong.
class FWDDataError : public std::runtime_error {
public:
    FWDDataError(const std::string& file, const std::string& problem);
};

enum class FWDReadStatus {
    Read,           // the readings are stored
    CountMismatch,  // the file's drop count differs from the trial's: only a reject is left
    NoDropData,     // the file has no test location (message 106 was shown)
};

struct FWDReadResult {
    FWDReadStatus status = FWDReadStatus::Read;
    std::int16_t FWDDropCount = 0;  // the drop count the file gives (0 without drop data)
};

// Reads the readings of the current trial (state.RefTrials - 1 for a sensor trial,
// state.LoadCellRefTrials - 1 for a load cell trial) from `pddx`, read from `fileName`.
// Shows message 106 (once) when the file has no test locations, and the drop count
// message when the file's count differs from state.TotalDrops (nothing is stored then).
// Does nothing for a procedure other than 4 and 5 (the result then reports the trial's
// own drop count).
FWDReadResult ReadFWDPeaks(const calibdata::PDDXFile& pddx, calibdata::CalibState& state, const std::string& fileName);

}  // namespace fwddata
