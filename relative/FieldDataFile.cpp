/*
 * Reads the converted FWD data file at a path into a new PDDX file object. If it cannot, it
 * returns a refusal message from FieldDataNotReadText that names the path and gives the reason,
 * and the file pointer stays null.
 */
#include "relative/FieldDataFile.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "platform/LineEnd.h"

#include <exception>
#include <filesystem>

namespace relative {

std::string FieldDataNotReadText(const std::string& path, const std::string& reason) {
    return "The FWD data file " + path + " could not be read:" + plat::kCrLf + reason;
}

FieldDataFileRead ReadFieldDataFile(const std::string& path, calibdata::CalibState& state) {
    FieldDataFileRead read;
    std::error_code ec;
    // The error_code overload returns false when the check itself fails, so an unreachable path is
    // reported as not existing.
    if (!std::filesystem::exists(path, ec)) {
        read.refusal = FieldDataNotReadText(path, "the file does not exist");
        return read;
    }
    auto file = std::make_unique<calibdata::PDDXFile>();
    try {
        ReadPDDXFile(path, *file, false, state);
    } catch (const std::exception& e) {
        // Any std::exception the reader throws becomes the refusal reason, and the partly filled
        // object is dropped.
        read.refusal = FieldDataNotReadText(path, e.what());
        return read;
    }
    read.file = std::move(file);
    return read;
}

}  // namespace relative
