// The KUSB board over the emulated board: trigger positions, the ring, the stop 10000
// samples after the trigger, buffers freed, and every failure ending the page's wait.
#include "AcqTestSupport.h"

#include "acquisition/EmulatedBoard.h"
#include "acquisition/MemoryBufferLibrary.h"
#include "acquisition/NoBoardDevice.h"
#include "acquisition/frmKUSB.h"
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using acq::EmulatedBoard;
using Lib = acq::MemoryBufferLibrary;

// Fixture that drives a frmKUSB over an emulated board whose waveform is 5 V only at the sample
// numbers in pulses. It counts completions and failure messages, so each test can check that
// exactly one event ended the wait.
class KusbCapture : public ::testing::Test {
protected:
    void SetUp() override {
        view = new acqtest::RecordingKusbView;
        // The view passes to kusb as a unique_ptr, while the fixture keeps the raw pointer to read
        // what was recorded. That pointer is valid only while kusb lives.
        kusb.setView(std::unique_ptr<acq::KusbView>(view));
        // An ASSERT in SetUp ends the test before InitializeBoard runs against a board that was
        // not found.
        ASSERT_EQ(kusb.FindBoard(), "KUSB-3108 (emulated)");
        kusb.InitializeBoard();
        // trigger is a fixture member, so the pointer outlives every capture a test starts.
        kusb.setTrigger(&trigger);
        kusb.AcquisitionComplete.connect([this] { ++completes; });
        kusb.AcquisitionFailed.connect([this](const std::string& e) { failures.push_back(e); });
    }

    // Steps the board in uneven slices, as a timer would, until the page would stop waiting.
    void runCapture(std::int64_t maxSamples = 200000) {
        // Steps of 37 samples never line up with the 500-sample buffers, so a buffer is completed
        // part-way through a step as well as on its edge. The 200000-sample cap ends a capture
        // whose trigger never fires instead of looping forever. The running check ends the loop
        // once a failure has stopped the board.
        while (!kusb.BlockCaptured && !state->StopRequested && board.samplesProduced() < maxSamples &&
               board.running())
            board.step(37);
    }

    std::vector<float> results(std::int32_t& count, std::size_t size = 15001) {
        // Every element starts at -99 so a test can tell which ones GetResultsVolts wrote. The
        // default 15001 is one more than the ring's 30 × 500 samples, which leaves a sentinel
        // after a full ring.
        std::vector<float> v(size, -99.0f);
        kusb.GetResultsVolts(v, count);
        return v;
    }

    // Members are built in declaration order and destroyed in reverse. The fake seams come first,
    // and state, lib, pulses and board exist before kusb binds references to them. kusb is
    // destroyed before any of them.
    plat::ScopedFakeSeams fakes;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    Lib lib;
    std::set<std::int64_t> pulses;  // samples at 5 V; all others 0 V
    // The waveform ignores the channel and looks the sample number up in pulses, so tests fill
    // pulses before starting a capture.
    EmulatedBoard board{lib, [this](int, std::int64_t s) { return pulses.count(s) ? 5.0 : 0.0; }};
    acq::frmKUSB kusb{*state, board, lib};
    acqtest::LevelTrigger trigger;
    acqtest::RecordingKusbView* view = nullptr;
    int completes = 0;
    std::vector<std::string> failures;
};

