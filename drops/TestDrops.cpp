#include "drops/TestDrops.h"

#include "calibdata/CalibState.h"
#include "drops/DropResults.h"
#include "drops/DropsPerLevel.h"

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
        start.compute = true;
    }
    return start;
}

DropDoubt TestDrops::Read(std::int32_t procedure, const DropRecord& record, const DropReading& reading) {
    numberOfDrops_ = procedure == calibdata::ProcedureCode::NumberOfDrops;
    if (AnalysisFailed(record)) {
        standing_ = TestDropStanding::Failed;
        return DropDoubt::None;
    }
    pending_ = record.PeakMetric;
    const DropDoubt doubt = DoubtOf(reading);
    if (doubt == DropDoubt::BothReadings) {
        standing_ = TestDropStanding::AwaitingOK;
        return doubt;
    }
    standing_ = TestDropStanding::AwaitingOK;
    Take();
    return doubt;
}

void TestDrops::Take() {
    if (standing_ != TestDropStanding::AwaitingOK) return;
    standing_ = TestDropStanding::Taken;
    if (!numberOfDrops_) return;
    if (step_ == 1)
        high_ = pending_;
    else
        low_ = pending_;
}

std::int16_t TestDrops::NextStep() { return ++step_; }

NumberOfDropsDecision TestDrops::Compute(std::int16_t numberLoadLevels) {
    NumberOfDropsDecision d;
    const DropsPerLevelResult r = MinimumDropsPerLevel(numberLoadLevels, high_, low_);
    if (r.failedDrop || !r.drops) {
        d.message = r.failedDrop ? 270 : 203;
        step_ = 1;
        return d;
    }
    d.message = 10;
    d.drops = r.drops;
    return d;
}

}  // namespace drops
