#pragma once
// What the reference review page shows, without widgets: the grid of the trial view (the
// latest trial's fit per sensor) and of the summary view (every trial's gain, the interim
// gain and the pair difference or, with four trials, the standard deviation), and the
// summary's status: the notes, their colour and the two buttons.
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "fwddata/RefStats.h"

#include <optional>
#include <string>
#include <vector>

namespace fwddata {

struct ReviewCell {
    std::string text;
    std::optional<calibdata::pages::Colour> back;  // none: the grid's own colour
};

// Row 0 and row 1 are the two heading rows; the grid's row r + 2 is rows[r]: sensor s in
// rows[s], then an empty row and the "Avg.Change" row.
struct ReviewGrid {
    std::vector<std::string> headings;     // from the column format text, centred
    std::vector<std::string> subHeadings;  // the second heading row
    std::vector<std::vector<ReviewCell>> rows;
};

// The texts of a column format text: the columns are separated by "|", and a leading "^"
// (centred) is not part of the text.
std::vector<std::string> HeadingsFromFormat(const std::string& format);

// The column format texts of the two views for trial count n.
std::string RefTrialGridFormat(int n);
std::string RefSummaryGridFormat(int n);

// The trial view of trial n (from 1) from the state's records and RefTrialStats.
ReviewGrid RefTrialGrid(const calibdata::CalibState& state, int n);

using calibdata::pages::ColourLightGreen;

struct ReviewSummary {
    ReviewGrid grid;
    std::string notes;
    calibdata::pages::Colour notesBack = calibdata::pages::ColourWindowBackground;
    std::string acceptCaption;
    std::string rejectCaption;
    bool rejectVisible = false;
    bool frameVisible = false;
};

// The summary view of n trials (2 or 4) from the records and the page's statistics.
ReviewSummary RefSummaryView(const calibdata::CalibState& state, const RefSensorStats& stats, int n);

namespace RefReviewText {
inline constexpr const char* Passed = "Reference Trial criteria passed.";
inline constexpr const char* PairFailed =
    "One or more sensors has a difference in the reference gain factor between the two trials of more than "
    "0.005.\r\nPlease perform two more reference calibrations.";
inline constexpr const char* FourTrials =
    "After 4 acceptable trials, please accept the reference calibration unless there is something obviously "
    "incorrect.";
}  // namespace RefReviewText

}  // namespace fwddata
