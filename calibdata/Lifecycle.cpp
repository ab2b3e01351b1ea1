#include "calibdata/Lifecycle.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/PageServices.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <string_view>
#include <system_error>
#include <vector>
#include <unistd.h>

namespace calibdata {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCenterConfigName = centercfg::kFileName;
constexpr std::string_view kCenterConfigBackupName = centercfg::kBackupFileName;

fs::path& executableFolderSetting() {
    static fs::path folder;
    return folder;
}

// The name exists in the folder, found without regard to case.
bool ExistsNoCase(const fs::path& folder, std::string_view name) {
    return plat::findNoCase(folder, name).has_value();
}

// Deletes the files of an unsaved calibration's folder, then the folder. Any failure ends
// the clean-up quietly: a folder with subfolders keeps them. A link in place of the folder
// is never followed: the link's target stays untouched.
void RemoveCalibrationFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (ec || st.type() != fs::file_type::directory) return;
    bool anyFile = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status est = it->symlink_status(ec);
        if (ec) return;
        if (est.type() == fs::file_type::directory) continue;
        anyFile = true;
        if (!fs::remove(it->path(), ec) || ec) return;
    }
    if (ec || !anyFile) return;  // no file to delete: the rest is skipped
    fs::remove(folder, ec);      // fails (quietly) while subfolders remain
}

// Removes the calibration in hand's folder (its files; see RemoveCalibrationFolder), then its
// file in the program folder. Names that are not one plain entry touch nothing.
void RemoveCalibrationInHand(const CalibState& state) {
    const fs::path& folder = state.ProgramFolder;
    if (folder.empty() || state.InterimFileName.empty()) return;
    if (!state.InterimBaseName.empty()) {
        try {
            RemoveCalibrationFolder(PathInFolder(folder, state.InterimBaseName));
        } catch (const std::invalid_argument&) {
            // Not one plain name: nothing outside the program folder is touched.
        }
    }
    try {
        const fs::path file = PathInFolder(folder, state.InterimFileName);
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(file, ec);
        if (!ec && st.type() != fs::file_type::directory && st.type() != fs::file_type::not_found)
            fs::remove(file, ec);
    } catch (const std::invalid_argument&) {
    }
}

}  // namespace

namespace lifecycle {

std::string ConverterExecutableName() { return "Velkorn"; }

fs::path ExecutableFolder() {
    fs::path& folder = executableFolderSetting();
    if (folder.empty()) {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) folder = self.parent_path();
    }
    return folder;
}

void SetExecutableFolder(fs::path folder) { executableFolderSetting() = std::move(folder); }

std::string InterimFileNameFor(const std::string& yyyymmdd, int counter, std::string_view prefix) {
    std::string base = std::string(prefix) + yyyymmdd;
    if (counter > 0) base += "-" + std::to_string(counter);
    return base + ".DDX";
}

std::string FirstFreeInterimFileName(const fs::path& programFolder, const std::string& yyyymmdd,
                                     std::string_view prefix) {
    // The folder counts as much as the file: a folder left without its file (a deletion
    // stopped between the two) still holds another run's files, and a calibration that took
    // its name would write into it and remove it with everything in it on leaving.
    for (int counter = 0;; ++counter) {
        const std::string name = InterimFileNameFor(yyyymmdd, counter, prefix);
        const std::string base = name.substr(0, name.size() - 4);
        if (!ExistsNoCase(programFolder, name) && !ExistsNoCase(programFolder, base)) return name;
    }
}

bool IsReviewWorkingName(std::string_view name) {
    return name.size() >= kReviewPrefix.size() && plat::equalsNoCase(name.substr(0, kReviewPrefix.size()), kReviewPrefix);
}

void RemoveReviewWorkingFiles(const fs::path& programFolder) {
    if (programFolder.empty()) return;
    std::error_code ec;
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsReviewWorkingName(name)) continue;
        std::error_code kind;
        const fs::file_type type = it->symlink_status(kind).type();
        if (kind) continue;
        if (type == fs::file_type::directory) folders.push_back(it->path());
        else if (type == fs::file_type::regular && name.size() > 4 &&
                 plat::equalsNoCase(std::string_view(name).substr(name.size() - 4), ".DDX"))
            files.push_back(it->path());
    }
    // The folder first: a file without its folder is still found at the next start.
    for (const fs::path& folder : folders) {
        RemoveCalibrationFolder(folder);
        fs::remove(folder, ec);  // an empty one too; one that keeps a subfolder stays
    }
    for (const fs::path& file : files) fs::remove(file, ec);
}

}  // namespace lifecycle

bool IsUnsavedCalibration(const CalibState& state) {
    return !state.UnsavedInterimFileName.empty() &&
           plat::equalsNoCase(state.UnsavedInterimFileName, state.InterimFileName);
}

