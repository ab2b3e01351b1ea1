#pragma once
// The calibration program's side of the converter: it never reads an FWD maker's file
// itself but has the converter program turn it into a PDDX file, which it then reads with
// the PDDX reader. Used by the setup page (the FWD's configuration file), the FWD data
// page, the relative calibration pages and the history reader of the results page.
//
//   state.FWDDataFileExtension = GetFileExtension(path);   // as chosen, without the dot
//   SetFWDFileType(state);                                 // type code from maker + extension
//   std::string file = path;
//   const ConversionResult r = ConvertFWDFile(state, file);
//   if (r.outcome == ConversionOutcome::Converted) ReadPDDXFile(file, pddx, false, state);
//
// The converter runs as a separate program, found beside the calibration program's own
// executable (lifecycle::ExecutableFolder()), started through the process seam with one
// argument and no shell, and waited for on this thread (no event loop runs meanwhile, so no
// page timer fires during a conversion). It never hangs the program: past
// kConverterTimeLimit it is ended and the conversion counts as failed.
#include "platform/Seams.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calibdata {

struct CalibState;

// The open-dialog filter for an FWD maker ("description|pattern|..."), or nullopt for a
// maker code the program does not know.
std::optional<std::string> FWDFileFilterFor(std::int32_t manufacturer);

// Sets state.FWDFileFilter from state.Manufacturer; an unknown maker leaves it unchanged.
void setFileFilter(CalibState& state);

// The open dialog's request for an FWD file of a trial: the filter for the FWD's maker
// (state.FWDFileFilter, as setFileFilter left it), the folder of the FWD's files
// (state.LocationOfFWDDataTransfer), an existing file only, under `title`.
plat::FileDialogRequest FWDFileOpenRequest(const CalibState& state, std::string title = "Open");

// The converter's type code for a maker and a file extension (compared without regard to
// case), or nullopt for a maker code the program does not know. "DDX" is 0 for every maker.
std::optional<std::int32_t> FWDFileTypeFor(std::int32_t manufacturer, std::string_view extension);

// Sets state.ConverterFileTypeCode from state.Manufacturer and state.FWDDataFileExtension
// (the caller sets the extension first); an unknown maker leaves the code unchanged.
void SetFWDFileType(CalibState& state);

// The path up to (not including) the last "." of its file name; the whole path when the
// file name has no ".". A "." in a folder name never counts.
std::string PathWithoutExtension(const std::string& path);

// The file the converter writes for `path`: beside it, the file name up to its last "."
// (the whole name when it has none) + `suffix`. Only the file-name part counts, so a "."
// in a folder name never moves the output. The converter writes "cvt.DDX"; the calibration
// program spells the name it hands on "cvt.ddx". Both are one file: look it up without
// regard to case.
std::string OutputFileNameFor(const std::string& path, std::string_view suffix = "cvt.DDX");

// How long a conversion may take before the converter is ended.
inline constexpr std::chrono::seconds kConverterTimeLimit{60};

enum class ConversionOutcome {
    Converted,  // the converter ended with status 0 and its output file is there
    Declined,   // an output file existed and the operator did not want it replaced
    Failed,     // the copy, the start or the converter failed: see `reason`
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::Failed;
    // For Failed: one line saying what went wrong (the converter's own first line of
    // standard error when it gave one). Empty otherwise.
    std::string reason;
    // The converter's exit status (-1 when it did not run or was stopped) and the last line
    // of its standard error that holds more than blanks ("Velkorn: <path>: <cause>").
    // Callers with no failure path of their own may ignore them.
    int exitCode = -1;
    std::string errorLine;
};

// Converts the FWD file at `path` (in) and sets `path` (out) to:
// - Converted: the converted file's path, spelled with "cvt.ddx" (look it up without
//   regard to case);
// - Declined: the path the file was read from after the copy (the copy in the interim
//   folder, or the file itself in steps 62 and 72); nothing was converted;
// - Failed: as for Declined, or unchanged when the copy failed.
//
// Unless state.CurrentProcStep is 62 or 72, or the procedure is a field relative calibration
// (6 or 7, which converts the file where it lies), the file is first copied atomically into the
// interim calibration's folder (created when missing) and the copy is converted; a file
// that already lies there is used as it is. When an output file exists (in any spelling)
// the operator is asked whether to replace it, the question naming the file as it lies on
// disk (the converter's own spelling "cvt.DDX" where several are there); Yes removes it
// before the converter starts,
// so a conversion that fails leaves no stale output to be read as new. The converter is
// started with the single argument path + "," + state.ConverterFileTypeCode; its lines in the
// result name the file as `path` gave it, not the copy. File and process problems are
// returned as Failed, never thrown. (A trial file goes through TrialFileConversion instead,
// which leaves the calibration's files as they were until the trial is taken.)
ConversionResult ConvertFWDFile(CalibState& state, std::string& path);

// The pieces of ConvertFWDFile that the conversion of a trial file aside
// (TrialFileConversion) shares.
//
// The file the converter writes for `input` as it lies on disk (OutputFileNameFor, its
// name spelled as the folder has it, "cvt.DDX" preferred), or nullopt when none is there.
std::optional<std::string> ConvertedFileOnDisk(const std::string& input);
// The replace question for the converted file `existing` (named as it lies on disk): true
// when the operator answers Yes.
bool ReplaceConvertedFile(const std::string& existing);
// `text` with every `named` replaced by `shown` (a path the operator never saw by the one
// chosen).
std::string NamingShown(std::string text, const std::string& named, const std::string& shown);
// Runs the converter on `input` and waits for it: Converted when it ended with status 0 and
// its output (ConvertedFileOnDisk) is there, else Failed. Its lines (reason, errorLine) name
// `shown` wherever the converter named `input`: the file the operator chose, not the copy
// the converter was given.
ConversionResult RunConverter(const CalibState& state, const std::string& input, const std::string& shown);

// Whether ConvertFWDFile copies the file into the interim calibration's folder before it
// converts it (every step but 62 and 72 and the field relative calibrations).
bool CopiesIntoInterimFolder(const CalibState& state);

// The one message of a conversion that failed, naming the file the operator chose.
std::string ConversionFailureText(const std::string& chosen, const std::string& reason);

}  // namespace calibdata
