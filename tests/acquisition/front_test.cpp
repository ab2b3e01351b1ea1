// The acquisition front: board discovery, binding, event relays, and the routing of every
// member between the board and the simulator (with and without a stored drop under review).
#include "AcqTestSupport.h"

#include "acquisition/CaptureWait.h"
#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/NoBoardDevice.h"
#include "acquisition/frmDAQ.h"
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using acqtest::RecordingViews;

// A front built from the state alone finds no board, names the simulator and uses DAQTargetType 0.
TEST(FrontDiscovery, WithoutABoardEverythingGoesToTheSimulator) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    RecordingViews views;
    acq::frmDAQ daq(*state);  // the machine's default: no board
    daq.setViews(&views);
    EXPECT_EQ(daq.FindBoard(), "Simulator");
    EXPECT_EQ(daq.DAQTargetType, 0);
    EXPECT_EQ(daq.kusb(), nullptr) << "the board window is unloaded";
    daq.InitializeBoard();
    // BoardAvailable is true even though the only source is the simulator.
    EXPECT_TRUE(daq.BoardAvailable());

    int completes = 0;
    daq.AcquisitionComplete.connect([&] { ++completes; });
    daq.simulator().SetRandom(1.0f, 0.1f);
    daq.CaptureBlock(0);
    EXPECT_EQ(completes, 1) << "raised again by the front, before CaptureBlock returns";
    while (views.sim->timer) daq.simulator().Timer1_Timer();
    EXPECT_TRUE(daq.BlockCaptured());
    daq.GetResultsVolts(*state);
    EXPECT_EQ(state->SampleCount, 15000);
    // Each sample stays within 0.1 of the 1.0 given to SetRandom.
    EXPECT_NEAR(state->CapturedVolts(15000), 1.0, 0.1);
}

TEST(FrontDiscovery, ABoardIsFoundAndBound) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    auto lib = std::make_shared<acq::MemoryBufferLibrary>();
    auto board = std::make_shared<acq::EmulatedBoard>(*lib, [](int, std::int64_t) { return 0.5; });
    acq::frmDAQ daq(*state, board, lib);
    // A bound board is reported by name and sets DAQTargetType to 1, the value the routing table
    // below uses for the board.
    EXPECT_EQ(daq.FindBoard(), "KUSB-3108 (emulated)");
    EXPECT_EQ(daq.DAQTargetType, 1);
    ASSERT_NE(daq.kusb(), nullptr);
    daq.InitializeBoard();

    int completes = 0;
    std::vector<std::string> failures;
    daq.AcquisitionComplete.connect([&] { ++completes; });
    daq.AcquisitionFailed.connect([&](const std::string& e) { failures.push_back(e); });
    daq.CaptureBlock(1);
    while (!daq.BlockCaptured() && board->running()) board->step(500);
    EXPECT_EQ(completes, 1);
    std::vector<float> volts(15001);
    std::int32_t count = 0;
    daq.GetResultsVolts(volts, count);
    // The count is the index of the last sample, not the number of samples.
    EXPECT_EQ(count, 10999) << "11000 samples: the count names the last";
    EXPECT_NEAR(volts[0], 0.5, 0.001);
    // No buffer stays checked out of the library once the results are read.
    EXPECT_EQ(lib->outstanding(), 0u);

    // A failing start reaches pages that wait on the event.
    board->failNext(acq::EmulatedBoard::Op::Start, 4, "Start refused");
    daq.CaptureBlock(1);
    EXPECT_EQ(failures, std::vector<std::string>{"Start refused"});
    EXPECT_TRUE(daq.CaptureFailed());
    EXPECT_FALSE(daq.BlockCaptured());

    // The simulator's events are not relayed while the board is bound.
    state->DropReviewMode = true;
    daq.simulator().SetRandom(0, 1);
    daq.CaptureBlock(0);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(daq.BlockCaptured()) << "the simulator without a window plays at once";
}

TEST(FrontDiscovery, AFailingBoardListReachesTheCaller) {
    auto state = std::make_unique<calibdata::CalibState>();
    auto lib = std::make_shared<acq::MemoryBufferLibrary>();
    auto board = std::make_shared<acq::EmulatedBoard>(*lib);
    board->failNext(acq::EmulatedBoard::Op::NumBoards, 20, "Driver not loaded");
    acq::frmDAQ daq(*state, board, lib);
    // A failure while counting boards is not swallowed: FindBoard throws AcqError.
    EXPECT_THROW(daq.FindBoard(), acq::AcqError);
}

