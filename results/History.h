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
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace results {

inline constexpr const char* kHistoryReadProblem = "There was a problem reading the PDDX file.";
inline constexpr const char* kHistoryNotRead = "Read the FWD calibration history file first.";

// The one message for a chosen file that holds no calibration history at all (an empty or
// binary file, an FWD's configuration or data file): it names the file.
std::string NoHistoryMessage(const std::string& path);

// Whether a PDDX text holds an FWD calibration history: section "Device Calibration" gives
// its count "NumberCalibrations" (any value, "0" included; one that is no number is a
// history that does not read), or the text has a calibration section "Device Calibration_"
// + n. The FWD's configuration files carry the count's key without a value: no history.
bool HoldsCalibrationHistory(std::string_view pddxText);

// Thrown by ReadPDDXHistory for a file that holds no calibration history, before anything
// is shown or changed.
class NoHistoryError : public std::runtime_error {
public:
    explicit NoHistoryError(const std::string& path) : std::runtime_error(NoHistoryMessage(path)) {}
};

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

    // The read button: the open dialog, the conversion of a maker's file, the read. A file
    // that holds no calibration history shows NoHistoryMessage of the chosen file and nothing
    // else, and leaves the history read before as it was; any other failure shows
    // kHistoryReadProblem. True when a file was read into the grid.
    bool ReadFromDialog(calibdata::CalibState& state);
    // Reads the history file at `path` into the page's data set, shows message 150 for
    // each identity field that differs and builds the grid. Throws on failure; throws
    // NoHistoryError, having shown and changed nothing, for a file without a history.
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
