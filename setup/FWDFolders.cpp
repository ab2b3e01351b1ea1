/*
 * Keeps the FWD information page's folder tree. It finds or makes the calibration root below the
 * program folder, judges a chosen folder's level from the names of the folders above it, and makes
 * new owner and FWD folders once the typed name passes the check. Taking a folder writes the owner
 * and unit folders into CalibState and into the interim copy through WriteInterimKey, and sets
 * InterimOpen. MakeFWDFolder reads the owner folder that TakeOwnerFolder, TakeFWDFolder or a
 * created MakeOwnerFolder left in the state, so one of these must come first. Failures come back
 * as a NewFolder carrying a message and a title.
 */
#include "setup/FWDFolders.h"

#include "calibdata/CalibState.h"
#include "calibdata/FileRoutines.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"
#include "setup/FWDInfo.h"

#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace setup {

namespace {

// The path without a trailing separator and without "." or ".." steps.
fs::path clean(const fs::path& p) {
    fs::path n = p.lexically_normal();
    // lexically_normal keeps a trailing separator as an empty last step, so "C:/Cal/Owner/"
    // becomes "C:/Cal/Owner" here; the root, whose filename is also empty, is left as it is.
    if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
    return n;
}

// The folder above, or nullopt at the root.
std::optional<fs::path> above(const fs::path& p) {
    // Callers pass cleaned paths. A root, or a single relative name whose parent is empty, has
    // nothing above it.
    if (!p.has_filename() || p == p.root_path()) return std::nullopt;
    const fs::path parent = p.parent_path();
    if (parent == p || parent.empty()) return std::nullopt;
    return parent;
}

std::string nameOf(const std::optional<fs::path>& p) { return p ? p->filename().string() : std::string(); }

void writeKey(const calibdata::CalibState& s, std::string_view section, std::string_view key,
              const std::string& value) {
    setup::WriteInterimKey(s, section, key, value);
}

}  // namespace

fs::path CalibrationRoot(const calibdata::CalibState& state) {
    return plat::resolveNoCase(state.ProgramFolder, kRootName);
}

fs::path EnsureCalibrationRoot(const calibdata::CalibState& state) {
    const fs::path root = CalibrationRoot(state);
    std::error_code ec;
    if (fs::is_directory(root, ec)) return root;
    fs::create_directories(root, ec);
    if (ec || !fs::is_directory(root)) throw plat::FileError(root, ec ? ec.message() : "it is not a folder");
    return root;
}

// For "/data/Calibrations/Acme/U1" this gives "Acme", "Calibrations" and "data". Each step stops
// at the root, so any name beyond it stays empty.
NamesAround NamesAroundFolder(const fs::path& folder) {
    const fs::path f = clean(folder);
    const auto p = above(f);
    const auto g = p ? above(*p) : std::nullopt;
    const auto gg = g ? above(*g) : std::nullopt;
    return {nameOf(p), nameOf(g), nameOf(gg)};
}

Level LevelOf(const fs::path& folder) {
    const NamesAround n = NamesAroundFolder(folder);
    // Both are empty only for the root or a folder directly below it, because the root's filename
    // is empty and nothing lies above the root.
    if (n.parent.empty() && n.grandparent.empty()) return Level::Improper;
    // Owner is tested before FWD, so a folder that fits both patterns counts as an owner.
    if (n.grandparent == "Skellmar" || n.parent == kRootName) return Level::Owner;
    if (n.greatGrandparent == "Skellmar" || n.grandparent == kRootName) return Level::FWD;
    return Level::Other;
}