// One row of the trigger table. Every number follows from three things: 500-sample buffers, the
// first two buffers (samples 0 to 999) going unscanned, and the stop at the first buffer end with
// at least 10000 samples after the trigger.
struct TriggerCase {
    const char* name;
    std::vector<std::int64_t> pulses;  // sample numbers of the capture at 5 V
    std::int32_t buffers;              // buffers received when the capture stops
    std::int32_t postTrigger;          // PostTriggerSamples at the stop
    std::int32_t count;                // samples returned
    std::int32_t triggerIndex;         // index of the trigger sample in the result
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class KusbTriggerPositions : public KusbCapture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(KusbTriggerPositions, StopsTenThousandSamplesAfterTheTrigger) {
    const TriggerCase& c = GetParam();
    pulses.insert(c.pulses.begin(), c.pulses.end());
    kusb.CaptureBlock(3);
    EXPECT_TRUE(state->AcquisitionRunning);
    EXPECT_EQ(board.channelList0(), 3);
    EXPECT_EQ(board.frequency(), 15000.0);
    EXPECT_TRUE(view->visible);
    runCapture();

    ASSERT_TRUE(kusb.BlockCaptured) << c.name;
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(state->AcquisitionRunning);
    // Buffers × 500: in the first row 22 × 500 = 11000, which is the trigger at 1000 plus 10000
    // samples.
    EXPECT_EQ(board.samplesProduced(), static_cast<std::int64_t>(c.buffers) * 500) << c.name;
    EXPECT_EQ(kusb.PostTriggerSamples(), c.postTrigger) << c.name;
    // The ring holds 30 buffers, so the 60-buffer row reports 30 filled.
    EXPECT_EQ(kusb.FilledBuffers(), std::min(c.buffers, 30));

    std::int32_t count = -2;
    auto volts = results(count);
    const std::int32_t samples = count + 1;  // the count names the last sample
    ASSERT_EQ(samples, c.count) << c.name;
    // The trigger's index is the sample count less the samples after it: 11000 - 10000 = 1000 in
    // the first row.
    EXPECT_EQ(samples - kusb.PostTriggerSamples(), c.triggerIndex);
    EXPECT_NEAR(volts[static_cast<std::size_t>(c.triggerIndex)], 5.0, 0.001) << c.name;
    // volts[samples] is the first element past the block, and its -99 shows the copy stopped at
    // the count.
    EXPECT_EQ(volts[static_cast<std::size_t>(samples)], -99.0f) << "nothing written past the last sample";
    // The log complains only when fewer than all 30 buffers of the ring were filled.
    if (c.buffers < 30)
        EXPECT_NE(kusb.txtLog().find("\r\nOnly " + std::to_string(c.buffers) + " buffers out of 30 was filled."),
                  std::string::npos);
    else
        EXPECT_EQ(kusb.txtLog().find("Only "), std::string::npos);
    // The marker counts the trigger back from the right end of the last buffer plotted.
    EXPECT_TRUE(view->markerOn);
    // In the first row this is 500 - 10000 = -9500, a negative position.
    EXPECT_EQ(view->markerPos, 500 - c.postTrigger);
    EXPECT_EQ(lib.outstanding(), 0u) << "every buffer freed";
    // Thirty allocations even for the 60-buffer row: the ring's buffers are put back and reused,
    // not allocated again.
    EXPECT_EQ(lib.allocatedTotal(), 30u);
    // The monitor's queue labels: ready, in process, done as each buffer arrives, and the
    // done queue as it leaves, the last buffer's included.
    ASSERT_EQ(view->queueSizes.size(), static_cast<std::size_t>(c.buffers));
    // On the first arrival 29 buffers wait on the ready queue, none is in process and the one just
    // filled is on the done queue.
    EXPECT_EQ(view->queueSizes[0], (std::array<int, 3>{29, 0, 1}));
    EXPECT_EQ(view->doneAtEnd.size(), static_cast<std::size_t>(c.buffers));
}

// Traced: the trigger at 1499 has only 11000 - 1499 = 9501 samples after it at 22 buffers, so a
// 23rd gives 10001. The wrap row triggers at 19750 and stops at 30000 samples, 10250 after. The
// ring keeps the last 15000, so the trigger lands at 15000 - 10250 = 4750. Pulses at 100 and 999
// lie in the unscanned buffers, so 2000 triggers.
const TriggerCase kTriggerCases[] = {
        TriggerCase{"sample 0 of buffer 3 (the first scanned)", {1000}, 22, 10000, 11000, 1000},
        TriggerCase{"last sample of buffer 3", {1499}, 23, 10001, 11500, 1499},
        TriggerCase{"first sample of buffer 4", {1500}, 23, 10000, 11500, 1500},
        TriggerCase{"after the ring has wrapped", {39 * 500 + 250}, 60, 10250, 15000, 4750},
        TriggerCase{"pulses in the first two buffers are never scanned", {100, 999, 2000}, 24, 10000, 12000, 2000}};

INSTANTIATE_TEST_SUITE_P(Table, KusbTriggerPositions, ::testing::ValuesIn(kTriggerCases), skmtest::CaseName());

TEST_F(KusbCapture, WithoutATriggerCallbackTheFirstScannedSampleTriggers) {
    // With no callback, scanning starts at sample 1000 and fires there, so the stop matches the
    // first table row: 22 buffers and 10000 samples after the trigger.
    kusb.setTrigger(nullptr);
    pulses.insert(1000);
    kusb.CaptureBlock(0);
    runCapture();
    ASSERT_TRUE(kusb.BlockCaptured);
    EXPECT_EQ(board.samplesProduced(), 22 * 500);
    EXPECT_EQ(kusb.PostTriggerSamples(), 10000);
}

TEST_F(KusbCapture, TheTriggerSeesEverySampleInOrderUntilItFires) {
    // The callback is asked about each sample from 1000 through 1700, where it fires. That gives
    // 1700 - 1000 + 1 = 701 calls, with none skipped or repeated across buffer or step edges.
    pulses.insert(1700);
    kusb.CaptureBlock(0);
    runCapture();
    EXPECT_EQ(trigger.seen, 701);  // samples 1000 to 1700
}

TEST_F(KusbCapture, AbortFreesEveryBufferAndEndsWithoutABlock) {
    // A pulse at 30000 is never reached within 3000 samples, so the capture is still waiting when
    // StopAcq aborts it.
    pulses.insert(30000);
    kusb.CaptureBlock(0);
    // 3000 samples are six whole buffers, the number the log reports.
    board.step(3000);
    kusb.StopAcq();
    EXPECT_FALSE(board.running());
    EXPECT_FALSE(state->AcquisitionRunning);
    EXPECT_FALSE(kusb.BlockCaptured);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(lib.outstanding(), 0u);
    EXPECT_NE(kusb.txtLog().find("\r\nBegin StopAcq"), std::string::npos);
    EXPECT_NE(kusb.txtLog().find("\r\nOnly 6 buffers out of 30 was filled.\r\nEnd StopAcq"), std::string::npos);
    // The ring keeps the partial block after an abort.
    std::int32_t count = 0;
    results(count);
    // Three thousand samples were kept, so the count names index 2999.
    EXPECT_EQ(count, 2999);
}

TEST_F(KusbCapture, StopAcqWhenNothingRanIsHarmless) {
    // StopAcq before any capture must still log its buffer report and leave nothing allocated.
    kusb.StopAcq();
    EXPECT_EQ(lib.outstanding(), 0u);
    EXPECT_NE(kusb.txtLog().find("Only 0 buffers out of 30 was filled."), std::string::npos);
}

TEST_F(KusbCapture, ResultsNeverGoPastTheCallersArray) {
    pulses.insert(1000);
    kusb.CaptureBlock(0);
    runCapture();
    std::int32_t count = 0;
    std::vector<float> small(100);
    kusb.GetResultsVolts(small, count);  // the sanitizer reports any write past the vector
    EXPECT_EQ(count, 99) << "the last of the 100 elements";
}

struct CountCase {
    std::int32_t reported;
    std::int32_t expectedCount;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << "the driver reports " << c.reported; }

class KusbDriverCount : public KusbCapture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(KusbDriverCount, ACountOtherThan500NeverOverrunsTheRing) {
    // The board reports a different sample count per buffer than the 500 it fills, and the result
    // must stay inside the ring.
    board.setReportedCount(GetParam().reported);
    pulses.insert(1000);
    kusb.CaptureBlock(0);
    runCapture();
    ASSERT_TRUE(kusb.BlockCaptured);
    // The reported count is logged as received.
    EXPECT_NE(kusb.txtLog().find("NumSamples=" + std::to_string(GetParam().reported)), std::string::npos);
    std::int32_t count = 0;
    results(count);
    EXPECT_EQ(count + 1, GetParam().expectedCount);
    EXPECT_EQ(lib.outstanding(), 0u);
}

constexpr CountCase kCountCases[] = {CountCase{600, 11000},  // rows hold 500 whatever is reported
                                     CountCase{250, 7500}};   // 30 rows of 250

INSTANTIATE_TEST_SUITE_P(Table, KusbDriverCount, ::testing::ValuesIn(kCountCases), skmtest::CaseName());

TEST_F(KusbCapture, ANegativeCountFromTheDriverFailsTheCapture) {
    // A negative count cannot size a row, so the capture fails with a message naming it and frees
    // every buffer.
    board.setReportedCount(-5);
    kusb.CaptureBlock(0);
    runCapture();
    EXPECT_TRUE(kusb.CaptureFailed);
    EXPECT_EQ(kusb.CaptureError, "The driver reported -5 samples in a buffer.");
    EXPECT_EQ(lib.outstanding(), 0u);
}

// ---- Failures ---------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    // The table's captureless lambdas convert to this function pointer, which lets the table be
    // constexpr. Each arms one failure on the board or library before the capture starts.
    void (*arm)(EmulatedBoard&, Lib&);
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class KusbFailures : public KusbCapture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(KusbFailures, EndTheWaitWithTheErrorReportedAndNoBufferLost) {
    pulses.insert(1000);
    // Arming comes before CaptureBlock so that failures in reset, configuration and start are
    // reachable.
    GetParam().arm(board, lib);
    kusb.CaptureBlock(0);
    runCapture();

    EXPECT_FALSE(kusb.BlockCaptured) << GetParam().name;
    EXPECT_TRUE(kusb.CaptureFailed);
    // Both ways a page can wait are ended: StopRequested for a page polling BlockCaptured, and a
    // single AcquisitionFailed event for a page connected to it.
    EXPECT_TRUE(state->StopRequested) << "a page polling BlockCaptured stops waiting";
    EXPECT_EQ(failures.size(), 1u) << "a page waiting on the event stops waiting";
    EXPECT_EQ(completes, 0);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(fakes.box.asked[0].title, "OLE Automation Error");
    EXPECT_FALSE(state->AcquisitionRunning);
    EXPECT_FALSE(board.running());
    EXPECT_EQ(lib.outstanding(), 0u) << GetParam().name;
    std::int32_t count = -1;
    results(count);
    // count starts at -1 and must stay -1.
    EXPECT_EQ(count, -1) << "no samples of a failed capture";
}

// failNext's last argument is how many calls of that operation succeed first: 5 fails the sixth
// queueing, 10 the eleventh allocation and 4 the fifth copy. A Queue failure at 32 falls past the
// first 30 queueings, on a buffer being put back.
constexpr FailureCase kFailureCases[] = {
        FailureCase{"reset", [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::Reset, 7); }},
        FailureCase{"configuration", [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::Config, 7); }},
        FailureCase{"start", [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::Start, 7); }},
        FailureCase{"a setting", [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::Setting, 7, "x", 5); }},
        FailureCase{"queueing the sixth buffer",
                    [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::Queue, 9, "Queue full", 5); }},
        FailureCase{"allocating the eleventh buffer",
                    [](EmulatedBoard&, Lib& l) { l.failNext(Lib::Op::Allocate, acq::kBufNoMemory, 10); }},
        FailureCase{"copying the fifth filled buffer",
                    [](EmulatedBoard&, Lib& l) { l.failNext(Lib::Op::CopyFrom, acq::kBufBadHandle, 4); }},
        FailureCase{"taking a filled buffer from the done queue",
                    [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::Dequeue, 11, "Queue error", 3); }},
        FailureCase{"putting a handled buffer back on the ready queue",
                    [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::Queue, 9, "Queue full", 32); }},
        FailureCase{"reading the input range at the start",
                    [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::RangeInfo, 7); }},
        FailureCase{"reading the queue sizes for the monitor",
                    [](EmulatedBoard& b, Lib&) { b.failNext(EmulatedBoard::Op::QueueSize, 8, "x", 10); }}};

