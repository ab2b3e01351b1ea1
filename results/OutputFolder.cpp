/*
 * Builds a calibration's dated output folder and fills it after an acceptance. SaveAcceptedOutput
 * runs the steps in order: PrepareDateFolder checks the unit folder and makes the folder named by
 * DateFolderPath, then SaveInterimCal runs, then the text from ConfigurationFileText is written
 * atomically, then CopyFolderContents copies the interim folder. Each failed step is shown through
 * reportFailure, and the later steps still run where they can. Links in the way are refused or
 * removed rather than followed, and isInside keeps the unit folder under the program's data
 * folder.
 */
#include "results/OutputFolder.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXWriter.h"
#include "calibdata/PageServices.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace results {

namespace {

// Compares the two normalised paths one component at a time, so outer must be a whole-component
// prefix of inner: C:/Data contains C:/Data/Unit7 but not C:/DataX. Any error while normalising
// counts as not inside.
bool isInside(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec) return false;
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // a trailing separator
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

// The message is the heading, then the failing path when the exception carries one, then the
// cause. FileError and InterimCalError give their own path and description; any other exception
// gives only its what() text.
void reportFailure(const std::string& what, const std::exception& e) {
    std::string where, cause = e.what();
    if (const auto* fe = dynamic_cast<const plat::FileError*>(&e)) {
        where = fe->path().string();
        cause = fe->description();
    } else if (const auto* ie = dynamic_cast<const calibdata::InterimCalError*>(&e)) {
        where = ie->path().string();
        cause = ie->problem();
    }
    std::string text = what;
    if (!where.empty()) text += plat::kCrLf + where;
    text += plat::kCrLf + cause +
            plat::kCrLf + plat::kCrLf + "The acceptance stands; the output is written again with the next acceptance or when the "
            "calibration files are produced.";
    plat::MsgBox(text, plat::vbOKOnly + plat::vbExclamation, "");
}

}  // namespace

// In review mode the name gets a Sim prefix, so a review and a real acceptance on the same day
// write to different folders. An unset or empty unit folder throws before any path is built.
fs::path DateFolderPath(const calibdata::CalibState& s, const plat::DateTime& today) {
    if (!s.DeviceOwnerSNFolder || s.DeviceOwnerSNFolder->empty())
        throw plat::FileError({}, "The FWD unit's folder of the calibration is not set.");
    return *s.DeviceOwnerSNFolder / ((s.ReviewMode ? "Sim" : "") + plat::Format(today, "yyyymmdd"));
}

void PrepareDateFolder(calibdata::CalibState& s, const plat::DateTime& today) {
    const fs::path path = DateFolderPath(s, today);
    const fs::path unit = *s.DeviceOwnerSNFolder;
    std::error_code ec;
    // symlink_status looks at the unit folder itself, not at a link's target, so a link is caught
    // before is_directory. A missing folder gives a not-found status and is reported as not
    // existing.
    const fs::file_status unitStatus = fs::symlink_status(unit, ec);
    if (fs::is_symlink(unitStatus)) throw plat::FileError(unit, "The FWD unit's folder is a link; it is not followed.");
    if (!fs::is_directory(unitStatus)) throw plat::FileError(unit, "The FWD unit's folder does not exist.");
    if (!s.ProgramFolder.empty() && !isInside(unit, s.ProgramFolder))
        throw plat::FileError(unit, "The FWD unit's folder is not inside the program's data folder " +
                                        s.ProgramFolder.string() + ".");
    const fs::file_status st = fs::symlink_status(path, ec);
    if (fs::is_symlink(st)) throw plat::FileError(path, "A link stands in the place of the date folder; it is not followed.");
    if (fs::exists(st) && !fs::is_directory(st))
        throw plat::FileError(path, "Something other than a folder stands in the place of the date folder.");
    if (!fs::exists(st)) {
        fs::create_directory(path, ec);
        if (ec) throw plat::FileError(path, ec.message());
    }
    // Set only after every check and the creation have passed, so a throw leaves the earlier date
    // folder in the state.
    s.DeviceOwnerSNDateFolder = path;
}

