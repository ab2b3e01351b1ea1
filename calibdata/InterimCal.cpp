// The interim calibration file's names and the restore's order: the setup page reads the
// file's configurations, the interim keys are read into the state, the pages show it; a
// failure is told once and remembered, so that no save writes over the file.
#include "calibdata/InterimCal.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/InterimCalText.h"
#include "calibdata/InterimKeyReader.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/InterimRestorePages.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/StoredCalibration.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace calibdata {

namespace fs = std::filesystem;

std::string interimcal::ValueAsRead(const std::string&, std::string value) { return value; }

namespace {

fs::path pathInProgramFolder(const CalibState& s, const std::string& name, const char* what) {
    if (name.empty()) throw InterimCalError(s.ProgramFolder, interimtext::NothingNamed(what));
    try {
        return PathInFolder(s.ProgramFolder, name);
    } catch (const std::invalid_argument& e) {
        throw InterimCalError(s.ProgramFolder / name, e.what());
    }
}

}  // namespace

InterimCalError::InterimCalError(const fs::path& path, const std::string& problem)
    : std::runtime_error("Interim calibration file " + path.string() + ": " + problem), path_(path),
      problem_(problem) {}

fs::path InterimFilePath(const CalibState& state) {
    return pathInProgramFolder(state, state.InterimFileName, "interim calibration file");
}

fs::path InterimFolderPath(const CalibState& state) {
    return pathInProgramFolder(state, state.InterimBaseName, "interim calibration folder");
}

namespace {

bool unfinished(const plat::IniFile& ini) {
    const std::string calibration(interimcal::kCalibrationSection);
    const std::string center(centercfg::kCenterSection);
    // The center keys the pages write before the first save; without them the file is
    // something else, and its restore tells what is missing.
    if (!ini.hasSection(center)) return false;
    // Keys that every save writes and that nothing writes into the file before the first one.
    const std::string header(centercfg::kHeaderSection);
    const std::pair<const std::string*, const char*> savedOnly[] = {
        {&header, savedkeys::kVersionKey.data()},
        {&calibration, "CurrentProcedure"},
        {&calibration, "CurrentProcStep"},
        {&center, "NumberLoadLevels"},
        {&center, "NumberDropsPerLoadLevel"},
    };
    for (const auto& [section, key] : savedOnly)
        if (ini.hasKey(*section, key)) return false;
    return true;
}

}  // namespace