INSTANTIATE_TEST_SUITE_P(Table, KusbFailures, ::testing::ValuesIn(kFailureCases), skmtest::CaseName());

TEST_F(KusbCapture, AFailingMonitorLabelAfterTheLastBufferKeepsTheBlock) {
    pulses.insert(1000);  // the capture ends with buffer 22
    // Four queue-size reads per buffer: the 88th is the last buffer's done-queue label.
    board.failNext(EmulatedBoard::Op::QueueSize, 8, "Queue size unknown", 87);
    kusb.CaptureBlock(0);
    runCapture();
    // The label error is only logged, so the block, the completion and the empty box list all
    // survive a monitor failure after the last buffer.
    EXPECT_TRUE(kusb.BlockCaptured);
    EXPECT_FALSE(kusb.CaptureFailed);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(fakes.box.asked.empty());
    EXPECT_NE(kusb.txtLog().find("\r\nQueue size unknown DTOL Error code =   8:  Queue size unknown"), std::string::npos);
    std::int32_t count = 0;
    results(count);
    EXPECT_EQ(count, 10999);
}

// A message box that lets the board fill buffers while it is open, as a modal box does
// with the event loop running beneath it.
struct BoxWithEventsBeneath : plat::MessageBoxService {
    // beneath runs inside show, as events do under a modal box, and shown counts every show.
    std::function<void()> beneath;
    int shown = 0;
    int show(const plat::MessageBoxRequest&) override {
        // Only the first three shows run beneath, so a box shown again from a nested event cannot
        // recurse without end.
        if (++shown < 4 && beneath) beneath();
        return plat::vbOK;
    }
};

