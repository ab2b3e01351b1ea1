// The software trigger: the load cell rule, the immediate cases and the accelerometer band,
// and a board capture through the acquisition front that it triggers.
#include "DropFixtures.h"
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "drops/LoadCellAnalysis.h"
#include "drops/SoftwareTrigger.h"
#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// state and rec are declared before trigger, so both already exist when trigger is built with
// references to them. Their count (rec->TriggerCount) lasts from one call of firesAt to the next
// unless a test resets it.
struct Trigger : ::testing::Test {
    std::unique_ptr<calibdata::CalibState> state = droptest::identityState();
    std::unique_ptr<drops::DropRecord> rec = std::make_unique<drops::DropRecord>();
    drops::SoftwareTrigger trigger{*state, *rec};

    // The sample (from 1) at which the trigger fires, 0 when it does not.
    int firesAt(const std::vector<float>& samples) {
        // Samples go to CheckTrigger one at a time, and it sets fired by reference. The loop stops
        // at the first fire and returns a 1-based position, so a fire at index 10 returns 11.
        for (std::size_t i = 0; i < samples.size(); ++i) {
            float v = samples[i];
            bool fired = false;
            trigger.CheckTrigger(v, fired);
            if (fired) return static_cast<int>(i) + 1;
        }
        return 0;
    }
    // Appends count copies of value to head, so repeats can be nested: repeat(repeat({}, 1.5f, 5),
    // 0.5f, 6) is five 1.5 followed by six 0.5.
    static std::vector<float> repeat(std::vector<float> head, float value, int count) {
        head.insert(head.end(), static_cast<std::size_t>(count), value);
        return head;
    }
};

// With sensitivity 0.25 around the 1 V rest, the band runs from 0.75 to 1.25, and both edges count
// as inside. The 11th sample in a row outside the band fires: {1.0} plus eleven 1.5 fires at
// position 12. A single sample inside starts the count again, so 10 + 1 + 11 fires at 22.
TEST_F(Trigger, AccelerometerBandWithItsEdgesInside) {
    state->CurrentProcedure = calibdata::ProcedureCode::SensorReference;
    state->AccelSensitivity = 0.25;
    drops::PrepareAccelCapture(*state, *rec);
    // Cleared after PrepareAccelCapture, since a burst capture fires on its first sample, as
    // ImmediateCases shows.
    rec->InitialBurstCapture = false;  // the armed capture
    struct Case {
        const char* what;
        std::vector<float> samples;
        int firesAt;
    } cases[] = {
        {"eleven above the band", repeat({1.0f}, 1.5f, 11), 12},
        {"eleven below the band", repeat({}, 0.5f, 11), 11},
        {"either side counts", repeat(repeat({}, 1.5f, 5), 0.5f, 6), 11},
        {"the upper edge is inside", repeat(repeat({}, 1.5f, 10), 1.25f, 1), 0},
        {"the lower edge is inside", repeat(repeat({}, 0.5f, 10), 0.75f, 1), 0},
        {"ten outside then one inside never fire", repeat(repeat(repeat({}, 2.0f, 10), 1.0f, 1), 2.0f, 10), 0},
        {"the count starts again after a sample inside", repeat(repeat(repeat({}, 2.0f, 10), 1.0f, 1), 2.0f, 11), 22},
    };
    for (const auto& c : cases) {
        // The count carries over between calls, so each case starts from zero.
        rec->TriggerCount = 0;
        EXPECT_EQ(firesAt(c.samples), c.firesAt) << c.what;
    }
}

// The band is reckoned after the correction: 2 V reads as rest, and 1 V, on these comments'
// reckoning, lies a whole unit below rest, far outside the 0.1 band. It fires at the 11th sample.
TEST_F(Trigger, TheBandAppliesTheDailyCorrection) {
    state->CurrentProcedure = calibdata::ProcedureCode::TriggerLevel;
    state->AccelSensitivity = 0.1;
    state->InputOffsetAdj = -2.0;  // 2 V is 0 g ...
    state->AdjCoefficientC0 = 1.0;  // ... plus 1 g
    drops::PrepareAccelCapture(*state, *rec);
    rec->InitialBurstCapture = false;
    EXPECT_EQ(firesAt(repeat({}, 2.0f, 50)), 0) << "2 V is at rest";
    EXPECT_EQ(firesAt(repeat({}, 1.0f, 11)), 11);
}

