#pragma once
// The test drops of the page "Determine Calibration Setup Values", decided without its
// widgets: which test drop of the number-of-drops procedure is being made, the peaks it
// keeps, how the page stands with its last test drop, and the number of drops per load level
// that the two peaks give.
//
// A test drop is read with both readings (CaptureAccelDrop with its DropReading). Then:
//  - a failed analysis gives no value: Calculate and Accept refuse it (message 270) and the
//    operator repeats the drop;
//  - a drop whose readings do not confirm each other (DropDoubt::BothReadings) waits for the
//    OK of the doubtful-drop frame: until then the page's choices stay dark and no peak is
//    kept, so neither the trigger sweep nor the number of drops takes it unseen;
//  - any other drop is taken at once.
// Taking a drop: in the trigger procedure its record becomes the sweep's reference
// (Calculate lights); in the number-of-drops procedure its PeakMetric becomes HighDropPeak at
// step 1 and LowDropPeak at any other step. A repeated drop of the same step replaces it.
#include "drops/DropCapture.h"
#include "drops/DropDoubt.h"
#include "drops/DropRecord.h"
#include "drops/TriggerPageTexts.h"

#include <cstdint>
#include <optional>
#include <string>

namespace drops {

// The numbered messages about a test drop: its analysis failed (no peak), its acceleration
// left the accepted range.
inline constexpr std::int16_t kFailedTestDropMessage = 270;
inline constexpr std::int16_t kAccelRangeMessage = 302;

// What the Accept button does when pressed, and the caption that says so. In the trigger
// procedure Calculate proposes a trigger from the drop shown and Accept stores the proposed
// one; in the number-of-drops procedure a press takes the drop shown, whichever it says.
enum class AcceptStep { Calculate, Accept };
std::string AcceptCaption(AcceptStep step);  // "&Calculate", "&Accept"

// The choices a taken test drop lights beside ReStart and Cancel: in the number-of-drops
// procedure Accept alone; in the trigger procedure Calculate with Early and Late Trigger,
// cmdNoTrigger now reading "Late Trigger".
struct TestDropChoices {
    bool corrections = false;  // cmdTooEarly and cmdNoTrigger shown
    AcceptStep accept = AcceptStep::Accept;
    std::optional<ButtonText> noTrigger;  // cmdNoTrigger's new caption and tool tip
};
TestDropChoices ChoicesAfterTestDrop(std::int32_t procedure);

// What a press of cmdAccept does.
enum class AcceptAction {
    RefuseFailedDrop,  // a failed test drop proposes nothing: message 270, the drop made again
    NextStep,          // number of drops: the next test drop, or the number after the second
    Calculate,         // trigger: the sweep over the last test drop
    StoreTrigger,      // trigger: the proposed trigger taken
};

// How a test drop is captured (DoDrop): in review the stored drop "Reference1-H3D0.txt" is
// replayed; the initial burst's mean and deviation are kept to six decimals; no time stamps;
// the page green while armed and light yellow once the block is in.
AccelCaptureOptions TestDropCaptureOptions();

enum class TestDropStanding {
    None,        // no test drop since the step began
    Failed,      // its analysis failed: nothing to take
    AwaitingOK,  // doubtful: shown with both readings, taken only after OK
    Taken,       // its value is the page's
};

// A step of the number-of-drops procedure as NumDropsStart prepares it.
struct DropStepStart {
    std::int16_t loadLevel = 0;  // CurrentLoadLevel: the highest at step 1, the lowest at step 2
    std::int16_t message = 0;    // the instructions in the message frame: 6 or 7; 0 at step 3
    AcceptStep accept = AcceptStep::Accept;
    bool compute = false;        // step 3 (or any other): the number is computed
};

// The number computed from the two peaks (step 3).
struct NumberOfDropsDecision {
    // 270: a test drop failed (nothing computed); 203: even 10 drops are too few; 10: the
    // number, for the operator's OK. After 270 and 203 the procedure is back at step 1.
    std::int16_t message = 0;
    std::optional<std::int16_t> drops;  // NumberDropsPerLoadLevel, with message 10
};

class TestDrops {
public:
    // LoadStart of the trigger procedure: nothing taken yet.
    void BeginTriggerLevel();
    // NumDropsStart(step).
    DropStepStart BeginStep(std::int16_t step, std::int16_t numberLoadLevels);

    // A test drop has been captured and read; procedure is CurrentProcedure. The answer says
    // what the page tells before its choices light (BothReadings: the doubtful-drop frame).
    DropDoubt Read(std::int32_t procedure, const DropRecord& record, const DropReading& reading);
    // The choices light: a drop waiting for OK is taken (a failed one stays failed).
    void Take();
    // A press of cmdAccept showing `step`, in `procedure`: what it does with the last test drop.
    AcceptAction AcceptPressed(std::int32_t procedure, AcceptStep step) const;
    // Accept of the number-of-drops procedure, with a drop taken: the next step.
    std::int16_t NextStep();
    // Step 3.
    NumberOfDropsDecision Compute(std::int16_t numberLoadLevels);
    // Cancel of message 10: the procedure starts over at step 1.
    void StartOver() { step_ = 1; }

    TestDropStanding standing() const { return standing_; }
    bool failed() const { return standing_ == TestDropStanding::Failed; }
    bool awaitingOK() const { return standing_ == TestDropStanding::AwaitingOK; }
    std::int16_t CurrentDropStep() const { return step_; }
    double HighDropPeak() const { return high_; }
    double LowDropPeak() const { return low_; }

private:
    bool numberOfDrops_ = false;
    std::int16_t step_ = 0;
    double high_ = 0;
    double low_ = 0;
    double pending_ = 0;  // PeakMetric of the drop waiting for OK
    TestDropStanding standing_ = TestDropStanding::None;
};

// The page's messages about its test drops, in message boxes (the seams).
// Message 270: the test drop gave no peak, nothing is proposed; the operator repeats it.
void TellFailedTestDrop(calibdata::CalibState& state);
// After a test drop's capture: message 302 when the capture prepared it (the acceleration
// left -4.9 to 4.9 g; the drop is shown and usable all the same), then no message pending.
void TellTestDropRange(calibdata::CalibState& state);

// Step 3 of the number of drops: the number computed from the two peaks and put to the
// operator. Again: the number could not be computed (270 or 203 told); the next test drop
// is step 1's, the page stays as it is. StartOver: Cancel of message 10; the procedure is
// resumed from step 1 (NumberDropsPerLoadLevel keeps the number). Approved: OK of message
// 10, NumberDropsPerLoadLevel holds the number.
enum class NumberOfDropsAnswer { Again, StartOver, Approved };
NumberOfDropsAnswer AskNumberOfDrops(calibdata::CalibState& state, TestDrops& testDrops);

}  // namespace drops
