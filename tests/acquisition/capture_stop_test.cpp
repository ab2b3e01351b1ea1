// Leaving a capture, as every page that leaves one does it: the button timers off, the press
// forgotten, and with a board (not in review) the acquisition marked stopped and the board's
// capture stopped; and the press remembered or forgotten on its own.
#include "acquisition/CaptureStop.h"
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/frmDAQ.h"
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// StopCapture is given two callbacks, one for the timers and one for the board, so each case
// records which of them ran and in what order.
TEST(CaptureStop, TimersOffThePressForgottenThenTheBoardStoppedUnlessInReview) {
    const struct {
        const char* what;
        bool review;
        std::vector<std::string> calls;
        bool runningAfter;
    } cases[] = {
        {"with a board", false, {"timers off", "board stopped (press forgotten, marked stopped)"}, false},
        {"in review the board is not touched", true, {"timers off"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calibdata::CalibState state;
        state.ReviewMode = c.review;
        state.AcquisitionRunning = true;
        state.RemoteButtonLastState = true;
        std::vector<std::string> calls;
        acq::StopCapture(
            state, [&] { calls.push_back("timers off"); },
            [&] {
                // The text records the state as it stands when the board callback runs. "press
                // forgotten, marked stopped" therefore proves that the press is cleared and
                // AcquisitionRunning is set false before the board is stopped, and only after the
                // timers are off.
                calls.push_back(std::string("board stopped") +
                                (state.RemoteButtonLastState ? "" : " (press forgotten") +
                                (state.AcquisitionRunning ? ")" : ", marked stopped)"));
            });
        EXPECT_EQ(calls, c.calls);
        // The press is forgotten in both cases, even in review, where the board callback is never
        // called and AcquisitionRunning stays true.
        EXPECT_FALSE(state.RemoteButtonLastState) << "no press is remembered";
        EXPECT_EQ(state.AcquisitionRunning, c.runningAfter);
    }
}

// Each call sets the flag outright rather than toggling it, so repeating either call leaves the
// flag unchanged.
TEST(CaptureStop, APressIsForgottenOrRememberedForTheNextReading) {
    calibdata::CalibState state;
    acq::RememberRemotePress(state);
    EXPECT_TRUE(state.RemoteButtonLastState);
    acq::RememberRemotePress(state);
    EXPECT_TRUE(state.RemoteButtonLastState);
    acq::ForgetRemotePress(state);
    EXPECT_FALSE(state.RemoteButtonLastState);
    acq::ForgetRemotePress(state);
    EXPECT_FALSE(state.RemoteButtonLastState);
}

// The front's board (the emulated one) capturing on channel 1, or a front without a board.
class CaptureStopOnTheFront : public testing::Test {
protected:
    plat::ScopedFakeSeams fakes;
    calibdata::CalibState state;
    std::shared_ptr<acq::MemoryBufferLibrary> lib = std::make_shared<acq::MemoryBufferLibrary>();
    // The emulated board reads 1.0 V on every channel and sample, so a capture on channel 1 has
    // data to run on.
    std::shared_ptr<acq::EmulatedBoard> board =
        std::make_shared<acq::EmulatedBoard>(*lib, [](int, std::int64_t) { return 1.0; });
};

TEST_F(CaptureStopOnTheFront, StopsTheBoardTheTimerAndForgetsThePress) {
    // The board must be found and initialized before CaptureBlock can start it on the board rather
    // than on the simulator.
    acq::frmDAQ daq(state, board, lib);
    daq.FindBoard();
    daq.InitializeBoard();
    const struct {
        const char* what;
        bool review;
        bool boardRunsAfter;
    } cases[] = {
        {"with a board", false, false},
        {"in review the board is not touched", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Review mode is off while the capture starts and is switched to the case's value only
        // just before StopCapture, so the case measures what StopCapture alone does with it.
        state.ReviewMode = false;
        daq.CaptureBlock(1);
        ASSERT_TRUE(board->running());
        ASSERT_TRUE(state.AcquisitionRunning);
        state.ReviewMode = c.review;
        const std::unique_ptr<plat::Timer> timer = plat::CreateTimer("TimerDrop");
        timer->setEnabled(true);
        state.RemoteButtonLastState = true;

        // This overload takes the front and a real timer in place of the callbacks in the first
        // test.
        acq::StopCapture(state, daq, *timer);
        EXPECT_FALSE(timer->enabled());
        EXPECT_FALSE(state.RemoteButtonLastState) << "no press is remembered";
        EXPECT_EQ(board->running(), c.boardRunsAfter);
        EXPECT_EQ(state.AcquisitionRunning, c.boardRunsAfter);
        state.ReviewMode = false;
        // The review case leaves the board running; it is stopped here so the next case starts
        // from a board at rest.
        if (board->running()) daq.kusb()->StopAcq();
    }
}

TEST_F(CaptureStopOnTheFront, WithoutABoardOnlyTheStateChanges) {
    // Built from the state alone, the front has no board, and FindBoard leaves kusb null.
    acq::frmDAQ daq(state);
    daq.FindBoard();
    ASSERT_EQ(daq.kusb(), nullptr);
    state.AcquisitionRunning = true;
    state.RemoteButtonLastState = true;
    const std::unique_ptr<plat::Timer> timer = plat::CreateTimer("TimerDrop");
    timer->setEnabled(true);

    acq::StopCapture(state, daq, *timer);
    EXPECT_FALSE(timer->enabled());
    EXPECT_FALSE(state.RemoteButtonLastState);
    // Without a board the acquisition is still marked stopped, unlike the review case above, where
    // AcquisitionRunning stays true.
    EXPECT_FALSE(state.AcquisitionRunning);
}

}  // namespace
