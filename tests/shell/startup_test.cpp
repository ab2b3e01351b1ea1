// The program's start: the data folder, the one-instance lock, and the start-up sequence
// in review mode and with the emulated board.
#include "acquisition/DeviceFactory.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "shell/Clone.h"
#include "shell/Startup.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using skmtest::Log;
using skmtest::RecordingPages;

namespace {

// Writes one byte, so the file exists and is not empty; it overwrites any file already at that
// path.
void touch(const fs::path& p) { std::ofstream(p) << "x"; }

// Runs a whole start against a fresh temporary data folder. The listed files are created first,
// then the DAQ form is built on the named device kind, and RunStartup logs every page call into
// rec.log. Members are built in declaration order, so state must come before rec, which binds to
// *state, and buffers must come before daq.
struct Started {
    skmtest::TempDir data;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    RecordingPages rec{*state};
    shell::Clone clone;
    std::shared_ptr<acq::MemoryBufferLibrary> buffers = std::make_shared<acq::MemoryBufferLibrary>();
    std::unique_ptr<acq::frmDAQ> daq;

    explicit Started(const std::string& deviceKind, const std::vector<std::string>& files = {}) {
        state->ProgramFolder = data.path();
        for (const auto& f : files) touch(data.path() / f);
        daq = std::make_unique<acq::frmDAQ>(*state, acq::CreateDaqDevice(deviceKind, buffers), buffers);
        shell::RunStartup(*state, rec.pages, clone, *daq);
    }
    bool logged(const std::string& e) const {
        return skmtest::logged(rec.log, e);
    }
    // The entries of the log that bring a page to the front, in order.
    Log fronts() const {
        Log out;
        for (const auto& e : rec.log)
            if (e.size() > 13 && e.compare(e.size() - 13, 13, ".BringToFront") == 0) out.push_back(e);
        return out;
    }
};

TEST(Startup, ReviewModeWithoutABoard) {
    Started s("none");
    EXPECT_TRUE(s.state->ReviewMode);
    // Device kind "none" makes the start enter review mode and name the board for it.
    EXPECT_EQ(s.clone.GetBoardName(), "No Board: Review");
    EXPECT_TRUE(s.logged("frmAbout.SetReviewMode(true)"));
    EXPECT_FALSE(s.logged("frmSetup.SetSimulationRowVisible(false)"));
    // The help file path lies directly in the data folder, even though no such file was created.
    EXPECT_EQ(s.state->HelpFile, s.data.path() / "SkellmarHelp.hlp");
}

TEST(Startup, BoardModeWithTheEmulatedBoard) {
    Started s("emulated");
    EXPECT_FALSE(s.state->ReviewMode);
    // The emulated board's name is not pinned: it only has to differ from the review and simulator
    // names and be non-empty.
    EXPECT_NE(s.clone.GetBoardName(), "No Board: Review");
    EXPECT_NE(s.clone.GetBoardName(), "Simulator");
    EXPECT_FALSE(s.clone.GetBoardName().empty());
    EXPECT_TRUE(s.logged("frmSetup.SetSimulationRowVisible(false)"));
    EXPECT_FALSE(s.logged("frmAbout.SetReviewMode(true)"));
}

TEST(Startup, DefaultsAndFrontPagesInEitherMode) {
    for (const char* kind : {"none", "emulated"}) {
        Started s(kind);
        SCOPED_TRACE(kind);
        const calibdata::CalibState& st = *s.state;
        EXPECT_TRUE(st.SetupPending);
        EXPECT_FALSE(st.AutoPrint);
        EXPECT_EQ(st.NumberOfDeflectionSensors, 7);
        EXPECT_TRUE(st.EnglishUnits);
        EXPECT_FALSE(st.AccelConstantsComputed || st.DateTimeVerified || st.SmoothingVerified || st.WarmedUp ||
                     st.DropReviewMode);
        EXPECT_EQ(st.CurrentProcedure, 0);
        EXPECT_EQ(st.CurrentProcStep, 0);
        EXPECT_TRUE(s.logged("frmRelative.SetAutoPrintOption(1)"));
        EXPECT_TRUE(s.logged("frmSetup.SetAutoPrintOption(1)"));
        // These three pages come forward in exactly this order, and no other page does.
        EXPECT_EQ(s.fronts(), (Log{"frmSetup.BringToFront", "frmMainMenu.BringToFront", "frmAbout.BringToFront"}));
    }
}

TEST(Startup, WaitingInterimCalibrations) {
    struct Case {
        std::vector<std::string> files;
        bool open;
    };
    // The match ignores case and allows text between the InterimCal prefix and the .DDX extension;
    // a .bak copy or an unrelated file opens nothing.
    const Case cases[] = {
        {{}, false},
        {{"InterimCal.DDX"}, true},
        {{"InterimCal20240315-2.DDX"}, true},
        {{"interimcal20240315.ddx"}, true},
        {{"InterimCal20240315.bak", "OrvaneCenterConfig.Ini"}, false},
    };
    for (const Case& c : cases) {
        Started s("none", c.files);
        SCOPED_TRACE(c.files.empty() ? std::string("none") : c.files[0]);
        EXPECT_EQ(s.state->InterimOpen, c.open);
        EXPECT_EQ(s.logged("frmAbout.SetInterimButtonsEnabled(true)"), c.open);
        // A waiting calibration both enables the interim buttons and disables reading the centre
        // calibration, or it does neither.
        EXPECT_EQ(s.logged("frmAbout.SetReadCalCenterEnabled(false)"), c.open);
    }
}

// A review killed before it ended leaves its working file and folder (the stored
// calibration's copy, its drop files): the start removes them before it looks for interim
// calibrations, so the start page offers nothing of them; a waiting calibration stays.
TEST(Startup, WhatAKilledReviewLeftIsGoneBeforeTheStartPageLooks) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        bool open;
    };
    const Case cases[] = {
        {"a review's file and folder", {"ReviewCal20240315.DDX"}, false},
        {"a later review's, in another spelling", {"REVIEWCAL20240315-1.ddx"}, false},
        {"a review's beside a waiting calibration", {"ReviewCal20240315.DDX", "InterimCal20240314.DDX"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skmtest::TempDir data;
        // Each file gets a folder beside it holding two files; the folder is named as the file
        // without its four-character extension.
        for (const std::string& f : c.files) {
            touch(data.path() / f);
            // For example, "ReviewCal20240315.DDX" gives the folder "ReviewCal20240315".
            const fs::path folder = data.path() / f.substr(0, f.size() - 4);
            fs::create_directories(folder);
            touch(folder / "InterimCal.DDX");
            touch(folder / "Reference1-H1D1.txt");
        }
        auto state = std::make_unique<calibdata::CalibState>();
        state->ProgramFolder = data.path();
        RecordingPages rec{*state};
        shell::Clone clone;
        auto buffers = std::make_shared<acq::MemoryBufferLibrary>();
        acq::frmDAQ daq(*state, acq::CreateDaqDevice("none", buffers), buffers);
        shell::RunStartup(*state, rec.pages, clone, daq);
        std::vector<std::string> left;
        // Only the top level of the data folder is listed; the folders' contents are not checked.
        for (const auto& e : fs::directory_iterator(data.path())) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        std::vector<std::string> kept;
        for (const std::string& f : c.files)
            if (f.rfind("Interim", 0) == 0) kept.insert(kept.end(), {f, f.substr(0, f.size() - 4)});
        std::sort(kept.begin(), kept.end());
        // Sorting both sides makes the comparison independent of the directory's iteration order.
        EXPECT_EQ(left, kept);
        EXPECT_EQ(state->InterimOpen, c.open);
        EXPECT_EQ(skmtest::logged(rec.log, "frmAbout.SetInterimButtonsEnabled(true)"), c.open);
    }
}

// These settings stay in the process's environment after the test, for any test that runs later.
TEST(DataFolder, FromTheEnvironment) {
    ::setenv("SKELLMAR_HOME", "/srv/skm", 1);
    // A non-empty SKELLMAR_HOME is used as it is.
    EXPECT_EQ(shell::DataFolder(), fs::path("/srv/skm"));
    ::setenv("SKELLMAR_HOME", "", 1);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/op", 1);
    // An empty SKELLMAR_HOME counts as unset; without XDG_DATA_HOME, the folder is
    // HOME/.local/share/Skellmar.
    EXPECT_EQ(shell::DataFolder(), fs::path("/home/op/.local/share/Skellmar"));
    ::setenv("XDG_DATA_HOME", "/data/op", 1);
    // A set XDG_DATA_HOME takes precedence over HOME and gets Skellmar appended.
    EXPECT_EQ(shell::DataFolder(), fs::path("/data/op/Skellmar"));
}

TEST(DataFolder, CreatedAtFirstStart) {
    skmtest::TempDir tmp;
    ::setenv("SKELLMAR_HOME", (tmp.path() / "a" / "b").c_str(), 1);
    // Missing parent folders are created as well, and the resulting path is returned.
    EXPECT_EQ(shell::EnsureDataFolder(), tmp.path() / "a" / "b");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "a" / "b"));
    touch(tmp.path() / "file");
    ::setenv("SKELLMAR_HOME", (tmp.path() / "file").c_str(), 1);
    // A path naming an existing regular file cannot become the folder, so the call throws.
    EXPECT_THROW(shell::EnsureDataFolder(), std::runtime_error);
}