TEST_F(KusbCapture, AFailedCaptureStopsBeforeItsBoxSoBufferEventsNestNoSecondBox) {
    auto box = std::make_shared<BoxWithEventsBeneath>();
    plat::seams().messageBox = box;
    box->beneath = [this] {
        EXPECT_FALSE(state->AcquisitionRunning) << "the capture is stopped before the box shows";
        board.step(2000);  // buffer events while the box is open
        kusb.service();
    };
    // Every dequeue fails, so each buffer event handled under the open box would fail again. Only
    // one box may appear, because the capture was stopped before it showed.
    board.failAlways(EmulatedBoard::Op::Dequeue, 7, "Lost buffer");
    kusb.CaptureBlock(0);
    runCapture();
    EXPECT_EQ(box->shown, 1);
    EXPECT_TRUE(kusb.CaptureFailed);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(KusbCapture, TheStartErrorIsReportedWordForWord) {
    struct {
        int status;
        const char* text;
        const char* message;
        int lastErrorAfter;  // the automation error (number 440) clears the driver's error
    } cases[] = {
        {5, "Device busy", "Error =  22015:  Device busy - Start\r\nDTOL Error code =   5:  Device busy", 5},
        {440 - static_cast<int>(acq::kDriverErrorBase), "Automation error",
         "Error =  440:  Automation error - Start\r\nDTOL Error code =  -21570:  Automation error", 0},
    };
    // Both rows run on one fixture, each a fresh CaptureBlock after the previous start failed. The
    // message's first error number is the status plus kDriverErrorBase, so the second row picks
    // its status to make that sum 440.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fakes.box.asked.clear();
        board.failNext(EmulatedBoard::Op::Start, c.status, c.text);
        kusb.CaptureBlock(0);
        ASSERT_EQ(fakes.box.asked.size(), 1u);
        EXPECT_EQ(fakes.box.asked[0].title, "OLE Automation Error");
        EXPECT_EQ(fakes.box.asked[0].text, c.message);
        EXPECT_EQ(fakes.box.asked[0].buttons, plat::vbOKOnly);
        // The board keeps its last error for the first row, and the 440 case clears it.
        EXPECT_EQ(board.lastError(), c.lastErrorAfter) << c.text;
        EXPECT_EQ(lib.outstanding(), 0u);
    }
}

