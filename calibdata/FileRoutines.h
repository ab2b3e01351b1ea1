#pragma once
// Small file and folder routines that pages of every subsystem call: existence tests with
// wildcards, the folder picker, a file name's extension, listings of a folder, and the
// clean-up of interim calibration folders left empty.
//
// Listings return names without their folder, in the order the file system lists the
// folder's entries. Their name tests compare character by character ("InterimCal" does
// not match "interimcal"); the folders themselves, and the names FileExists looks for,
// are found without regard to case, as the program writes some names in several spellings.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace calibdata {

struct CalibState;

// True when an entry (file or folder) matches `path`, whose last part may hold the
// wildcards * (any run of characters) and ? (one character); "name.*" also matches
// "name" without an extension. Names compare without regard to case. Never fails: an
// empty path, a path ending in a separator or a folder that cannot be read gives false.
bool FileExists(const std::filesystem::path& path);

// Asks the operator for a folder through the folder picker, `title` above the tree.
// The chosen folder's full path (without a trailing separator), or the empty text when
// the operator cancels or anything fails.
std::string BrowseForFolder(const std::string& title);

// The text after the last "."; the whole text when it holds none.
std::string GetFileExtension(std::string_view name);

// Names of the subfolders of `folder` whose name contains `filter` (an empty filter keeps
// every name). Any failure gives an empty list.
std::vector<std::string> ListSubFolders(const std::filesystem::path& folder, std::string_view filter);

// Names of the files of `folder` whose name contains `filter`. When none is kept the list
// holds one empty name (callers test the first entry against the empty text).
// A folder that cannot be read throws plat::FileError.
std::vector<std::string> ListFiles(const std::filesystem::path& folder, std::string_view filter);

// Names of the files of `folder` that begin with `prefix`; no entries when none does.
// A folder that cannot be read throws plat::FileError.
std::vector<std::string> ListFilesStartingWith(const std::filesystem::path& folder, std::string_view prefix);

// Removes the subfolders of the program folder whose names contain "InterimCal" and
// that hold neither a file nor a subfolder. A read-only folder, a link, and a folder that
// cannot be read or deleted stay where they are; the others are still looked at.
void CleanupEmptyInterimFolders(const CalibState& state);

// The entry `name` of `folder` (an existing entry found without regard to case, else
// folder / name) for a name that comes from outside (typed, or read from a file). The
// name must be one plain entry name: empty, blanks only, ".", "..", or a name holding a
// separator ("/" or "\"), a NUL or another control character throws std::invalid_argument
// naming the folder and the name, so the result never leaves `folder`.
std::filesystem::path PathInFolder(const std::filesystem::path& folder, std::string_view name);

}  // namespace calibdata
