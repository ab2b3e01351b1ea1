#pragma once
// The plain-text reports of an accepted reference trial: one for a load cell trial, one per
// deflection sensor for a sensor trial, written into the interim calibration's folder.
//
// Layout: items stand at fixed 1-based columns, the gap filled with blanks; an item whose
// column the line has already passed starts at that column of a new line. Numbers of the
// drop tables take their picture from their magnitude so that the decimal point of height
// h stands in column 10h + 24. Windows-1252 text, CR LF line ends.
//
// The per-height means and standard deviations are computed from the values each table
// prints (mean and sample standard deviation over the height's drops, zeros included).
#include "platform/DateTime.h"

#include <filesystem>
#include <string>
#include <vector>

namespace calibdata { struct CalibState; }

namespace fwddata {

// The drop value as a table prints it: its text and the column (for height h) it starts at.
struct PlacedValue {
    std::string text;
    int column = 0;
};
PlacedValue PlaceDropValue(double value, int height);

// A report's text. `fwdFile` is the FWD file named on the "Raw FWD File:" line; `fileName`
// the report's own name; `now` the moment of writing. Counts beyond the records (more
// than 5 heights, more than 41 drops) are held to the records' size.
std::string LoadCellReportText(const calibdata::CalibState& state, const std::string& fwdFile,
                               const std::string& fileName, const plat::DateTime& now);
std::string SensorReportText(const calibdata::CalibState& state, int sensor, const std::string& fwdFile,
                             const std::string& fileName, const plat::DateTime& now);

// A serial as it may stand in a file name: "/", "\", control characters and :*?"<>| become "_".
std::string SafeFileNamePart(const std::string& text);

// The names of the reports of the current trial: one for the load cell (procedure 5), else
// one per sensor in sensor order. A sensor whose name another sensor of the trial already
// has gets "_" and its sensor number (from 0 for a KUAB FWD) after its serial.
std::vector<std::string> TrialReportNames(const calibdata::CalibState& state, const plat::DateTime& now);

// One written (or failed) report.
struct ReportWrite {
    std::filesystem::path path;
    std::string error;  // empty when written
};

// Writes the reports of the current trial into `folder`, each atomically; an existing file
// of the same name is replaced. A report that cannot be written is listed with its error
// and the others are still written.
std::vector<ReportWrite> WriteTrialReports(const calibdata::CalibState& state, const std::filesystem::path& folder,
                                           const std::string& fwdFile, const plat::DateTime& now);

// The message of a report that could not be written: `where` is the report's path, or
// empty when the folder itself could not be found.
std::string TrialReportFailureText(const std::string& where, const std::string& error);

}  // namespace fwddata
