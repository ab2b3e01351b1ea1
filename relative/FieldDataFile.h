#pragma once
// The converted FWD file of a field relative trial, read for the set-up page without widgets:
// the file's data set, or the one message that names the file and says why it was not read.
#include <memory>
#include <string>

namespace calibdata {
class PDDXFile;
struct CalibState;
}  // namespace calibdata

namespace relative {

// "The FWD data file " + path + " could not be read:" CRLF + reason.
std::string FieldDataNotReadText(const std::string& path, const std::string& reason);

// The file read, or nothing of it and the message that tells why (a missing file, or what
// the reader refused).
struct FieldDataFileRead {
    std::unique_ptr<calibdata::PDDXFile> file;  // null when refused
    std::string refusal;
};
FieldDataFileRead ReadFieldDataFile(const std::string& path, calibdata::CalibState& state);

}  // namespace relative
