/*
 * Carries out the file routines on top of two private pieces: a wildcard matcher that ignores
 * ASCII case, and WalkFolder, which visits a folder's entries and throws plat::FileError when the
 * folder cannot be read. FileExists finds the folder without regard to case, then either looks up
 * one plain name or runs the matcher over the listing. ListSubFolders swallows WalkFolder's
 * errors, while ListFiles and ListFilesStartingWith let them through. CleanupEmptyInterimFolders
 * combines all three listings. PathInFolder checks a name before resolving it.
 */
#include "calibdata/FileRoutines.h"

#include "calibdata/CalibState.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace calibdata {

namespace fs = std::filesystem;

namespace {

// Wildcard match without regard to ASCII case: * any run, ? exactly one character.
bool Matches(std::string_view pattern, std::string_view name) {
    // starP remembers the last star seen, and starN is the name position where that star's run
    // currently ends. For "a*c" against "abc": the star sets starP=1 and starN=1, "c" fails on
    // "b", the star takes "b", and "c" then matches "c".
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || plat::equalsNoCase(pattern.substr(p, 1), name.substr(n, 1)))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch after a star, the star swallows one more character and matching
            // resumes just after it.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool MatchesEntryName(std::string_view pattern, std::string_view name) {
    // "CAL.*" fails on "cal" in the first test, since "." finds no character; the second test then
    // tries "CAL" and it matches.
    if (Matches(pattern, name)) return true;
    // "name.*" stands for "name" with any extension or none.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return Matches(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// An empty folder means the current folder, because an iterator over an empty path fails.
fs::path FolderOf(const fs::path& folder) { return folder.empty() ? fs::path(".") : plat::resolvePathNoCase(folder); }

// Walks the entries of a folder; throws plat::FileError when it cannot be read.
template <typename Visit>
void WalkFolder(const fs::path& folder, Visit visit) {
    const fs::path dir = FolderOf(folder);
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) throw plat::FileError(folder, ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw plat::FileError(folder, ec.message());
        visit(*it);
    }
    // An error from the final increment that leaves the loop is caught here rather than at the top
    // of the loop.
    if (ec) throw plat::FileError(folder, ec.message());
}

bool IsDirectory(const fs::directory_entry& e) {
    std::error_code ec;
    // An entry whose type cannot be read counts as no directory.
    return e.is_directory(ec);
}

}  // namespace

bool FileExists(const fs::path& path) {
    try {
        const std::string text = path.string();
        if (text.empty() || text.back() == '/' || text.find('\0') != std::string::npos) return false;
        const std::string name = path.filename().string();
        if (name.empty()) return false;
        const fs::path parent = path.parent_path();
        // Wildcards are taken only in the last part; a pattern in the folder part finds nothing.
        if (HasWildcard(parent.string())) return false;
        if (!HasWildcard(name)) {
            // "." and ".." are tested directly, because no case-free lookup of them by name is
            // made.
            if (name == "." || name == "..") {
                std::error_code ec;
                return fs::exists(path, ec);
            }
            return plat::findNoCase(parent.empty() ? fs::path() : plat::resolvePathNoCase(parent), name).has_value();
        }
        bool found = false;
        std::error_code ec;
        fs::directory_iterator it(FolderOf(parent), ec), end;
        // A listing error ends the search quietly, so the result is false.
        for (; !ec && it != end; it.increment(ec)) {
            if (MatchesEntryName(name, it->path().filename().string())) {
                found = true;
                break;
            }
        }
        return found;
    } catch (const std::exception&) {
        return false;
    }
}

std::string BrowseForFolder(const std::string& title) {
    try {
        auto chosen = plat::seams().folderPicker->pick(title, std::string());
        if (!chosen) return std::string();
        std::string path = *chosen;
        if (auto nul = path.find('\0'); nul != std::string::npos) path.resize(nul);
        // Trailing separators go, but not one right after a drive colon: "D:\data\" becomes
        // "D:\data", while "C:\" stays as it is.
        while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') && path[path.size() - 2] != ':')
            path.pop_back();
        return path;
    } catch (const std::exception&) {
        return std::string();
    }
}

