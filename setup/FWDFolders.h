#pragma once
// The calibration folder tree of the FWD information page: the calibration root in the
// program's data folder, one folder per owner below it, one per FWD (unit) below its owner
// and one per calibration date below the unit (made by the results page).
//
// The folder choice decides a chosen folder's level by the names above it (its parent P,
// P's parent G and G's parent): an owner folder lies in "Calibrations" (or two levels below
// "Skellmar"), an FWD folder one level deeper. The file system's root and the folders
// directly below it are improper: no owner or FWD is ever taken from there.
//
// Names typed for a new owner or FWD become folder names only when they are one plain
// name: a name that would leave the calibration tree is refused, never created.
#include "platform/Seams.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calibdata { struct CalibState; }

namespace setup {

inline constexpr std::string_view kRootName = "Calibrations";

// ProgramFolder / "Calibrations" (an existing folder of that name in another case is it).
std::filesystem::path CalibrationRoot(const calibdata::CalibState& state);
// The root, created with whatever is missing above it. Throws plat::FileError naming the
// folder and the cause when it cannot be made.
std::filesystem::path EnsureCalibrationRoot(const calibdata::CalibState& state);

// The names of a folder's parent, grandparent and great-grandparent; empty above the root.
struct NamesAround {
    std::string parent, grandparent, greatGrandparent;
};
NamesAround NamesAroundFolder(const std::filesystem::path& folder);

enum class Level { Improper, Owner, FWD, Other };
Level LevelOf(const std::filesystem::path& folder);

// The last component of a path without a final ".xyz" (the classic base name).
std::string BaseName(const std::string& path);

// The names the owner and unit folder boxes show after a folder is taken (the unit's is
// the file system's name of its folder; it is also the FWD name of the page headers).
struct FolderNames {
    std::string owner;
    std::optional<std::string> unit;  // only when an FWD folder was taken
};
// What choosing an owner-level folder sets: the owner folder and name, the keys DeviceOwner
// and DeviceOwnerFolder in the interim copy of the center configuration, InterimOpen.
FolderNames TakeOwnerFolder(calibdata::CalibState& state, const std::filesystem::path& folder);
// What choosing an FWD-level folder sets: the unit folder, its parent as the owner folder,
// the owner's name, the keys DeviceOwner, DeviceOwnerFolder, DeviceOwnerSNFolder and, while
// a date folder is set, DeviceOwnerSNDateFolder; InterimOpen.
FolderNames TakeFWDFolder(calibdata::CalibState& state, const std::filesystem::path& folder);

// Why a typed name cannot be a folder of the tree: "<name> is not a valid folder name.",
// or nullopt for a plain name. Names are taken without blanks at either end.
std::optional<std::string> FolderNameProblem(std::string_view name);

enum class Made { Created, NoName, NoOwner, Exists, Refused };
struct NewFolder {
    Made made = Made::Refused;
    std::filesystem::path folder;  // Created: the new folder
    std::string message;           // otherwise: what to tell the operator
    std::string title;             // the message box's title
};

// New Owner: a folder for the typed name (nullopt = cancelled) in the calibration root.
// Created sets the owner folder; nothing else changes the folder variables.
NewFolder MakeOwnerFolder(calibdata::CalibState& state, const std::optional<std::string>& typed);
// New FWD: a folder for the typed name in the owner's folder. Without an owner (none named,
// or its folder not set) nothing is asked for: call NeedsOwner first.
std::optional<NewFolder> NeedsOwner(const calibdata::CalibState& state);
NewFolder MakeFWDFolder(const calibdata::CalibState& state, const std::optional<std::string>& typed);
// A new FWD folder lies at the FWD level of the tree.
bool IsFWDLevel(const std::filesystem::path& folder);

// The names New Owner and New FWD ask for; a new FWD is offered "<model>-<serial>" of the
// page's boxes.
plat::InputBoxRequest NewOwnerQuestion();
plat::InputBoxRequest NewFWDQuestion(std::string_view model, std::string_view serial);

// The confirmation asked after a new FWD folder is made.
std::string FWDChoiceQuestion(const std::filesystem::path& folder);
// What is asked after a new FWD folder is made: at the FWD level whether to take it (OK takes
// it, Cancel leaves it unchosen); elsewhere only that no FWD level folder was chosen.
struct NewFWDPrompt {
    std::string text;
    int buttons = 0;
    bool okTakesFolder = false;
};
NewFWDPrompt NewFWDFolderPrompt(const std::filesystem::path& folder);
inline constexpr std::string_view kNotFWDLevel =
    "You have not selected an FWD level directory. Please select an FWD or add a new one";
inline constexpr std::string_view kImproperDirectory =
    "You have selected an improper directory!\r\nPlease select or add an Owner and then\r\n select or add an FWD.\r\n";

}  // namespace setup
