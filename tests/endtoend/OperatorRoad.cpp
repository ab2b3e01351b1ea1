#include "calibdata/CalibState.h"
#include "tests/endtoend/Operator.h"
#include "tests/endtoend/Road.h"

#include <filesystem>
#include <stdexcept>

namespace e2e {

namespace {

// The steps in the road's order; the rules below and CalibrationRoad() both follow it.
enum Step : std::size_t {
    BeginCalibration,
    DailyAccelerometerCheck,
    TriggerLevel,
    LoadCellCalibration,
    SensorCalibration,
    RelativeCalibration,
    Results,
    History,
    CalibrationFiles,
    Certificate,
    StepCount
};

}  // namespace

std::vector<RoadStep> CalibrationRoad(const RoadOptions& options) {
    (void)options;
    // A step whose member is not there yet has no run; RunRoad refuses a road with one.
    std::vector<RoadStep> road(StepCount);
    road[BeginCalibration] = {"beginCalibration", {}};
    road[DailyAccelerometerCheck] = {"dailyAccelerometerCheck", {}};
    road[TriggerLevel] = {"triggerLevel", {}};
    road[LoadCellCalibration] = {"loadCellCalibration", {}};
    road[SensorCalibration] = {"sensorCalibration", {}};
    road[RelativeCalibration] = {"relativeCalibration", {}};
    road[Results] = {"results", {}};
    road[History] = {"history", {}};
    road[CalibrationFiles] = {"calibrationFiles", {}};
    road[Certificate] = {"certificate", {}};
    return road;
}

std::size_t StepIndex(const std::vector<RoadStep>& road, const std::string& name) {
    for (std::size_t i = 0; i < road.size(); ++i)
        if (road[i].name == name) return i;
    throw std::invalid_argument("the road has no step " + name);
}

double StepStartSeconds(std::size_t index, int part) {
    if (part < 0 || part >= kPartsPerStep) throw std::out_of_range("a step has parts 0 to " + std::to_string(kPartsPerStep - 1));
    return kStepSeconds * static_cast<double>(index + 1) + kPartSeconds * part;
}

std::size_t FirstStepNotDone(const CalibState& s, const RestoredProgress& progress) {
    // The last step the restored calibration shows done, found from the end of the road:
    // a later sign of progress says every step before it was taken.
    auto lastDone = [&]() -> std::ptrdiff_t {
        if (progress.certificatePrinted) return Certificate;
        if (!progress.calibrationRestored) return -1;
        if (s.SensorRelCalComplete) return Results;
        if (s.RelTrials > 0) return RelativeCalibration;
        if (s.SensorRefCalComplete) return SensorCalibration;
        if (s.LoadCellCalComplete || s.RefTrials > 0 || s.CurrentProcedure == ProcedureCode::SensorReference)
            return LoadCellCalibration;
        if (s.LoadCellRefTrials > 0 || s.CurrentProcedure == ProcedureCode::LoadCell) return TriggerLevel;
        if (s.CurrentProcedure == ProcedureCode::TriggerLevel || s.CurrentProcedure == ProcedureCode::NumberOfDrops ||
            s.CurrentProcStep == StepCode::FlipFinished)
            return DailyAccelerometerCheck;
        return BeginCalibration;
    };
    return static_cast<std::size_t>(lastDone() + 1);
}

void RunRoad(Operator& op, const std::vector<RoadStep>& road, std::size_t first) {
    for (std::size_t i = first; i < road.size(); ++i)
        if (!road[i].run) throw std::logic_error("the road's step " + road[i].name + " is not built yet");
    for (std::size_t i = first; i < road.size(); ++i) {
        op.beginStep(i);
        road[i].run(op);
        op.checkpoint("after " + road[i].name);
    }
}

std::size_t ResumeRoad(Operator& op, const std::vector<RoadStep>& road, const RoadOptions& options) {
    // The program starts on the start page; it offers the stored calibration to go back to.
    // Going back happens where the first step not done would have begun, so that whatever
    // the return writes bears the time the uninterrupted run gave it.
    RestoredProgress progress;
    progress.certificatePrinted = !options.certificatePdf.empty() && std::filesystem::exists(options.certificatePdf);
    (void)road;
    progress.calibrationRestored = op.state().InterimCalRestored;
    const std::size_t next = FirstStepNotDone(op.state(), progress);
    RunRoad(op, road, next);
    return next;
}

// ---- Crash: the clock of the road ---------------------------------------------------------

void Operator::beginStep(std::size_t index) {
    onRoad_ = true;
    roadStep_ = index;
    roadPart_ = -1;
    beginPart(0);
}

void Operator::beginPart(int part) {
    // A step run on its own (not by the road) keeps its clock; a part the step began
    // already goes on (a page of it shown again).
    if (!onRoad_ || part == roadPart_) return;
    roadPart_ = part;
    const double at = StepStartSeconds(roadStep_, part);
    if (clock_->elapsed() > at)
        throw std::logic_error("the road's step " + std::to_string(roadStep_) + " ran past the start of its part " +
                               std::to_string(part) + "; give its parts more time");
    clock_->setElapsed(at);
}

}  // namespace e2e