std::optional<fs::path> CenterConfigToRead(const CalibState& state, bool continuing) {
    // The copy in the calibration's folder keeps every digit the accelerometer's correction
    // was computed with; the interim file holds the same keys for a calibration whose flip was
    // accepted before its folder existed.
    if (continuing && !state.InterimBaseName.empty()) {
        if (const auto folder = plat::findNoCase(state.ProgramFolder, state.InterimBaseName)) {
            std::error_code ec;
            const auto copy = plat::findNoCase(*folder, kCenterConfigName);
            if (copy && fs::is_regular_file(*copy, ec)) return *copy;
        }
    }
    if (continuing && !state.InterimFileName.empty()) {
        try {
            const fs::path file = PathInFolder(state.ProgramFolder, state.InterimFileName);
            std::error_code ec;
            // The continue reads the interim file once, checks it and takes its center
            // configuration from that text: read again here, before or after, it could be
            // another file than the one checked.
            if (fs::is_regular_file(file, ec)) return std::nullopt;
        } catch (const std::invalid_argument&) {
            // Not one plain name: the program folder's configuration is read.
        }
    }
    return plat::resolveNoCase(state.ProgramFolder, kCenterConfigName);
}

bool CheckPrerequisites(CalibState& state, pages::Pages& pages, bool continuing) {
    for (int k = 1; k <= 4; ++k) state.ErrArgs(k) = std::string();
    state.ErrArgs(5) = 0;

    // In board mode a center configuration is needed: the setup page asks for one.
    if (!state.ReviewMode && !ExistsNoCase(state.ProgramFolder, kCenterConfigName) && pages.setup)
        pages.setup->cmdReadCalCenter_Click();

    if (!ExistsNoCase(lifecycle::ExecutableFolder(), lifecycle::ConverterExecutableName())) {
        state.ErrArgs(2) = lifecycle::ConverterExecutableName();
        state.ErrArgs(5) = state.ErrArgs(5).number() + 1;
    }

    bool missing = false;
    for (int k = 1; k <= 4; ++k) missing = missing || !state.ErrArgs(k).isBlank();
    if (missing) {
        state.ExecutablesFolder = lifecycle::ExecutableFolder();
        ShowNumberedMessage(state, 300, plat::vbOKOnly, plat::vbCritical);
        if (QuitProgram(state, pages)) return false;
        return true;  // the operator keeps the calibration going without the converter
    }

    if (!state.ReviewMode && pages.setup)
        if (const auto file = CenterConfigToRead(state, continuing)) pages.setup->ReadCalCenterConfig(file->string());
    return true;
}

void ReportUnreadableCenterConfig(const std::string& file, const std::string& reason) {
    plat::MessageBoxRequest box;
    box.text = "The center configuration could not be read:" + plat::kCrLf + (file.empty() ? "" : file + plat::kCrLf) + reason;
    box.buttons = plat::vbOKOnly;
    box.icon = plat::vbCritical;
    plat::MsgBox(box);
}

void ReportUnreadableCenterConfig(const std::string& file, const std::exception& error) {
    if (const auto* refused = dynamic_cast<const CenterConfigError*>(&error))
        ReportUnreadableCenterConfig(refused->file(), refused->reason());
    else if (const auto* unread = dynamic_cast<const plat::FileError*>(&error))
        ReportUnreadableCenterConfig(unread->path().string(), unread->description());
    else
        ReportUnreadableCenterConfig(file, error.what());
}

bool StartNewCal(CalibState& state, pages::Pages& pages, bool review) {
    try {
        if (!CheckPrerequisites(state, pages)) return false;
    } catch (const std::exception& e) {
        // A center configuration that cannot be read must not pass for a good one: nothing
        // of the new calibration is begun.
        ReportUnreadableCenterConfig("", e);
        return false;
    }

    // A calibration this run began and never saved is given up for the new one: what was
    // written under its name goes now, as it would at the end of the run, rather than stay
    // behind as a folder no later run may touch.
    if (IsUnsavedCalibration(state) || lifecycle::IsReviewWorkingName(state.InterimFileName)) {
        RemoveCalibrationInHand(state);
        state.UnsavedInterimFileName.clear();
    }

    state.SetupPending = true;
    if (state.InterimOpen) {
        state.LoadCellRefTrials = 0;
        state.RefTrials = 0;
        state.RelTrials = 0;
        state.InterimOpen = false;
    }

    // The first name of today's series with neither a file nor a folder: whatever lies under
    // this name when the program ends was made by this run.
    const std::string name = lifecycle::FirstFreeInterimFileName(
        state.ProgramFolder, plat::Format(plat::Now(), "yyyymmdd"),
        review ? lifecycle::kReviewPrefix : std::string_view("InterimCal"));
    state.InterimFileName = name;
    state.InterimBaseName = name.substr(0, name.size() - 4);
    // Not saved yet: whatever is written under this name until the first save goes when the
    // program ends.
    state.UnsavedInterimFileName = name;

    if (pages.mainMenu) {
        pages.mainMenu->SetMonthlyFrameVisible(false);
        pages.mainMenu->SetAnnualFrameVisible(true);
    }
    // No procedure runs: the setup page, brought to the front, names the section it shows.
    if (pages.header) pages.header->SetProcedureName("");
    if (pages.setup) pages.setup->BringToFront();

    if (!state.SequenceApproved && pages.setup) {
        pages.setup->optCalCenter_Click();
        pages.setup->SelectCalCenterOption();
        pages.setup->SetFWDOptionVisible(false);
        pages.setup->SetGeneralOptionVisible(false);
        pages.setup->SetApproveOrvaneCenterVisible(true);
        pages.setup->SetNumHeightsColour(pages::ColourLightYellow);
    }

    if (pages.mainMenu)
        pages.mainMenu->SetCalAccelerometerColour(AccelDailyCalValid(pages) ? pages::ColourGreen
                                                                            : pages::ColourLightOrange);

    state.CurrentProcedure = ProcedureCode::Setup;
    state.CurrentProcStep = StepCode::SetupNewCalibration;
    if (pages.master) pages.master->SetSetupMenuEnabled(true);
    return true;
}

