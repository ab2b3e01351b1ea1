#pragma once
// Deleting trials: the confirmations' lists, the compaction of the trial records of one
// kind by TrialMap, the renumbering of the load cell and reference trials' files in the
// interim folder, and the whole deletion with its safety net.
//
// The interim file is never deleted: the records are compacted in memory and SaveInterimCal
// replaces the file atomically, so that a crash at any moment leaves a whole calibration.
// The safety copy "TempInterimDropData" (in the program's folder) holds the interim folder
// until the deletion has succeeded; when a step fails, the interim folder's files are put
// back from it, the state is put back as it was before the deletion, and the failure is
// reported.
#include "calibdata/CalibState.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace calibdata::pages { struct Pages; }

namespace results {

enum class TrialKind { LoadCell, Reference, Relative };

inline constexpr const char* kSafetyCopyName = "TempInterimDropData";

using TrialFlags = std::array<bool, 4>;

// TrialMap(j) = the old index of the (j + 1)-th trial not flagged, for j below the new
// count; the rest -1. `newCount` receives old count - flags set (among 0 to 3).
std::array<int, 4> TrialMap(const TrialFlags& flags, int oldCount, int& newCount);

// "Trial 3", "Trials 1 & 2", "Trials 1, 3 & 4": the list of the load cell confirmation.
std::string LoadCellDeletionList(const std::vector<int>& trialNumbers);

// The reference or relative confirmation's choice from the count and the two boxes' values
// (0 unchecked, 1 checked, 2 grey). `close` means no group is chosen: the frame closes
// without a question.
struct GroupChoice {
    std::string list;
    TrialFlags flags{};
    bool close = false;
};
GroupChoice GroupDeletionChoice(int count, int box0, int box1);

// Compacts the records of one kind by the state's flags of that kind (LoadCellTrialToDelete,
// RefTrialToDelete, RelTrialToDelete) and sets the new count. The reference kind then
// recomputes the reference statistics of every remaining trial, and the relative kind every
// sensor's FinalGain as the mean of its remaining relative trials' gains (0 when none
// remains). The files are renumbered apart (RenumberTrialFiles).
void CompactTrials(calibdata::CalibState& state, TrialKind kind);

// The file operations of the renumbering; tests pass ones that fail.
struct FileOps {
    std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
    std::function<void(const std::filesystem::path& path)> remove;
    static FileOps Real();
};

// Moves the remaining trials' drop files ("LoadCell"/"Reference" + t + "-H" + h + "D" + d
// + ".txt") and reports (extension "LC"/"RF" + t, case-sensitive) to their new numbers and
// deletes the files of the numbers no longer used. A missing source file is skipped; any
// other failure is thrown (plat::FileError).
void RenumberTrialFiles(const std::filesystem::path& interimFolder, TrialKind kind, int oldCount,
                        const TrialFlags& flags, int loadLevels, int dropsPerLevel, const FileOps& ops);

// The whole deletion of the flagged trials of one kind (the flags already set in the
// state): SaveInterimCal; for load cell and reference trials the safety copy; the
// compaction and the renumbering; `runView` (the page's view); SaveInterimCal. On a
// failure everything is put back (files from the safety copy, the state as it was) and
// the failure is shown to the operator; returns whether the deletion was done.
bool DeleteTrials(calibdata::CalibState& state, calibdata::pages::Pages& pages, TrialKind kind,
                  const std::function<void()>& runView, const FileOps& ops = FileOps::Real());

// Final gains from the relative trials held: the mean of each sensor's relative trial
// gains, 0 without a trial. The same mean the accepted relative trial is counted with.
void RecomputeFinalGains(calibdata::CalibState& state);

}  // namespace results
