#include "shell/InterimList.h"

#include "calibdata/FileRoutines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SavedKeys.h"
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

// Makes a folder (not a link) and every folder below it writable by its owner, so that
// their entries can be removed; links are left alone.
void makeRemovable(const fs::path& folder, std::error_code& ec) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
    if (ec) return;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        if (ec) return;
        if (fs::is_directory(st)) makeRemovable(it->path(), ec);
    }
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
    return name.size() >= kInterimPrefix.size() + kInterimExtension.size() && name.starts_with(kInterimPrefix) &&
           endsWithNoCase(name, kInterimExtension);
}

bool AnyInterimFile(const fs::path& programFolder) {
    if (programFolder.empty()) return false;
    return calibdata::FileExists(programFolder / "InterimCal*.DDX");
}

std::vector<std::string> ListInterimFiles(const fs::path& programFolder) {
    std::vector<std::string> names;
    if (programFolder.empty()) return names;
    std::vector<std::string> all;
    try {
        all = calibdata::ListFilesStartingWith(programFolder, kInterimPrefix);
    } catch (const std::exception&) {
        return names;
    }
    for (std::string& n : all) {
        if (!IsInterimFileName(n)) continue;
        std::error_code ec;
        if (!fs::is_regular_file(programFolder / n, ec)) continue;
        names.push_back(std::move(n));
    }
    std::sort(names.begin(), names.end());
    return names;
}

InterimRow InterimRowOfText(const std::string& fileName, std::string_view text, const fs::path& path,
                            std::size_t maxLength) {
    InterimRow row;
    row.fileName = fileName;
    // A file that gives a key twice with two values is shown as one that cannot be read: which
    // value it means is not said, and its continue refuses it naming the key.
    calibdata::PDDXSource source;
    try {
        source = calibdata::PDDXSource::viewChecked(text, path.string());
    } catch (const calibdata::PDDXKeyGivenTwiceError& e) {
        const plat::KeyGivenTwice& twice = e.twice();
        row.problem = calibdata::InterimKeyProblemText(twice.section, twice.key, calibdata::savedkeys::GivenTwiceProblem(twice));
        return row;
    } catch (const std::exception& e) {
        row.problem = e.what();
        return row;
    }
    const plat::IniFile& ini = source.ini();
    row.endDate = cut(ini.get("Operations Information", "EndDate", ""), maxLength);
    row.owner = cut(ini.get("Device Information", "DeviceOwner", ""), maxLength);
    row.serialNumber = cut(ini.get("Device Information", "DeviceSerialNumber", ""), maxLength);
    return row;
}

InterimRow ReadInterimRow(const fs::path& programFolder, const std::string& fileName, std::size_t maxLength) {
    const fs::path path = programFolder / fileName;
    std::string text;
    try {
        text = plat::readFileBytes(path);
    } catch (const plat::FileError& e) {
        InterimRow row;
        row.fileName = fileName;
        row.problem = e.description();
        return row;
    }
    return InterimRowOfText(fileName, text, path, maxLength);
}

std::string UnreadableInterimText(const fs::path& file, const InterimRow& row) {
    using plat::kCrLf;
    return "Cannot read the interim calibration file" + kCrLf + file.string() + kCrLf + kCrLf + row.problem + kCrLf +
           kCrLf + "It cannot be continued as it is: mend the file and open it again, or delete it with \"Delete "
           "Interim Calibration\".";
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

InterimDeletion DeleteInterimCalibration(const fs::path& programFolder, const std::string& fileName) {
    InterimDeletion result;
    if (programFolder.empty() || !IsInterimFileName(fileName)) {
        result.error = "not an interim calibration file: " + fileName;
        return result;
    }
    try {
        // The file: removed as it is (a link is removed, not what it points to).
        const fs::path file = calibdata::PathInFolder(programFolder, fileName);
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(file, ec);
        if (!ec && fs::exists(st) && !fs::is_directory(st)) {
            if (!fs::remove(file, ec) || ec) throw fs::filesystem_error("cannot delete", file, ec);
            result.fileRemoved = true;
        }
        // The folder of the same name without the extension.
        const std::string base = InterimBaseNameOf(fileName);
        if (base.empty()) return result;
        const fs::path folder = calibdata::PathInFolder(programFolder, base);
        const fs::file_status fst = fs::symlink_status(folder, ec);
        if (ec || !fs::exists(fst)) return result;
        if (fs::is_symlink(fst)) {
            fs::remove(folder, ec);
        } else if (fs::is_directory(fst)) {
            makeRemovable(folder, ec);
            if (!ec) fs::remove_all(folder, ec);
        } else {
            return result;  // a file of that name is not the calibration's folder
        }
        if (ec) throw fs::filesystem_error("cannot delete", folder, ec);
        result.folderRemoved = true;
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