namespace {

// Tells the operator of a failed restore and remembers the file; forgets an earlier failure
// after a restore that succeeded.
InterimRestoreResult finishRestore(CalibState& state, InterimRestoreResult result) {
    if (result.ok) {
        state.InterimRestoreFailedPath.clear();
        if (state.ErrMsgNumber == 304) state.ErrMsgNumber = 0;
        return result;
    }
    state.InterimRestoreFailedPath = result.file;
    GetErrorMessage(state, 304);
    plat::MessageBoxRequest box = ErrMsgRequest(state, plat::vbOKOnly + plat::vbCritical);
    box.text = InterimRestoreFailureText(result);
    plat::MsgBox(box);
    return result;
}

// The folders the file names, each with its key; a folder the file does not name is none. A
// folder that is not there refuses the file (RestoreStop): the FWD information page, filled
// with it, would tell first that it cannot open it.
using StoredFolders = std::vector<std::pair<const interimkeys::Key*, std::optional<fs::path>>>;
StoredFolders storedFolders(const plat::IniFile& ini) {
    KeyReader reader(ini);
    StoredFolders folders;
    for (const interimkeys::Key& key : interimkeys::Table()) {
        if (key.Fmt != interimkeys::Format::Folder) continue;
        const std::string section(interimkeys::SectionName(key.Sect));
        const std::string name = interimkeys::KeyName(key, 0, 0);
        std::optional<fs::path> folder;
        if (const std::string value = reader.get(section, name); !value.empty())
            folder = reader.toFolder(section, name, value);
        folders.emplace_back(&key, std::move(folder));
    }
    return folders;
}

// A continue takes a saved calibration only. A file that holds none of the keys only a save
// writes (an older program's file, or a save cut short before them) is refused before the
// pages read anything of it, naming the first key the restore would need and not find.
std::optional<RestoreStop> noSavedCalibration(const plat::IniFile& ini) {
    if (IsSavedCalibration(ini)) return std::nullopt;
    const interimkeys::Key* first = nullptr;
    for (const interimkeys::Key& key : interimkeys::Table())
        if (key.ReadAt == interimkeys::Step::Position && key.How == interimkeys::Read::Required &&
            (!first || key.Rank < first->Rank))
            first = &key;
    if (!first) return std::nullopt;
    return RestoreStop{std::string(interimkeys::SectionName(first->Sect)), first->Name,
                       "the key is missing; every save of this program writes it"};
}

// Nothing but blanks and line ends. A file cut after its first lines is no empty file: its
// refusal names the first key it lacks.
bool isEmptyText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// ContinueRefusal of the text parsed once; `folders` receives the folders the file names
// when it may be continued.
std::optional<InterimRestoreResult> refusalOf(std::string_view text, const plat::IniFile& ini, const fs::path& file,
                                              StoredFolders& folders) {
    InterimRestoreResult result;
    result.ok = false;
    result.file = file.string();
    // Nothing of such a file is read: the pages would show a center and an FWD that lead
    // nowhere, and the first key it lacks would hide that it lacks them all.
    if (isEmptyText(text)) {
        result.failure = InterimRestoreResult::Failure::Unfinished;
        result.problem = interimtext::EmptyFile();
        return result;
    }
    if (unfinished(ini)) {
        result.failure = InterimRestoreResult::Failure::Unfinished;
        result.problem = interimtext::UnfinishedCalibration();
        return result;
    }
    // A save is checked whole before the setup page reads anything of it.
    if (const auto problem = CheckStoredCalibrationText(ini))
        return StoppedBy(file, RestoreStop{problem->section, problem->key, problem->problem});
    if (const auto stop = noSavedCalibration(ini)) return StoppedBy(file, *stop);
    try {
        folders = storedFolders(ini);
    } catch (const RestoreStop& stop) {
        return StoppedBy(file, stop);
    }
    return std::nullopt;
}

// The setup page reads the configurations, the state is read whole, then the pages show it.
InterimRestoreResult restoreFromText(CalibState& state, pages::Pages& pages, std::string_view text,
                                     const fs::path& file) {
    InterimRestoreResult result;
    result.file = file.string();
    // The text is parsed once and checked once; everything after, the setup page's readings of
    // the configurations included, takes its keys from what was checked.
    const PDDXSource source = PDDXSource::view(text, file.string());
    const plat::IniFile& ini = source.ini();
    StoredFolders folders;
    if (auto refusal = refusalOf(text, ini, file, folders)) return *refusal;
    try {
        // The folders are taken before any page is filled: the FWD information page shows them
        // from the state, never from the file again (which may no longer be the text that was
        // checked).
        for (auto& [key, folder] : folders)
            interimkeys::SlotRef<std::optional<fs::path>>(key->At(state, 0, 0, 0), *key) = std::move(folder);
        state.SensorAcceptanceFile = file.string();
        state.SensorAcceptanceInFile = HoldsSensorAcceptance(ini);
        ReadStoredConfigurations(state, pages, source);
        const InterimStateReading reading = ReadCheckedInterimState(state, ini, file);
        if (!reading.result) return reading.result;
        ShowRestoredCalibration(state, pages, reading.view);
    } catch (const RestoreStop& stop) {
        return StoppedBy(file, stop);
    }
    return result;
}

}  // namespace

namespace {

// The restore of the file InterimFileName names, from its text as `read` gives it.
template <class Read>
InterimRestoreResult restoreNamedFile(CalibState& state, pages::Pages& pages, Read read) {
    InterimRestoreResult result;
    try {
        const fs::path file = InterimFilePath(state);
        result.file = file.string();
        const std::string text = read(file);
        // The calibration in hand is a saved one from now on, whether its restore succeeds or
        // not: quitting must keep the file, never remove it as it would a calibration that was
        // never saved.
        state.InterimOpen = true;
        return finishRestore(state, restoreFromText(state, pages, text, file));
    } catch (const InterimCalError& e) {
        result.ok = false;
        if (result.file.empty()) result.file = e.path().string();
        result.problem = e.problem();
    } catch (const plat::FileError& e) {
        result.ok = false;
        result.problem = e.description();
    }
    return finishRestore(state, result);
}

}  // namespace

InterimRestoreResult RestoreInterimCal(CalibState& state, pages::Pages& pages) {
    return restoreNamedFile(state, pages, [](const fs::path& file) { return plat::readFileBytes(file); });
}

InterimRestoreResult RestoreInterimCal(CalibState& state, pages::Pages& pages, std::string_view readText) {
    return restoreNamedFile(state, pages, [readText](const fs::path&) { return std::string(readText); });
}

std::optional<InterimRestoreResult> ContinueRefusal(std::string_view text, const fs::path& file) {
    const PDDXSource source = PDDXSource::view(text, file.string());
    StoredFolders folders;
    return refusalOf(text, source.ini(), file, folders);
}

bool HoldsSensorAcceptance(const plat::IniFile& ini) {
    return !ini.get(interimcal::kCalibrationSection, "NewSensorCalibrationCenterDate").empty();
}

void NoteInterimFileText(CalibState& state, std::string_view text) {
    state.SensorAcceptanceFile = InterimFilePath(state).string();
    state.SensorAcceptanceInFile = HoldsSensorAcceptance(plat::IniFile::view(text));
}

InterimRestoreResult RestoreInterimCalText(CalibState& state, pages::Pages& pages, std::string_view text,
                                           const std::filesystem::path& file) {
    return finishRestore(state, restoreFromText(state, pages, text, file));
}

}  // namespace calibdata