// ---- Routing ----------------------------------------------------------------------------

enum class Member { CaptureBlock, GetResultsVolts, AbortAcquisition, BlockCaptured, OneConversion, ShowDAQ };
// Nothing stands for a member that reached neither source or reached both.
enum class Target { Board, Simulator, Nothing };

// One routing row: the DAQTargetType to force, the DropReviewMode flag, the member called and the
// source it must reach.
struct Route {
    std::int16_t type;
    bool review;
    Member member;
    Target target;
};

std::ostream& operator<<(std::ostream& os, const Route& r) {
    static const char* names[] = {"CaptureBlock", "GetResultsVolts", "AbortAcquisition", "BlockCaptured",
                                  "OneConversion", "ShowDAQ"};
    // The names are indexed by the Member value, so they must stay in the enum's order.
    return os << "type " << r.type << (r.review ? " reviewing " : " ") << names[static_cast<int>(r.member)];
}

class FrontRouting : public ::testing::TestWithParam<Route> {
protected:
    void SetUp() override {
        daq.setViews(&views);
        ASSERT_EQ(daq.FindBoard(), "KUSB-3108 (emulated)");
        daq.InitializeBoard();
        // Creating the simulator's window up front lets ShowDAQ and the timer-driven playback be
        // observed.
        daq.simulator();  // its window exists
    }
    // Which of the two the member reached.
    Target probe(Member m) {
        // Each member is probed by arming both sources directly and telling their traces apart:
        // the board reads 1.0 V and the simulator is fed 5.0 V.
        acq::frmKUSB& kusb = *daq.kusb();
        acq::frmSimulator& sim = daq.simulator();
        switch (m) {
        case Member::CaptureBlock: {
            sim.SetRandom(5.0f, 0.0f);
            daq.CaptureBlock(0);
            bool toBoard = board->running(), toSim = sim.SimSampleCount() > 0;
            return toBoard ? (toSim ? Target::Nothing : Target::Board) : (toSim ? Target::Simulator : Target::Nothing);
        }
        case Member::GetResultsVolts: {
            // Both sources hold a finished block before the call, so the value read tells them
            // apart: above 4 V can only be the simulator's.
            kusb.CaptureBlock(0);
            while (!kusb.BlockCaptured) board->step(500);
            sim.SetRandom(5.0f, 0.0f);
            sim.CaptureBlock(0);
            std::vector<float> volts(15001, -1.0f);
            std::int32_t count = -7;
            daq.GetResultsVolts(volts, count);
            // A count left at the -7 sentinel means no source wrote results.
            if (count == -7) return Target::Nothing;
            return volts[0] > 4 ? Target::Simulator : Target::Board;
        }
        case Member::AbortAcquisition: {
            kusb.CaptureBlock(0);
            sim.SetRandom(5.0f, 0.0f);
            sim.CaptureBlock(0);
            daq.AbortAcquisition();
            sim.Timer1_Timer();  // a stopped playback ends at its next tick
            bool boardStopped = !board->running(), simStopped = sim.BlockCaptured;
            // The board is checked first, so a member that stopped both counts as Board.
            return boardStopped ? Target::Board : (simStopped ? Target::Simulator : Target::Nothing);
        }
        case Member::BlockCaptured:
            kusb.BlockCaptured = false;
            sim.BlockCaptured = true;
            // The board's flag is cleared, so true can only come from the simulator. A call routed
            // to the board therefore reads false and shows up as Nothing.
            return daq.BlockCaptured() ? Target::Simulator : Target::Nothing;  // Board: false as well
        case Member::OneConversion: {
            fakes.random.sequence = {0.5, 0.9};
            float reading = -1;
            daq.OneConversion(0, reading);
            if (reading == -1) return Target::Nothing;
            // The board's channels read 1.0 V, so a reading above 4 is counted as the simulator's.
            return reading > 4 ? Target::Simulator : Target::Board;
        }
        case Member::ShowDAQ:
            state->ReviewMode = false;
            daq.ShowDAQ(true);
            return views.sim->visible ? Target::Simulator : Target::Nothing;  // the board shows nothing
        }
        return Target::Nothing;
    }