TEST(InstanceLock, OneHolderAtATime) {
    skmtest::TempDir tmp;
    const fs::path file = shell::InstanceLockPath(tmp.path());
    {
        shell::InstanceLock first(file);
        ASSERT_TRUE(first.acquired());
        // Even within the same process, a second lock on the file is refused while the first one
        // lives, and its problem text names another Skellmar.
        shell::InstanceLock second(file);
        EXPECT_FALSE(second.acquired());
        EXPECT_NE(second.problem().find("another Skellmar"), std::string::npos);
    }
    // The first lock's scope has ended, so the lock can be taken again.
    shell::InstanceLock again(file);
    EXPECT_TRUE(again.acquired());
}

TEST(InstanceLock, LockFileOfACrashedRunDoesNotBlock) {
    skmtest::TempDir tmp;
    const fs::path file = shell::InstanceLockPath(tmp.path());
    // The lock does not depend on whether the file exists or what it holds: a file already present
    // with a number in it is still taken.
    std::ofstream(file) << "99999\n";  // left behind by a run that ended without cleaning up
    shell::InstanceLock lock(file);
    EXPECT_TRUE(lock.acquired());
}

TEST(InstanceLock, UnopenableFileIsReported) {
    skmtest::TempDir tmp;
    // The parent folder does not exist, so the file cannot be opened, and the lock is refused with
    // a reason.
    shell::InstanceLock lock(tmp.path() / "missing" / "Skellmar.lock");
    EXPECT_FALSE(lock.acquired());
    EXPECT_FALSE(lock.problem().empty());
}

