/*
 * Keeps the state of the setup page's test drops. Read classifies each analysed drop, Take keeps
 * its peak as high or low by step, and Compute turns the two peaks into a number of drops per load
 * level. BeginStep and BeginTriggerLevel reset the standing, so each step starts with nothing
 * taken. AcceptPressed and AskNumberOfDrops choose the page's next action from that standing.
 */
#include "drops/TestDrops.h"

#include "calibdata/CalibState.h"
#include "drops/DropResults.h"
#include "drops/DropsPerLevel.h"
#include "calibdata/ErrorMessages.h"
#include "platform/Seams.h"

namespace drops {

std::string AcceptCaption(AcceptStep step) { return step == AcceptStep::Calculate ? "&Calculate" : "&Accept"; }

AccelCaptureOptions TestDropCaptureOptions() {
    AccelCaptureOptions options;
    options.reviewFile = "Reference1-H3D0.txt";
    options.roundInitialBurst = true;
    options.timeStamps = false;
    options.armedColour = calibdata::pages::ColourGreen;
    options.capturedColour = calibdata::pages::ColourLightYellow;
    return options;
}

TestDropChoices ChoicesAfterTestDrop(std::int32_t procedure) {
    // The number-of-drops procedure shows Accept only. Every other procedure gets the corrections
    // and Calculate, with cmdNoTrigger relabelled Late Trigger.
    if (procedure == calibdata::ProcedureCode::NumberOfDrops) return {false, AcceptStep::Accept, std::nullopt};
    return {true, AcceptStep::Calculate, kLateTrigger};
}

void TestDrops::BeginTriggerLevel() {
    numberOfDrops_ = false;
    standing_ = TestDropStanding::None;
}

DropStepStart TestDrops::BeginStep(std::int16_t step, std::int16_t numberLoadLevels) {
    numberOfDrops_ = true;
    step_ = step;
    standing_ = TestDropStanding::None;
    DropStepStart start;
    if (step == 1) {
        start.loadLevel = numberLoadLevels;
        start.message = 6;
        start.accept = AcceptStep::Accept;
    } else if (step == 2) {
        start.loadLevel = 1;
        start.message = 7;
        start.accept = AcceptStep::Calculate;
    } else {
        // Any step other than 1 or 2 leaves loadLevel and message at 0 and asks for the
        // computation.
        start.compute = true;
    }
    return start;
}

DropDoubt TestDrops::Read(std::int32_t procedure, const DropRecord& record, const DropReading& reading) {
    numberOfDrops_ = procedure == calibdata::ProcedureCode::NumberOfDrops;
    // A failed analysis leaves pending_ as it was, and nothing can be taken.
    if (AnalysisFailed(record)) {
        standing_ = TestDropStanding::Failed;
        return DropDoubt::None;
    }
    pending_ = record.PeakMetric;
    const DropDoubt doubt = DoubtOf(reading);
    // A doubtful drop waits with its peak in pending_ until Take is called. Every other drop is
    // taken at once.
    if (doubt == DropDoubt::BothReadings) {
        standing_ = TestDropStanding::AwaitingOK;
        return doubt;
    }
    standing_ = TestDropStanding::AwaitingOK;
    Take();
    return doubt;
}

void TestDrops::Take() {
    // Take does nothing unless a drop is waiting, so failed or already taken drops stay as they
    // are and repeated calls are harmless.
    if (standing_ != TestDropStanding::AwaitingOK) return;
    standing_ = TestDropStanding::Taken;
    // In the trigger procedure only the standing changes; peaks are kept only for the number of
    // drops.
    if (!numberOfDrops_) return;
    // Step 1 gives the high peak. Any other step overwrites the low peak, so a repeated drop
    // replaces the earlier one.
    if (step_ == 1)
        high_ = pending_;
    else
        low_ = pending_;
}

AcceptAction TestDrops::AcceptPressed(std::int32_t procedure, AcceptStep step) const {
    const bool numberOfDrops = procedure == calibdata::ProcedureCode::NumberOfDrops;
    // A failed drop refuses the press only in the number-of-drops procedure or on Calculate.
    // Storing an already proposed trigger is still allowed.
    if ((numberOfDrops || step == AcceptStep::Calculate) && failed()) return AcceptAction::RefuseFailedDrop;
    if (numberOfDrops) return AcceptAction::NextStep;
    return step == AcceptStep::Calculate ? AcceptAction::Calculate : AcceptAction::StoreTrigger;
}

std::int16_t TestDrops::NextStep() { return ++step_; }

NumberOfDropsDecision TestDrops::Compute(std::int16_t numberLoadLevels) {
    NumberOfDropsDecision d;
    const DropsPerLevelResult r = MinimumDropsPerLevel(numberLoadLevels, high_, low_);
    // A failed drop or a missing number sends the procedure back to step 1. Failure takes
    // precedence for the message, 270 over 203.
    if (r.failedDrop || !r.drops) {
        d.message = r.failedDrop ? kFailedTestDropMessage : 203;
        step_ = 1;
        return d;
    }
    d.message = 10;
    d.drops = r.drops;
    return d;
}

void TellFailedTestDrop(calibdata::CalibState& state) {
    calibdata::ShowNumberedMessage(state, kFailedTestDropMessage, plat::vbOKOnly, plat::vbCritical);
}

void TellTestDropRange(calibdata::CalibState& state) {
    // Only message 302 is shown here; any other pending error number is left untouched.
    if (state.ErrMsgNumber != kAccelRangeMessage) return;
    calibdata::ShowErrMsg(state, plat::vbOKOnly, plat::vbCritical);
    // Cleared after showing, so the same range message is not told again after the next capture.
    state.ErrMsgNumber = 0;
}

NumberOfDropsAnswer AskNumberOfDrops(calibdata::CalibState& state, TestDrops& testDrops) {
    const NumberOfDropsDecision d = testDrops.Compute(state.NumberLoadLevels);
    if (d.message == kFailedTestDropMessage) {
        TellFailedTestDrop(state);
        return NumberOfDropsAnswer::Again;
    }
    if (!d.drops) {
        calibdata::ShowNumberedMessage(state, d.message, plat::vbOKCancel, plat::vbInformation);
        return NumberOfDropsAnswer::Again;
    }
    // The number is stored before the question, so it remains even when the operator cancels.
    state.NumberDropsPerLoadLevel = *d.drops;
    if (calibdata::ShowNumberedMessage(state, d.message, plat::vbOKCancel, plat::vbInformation) != plat::vbOK) {
        // Cancel puts the procedure back at step 1 for a new pair of test drops.
        testDrops.StartOver();
        return NumberOfDropsAnswer::StartOver;
    }
    return NumberOfDropsAnswer::Approved;
}

}  // namespace drops