    plat::ScopedFakeSeams fakes;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    std::shared_ptr<acq::MemoryBufferLibrary> lib = std::make_shared<acq::MemoryBufferLibrary>();
    std::shared_ptr<acq::EmulatedBoard> board =
        std::make_shared<acq::EmulatedBoard>(*lib, [](int, std::int64_t) { return 1.0; });
    RecordingViews views;
    // Members are initialized in declaration order, so daq is declared last to be built after the
    // state, board, library and views it is given.
    acq::frmDAQ daq{*state, board, lib};
};

TEST_P(FrontRouting, ReachesTheRightSource) {
    const Route& r = GetParam();
    // The target type is overridden after SetUp has bound the board, so rows for type 0 and 2 run
    // with a board still present.
    daq.DAQTargetType = r.type;
    state->DropReviewMode = r.review;
    Target expected = r.target;
    // The board's BlockCaptured and ShowDAQ leave no trace of their own: "nothing" stands for them.
    if (expected == Target::Board && (r.member == Member::BlockCaptured || r.member == Member::ShowDAQ))
        expected = Target::Nothing;
    EXPECT_EQ(probe(r.member), expected) << r;
    // Both sources are brought to rest, the board stopped and the simulator ticked until its timer
    // is off, so every row can check that all buffers went back.
    daq.kusb()->StopAcq();
    while (daq.simulator().Timer1Enabled()) daq.simulator().Timer1_Timer();
    EXPECT_EQ(lib->outstanding(), 0u) << r;
}

using M = Member;
using T = Target;

// Type 1 routes to the board, type 0 to the simulator, and 2 to nothing. Review redirects only the
// capture members, and only while a board is bound.
constexpr Route kRoutes[] = {
        // With a board: everything to the board...
        Route{1, false, M::CaptureBlock, T::Board}, Route{1, false, M::GetResultsVolts, T::Board},
        Route{1, false, M::AbortAcquisition, T::Board}, Route{1, false, M::BlockCaptured, T::Board},
        Route{1, false, M::OneConversion, T::Board}, Route{1, false, M::ShowDAQ, T::Board},
        // ...except the capture members while a stored drop is reviewed.
        Route{1, true, M::CaptureBlock, T::Simulator}, Route{1, true, M::GetResultsVolts, T::Simulator},
        Route{1, true, M::AbortAcquisition, T::Simulator}, Route{1, true, M::BlockCaptured, T::Simulator},
        Route{1, true, M::OneConversion, T::Board}, Route{1, true, M::ShowDAQ, T::Board},
        // Without a board the review flag changes nothing.
        Route{0, false, M::CaptureBlock, T::Simulator}, Route{0, true, M::CaptureBlock, T::Simulator},
        Route{0, false, M::GetResultsVolts, T::Simulator}, Route{0, true, M::GetResultsVolts, T::Simulator},
        Route{0, false, M::AbortAcquisition, T::Simulator}, Route{0, true, M::BlockCaptured, T::Simulator},
        Route{0, false, M::OneConversion, T::Simulator}, Route{0, true, M::OneConversion, T::Simulator},
        Route{0, true, M::ShowDAQ, T::Simulator},
        // Any other target: nothing happens.
        Route{2, false, M::CaptureBlock, T::Nothing}, Route{2, true, M::GetResultsVolts, T::Nothing},
        Route{2, false, M::AbortAcquisition, T::Nothing}, Route{2, true, M::BlockCaptured, T::Nothing},
        Route{2, false, M::OneConversion, T::Nothing}, Route{2, false, M::ShowDAQ, T::Nothing}};

INSTANTIATE_TEST_SUITE_P(Table, FrontRouting, ::testing::ValuesIn(kRoutes));

// Type 2 answers every getter with zero or false, and GetResultsVolts leaves the state's count and
// samples untouched.
TEST(FrontOtherTarget, GettersGiveZeroAndFalse) {
    auto state = std::make_unique<calibdata::CalibState>();
    acq::frmDAQ daq(*state);
    daq.DAQTargetType = 2;
    EXPECT_FALSE(daq.BoardAvailable());
    EXPECT_FALSE(daq.BlockCaptured());
    EXPECT_EQ(daq.TriggerThreshold(), 0);
    EXPECT_EQ(daq.CurrentChannelType(), 0);
    state->SampleCount = 42;
    state->CapturedVolts(0) = 3.0f;
    daq.GetResultsVolts(*state);
    EXPECT_EQ(state->SampleCount, 42);
    EXPECT_EQ(state->CapturedVolts(0), 3.0f);
}

}  // namespace