// The text a refused start writes on stderr, and its status.
std::pair<std::optional<int>, std::string> refusal(const shell::InstanceLock& lock) {
    // StartRefused writes to an anonymous temporary file, which is then rewound and read back byte
    // by byte.
    std::FILE* err = std::tmpfile();
    const std::optional<int> status = shell::StartRefused(lock, err);
    std::rewind(err);
    std::string text;
    for (int c; (c = std::fgetc(err)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(err);
    return {status, text};
}

// A lock file that cannot be opened ends the start with status 1 and one line naming the
// file and the cause; another running program ends it silently with 0; a held lock goes on.
TEST(InstanceLock, StartEndsWithOneLineWhenTheLockFileCannotBeOpened) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> arrange;
        const char* cause;  // empty: the lock is taken
    };
    // Each arrangement makes opening the lock file fail with the given system error text, except
    // the last, which leaves the folder as it is.
    const std::vector<Case> cases = {
        {"a folder at the lock's name", [](const fs::path& f) { fs::create_directory(f / "Skellmar.lock"); },
         "Is a directory"},
        {"a link at the lock's name", [](const fs::path& f) { fs::create_symlink("elsewhere", f / "Skellmar.lock"); },
         "Too many levels of symbolic links"},
        {"a data folder that is gone", [](const fs::path& f) { fs::remove_all(f); }, "No such file or directory"},
        {"a free lock", [](const fs::path&) {}, ""},
    };
    for (const Case& c : cases) {
        skmtest::TempDir tmp;
        // A name with a space and a non-ASCII letter shows that the path enters the message
        // unchanged.
        const fs::path folder = tmp.path() / "Daten Prüfung";
        fs::create_directory(folder);
        c.arrange(folder);
        const fs::path file = shell::InstanceLockPath(folder);
        shell::InstanceLock lock(file);
        const auto [status, text] = refusal(lock);
        // An empty cause marks the free lock: the start goes on, which shows as no status and no
        // text.
        if (*c.cause == '\0') {
            EXPECT_EQ(status, std::nullopt) << c.what;
            EXPECT_EQ(text, "") << c.what;
            continue;
        }
        EXPECT_EQ(status, std::optional<int>(1)) << c.what;
        // The output is exactly one line: the program name, the full lock path and the system's
        // error text.
        EXPECT_EQ(text, "Skellmar: cannot open " + file.string() + ": " + c.cause + "\n") << c.what;
    }
    skmtest::TempDir tmp;
    shell::InstanceLock first(shell::InstanceLockPath(tmp.path()));
    shell::InstanceLock second(shell::InstanceLockPath(tmp.path()));
    // A lock already held by another holder ends the start with status 0 and writes nothing.
    EXPECT_EQ(refusal(second), (std::pair<std::optional<int>, std::string>{0, ""}));
}

