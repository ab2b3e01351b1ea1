#include "calibdata/ConverterLink.h"

#include "calibdata/CalibState.h"
#include "calibdata/ConverterFileType.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <exception>
#include <utility>
#include <filesystem>
#include <system_error>

namespace calibdata {

namespace fs = std::filesystem;

std::optional<std::string> FWDFileFilterFor(std::int32_t manufacturer) {
    const char* first = nullptr;
    switch (manufacturer) {
    case ManufacturerCode::Dynatest: first = "F20 or F25 Files|*.F**"; break;
    case ManufacturerCode::CarlBro:
    case ManufacturerCode::KUAB: first = "FWD File|*.FWD"; break;
    case ManufacturerCode::JILS: first = "DAT Files|*.DAT"; break;
    default: return std::nullopt;
    }
    return std::string(first) + "|PDDX Files|*.ddx|All Files|*.*";
}

void setFileFilter(CalibState& state) {
    if (auto filter = FWDFileFilterFor(state.Manufacturer)) state.FWDFileFilter = std::move(*filter);
}

plat::FileDialogRequest FWDFileOpenRequest(const CalibState& state, std::string title) {
    plat::FileDialogRequest request;
    request.title = std::move(title);
    request.filter = state.FWDFileFilter;
    request.initialDir = state.LocationOfFWDDataTransfer;
    request.mustExist = true;
    return request;
}

std::optional<std::int32_t> FWDFileTypeFor(std::int32_t manufacturer, std::string_view extension) {
    struct Rule {
        const char* extension;
        ConverterFileType type;
    };
    // Per maker: its own extensions, then the code for any other extension.
    auto pick = [&](std::initializer_list<Rule> rules, ConverterFileType other) -> std::int32_t {
        const std::string ext = plat::toUpper(extension);
        if (ext == "DDX") return toCode(ConverterFileType::PDDX);
        for (const Rule& r : rules)
            if (ext == r.extension) return toCode(r.type);
        return toCode(other);
    };
    using T = ConverterFileType;
    switch (manufacturer) {
    case ManufacturerCode::Dynatest:
        return pick({{"F25", T::DynatestF25}, {"F20", T::DynatestF20}, {"FWD", T::DynatestF20}}, T::DynatestF25);
    case ManufacturerCode::CarlBro:
        return pick({{"FWD", T::CarlBroFWD}, {"TXT", T::CarlBroIni}, {"TST", T::CarlBroIni}}, T::CarlBroFWD);
    case ManufacturerCode::JILS:
        return pick({{"DAT", T::JilsDat}, {"PAR", T::JilsPar}, {"CFG", T::JilsCfg}}, T::JilsDat);
    case ManufacturerCode::KUAB: return pick({{"FWD", T::KuabFwd}, {"INI", T::KuabIni}}, T::KuabFwd);
    default: return std::nullopt;
    }
}

void SetFWDFileType(CalibState& state) {
    if (auto code = FWDFileTypeFor(state.Manufacturer, state.FWDDataFileExtension))
        state.ConverterFileTypeCode = *code;
}

std::string PathWithoutExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && dot >= nameStart ? path.substr(0, dot) : path;
}

std::string OutputFileNameFor(const std::string& path, std::string_view suffix) {
    return PathWithoutExtension(path) + std::string(suffix);
}

namespace {

ConversionResult failed(std::string reason) {
    ConversionResult r;
    r.outcome = ConversionOutcome::Failed;
    r.reason = std::move(reason);
    return r;
}

// The first line of a program's standard error that holds more than blanks.
std::string firstLine(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!plat::TrimSpacesAndTabs(line).empty()) return line;
        start = end + 1;
    }
    return {};
}

// The last line that holds more than blanks: the converter ends with its one line of cause.
std::string lastLine(const std::string& text) {
    std::string found;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!plat::TrimSpacesAndTabs(line).empty()) found = line;
        start = end + 1;
    }
    return found;
}

// Removes every spelling of `name` in `folder` ("cvt.ddx", "cvt.DDX"): the converted file
// of an earlier run must not be read as the result of this one. Only regular files go.
void removeOutput(const fs::path& folder, const std::string& name) {
    // Each pass removes one spelling; a folder holds few of them.
    for (int pass = 0; pass < 64; ++pass) {
        const std::optional<fs::path> found = plat::findNoCase(folder, name);
        if (!found) return;
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(*found, ec)))
            throw plat::FileError(*found, "it is not a regular file and cannot be replaced");
        if (!fs::remove(*found, ec) || ec)
            throw plat::FileError(*found, ec ? ec.message() : "it could not be removed");
    }
}

// A field relative calibration needs no calibration open: its files are converted where
// they lie (a copy into the program's data folder could replace a file of the same name
// there, and a converted "InterimCal..." file would pass for an interim calibration).
bool FieldProcedure(const CalibState& state) {
    return state.CurrentProcedure == ProcedureCode::MonthlyRelative ||
           state.CurrentProcedure == ProcedureCode::ReplaceSensorRelative;
}

}  // namespace

bool CopiesIntoInterimFolder(const CalibState& state) {
    return state.CurrentProcStep != StepCode::MonthlyTrialResults &&
           state.CurrentProcStep != StepCode::ReplaceTrialResults && !FieldProcedure(state);
}

