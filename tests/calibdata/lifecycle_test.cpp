// Beginning, continuing and ending a calibration: the prerequisite check with the missing
// converter, the naming of new calibrations, what the pages are told, and what quitting
// removes or keeps.
#include "tests/support/RecordingPages.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

#include <sys/inotify.h>
#include <unistd.h>

using namespace calibdata;

namespace fs = std::filesystem;
using skmtest::Log;
using skmtest::RecordingPages;

namespace {

void touch(const fs::path& p) { std::ofstream(p) << "x"; }

using skmtest::logged;

class LifecycleTest : public testing::Test {
protected:
    skmtest::TempDir data;  // the program's data folder
    skmtest::TempDir bin;   // the folder of the program's executable
    plat::ScopedFakeSeams seams;
    std::unique_ptr<CalibState> state = std::make_unique<CalibState>();
    RecordingPages rec{*state};

    void SetUp() override {
        state->ProgramFolder = data.path();
        state->ReviewMode = true;
        lifecycle::SetExecutableFolder(bin.path());
        touch(bin.path() / "Velkorn");
        seams.clock.current = plat::DateTime{2024, 3, 15, 9, 30, 0};
    }
    void TearDown() override { lifecycle::SetExecutableFolder({}); }
};

TEST(InterimNames, DateAndCounter) {
    EXPECT_EQ(lifecycle::InterimFileNameFor("20240315", 0), "InterimCal20240315.DDX");
    EXPECT_EQ(lifecycle::InterimFileNameFor("20240315", 1), "InterimCal20240315-1.DDX");
    EXPECT_EQ(lifecycle::InterimFileNameFor("20240315", 12), "InterimCal20240315-12.DDX");
}

// A name is free only while neither its file nor its folder is there, in any case of
// letters; entries ending in "/" are folders.
TEST_F(LifecycleTest, NewCalibrationTakesTheFirstFreeNameOfToday) {
    struct Step {
        const char* what;
        std::initializer_list<const char*> existing;
        const char* expected;
    };
    const Step steps[] = {
        {"nothing", {}, "InterimCal20240315"},
        {"file", {"InterimCal20240315.DDX"}, "InterimCal20240315-1"},
        {"folder", {"InterimCal20240315/"}, "InterimCal20240315-1"},
        {"both", {"InterimCal20240315.DDX", "InterimCal20240315/"}, "InterimCal20240315-1"},
        {"file, other case", {"interimcal20240315.ddx"}, "InterimCal20240315-1"},
        {"folder, other case", {"INTERIMCAL20240315/"}, "InterimCal20240315-1"},
        {"a folder in place of the file", {"InterimCal20240315.DDX/"}, "InterimCal20240315-1"},
        {"file, then a folder", {"InterimCal20240315.DDX", "interimCal20240315-1/"}, "InterimCal20240315-2"},
        // A deleted counter is taken again.
        {"counter 1 deleted", {"InterimCal20240315.DDX", "InterimCal20240315-2.DDX"}, "InterimCal20240315-1"},
        {"another day's", {"InterimCal20240314.DDX", "InterimCal20240314/"}, "InterimCal20240315"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
        for (const std::string_view name : s.existing) {
            if (name.back() == '/')
                fs::create_directory(data.path() / name.substr(0, name.size() - 1));
            else
                touch(data.path() / name);
        }
        *state = CalibState{};
        state->ProgramFolder = data.path();
        state->ReviewMode = true;
        ASSERT_TRUE(StartNewCal(*state, rec.pages));
        EXPECT_EQ(state->InterimBaseName, s.expected);
        EXPECT_EQ(state->InterimFileName, std::string(s.expected) + ".DDX");
        EXPECT_EQ(lifecycle::FirstFreeInterimFileName(data.path(), "20240315"), std::string(s.expected) + ".DDX");
    }
}

// A deletion on the start page stopped between the file and the folder leaves another run's
// folder without its file. A new calibration takes the next name; quitting it unsaved
// removes what this run made under that name and nothing of the other run's folder.
TEST_F(LifecycleTest, QuittingAnUnsavedCalibrationLeavesAnotherRunsFolder) {
    const fs::path left = data.path() / "InterimCal20240315";
    fs::create_directory(left);
    touch(left / "Reference1-H1D1.txt");
    touch(left / "OtherRun.DDX");

    ASSERT_TRUE(StartNewCal(*state, rec.pages));
    EXPECT_EQ(state->InterimFileName, "InterimCal20240315-1.DDX");
    // What the pages write under the new name before the first save.
    const fs::path own = data.path() / state->InterimBaseName;
    fs::create_directory(own);
    touch(own / "WarmUp.F25");
    touch(data.path() / state->InterimFileName);

    EXPECT_TRUE(QuitProgram(*state, rec.pages));
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_TRUE(fs::exists(left / "Reference1-H1D1.txt"));
    EXPECT_TRUE(fs::exists(left / "OtherRun.DDX"));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(fs::exists(data.path() / "InterimCal20240315-1.DDX"));
}

// Beginning again gives up the calibration this run began and never saved: its file and
// folder go at once (its name is free again); a saved one stays and the next name is taken.
TEST_F(LifecycleTest, BeginningAgainRemovesOnlyAnUnsavedCalibrationOfThisRun) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "never saved");
        for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
        *state = CalibState{};
        state->ProgramFolder = data.path();
        state->ReviewMode = true;
        ASSERT_TRUE(StartNewCal(*state, rec.pages));
        const fs::path first = data.path() / state->InterimBaseName;
        fs::create_directory(first);
        touch(first / "WarmUp.F25");
        touch(data.path() / state->InterimFileName);
        if (saved) SaveInterimCal(*state, rec.pages);

