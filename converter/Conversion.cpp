#include "converter/Conversion.h"

#include "converter/ConverterPDDX.h"
#include "converter/TextRoutines.h"
#include "calibdata/ConverterFileType.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <algorithm>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace velkorn {

namespace fs = std::filesystem;

ConversionError::ConversionError(const std::string& path, const std::string& cause)
    : std::runtime_error(path + ": " + cause), path_(path), cause_(cause) {}

namespace {

// Only a regular file (after following links) is read: a named pipe would wait for ever
// and a device such as /dev/zero would be read until memory runs out. A name that cannot be
// looked up says the system's reason ("Permission denied", "File name too long", ...).
void checkInput(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        throw ConversionError(path, err == ENOENT ? std::string("the file does not exist") : std::strerror(err));
    }
    if (S_ISDIR(st.st_mode)) throw ConversionError(path, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) throw ConversionError(path, plat::notRegularFileText(st.st_mode));
}

}  // namespace

// The names of one folder, keyed by their lower-case form, with the folder's change time
// when they were listed.
struct OutputFolderIndex {
    fs::path folder;
    fs::file_time_type stamp;
    std::unordered_map<std::string, std::vector<std::string>> names;
};

namespace {

bool sameStamp(const fs::path& folder, fs::file_time_type stamp) {
    std::error_code ec;
    const fs::file_time_type now = fs::last_write_time(folder, ec);
    return !ec && now == stamp;
}

OutputFolderIndex& folderIndex(ConverterRunState& state, const fs::path& folder) {
    std::shared_ptr<OutputFolderIndex>& idx = state.OutputFolder;
    if (idx && idx->folder == folder && sameStamp(folder, idx->stamp)) return *idx;
    idx = std::make_shared<OutputFolderIndex>();
    idx->folder = folder;
    std::error_code ec;
    idx->stamp = fs::last_write_time(folder, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        idx->names[plat::toLower(name)].push_back(name);
    }
    if (ec) idx->stamp = fs::file_time_type::min();  // list again next time
    return *idx;
}

// Why an entry holding the output's name cannot be replaced by the converted file, or
// nothing when it can (a regular file, a link to one, a dangling link, nothing there). A
// folder (also an empty one), a named pipe, a device or a link to one is never removed or
// replaced.
std::optional<std::string> notReplaceable(const fs::path& entry) {
    struct stat st {};
    if (::lstat(entry.c_str(), &st) != 0) return std::nullopt;  // gone meanwhile: nothing in the way
    if (S_ISLNK(st.st_mode) && ::stat(entry.c_str(), &st) != 0) return std::nullopt;  // a dangling link is replaced
    if (S_ISREG(st.st_mode)) return std::nullopt;
    return "the output's name is taken by " + plat::fileKindText(st.st_mode) + ", not a file; it is left as it is";
}

// Removes every entry of the output's folder whose name is the output's name in any case,
// so that no older output survives a conversion that fails. An entry that is not a regular
// file is left as it is and the conversion refused.
void removeOldOutput(ConverterRunState& state, const std::string& output) {
    const fs::path p(output);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;  // the write reports the missing folder
    OutputFolderIndex& idx = folderIndex(state, folder);
    auto it = idx.names.find(plat::toLower(p.filename().string()));
    if (it == idx.names.end()) {
        // The name as written goes in any case: a folder's change time is coarse, so a file
        // made behind the converter's back within the same tick may be missing from the list.
        if (auto why = notReplaceable(p)) throw ConversionError(p.string(), *why);
        if (fs::remove(p, ec)) idx.stamp = fs::last_write_time(folder, ec);
        return;
    }
    std::string failed;
    fs::path failedPath;
    std::vector<std::string> kept;
    std::vector<std::string> names = it->second;
    if (std::find(names.begin(), names.end(), p.filename().string()) == names.end())
        names.push_back(p.filename().string());
    for (const std::string& name : names) {
        // Entries are named as the output was: without "./" when it was given without a folder.
        const fs::path entry = p.has_parent_path() ? folder / name : fs::path(name);
        if (auto why = notReplaceable(entry)) {
            failedPath = entry;
            failed = *why;
            kept.push_back(name);
            continue;
        }
        std::error_code rec;
        const bool removed = fs::remove(folder / name, rec);
        if (rec || (!removed && fs::symlink_status(folder / name, rec).type() != fs::file_type::not_found)) {
            failedPath = entry;
            failed = "cannot remove the previous output: " + (rec ? rec.message() : std::string("not removed"));
            kept.push_back(name);
        }
    }
    if (kept.empty()) idx.names.erase(it);
    else it->second = kept;
    idx.stamp = fs::last_write_time(folder, ec);
    if (!failed.empty()) throw ConversionError(failedPath.string(), failed);
}

// Notes a file the converter wrote, so that the folder need not be listed again.
void noteOutput(ConverterRunState& state, const std::string& output) {
    const fs::path p(output);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!state.OutputFolder || state.OutputFolder->folder != folder) return;
    const std::string name = p.filename().string();
    std::vector<std::string>& names = state.OutputFolder->names[plat::toLower(name)];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    std::error_code ec;
    state.OutputFolder->stamp = fs::last_write_time(folder, ec);
}

}  // namespace