std::string GetFileExtension(std::string_view name) {
    // "cal.v2.ddx" gives "ddx" and "a." gives the empty text.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::string(name);
    return std::string(name.substr(dot + 1));
}

std::vector<std::string> ListSubFolders(const fs::path& folder, std::string_view filter) {
    std::vector<std::string> names;
    try {
        WalkFolder(folder, [&](const fs::directory_entry& e) {
            if (!IsDirectory(e)) return;
            std::string name = e.path().filename().string();
            // find of an empty filter returns 0, so an empty filter keeps every name.
            if (name.find(filter) != std::string::npos) names.push_back(std::move(name));
        });
    } catch (const std::exception&) {
        // A listing that fails partway is dropped whole.
        return {};
    }
    return names;
}

std::vector<std::string> ListFiles(const fs::path& folder, std::string_view filter) {
    std::vector<std::string> names;
    WalkFolder(folder, [&](const fs::directory_entry& e) {
        if (IsDirectory(e)) return;
        std::string name = e.path().filename().string();
        if (name.find(filter) != std::string::npos) names.push_back(std::move(name));
    });
    if (names.empty()) names.emplace_back();
    return names;
}

std::vector<std::string> ListFilesStartingWith(const fs::path& folder, std::string_view prefix) {
    std::vector<std::string> names;
    WalkFolder(folder, [&](const fs::directory_entry& e) {
        if (IsDirectory(e)) return;
        std::string name = e.path().filename().string();
        // A name shorter than the prefix compares unequal; an empty prefix keeps every file.
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(std::move(name));
    });
    return names;
}

void CleanupEmptyInterimFolders(const CalibState& state) {
    // Without a program folder there is nothing of ours to clean (never the working folder).
    if (state.ProgramFolder.empty()) return;
    const std::vector<std::string> folders = ListSubFolders(state.ProgramFolder, "InterimCal");
    for (const std::string& name : folders) {
        try {
            const fs::path full = FolderOf(state.ProgramFolder) / name;
            std::error_code ec;
            // symlink_status does not follow a link, so a link to a folder is not reported as a
            // directory and is skipped.
            const fs::file_status st = fs::symlink_status(full, ec);
            // Gone since the listing, or a link to somewhere else: leave it.
            if (ec || !fs::is_directory(st)) continue;
            const std::vector<std::string> files = ListFiles(full, "");
            // The single empty name is ListFiles' sign that the folder holds no file.
            if (!files.front().empty()) continue;
            bool hasSubfolder = false;
            // An unreadable folder throws here, and the catch below leaves it in place.
            WalkFolder(full, [&](const fs::directory_entry& e) { hasSubfolder = hasSubfolder || IsDirectory(e); });
            if (hasSubfolder) continue;
            // Not forced: a read-only folder stays.
            if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) continue;
            // The error code keeps a failed removal from throwing; the folder simply stays.
            fs::remove(full, ec);
        } catch (const std::exception&) {
            // This folder stays as it is; go on with the next.
        }
    }
}

fs::path PathInFolder(const fs::path& folder, std::string_view name) {
    // Control characters and blank-only names are no names a person means to give.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F;
    });
    const bool bad = name.empty() || name == "." || name == ".." || control ||
                     plat::TrimSpaces(name).empty() ||
                     name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (bad) {
        std::string shown;
        // The message shows control characters below 0x20 as "?" so that the text stays on one
        // line.
        for (char c : name) shown += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
        throw std::invalid_argument("\"" + shown + "\" is not a plain name of an entry in the folder " +
                                    folder.string());
    }
    return plat::resolveNoCase(folder, name);
}

}  // namespace calibdata
