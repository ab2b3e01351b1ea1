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
    std::vector<RoadStep> road(StepCount);
    road[BeginCalibration] = {"beginCalibration", [](Operator& op) { op.beginCalibration(); }};
    road[DailyAccelerometerCheck] = {"dailyAccelerometerCheck", [](Operator& op) { op.dailyAccelerometerCheck(); }};
    road[TriggerLevel] = {"triggerLevel", [](Operator& op) { op.triggerLevel(); }};
    road[LoadCellCalibration] = {"loadCellCalibration", [](Operator& op) { op.loadCellCalibration(); }};
    road[SensorCalibration] = {"sensorCalibration", [](Operator& op) { op.sensorCalibration(); }};
    road[RelativeCalibration] = {"relativeCalibration", [](Operator& op) { op.relativeCalibration(); }};
    road[Results] = {"results", [](Operator& op) { op.results(); }};
    road[History] = {"history", [](Operator& op) { op.history(); }};
    road[CalibrationFiles] = {"calibrationFiles", [](Operator& op) { op.calibrationFiles(); }};
    const std::filesystem::path pdf = options.certificatePdf;
    road[Certificate] = {"certificate", [pdf](Operator& op) { op.certificate(pdf); }};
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

std::size_t FirstStepNotDone(const calibdata::CalibState& s, const RestoredProgress& progress) {
    // The last step the restored calibration shows done, found from the end of the road:
    // a later sign of progress says every step before it was taken.
    auto lastDone = [&]() -> std::ptrdiff_t {
        if (progress.certificatePrinted) return Certificate;
        if (!progress.calibrationRestored) return -1;
        if (s.SensorRelCalComplete) return Results;
        if (s.RelTrials > 0) return RelativeCalibration;
        if (s.SensorRefCalComplete) return SensorCalibration;
        if (s.LoadCellCalComplete || s.RefTrials > 0 || s.CurrentProcedure == calibdata::ProcedureCode::SensorReference)
            return LoadCellCalibration;
        if (s.LoadCellRefTrials > 0 || s.CurrentProcedure == calibdata::ProcedureCode::LoadCell) return TriggerLevel;
        if (s.CurrentProcedure == calibdata::ProcedureCode::TriggerLevel ||
            s.CurrentProcedure == calibdata::ProcedureCode::NumberOfDrops ||
            s.CurrentProcStep == calibdata::StepCode::FlipFinished)
            return DailyAccelerometerCheck;
        return BeginCalibration;
    };
    return static_cast<std::size_t>(lastDone() + 1);
}

void RunRoad(Operator& op, const std::vector<RoadStep>& road, std::size_t first) {
    for (std::size_t i = first; i < road.size(); ++i) {
        op.beginStep(i);
        road[i].run(op);
        op.checkpoint("after " + road[i].name);
    }
}

namespace {
// A stored calibration the start page lists: an interim file in the data folder.
bool StoredCalibration(const std::filesystem::path& data) {
    if (!std::filesystem::exists(data)) return false;
    for (const auto& e : std::filesystem::directory_iterator(data)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.starts_with("InterimCal") && (name.ends_with(".DDX") || name.ends_with(".ddx")))
            return true;
    }
    return false;
}
}  // namespace

std::size_t ResumeRoad(Operator& op, const std::vector<RoadStep>& road, const RoadOptions& options) {
    // The program starts on the start page, which lists the stored calibration to go back
    // to; without one the calibration begins anew.
    RestoredProgress progress;
    progress.certificatePrinted = !options.certificatePdf.empty() && std::filesystem::exists(options.certificatePdf);
    if (StoredCalibration(op.folders().data)) {
        op.resumeFromStartPage();
        progress.calibrationRestored = true;
        // A trial killed in its FWD data step had its FWD file converted already: taking the
        // file again, the operator lets the converter replace its earlier output.
        if (op.front() == "frmGetFWDData") op.boxes().expected.push_back({"already exist", plat::vbYes});
    }
    const std::size_t next = FirstStepNotDone(op.state(), progress);
    RunRoad(op, road, next);
    return next;
}

// ---- Crash: the clock of the road ---------------------------------------------------------

void Operator::beginStep(std::size_t index) {
    onRoad_ = true;
    roadStep_ = index;
    roadPart_ = -1;
    roadPartOffset_ = -1;
    beginPart(0);
}

void Operator::beginPart(int part, double offsetSeconds) {
    // A step run on its own (not by the road) keeps its clock; a point of a part that was
    // reached already goes on (a page of it shown again).
    if (!onRoad_ || (part == roadPart_ && offsetSeconds == roadPartOffset_)) return;
    if (offsetSeconds < 0 || offsetSeconds >= kPartSeconds) throw std::out_of_range("a point of a part lies within it");
    const double at = StepStartSeconds(roadStep_, part) + offsetSeconds;
    if (clock_->elapsed() > at)
        throw std::logic_error("the road's step " + std::to_string(roadStep_) + " ran past " + std::to_string(offsetSeconds) +
                               " s into its part " + std::to_string(part) + "; give its parts more time");
    roadPart_ = part;
    roadPartOffset_ = offsetSeconds;
    clock_->setElapsed(at);
}

}  // namespace e2e
