#pragma once
// Restoring a stored calibration's setup for review, without the pages: what the restore
// marks in the shared state at each of its steps, whether the stored calibration can be read
// at all, and the entries of the setup page's lists that show its load levels and drops.
// The setup page runs the steps in order and shows what they restored.
#include <string>

namespace calibdata {
struct CalibState;
}

namespace setup {

// Whether the stored calibration reads as one (a center section whose values convert) before
// anything of it is taken: false leaves the state and the page as the chosen configuration
// left them.
bool StoredCalibrationReadable(const std::string& fileName);

// The first step: the state is to come from a stored calibration.
void BeginReviewRestore(calibdata::CalibState& state);

// After the center and FWD configurations were read: the setup counts as done. True when the
// stored file was written by a major version above 1, so that its setup values (levels,
// drops, units, sensor stand, maker, notes) follow; false ends the restore here.
bool ReviewSetupFollows(calibdata::CalibState& state);

// The list entries of the levels and the drops: NumberLoadLevels - 3 among `heightsCount`
// entries, and NumberDropsPerLoadLevel less the drops list's first count among `dropsCount`.
// A count without an entry throws CenterConfigError naming the file and both values.
struct ReviewListEntries {
    int heights = 0;
    int drops = 0;
};
ReviewListEntries ReviewListIndices(const calibdata::CalibState& state, const std::string& fileName,
                                    int heightsCount, int firstDropsCount, int dropsCount);

// The last step: the trigger and the sequence count as determined and no setup is pending,
// so that Next leads back to the main menu page.
void ApproveReviewSetup(calibdata::CalibState& state);

}  // namespace setup