std::optional<std::string> ConvertedFileOnDisk(const std::string& input) {
    const std::string output = OutputFileNameFor(input);
    const fs::path outputPath(output);
    const fs::path folder = outputPath.parent_path().empty() ? fs::path(".") : outputPath.parent_path();
    const std::string name = outputPath.filename().string();
    const std::optional<fs::path> found = plat::findNoCase(folder, name);
    if (!found) return std::nullopt;
    // The two names differ in case only: the folder part stays as it was written.
    return output.substr(0, output.size() - name.size()) + found->filename().string();
}

bool ReplaceConvertedFile(const std::string& existing) {
    const int answer = plat::MsgBox("The file " + existing + " already exist." + plat::kCrLf +
                                        "Do you want to replace the existing file?" + plat::kCrLf +
                                        "If you say NO, please save existing file with a new name.",
                                    plat::vbYesNo + plat::vbExclamation, plat::appTitle());
    return answer == plat::vbYes;
}

std::string NamingShown(std::string text, const std::string& named, const std::string& shown) {
    if (named.empty() || named == shown) return text;
    for (std::size_t at = text.find(named); at != std::string::npos; at = text.find(named, at + shown.size()))
        text.replace(at, named.size(), shown);
    return text;
}

ConversionResult RunConverter(const CalibState& state, const std::string& input, const std::string& shown) {
    // Every line told names `shown`: the converter only ever saw `input`.
    auto told = [&](std::string line) { return NamingShown(std::move(line), input, shown); };
    // One argument and no shell: the path may hold blanks, quotes, ";" or "," and reaches
    // the converter as it is (it splits at the last ",").
    const fs::path program = lifecycle::ExecutableFolder() / lifecycle::ConverterExecutableName();
    const plat::ProcessResult run = plat::seams().process->runAndWait(
        program.string(), {input + "," + std::to_string(state.ConverterFileTypeCode)},
        std::chrono::duration_cast<std::chrono::milliseconds>(kConverterTimeLimit));
    if (!run.started) return failed("the converter could not be started: " + run.error);
    const std::string errorLine = told(lastLine(run.errorOutput));
    auto failedRun = [&](std::string why) {
        ConversionResult r = failed(told(std::move(why)));
        r.exitCode = run.timedOut ? -1 : run.exitCode;
        r.errorLine = errorLine;
        return r;
    };
    if (run.timedOut)
        return failedRun("the converter did not finish within " + std::to_string(kConverterTimeLimit.count()) +
                         " seconds and was stopped");
    if (run.exitCode != 0) {
        std::string why = firstLine(run.errorOutput);
        if (why.empty())
            why = run.error.empty() ? "the converter ended with status " + std::to_string(run.exitCode) : run.error;
        return failedRun(why);
    }
    if (!ConvertedFileOnDisk(input))
        return failedRun(input == shown ? "the converter wrote no file " + OutputFileNameFor(input, "cvt.ddx")
                                        : "the converter wrote no file for " + shown);
    ConversionResult done;
    done.outcome = ConversionOutcome::Converted;
    done.exitCode = 0;
    done.errorLine = errorLine;
    return done;
}

ConversionResult ConvertFWDFile(CalibState& state, std::string& path) {
    const std::string chosen = path;
    try {
        // 1. The copy into the interim calibration's folder (the field relative
        //    calibrations convert the file where it lies).
        if (CopiesIntoInterimFolder(state)) {
            const fs::path source(path);
            const fs::path folder = InterimFolderPath(state);
            fs::create_directories(folder);
            const fs::path target = plat::resolveNoCase(folder, source.filename().string());
            std::error_code ec;
            // A file chosen from the interim folder itself is used as it is: copying it onto
            // itself would empty it.
            if (!(fs::exists(target, ec) && fs::equivalent(source, target, ec)))
                plat::copyFileAtomic(source, target);
            path = target.string();
        }

        // 2. The output, and the question when it exists already: the question names the
        //    file as it lies on disk.
        const std::string output = OutputFileNameFor(path, "cvt.ddx");
        const fs::path outputPath(output);
        if (const std::optional<std::string> existing = ConvertedFileOnDisk(path)) {
            if (!ReplaceConvertedFile(*existing)) {
                ConversionResult declined;
                declined.outcome = ConversionOutcome::Declined;
                return declined;
            }
            removeOutput(outputPath.parent_path().empty() ? fs::path(".") : outputPath.parent_path(),
                         outputPath.filename().string());
        }

        // 3. The converter; its lines name the file as it was given.
        ConversionResult r = RunConverter(state, path, chosen);
        if (r.outcome == ConversionOutcome::Converted) path = output;
        return r;
    } catch (const plat::FileError& e) {
        return failed(e.what());
    } catch (const fs::filesystem_error& e) {
        return failed(e.what());
    } catch (const InterimCalError& e) {
        return failed(e.what());
    }
}

std::string ConversionFailureText(const std::string& chosen, const std::string& reason) {
    return "The FWD file " + chosen + " could not be converted:" + plat::kCrLf + reason;
}

}  // namespace calibdata