std::unique_ptr<PDDXFile> ReadDataFile(const std::string& path, std::int32_t fileType, ConverterRunState& state,
                                       bool forOutput) {
    std::unique_ptr<ConverterReader> reader = MakeReader(fileType);
    if (!reader) return nullptr;
    checkInput(path);
    auto pddx = std::make_unique<PDDXFile>(VelkornPDDXSchema());
    pddx->setPackNumberedSections(forOutput);
    try {
        reader->Read(path, *pddx, state);
    } catch (const ConversionError&) {
        throw;
    } catch (const plat::FileError& e) {
        throw ConversionError(path, e.description());
    } catch (const std::bad_alloc&) {
        throw ConversionError(path, "out of memory while reading");
    } catch (const std::exception& e) {
        throw ConversionError(path, e.what());
    }
    return pddx;
}

GetDataResult GetDataNow(ConverterRunState& state, const std::string& fileName, ReviewHost* host) {
    if (fileName.empty()) return GetDataResult::NoFile;
    // Direct output never leaves an older output behind a conversion that does not happen.
    if (state.DirectOutput) removeOldOutput(state, state.OutputFileName);
    if (!IsReaderTypeCode(state.CurrentFileType)) {
        if (!state.CommandLineMode) plat::MsgBox(std::string(kUnknownFileType), plat::vbOKOnly);
        return GetDataResult::UnknownFileType;
    }
    if (!MakeReader(state.CurrentFileType))
        throw ConversionError(fileName, "reading " + FileTypeName(state.CurrentFileType) +
                                            " files is not available in this version");
    if (state.DirectOutput) {
        state.Settings.NumSensors = state.StartNumSensors;
        std::unique_ptr<PDDXFile> pddx = ReadDataFile(fileName, state.CurrentFileType, state, true);
        try {
            WriteDataSet(*pddx, state.OutputFileName);
            noteOutput(state, state.OutputFileName);
        } catch (const plat::FileError& e) {
            throw ConversionError(state.OutputFileName, "cannot write the output: " + e.description());
        } catch (const std::exception& e) {
            throw ConversionError(state.OutputFileName, std::string("cannot write the output: ") + e.what());
        }
        return GetDataResult::Written;
    }
    std::unique_ptr<PDDXFile> pddx = ReadDataFile(fileName, state.CurrentFileType, state);
    if (host) host->OpenReview(std::move(pddx), fileName);
    return GetDataResult::Opened;
}

bool IsReaderTypeCode(std::int32_t code) {
    return code >= kConverterFileTypeFirst && code <= kConverterFileTypeLast &&
           code != toCode(ConverterFileType::CarlBroHistory);
}

}  // namespace velkorn