TEST_F(KusbCapture, ABufferLibraryErrorCarriesTheObjectErrorNumberAndTheLibrarysText) {
    // The first allocation fails, so the capture fails before any buffer exists.
    lib.failNext(Lib::Op::Allocate, acq::kBufNoMemory);
    kusb.CaptureBlock(0);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    // Only the box text's first line is compared.
    EXPECT_EQ(fakes.box.asked[0].text.substr(0, fakes.box.asked[0].text.find("\r\n")),
              "Error = -2147221503:  Not enough memory for the buffer - CallocBuffer");
}

TEST_F(KusbCapture, ASecondCaptureThatFailsNeverHandsOverTheFirstBlock) {
    pulses.insert(1000);
    kusb.CaptureBlock(0);
    runCapture();
    ASSERT_TRUE(kusb.BlockCaptured);

    board.failNext(EmulatedBoard::Op::Reset, 7);  // the very first call of the next start
    kusb.CaptureBlock(0);
    // The failed start drops the earlier BlockCaptured, so a page cannot take the first block for
    // the second.
    EXPECT_FALSE(kusb.BlockCaptured);
    EXPECT_TRUE(kusb.CaptureFailed);
    std::int32_t count = -1;
    results(count);
    EXPECT_EQ(count, -1);

    // A later good capture clears the failure.
    state->StopRequested = false;
    board.clearFailures();
    kusb.CaptureBlock(0);
    runCapture();
    EXPECT_TRUE(kusb.BlockCaptured);
    EXPECT_FALSE(kusb.CaptureFailed);
    EXPECT_EQ(lib.outstanding(), 0u);
}

