#pragma once
// The report of an accepted relative trial at the calibration center: a fixed-layout text
// file in the interim calibration's folder, named by the FWD's serial number and the date
// ("<serial> dd-mm-yyyy .RL<trial>"), written before the trial is counted.
#include "platform/DateTime.h"

#include <filesystem>
#include <string>
#include <vector>

namespace calibdata {
struct CalibState;
struct ProgramVersionInfo;
}

namespace relative {

// Lines of a fixed-layout report: a text placed at column c (from 1) begins at character
// c, blanks filling the gap; when the line has already reached column c the text begins
// at column c of a new line.
class ColumnLines {
public:
    // Starts a new line (the first call opens the first line).
    ColumnLines& line();
    ColumnLines& at(int column, const std::string& text);
    ColumnLines& then(const std::string& text);
    void empty(int count = 1);
    const std::vector<std::string>& lines() const { return lines_; }
    // The lines joined, each ended by CR LF.
    std::string text() const;

private:
    std::vector<std::string> lines_;
};

// The report's file name: serial (a path separator in it becomes "_"), a blank, the date
// "dd-mm-yyyy", a blank, ".RL" and the trial number RelTrials + 1.
std::string CenterReportFileName(const calibdata::CalibState& state, const plat::DateTime& now);

// The report's text for the coming trial (RelTrials + 1) of the records; rawFile is the
// FWD file the trial was read from (the trial page's file name box).
std::string CenterReportText(const calibdata::CalibState& state, const std::string& reportFileName,
                             const std::string& rawFile, const plat::DateTime& now,
                             const calibdata::ProgramVersionInfo& version);

// Writes the report of the coming trial into the interim folder (created when missing),
// atomically, and prints it when AutoPrint is set (printing failures do not count).
// Returns the report's path; throws plat::FileError, InterimCalError or RelativeDataError
// when it cannot be written, and then no report was written.
std::filesystem::path PrintReportRel(const calibdata::CalibState& state, const std::string& rawFile);

}  // namespace relative
