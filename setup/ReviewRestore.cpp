#include "setup/ReviewRestore.h"

#include "calibdata/CalibState.h"
#include "setup/CenterConfigRead.h"

#include <exception>

namespace setup {

bool StoredCalibrationReadable(const std::string& fileName) {
    // Random bytes, no center section or center values that are no numbers are refused.
    try {
        ProbeCenterConfigFile(fileName, true);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void BeginReviewRestore(calibdata::CalibState& state) { state.InterimCalRestored = true; }

bool ReviewSetupFollows(calibdata::CalibState& state) {
    state.SetupDone = true;
    return state.InterimCalVersion2;
}

ReviewListEntries ReviewListIndices(const calibdata::CalibState& state, const std::string& fileName,
                                    int heightsCount, int firstDropsCount, int dropsCount) {
    const int heights = state.NumberLoadLevels - 3;
    const int drops = state.NumberDropsPerLoadLevel - firstDropsCount;
    if (heights < 0 || heights >= heightsCount || drops < 0 || drops >= dropsCount)
        throw CenterConfigError(fileName, "NumberLoadLevels/NumberDropsPerLoadLevel",
                                std::to_string(state.NumberLoadLevels) + "/" +
                                    std::to_string(state.NumberDropsPerLoadLevel),
                                "has no entry in the setup page's lists");
    return {heights, drops};
}

void ApproveReviewSetup(calibdata::CalibState& state) {
    state.TriggerDetermined = true;
    state.SequenceApproved = true;
    state.SetupPending = false;
}

}  // namespace setup
