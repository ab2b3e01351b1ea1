#pragma once
// The PDDX reader of the converter (type code 0): the template's keys, then the file's
// numbered test locations with their drops. The file is parsed once and every key answered
// from the parsed text; keys the data set does not know are ignored.
#include "converter/ConverterReader.h"

#include <memory>
#include <string>

namespace velkorn {

// The most test locations and drops together that one file may ask for beyond what its size
// could hold (declared drops may be empty and so not written in the file).
inline constexpr long long kPDDXExtraEntries = 200000;

class PDDXFileReader : public ConverterReader {
public:
    // Never fails on a missing key, a missing section or a count that is not a number (it
    // reads as empty or 0); a count beyond 16 bits, counts asking for far more test
    // locations and drops than the file could describe, or a key given twice with two values
    // (in its section, or in the section given again; plat::FindKeyGivenTwice), throw
    // ConversionError naming the line and the key.
    void Read(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state) override;
    bool RecognisedAnyRecord() const override { return RecordSeen; }
    bool RecordSeen = false;  // the last read met a record of the format
    // The same from text in memory; `path` names the file in errors.
    void ReadText(std::string_view text, const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);
};

std::unique_ptr<ConverterReader> MakePDDXFileReader();

// Reads the PDDX file at `path` into `pddx` (PDDXFileReader::Read).
void ReadPDDXFile(const std::string& path, calibdata::PDDXFile& pddx, ConverterRunState& state);

}  // namespace velkorn
