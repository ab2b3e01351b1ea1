#pragma once
// Restoring a stored calibration's setup for review, without the pages: which file of the
// chosen folder holds the stored calibration, whether it can be restored at all (refused in
// one message naming it), what the restore marks in the shared state at each of its steps,
// the entries of the setup page's lists that show its load levels and drops, and the steps
// themselves in their order, run through the setup page's interface.
#include "calibdata/StoredCalibration.h"
#include "platform/Seams.h"

#include <filesystem>
#include <optional>
#include <string>

namespace calibdata {
struct CalibState;
class PDDXSource;
namespace pages {
class SetupPage;
class ResultsPage;
}  // namespace pages
}  // namespace calibdata

namespace setup {

// The stored calibration of a folder chosen for review: its "InterimCal.DDX" (any case), or,
// once the certificate is made, the calibration record "DARAveibrationRecord <date>.ddx"
// (any case) that the copy became, the same file under its new name; of several records the
// one of the latest date. nullopt when the folder holds neither.
std::optional<std::filesystem::path> StoredCalibrationIn(const std::filesystem::path& folder);

// Why the stored calibration cannot be restored for review, before anything of it is taken:
// a file that does not read as one (no center section, center values that do not convert),
// counts the setup's lists do not offer or that disagree with the stored trials, setup
// values of a file of this program that do not convert. nullopt when it may be restored.
// A key given twice with two values refuses any stored file. The file is read once.
std::optional<calibdata::StoredCalibrationProblem> ProbeStoredCalibration(const std::filesystem::path& file);
// The same of the stored file's text, read once by the caller.
std::optional<calibdata::StoredCalibrationProblem> ProbeStoredCalibration(const calibdata::PDDXSource& stored);

// Whether the stored calibration reads as one (ProbeStoredCalibration finds nothing wrong).
bool StoredCalibrationReadable(const std::string& fileName);

// The one message of a stored calibration that is refused or fails on the way (title of
// message 204, exclamation icon, OK): the file and what was wrong.
plat::MessageBoxRequest StoredCalibrationRefusal(calibdata::CalibState& state, const std::filesystem::path& file,
                                                 const calibdata::StoredCalibrationProblem& problem);

// The one message when the folder chosen for review holds no stored calibration: only its
// center configuration has been read.
plat::MessageBoxRequest NoStoredCalibrationMessage(const std::filesystem::path& folder);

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

// The setup page's lists as they stand: the entries of the levels, the first count and the
// entries of the drops.
struct ReviewLists {
    int heightsCount = 0;
    int firstDropsCount = 0;
    int dropsCount = 0;
};

// The review restore of the stored calibration `fileName`, its steps in their order: the file
// read from disk once, refused (StoredCalibrationRefusal) before anything of it is taken when
// ProbeStoredCalibration finds it wrong; else, every value taken from that one checked text,
// the state marked restored, the setup page's taking of its center and FWD configurations
// (TakeCalCenterConfig, TakeFWDConfig), the version; for a file whose setup values follow, those values, the units,
// the comment (also on the results page), the center and FWD sections refreshed, the lists'
// entries, the calibration allowed, the center page selected, the setup approved. A failure
// on the way is told in the same one message naming the file. Returns false when the file
// was refused or failed (the operator has been told), true otherwise.
bool RestoreForReview(calibdata::CalibState& state, calibdata::pages::SetupPage& setup,
                      calibdata::pages::ResultsPage* results, const std::string& fileName, const ReviewLists& lists);

}  // namespace setup