        ASSERT_TRUE(StartNewCal(*state, rec.pages));
        EXPECT_EQ(state->InterimFileName, saved ? "InterimCal20240315-1.DDX" : "InterimCal20240315.DDX");
        EXPECT_EQ(fs::exists(first / "WarmUp.F25"), saved);
        EXPECT_EQ(fs::exists(data.path() / "InterimCal20240315.DDX"), saved);
    }
}

TEST_F(LifecycleTest, NewCalibrationPreparesThePages) {
    rec.accel.valid = true;
    StartNewCal(*state, rec.pages);
    // The header's procedure is cleared before the setup page comes to the front, which then
    // names the section it shows.
    EXPECT_EQ(rec.log, (Log{"frmMainMenu.SetMonthlyFrameVisible(false)", "frmMainMenu.SetAnnualFrameVisible(true)",
                            "header.SetProcedureName()", "frmSetup.BringToFront", "frmSetup.optCalCenter_Click",
                            "frmSetup.SelectCalCenterOption", "frmSetup.SetFWDOptionVisible(false)",
                            "frmSetup.SetGeneralOptionVisible(false)", "frmSetup.SetApproveOrvaneCenterVisible(true)",
                            "frmSetup.SetNumHeightsColour(light yellow)", "frmMainMenu.SetCalAccelerometerColour(green)",
                            "frmMaster.SetSetupMenuEnabled(true)"}));
    EXPECT_EQ(state->CurrentProcedure, 1);
    EXPECT_EQ(state->CurrentProcStep, 11);
    EXPECT_TRUE(state->SetupPending);
}

TEST_F(LifecycleTest, ApprovedSequenceLeavesTheSetupSections) {
    state->SequenceApproved = true;
    StartNewCal(*state, rec.pages);
    EXPECT_FALSE(logged(rec.log, "frmSetup.optCalCenter_Click"));
    EXPECT_TRUE(logged(rec.log, "frmMainMenu.SetCalAccelerometerColour(light orange)"));
}

TEST_F(LifecycleTest, TrialCountsResetOnlyWhenAnInterimWasOpen) {
    state->RefTrials = 2;
    state->LoadCellRefTrials = 3;
    state->RelTrials = 1;
    StartNewCal(*state, rec.pages);
    EXPECT_EQ(state->RefTrials, 2);
    state->InterimOpen = true;
    StartNewCal(*state, rec.pages);
    EXPECT_EQ(state->RefTrials, 0);
    EXPECT_EQ(state->LoadCellRefTrials, 0);
    EXPECT_EQ(state->RelTrials, 0);
    EXPECT_FALSE(state->InterimOpen);
}

