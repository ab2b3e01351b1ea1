#pragma once
// Beginning, continuing and ending a calibration: the prerequisite check before either,
// the naming of a new calibration's interim file and folder, the preparation of the
// pages around the restore of a saved calibration, and the end of the program.
//
// The pages are reached through pages::Pages (calibdata/PageServices.h); a page that is
// not wired is skipped. The converter executable is looked for beside the calibration
// program's own executable (ExecutableFolder), the center configuration and the interim
// calibrations in the program's data folder (CalibState::ProgramFolder).
#include <filesystem>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace calibdata {

struct CalibState;
namespace pages { struct Pages; }

namespace lifecycle {

// The converter's executable name on this system ("Velkorn").
std::string ConverterExecutableName();

// The folder the running program's executable lies in; the start-up sets it, tests set a
// folder of their own. Until it is set: the folder of the running executable.
std::filesystem::path ExecutableFolder();
void SetExecutableFolder(std::filesystem::path folder);

// The interim file name for a date ("yyyymmdd") and a counter (0: none):
// "InterimCal20240315.DDX", "InterimCal20240315-1.DDX"; with another prefix, the same
// series of that prefix.
std::string InterimFileNameFor(const std::string& yyyymmdd, int counter, std::string_view prefix = "InterimCal");

// The first free interim file name of a day in the program folder: without a counter, then
// the counters 1, 2, ... A name is free only while no entry of the file's name and none of
// its folder's name (the name without ".DDX") lies in the folder, in any case of letters:
// a folder left without its file is another run's, and is never taken over.
std::string FirstFreeInterimFileName(const std::filesystem::path& programFolder, const std::string& yyyymmdd,
                                     std::string_view prefix = "InterimCal");

// A review's working file and folder: a review of a stored calibration (begun in review
// mode, where no board measures) works under names of their own, "ReviewCal<yyyymmdd>[-n].DDX" and its
// folder, which no list of interim calibrations shows and which no start takes for an
// uncompleted calibration.
inline constexpr std::string_view kReviewPrefix = "ReviewCal";
// Whether a name is a review's working file or folder (begins with "ReviewCal", in any case).
bool IsReviewWorkingName(std::string_view name);
// Removes what reviews left in the program folder: every file "ReviewCal*.DDX" (regular
// files only) and every folder "ReviewCal*" with its files (a link is never followed). Run
// where no review of this data folder is running: at start-up, once the data folder is the
// program's alone, and when the program ends.
void RemoveReviewWorkingFiles(const std::filesystem::path& programFolder);

}  // namespace lifecycle

// Makes sure a calibration can be begun or continued: the converter must be beside the
// program (else message 300 and QuitProgram); in board mode a center configuration must
// be in the program folder (else the setup page asks for one), and it is read.
// Returns false when the program is ending: the caller must then stop at once.
// `continuing`: a stored calibration is taken up again; the center configuration is then the
// one that calibration saved (the flip values and the trigger level it went on with), not the
// program folder's.
bool CheckPrerequisites(CalibState& state, pages::Pages& pages, bool continuing = false);

// The center configuration the check reads while continuing: the copy in the calibration's
// own folder; none when its interim file is there, whose continue takes the configuration
// from the text it read and checked (the file is not read again); otherwise, and when neither
// is there, the program folder's "OrvaneCenterConfig.Ini".
std::optional<std::filesystem::path> CenterConfigToRead(const CalibState& state, bool continuing);

// Begins a new calibration under the first free interim name of today (for a review of a
// stored calibration, `review`, a review's working name, kReviewPrefix) and opens the setup
// page at the calibration center section. A calibration this run began before and never
// saved, or a review, is given up: its file and folder are removed first. Returns whether
// it did: false when the program is ending or the center configuration could not be read
// (then reported to the operator, and nothing of a new calibration is begun); the caller
// must then stop.
bool StartNewCal(CalibState& state, pages::Pages& pages, bool review = false);

// Tells the operator that a center configuration could not be read, in one wording:
// "The center configuration could not be read:", the file (when the caller knows it) and why
// (error icon, OK).
void ReportUnreadableCenterConfig(const std::string& file, const std::string& reason);
// The same for what a reading threw: a refused center key (CenterConfigError) and a file
// error name their file once, with their reason; anything else is told under `file`.
void ReportUnreadableCenterConfig(const std::string& file, const std::exception& error);

// Prepares the pages for a calibration continued from its interim file; called before and
// again after RestoreInterimCal. Errors of the prerequisite check are ignored.
void OpenInterimCalPrepare(CalibState& state, pages::Pages& pages);

// Whether the calibration in hand is one StartNewCal began in this run and no save has
// written yet (CalibState::UnsavedInterimFileName is InterimFileName).
bool IsUnsavedCalibration(const CalibState& state);

// Ends the program: restores the reviewed center configuration's backup; asks before
// leaving while InterimOpen is set (not after a failed restore, nor in a field relative
// calibration, nor for a review, which keeps nothing); on leaving removes the calibration
// in hand's file and folder when it is not kept (InterimOpen false, or
// IsUnsavedCalibration: a calibration never saved leaves nothing behind, whatever was
// written under its name; the name was free of file and folder when it was given, so
// nothing of another run lies under it), and every review's working files; removes empty
// interim folders, whatever the answer; then lets the main window close everything.
// Returns true when the program ends, false when the operator declined (nothing is then
// removed).
bool QuitProgram(CalibState& state, pages::Pages& pages);

}  // namespace calibdata