TEST_F(KusbCapture, StopAcqLogsEachFailingStepAndGoesOn) {
    kusb.CaptureBlock(0);
    board.step(1200);
    // The abort fails once. StopAcq logs it, runs on to its end and still clears
    // AcquisitionRunning.
    board.failNext(EmulatedBoard::Op::Abort, 12, "Abort refused");
    kusb.StopAcq();
    EXPECT_NE(kusb.txtLog().find("\r\nAbort refused DTOL Error code =   12:  Abort refused"), std::string::npos);
    EXPECT_NE(kusb.txtLog().find("End StopAcq"), std::string::npos);
    EXPECT_FALSE(state->AcquisitionRunning);
}

TEST_F(KusbCapture, InitializeBoardSelectsTheFirstAnalogInputOfTheBoardFound) {
    EXPECT_EQ(board.boardSelected(), "KUSB-3108 (emulated)");
    EXPECT_EQ(board.subsystemType(), 0);
}

TEST_F(KusbCapture, InitializeBoardEndsQuietlyOnAnError) {
    // Each of the three board calls fails once in turn, and InitializeBoard must neither throw nor
    // show a box.
    for (auto op : {EmulatedBoard::Op::SetBoard, EmulatedBoard::Op::SetSubsystem, EmulatedBoard::Op::GetSSCaps}) {
        SCOPED_TRACE(testing::PrintToString(op));
        board.failNext(op, 6, "Not supported");
        EXPECT_NO_THROW(kusb.InitializeBoard());
    }
    EXPECT_TRUE(fakes.box.asked.empty());
}

TEST_F(KusbCapture, ShowKUSBShowsTheSimulatorWindowInReviewModeOnly) {
    std::vector<bool> shown;
    // The callback records each request to show or hide the simulator window.
    kusb.setShowSimulator([&](bool s) { shown.push_back(s); });
    state->ReviewMode = false;
    kusb.ShowKUSB(true);
    state->ReviewMode = true;
    kusb.ShowKUSB(true);
    kusb.ShowKUSB(false);
    // Outside review mode nothing is recorded, while in review mode both the show and the hide
    // reach the callback.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_FALSE(view->visible) << "the board's own window is shown by a capture";
}

// The monitor that a capture opens goes away when a page hides it, and the captured block
// stays to be taken.
TEST_F(KusbCapture, HideTakesAwayTheMonitorThatACaptureShowed) {
    for (bool review : {false, true}) {
        SCOPED_TRACE(review ? "in review mode" : "not in review mode");
        state->ReviewMode = review;
        // The pulse is reset on each pass to 1500, the first sample of buffer 4.
        pulses = {3 * 500};
        kusb.CaptureBlock(1);
        EXPECT_TRUE(kusb.Visible());
        runCapture();
        ASSERT_TRUE(kusb.BlockCaptured);
        kusb.ShowKUSB(false);
        EXPECT_TRUE(kusb.Visible()) << "ShowKUSB leaves the board's window as it is";
        kusb.Hide();
        EXPECT_FALSE(kusb.Visible());
        std::int32_t count = 0;
        results(count);
        EXPECT_GT(count, 0);
    }
}

// ---- Single readings and discovery -------------------------------------------------------