// ---- A capture through the front alone, and the pages' one wait -------------------------

namespace {

// The front with the emulated board and no windows: a pulse at sample 1200 fires the
// trigger, unless `never` holds.
struct FrontWithoutViews : ::testing::Test {
    void SetUp() override {
        // The trigger is set before the board is found and initialized.
        daq.setTrigger(&trigger);
        ASSERT_EQ(daq.FindBoard(), "KUSB-3108 (emulated)");
        daq.InitializeBoard();
    }
    plat::ScopedFakeSeams fakes;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    std::shared_ptr<acq::MemoryBufferLibrary> lib = std::make_shared<acq::MemoryBufferLibrary>();
    bool never = false;
    std::shared_ptr<acq::EmulatedBoard> board = std::make_shared<acq::EmulatedBoard>(
        *lib, [this](int, std::int64_t s) { return !never && s == 1200 ? 5.0 : 1.0; });
    acqtest::LevelTrigger trigger;
    acq::frmDAQ daq{*state, board, lib};
};

TEST_F(FrontWithoutViews, TheFrontsOwnTickBringsTheBlockIn) {
    int completes = 0;
    daq.AcquisitionComplete.connect([&] { ++completes; });
    daq.CaptureBlock(0);
    // Without windows, the front runs its own event loop while a capture is in progress.
    EXPECT_TRUE(daq.eventLoop().ticking());
    EXPECT_EQ(acq::WaitForBlock(daq, *state), acq::CaptureWaitResult::Captured);
    EXPECT_FALSE(daq.eventLoop().ticking()) << "the tick stops with the capture";
    EXPECT_EQ(completes, 1);
    daq.GetResultsVolts(*state);
    // Here too the count is the index of the block's last sample.
    EXPECT_EQ(state->SampleCount, 11499) << "the index of the block's last sample";
    EXPECT_NEAR(state->CapturedVolts(1200), 5.0, 0.001);
    EXPECT_EQ(lib->outstanding(), 0u);
}

// One wait case: its description, what to set up before the capture, the time limit passed to
// WaitForBlock and the result expected.
struct WaitCase {
    const char* what;
    std::function<void(FrontWithoutViews&)> arrange;
    double limit;
    acq::CaptureWaitResult result;
};

class CaptureWaits : public FrontWithoutViews, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(CaptureWaits, EndForTheirReason) {
    const WaitCase& c = GetParam();
    // With no pulse the trigger never fires, so the wait can end only for the reason the case
    // arranges.
    never = true;  // the block never comes in by itself
    c.arrange(*this);
    daq.CaptureBlock(0);
    EXPECT_EQ(acq::WaitForBlock(daq, *state, c.limit), c.result) << c.what;
    // Aborting releases the board's buffers, which the outstanding check then confirms.
    daq.AbortAcquisition();
    EXPECT_EQ(lib->outstanding(), 0u);
}

const WaitCase kWaitCases[] = {
        WaitCase{"the operator asks to stop", [](FrontWithoutViews& f) { f.state->StopRequested = true; }, 0,
                 acq::CaptureWaitResult::Stopped},
        WaitCase{"the board fails a buffer",
                 [](FrontWithoutViews& f) { f.board->failAlways(acq::EmulatedBoard::Op::Dequeue, 7, "Lost buffer"); },
                 0, acq::CaptureWaitResult::Failed},
        WaitCase{"the time limit passes",
                 [](FrontWithoutViews& f) {
                     // The fake clock starts at 100 s and moves 0.25 s per step, so the 2.0 s
                     // limit passes after eight steps.
                     f.fakes.clock.timer = 100.0;
                     f.fakes.clock.timerStep = 0.25;
                 },
                 2.0, acq::CaptureWaitResult::TimedOut},
        WaitCase{"the time limit passes across midnight",
                 [](FrontWithoutViews& f) {
                     // The clock starts half a second before the 86400 seconds of a day, so it
                     // wraps to zero during the wait and the limit must still be reached.
                     f.fakes.clock.timer = 86399.5;
                     f.fakes.clock.timerStep = 0.25;
                 },
                 2.0, acq::CaptureWaitResult::TimedOut}};

// Cases are named by index because the descriptions contain spaces, which gtest does not allow in
// test names.
INSTANTIATE_TEST_SUITE_P(Reasons, CaptureWaits, ::testing::ValuesIn(kWaitCases),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::to_string(info.index); });

}  // namespace
