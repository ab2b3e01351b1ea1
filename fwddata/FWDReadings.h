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
// So does a load or deflection that is no measurement as the file gives it (not finite, or
// beyond LoadBound or DeflectionBound of calibdata/TrialUnits.h: a sensor trial's loads and
// plate are read and held to them as a load cell trial's are), and a sensor or a
// load cell that reads 0 in every drop (no gain could be fitted to it); a sensor without an
// initial gain (none from the setup, none or 0 in the file) throws FWDDataError, and a load
// given as a stress on a plate whose radius is no number, not a positive number, or larger
// than any plate, throws calibdata::UnusablePlateRadius naming the radius where the chosen
// file's type gives it (state.ConverterFileTypeCode).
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
    NoDropData,     // the file has no test location
};

struct FWDReadResult {
    FWDReadStatus status = FWDReadStatus::Read;
    std::int16_t FWDDropCount = 0;  // the drop count the file gives (0 without drop data)
    // Not Read: the operator's message, naming the file (NoDropDataText, DropCountMismatchText).
    std::string message;
};

// "The FWD data file <file> did not contain any drop data.
//  Please check the data file and try Browse again."
std::string NoDropDataText(const std::string& file);
// "The number of drops (<trialDrops>) does not match the number of data points (<fileDrops>)
// in input file <file>."
std::string DropCountMismatchText(const std::string& file, int trialDrops, int fileDrops);

// Reads the readings of the current trial (state.RefTrials - 1 for a sensor trial,
// state.LoadCellRefTrials - 1 for a load cell trial) from `pddx`, read from `fileName`.
// Shows nothing: a file without test locations, or whose drop count differs from
// state.TotalDrops, comes back with its status and message and nothing stored.
// Does nothing for a procedure other than 4 and 5 (the result then reports the trial's
// own drop count).
FWDReadResult ReadFWDPeaks(const calibdata::PDDXFile& pddx, calibdata::CalibState& state, const std::string& fileName);

}  // namespace fwddata
