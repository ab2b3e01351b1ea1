/*
 * Chooses and creates the data folder, takes a per-folder lock so that one program uses it at a
 * time, clears what killed writers left, and runs the start-up sequence. The lock is an flock on a
 * file inside the data folder, and StartRefused turns a failed lock into the program's exit code.
 * RemoveStaleTemporaries relies on the lock already being held. RunStartup sets the shared state
 * and the pages in a fixed order, guarding each page call because a null page is absent from the
 * build.
 */
#include "shell/Startup.h"

#include "acquisition/frmDAQ.h"
#include "calibdata/CalibState.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/FileSystem.h"
#include "platform/Printable.h"
#include "shell/Clone.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace shell {

namespace {
// An unset variable and one set to an empty value both give an empty string, so callers treat them
// alike.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

fs::path DataFolder() {
    // SKELLMAR_HOME is used as given, even when relative. XDG_DATA_HOME is ignored when relative,
    // and an empty HOME falls back to the current directory.
    if (std::string home = env("SKELLMAR_HOME"); !home.empty()) return fs::path(home);
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "Skellmar";
    std::string home = env("HOME");
    if (home.empty()) home = ".";
    return fs::path(home) / ".local" / "share" / "Skellmar";
}

fs::path EnsureDataFolder() {
    const fs::path folder = DataFolder();
    std::error_code ec;
    // The error code is kept only for the message: success is judged afterwards by is_directory,
    // so an existing folder passes. When no error code was set, the message says a file is in the
    // way.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder))
        throw std::runtime_error("The data folder " + folder.string() + " cannot be created" +
                                 (ec ? ": " + ec.message() : std::string(" (a file of that name is in the way)")));
    return folder;
}

fs::path InstanceLockPath(const fs::path& dataFolder) { return dataFolder / "Skellmar.lock"; }

InstanceLock::InstanceLock(const fs::path& lockFile) {
    // O_NOFOLLOW refuses a symbolic link at the lock's name. O_CLOEXEC keeps the descriptor out of
    // started child processes, so no child can go on holding the lock after the program exits. The
    // 0600 mode applies only when the file is created.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem_ = "cannot open " + lockFile.string() + ": " + std::strerror(errno);
        return;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting. errno
    // is read before close, which could change it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldByAnother_ = errno == EWOULDBLOCK;
        problem_ = errno == EWOULDBLOCK ? "another Skellmar is running with the data folder " +
                                              lockFile.parent_path().string()
                                        : "cannot lock " + lockFile.string() + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    // The process id, for a person looking at the file; the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The file is emptied only after the lock is taken, so a refused start never wipes the running
    // holder's process id. A failed write is ignored.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const auto written = ::write(fd, pid.data(), pid.size());
    }
    // fd_ is set last, so acquired() is true only when both the open and the lock succeeded.
    fd_ = fd;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

void RemoveStaleTemporaries(const fs::path& dataFolder) {
    plat::removeStaleTemporaries(dataFolder);
    std::error_code ec;
    // The error-code overloads make an unreadable folder or entry end the scan quietly instead of
    // throwing. is_directory follows links, hence the separate link test, and only folders
    // directly inside the data folder are visited.
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind) && !it->is_symlink(kind)) {
            plat::removeStaleTemporaries(it->path());
            // A trial file's Browse killed on the way leaves its aside copy and conversion.
            calibdata::RemoveFilesLeftAside(it->path());
        }
    }
}

std::optional<int> StartRefused(const InstanceLock& lock, std::FILE* err) {
    if (lock.acquired()) return std::nullopt;
    if (lock.heldByAnother()) return 0;
    // The problem text includes the lock file's path, which may contain any bytes.
    std::string line = "Skellmar: " + lock.problem();
    // One line, whatever the path holds.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    // and no control byte of it reaches the terminal.
    line = plat::printableLine(line);
    std::fprintf(err, "%s\n", line.c_str());
    std::fflush(err);
    return 1;
}

void CloneHeaderValues::SetProcedureName(const std::string& text) { clone_.SetProcedureName(text); }
void CloneHeaderValues::SetFWDOwnerName(const std::string& text) { clone_.SetFWDOwnerName(text); }
void CloneHeaderValues::SetFWDName(const std::string& text) { clone_.SetFWDName(text); }

fs::path HelpFileFor(const fs::path& programFolder) { return programFolder / "SkellmarHelp.hlp"; }

// Review working files are removed before the interim calibration check, so a killed review's
// files are not counted as interim calibrations.
void RunStartup(calibdata::CalibState& state, calibdata::pages::Pages& pages, Clone& clone, acq::frmDAQ& daq) {
    state.HelpFile = HelpFileFor(state.ProgramFolder);
    state.SetupPending = true;

    // What a review left, killed before it ended, is no calibration: it goes before the start
    // page looks for interim calibrations.
    calibdata::lifecycle::RemoveReviewWorkingFiles(state.ProgramFolder);

    // Any interim calibration file, a plain "InterimCal.DDX" included.
    state.InterimOpen = calibdata::FileExists(state.ProgramFolder / "InterimCal*.DDX");
    if (state.InterimOpen && pages.about) pages.about->SetInterimButtonsEnabled(true);

    clone.SetBoardName(daq.FindBoard());

    // A DAQTargetType of 0 selects review mode, in which kReviewBoardName replaces the name
    // FindBoard returned.
    if (daq.DAQTargetType != 0) {
        state.ReviewMode = false;
        if (pages.setup) pages.setup->SetSimulationRowVisible(false);
    } else {
        state.ReviewMode = true;
        if (pages.about) pages.about->SetReviewMode(true);
        clone.SetBoardName(kReviewBoardName);
    }
    state.AutoPrint = false;
    if (pages.relative) pages.relative->SetAutoPrintOption(1);
    if (pages.setup) pages.setup->SetAutoPrintOption(1);

    if (state.InterimOpen && pages.about) pages.about->SetReadCalCenterEnabled(false);

    // InitializeBoard runs in both modes, after the mode and its controls are set.
    daq.InitializeBoard();

    state.NumberOfDeflectionSensors = 7;
    state.AccelConstantsComputed = false;
    state.DateTimeVerified = false;
    state.SmoothingVerified = false;
    state.WarmedUp = false;
    state.DropReviewMode = false;
    state.EnglishUnits = true;

    // Each page is raised in turn, so the about page, raised last, ends on top.
    for (calibdata::pages::Page* p :
         {static_cast<calibdata::pages::Page*>(pages.setup), static_cast<calibdata::pages::Page*>(pages.mainMenu),
          static_cast<calibdata::pages::Page*>(pages.about)})
        if (p) p->BringToFront();
}

}  // namespace shell
