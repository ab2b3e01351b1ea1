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
#include <cstdlib>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using skmtest::Log;
using skmtest::RecordingPages;

namespace {

void touch(const fs::path& p) { std::ofstream(p) << "x"; }

struct Started {
    skmtest::TempDir data;
    std::unique_ptr<CalibState> state = std::make_unique<CalibState>();
    RecordingPages rec{*state};
    shell::Clone clone;
    std::shared_ptr<acq::MemoryBufferLibrary> buffers = std::make_shared<acq::MemoryBufferLibrary>();
    std::unique_ptr<frmDAQ> daq;

    explicit Started(const std::string& deviceKind, const std::vector<std::string>& files = {}) {
        state->ProgramFolder = data.path();
        for (const auto& f : files) touch(data.path() / f);
        daq = std::make_unique<frmDAQ>(*state, acq::CreateDaqDevice(deviceKind, buffers), buffers);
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
    EXPECT_EQ(s.clone.GetBoardName(), "No Board: Review");
    EXPECT_TRUE(s.logged("frmAbout.SetReviewMode(true)"));
    EXPECT_FALSE(s.logged("frmSetup.SetSimulationRowVisible(false)"));
    EXPECT_EQ(s.state->HelpFile, s.data.path() / "SkellmarHelp.hlp");
}

TEST(Startup, BoardModeWithTheEmulatedBoard) {
    Started s("emulated");
    EXPECT_FALSE(s.state->ReviewMode);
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
        const CalibState& st = *s.state;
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
        EXPECT_EQ(s.fronts(), (Log{"frmSetup.BringToFront", "frmMainMenu.BringToFront", "frmAbout.BringToFront"}));
    }
}

TEST(Startup, WaitingInterimCalibrations) {
    struct Case {
        std::vector<std::string> files;
        bool open;
    };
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
        EXPECT_EQ(s.logged("frmAbout.SetReadCalCenterEnabled(false)"), c.open);
    }
}

TEST(DataFolder, FromTheEnvironment) {
    ::setenv("SKELLMAR_HOME", "/srv/skm", 1);
    EXPECT_EQ(shell::DataFolder(), fs::path("/srv/skm"));
    ::setenv("SKELLMAR_HOME", "", 1);
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/op", 1);
    EXPECT_EQ(shell::DataFolder(), fs::path("/home/op/.local/share/Skellmar"));
    ::setenv("XDG_DATA_HOME", "/data/op", 1);
    EXPECT_EQ(shell::DataFolder(), fs::path("/data/op/Skellmar"));
}

TEST(DataFolder, CreatedAtFirstStart) {
    skmtest::TempDir tmp;
    ::setenv("SKELLMAR_HOME", (tmp.path() / "a" / "b").c_str(), 1);
    EXPECT_EQ(shell::EnsureDataFolder(), tmp.path() / "a" / "b");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "a" / "b"));
    touch(tmp.path() / "file");
    ::setenv("SKELLMAR_HOME", (tmp.path() / "file").c_str(), 1);
    EXPECT_THROW(shell::EnsureDataFolder(), std::runtime_error);
}

TEST(InstanceLock, OneHolderAtATime) {
    skmtest::TempDir tmp;
    const fs::path file = shell::InstanceLockPath(tmp.path());
    {
        shell::InstanceLock first(file);
        ASSERT_TRUE(first.acquired());
        shell::InstanceLock second(file);
        EXPECT_FALSE(second.acquired());
        EXPECT_NE(second.problem().find("another Skellmar"), std::string::npos);
    }
    shell::InstanceLock again(file);
    EXPECT_TRUE(again.acquired());
}

TEST(InstanceLock, LockFileOfACrashedRunDoesNotBlock) {
    skmtest::TempDir tmp;
    const fs::path file = shell::InstanceLockPath(tmp.path());
    std::ofstream(file) << "99999\n";  // left behind by a run that ended without cleaning up
    shell::InstanceLock lock(file);
    EXPECT_TRUE(lock.acquired());
}

TEST(InstanceLock, UnopenableFileIsReported) {
    skmtest::TempDir tmp;
    shell::InstanceLock lock(tmp.path() / "missing" / "Skellmar.lock");
    EXPECT_FALSE(lock.acquired());
    EXPECT_FALSE(lock.problem().empty());
}

}  // namespace