void CopyFolderContents(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::file_status toStatus = fs::symlink_status(to, ec);
    if (fs::is_symlink(toStatus)) throw plat::FileError(to, "A link stands in the place of the folder; it is not followed.");
    if (!fs::exists(toStatus)) {
        fs::create_directory(to, ec);
        if (ec) throw plat::FileError(to, ec.message());
    } else if (!fs::is_directory(toStatus)) {
        throw plat::FileError(to, "Not a folder.");
    }
    // An error while opening or walking `from` ends the copy at once. Only errors about a single
    // entry are collected.
    fs::directory_iterator it(from, ec), end;
    if (ec) throw plat::FileError(from, ec.message());
    // A file that cannot be replaced (one marked read-only) stays as it is and does not keep
    // the others from their copy; the first failure is passed on once the rest is copied.
    std::optional<plat::FileError> firstFailure;
    for (; it != end; it.increment(ec)) {
        if (ec) throw plat::FileError(from, ec.message());
        const fs::path source = it->path();
        // A write's temporary (in progress, or left by a killed writer) is not part of the
        // folder's contents, nor is a trial file's copy or conversion made aside by a Browse
        // whose trial was not taken.
        if (plat::isTemporaryName(source.filename().string()) || calibdata::IsAsideName(source.filename().string()))
            continue;
        try {
            const fs::file_status st = fs::symlink_status(source, ec);
            if (ec) throw plat::FileError(source, ec.message());
            const fs::path target = to / source.filename();
            if (fs::is_directory(st)) {
                // A subfolder is copied by recursion. Its own first failure comes back here as a
                // FileError and counts as this entry's failure.
                CopyFolderContents(source, target);
            } else if (fs::is_regular_file(st)) {
                // A link in the target's place would carry the copy elsewhere: it goes first.
                if (fs::is_symlink(fs::symlink_status(target, ec))) {
                    fs::remove(target, ec);
                    if (ec) throw plat::FileError(target, ec.message());
                }
                plat::copyFileAtomic(source, target);
            }
            // Links, pipes, devices and sockets are not copied.
        } catch (const plat::FileError& e) {
            // Which failure counts as first depends on the directory's iteration order, which the
            // filesystem decides.
            if (!firstFailure) firstFailure = e;
        }
    }
    // Catches a failed increment that also ended the walk, which the check at the top of the loop
    // would not see.
    if (ec) throw plat::FileError(from, ec.message());
    if (firstFailure) throw *firstFailure;
}

// For a target of folder/DARAveibration.ddx, the file's FileName key names that same path, so the
// file records where it lives.
std::string ConfigurationFileText(const calibdata::PDDXFile& fwdWarmUp, const fs::path& target) {
    plat::IniFile ini = plat::IniFile::adopt(PDDXText(fwdWarmUp));
    calibdata::ApplyKeyWrites(ini, {{"Operations Information", "FileName", target.string()}});
    return ini.text();
}

bool SaveAcceptedOutput(calibdata::CalibState& s, calibdata::pages::Pages& p) {
    const plat::DateTime today = plat::seams().clock->now();
    bool folderReady = false;
    try {
        PrepareDateFolder(s, today);
        folderReady = true;
    } catch (const std::exception& e) {
        reportFailure("The output folder of the calibration could not be made:", e);
    }
    bool ok = folderReady;
    // SaveInterimCal runs even when the folder could not be made. The two steps after it need the
    // folder and are skipped, with ok already false.
    try {
        SaveInterimCal(s, p);
    } catch (const std::exception& e) {
        reportFailure("The interim calibration could not be saved:", e);
        ok = false;
    }
    if (!folderReady) return false;
    const fs::path folder = *s.DeviceOwnerSNDateFolder;
    const fs::path target = folder / kConfigurationFileName;
    try {
        // Without a setup page there is no warm-up data set to write, and this is reported like
        // any other failure of this step.
        if (!p.setup) throw plat::FileError(target, "The setup page is not there to give the FWD's configuration.");
        // These calls have no error code, so a failure throws filesystem_error, which the catch
        // below reports like the other failures.
        if (fs::is_symlink(fs::symlink_status(target))) fs::remove(target);
        plat::writeFileAtomic(target, ConfigurationFileText(p.setup->pdxFWDWarmUp(), target));
    } catch (const std::exception& e) {
        reportFailure("The FWD's configuration could not be written to the output folder:", e);
        ok = false;
    }
    try {
        CopyFolderContents(InterimFolderPath(s), folder);
    } catch (const std::exception& e) {
        reportFailure("The interim folder could not be copied to the output folder:", e);
        ok = false;
    }
    return ok;
}

}  // namespace results
