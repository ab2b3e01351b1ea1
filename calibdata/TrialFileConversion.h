#pragma once
// The conversion of a trial file the operator chose (the FWD data step of a sensor or load
// cell trial, the center relative trial, the field relative trial), made aside, so that the
// trial's files change only when the trial is taken.
//
// The folder of the trial's files is the interim calibration's folder, or, for the field
// relative calibrations that convert a file where it lies, the chosen file's own folder. The
// chosen file is copied there under a name of its own ("~Browse<n>-" + its name) and that
// copy is converted: the converter writes its output beside its input, so the conversion
// carries the aside name too. Nothing of the trial's files (an earlier trial's copy and
// converted file of the same names) is written or removed meanwhile. When the trial is
// taken, TakeTrialFiles renames the aside conversion over the trial's converted file and the
// aside copy over the trial's copy, each by one atomic rename; when the file is refused,
// Discard (or the end of the conversion's life) removes them. A program killed at any moment
// of a Browse therefore leaves the trial's files byte for byte and at most files under aside
// names, which the next Browse into that folder and the program's start remove
// (RemoveFilesLeftAside). Only regular files are ever removed or replaced, and the file the
// operator chose is never touched.
//
//   TrialFileConversion conversion(state, chosen, pending);  // keeps `pending`'s aside files
//   Declined: nothing was written; path() is the converted file already there
//   Failed: ConversionFailureText(chosen, result().reason)
//   Converted: read path(); refused: Discard(); usable: pending = Keep()
//   the trial taken: TakeTrialFiles(pending)
#include "calibdata/AsideTrialFiles.h"
#include "calibdata/ConverterLink.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace calibdata {

struct CalibState;

// Whether `name` is the name of a file made aside by a Browse ("~Browse<n>-...").
bool IsAsideName(std::string_view name);

// Replaces the trial's files by the aside ones, the converted file first, each by one atomic
// rename; an aside copy with no target is removed. Only a regular file is replaced. Returns
// "" or one line per file that could not be taken, naming it and the system's reason (its
// aside file then stays, for the next Browse or start to remove).
std::string TakeTrialFiles(const AsideTrialFiles& files);
// Removes the aside files (regular files only). Returns "" or one line per file that could
// not be removed.
std::string DiscardTrialFiles(const AsideTrialFiles& files);

// What a page that reads trial files does with the aside files of its Browses (`pending`:
// those of the last file read whose trial may still be taken):
// - a new trial starts: whatever is aside goes (RemoveFilesLeftAside), nothing is pending;
void StartTrialFiles(const CalibState& state, AsideTrialFiles& pending);
// - a file is read and shown: the earlier pending files go, `fresh` is pending;
void PendTrialFiles(AsideTrialFiles& pending, AsideTrialFiles fresh);
// - the trial is taken: the pending files replace the trial's (TakeTrialFiles), and a file
//   that could not be taken is told through the message box.
void TakePendingTrialFiles(AsideTrialFiles& pending);

// Removes the regular files under aside names in `folder`, but those of `keep` (the aside
// files of a Browse whose trial may still be taken). A folder that cannot be read is left.
void RemoveFilesLeftAside(const std::filesystem::path& folder, const AsideTrialFiles& keep = {});
// The same for the interim calibration's folder of `state` (nothing when there is none).
void RemoveFilesLeftAside(const CalibState& state, const AsideTrialFiles& keep = {});

// For tests: told before every file call of this unit (making the folder, the copy, the
// converter's run, each rename and removal) with the call's name and its path.
class TrialFileCallHook {
public:
    virtual ~TrialFileCallHook() = default;
    virtual void before(std::string_view call, const std::filesystem::path& path) = 0;
};
// Sets the hook (nullptr: none); the caller keeps it alive while it is set.
void SetTrialFileCallHook(TrialFileCallHook* hook);

class TrialFileConversion {
public:
    // Removes what earlier Browses left aside in the folder of the trial's files (but
    // `keep`'s), asks the replace question when the trial's converted file is there, then
    // copies `chosen` aside and converts the copy.
    TrialFileConversion(CalibState& state, const std::string& chosen, const AsideTrialFiles& keep = {});
    // Removes the aside files unless they were kept.
    ~TrialFileConversion();
    TrialFileConversion(const TrialFileConversion&) = delete;
    TrialFileConversion& operator=(const TrialFileConversion&) = delete;

    // Failed results name the file the operator chose, never the aside copy.
    const ConversionResult& result() const { return result_; }
    // The file to read: Converted, the aside conversion; Declined, the trial's converted file
    // already there; Failed, the chosen file.
    const std::string& path() const { return path_; }

    // `text` (a refusal of the reading of path()) with the aside files' paths replaced by the
    // chosen file's: every line told to the operator names the file that was chosen.
    std::string NamingChosen(std::string text) const;

    // Removes the aside files. Returns "" or one line per file that could not be removed.
    std::string Discard();
    // Hands the aside files over to be taken with the trial (TakeTrialFiles) or discarded.
    AsideTrialFiles Keep();

private:
    ConversionResult result_;
    std::string chosen_;
    std::string path_;
    AsideTrialFiles aside_;
    std::vector<std::string> asideNames_;  // the aside files' paths, as the reading may name them
};

}  // namespace calibdata
