#pragma once
// Batch conversion of a folder: every file with the chosen file's extension, converted in
// name order, each to its own "cvt.DDX" beside it. A file that fails is skipped and named
// in the summary; the batch goes on with the next one.
#include "converter/ConverterSettings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkorn {

inline constexpr std::string_view kBatchTitle = "Batch Processing of FWD Files";

struct BatchPlan {
    std::string Folder;     // the chosen file's folder, without a trailing "/"
    std::string Extension;  // the text after the last "." of the chosen file's name
    std::vector<std::string> Files;  // names only, sorted by name without regard to case
};

// The plan for the file chosen in the dialog. A name without "." counts whole as its
// extension (so only names ending with it are listed). Throws plat::FileError when the
// folder cannot be listed.
BatchPlan PlanBatch(const std::string& chosenPath);

// The question before a batch, Windows-1252 bytes (the bullet is 0x95).
std::string BatchQuestionText(const BatchPlan& plan);

struct BatchFailure {
    std::string File;   // the name in the folder
    std::string Cause;  // why it was not converted
};

struct BatchSummary {
    int Converted = 0;
    std::vector<BatchFailure> Failed;
};

// Converts every file of the plan by `state.CurrentFileType` with direct output, in the
// plan's order. `onFile` (when given) runs with each file's path before it is converted.
BatchSummary RunBatch(ConverterRunState& state, const BatchPlan& plan,
                      const std::function<void(const std::string&)>& onFile = {});

// The message after a batch: how many files were converted and each failed file with its
// cause.
std::string BatchSummaryText(const BatchSummary& summary);

}  // namespace velkorn
