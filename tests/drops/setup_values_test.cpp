// What the trigger page hands on when the operator takes a value, without the page: the
// state, the key in the interim copy of the center configuration (never the master file),
// and the setup page's calls in their order, with a setup pending or not.
#include "drops/SetupValues.h"

#include "platform/FakeSeams.h"
#include "platform/IniFile.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <fstream>

namespace fs = std::filesystem;
using skmtest::Log;

namespace {

// Each test gets a fresh temporary folder as ProgramFolder, with the interim folder
// InterimCal20050305 already made inside it and a starting trigger of 0.3. Message boxes are
// caught in seams.box.asked, and the setup page's calls are caught in rec.log.
class SetupValuesTest : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    calibdata::CalibState state;
    skmtest::RecordingPages rec;

    void SetUp() override {
        state.ProgramFolder = dir.path();
        state.InterimBaseName = "InterimCal20050305";
        // The interim folder has to exist for the key to be written at all; the third test shows
        // that without it nothing is written and nothing is said.
        fs::create_directories(dir.path() / "InterimCal20050305");
        state.AccelSensitivity = 0.3;
    }
    // Returns the AccelSensitivity key of section "FWD Calibration Center" in the given file, as
    // the text it was stored with.
    std::string key(const fs::path& file) {
        return plat::IniFile::load(file).get("FWD Calibration Center", "AccelSensitivity");
    }
    // The interim copy under ProgramFolder/InterimBaseName, in the spelling the code creates it
    // with.
    std::string interimKey() { return key(dir.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini"); }
};

// A pending setup decides TriggerDetermined only for the two Accept cases and the current
// trigger's label; TakeNewTrigger never determines the trigger. An empty label skips
// SetAccelTriggerText, and the current trigger's label "0.3" shows as "0.30".
TEST_F(SetupValuesTest, TakingATriggerWritesItAndTellsTheSetupPage) {
    using Take = std::function<void(calibdata::CalibState&, calibdata::pages::SetupPage*)>;
    const struct {
        const char* what;
        bool setupPending;
        Take take;
        double sensitivity;  // AccelSensitivity afterwards, and in the key
        bool determined;
        // The setup page's calls in the exact order expected; the whole vector is compared, so an
        // extra, missing or reordered call fails.
        Log log;
    } cases[] = {
        {"Accept, new setup", true, [](auto& s, auto* p) { drops::AcceptTrigger(s, p, 0.22); }, 0.22, true,
         {"frmSetup.SetTriggerLevelColour(green)", "frmSetup.SetAccelTriggerText(0.22)",
          "frmSetup.SetTestSequenceVisible(true)", "frmSetup.SetNumberDropsVisible(true)",
          "frmSetup.SetLoadCellOnlyEnabled(false)", "frmSetup.SetApproveCalSeqColour(button face)",
          "frmSetup.SetApproveCalSeqEnabled(false)", "frmSetup.BringToFront", "frmSetup.FocusNumberDrops"}},
        {"Accept, setup done", false, [](auto& s, auto* p) { drops::AcceptTrigger(s, p, 0.22); }, 0.22, false,
         {"frmSetup.SetTriggerLevelColour(green)", "frmSetup.SetAccelTriggerText(0.22)",
          "frmSetup.SetNumberDropsVisible(true)", "frmSetup.SetLoadCellOnlyEnabled(false)",
          "frmSetup.SetApproveCalSeqColour(button face)", "frmSetup.SetApproveCalSeqEnabled(false)",
          "frmSetup.BringToFront", "frmSetup.FocusNumberDrops"}},
        {"the current trigger's label, new setup", true,
         [](auto& s, auto* p) { drops::TakeCurrentTrigger(s, p, "0.3"); }, 0.3, true,
         {"frmSetup.SetAccelTriggerText(0.30)", "frmSetup.BringToFront", "frmSetup.SetTriggerLevelColour(light yellow)",
          "frmSetup.SetTestSequenceVisible(true)", "frmSetup.SetNumberDropsVisible(true)"}},
        {"the current trigger's label, setup done", false,
         [](auto& s, auto* p) { drops::TakeCurrentTrigger(s, p, "0.3"); }, 0.3, false,
         {"frmSetup.SetAccelTriggerText(0.30)", "frmSetup.BringToFront", "frmSetup.SetTriggerLevelColour(light yellow)",
          "frmSetup.SetNumberDropsVisible(true)"}},
        {"the new trigger's label determines nothing", true,
         [](auto& s, auto* p) { drops::TakeNewTrigger(s, p, 0.22, "0.22"); }, 0.22, false,
         {"frmSetup.SetAccelTriggerText(0.22)", "frmSetup.BringToFront", "frmSetup.SetTriggerLevelColour(green)"}},
        {"an empty label leaves the trigger box", true,
         [](auto& s, auto* p) { drops::TakeNewTrigger(s, p, 0.22, ""); }, 0.22, false,
         {"frmSetup.BringToFront", "frmSetup.SetTriggerLevelColour(green)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case changed these, so they are put back before each one; starting
        // TriggerDetermined at false means only the take can set it.
        state.AccelSensitivity = 0.3;
        state.SetupPending = c.setupPending;
        state.TriggerDetermined = false;
        // Cleared so that each case's log holds only that case's calls.
        rec.log.clear();
        c.take(state, &rec.setup);
        EXPECT_DOUBLE_EQ(state.AccelSensitivity, c.sensitivity);
        // The key must hold the same text that plat::CStr makes of the value the state ends with.
        EXPECT_EQ(interimKey(), plat::CStr(c.sensitivity));
        EXPECT_EQ(state.TriggerDetermined, c.determined);
        EXPECT_EQ(rec.log, c.log);
        // Without a setup page the state changes and the key are the same.
        state.AccelSensitivity = 0.3;
        state.TriggerDetermined = false;
        // With a null page nothing is recorded, so only the state is checked; the take must not
        // need the page.
        c.take(state, nullptr);
        EXPECT_DOUBLE_EQ(state.AccelSensitivity, c.sensitivity);
        EXPECT_EQ(state.TriggerDetermined, c.determined);
    }
    // No case showed a box, so every write in the loop succeeded.
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "OrvaneCenterConfig.Ini")) << "the master file is never written";
}

TEST_F(SetupValuesTest, TheKeyGoesIntoTheInterimCopyWhateverItsSpelling) {
    // An existing copy in another spelling must be written in place rather than given a second
    // file beside it. The lines end in CRLF, and CenterName is there to show that other keys
    // survive the write.
    const fs::path copy = dir.path() / "InterimCal20050305" / "orvanecenterconfig.ini";
    std::ofstream(copy, std::ios::binary) << "[FWD Calibration Center]\r\nCenterName=Dunmore\r\nAccelSensitivity=0.4\r\n";
    // A master file holding 0.4, to prove it is left untouched.
    std::ofstream(dir.path() / "OrvaneCenterConfig.Ini", std::ios::binary)
        << "[FWD Calibration Center]\r\nAccelSensitivity=0.4\r\n";
    state.AccelSensitivity = 0.25;
    drops::WriteAccelSensitivityKey(state);
    EXPECT_EQ(key(copy), "0.25");
    EXPECT_EQ(plat::IniFile::load(copy).get("FWD Calibration Center", "CenterName"), "Dunmore");
    EXPECT_EQ(key(dir.path() / "OrvaneCenterConfig.Ini"), "0.4");
    // No second copy was created in the code's own spelling.
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini"));
}

TEST_F(SetupValuesTest, NoInterimFolderNoKeyAndAFailedWriteIsTold) {
    // With a missing interim folder the write is skipped: no box, no folder made, no master file
    // written.
    state.InterimBaseName = "InterimCal20050306";  // no such folder
    drops::WriteAccelSensitivityKey(state);
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20050306"));
    EXPECT_FALSE(fs::exists(dir.path() / "OrvaneCenterConfig.Ini"));

    // A folder where the file should be: the write fails and the operator is told which file.
    state.InterimBaseName = "InterimCal20050305";
    // A directory at the copy's path makes the write fail.
    const fs::path blocked = dir.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini";
    fs::create_directories(blocked);
    // AcceptTrigger goes on after the failed write, so exactly one box is shown and the page is
    // still told.
    drops::AcceptTrigger(state, &rec.setup, 0.22);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find(blocked.string()), std::string::npos) << seams.box.asked[0].text;
    EXPECT_NE(seams.box.asked[0].text.find("the trigger level could not be written"), std::string::npos);
    EXPECT_DOUBLE_EQ(state.AccelSensitivity, 0.22) << "the value stands all the same";
    EXPECT_TRUE(skmtest::logged(rec.log, "frmSetup.SetAccelTriggerText(0.22)"));
}

TEST_F(SetupValuesTest, OKOfTheNumberOfDropsApprovesTheSequence) {
    state.NumberDropsPerLoadLevel = 6;
    state.LoadCellOnly = true;
    drops::ApproveNumberOfDrops(state, &rec.setup);
    EXPECT_TRUE(state.SequenceApproved);
    EXPECT_FALSE(state.LoadCellOnly);
    EXPECT_EQ(rec.log, (Log{"frmSetup.FillNumDrops(6)", "frmSetup.SetGeneralOptionColour(green)",
                            "frmSetup.SetApproveCalSeqColour(button face)", "frmSetup.SetNumberDropsColour(green)",
                            "frmSetup.SetNumHeightsColour(window background)",
                            "frmSetup.SetNumDropsColour(window background)", "frmSetup.SetNextVisible(true)",
                            "frmSetup.SetApproveCalSeqVisible(false)", "frmSetup.BringToFront"}));
    calibdata::CalibState alone;
    alone.LoadCellOnly = true;
    drops::ApproveNumberOfDrops(alone, nullptr);
    EXPECT_TRUE(alone.SequenceApproved);
    EXPECT_FALSE(alone.LoadCellOnly);
}

// A write that fails for whoever runs the program (root too) names the file and the system's
// reason, and leaves the file as it was; the value stands all the same.
TEST_F(SetupValuesTest, AFailedWriteGivesTheSystemsReasonAndKeepsTheFile) {
    const fs::path copy = dir.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini";
    // The copy's contents before the failed write; they must still be there afterwards.
    const std::string before = "[FWD Calibration Center]\r\nAccelSensitivity=0.4\r\n";
    // Each case blocks the write in its own way; reason is the text expected at the end of the
    // box.
    const struct {
        const char* what;
        std::function<void()> block;
        std::string reason;
    } cases[] = {
        {"a copy marked read-only",
         [&] {
             std::ofstream(copy, std::ios::binary) << before;
             // Read permission only, for owner, group and others.
             fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "Permission denied"},
        {"a folder in the copy's place", [&] { fs::create_directories(copy); }, "not a regular file but a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Blocked first, then the box list cleared, since the previous case left its own box in
        // it.
        c.block();
        seams.box.asked.clear();
        state.AccelSensitivity = 0.3;
        drops::AcceptTrigger(state, &rec.setup, 0.22);
        ASSERT_EQ(seams.box.asked.size(), 1u);
        // The box reads: the copy's full path, ": the trigger level could not be written: ", then
        // the reason.
        EXPECT_EQ(seams.box.asked[0].text, copy.string() + ": the trigger level could not be written: " + c.reason);
        EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
        EXPECT_DOUBLE_EQ(state.AccelSensitivity, 0.22) << "the value stands all the same";
        // Only the read-only case leaves a regular file to compare. Owner write is then given back
        // before the copy is removed.
        if (fs::is_regular_file(copy)) {
            std::ifstream in(copy, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the file as it was";
            fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
        }
        // Removed so the next case starts with no copy at the path; the folder case needs the path
        // free to make its directory.
        fs::remove_all(copy);
    }
}

// Cancel gives back the trigger the trigger procedure started with; counting drops never
// changed the trigger, and Cancel there leaves it.
TEST_F(SetupValuesTest, CancelRestoresOnlyTheTriggerProceduresStartingTrigger) {
    const struct {
        std::int32_t procedure;
        double after;
    } cases[] = {
        {calibdata::ProcedureCode::TriggerLevel, 0.3},
        {calibdata::ProcedureCode::NumberOfDrops, 0.45},
    };
    for (const auto& c : cases) {
        state.CurrentProcedure = c.procedure;
        // 0.45 is a trigger changed since the procedure began; CancelSetupValues gets the starting
        // 0.3. In the trigger procedure it gives back 0.3, and in the number-of-drops procedure it
        // leaves 0.45.
        state.AccelSensitivity = 0.45;
        drops::CancelSetupValues(state, 0.3);
        EXPECT_DOUBLE_EQ(state.AccelSensitivity, c.after) << c.procedure;
    }
    EXPECT_TRUE(seams.box.asked.empty());
    // Cancel neither shows a box nor creates the interim copy.
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20050305" / "OrvaneCenterConfig.Ini")) << "Cancel writes nothing";
}

}  // namespace
