#pragma once
// The interim calibration file: the whole state of a calibration that runs over hours or
// days, so that the operator can quit and continue later.
//
// The file (program folder / InterimFileName, PDDX syntax) holds the FWD's configuration
// data set of the setup page (its [Units] DeflectionUnits and LoadUnits naming the
// calibration's units, those of the values stored), then the center configuration keys
// (calibdata/CenterConfig.h), then the interim keys, placed as single INI key writes would
// place them. The whole text is built in memory and written once, atomically; then the copy
// "InterimCal.DDX" in the interim folder (program folder / InterimBaseName) is written the
// same way. A failure or a crash at any point leaves the previous file whole.
//
// A restore has the setup page read the file's configurations, reads the interim keys into
// the state (ReadInterimState, no page called), and then refreshes the pages. Before
// anything of a save is taken, the setup page's reading included, the file is checked whole
// as a stored calibration (calibdata/StoredCalibration.h): every key its save writes (the
// FWD's data set, the PDDX header, the center section, the interim keys) there once, of its
// type, counts the setup's lists offer that agree with its trials, whether it names the
// version of this program's saves or not. It stops at the
// first error (an untested key missing or empty, a value that does not convert, a count
// outside the records, a folder that no longer exists, a page call that fails): what was
// read until then stays, the later steps do not run, the operator is told which key of
// which file failed, and the state remembers the file (CalibState::InterimRestoreFailedPath)
// so that no save overwrites it with the partial state.
//
// Not kept by the file: the trials' Position, HeightMean and HeightStdDev; the load cell
// trials' StdErr (the sensor trials' is recomputed); relative trial sets 9 and 10 and the
// sums of squares and StdError; the sensors' CalibrationCenterDate; relative drops beyond
// index 39; the Time and Avg of the daily flip readings. Commas inside a comment line are
// written as ";" (a reader splits the list at every comma).
//
// The keys, their formats and the restore's order are one table (calibdata/InterimKeyTable.h).
// A save writes nothing the restore refuses: numbers that are not finite are written "NaN",
// "Inf" or "-Inf" and read back as such; counts and codes are whole numbers, and the restore
// takes nothing else for them ("3.7" load levels is an error naming the key).
#include "calibdata/CenterConfig.h"
#include "platform/DateTime.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace calibdata {

struct CalibState;
class PDDXFile;
namespace pages { struct Pages; }

namespace interimcal {
inline constexpr std::string_view kCopyName = "InterimCal.DDX";
inline constexpr std::string_view kCalibrationSection = "Device Calibration";
inline constexpr std::string_view kDeviceInformationSection = "Device Information";
// `value` of `key` as the restore and the review take it: whole, as the save wrote it. A cut
// value would lose what was typed (the end of a comment line and the lines after it) or name
// another place (a folder); what is wrong with a value is told, naming the key.
std::string ValueAsRead(const std::string& key, std::string value);
}  // namespace interimcal

// A save that failed or was refused; nothing was written over the file named.
class InterimCalError : public std::runtime_error {
public:
    InterimCalError(const std::filesystem::path& path, const std::string& problem);
    const std::filesystem::path& path() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path path_;
    std::string problem_;
};

// program folder / InterimFileName and program folder / InterimBaseName, each found without
// regard to case. Throws InterimCalError when the name is empty or not one plain name.
std::filesystem::path InterimFilePath(const CalibState& state);
std::filesystem::path InterimFolderPath(const CalibState& state);

// The interim keys in the order a save writes them, each under its condition; dates of the
// save from `now`. Throws InterimCalError when a count is outside the records (sensors 0 to
// 12, trials 0 to 4, load levels 0 to 5, load levels x drops 0 to 41).
std::vector<IniKeyWrite> InterimKeys(const CalibState& state, const plat::DateTime& now);

// The whole text of the interim file: the FWD's data set, then the center configuration
// keys ("FileName" = fileName), then the interim keys.
std::string InterimCalText(const CalibState& state, const PDDXFile& fwdWarmUp, const std::string& fileName,
                           const plat::DateTime& now);

// Writes a whole file atomically (plat::writeFileAtomic); tests pass one that fails.
using AtomicFileWriter = std::function<void(const std::filesystem::path&, std::string_view)>;

// Sets InterimOpen, then writes the interim file and its copy from the state and the setup
// page's pdxFWDWarmUp (the time and date are the clock's now). Creates the interim folder
// when it is missing. Throws InterimCalError (or plat::FileError from the writer) when the
// file cannot be written, when no setup page is wired, when a count is outside the records,
// and when the file is the one whose restore failed and it is still there: nothing is then
// written over it. Callers show the error to the operator. Once the file is written the
// calibration is a saved one (UnsavedInterimFileName is cleared): quitting keeps it.
void SaveInterimCal(CalibState& state, pages::Pages& pages);
void SaveInterimCal(CalibState& state, pages::Pages& pages, const AtomicFileWriter& write);

