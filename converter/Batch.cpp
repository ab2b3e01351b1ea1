/*
 * Plans a batch from one chosen path, asks the operator with a Yes/No box, converts each listed
 * file with GetDataNow and turns the outcome into a message. PlanBatch gives the folder, extension
 * and sorted names that BatchQuestionText, BatchFilePath and RunBatch all index by position.
 * RunBatch reuses the caller's ConverterRunState: it sets OutputFileName before each file and
 * reads Warnings after it. BatchSummaryText renders the resulting counts, warnings and failures.
 */
#include "converter/Batch.h"

#include "converter/CommandLine.h"
#include "converter/Conversion.h"
#include "converter/TextRoutines.h"
#include "converter/WindowTexts.h"
#include "platform/LineEnd.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <new>

namespace velkorn {

BatchPlan PlanBatch(const std::string& chosenPath) {
    BatchPlan plan;
    // "/data/run.F25" gives folder "/data" and name "run.F25"; a bare "run.F25" gives folder ".".
    const std::size_t slash = chosenPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    plan.Folder = slash == std::string::npos ? std::string(".") : chosenPath.substr(0, slash);
    // "/run.F25" leaves an empty folder, so the root is kept as "/", which BatchFilePath then
    // joins without doubling the slash.
    if (plan.Folder.empty()) plan.Folder = "/";
    const std::size_t dot = name.rfind('.');
    // "run.F25" gives "F25"; "README" gives "README" whole; "run." gives empty text.
    plan.Extension = dot == std::string::npos ? name : name.substr(dot + 1);
    plan.Files = FindFilesByExtension(plan.Folder, plan.Extension);
    // Names equal without regard to case are ordered by their bytes ("RUN.F25" before "run.F25"),
    // so the order never depends on how the folder was listed.
    std::stable_sort(plan.Files.begin(), plan.Files.end(), [](const std::string& a, const std::string& b) {
        const std::string la = plat::toLower(a), lb = plat::toLower(b);
        return la != lb ? la < lb : a < b;
    });
    return plan;
}

std::string BatchQuestionText(const BatchPlan& plan) {
    std::string text = "The following files were found with the same extension. " + plat::kCrLf;
    const std::size_t count = plan.Files.size();
    // 20 files list all 20 names; 25 files list 19 and "... and 6 more files", so there are never
    // more than 20 name lines.
    const std::size_t listed = count <= kBatchQuestionNameLines ? count : kBatchQuestionNameLines - 1;
    for (std::size_t i = 0; i < listed; ++i) text += "     \x95 " + plan.Files[i] + plat::kCrLf;
    if (listed < count) text += "     ... and " + std::to_string(count - listed) + " more files" + plat::kCrLf;
    text += " Do you wish to convert all of the files to PDDX Standard?" + plat::kCrLf + plat::kCrLf +
            "Click <Yes> to continue or <No> to cancel...";
    return text;
}

plat::MessageBoxRequest BatchQuestion(const BatchPlan& plan) {
    plat::MessageBoxRequest question;
    question.title = std::string(kBatchTitle);
    question.text = BatchQuestionText(plan);
    question.buttons = plat::vbYesNo;
    question.defaultButton = plat::vbDefaultButton1;
    question.escapeAnswer = plat::vbNo;
    return question;
}

std::string BatchProgressText(std::size_t index, std::size_t total) {
    // `index` counts from 0, so the first file reads "1 of N".
    return "Converting file " + std::to_string(index + 1) + " of " + std::to_string(total);
}

std::string BatchFilePath(const BatchPlan& plan, std::size_t index) {
    // at() throws std::out_of_range for an index past the plan.
    const std::string& name = plan.Files.at(index);
    return plan.Folder == "/" ? "/" + name : plan.Folder + "/" + name;
}

BatchSummary RunBatch(ConverterRunState& state, const BatchPlan& plan,
                      const std::function<void(const std::string&)>& onFile) {
    BatchSummary summary;
    // The output each written file came from: two inputs whose names differ only in the
    // extension's case ("run1.F25", "run1.f25") have one output, and the second must not
    // replace the first's without a word.
    std::map<std::string, std::string> writtenFrom;
    for (std::size_t i = 0; i < plan.Files.size(); ++i) {
        const std::string& name = plan.Files[i];
        const std::string path = BatchFilePath(plan, i);
        if (onFile) onFile(path);
        // GetDataNow writes to state.OutputFileName, so it must be set before the call.
        state.OutputFileName = calibdata::OutputFileNameFor(path);
        // A repeated output is refused before anything is read, so the first file's output stays
        // whole.
        if (auto it = writtenFrom.find(state.OutputFileName); it != writtenFrom.end()) {
            const std::string output = std::filesystem::path(state.OutputFileName).filename().string();
            summary.Failed.push_back({name, "its output " + output + " was written from " + it->second + " in this batch", {}});
            continue;
        }
        // A refusal removes the file's earlier output: the summary names what went.
        std::error_code ec;
        // symlink_status with `ec` never throws: a missing entry or a failed lookup gives false,
        // and a link does not count as a regular file.
        const bool outputBefore = std::filesystem::is_regular_file(std::filesystem::symlink_status(state.OutputFileName, ec));
        // Lets the check after the try tell whether this file added a failure.
        const std::size_t failedBefore = summary.Failed.size();
        try {
            switch (GetDataNow(state, path)) {
            case GetDataResult::Written:
                ++summary.Converted;
                writtenFrom.emplace(state.OutputFileName, name);
                // readInput clears Warnings for each file, so these belong to this file alone.
                if (!state.Warnings.empty()) summary.Warned.push_back({name, path, state.Warnings});
                break;
            case GetDataResult::UnknownFileType:
                summary.Failed.push_back({name, std::string(kUnknownFileType), {}});
                break;
            // Any other result means no output was written.
            default: summary.Failed.push_back({name, "nothing was written", {}}); break;
            }
        } catch (const ConversionError& e) {
            // cause() leaves out the path, since the summary already names the file.
            summary.Failed.push_back({name, e.cause(), {}});
        } catch (const std::bad_alloc&) {
            // Caught before std::exception so that this case gets plain wording.
            summary.Failed.push_back({name, "out of memory", {}});
        } catch (const std::exception& e) {
            summary.Failed.push_back({name, e.what(), {}});
        }
        // The output existed, this file failed and nothing is there now: the failed run removed
        // it.
        if (outputBefore && summary.Failed.size() > failedBefore &&
            !std::filesystem::exists(std::filesystem::symlink_status(state.OutputFileName, ec)))
            summary.Failed.back().RemovedOutput = std::filesystem::path(state.OutputFileName).filename().string();
    }
    return summary;
}

std::string BatchSummaryText(const BatchSummary& summary) {
    // Warned files are also counted in Converted, so they are not added again.
    const int total = summary.Converted + static_cast<int>(summary.Failed.size());
    std::string text = std::to_string(summary.Converted) + " of " + std::to_string(total) +
                       (total == 1 ? " file" : " files") + " converted to PDDX.";
    if (!summary.Warned.empty()) {
        text += plat::kCrLf + plat::kCrLf + "Converted, with warnings (" + std::string(kWarningsAre) + "):";
        for (const BatchWarned& w : summary.Warned)
            text += plat::kCrLf + "     \x95 " + PrintableLine(w.File) + ":" + plat::kCrLf +
                    WarningListText(w.Path, w.Warnings, "        ");
    }
    if (!summary.Failed.empty()) {
        text += plat::kCrLf + plat::kCrLf + "Not converted:";
        for (const BatchFailure& f : summary.Failed) {
            text += plat::kCrLf + "     \x95 " + PrintableLine(f.File) + ": " + PrintableLine(f.Cause);
            if (!f.RemovedOutput.empty())
                text += plat::kCrLf + "        its earlier output " + PrintableLine(f.RemovedOutput) + " was removed";
        }
    }
    return text;
}

}  // namespace velkorn
