#include "calibdata/TrialFileConversion.h"

#include "calibdata/CalibState.h"
#include "calibdata/InterimCal.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <system_error>

namespace calibdata {

namespace fs = std::filesystem;

namespace {

bool regularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

}  // namespace

TrialFileConversion::TrialFileConversion(CalibState& state, const std::string& chosen) : path_(chosen) {
    // Where the converter will be given the file: the copy's place in the interim folder, or
    // the chosen file itself.
    fs::path input(chosen);
    if (CopiesIntoInterimFolder(state)) {
        try {
            const fs::path target = plat::resolveNoCase(InterimFolderPath(state), input.filename().string());
            std::error_code ec;
            const bool itself = fs::exists(target, ec) && fs::equivalent(input, target, ec);
            if (!itself) note(target);
            input = target;
        } catch (const std::exception&) {
            // No interim folder to copy into: the conversion fails and says why.
        }
    }
    const fs::path output(OutputFileNameFor(input.string()));
    outputFolder_ = output.parent_path().empty() ? fs::path(".") : output.parent_path();
    outputName_ = output.filename().string();
    for (const fs::path& spelling : outputSpellings()) note(spelling);
    result_ = ConvertFWDFile(state, path_);
}

void TrialFileConversion::note(const fs::path& path) {
    for (const Before& b : before_)
        if (b.path == path) return;
    Before b{path, std::nullopt};
    // Only a regular file is kept to be put back; anything else is never written over.
    if (regularFile(path)) {
        try {
            b.bytes = plat::readFileBytes(path);
        } catch (const std::exception&) {
            return;  // a file that cannot be read is one this conversion will not replace either
        }
    }
    before_.push_back(std::move(b));
}

std::vector<fs::path> TrialFileConversion::outputSpellings() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(outputFolder_, ec), end; !ec && it != end; it.increment(ec))
        if (plat::equalsNoCase(it->path().filename().string(), outputName_)) found.push_back(it->path());
    return found;
}

std::string TrialFileConversion::Discard() {
    // A spelling of the output that is there now and was not before is the converter's.
    for (const fs::path& spelling : outputSpellings())
        if (std::none_of(before_.begin(), before_.end(), [&](const Before& b) { return b.path == spelling; }))
            before_.push_back({spelling, std::nullopt});
    std::string problems;
    for (const Before& b : before_) {
        try {
            if (b.bytes) {
                if (!regularFile(b.path) || plat::readFileBytes(b.path) != *b.bytes) plat::writeFileAtomic(b.path, *b.bytes);
            } else if (regularFile(b.path)) {
                std::error_code ec;
                if (!fs::remove(b.path, ec) || ec) throw plat::FileError(b.path, ec ? ec.message() : "it could not be removed");
            }
        } catch (const std::exception& e) {
            problems += (problems.empty() ? "" : plat::kCrLf) + std::string(e.what());
        }
    }
    before_.clear();
    return problems;
}

}  // namespace calibdata