// The outcome of a restore: ok, or the file, the key and section (empty when the failure
// was not about one key, e.g. a page call) and what was wrong.
struct InterimRestoreResult {
    // What stopped it: the file or one of its keys could not be read (Read); the file is a
    // calibration whose setup was never completed, so it holds nothing to continue
    // (Unfinished); a file the restore writes on its way could not be written (Write).
    enum class Failure { Read, Unfinished, Write };

    bool ok = true;
    Failure failure = Failure::Read;
    std::string file;
    std::string section;
    std::string key;
    std::string problem;

    explicit operator bool() const { return ok; }
    bool operator==(const InterimRestoreResult&) const = default;
    // One line: "Key "K" in section [S] of FILE: PROBLEM" (or "FILE: PROBLEM").
    std::string description() const;
};

// Reads the interim file named by InterimFileName into the state and refreshes the pages.
// Once the file has been read InterimOpen is set, so that quitting keeps it. A file its
// continue refuses (ContinueRefusal: empty, a calibration that was never saved, a file of
// this program that its check refuses, a file that is no save at all, a folder it names
// that is gone) is refused before anything is read. On failure: the state keeps what was read (nothing, when the check
// refused the file; up to the failure, when it was found on the way, as a folder that is no
// longer there or a page call that failed), the message 304 variables are set
// (ErrMsgNumber 304, so that the start page skips its second preparation and quitting
// asks nothing), InterimRestoreFailedPath names the file, and the operator is shown what
// failed: which key of which file, the unfinished calibration, or the file that could not
// be written (title of message 304, error icon, OK, Help). On success
// InterimRestoreFailedPath is cleared and an earlier 304 in ErrMsgNumber is reset to 0.
// The file itself is only read.
InterimRestoreResult RestoreInterimCal(CalibState& state, pages::Pages& pages);
// The same, from the text of that file as the caller read it once (the start page shows its
// values in its question first): the file is not read again, and whatever lies on disk now is
// not taken.
InterimRestoreResult RestoreInterimCal(CalibState& state, pages::Pages& pages, std::string_view readText);
// The same from the file's text already in memory; `file` is what the setup page is given
// to read and what the result names.
InterimRestoreResult RestoreInterimCalText(CalibState& state, pages::Pages& pages, std::string_view text,
                                           const std::filesystem::path& file);

// What the pages show of a restored calibration beside the state itself.
struct InterimRestoreView {
    std::string comment;               // the comment lines the file gave, each ending in CR LF
    std::string dataTransferLocation;  // "LocationOfFWDDataTransfer" as the file holds it
    bool loadCellAccepted = false;     // the file holds the load cell's accepted new gain
};

// The reading of the interim keys: the state, and what the pages are to show of it.
struct InterimStateReading {
    InterimRestoreResult result;  // ok, or the key that stopped the reading
    InterimRestoreView view;
};

// The restore's reading of the interim keys of the file's text into the state, in the
// restore's order, without a page: the counts, units, stand, maker, procedure and step, the
// completion flags, the FWD's owner, serial and folders, the comment, the trials, the gains;
// then every sensor reference trial fitted again from its drops (the file keeps no standard
// error of it). The configurations at the head of the file are the setup page's to read
// before. Stops at the first key that fails, what was read until then kept; nothing is shown
// to the operator.
InterimStateReading ReadInterimState(CalibState& state, std::string_view text, const std::filesystem::path& file);

// The text shown to the operator for a failed restore.
std::string InterimRestoreFailureText(const InterimRestoreResult& result);
// A problem of one key of an interim file as the operator reads it: `Key "K" in section [S]:`,
// CR LF, the problem.
std::string InterimKeyProblemText(std::string_view section, std::string_view key, std::string_view problem);

// Why a continue refuses the text of an interim file before it takes anything of it, judged
// in this order: an empty file (nothing but blanks and line ends); a calibration whose setup was never
// completed (the pages write the center keys into its file before the first save, but only
// a save writes the calibration's own keys: the version of the save, "CurrentProcedure",
// "CurrentProcStep", "NumberLoadLevels", "NumberDropsPerLoadLevel"; such a file is left by a
// program that ended before the setup was completed); a save its check refuses
// (calibdata/StoredCalibration.h); a file that is no save, naming the first key the continue
// needs; a folder it names that is not there. nullopt: it may be continued. The start page
// says the same of a row when the operator chooses it, before anything is asked.
std::optional<InterimRestoreResult> ContinueRefusal(std::string_view text, const std::filesystem::path& file);

// The words of a refusal up to what the operator may do about it: what could not be done,
// the file, and the problem (a key's naming the key and its section). The failure box of a
// restore (InterimRestoreFailureText) and the start page's words on a chosen row begin so.
std::string InterimRefusalText(const InterimRestoreResult& result);

// Whether a saved calibration's text holds the sensors' acceptance: a non-empty
// "NewSensorCalibrationCenterDate" in section "Device Calibration".
bool HoldsSensorAcceptance(const plat::IniFile& ini);
// Notes what the interim file of the calibration in hand (InterimFileName) holds of the
// sensors' acceptance, from its text as a save wrote it or a continue read it: the pages
// then ask the state, never the file again (CalibState::SensorAcceptanceFile).
void NoteInterimFileText(CalibState& state, std::string_view text);

}  // namespace calibdata