// The load at 1 V equals the 1010 threshold and resets the count; 1.01 V is above it. Only a load
// strictly above the threshold counts.
TEST_F(Trigger, LoadCellLoadOnRawVoltsAboveTheThreshold) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->ReferenceLoadCellCalibrationCoefficients(0) = 1000;  // pound-force per volt
    state->ReferenceLoadCellCalibrationCoefficients(1) = 10;
    state->ReferenceLoadCellSensitivity = 1010;  // 1 V gives exactly 1010
    state->ShuntCalibrationMultiplier = 2.0;     // not used by the trigger
    drops::PrepareLoadCellCapture(*state, *rec);
    rec->InitialBurstCapture = true;  // no initial burst for a load cell: the rule comes first
    rec->TriggerCount = 0;
    EXPECT_EQ(firesAt(repeat({}, 1.0f, 30)), 0) << "a load equal to the threshold resets";
    EXPECT_EQ(firesAt(repeat({}, 1.01f, 11)), 11) << "the 11th above fires";
    // The count is not reset by a load cell capture: it goes on from the last one.
    rec->TriggerCount = 0;
    // Six samples above leave the count at 6. The next Prepare keeps that count, so five more fire
    // at the 5th (6 + 5 = 11).
    EXPECT_EQ(firesAt(repeat({}, 1.01f, 6)), 0);
    drops::PrepareLoadCellCapture(*state, *rec);
    EXPECT_EQ(firesAt(repeat({}, 1.01f, 5)), 5);
}

// A single 1.0 V sample lies inside the band, so it can fire only when the case fires at once. The
// load cell procedure never fires at once, whatever the flags.
TEST_F(Trigger, ImmediateCases) {
    struct Case {
        const char* what;
        std::int32_t procedure;
        bool flip, burst;
        bool immediate;
    } cases[] = {
        {"procedure 1", calibdata::ProcedureCode::Setup, false, false, true},
        {"procedure 3", calibdata::ProcedureCode::FlipCalibration, false, false, true},
        {"a flip capture in a sensor trial", calibdata::ProcedureCode::SensorReference, true, false, true},
        {"a flip capture in the trigger procedure", calibdata::ProcedureCode::TriggerLevel, true, false, true},
        {"the initial burst", calibdata::ProcedureCode::SensorReference, false, true, true},
        {"the initial burst of the drops procedure", calibdata::ProcedureCode::NumberOfDrops, false, true, true},
        {"an armed sensor capture", calibdata::ProcedureCode::SensorReference, false, false, false},
        {"the load cell even with the burst flag", calibdata::ProcedureCode::LoadCell, true, true, false},
    };
    // 0.3 puts 1.0 V at rest inside the band, so only an immediate case fires on it.
    state->AccelSensitivity = 0.3;
    for (const auto& c : cases) {
        state->CurrentProcedure = c.procedure;
        state->FlipCaptureRunning = c.flip;
        drops::PrepareAccelCapture(*state, *rec);
        // Set after PrepareAccelCapture, as in the other tests, so the case's own value is the one
        // that holds.
        rec->InitialBurstCapture = c.burst;
        EXPECT_EQ(firesAt({1.0f}), c.immediate ? 1 : 0) << c.what;
    }
}

TEST(TriggerOnTheBoard, ABoardCaptureTriggersWhereElevenSamplesLeftTheBand) {
    plat::ScopedFakeSeams fakes;
    auto state = droptest::identityState();
    auto rec = std::make_unique<drops::DropRecord>();
    drops::SoftwareTrigger trigger(*state, *rec);
    auto lib = std::make_shared<acq::MemoryBufferLibrary>();
    // At rest at 1 V (1 g); from sample 4000 a short excursion of 8 samples, from 6000
    // the drop: 2.5 V for good.
    auto board = std::make_shared<acq::EmulatedBoard>(*lib, [](int, std::int64_t s) {
        // Only 8 samples outside, fewer than the 11 needed, so this excursion must not fire.
        if (s >= 4000 && s < 4008) return 2.5;
        return s >= 6000 ? 2.5 : 1.0;
    });
    acq::frmDAQ daq(*state, board, lib);
    // The trigger is attached before the board is found and set up.
    daq.setTrigger(&trigger);
    daq.FindBoard();
    daq.InitializeBoard();
    state->CurrentProcedure = calibdata::ProcedureCode::SensorReference;
    state->AccelSensitivity = 0.3;
    drops::PrepareAccelCapture(*state, *rec);
    rec->InitialBurstCapture = false;
    // The board is stepped 500 samples at a time until the block is captured or the board stops;
    // the ASSERT then rules out the stop.
    daq.CaptureBlock(1);
    while (!daq.BlockCaptured() && board->running()) board->step(500);
    ASSERT_TRUE(daq.BlockCaptured());
    daq.GetResultsVolts(*state);
    // The trigger sample is the one PostTriggerSamples before the end of the block.
    const std::int32_t t = state->SampleCount + 1 - daq.kusb()->PostTriggerSamples();
    EXPECT_NEAR(state->CapturedVolts(t), 2.5, 0.001);
    // The drop begins at sample 6000, which is t - 10, so the trigger fired on its 11th sample; t
    // - 11 is still at rest.
    EXPECT_NEAR(state->CapturedVolts(t - 10), 2.5, 0.001) << "the 11th sample of the drop";
    EXPECT_NEAR(state->CapturedVolts(t - 11), 1.0, 0.001);
    // Sample 4000 is t - 2010. The excursion covers t - 2010 to t - 2003, and t - 2002 is sample
    // 4008, back at 1 V.
    EXPECT_NEAR(state->CapturedVolts(t - 2010), 2.5, 0.001) << "the 8-sample excursion did not trigger";
    EXPECT_NEAR(state->CapturedVolts(t - 2002), 1.0, 0.001);
}

}  // namespace
