#include "setup/ReviewRestore.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"
#include "setup/CenterConfigRead.h"

#include <exception>
#include <memory>
#include <system_error>

namespace setup {

namespace fs = std::filesystem;
using plat::kCrLf;

namespace {

constexpr std::string_view kStoredCopyName = "InterimCal.DDX";
constexpr std::string_view kRecordPrefix = "DARAveibrationRecord ";
constexpr std::string_view kRecordSuffix = ".ddx";

// The date of a calibration record's name ("DARAveibrationRecord 05-Mar-2005.ddx"), or
// nullopt for any other name.
std::optional<plat::DateTime> recordDate(const std::string& name) {
    if (name.size() <= kRecordPrefix.size() + kRecordSuffix.size()) return std::nullopt;
    if (!plat::equalsNoCase(std::string_view(name).substr(0, kRecordPrefix.size()), kRecordPrefix)) return std::nullopt;
    if (!plat::equalsNoCase(std::string_view(name).substr(name.size() - kRecordSuffix.size()), kRecordSuffix))
        return std::nullopt;
    const std::string date = name.substr(kRecordPrefix.size(), name.size() - kRecordPrefix.size() - kRecordSuffix.size());
    return plat::ParseDate(date);
}

}  // namespace

std::optional<fs::path> StoredCalibrationIn(const fs::path& folder) {
    if (auto copy = plat::findNoCase(folder, kStoredCopyName)) return copy;
    std::optional<fs::path> latest;
    plat::DateTime latestDate{};
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        const auto date = recordDate(name);
        if (!date) continue;
        if (!latest || latestDate < *date || (!(*date < latestDate) && name > latest->filename().string())) {
            latest = it->path();
            latestDate = *date;
        }
    }
    return latest;
}

std::optional<calibdata::StoredCalibrationProblem> ProbeStoredCalibration(const fs::path& file) {
    // A save is checked whole, key by key, before anything else.
    try {
        const std::string text = plat::readFileBytes(file);
        if (auto problem = calibdata::CheckStoredCalibrationText(text)) return problem;
    } catch (const std::exception& e) {
        return calibdata::StoredCalibrationProblem{{}, {}, e.what()};
    }
    // Random bytes, no center section or center values that are no numbers are refused.
    try {
        ProbeCenterConfigFile(file.string(), true);
    } catch (const CenterConfigError& e) {
        return calibdata::StoredCalibrationProblem{{}, {}, e.what()};
    } catch (const std::exception& e) {
        return calibdata::StoredCalibrationProblem{{}, {}, e.what()};
    }
    const plat::IniFile ini = plat::IniFile::load(file);
    if (auto problem = calibdata::CheckStoredCounts(ini)) return problem;
    // A file of this program holds its setup values; they are tried as the restore reads them.
    if (HoldsReviewSetupKeys(file)) {
        try {
            auto scratch = std::make_unique<calibdata::CalibState>();
            ReadReviewSetupKeys(*scratch, file);
        } catch (const std::exception& e) {
            return calibdata::StoredCalibrationProblem{{}, {}, e.what()};
        }
    }
    return std::nullopt;
}

bool StoredCalibrationReadable(const std::string& fileName) { return !ProbeStoredCalibration(fileName); }

plat::MessageBoxRequest StoredCalibrationRefusal(calibdata::CalibState& state, const fs::path& file,
                                                 const calibdata::StoredCalibrationProblem& problem) {
    calibdata::GetErrorMessage(state, 204);
    plat::MessageBoxRequest box = calibdata::ErrMsgRequest(state, plat::vbOKOnly + plat::vbExclamation);
    box.text = "The stored calibration cannot be reviewed:" + kCrLf + file.string() + kCrLf + kCrLf;
    if (!problem.key.empty()) box.text += "Key \"" + problem.key + "\" in section [" + problem.section + "]:" + kCrLf;
    box.text += problem.problem + kCrLf + kCrLf + "Only the center configuration has been read; the file is left as it is.";
    return box;
}

plat::MessageBoxRequest NoStoredCalibrationMessage(const fs::path& folder) {
    plat::MessageBoxRequest box;
    box.text = "The folder" + kCrLf + folder.string() + kCrLf + "holds no stored calibration (\"" +
               std::string(kStoredCopyName) + "\", or \"" + std::string(kRecordPrefix) +
               "<date>.ddx\" after its certificate): only its center configuration has been read.";
    box.buttons = plat::vbOKOnly;
    box.icon = plat::vbInformation;
    return box;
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

bool RestoreForReview(calibdata::CalibState& s, calibdata::pages::SetupPage& setup,
                      calibdata::pages::ResultsPage* results, const std::string& fileName, const ReviewLists& lists) {
    // A stored calibration that cannot be restored is refused before anything of it is
    // taken: the page and the values keep what the chosen configuration gave them.
    if (const auto problem = ProbeStoredCalibration(fileName)) {
        plat::MsgBox(StoredCalibrationRefusal(s, fileName, *problem));
        return false;
    }
    try {
        BeginReviewRestore(s);
        setup.ReadCalCenterConfig(fileName);
        ApplyStoredCalibrationVersion(s, fileName);
        setup.ReadFWDConfig(fileName);
        if (!ReviewSetupFollows(s)) return true;
        const std::string comment = ReadReviewSetupKeys(s, fileName);
        setup.SetUnitsOptions(s.EnglishUnits);
        setup.SetCommentText(comment);
        if (results) results->SetCommentText(comment);
        setup.CalCenterOptions();
        setup.optFWDClick();
        const ReviewListEntries entries =
            ReviewListIndices(s, fileName, lists.heightsCount, lists.firstDropsCount, lists.dropsCount);
        setup.SetNumHeightsIndex(entries.heights);
        setup.SetNumDropsIndexForCount(s.NumberDropsPerLoadLevel);
        setup.AllowCalibration();
        setup.ShowCalCenterFrame();
        setup.CalCenterOptions();
        setup.SelectCalCenterOption();
        ApproveReviewSetup(s);
    } catch (const CenterConfigError& e) {
        // What the stored file holds failed on the way: it is the stored calibration's fault.
        if (e.file() != fileName) throw;
        plat::MsgBox(StoredCalibrationRefusal(s, fileName, {{}, {}, e.what()}));
        return false;
    }
    return true;
}

}  // namespace setup
