#include "calibdata/TrialFileConversion.h"

#include "calibdata/CalibState.h"
#include "calibdata/InterimCal.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <atomic>
#include <cctype>
#include <optional>
#include <system_error>
#include <utility>

namespace calibdata {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAsidePrefix = "~Browse";

TrialFileCallHook*& trialFileCallHook() {
    static TrialFileCallHook* hook = nullptr;
    return hook;
}

void fileCall(std::string_view call, const fs::path& path) {
    if (TrialFileCallHook* hook = trialFileCallHook()) hook->before(call, path);
}

fs::file_status entryStatus(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec);
}

// Removes `path` when it is a regular file (a link, a folder or anything else under the name
// is not ours to remove). Throws FileError when the removal fails.
void removeAsideFile(const fs::path& path) {
    if (!fs::is_regular_file(entryStatus(path))) return;
    fileCall("remove", path);
    std::error_code ec;
    if (!fs::remove(path, ec) || ec) throw plat::FileError(path, ec ? ec.message() : "it could not be removed");
}

// The converter's output for `input` as it lies on disk, else its own spelling.
fs::path convertedOf(const fs::path& input) {
    if (const std::optional<std::string> found = ConvertedFileOnDisk(input.string())) return fs::path(*found);
    return fs::path(OutputFileNameFor(input.string()));
}

fs::path folderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

void addProblem(std::string& problems, const std::exception& e) {
    problems += (problems.empty() ? "" : plat::kCrLf) + std::string(e.what());
}

// A name of its own for a copy of `name` in `folder` (its mark, "~Browse<n>-", then `name`):
// neither it nor its conversion is there.
fs::path freeAsideName(const fs::path& folder, const std::string& name, std::string& mark) {
    static std::atomic<unsigned> next{1};
    for (;;) {
        mark = std::string(kAsidePrefix) + std::to_string(next++) + "-";
        const fs::path candidate = folder / (mark + name);
        if (!fs::exists(entryStatus(candidate)) && !ConvertedFileOnDisk(candidate.string())) return candidate;
    }
}

// The converter records the path of its input in what it writes (FileName): the conversion of
// the aside copy is made to name the file under the trial's name, as a conversion made there
// would. Only the aside mark after a folder separator goes, whatever encoding the rest of the
// path has in the file. False when the conversion is not a regular file.
bool nameTheTrialsFile(const fs::path& converted, const std::string& mark) {
    if (!fs::is_regular_file(entryStatus(converted))) return false;
    const std::string bytes = plat::readFileBytes(converted);
    std::string named = bytes;
    for (const char separator : {'/', '\\'}) {
        const std::string marked = std::string(1, separator) + mark;
        for (std::size_t at = named.find(marked); at != std::string::npos; at = named.find(marked, at + 1))
            named.erase(at + 1, mark.size());
    }
    if (named != bytes) {
        fileCall("write", converted);
        plat::writeFileAtomic(converted, named);
    }
    return true;
}

ConversionResult failedConversion(std::string reason) {
    ConversionResult r;
    r.outcome = ConversionOutcome::Failed;
    r.reason = std::move(reason);
    return r;
}

}  // namespace

bool IsAsideName(std::string_view name) {
    if (name.substr(0, kAsidePrefix.size()) != kAsidePrefix) return false;
    std::size_t i = kAsidePrefix.size();
    const std::size_t digits = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    return i > digits && i < name.size() && name[i] == '-';
}

void SetTrialFileCallHook(TrialFileCallHook* hook) { trialFileCallHook() = hook; }

std::string TakeTrialFiles(const AsideTrialFiles& files) {
    std::string problems;
    // Each aside file replaces its target whole or not at all; only a regular file is replaced.
    auto take = [&](const fs::path& from, const fs::path& to) {
        try {
            const fs::file_status target = entryStatus(to);
            if (fs::exists(target) && !fs::is_regular_file(target))
                throw plat::FileError(to, "it is not a regular file and is not replaced");
            fileCall("rename", from);
            plat::renameFile(from, to);
        } catch (const std::exception& e) {
            addProblem(problems, e);
        }
    };
    if (!files.converted.empty() && fs::exists(entryStatus(files.converted))) take(files.converted, files.convertedTarget);
    if (!files.copy.empty()) {
        if (!files.copyTarget.empty()) {
            take(files.copy, files.copyTarget);
        } else {
            try {
                removeAsideFile(files.copy);
            } catch (const std::exception& e) {
                addProblem(problems, e);
            }
        }
    }
    return problems;
}

