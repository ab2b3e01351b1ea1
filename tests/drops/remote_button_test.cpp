// The remote push button of the drop pages: a press at 1.0 V or more, the release after a
// press as the one tick that acts, the state remembered before the page acts; a reading that
// cannot be taken. (How a page leaves a capture: tests/acquisition/capture_stop_test.)
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "drops/RemoteButton.h"
#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

TEST(RemoteButtonRule, APressIsOneVoltOrMoreAndOnlyItsReleaseActs) {
    const struct {
        const char* what;
        bool before;  // RemoteButtonLastState before the tick
        float volts;
        bool released;
        bool after;
    } cases[] = {
        {"resting", false, 0.0f, false, false},
        {"a press does not act", false, 2.0f, false, true},
        {"exactly 1.0 V is a press", false, 1.0f, false, true},
        {"just below 1.0 V is none", false, 0.999f, false, false},
        {"held down does nothing", true, 5.0f, false, true},
        {"held at exactly 1.0 V", true, 1.0f, false, true},
        {"the release after a press acts", true, 0.0f, true, false},
        {"a release just below 1.0 V", true, 0.999f, true, false},
        {"a negative reading is released", true, -0.5f, true, false},
        {"a reading that is no number is no press", true, std::numeric_limits<float>::quiet_NaN(), true, false},
    };
    for (const auto& c : cases) {
        bool last = c.before;
        EXPECT_EQ(drops::RemoteButtonReleased(last, c.volts), c.released) << c.what;
        EXPECT_EQ(last, c.after) << c.what;
    }
}

// A board whose button channel (2) reads `buttonVolts`; the accelerometer (1) rests at 1 V.
class RemoteButtonOnABoard : public testing::Test {
protected:
    plat::ScopedFakeSeams fakes;
    calibdata::CalibState state;
    std::shared_ptr<acq::MemoryBufferLibrary> lib = std::make_shared<acq::MemoryBufferLibrary>();
    double buttonVolts = 0;
    std::shared_ptr<acq::EmulatedBoard> board = std::make_shared<acq::EmulatedBoard>(
        *lib, [this](int channel, std::int64_t) { return channel == 2 ? buttonVolts : 1.0; });
    std::unique_ptr<acq::frmDAQ> daq;

    void SetUp() override {
        state.RemoteButtonChannel = 2;
        daq = std::make_unique<acq::frmDAQ>(state, board, lib);
        daq->FindBoard();
        daq->InitializeBoard();
    }
};

TEST_F(RemoteButtonOnABoard, AReadingThatCannotBeTakenKeepsTheLastOne) {
    drops::RemoteButton button;
    buttonVolts = 3.0;
    EXPECT_FALSE(button.Released(*daq, state));
    EXPECT_TRUE(state.RemoteButtonLastState);

    // While a capture runs no reading is taken: the press stands, nothing is released.
    buttonVolts = 0.0;
    state.AcquisitionRunning = true;
    EXPECT_FALSE(button.Released(*daq, state));
    EXPECT_TRUE(state.RemoteButtonLastState);

    state.AcquisitionRunning = false;
    EXPECT_TRUE(button.Released(*daq, state)) << "the release, once it can be read";
    EXPECT_FALSE(state.RemoteButtonLastState);
    EXPECT_FALSE(button.Released(*daq, state)) << "one release acts once";
}

}  // namespace
