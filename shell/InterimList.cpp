#include "shell/InterimList.h"

#include "calibdata/CalibState.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXReader.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace shell {

namespace {

bool endsWithNoCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && plat::toUpper(s.substr(s.size() - tail.size())) == plat::toUpper(tail);
}

std::string cut(std::string s, std::size_t maxLength) {
    if (s.size() > maxLength) s.resize(maxLength);
    return s;
}

// Removes an entry as it is: a folder (not a link) with everything in it, made writable by
// its owner first so that read-only entries go too; a link as a link. Each single removal is
// announced first. Throws fs::filesystem_error at the first failure to read or remove.
void removeEntry(const fs::path& entry, const fs::file_status& st, const RemovalStep& beforeRemoving) {
    std::error_code ec;
    if (fs::is_directory(st)) {
        // Where it cannot be made writable (another user's folder), its removals below say
        // whether that mattered.
        fs::permissions(entry, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
        ec.clear();
        std::vector<std::pair<fs::path, fs::file_status>> inside;
        for (fs::directory_iterator it(entry, ec), end; !ec && it != end; it.increment(ec))
            inside.emplace_back(it->path(), it->symlink_status(ec));
        if (ec) throw fs::filesystem_error("cannot delete", entry, ec);
        for (const auto& [path, status] : inside) removeEntry(path, status, beforeRemoving);
    }
    if (beforeRemoving) beforeRemoving(entry);
    if (!fs::remove(entry, ec) && ec) throw fs::filesystem_error("cannot delete", entry, ec);
}

// The folder of the interim file `fileName`: its name without the extension, the exact
// spelling first; a spelling in other letter case is taken only when it is not the exact
// folder of another listed file, whose calibration it then is.
std::optional<fs::path> interimFolderOf(const fs::path& programFolder, const std::string& fileName) {
    const std::string base = InterimBaseNameOf(fileName);
    const fs::path found = calibdata::PathInFolder(programFolder, base);
    if (found.filename() == base) return found;  // the exact spelling, or none in any case
    for (const std::string& other : ListInterimFiles(programFolder))
        if (InterimBaseNameOf(other) == found.filename().string()) return std::nullopt;
    return found;
}

// Where the link `link` leads: through links to links, the first entry that is no link (the
// one that is missing, for a link whose target is gone), each relative target taken from the
// folder of the link that names it.
fs::path linkTargetOf(const fs::path& link) {
    fs::path at = link;
    std::error_code ec;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(at, ec)); ++hop) {
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) break;
        at = (next.is_relative() ? at.parent_path() / next : next).lexically_normal();
    }
    return at;
}

}  // namespace

