#pragma once
// The FWD's calibration history: a PDDX file with one "Device Calibration_" + n section
// per calibration at a center. The results page reads one into its grid (latest
// calibration in column 1) and appends the calibration in progress to the file it read.
//
// The update writes into the file that was read (the chosen file, or the converted copy of
// a maker's file), never to whatever its "FileName" key names, and writes all its keys in
// one atomic rewrite. Reading never changes the calibration's sensor count.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"

#include <memory>
#include <string>
#include <vector>

namespace results {

inline constexpr const char* kHistoryReadProblem = "There was a problem reading the PDDX file.";
inline constexpr const char* kHistoryNotRead = "Read the FWD calibration history file first.";

// What the grid grdFWDHistory shows: rows of cells, row 0 and column 0 the fixed ones.
struct HistoryGrid {
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<std::string>> cells;  // [row][column]

    const std::string& cell(int row, int col) const { return cells.at(row).at(col); }
};

class FWDHistory {
public:
    FWDHistory();
    ~FWDHistory();

    // The read button: the open dialog, the conversion of a maker's file, the read. Any
    // failure shows kHistoryReadProblem. True when a file was read into the grid.
    bool ReadFromDialog(calibdata::CalibState& state);
    // Reads the history file at `path` into the page's data set, shows message 150 for
    // each identity field that differs and builds the grid. Throws on failure.
    void ReadPDDXHistory(calibdata::CalibState& state, const std::string& path);
    // The update button: appends this calibration, dated with the days its results were
    // accepted, as the section after the file's last one. Does nothing when the latest
    // calibration (shown, or in the file since an earlier update) is dated today or on one
    // of this calibration's days; without a file read, says so. NumberCalibrations rises
    // only with a written section; a write that fails is reported with the path and the
    // cause, and leaves the file and the count as they were.
    void Update(calibdata::CalibState& state);

    bool hasRead() const { return !readPath_.empty(); }
    const HistoryGrid& grid() const { return grid_; }
    const calibdata::PDDXFile* pdxFWDHistory() const { return pdx_.get(); }
    // The file the grid was read from (the converted copy of a maker's file).
    const std::string& readPath() const { return readPath_; }

private:
    std::unique_ptr<calibdata::PDDXFile> pdx_;
    HistoryGrid grid_;
    std::string readPath_;
    bool converted_ = false;
};

}  // namespace results
