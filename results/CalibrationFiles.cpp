#include "results/CalibrationFiles.h"
#include "results/OutputFolder.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXWriter.h"
#include "calibdata/SharedRoutines.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "results/ViewModel.h"

#include <system_error>

namespace fs = std::filesystem;

namespace results {

namespace {


void reportFileFailure(const std::string& what, const std::string& path, const std::string& cause) {
    plat::MsgBox(what + kCrLf + path + kCrLf + cause, plat::vbOKOnly + plat::vbExclamation);
}

// An existing file of the name in another case is the same file.
fs::path fileIn(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    return fs::is_directory(folder, ec) ? plat::resolveNoCase(folder, name) : folder / name;
}

// Writes the result to a path, reporting a failure as every PDDX write does.
bool writeResult(const calibdata::PDDXFile& pddx, const fs::path& path) {
    try {
        WriteResultFile(pddx, path);
        return true;
    } catch (const plat::FileError& e) {
        reportFileFailure("Unable to create PDDX file:", path.string(), e.description());
        return false;
    }
}

// Asks where a copy of the result goes and writes it there; the chosen path, or nothing
// when the dialog was cancelled or the write failed.
std::optional<fs::path> saveCopy(const calibdata::PDDXFile& pddx, plat::FileDialogRequest request) {
    request.overwritePrompt = true;
    const std::optional<std::string> chosen = plat::seams().fileDialog->save(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    const fs::path path(*chosen);
    if (!writeResult(pddx, path)) return std::nullopt;
    return path;
}

}  // namespace

std::string OutputFileName(const plat::DateTime& today) {
    return "DARAveibrationOutput " + plat::Format(today, "dd-mmm-yyyy") + ".ddx";
}

std::string RecordFileName(const plat::DateTime& today) {
    return "DARAveibrationRecord " + plat::Format(today, "dd-mmm-yyyy") + ".ddx";
}

void WriteResultFile(const calibdata::PDDXFile& pddx, const fs::path& path) {
    plat::IniFile ini = plat::IniFile::adopt(PDDXText(pddx));
    calibdata::ApplyKeyWrites(ini,
                              {{std::string(calibdata::centercfg::kOperationsSection), "FileName", path.string()}});
    plat::writeFileAtomic(path, ini.text());
}

void ProduceCalibrationFiles(calibdata::CalibState& state, calibdata::pages::Pages& pages,
                             const std::function<void(bool)>& busy) {
    calibdata::pages::SetupPage* setup = pages.setup;
    if (setup == nullptr) return;
    // 1. The FWD's configuration first: without it nothing of the production is written.
    if (const std::optional<std::string> failure = setup->UpdateWarmUp()) {
        plat::MsgBox(*failure, plat::vbOKOnly + plat::vbExclamation);
        return;
    }
    const plat::DateTime today = plat::Now();
    const fs::path interim = state.ProgramFolder / state.InterimBaseName;
    std::error_code ec;
    fs::create_directories(interim, ec);

    // 2. The center configuration, replaced in one write.
    // Whether every file of the production was written: only then is the certification
    // complete. A cancelled save dialog leaves its copy unwritten too.
    bool everyFile = true;
    const fs::path config = fileIn(interim, calibdata::centercfg::kFileName);
    try {
        RewriteCenterConfig(state, config);
    } catch (const plat::FileError& e) {
        reportFileFailure("Unable to write the center configuration:", config.string(), e.description());
        everyFile = false;
    }

    // 3. The calibration result in the interim folder.
    const fs::path result = fileIn(interim, kResultFileName);
    bool resultMade = false;
    try {
        setup->SaveOrvaneDDX(result.string());
        resultMade = true;
    } catch (const plat::FileError& e) {
        reportFileFailure("Unable to create PDDX file:", result.string(), e.description());
    }
    calibdata::PDDXFile& pdx = setup->pdxOrvaneDDX();
    if (!resultMade || !writeResult(pdx, result)) everyFile = false;

    // 4. Today's output folder.
    std::optional<fs::path> dateFolder;
    try {
        PrepareDateFolder(state, today);
        dateFolder = fs::path(*state.DeviceOwnerSNDateFolder);
    } catch (const plat::FileError& e) {
        reportFileFailure("Unable to make the calibration's output folder:", e.path().string(), e.description());
        everyFile = false;
    }

    // 5, 6. The copy for the center, printed when reports are printed.
    plat::FileDialogRequest center;
    center.title = "Save FWD Configuration PDDX File for Cal Center";
    center.fileName = dateFolder ? (*dateFolder / OutputFileName(today)).string() : OutputFileName(today);
    if (dateFolder) center.initialDir = dateFolder->string();
    const std::optional<fs::path> centerCopy = saveCopy(pdx, center);
    if (!centerCopy) everyFile = false;
    if (centerCopy && state.AutoPrint) calibdata::PrintTextFile(centerCopy->string());

    // 7.
    plat::MsgBox("Save the Configuration File (DARAveibration.ddx) to Floppy or Thumb Drive" + kCrLf +
                 "and give to the FWD Operator",
                 plat::vbOKOnly);

    // 8. The copy for the FWD.
    plat::FileDialogRequest fwd;
    fwd.title = "Save FWD Configuration PDDX File for FWD";
    fwd.initialDir = state.LocationOfFWDDataTransfer;
    fwd.fileName = OutputFileName(today);
    if (!saveCopy(pdx, fwd)) everyFile = false;

    if (dateFolder) {
        // 9. The interim folder into the date folder.
        if (busy) busy(true);
        try {
            CopyFolderContents(interim, *dateFolder);
        } catch (const plat::FileError& e) {
            reportFileFailure("Unable to copy into the calibration's output folder:", e.path().string(), e.description());
            everyFile = false;
        }
        if (busy) busy(false);
        // 10. The record: the interim file's copy under the record's name, which an older
        // record keeps until the new one takes its place.
        if (const std::optional<fs::path> copy = plat::findNoCase(*dateFolder, kInterimCopyName)) {
            // A record marked read-only is kept as it is (and so is a copy marked so).
            const fs::path record = *dateFolder / RecordFileName(today);
            try {
                plat::renameFile(*copy, record);
            } catch (const plat::FileError& e) {
                reportFileFailure("Unable to keep the calibration record:", e.path().string(), e.description());
                everyFile = false;
            }
        }
    }

    // 11. The certificate.
    if (pages.report != nullptr) {
        pages.report->BringToFront();
        if (!pages.report->PrintReferenceCalReport()) everyFile = false;
    } else {
        everyFile = false;
    }
    // 12. Complete only with every file in its place; a failed production leaves the flag as
    // it was, and the operator produces the files again once the cause is mended.
    if (everyFile && state.LoadCellCalComplete && state.SensorRelCalComplete) state.CertificationComplete = true;
}

}  // namespace results