TEST_F(LifecycleTest, MissingConverterShowsMessage300AndEndsWithoutANewCalibration) {
    fs::remove(bin.path() / "Velkorn");
    StartNewCal(*state, rec.pages);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    const plat::MessageBoxRequest& m = seams.box.asked[0];
    EXPECT_EQ(m.title, "Missing Critical File (300)");
    EXPECT_NE(m.text.find("Velkorn"), std::string::npos);
    // It names the folder the converter is looked for in, not the data folder.
    EXPECT_NE(m.text.find("\r\n" + bin.path().string() + "\r\n"), std::string::npos) << m.text;
    EXPECT_EQ(m.icon, plat::vbCritical);
    EXPECT_TRUE(m.helpButton);
    EXPECT_EQ(m.helpContext, 10300);
    EXPECT_TRUE(logged(rec.log, "frmMaster.EndProgram"));
    EXPECT_TRUE(state->InterimFileName.empty());
    EXPECT_FALSE(logged(rec.log, "frmSetup.BringToFront"));
    EXPECT_TRUE(fs::is_empty(data.path()));
}

TEST_F(LifecycleTest, MissingConverterWithOpenInterimAsksAndNoGoesOn) {
    fs::remove(bin.path() / "Velkorn");
    state->InterimOpen = true;
    seams.box.answers = {plat::vbOK, plat::vbNo};
    StartNewCal(*state, rec.pages);
    ASSERT_EQ(seams.box.asked.size(), 2u);
    EXPECT_EQ(seams.box.asked[1].text, "There is an uncompleted interim calibration.\r\nDo you really want to quit?");
    EXPECT_EQ(seams.box.asked[1].buttons, plat::vbYesNo);
    EXPECT_EQ(seams.box.asked[1].icon, plat::vbQuestion);
    EXPECT_FALSE(logged(rec.log, "frmMaster.EndProgram"));
    EXPECT_EQ(state->InterimFileName, "InterimCal20240315.DDX");  // the calibration begins
}

TEST_F(LifecycleTest, BoardModeAsksForACenterConfigurationThenReadsIt) {
    state->ReviewMode = false;
    rec.on["frmSetup.cmdReadCalCenter_Click"] = [this](const std::string&) { touch(data.path() / "orvanecenterconfig.ini"); };
    ASSERT_TRUE(CheckPrerequisites(*state, rec.pages));
    EXPECT_EQ(rec.log, (Log{"frmSetup.cmdReadCalCenter_Click",
                            "frmSetup.ReadCalCenterConfig(" + (data.path() / "orvanecenterconfig.ini").string() + ")"}));
}

// A calibration taken up again takes the center configuration it saved (today's flip values,
// its trigger): the copy in its folder, or else none here, its continue taking the
// configuration from the interim file's text it read and checked once; a new one, and one
// without its file, reads the program folder's.
TEST_F(LifecycleTest, AContinuedCalibrationReadsItsOwnCenterConfiguration) {
    state->ReviewMode = false;
    touch(data.path() / "OrvaneCenterConfig.Ini");
    touch(data.path() / "InterimCal20240314.DDX");
    fs::create_directories(data.path() / "InterimCal20240313.DDX");
    const fs::path master = data.path() / "OrvaneCenterConfig.Ini";
    const fs::path saved = data.path() / "InterimCal20240314.DDX";
    struct Case {
        const char* file;
        bool continuing;
        fs::path read;  // empty: nothing is read
    } cases[] = {
        {"InterimCal20240314.DDX", true, {}},
        {"InterimCal20240314.DDX", false, master},    // a new calibration begun after that one
        {"InterimCal20240313.DDX", true, master},     // a folder, not a file
        {"InterimCal20240312.DDX", true, master},     // no file
        {"../InterimCal20240314.DDX", true, master},  // not one name of the program folder
        {"", true, master},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        rec.log.clear();
        state->InterimFileName = c.file;
        ASSERT_TRUE(CheckPrerequisites(*state, rec.pages, c.continuing));
        EXPECT_EQ(rec.log, c.read.empty() ? Log{} : Log{"frmSetup.ReadCalCenterConfig(" + c.read.string() + ")"});
    }
    // Taking a stored calibration up again is a continuation: neither its interim file nor the
    // program folder's configuration is read.
    rec.log.clear();
    state->InterimFileName = "InterimCal20240314.DDX";
    OpenInterimCalPrepare(*state, rec.pages);
    EXPECT_FALSE(logged(rec.log, "frmSetup.ReadCalCenterConfig(" + saved.string() + ")"));
    EXPECT_FALSE(logged(rec.log, "frmSetup.ReadCalCenterConfig(" + master.string() + ")"));
    // The copy in the calibration's folder, when there is one, comes first.
    state->InterimBaseName = "InterimCal20240314";
    const fs::path copy = data.path() / "InterimCal20240314" / "orvanecenterconfig.ini";
    fs::create_directories(copy.parent_path());
    touch(copy);
    for (bool continuing : {true, false}) {
        SCOPED_TRACE(continuing ? "continuing" : "not continuing");
        rec.log.clear();
        ASSERT_TRUE(CheckPrerequisites(*state, rec.pages, continuing));
        EXPECT_EQ(rec.log, (Log{"frmSetup.ReadCalCenterConfig(" + (continuing ? copy : master).string() + ")"}));
    }
}

