// The calibration stand behind the emulated board: which drop a capture armed by the
// calibration's steps shows, the FWD's file of a trial growing drop by drop, what the pages
// ask it to set up, and the files it leaves in its folder.
#include "acquisition/CalibrationStand.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;
using acq::BenchSetup;
using acq::stand::DropId;
using acq::stand::TrialKind;

class Stand : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    acq::MemoryBufferLibrary buffers;
    acq::EmulatedBoard board{buffers};
    std::unique_ptr<acq::stand::CalibrationStand> stand;

    void SetUp() override {
        seams.clock.current = {2026, 12, 14, 10, 0, 0};
        state->NumberLoadLevels = 3;
        state->NumberDropsPerLoadLevel = 6;
        // Captures are armed without buffers: only their start matters here.
        board.setDataFlow(acq::kSingleValue);
        stand =
            std::make_unique<acq::stand::CalibrationStand>(*state, board, dir.path() / acq::stand::kStandFolderName);
    }
    // The drop page's state for the next trial's drop at `level`, `drop`.
    void at(std::int32_t procedure, int level, int drop) {
        state->CurrentProcedure = procedure;
        state->CurrentLoadLevel = static_cast<std::int16_t>(level);
        state->CurrentDrop = static_cast<std::int16_t>(drop);
    }
    std::string trialFile(const std::string& name) { return plat::readFileBytes(stand->folder() / (name + ".F25")); }
};

struct CaptureCase {
    const char* what;
    std::int32_t procedure;
    int level, drop;
    bool flipBlock;
    std::optional<DropId> expected;
};

TEST_F(Stand, ACaptureShowsTheDropTheCalibrationWaitsFor) {
    state->LoadCellRefTrials = 1;
    state->RefTrials = 2;
    const CaptureCase cases[] = {
        {"load cell trial 2, level 2 drop 3", calibdata::ProcedureCode::LoadCell, 2, 3, false,
         DropId{TrialKind::LoadCell, 2, 8}},
        {"sensor trial 3, level 1 drop 1", calibdata::ProcedureCode::SensorReference, 1, 1, false,
         DropId{TrialKind::Sensor, 3, 0}},
        {"sensor trial 3, level 3 drop 6", calibdata::ProcedureCode::SensorReference, 3, 6, false,
         DropId{TrialKind::Sensor, 3, 17}},
        {"the trigger's test drop from level 3", calibdata::ProcedureCode::TriggerLevel, 3, 1, false,
         DropId{TrialKind::Sensor, 0, 12}},
        {"the number of drops' test drop from level 1", calibdata::ProcedureCode::NumberOfDrops, 1, 1, false,
         DropId{TrialKind::Sensor, 0, 0}},
        {"a block of the flip calibration", calibdata::ProcedureCode::SensorReference, 1, 1, true, std::nullopt},
        {"the main menu", calibdata::ProcedureCode::None, 1, 1, false, std::nullopt},
    };
    for (const CaptureCase& c : cases) {
        at(c.procedure, c.level, c.drop);
        state->FlipCaptureRunning = c.flipBlock;
        EXPECT_EQ(stand->dropForCapture(), c.expected) << c.what;
        board.start();
        EXPECT_EQ(stand->fwd().drop(), c.expected) << c.what;
        board.abort();
    }
}

TEST_F(Stand, TheTrialsFileHoldsTheDropsTakenSoFarAndNeverShrinks) {
    const acq::stand::ModelFWD& fwd = stand->fwd();
    at(calibdata::ProcedureCode::LoadCell, 1, 1);
    board.start();
    EXPECT_EQ(trialFile("LCTrial1"), fwd.trialFileText(TrialKind::LoadCell, 1, 1));
    at(calibdata::ProcedureCode::LoadCell, 1, 4);
    board.start();
    EXPECT_EQ(trialFile("LCTrial1"), fwd.trialFileText(TrialKind::LoadCell, 1, 4));
    // A drop taken again keeps the later ones.
    at(calibdata::ProcedureCode::LoadCell, 1, 2);
    board.start();
    EXPECT_EQ(trialFile("LCTrial1"), fwd.trialFileText(TrialKind::LoadCell, 1, 4));
    // The last drop completes the file as the FWD writes it.
    at(calibdata::ProcedureCode::LoadCell, 3, 6);
    board.start();
    EXPECT_EQ(trialFile("LCTrial1"), fwd.trialFileText(TrialKind::LoadCell, 1));
    // A sensor trial has a file of its own.
    state->RefTrials = 1;
    at(calibdata::ProcedureCode::SensorReference, 1, 1);
    board.start();
    EXPECT_EQ(trialFile("Reference2"), fwd.trialFileText(TrialKind::Sensor, 2, 1));
    EXPECT_EQ(stand->fwd().conditioner(), BenchSetup::AccelUpright);
}

TEST_F(Stand, TheTrialFollowsTheShapeTheSetupChose) {
    state->NumberLoadLevels = 4;
    state->NumberDropsPerLoadLevel = 5;
    at(calibdata::ProcedureCode::SensorReference, 4, 5);
    board.start();
    EXPECT_EQ(stand->fwd().levels(), 4);
    EXPECT_EQ(stand->fwd().settings().dropsPerLevel, 5);
    EXPECT_EQ(stand->fwd().drop(), (DropId{TrialKind::Sensor, 1, 19}));
    const auto& loads = stand->fwd().settings().levelLoadsKilonewtons;
    EXPECT_DOUBLE_EQ(loads.front(), 27);
    EXPECT_DOUBLE_EQ(loads.back(), 71);
    EXPECT_TRUE(std::is_sorted(loads.begin(), loads.end()));
}

TEST_F(Stand, WhatThePagesAskIsSetUpAndARelativeTrialWritesItsFile) {
    for (BenchSetup what : {BenchSetup::AccelUpsideDown, BenchSetup::PlusCal, BenchSetup::AccelUpright}) {
        stand->setUp(what);
        EXPECT_EQ(stand->fwd().conditioner(), what);
    }
    stand->dropRelativeTrial(2, "Relative2");
    EXPECT_EQ(trialFile("Relative2"), stand->fwd().trialFileText(TrialKind::Relative, 2));
}

TEST_F(Stand, ItsFolderHoldsTheFWDsConfigurationAndAMatchingCenterConfiguration) {
    EXPECT_EQ(plat::readFileBytes(stand->configFile()), stand->fwd().configFileText());
    const std::string center = plat::readFileBytes(stand->centerConfigFile());
    const std::string folder = (stand->folder() / "").string();
    EXPECT_NE(center.find(folder), std::string::npos) << center;
    EXPECT_NE(center.find(acq::stand::kCenterName), std::string::npos) << center;
    // Today's flip calibration is still to do; the certificates are current.
    EXPECT_NE(center.find("AccelDailyCalibrationDate=12-Dec-2026"), std::string::npos) << center;
    EXPECT_NE(center.find("AccelReferenceCalibrationDate=5/28/2026"), std::string::npos) << center;
}

}  // namespace