void OpenInterimCalPrepare(CalibState& state, pages::Pages& pages) {
    bool ending = false;
    try {
        ending = !CheckPrerequisites(state, pages, true);
    } catch (...) {
        // An error while the center configuration is chosen or read does not stop the
        // continuation: the operator can read it again from the setup page.
    }
    if (ending) return;

    if (pages.header) {
        pages.header->SetFWDOwnerName(state.DeviceOwner);
        pages.header->SetFWDName(state.DeviceDesignationName);
    }

    const bool accelValid = AccelDailyCalValid(pages);
    if (pages.mainMenu)
        pages.mainMenu->SetCalAccelerometerColour(accelValid ? pages::ColourGreen : pages::ColourLightOrange);

    if (pages.results && pages.results->LoadCellOptionColour() == pages::ColourGreen &&
        pages.results->RefOptionColour() == pages::ColourGreen) {
        pages.results->SetSummaryOptionColour(pages::ColourGreen);
        // cmdCalAccelerometer was given green just above exactly when the check held.
        if (pages.mainMenu) pages.mainMenu->SetFWDDocColour(accelValid ? pages::ColourGreen : pages::ColourLightCyan);
    }

    if (pages.master) pages.master->SetSetupMenuEnabled(true);

    if (state.FlagUnacceptedTrial) {
        if (pages.fwdData) {
            pages.fwdData->BringToFront();
            pages.fwdData->Start();
        }
    } else if (pages.mainMenu) {
        pages.mainMenu->BringToFront();
        pages.mainMenu->SetMonthlyFrameVisible(false);
        pages.mainMenu->SetAnnualFrameVisible(true);
    }
}

bool QuitProgram(CalibState& state, pages::Pages& pages) {
    const fs::path& folder = state.ProgramFolder;
    std::error_code ec;

    // A review replaced the center configuration: put the operator's own back. One rename over
    // the file replaces it whole, so the folder holds a center configuration at every moment,
    // wherever the program is stopped; a failed rename leaves both files as they were.
    if (state.ReviewMode && !folder.empty()) {
        if (auto backup = plat::findNoCase(folder, kCenterConfigBackupName)) {
            const fs::path current = plat::resolveNoCase(folder, kCenterConfigName);
            std::string failure;
            if (!fs::is_regular_file(fs::symlink_status(*backup, ec))) {
                failure = "it is not a regular file";
            } else if (fs::rename(*backup, current, ec); ec) {
                failure = ec.message();
            }
            if (!failure.empty()) {
                plat::MessageBoxRequest box;
                box.title = plat::appTitle();
                box.text = "The center configuration " + current.string() + " could not be put back from " +
                           backup->string() + ": " + failure + "." + plat::kCrLf + "The configuration of the review stays in its place.";
                box.buttons = plat::vbOKOnly;
                box.icon = plat::vbExclamation;
                plat::MsgBox(box);
                ec.clear();
            }
        }
    }

    // The question follows InterimOpen alone; what is removed on leaving is the calibration
    // in hand when it is not kept: declared done (InterimOpen false), or begun by this run
    // and never saved, whatever the pages wrote under its name meanwhile. A name is only
    // ever given while neither its file nor its folder exists (FirstFreeInterimFileName), so
    // a file or folder under an unsaved name is this run's own, never another run's.
    const bool review = lifecycle::IsReviewWorkingName(state.InterimFileName);
    bool quit = true;
    if (state.InterimOpen && state.ErrMsgNumber != 304 && !state.FieldRelativeMode && !review) {
        plat::MessageBoxRequest req;
        req.title = plat::appTitle();
        req.text = "There is an uncompleted interim calibration." + plat::kCrLf + "Do you really want to quit?";
        req.buttons = plat::vbYesNo;
        req.icon = plat::vbQuestion;
        req.defaultButton = plat::vbDefaultButton1;
        quit = plat::MsgBox(req) == plat::vbYes;
    }

    if (quit && (!state.InterimOpen || IsUnsavedCalibration(state) || review) && !state.InterimFileName.empty() &&
        !folder.empty()) {
        RemoveCalibrationInHand(state);
        state.UnsavedInterimFileName.clear();
    }
    if (quit) lifecycle::RemoveReviewWorkingFiles(folder);

    if (!folder.empty()) CleanupEmptyInterimFolders(state);

    if (!quit) return false;
    if (pages.master) pages.master->EndProgram();
    return true;
}

}  // namespace calibdata
