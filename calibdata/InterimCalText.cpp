/*
 * Builds the English text that the interim calibration file's save and restore show when they
 * refuse or fail. The interimtext functions return fixed sentences or fill a few values into one.
 * InterimRestoreResult::description() gives a one-line form of a result. InterimRefusalText stacks
 * a heading, the file name and the problem, with its section and key when a key is named, using CR
 * LF line ends. InterimRestoreFailureText adds a closing note that the calibration was not
 * continued and the file was left as it is.
 */
#include "calibdata/InterimCalText.h"

#include "calibdata/InterimCal.h"
#include "platform/LineEnd.h"

namespace calibdata {

namespace interimtext {

std::string UnfinishedCalibration() {
    return "It is an unfinished calibration: its setup was never completed, so the file holds no saved "
           "calibration and cannot be continued. Delete it with \"Delete Interim Calibration\".";
}

std::string EmptyFile() {
    return "The file is empty, so no calibration can be continued from it. Delete it with \"Delete Interim "
           "Calibration\".";
}

// Like the other lower-case texts here, it reads on after a prefix such as the "file: " that
// description() puts before the problem.
std::string UnrestoredFile() {
    return "the file could not be read when the calibration was continued; it is not "
           "overwritten with what was read of it. Continue the calibration again once the "
           "file is mended, or start a new calibration.";
}

std::string NoSetupPage() { return "no setup page holds the FWD configuration"; }

// For example, ("RelTrials", 12, 10) gives "RelTrials is 12; it must be 0 to 10"; the lower end is
// always written as 0.
std::string SaveCountOutOfRange(const std::string& name, long long value, long long highest) {
    return name + " is " + std::to_string(value) + "; it must be 0 to " + std::to_string(highest);
}

std::string NothingNamed(const std::string& what) { return "No " + what + " is named"; }

std::string FolderNotCreated(const std::string& reason) { return "the interim folder cannot be created: " + reason; }

std::string CenterConfigNotWritten(const std::string& path, const std::string& reason) {
    return "The center configuration " + path + " could not be written: " + reason;
}

std::string PageCallFailed(const std::string& what, const std::string& reason) {
    return "the " + what + " failed: " + reason;
}

// For example, (12, 0, 10) gives "the count 12 is out of range (0 to 10)".
std::string CountOutOfRange(long long count, long long lo, long long hi) {
    return "the count " + std::to_string(count) + " is out of range (" + std::to_string(lo) + " to " +
           std::to_string(hi) + ")";
}

}  // namespace interimtext

std::string InterimRestoreResult::description() const {
    // A successful result has no description, so callers get an empty string. Without a key the
    // text is "file: problem"; with one it also names the key and its section.
    if (ok) return {};
    if (key.empty()) return file + ": " + problem;
    return "Key \"" + key + "\" in section [" + section + "] of " + file + ": " + problem;
}

// Unlike description(), this leaves out the file name, because InterimRefusalText already shows it
// above. The problem goes on its own line.
std::string InterimKeyProblemText(std::string_view section, std::string_view key, std::string_view problem) {
    return "Key \"" + std::string(key) + "\" in section [" + std::string(section) + "]:" + plat::kCrLf +
           std::string(problem);
}

std::string InterimRefusalText(const InterimRestoreResult& r) {
    using plat::kCrLf;
    // Only a failure to read says that the file cannot be read.
    const char* head = r.failure == InterimRestoreResult::Failure::Read ? "Cannot read the interim calibration file"
                                                                         : "Cannot continue the interim calibration";
    // The heading and the file name each take a line, followed by one blank line before the
    // problem.
    std::string text = std::string(head) + kCrLf + r.file + kCrLf + kCrLf;
    // The key form is used only when a key is named; a problem about the whole file stands alone.
    text += r.key.empty() ? r.problem : InterimKeyProblemText(r.section, r.key, r.problem);
    return text;
}

std::string InterimRestoreFailureText(const InterimRestoreResult& r) {
    using plat::kCrLf;
    std::string text = InterimRefusalText(r);
    // The two CR LF pairs put a blank line between the problem and the closing note.
    text += kCrLf + kCrLf +
            "The calibration has not been continued and the file has been left as it is; nothing will be "
            "saved over it.";
    return text;
}

}  // namespace calibdata
