#pragma once
// The files a trial file's Browse made aside (calibdata/TrialFileConversion), as the pages
// that read trial files hold them until the trial is taken.
#include <filesystem>

namespace calibdata {

// What a Browse made aside and the trial's files they replace when the trial is taken.
struct AsideTrialFiles {
    std::filesystem::path copy;             // the chosen file's copy under its aside name
    std::filesystem::path copyTarget;       // the trial's copy; empty: none is kept (the file
                                            // is converted where it lies, or was chosen there)
    std::filesystem::path converted;        // the conversion of the aside copy
    std::filesystem::path convertedTarget;  // the trial's converted file
    bool empty() const { return copy.empty() && converted.empty(); }
};

}  // namespace calibdata