TEST_F(LifecycleTest, ReviewModeNeedsNoCenterConfiguration) {
    ASSERT_TRUE(CheckPrerequisites(*state, rec.pages));
    EXPECT_TRUE(rec.log.empty());
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(LifecycleTest, ContinuationShowsTheMainMenuOrTheUnfinishedTrial) {
    state->DeviceOwner = "State DOT";
    state->DeviceDesignationName = "FWD 8002";
    OpenInterimCalPrepare(*state, rec.pages);
    EXPECT_EQ(rec.log, (Log{"header.SetFWDOwnerName(State DOT)", "header.SetFWDName(FWD 8002)", "frmMainMenu.SetCalAccelerometerColour(light orange)",
                            "frmMaster.SetSetupMenuEnabled(true)", "frmMainMenu.BringToFront", "frmMainMenu.SetMonthlyFrameVisible(false)", "frmMainMenu.SetAnnualFrameVisible(true)"}));
    rec.log.clear();
    state->FlagUnacceptedTrial = true;
    OpenInterimCalPrepare(*state, rec.pages);
    EXPECT_EQ(rec.log.back(), "frmGetFWDData.Start");
    EXPECT_EQ(rec.log[rec.log.size() - 2], "frmGetFWDData.BringToFront");
}

TEST_F(LifecycleTest, ContinuationOfAcceptedCalibrationsColoursTheResults) {
    rec.results.loadCell = pages::ColourGreen;
    rec.results.ref = pages::ColourGreen;
    for (bool valid : {true, false}) {
        SCOPED_TRACE(valid ? "the daily calibration valid" : "the daily calibration not valid");
        rec.log.clear();
        rec.accel.valid = valid;
        OpenInterimCalPrepare(*state, rec.pages);
        EXPECT_TRUE(logged(rec.log, "frmResults.SetSummaryOptionColour(green)"));
        EXPECT_TRUE(logged(rec.log, valid ? "frmMainMenu.SetFWDDocColour(green)" : "frmMainMenu.SetFWDDocColour(light cyan)"));
    }
}

TEST_F(LifecycleTest, ContinuationIgnoresErrorsOfTheCheck) {
    state->ReviewMode = false;
    rec.on["frmSetup.cmdReadCalCenter_Click"] = [](const std::string&) { throw std::runtime_error("unreadable"); };
    EXPECT_NO_THROW(OpenInterimCalPrepare(*state, rec.pages));
    EXPECT_TRUE(logged(rec.log, "frmMainMenu.BringToFront"));
}

TEST_F(LifecycleTest, QuittingAnUnsavedCalibrationRemovesItsFileAndFolder) {
    StartNewCal(*state, rec.pages);
    fs::create_directory(data.path() / state->InterimBaseName);
    touch(data.path() / state->InterimBaseName / "drop1.txt");
    touch(data.path() / state->InterimFileName);
    EXPECT_TRUE(QuitProgram(*state, rec.pages));
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_FALSE(fs::exists(data.path() / state->InterimBaseName));
    EXPECT_FALSE(fs::exists(data.path() / state->InterimFileName));
    EXPECT_TRUE(logged(rec.log, "frmMaster.EndProgram"));
}

// The question comes exactly while InterimOpen is set; a calibration this run began and
// never saved leaves nothing behind when the program ends, whatever the pages wrote under
// its name and whether or not they set InterimOpen (the FWD's folders do); a saved one, and
// one of an earlier run taken up instead, stay.
TEST_F(LifecycleTest, QuittingRemovesACalibrationOnlyWhileItWasNeverSaved) {
    const std::string question = "There is an uncompleted interim calibration.\r\nDo you really want to quit?";
    enum class Then { Nothing, Save, TakeUpStored };
    const struct {
        const char* name;
        bool open;  // InterimOpen at the end
        Then then;
        int answer;
        bool asked, removed, ended;
    } cases[] = {
        {"never saved", false, Then::Nothing, 0, false, true, true},
        {"never saved, open", true, Then::Nothing, plat::vbYes, true, true, true},
        {"never saved, open, No", true, Then::Nothing, plat::vbNo, true, false, false},
        {"saved", true, Then::Save, plat::vbYes, true, false, true},
        {"a stored one taken up", true, Then::TakeUpStored, plat::vbYes, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
        touch(data.path() / "InterimCal20240301.DDX");  // a calibration of an earlier run
        *state = CalibState{};
        state->ProgramFolder = data.path();
        state->ReviewMode = true;
        seams.box.asked.clear();
        rec.log.clear();

        ASSERT_TRUE(StartNewCal(*state, rec.pages));
        const std::string begun = state->InterimFileName;
        const std::string begunFolder = state->InterimBaseName;
        // What the pages write while the setup is pending.
        fs::create_directory(data.path() / state->InterimBaseName);
        touch(data.path() / state->InterimBaseName / "WarmUp.F25");
        touch(data.path() / begun);
        if (c.then == Then::Save) SaveInterimCal(*state, rec.pages);
        if (c.then == Then::TakeUpStored) {
            state->InterimFileName = "InterimCal20240301.DDX";
            state->InterimBaseName = "InterimCal20240301";
        }
        state->InterimOpen = c.open;
        if (c.answer) seams.box.answers = {c.answer};

        EXPECT_EQ(QuitProgram(*state, rec.pages), c.ended);
        ASSERT_EQ(seams.box.asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(seams.box.asked[0].text, question);
        }
        EXPECT_EQ(fs::exists(data.path() / begun), !c.removed);
        EXPECT_EQ(fs::exists(data.path() / begunFolder), !c.removed);
        EXPECT_TRUE(fs::exists(data.path() / "InterimCal20240301.DDX"));
        EXPECT_EQ(logged(rec.log, "frmMaster.EndProgram"), c.ended);
    }
}

// A review works under names of its own, saved or not: the start page never lists them,
// quitting asks nothing and removes them, and beginning another review gives it up; an
// interim calibration lying beside it stays.
TEST_F(LifecycleTest, AReviewWorksUnderItsOwnNamesAndLeavesNothing) {
    const struct {
        const char* name;
        bool saved;
        bool again;  // another review begun before quitting
    } cases[] = {{"never saved", false, false}, {"saved", true, false}, {"saved, then another", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : fs::directory_iterator(data.path())) fs::remove_all(e.path());
        touch(data.path() / "InterimCal20240315.DDX");  // a calibration of an earlier run
        *state = CalibState{};
        state->ProgramFolder = data.path();
        state->ReviewMode = true;
        seams.box.asked.clear();

        ASSERT_TRUE(StartNewCal(*state, rec.pages, true));
        EXPECT_EQ(state->InterimFileName, "ReviewCal20240315.DDX");
        EXPECT_EQ(state->InterimBaseName, "ReviewCal20240315");
        fs::create_directory(data.path() / state->InterimBaseName);
        touch(data.path() / state->InterimBaseName / "Reference1-H1D1.txt");
        if (c.saved) SaveInterimCal(*state, rec.pages);
        ASSERT_EQ(fs::exists(data.path() / "ReviewCal20240315.DDX"), c.saved);
        if (c.again) {
            ASSERT_TRUE(StartNewCal(*state, rec.pages, true));
            EXPECT_EQ(state->InterimFileName, "ReviewCal20240315.DDX");  // the name is free again
            EXPECT_FALSE(fs::exists(data.path() / "ReviewCal20240315"));
            fs::create_directory(data.path() / state->InterimBaseName);
            SaveInterimCal(*state, rec.pages);
        }
        EXPECT_TRUE(state->InterimOpen || !c.saved);

        EXPECT_TRUE(QuitProgram(*state, rec.pages));
        EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked.front().text;
        EXPECT_FALSE(fs::exists(data.path() / "ReviewCal20240315.DDX"));
        EXPECT_FALSE(fs::exists(data.path() / "ReviewCal20240315"));
        EXPECT_TRUE(fs::exists(data.path() / "InterimCal20240315.DDX"));
    }
}

// What reviews left (a program killed on the way) goes: their files and folders, in any
// case of letters; nothing else, no link's target, and no entry that is not a review's.
TEST_F(LifecycleTest, WhatReviewsLeftIsRemoved) {
    skmtest::TempDir elsewhere;
    touch(elsewhere.path() / "precious.txt");
    const fs::path d = data.path();
    fs::create_directories(d / "ReviewCal20240314");
    touch(d / "ReviewCal20240314" / "Reference1-H1D1.txt");
    touch(d / "ReviewCal20240314.DDX");
    fs::create_directories(d / "reviewcal20240315-1");  // an empty one
    touch(d / "REVIEWCAL20240315-1.ddx");
    fs::create_directory_symlink(elsewhere.path(), d / "ReviewCal20240316");
    fs::create_symlink(elsewhere.path() / "precious.txt", d / "ReviewCal20240317.DDX");
    touch(d / "ReviewCal20240318.txt");  // not a calibration file
    touch(d / "InterimCal20240315.DDX");
    fs::create_directories(d / "InterimCal20240315");
    touch(d / "MyReviewCal.DDX");

    lifecycle::RemoveReviewWorkingFiles(d);
    for (const char* gone : {"ReviewCal20240314", "ReviewCal20240314.DDX", "reviewcal20240315-1", "REVIEWCAL20240315-1.ddx"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(d / gone))) << gone;
    for (const char* kept : {"ReviewCal20240316", "ReviewCal20240317.DDX", "ReviewCal20240318.txt",
                             "InterimCal20240315.DDX", "InterimCal20240315", "MyReviewCal.DDX"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(d / kept))) << kept;
    EXPECT_TRUE(fs::exists(elsewhere.path() / "precious.txt"));
    EXPECT_TRUE(lifecycle::IsReviewWorkingName("reviewCAL20240314.DDX"));
    EXPECT_FALSE(lifecycle::IsReviewWorkingName("InterimCal20240314.DDX"));
    EXPECT_FALSE(lifecycle::IsReviewWorkingName("Review"));
}

TEST_F(LifecycleTest, QuittingKeepsSubfoldersOfAnUnsavedCalibration) {
    StartNewCal(*state, rec.pages);
    const fs::path folder = data.path() / state->InterimBaseName;
    fs::create_directories(folder / "reports");
    touch(folder / "reports" / "r.txt");
    touch(folder / "drop1.txt");
    EXPECT_TRUE(QuitProgram(*state, rec.pages));
    EXPECT_TRUE(fs::exists(folder / "reports" / "r.txt"));
    EXPECT_FALSE(fs::exists(folder / "drop1.txt"));
}

TEST_F(LifecycleTest, QuittingNeverFollowsALinkInPlaceOfTheFolder) {
    skmtest::TempDir elsewhere;
    touch(elsewhere.path() / "precious.txt");
    StartNewCal(*state, rec.pages);
    fs::create_directory_symlink(elsewhere.path(), data.path() / state->InterimBaseName);
    EXPECT_TRUE(QuitProgram(*state, rec.pages));
    EXPECT_TRUE(fs::exists(elsewhere.path() / "precious.txt"));
}

TEST_F(LifecycleTest, QuittingWithASavedCalibrationAsks) {
    state->InterimOpen = true;
    state->InterimFileName = "InterimCal20240315.DDX";
    state->InterimBaseName = "InterimCal20240315";
    touch(data.path() / state->InterimFileName);
    seams.box.answers = {plat::vbNo};
    EXPECT_FALSE(QuitProgram(*state, rec.pages));
    EXPECT_FALSE(logged(rec.log, "frmMaster.EndProgram"));
    seams.box.answers = {plat::vbYes};
    EXPECT_TRUE(QuitProgram(*state, rec.pages));
    EXPECT_TRUE(logged(rec.log, "frmMaster.EndProgram"));
    EXPECT_TRUE(fs::exists(data.path() / state->InterimFileName));
    EXPECT_EQ(seams.box.asked.size(), 2u);
}

TEST_F(LifecycleTest, NoQuestionAfterAnUnreadableFileOrInTheField) {
    state->InterimOpen = true;
    for (int variant = 0; variant < 2; ++variant) {
        state->ErrMsgNumber = variant == 0 ? 304 : 0;
        state->FieldRelativeMode = variant == 1;
        EXPECT_TRUE(QuitProgram(*state, rec.pages));
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(LifecycleTest, QuittingAReviewPutsTheCenterConfigurationBack) {
    { std::ofstream(data.path() / "OrvaneCenterConfig.Ini") << "reviewed"; }
    { std::ofstream(data.path() / "OrvaneCenterConfigOld.Ini") << "own"; }
    EXPECT_TRUE(QuitProgram(*state, rec.pages));
    std::ifstream in(data.path() / "OrvaneCenterConfig.Ini");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "own");
    EXPECT_FALSE(fs::exists(data.path() / "OrvaneCenterConfigOld.Ini"));
}

// The events the folder sees while `act` runs: "delete NAME", "from NAME", "to NAME".
std::vector<std::string> FolderEvents(const fs::path& folder, const std::function<void()>& act) {
    const int fd = inotify_init1(IN_NONBLOCK);
    EXPECT_GE(fd, 0);
    inotify_add_watch(fd, folder.c_str(), IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    act();
    std::vector<std::string> events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            const std::string name = e->len ? e->name : "";
            if (e->mask & IN_DELETE) events.push_back("delete " + name);
            if (e->mask & IN_MOVED_FROM) events.push_back("from " + name);
            if (e->mask & IN_MOVED_TO) events.push_back("to " + name);
            p += sizeof(inotify_event) + e->len;
        }
    }
    close(fd);
    return events;
}

// Never a moment without a center configuration: the backup is renamed over the file that is
// there (in the spelling it has), which is never deleted first.
TEST_F(LifecycleTest, TheCenterConfigurationComesBackInOneRename) {
    for (const char* existing : {"OrvaneCenterConfig.Ini", "orvanecenterconfig.ini"}) {
        SCOPED_TRACE(existing);
        { std::ofstream(data.path() / existing) << "reviewed"; }
        { std::ofstream(data.path() / "OrvaneCenterConfigOld.Ini") << "own"; }
        const auto events = FolderEvents(data.path(), [&] { EXPECT_TRUE(QuitProgram(*state, rec.pages)); });
        EXPECT_EQ(events, (std::vector<std::string>{"from OrvaneCenterConfigOld.Ini", std::string("to ") + existing}));
        std::ifstream in(data.path() / existing);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "own");
        EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 1);
        fs::remove(data.path() / existing);
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(LifecycleTest, ACenterConfigurationThatCannotBePutBackIsReportedAndKept) {
    fs::create_directory(data.path() / "OrvaneCenterConfig.Ini");
    fs::create_directory(data.path() / "OrvaneCenterConfig.Ini" / "inside");
    { std::ofstream(data.path() / "OrvaneCenterConfigOld.Ini") << "own"; }
    EXPECT_TRUE(QuitProgram(*state, rec.pages));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    const std::string& text = seams.box.asked[0].text;
    EXPECT_NE(text.find((data.path() / "OrvaneCenterConfig.Ini").string()), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(data.path() / "OrvaneCenterConfigOld.Ini"));
    EXPECT_TRUE(fs::is_directory(data.path() / "OrvaneCenterConfig.Ini" / "inside"));
}

TEST_F(LifecycleTest, QuittingRemovesEmptyInterimFolders) {
    fs::create_directory(data.path() / "InterimCal20240301");
    EXPECT_TRUE(QuitProgram(*state, rec.pages));
    EXPECT_FALSE(fs::exists(data.path() / "InterimCal20240301"));
}

}  // namespace
