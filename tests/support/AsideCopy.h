#pragma once
// The converter's argument ("<input>,<type code>") of a trial file's conversion, which is
// made aside: its input is the chosen file's copy under a name of its own in the folder of
// the trial's files.
#include "calibdata/TrialFileConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace skmtest {

// The converter's input: the argument up to its last ",".
inline std::filesystem::path ConverterInput(const std::string& arg) { return arg.substr(0, arg.rfind(',')); }

inline testing::AssertionResult IsAsideCopyArgument(const std::string& arg, const std::filesystem::path& folder,
                                                    const std::string& name, int code) {
    const std::filesystem::path input = ConverterInput(arg);
    const std::string file = input.filename().string();
    const std::string end = "-" + name;
    if (input.parent_path() == folder && calibdata::IsAsideName(file) && file.size() > end.size() &&
        file.compare(file.size() - end.size(), end.size(), end) == 0 &&
        arg.substr(arg.rfind(',') + 1) == std::to_string(code))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << arg << " is not an aside copy of " << name << " in " << folder << " with code "
                                       << code;
}

}  // namespace skmtest
