#pragma once
// The FWD's calibration history: a PDDX file with one "Device Calibration_" + n section
// per calibration at a center. The results page reads one into its grid (latest
// calibration in column 1) and appends the calibration in progress to the file it read.
//
// The update writes into the file that was read (the chosen file, or the converted copy of
// a maker's file), never to whatever its "FileName" key names, and writes all its keys in
// one atomic rewrite. Reading never changes the calibration's sensor count.
//
// The history is the FWD's permanent record: the update writes no gain that is not known.
// The load cell's new gain is known once its calibration is accepted; the sensors' final
// gains once their relative calibration is accepted. While the sensors' reference
// calibration is accepted and their relative one is not, the update writes nothing at all
// (the load cell's part neither) and says what is missing. A part accepted after this
// calibration went into the file is added to the same section later.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class IniFile;
}

namespace results {

inline constexpr const char* kHistoryReadProblem = "There was a problem reading the PDDX file.";
inline constexpr const char* kHistoryNotRead = "Read the FWD calibration history file first.";

// The one message for a chosen file that holds no calibration history at all (an empty or
// binary file, an FWD's configuration or data file): it names the file.
std::string NoHistoryMessage(const std::string& path);

// The one message for a file with calibration sections but without their count: it names
// the file and the missing key.
std::string UncountedHistoryMessage(const std::string& path);

// What a PDDX text holds of an FWD calibration history:
//  - Counted: section "Device Calibration" gives its count "NumberCalibrations" (any value,
//    "0" included; one that is no number is a history that does not read);
//  - SectionsWithoutCount: no count, but a calibration section "Device Calibration_" + n;
//  - None: neither. The FWD's configuration files carry the count's key without a value.
enum class HistoryContent { None, SectionsWithoutCount, Counted };
HistoryContent ClassifyHistory(std::string_view pddxText);
HistoryContent ClassifyHistory(const plat::IniFile& parsed);
inline bool HoldsCalibrationHistory(std::string_view pddxText) {
    return ClassifyHistory(pddxText) != HistoryContent::None;
}

// Thrown by ReadPDDXHistory for a file that holds no calibration history, or only sections
// without their count, before anything is shown or changed.
class NoHistoryError : public std::runtime_error {
public:
    NoHistoryError(HistoryContent content, const std::string& path);
    HistoryContent content() const { return content_; }

private:
    HistoryContent content_;
};

// Thrown by ReadPDDXHistory, before anything is shown or changed, for a value the file gives
// that is no value of its kind in the one grammar of the files (a count, a gain or a date
// with a decimal comma, a thousands separator, "&H" or a letter in it): never read or shown
// as another number. what() names the file, the section and the key.
class HistoryValueError : public std::runtime_error {
public:
    HistoryValueError(const std::string& path, std::string_view section, std::string_view key,
                      const std::string& fault);
};

// The one message of a file refused as `content` (None or SectionsWithoutCount).
std::string RefusedHistoryMessage(HistoryContent content, const std::string& path);

// Why the update cannot be made yet: the sensors' reference calibration is accepted and
// their final gains, which come with the accepted relative calibration, are not known.
// What the later update writes depends on the load cell: accepted already, it goes in with
// the sensors; not yet, it goes in with the first update after its own acceptance (the same
// update when it is accepted before it, a later one otherwise).
// Nothing when every accepted part's gains are known.
inline constexpr const char* kSensorGainsNotKnownHead =
    "The FWD calibration history was not updated.\r\n"
    "The reference calibration of the deflection sensors is accepted, but their final gains are "
    "known only once the relative calibration is accepted (\"Accept Relative Cals\").\r\n";
inline constexpr const char* kSensorGainsNotKnownWithLoadCell =
    "Update the history after that acceptance: the load cell and the sensors then go in together.";
inline constexpr const char* kSensorGainsNotKnownLoadCellLater =
    "Update the history after that acceptance: the sensors then go in, and the load cell with the first "
    "update after its own calibration is accepted.";
std::string SensorGainsNotKnownMessage(bool loadCellAccepted);
std::optional<std::string> HistoryUpdateWaitsFor(const calibdata::CalibState& state);

// The heading of the load cell's gains in the history grid, its longest heading.
inline constexpr const char* kLoadCellCenterGainHeading = "Load Cell Center Gain";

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
    // kHistoryReadProblem (followed by the file, section and key for a value or a count that
    // does not read). True when a file was read into the grid.
    bool ReadFromDialog(calibdata::CalibState& state);
    // Reads the history file at `path` into the page's data set, shows message 150 for
    // each identity field that differs and builds the grid. Throws on failure; throws
    // NoHistoryError, having shown and changed nothing, for a file without a history or
    // without its count. A count that is no whole number of 0 or more, or a key given twice
    // with two values (HistoryValueError), throws before any message, and the history read
    // before stays. The file is read from disk once.
    void ReadPDDXHistory(calibdata::CalibState& state, const std::string& path);
    // The update button: appends this calibration, dated with the days its results were
    // accepted, as the section after the file's last one, with the parts whose gains are
    // known (HistoryUpdateWaitsFor says so and writes nothing while the sensors' are not).
    // When the latest calibration (shown, or in the file since an earlier update) is dated
    // today or on one of this calibration's days, it is this calibration's section when the
    // parts it holds are this calibration's (serial numbers and dates): a part accepted
    // since then is added to it, and nothing else is written; a section of another
    // calibration is left alone and nothing is written. Without a file read, says so.
    // NumberCalibrations rises only with a new section; a write that fails, or a file found
    // on disk with a key given twice with two values, is reported with the path and the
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