// A start removes the temporaries of writers killed mid-write in the data folder and in
// the interim folders inside it, and what a trial file's Browse killed on the way left aside
// there; a running writer's temporary and other files stay.
TEST(DataFolder, StartRemovesTemporariesOfGoneWriters) {
    skmtest::TempDir tmp;
    // The child exits at once and is reaped, so its pid belongs to no running process, while the
    // test's parent process is alive.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int st = 0;
    ::waitpid(child, &st, 0);
    const std::string dead = std::to_string(child), live = std::to_string(::getppid());
    const fs::path interim = tmp.path() / "InterimCal20261214";
    fs::create_directories(interim / "deeper");
    // Each path is paired with whether it must survive. Temporaries named after the dead pid go,
    // both at the top and in the interim folder, while the live writer's temporary stays.
    // "~Browse" files go whatever follows the prefix, and ordinary files stay.
    const std::vector<std::pair<fs::path, bool>> files = {
        {tmp.path() / (".OrvaneCenterConfig.Ini.tmp-" + dead + "-3-0"), false},
        {interim / (".Drop1.txt.tmp-" + dead + "-3-1"), false},
        {interim / (".Drop2.txt.tmp-" + live + "-3-1"), true},
        {interim / "Drop3.txt", true},
        {tmp.path() / "InterimCal20261214.DDX", true},
        {interim / "~Browse4-Reference1.F25", false},
        {interim / "~Browse4-Reference1cvt.DDX", false},
        {interim / "Reference1.F25", true},
    };
    for (const auto& [p, stays] : files) touch(p);
    // Called directly on the folder, without running a whole start.
    shell::RemoveStaleTemporaries(tmp.path());
    for (const auto& [p, stays] : files) EXPECT_EQ(fs::exists(p), stays) << p;
}

}  // namespace