std::string BaseName(const std::string& path) {
    std::string name = clean(fs::path(path)).filename().string();
    const std::size_t dot = name.rfind('.');
    // dot > 0 keeps a name that only starts with a dot, such as ".cfg", whole; "a.b.txt" loses
    // only ".txt".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

FolderNames TakeOwnerFolder(calibdata::CalibState& s, const fs::path& folder) {
    const fs::path f = clean(folder);
    // Only the owner folder is replaced here; a unit or date folder already in the state stays as
    // it was.
    s.DeviceOwnerFolder = f;
    s.DeviceOwner = f.filename().string();
    writeKey(s, "Device Information", "DeviceOwner", s.DeviceOwner);
    writeKey(s, "Device Calibration", "DeviceOwnerFolder", f.string());
    s.InterimOpen = true;
    return {s.DeviceOwner, std::nullopt};
}

FolderNames TakeFWDFolder(calibdata::CalibState& s, const fs::path& folder) {
    const fs::path f = clean(folder);
    s.DeviceOwnerSNFolder = f;
    // The owner comes from the unit folder's parent, so ".../Calibrations/Acme/U1" takes the owner
    // "Acme" and returns the unit "U1".
    s.DeviceOwnerFolder = f.parent_path();
    s.DeviceOwner = f.parent_path().filename().string();
    writeKey(s, "Device Information", "DeviceOwner", s.DeviceOwner);
    writeKey(s, "Device Calibration", "DeviceOwnerFolder", s.DeviceOwnerFolder->string());
    writeKey(s, "Device Calibration", "DeviceOwnerSNFolder", f.string());
    // While no date folder is set, its key is neither written nor cleared.
    if (s.DeviceOwnerSNDateFolder)
        writeKey(s, "Device Calibration", "DeviceOwnerSNDateFolder", s.DeviceOwnerSNDateFolder->string());
    s.InterimOpen = true;
    return {s.DeviceOwner, f.filename().string()};
}

std::optional<std::string> FolderNameProblem(std::string_view name) {
    const std::string t = std::string(plat::TrimSpaces(name));
    try {
        // The trimmed name is tried as a step below "/". Only std::invalid_argument counts as a
        // refusal; any other exception from the check reaches the caller.
        calibdata::PathInFolder(fs::path("/"), t);
        return std::nullopt;
    } catch (const std::invalid_argument&) {
        return t + " is not a valid folder name.";
    }
}

namespace {

// Creates `folder` (its parent exists); a refusal of the file system is told like a
// refused name, with its cause.
NewFolder create(const fs::path& folder, const std::string& name, const std::string& title) {
    std::error_code ec;
    // create_directory gives false without an error when the folder is already there, so that case
    // is refused too, with "it could not be made".
    if (!fs::create_directory(folder, ec) || ec)
        return {Made::Refused, {}, name + " is not a valid folder name." + plat::kCrLf + (ec ? ec.message() : "it could not be made"),
                title};
    return {Made::Created, folder, {}, {}};
}

}  // namespace

NewFolder MakeOwnerFolder(calibdata::CalibState& s, const std::optional<std::string>& typed) {
    const std::string title = "New FWD Owner";
    const std::string name = std::string(plat::TrimSpaces(typed.value_or("")));
    // An empty or cancelled name also clears the owner name.
    if (name.empty()) {
        s.DeviceOwner.clear();
        return {Made::NoName, {}, "No owner name was supplied.  Please try again.", title};
    }
    // A refused name is the input box's own complaint, under its title.
    const std::string boxTitle = "FWD Owner";
    if (auto problem = FolderNameProblem(name)) return {Made::Refused, {}, *problem, boxTitle};
    // The owner name is set before the root is checked, so it stays set when the root cannot be
    // made or the name already exists.
    s.DeviceOwner = name;
    fs::path root;
    try {
        root = EnsureCalibrationRoot(s);
    } catch (const plat::FileError& e) {
        return {Made::Refused, {}, name + " is not a valid folder name." + plat::kCrLf + e.what(), boxTitle};
    }
    if (plat::findNoCase(root, name))
        return {Made::Exists, {}, "Owner already exists.  Select exisitng owner or type in a new name.", title};
    NewFolder made = create(root / name, name, boxTitle);
    // Only a created folder becomes the owner folder. The interim copy and InterimOpen are not
    // touched here.
    if (made.made == Made::Created) s.DeviceOwnerFolder = made.folder;
    return made;
}

std::optional<NewFolder> NeedsOwner(const calibdata::CalibState& s) {
    std::error_code ec;
    // The error_code overload makes a missing or unreadable folder count as no owner instead of
    // throwing.
    if (s.DeviceOwner.empty() || !s.DeviceOwnerFolder || !fs::is_directory(*s.DeviceOwnerFolder, ec))
        return NewFolder{Made::NoOwner, {}, "Please select or create an owner before creating an FWD folder.", "New FWD"};
    return std::nullopt;
}

NewFolder MakeFWDFolder(const calibdata::CalibState& s, const std::optional<std::string>& typed) {
    // The owner check runs before the name is looked at, so a missing owner is told even when no
    // name was typed.
    if (auto no = NeedsOwner(s)) return *no;
    const std::string name = std::string(plat::TrimSpaces(typed.value_or("")));
    if (name.empty()) return {Made::NoName, {}, "No FWD name was supplied.  Please try again.", "New FWD Name"};
    if (auto problem = FolderNameProblem(name)) return {Made::Refused, {}, *problem, "FWD Name"};
    if (plat::findNoCase(*s.DeviceOwnerFolder, name))
        return {Made::Exists, {}, "FWD Name already exists.  Select exisitng FWD or type in a new name.", "New FWD"};
    // The new folder is only returned; no state changes here.
    return create(*s.DeviceOwnerFolder / name, name, "FWD Name");
}

bool IsFWDLevel(const fs::path& folder) {
    const NamesAround n = NamesAroundFolder(folder);
    // This is the FWD test of LevelOf without its owner-first order and without the improper
    // check.
    return n.grandparent == kRootName || n.greatGrandparent == "Skellmar";
}

plat::InputBoxRequest NewOwnerQuestion() { return {"Input name of new FWD owner", "FWD Owner", ""}; }

plat::InputBoxRequest NewFWDQuestion(std::string_view model, std::string_view serial) {
    // A model of "8000" and a serial of "123" offer "8000-123".
    return {"Input new FWD name", "FWD Name", std::string(model) + "-" + std::string(serial)};
}

std::string FWDChoiceQuestion(const fs::path& folder) {
    const fs::path f = clean(folder);
    // The owner shown is the parent folder's name, the same name TakeFWDFolder takes.
    return "You have selected the following:" + plat::kCrLf + "Owner: " + f.parent_path().filename().string() +
           plat::kCrLf + "FWD: " + f.filename().string();
}

NewFWDPrompt NewFWDFolderPrompt(const fs::path& folder) {
    // Only at the FWD level does OK take the folder; elsewhere the single OK only dismisses the
    // notice.
    if (IsFWDLevel(folder)) return {FWDChoiceQuestion(folder), plat::vbOKCancel + plat::vbQuestion, true};
    return {std::string(kNotFWDLevel), plat::vbOKOnly, false};
}

}  // namespace setup
