#pragma once
// The shape of every converter reader: it fills a data set of the converter's variant from
// one file. One class per maker format, made fresh for every file (so nothing read from one
// file carries into the next); the table of readers by type code is MakeReader.
#include "converter/ConverterSettings.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace calibdata { class PDDXFile; }

namespace velkorn {

// A conversion that failed; what() is one line naming the file and the cause.
class ConversionError : public std::runtime_error {
public:
    ConversionError(const std::string& path, const std::string& cause);
    const std::string& path() const { return path_; }
    const std::string& cause() const { return cause_; }

private:
    std::string path_;
    std::string cause_;
};

class ConverterReader {
public:
    virtual ~ConverterReader() = default;
    // Reads the file at `path` into `pddx`. The run state gives the working sensor count
    // (`Settings.NumSensors`), which readers may set, and the saved defaults. A failure the
    // reader does not absorb itself is thrown (ConversionError, plat::FileError, ...).
    virtual void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) = 0;
    // Whether the last read met at least one record of the reader's format (a header or
    // identification line alone is none). A file without one is refused: it is not a file
    // of this kind, and an empty data set would pass for its conversion.
    virtual bool RecognisedAnyRecord() const = 0;
};

// A new reader for a type code, or nullptr when the code has no reader (5, or outside 0..10,
// or a reader not built yet).
std::unique_ptr<ConverterReader> MakeReader(std::int32_t fileType);

}  // namespace velkorn
