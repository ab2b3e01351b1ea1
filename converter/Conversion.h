#pragma once
// The one conversion operation every road of the converter goes through: read a file with
// the reader of the current type code, then write the converted PDDX file directly or hand
// the data set to a review window.
#include "calibdata/ConverterLink.h"
#include "converter/ConverterReader.h"
#include "converter/ConverterSettings.h"

#include <memory>
#include <string>

namespace calibdata { class PDDXFile; }

namespace velkorn {

// Where an interactive conversion's data set goes (the review windows implement it).
class ReviewHost {
public:
    virtual ~ReviewHost() = default;
    virtual void OpenReview(std::unique_ptr<calibdata::PDDXFile> dataSet, const std::string& sourceFile) = 0;
};

enum class GetDataResult {
    NoFile,           // the file name was empty: nothing read
    UnknownFileType,  // the type code has no reader: nothing read or written
    Written,          // direct output: OutputFileName written
    Opened,           // the data set went to the review host
};

// The text of the message for a type code without a reader.
inline constexpr std::string_view kUnknownFileType = "unknown file type";

// Reads `path` with the reader of `fileType` into a fresh data set of the converter's
// template. Returns nullptr when the code has no reader. A missing or unreadable file, a
// reader's failure and a file in which the reader met no record of its format throw
// ConversionError naming the file and the cause.
// `forOutput`: the data set is only to be written (direct output), so its test locations
// are held packed (PDDXFile::setPackNumberedSections).
std::unique_ptr<calibdata::PDDXFile> ReadDataFile(const std::string& path, std::int32_t fileType,
                                                  ConverterRunState& state, bool forOutput = false);

// The cause of the refusal of a file that holds nothing of the format read
// ("holds no Dynatest F25 records").
std::string NoRecordsCause(std::int32_t fileType);

// Converts `fileName` by `state.CurrentFileType`. With `state.DirectOutput`, the sensor count
// starts from `state.StartNumSensors` and the data set is written atomically to exactly
// `state.OutputFileName` (other spellings of that name are other files and are never
// touched): the new output replaces the old one in one rename, so a run stopped part-way
// leaves the old one whole. The old output is removed only when the input was read and the
// conversion then failed; a missing input or a type code without a reader leaves it as it
// is. Otherwise the data set goes to `host`. A type code without a reader shows the message
// box "unknown file type" (OK only, the program's title) unless `state.CommandLineMode`, and
// returns UnknownFileType; callers show nothing more. Failures throw ConversionError.
GetDataResult GetDataNow(ConverterRunState& state, const std::string& fileName, ReviewHost* host = nullptr);

// Whether a type code names a format with a reader (0..10 except 5).
bool IsReaderTypeCode(std::int32_t code);

// The file a conversion of `path` writes (beside it, its file name up to the last "." +
// "cvt.DDX"): the one rule the calibration program also uses to find it.
using calibdata::OutputFileNameFor;

}  // namespace velkorn
