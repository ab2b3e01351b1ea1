#pragma once
// Batch conversion of a folder: every file with the chosen file's extension, converted in
// name order, each to its own "cvt.DDX" beside it. A file that fails is skipped and named
// in the summary; the batch goes on with the next one.
#include "converter/ConverterSettings.h"
#include "platform/Seams.h"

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

// The most lines of file names the question before a batch shows: a longer list shows its
// first files and then how many more there are, so that the question and its buttons fit
// on a 1024 x 768 screen whatever the size of the folder.
inline constexpr std::size_t kBatchQuestionNameLines = 20;

// The path of the plan's file at `index`: its folder, "/" and its name.
std::string BatchFilePath(const BatchPlan& plan, std::size_t index);

// The question before a batch, Windows-1252 bytes (the bullet is 0x95). Up to
// kBatchQuestionNameLines files are listed one a line; of a longer list, the first
// kBatchQuestionNameLines - 1 and then a line "     ... and N more files".
std::string BatchQuestionText(const BatchPlan& plan);

// The question before a batch as it is asked: Yes and No, Yes the default, and Escape (or
// closing the box) answers No.
plat::MessageBoxRequest BatchQuestion(const BatchPlan& plan);

// What the batch's progress window says while the file at `index` (from 0) of `total` is
// converted: "Converting file 3 of 500".
std::string BatchProgressText(std::size_t index, std::size_t total);

struct BatchFailure {
    std::string File;   // the name in the folder
    std::string Cause;  // why it was not converted
    // The name of the earlier output that the refusal removed (so that no stale output is
    // read as this file's conversion), or empty text when none was removed.
    std::string RemovedOutput;
};

// A converted file whose values only carried along were written as missing.
struct BatchWarned {
    std::string File;                   // the name in the folder
    std::string Path;                   // the path its warnings name
    std::vector<std::string> Warnings;  // the conversion's warnings, one a value
};

struct BatchSummary {
    int Converted = 0;
    std::vector<BatchFailure> Failed;
    std::vector<BatchWarned> Warned;  // of the converted files, in the plan's order
};

// Converts every file of the plan by `state.CurrentFileType` with direct output, in the
// plan's order. `onFile` (when given) runs with each file's path before it is converted.
BatchSummary RunBatch(ConverterRunState& state, const BatchPlan& plan,
                      const std::function<void(const std::string&)>& onFile = {});

// The message after a batch: how many files were converted, each converted file whose
// values only carried along were written as missing with its warnings under it
// (WarningListText), and each failed file with its cause and the earlier output its
// refusal removed. Names and causes are shown with their
// control bytes escaped as the command line shows them (PrintableLine), so that a tab or a
// binary byte quoted from a file reads alike in both.
std::string BatchSummaryText(const BatchSummary& summary);

}  // namespace velkorn
