#include "setup/ReviewRestore.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/PageServices.h"
#include "calibdata/SavedKeys.h"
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

// The date of a calibration record's name ("DARAveibrationRecord 05-Mar-2005.ddx"), by the
// rule of every date key: nullopt for any other name, a name holding a clock time or a day no
// calendar has among them (never a record of 30-Dec-1899).
std::optional<plat::DateTime> recordDate(const std::string& name) {
    if (name.size() <= kRecordPrefix.size() + kRecordSuffix.size()) return std::nullopt;
    if (!plat::equalsNoCase(std::string_view(name).substr(0, kRecordPrefix.size()), kRecordPrefix)) return std::nullopt;
    if (!plat::equalsNoCase(std::string_view(name).substr(name.size() - kRecordSuffix.size()), kRecordSuffix))
        return std::nullopt;
    const std::string date = name.substr(kRecordPrefix.size(), name.size() - kRecordPrefix.size() - kRecordSuffix.size());
    plat::DateTime d{};
    if (calibdata::savedkeys::ToDate(date, d) != calibdata::savedkeys::Fault::None) return std::nullopt;
    return d;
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

namespace {

// The stored file's bytes and their one parse; a file that cannot be read is the problem.
struct StoredText {
    std::string bytes;
    std::optional<calibdata::PDDXSource> source;
    std::optional<calibdata::StoredCalibrationProblem> problem;
};

void readStored(const fs::path& file, StoredText& stored) {
    try {
        stored.bytes = plat::readFileBytes(file);
        stored.source = calibdata::PDDXSource::view(stored.bytes, file.string());
    } catch (const std::exception& e) {
        stored.problem = calibdata::StoredCalibrationProblem{{}, {}, e.what()};
    }
}

}  // namespace

std::optional<calibdata::StoredCalibrationProblem> ProbeStoredCalibration(const fs::path& file) {
    StoredText stored;
    readStored(file, stored);
    if (stored.problem) return stored.problem;
    return ProbeStoredCalibration(*stored.source);
}

std::optional<calibdata::StoredCalibrationProblem> ProbeStoredCalibration(const calibdata::PDDXSource& stored) {
    const plat::IniFile& ini = stored.ini();
    // A save is checked whole, key by key, before anything else; a key given twice with two
    // values refuses any stored file.
    try {
        if (auto problem = calibdata::CheckStoredCalibrationText(ini)) return problem;
    } catch (const std::exception& e) {
        return calibdata::StoredCalibrationProblem{{}, {}, e.what()};
    }
    // Random bytes, no center section or center values that are no numbers are refused.
    try {
        ProbeCenterConfig(stored, true);
    } catch (const CenterConfigError& e) {
        return calibdata::StoredCalibrationProblem{{}, {}, e.what()};
    } catch (const std::exception& e) {
        return calibdata::StoredCalibrationProblem{{}, {}, e.what()};
    }
    if (auto problem = calibdata::CheckStoredCounts(ini)) return problem;
    // A file of this program holds its setup values; they are tried as the restore reads them.
    if (HoldsReviewSetupKeys(ini)) {
        try {
            auto scratch = std::make_unique<calibdata::CalibState>();
            ReadReviewSetupKeys(*scratch, ini, stored.path());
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
    // The stored file is read once and checked once; every step after takes its values from
    // what was checked, never from the file again. A stored calibration that cannot be
    // restored is refused before anything of it is taken: the page and the values keep what
    // the chosen configuration gave them.
    StoredText stored;
    readStored(fileName, stored);
    if (!stored.problem) stored.problem = ProbeStoredCalibration(*stored.source);
    if (stored.problem) {
        plat::MsgBox(StoredCalibrationRefusal(s, fileName, *stored.problem));
        return false;
    }
    const calibdata::PDDXSource& checked = *stored.source;
    try {
        BeginReviewRestore(s);
        setup.TakeCalCenterConfig(checked);
        ApplyStoredCalibrationVersion(s, checked.ini());
        setup.TakeFWDConfig(checked);
        if (!ReviewSetupFollows(s)) return true;
        const std::string comment = ReadReviewSetupKeys(s, checked.ini(), fileName);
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