std::string DiscardTrialFiles(const AsideTrialFiles& files) {
    std::string problems;
    for (const fs::path& path : {files.converted, files.copy}) {
        if (path.empty()) continue;
        try {
            // The converter may have spelled its output otherwise.
            const std::optional<fs::path> found = plat::findNoCase(folderOf(path), path.filename().string());
            if (found) removeAsideFile(*found);
        } catch (const std::exception& e) {
            addProblem(problems, e);
        }
    }
    return problems;
}

void StartTrialFiles(const CalibState& state, AsideTrialFiles& pending) {
    pending = {};
    RemoveFilesLeftAside(state);
}

void PendTrialFiles(AsideTrialFiles& pending, AsideTrialFiles fresh) {
    DiscardTrialFiles(pending);  // what stays is removed at the next Browse or start
    pending = std::move(fresh);
}

void TakePendingTrialFiles(AsideTrialFiles& pending) {
    const std::string problems = TakeTrialFiles(std::exchange(pending, {}));
    if (!problems.empty())
        plat::MsgBox("The trial's FWD file could not be kept in the calibration's folder:" + plat::kCrLf + problems,
                     plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
}

void RemoveFilesLeftAside(const fs::path& folder, const AsideTrialFiles& keep) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        const std::string name = entry.filename().string();
        if (!IsAsideName(name) || name == keep.copy.filename().string() ||
            plat::equalsNoCase(name, keep.converted.filename().string()))
            continue;
        try {
            removeAsideFile(entry);
        } catch (const std::exception&) {
            // It stays for the next Browse or start; the trial's files are not concerned.
        }
    }
}

void RemoveFilesLeftAside(const CalibState& state, const AsideTrialFiles& keep) {
    try {
        RemoveFilesLeftAside(InterimFolderPath(state), keep);
    } catch (const std::exception&) {
        // No interim folder: nothing can have been left aside in it.
    }
}

TrialFileConversion::TrialFileConversion(CalibState& state, const std::string& chosen, const AsideTrialFiles& keep)
    : chosen_(chosen), path_(chosen) {
    const fs::path chosenPath(chosen);
    const std::string name = chosenPath.filename().string();
    try {
        // The folder of the trial's files, and the files there that a taken trial replaces.
        const bool copies = CopiesIntoInterimFolder(state);
        const fs::path folder = copies ? InterimFolderPath(state) : folderOf(chosenPath);
        const fs::path copyTarget = plat::resolveNoCase(folder, name);
        std::error_code ec;
        const bool chosenThere = fs::exists(copyTarget, ec) && fs::equivalent(chosenPath, copyTarget, ec);
        if (copies && !chosenThere) aside_.copyTarget = copyTarget;
        aside_.convertedTarget = convertedOf(folder / name);

        RemoveFilesLeftAside(folder, keep);
        if (const std::optional<std::string> existing = ConvertedFileOnDisk((folder / name).string())) {
            if (!ReplaceConvertedFile(*existing)) {
                result_.outcome = ConversionOutcome::Declined;
                path_ = *existing;
                aside_ = {};
                return;
            }
        }

        fileCall("create folder", folder);
        fs::create_directories(folder);
        std::string mark;
        const fs::path copy = freeAsideName(folder, name, mark);
        aside_.copy = copy;
        aside_.converted = OutputFileNameFor(copy.string());
        fileCall("copy", copy);
        plat::copyFileAtomic(chosenPath, copy);
        fileCall("convert", copy);
        result_ = RunConverter(state, copy.string(), chosen);
        if (result_.outcome == ConversionOutcome::Converted) {
            aside_.converted = convertedOf(copy);
            path_ = aside_.converted.string();
            if (!nameTheTrialsFile(aside_.converted, mark)) {
                result_ = failedConversion("the converted form of " + chosen + " is not a regular file");
                path_ = chosen;
            }
        }
        asideNames_ = {aside_.converted.string(), OutputFileNameFor(copy.string(), "cvt.ddx"), copy.string()};
    } catch (const plat::FileError& e) {
        result_ = failedConversion(e.what());
    } catch (const fs::filesystem_error& e) {
        result_ = failedConversion(e.what());
    } catch (const InterimCalError& e) {
        result_ = failedConversion(e.what());
    }
}

TrialFileConversion::~TrialFileConversion() {
    if (!aside_.empty()) DiscardTrialFiles(aside_);
}

std::string TrialFileConversion::Discard() {
    const std::string problems = DiscardTrialFiles(aside_);
    aside_ = {};
    return problems;
}

std::string TrialFileConversion::NamingChosen(std::string text) const {
    for (const std::string& aside : asideNames_) text = NamingShown(std::move(text), aside, chosen_);
    return text;
}

AsideTrialFiles TrialFileConversion::Keep() { return std::exchange(aside_, {}); }

}  // namespace calibdata
