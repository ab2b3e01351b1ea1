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

#include <sys/stat.h>
#include <unistd.h>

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

// Why the entry at the output's path cannot be replaced by the converted file, or nothing
// when it can (a regular file, a link to one, a dangling link, nothing there). A folder
// (also an empty one), a named pipe, a device or a link to one is never replaced. Only the
// exact path counts: other spellings of the name are other files.
std::optional<std::string> notReplaceable(const fs::path& entry) {
    struct stat st {};
    if (::lstat(entry.c_str(), &st) != 0) return std::nullopt;  // nothing in the way
    if (S_ISLNK(st.st_mode) && ::stat(entry.c_str(), &st) != 0) return std::nullopt;  // a dangling link is replaced
    if (S_ISREG(st.st_mode)) return std::nullopt;
    return "the output's name is taken by " + plat::fileKindText(st.st_mode) + ", not a file; it is left as it is";
}

// After a run that read its input and then failed, an older output at the exact path is
// removed, so that nothing mistakes it for this input's conversion. Only a regular file that
// its owner may write is removed: a link, a read-only file and anything that is not a file
// stay. Returns why the removal failed, or nothing.
std::optional<std::string> removeStaleOutput(const fs::path& output) {
    struct stat st {};
    if (::lstat(output.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) return std::nullopt;
    if (::unlink(output.c_str()) == 0) return std::nullopt;
    const int err = errno;
    if (err == ENOENT) return std::nullopt;
    return "; the previous output " + output.string() + " could not be removed: " + std::strerror(err);
}

// Reads `path` with the reader of `fileType`. `inputRead` tells afterwards whether the
// input's bytes were read (a failure to find, open or read the file leaves it false).
// `forOutput`: the data set is only to be written (direct output), so its test locations
// are held packed (PDDXFile::setPackNumberedSections).
std::unique_ptr<calibdata::PDDXFile> readInput(const std::string& path, std::int32_t fileType, ConverterRunState& state,
                                               bool& inputRead, bool forOutput) {
    inputRead = false;
    std::unique_ptr<ConverterReader> reader = MakeReader(fileType);
    if (!reader) return nullptr;
    checkInput(path);
    auto pddx = std::make_unique<calibdata::PDDXFile>(VelkornPDDXSchema());
    pddx->setPackNumberedSections(forOutput);
    state.Warnings.clear();
    try {
        reader->Read(path, *pddx, state);
    } catch (const plat::FileError& e) {
        throw ConversionError(path, e.description());
    } catch (const ConversionError&) {
        inputRead = true;
        throw;
    } catch (const std::bad_alloc&) {
        inputRead = true;
        throw ConversionError(path, "out of memory while reading");
    } catch (const std::exception& e) {
        inputRead = true;
        throw ConversionError(path, e.what());
    }
    inputRead = true;
    // A file in which the reader met nothing of its format is not this kind of file: an
    // empty data set would pass for a conversion.
    if (!reader->RecognisedAnyRecord()) throw ConversionError(path, NoRecordsCause(fileType));
    return pddx;
}

}  // namespace

std::string NoRecordsCause(std::int32_t fileType) { return "holds no " + FileTypeName(fileType) + " records"; }

std::unique_ptr<calibdata::PDDXFile> ReadDataFile(const std::string& path, std::int32_t fileType,
                                                  ConverterRunState& state, bool forOutput) {
    bool inputRead = false;
    return readInput(path, fileType, state, inputRead, forOutput);
}

GetDataResult GetDataNow(ConverterRunState& state, const std::string& fileName, ReviewHost* host) {
    if (fileName.empty()) return GetDataResult::NoFile;
    if (!IsReaderTypeCode(state.CurrentFileType)) {
        if (!state.CommandLineMode) plat::MsgBox(std::string(kUnknownFileType), plat::vbOKOnly);
        return GetDataResult::UnknownFileType;
    }
    if (!MakeReader(state.CurrentFileType))
        throw ConversionError(fileName, "reading " + FileTypeName(state.CurrentFileType) +
                                            " files is not available in this version");
    if (!state.DirectOutput) {
        std::unique_ptr<calibdata::PDDXFile> pddx = ReadDataFile(fileName, state.CurrentFileType, state);
        if (host) host->OpenReview(std::move(pddx), fileName);
        return GetDataResult::Opened;
    }

    // Direct output. The older output is neither removed nor replaced before the input has
    // been read: the new one replaces it in one rename, so a run that is stopped part-way
    // leaves the older one whole.
    const fs::path output(state.OutputFileName);
    if (auto why = notReplaceable(output)) throw ConversionError(output.string(), *why);
    state.Settings.NumSensors = state.StartNumSensors;
    bool inputRead = false;
    std::unique_ptr<calibdata::PDDXFile> pddx;
    try {
        pddx = readInput(fileName, state.CurrentFileType, state, inputRead, true);
    } catch (const ConversionError& e) {
        if (!inputRead) throw;
        if (auto failed = removeStaleOutput(output)) throw ConversionError(e.path(), e.cause() + *failed);
        throw;
    }
    try {
        WriteDataSet(*pddx, output);
    } catch (const std::exception& e) {
        const plat::FileError* fe = dynamic_cast<const plat::FileError*>(&e);
        std::string cause = "cannot write the output: " + (fe ? fe->description() : std::string(e.what()));
        if (auto failed = removeStaleOutput(output)) cause += *failed;
        throw ConversionError(output.string(), cause);
    }
    return GetDataResult::Written;
}

bool IsReaderTypeCode(std::int32_t code) {
    return code >= calibdata::kConverterFileTypeFirst && code <= calibdata::kConverterFileTypeLast &&
           code != toCode(calibdata::ConverterFileType::CarlBroHistory);
}

}  // namespace velkorn
