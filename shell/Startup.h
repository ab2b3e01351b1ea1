#pragma once
// The program's start: its data folder, the one-instance lock, and the start-up sequence
// that runs once the acquisition front, the main window and its pages exist: help file,
// waiting interim calibrations, board or review mode, the first values of the shared
// state, and the three pages stacked so that the start page lies on top.
#include "calibdata/PageServices.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace calibdata { struct CalibState; }
namespace acq { class frmDAQ; }

namespace shell {

class Clone;

// The folder of the program's files (interim calibrations, center configuration,
// databases, templates): $SKELLMAR_HOME when set and not empty, else $XDG_DATA_HOME/Skellmar,
// else ~/.local/share/Skellmar. Not created here.
std::filesystem::path DataFolder();
// DataFolder(), created with its parents when missing. Throws std::runtime_error naming
// the folder when it cannot be created or is not a folder.
std::filesystem::path EnsureDataFolder();

// The lock file of the data folder: one running program per data folder (and so per user).
std::filesystem::path InstanceLockPath(const std::filesystem::path& dataFolder);

// An exclusive lock held on a lock file for the life of the object. The kernel releases it
// when the process ends, however it ends, so a lock file left by a crashed run never
// blocks a start; only a running program holding the lock does.
class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another running program holds the lock (or the file cannot be opened).
    bool acquired() const { return fd_ >= 0; }
    // True when the lock was not taken because another running program holds it.
    bool heldByAnother() const { return heldByAnother_; }
    // Why the lock was not taken, for a message on the terminal.
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    bool heldByAnother_ = false;
    std::string problem_;
};

// Removes the temporaries that writers killed mid-write left in the data folder and in the
// folders directly inside it (the interim folders); a running writer's stay. In those
// folders, the files a trial file's Browse made aside and could not remove go too. Run once
// the lock is held, so that no other program of this data folder is writing.
void RemoveStaleTemporaries(const std::filesystem::path& dataFolder);

// How a start ends for the lock it tried to take: nullopt when the lock is held (the start
// goes on); 0 without a word when another running program holds it (a second start ends
// silently); 1 after one line on `err` naming the lock file and the cause when the file
// cannot be opened or locked (a read-only data folder, a folder at the lock's name).
std::optional<int> StartRefused(const InstanceLock& lock, std::FILE* err);

// The header values written through Clone (pages::HeaderValues for the lower layers).
class CloneHeaderValues : public calibdata::pages::HeaderValues {
public:
    explicit CloneHeaderValues(Clone& clone) : clone_(clone) {}
    void SetProcedureName(const std::string& text) override;
    void SetFWDOwnerName(const std::string& text) override;
    void SetFWDName(const std::string& text) override;

private:
    Clone& clone_;
};

// The help file of a program folder: folder / "SkellmarHelp.hlp".
std::filesystem::path HelpFileFor(const std::filesystem::path& programFolder);

// The board name that review mode shows in every header.
inline constexpr const char* kReviewBoardName = "No Board: Review";

// The start-up sequence after the windows were created (state.ProgramFolder set): the
// help file, SetupPending, the working files reviews left removed
// (calibdata::lifecycle::RemoveReviewWorkingFiles), InterimOpen and the start page's
// buttons, the board search
// (FindBoard, the board name in every header), board or review mode with the controls
// that go with it, Auto Print off on both pages, InitializeBoard, the defaults, and the
// setup, main menu and start pages brought to the front in this order.
void RunStartup(calibdata::CalibState& state, calibdata::pages::Pages& pages, Clone& clone, acq::frmDAQ& daq);

}  // namespace shell
