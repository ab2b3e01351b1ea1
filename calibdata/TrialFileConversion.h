#pragma once
// The conversion of a trial file the operator chose (the FWD data step of a sensor or load
// cell trial, the center relative trial), keeping track of what it writes into the
// calibration's folders. When the file is refused (by the converter or by the reading that
// follows) or the operator declines the replace question, Discard() puts the folders back as
// they were before the Browse: the copy and the converted file that this conversion wrote
// are removed, and a file of the same name that was there before (an earlier trial's copy or
// converted file) gets its own bytes back. A file this conversion did not write is never
// touched, and the file the operator chose never is: a file chosen from the interim folder
// itself is converted where it lies.
//
//   TrialFileConversion conversion(state, chosen);
//   if (conversion.result().outcome != ConversionOutcome::Converted) { conversion.Discard(); ... }
//   read conversion.path(); on a refusal, conversion.Discard()
#include "calibdata/ConverterLink.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace calibdata {

struct CalibState;

class TrialFileConversion {
public:
    // Notes the files the conversion may write over, then converts `chosen` (ConvertFWDFile).
    TrialFileConversion(CalibState& state, const std::string& chosen);

    const ConversionResult& result() const { return result_; }
    // What ConvertFWDFile left in its path: the converted file when Converted, else the file
    // it was given to convert (the copy in the interim folder, or the chosen file itself).
    const std::string& path() const { return path_; }

    // Puts back what the conversion wrote over and removes what it created. Returns "" or
    // one line per file that could not be put back, naming it and the system's reason.
    std::string Discard();

private:
    struct Before {
        std::filesystem::path path;
        std::optional<std::string> bytes;  // nullopt: there was no file of that name
    };
    void note(const std::filesystem::path& path);
    std::vector<std::filesystem::path> outputSpellings() const;

    ConversionResult result_;
    std::string path_;
    std::vector<Before> before_;
    std::filesystem::path outputFolder_;
    std::string outputName_;
};

}  // namespace calibdata