TEST(KusbWaitforButton, ReadsUntilFiveVoltsThenAnswersN) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    Lib lib;
    // The waveform is 5 V from reading k = 5, so six single-value reads are taken before the
    // answer.
    EmulatedBoard board(lib, [](int, std::int64_t k) { return k >= 5 ? 5.0 : 0.0; });
    acq::frmKUSB kusb(*state, board, lib);
    kusb.FindBoard();
    std::int16_t key = 0;
    kusb.WaitforButton(1, key);
    EXPECT_EQ(key, 'N');
    EXPECT_EQ(board.singleValueReads(), 6);
    EXPECT_EQ(board.dataFlow(), acq::kSingleValue);

    // A button never pressed: the wait gives up instead of hanging the program.
    board.setWaveform([](int, std::int64_t) { return 4.9; });
    key = 0;
    kusb.WaitforButton(1, key);
    EXPECT_EQ(key, 0);
}

TEST(KusbOneConversion, AveragesTenReadingsAfterDiscardingTheFirst) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    Lib lib;
    // Channel 2 reads 9.0 first, then 1.1 up to 2.0. Every other channel gives -5 V, so a read on
    // the wrong channel would pull the mean away.
    EmulatedBoard board(lib, [](int ch, std::int64_t k) { return ch != 2 ? -5.0 : (k == 0 ? 9.0 : 1.0 + 0.1 * k); });
    acq::frmKUSB kusb(*state, board, lib);
    kusb.FindBoard();
    float reading = -1;
    EXPECT_TRUE(kusb.OneConversion(2, reading));
    EXPECT_NEAR(reading, 1.55, 0.001);  // mean of 1.1 .. 2.0
    // Eleven reads: the discarded first plus the ten averaged.
    EXPECT_EQ(board.singleValueReads(), 11);
    EXPECT_EQ(board.dataFlow(), acq::kSingleValue);
    EXPECT_EQ(board.channelTypeSetting(), acq::kDifferential);
}

TEST(KusbOneConversion, NeverDisturbsARunningCapture) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    Lib lib;
    EmulatedBoard board(lib, [](int, std::int64_t) { return 1.0; });
    acq::frmKUSB kusb(*state, board, lib);
    kusb.FindBoard();
    // The capture is left running, and OneConversion must refuse without touching reading or the
    // board. StopAcq ends the capture afterward.
    kusb.CaptureBlock(0);
    float reading = 7.0f;
    EXPECT_FALSE(kusb.OneConversion(1, reading));
    EXPECT_EQ(reading, 7.0f);
    EXPECT_TRUE(board.running());
    EXPECT_EQ(board.singleValueReads(), 0);
    kusb.StopAcq();
}

TEST(KusbOneConversion, AFailedReadingKeepsTheValue) {
    plat::ScopedFakeSeams fakes;
    auto state = std::make_unique<calibdata::CalibState>();
    Lib lib;
    EmulatedBoard board(lib, [](int, std::int64_t) { return 1.0; });
    acq::frmKUSB kusb(*state, board, lib);
    kusb.FindBoard();
    // The fifth single-value read times out, part way through the readings.
    board.failNext(EmulatedBoard::Op::GetSingleValue, 3, "Timeout", 4);
    float reading = 7.0f;
    // The caller learns that no reading was taken, and why.
    EXPECT_FALSE(kusb.OneConversion(1, reading));
    EXPECT_EQ(reading, 7.0f);
    EXPECT_NE(kusb.ConversionError.find("Timeout"), std::string::npos) << kusb.ConversionError;
    // The error reaches ConversionError, not a message box.
    EXPECT_TRUE(fakes.box.asked.empty());
}

TEST(KusbDiscovery, NoBoardGivesAnEmptyNameAndNoBoard) {
    auto state = std::make_unique<calibdata::CalibState>();
    Lib lib;
    acq::NoBoardDevice none;
    // Over NoBoardDevice, FindBoard finds nothing, yet TriggerThreshold and CurrentChannelType
    // still answer 45000 and 1.
    acq::frmKUSB kusb(*state, none, lib);
    EXPECT_EQ(kusb.FindBoard(), "");
    EXPECT_FALSE(kusb.BoardAvailable());
    EXPECT_EQ(kusb.TriggerThreshold(), 45000);
    EXPECT_EQ(kusb.CurrentChannelType(), 1);
}

}  // namespace