std::vector<std::string> InterimGridHeadings() {
    std::vector<std::string> headings;
    std::string_view rest = kInterimGridFormat;
    while (true) {
        const std::size_t bar = rest.find('|');
        std::string_view part = rest.substr(0, bar);
        if (!part.empty() && (part.front() == '^' || part.front() == '<' || part.front() == '>'))
            part.remove_prefix(1);
        headings.emplace_back(part);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return headings;
}

bool IsInterimFileName(std::string_view name) {
    // The prefix holds no dot, so the two never overlap.
    return plat::equalsNoCase(name.substr(0, kInterimPrefix.size()), kInterimPrefix) &&
           endsWithNoCase(name, kInterimExtension);
}

bool AnyInterimFile(const fs::path& programFolder) { return !ListInterimFiles(programFolder).empty(); }

std::vector<std::string> ListInterimFiles(const fs::path& programFolder) {
    // An empty folder path lists nothing (the system refuses it), never the working folder.
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(programFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (IsInterimFileName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

InterimRow InterimRowOfText(const std::string& fileName, std::string_view text, const fs::path& path,
                            std::size_t maxLength) {
    InterimRow row;
    row.fileName = fileName;
    // The continue's own judgement, so that the row says before Open asks anything what the
    // continue would refuse after it.
    row.refusal = calibdata::ContinueRefusal(text, path);
    // A file that gives a key twice with two values shows no values: which it means is not
    // said.
    calibdata::PDDXSource source;
    try {
        source = calibdata::PDDXSource::viewChecked(text, path.string());
    } catch (const std::exception&) {
        return row;
    }
    const plat::IniFile& ini = source.ini();
    row.endDate = cut(ini.get("Operations Information", "EndDate", ""), maxLength);
    row.owner = cut(ini.get("Device Information", "DeviceOwner", ""), maxLength);
    row.serialNumber = cut(ini.get("Device Information", "DeviceSerialNumber", ""), maxLength);
    return row;
}

InterimRow UnreadableInterimRow(const std::string& fileName, const fs::path& path, const std::string& reason) {
    InterimRow row;
    row.fileName = fileName;
    calibdata::InterimRestoreResult& refusal = row.refusal.emplace();
    refusal.ok = false;
    refusal.file = path.string();
    std::error_code ec;
    row.folder = fs::is_directory(path, ec);
    // A link is removed by Delete as a link (what it points to is never touched), so the
    // operator is told it is one, and where it points.
    const bool link = fs::is_symlink(fs::symlink_status(path, ec));
    const bool gone = link && fs::status(path, ec).type() == fs::file_type::not_found;
    // A link that leads back to itself, through other links perhaps, reaches nothing either.
    const bool loop = link && !gone && ec == std::errc::too_many_symbolic_link_levels;
    const fs::path target = link ? linkTargetOf(path) : fs::path();
    constexpr std::string_view kNothingToContinue = "it holds no calibration that could be continued. Delete it with "
                                                    "\"Delete Interim Calibration\", which ";
    if (gone || loop || row.folder) refusal.failure = calibdata::InterimRestoreResult::Failure::Unfinished;
    if (loop)
        refusal.problem = "It is a link that leads round in a loop of links and reaches no file: " +
                          std::string(kNothingToContinue) + "removes the link.";
    else if (gone)
        refusal.problem = "It is a link whose target, " + target.string() + ", is gone: " +
                          std::string(kNothingToContinue) + "removes the link.";
    else if (row.folder && link)
        refusal.problem = "It is a link to the folder " + target.string() + ", not a file: " +
                          std::string(kNothingToContinue) + "removes the link and leaves the folder as it is.";
    else if (row.folder)
        refusal.problem = "It is a folder, not a file: " + std::string(kNothingToContinue) +
                          "deletes the folder with everything in it.";
    else
        refusal.problem = reason;
    return row;
}

InterimRow ReadInterimRow(const fs::path& programFolder, const std::string& fileName, std::size_t maxLength) {
    const fs::path path = programFolder / fileName;
    std::string text;
    try {
        text = plat::readFileBytes(path);
    } catch (const plat::FileError& e) {
        return UnreadableInterimRow(fileName, path, e.description());
    }
    return InterimRowOfText(fileName, text, path, maxLength);
}

std::string UnreadableInterimText(const InterimRow& row) {
    using plat::kCrLf;
    if (!row.refusal) return {};
    std::string text = calibdata::InterimRefusalText(*row.refusal);
    // An entry that holds no calibration (empty, never saved, a folder, a link to nothing)
    // already says to delete it; a file that cannot be read or whose key is refused may be
    // mended.
    if (row.refusal->failure != calibdata::InterimRestoreResult::Failure::Unfinished)
        text += kCrLf + kCrLf +
                "It cannot be continued as it is: mend the file and open it again, or delete it with \"Delete "
                "Interim Calibration\".";
    return text;
}

std::vector<InterimRow> ListInterimCalibrations(const fs::path& programFolder) {
    std::vector<InterimRow> rows;
    for (const std::string& name : ListInterimFiles(programFolder)) rows.push_back(ReadInterimRow(programFolder, name));
    return rows;
}

std::string InterimBaseNameOf(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(fileName);
    return std::string(fileName.substr(0, dot));
}

std::string InterimConfirmationText(std::string_view question, const InterimRow& row) {
    std::string text(question);
    text += plat::kCrLf;
    text += row.fileName;
    if (!row.endDate.empty()) text += plat::kCrLf + "Date: " + row.endDate;
    if (!row.owner.empty()) text += plat::kCrLf + "FWD Owner: " + row.owner;
    if (!row.serialNumber.empty()) text += plat::kCrLf + "FWD Serial Number: " + row.serialNumber;
    return text;
}

std::string NextInterimFileName(const fs::path& programFolder, const plat::DateTime& today) {
    return calibdata::lifecycle::FirstFreeInterimFileName(programFolder, plat::Format(today, "yyyymmdd"));
}

bool IsTheCalibrationInHand(const calibdata::CalibState& state, const std::string& fileName) {
    if (state.InterimFileName.empty()) return true;
    try {
        return calibdata::InterimFilePath(state) == calibdata::PathInFolder(state.ProgramFolder, fileName);
    } catch (const std::exception&) {
        return false;  // a name that is not one plain name finds no entry
    }
}

InterimDeletion DeleteInterimCalibration(const fs::path& programFolder, const std::string& fileName,
                                         const RemovalStep& beforeRemoving) {
    InterimDeletion result;
    if (programFolder.empty() || !IsInterimFileName(fileName)) {
        result.error = "not an interim calibration file: " + fileName;
        return result;
    }
    try {
        // The folder first: while the listed entry is there, the list shows what is left.
        std::error_code ec;
        if (const std::optional<fs::path> folder = interimFolderOf(programFolder, fileName)) {
            const fs::file_status fst = fs::symlink_status(*folder, ec);
            // A file of that name is not the calibration's folder.
            if (!ec && (fs::is_directory(fst) || fs::is_symlink(fst))) {
                removeEntry(*folder, fst, beforeRemoving);
                result.folderRemoved = true;
            }
        }
        // The entry listed, as it is: a link is removed, not what it points to.
        const fs::path file = calibdata::PathInFolder(programFolder, fileName);
        const fs::file_status st = fs::symlink_status(file, ec);
        if (!ec && fs::exists(st)) {
            removeEntry(file, st, beforeRemoving);
            result.fileRemoved = true;
        }
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

std::string FolderOfFile(std::string_view path) {
    const std::size_t sep = path.find_last_of("\\/");
    if (sep == std::string_view::npos) return {};
    return std::string(path.substr(0, sep + 1));
}

FolderSnapshot::FolderSnapshot(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    existed_ = fs::symlink_status(folder_, ec).type() == fs::file_type::directory;
    if (!existed_) return;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        names_.push_back(name);
        std::error_code sec;
        if (it->symlink_status(sec).type() != fs::file_type::regular) continue;
        const std::uintmax_t size = it->file_size(sec);
        if (sec || size > kMaxKeptBytes) continue;
        try {
            kept_.emplace_back(name, plat::readFileBytes(it->path()));
        } catch (const std::exception&) {
            // Not readable now: it cannot be put back either.
        }
    }
    std::sort(names_.begin(), names_.end());
}

void FolderSnapshot::Undo() const {
    std::error_code ec;
    if (fs::symlink_status(folder_, ec).type() != fs::file_type::directory) return;
    std::vector<fs::path> added;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code sec;
        if (std::binary_search(names_.begin(), names_.end(), name)) continue;
        if (it->symlink_status(sec).type() == fs::file_type::regular) added.push_back(it->path());
    }
    for (const fs::path& p : added) fs::remove(p, ec);
    for (const auto& [name, bytes] : kept_) {
        const fs::path p = folder_ / name;
        std::error_code sec;
        if (fs::symlink_status(p, sec).type() != fs::file_type::regular) continue;
        try {
            if (plat::readFileBytes(p) != bytes) plat::writeFileAtomic(p, bytes);
        } catch (const std::exception&) {
            // What cannot be put back stays as it is.
        }
    }
    if (!existed_) fs::remove(folder_, ec);  // only when empty again
}

}  // namespace shell
