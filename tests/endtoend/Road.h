#pragma once
// The road of a whole calibration as a list of named steps, in the order an operator takes
// them, and what a program started again on the same data folder tells about them: which
// steps its restored calibration shows done, and so which step comes next.
//
// Every step begins at a fixed simulated time of its own, and every part of a step (a trial)
// at a fixed time within it (Operator::beginPart), so that a run killed and resumed writes
// the same dates and times into its files as a run that went straight through.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace calibdata { struct CalibState; }

namespace e2e {

class Operator;

// A step begins and ends at a page an operator can stop at; run on a program restarted
// within it, it goes on from what the program restored (the trials already taken).
struct RoadStep {
    std::string name;
    std::function<void(Operator&)> run;
};

struct RoadOptions {
    std::filesystem::path certificatePdf;  // where the certificate is printed
};

// The whole road: beginCalibration, dailyAccelerometerCheck, triggerLevel,
// loadCellCalibration, sensorCalibration, relativeCalibration, results, history (read and
// brought up to date on the results page), calibrationFiles, certificate.
std::vector<RoadStep> CalibrationRoad(const RoadOptions& options);

// The index of a step by its name; throws when the road has none of that name.
std::size_t StepIndex(const std::vector<RoadStep>& road, const std::string& name);

// Simulated seconds after the run's start at which step `index` begins, and part `part` of
// it. Far enough apart that no step or part runs into the next; the whole road stays
// within the daily accelerometer check's validity of eight hours.
inline constexpr double kStepSeconds = 2400;
inline constexpr double kPartSeconds = 240;
inline constexpr int kPartsPerStep = static_cast<int>(kStepSeconds / kPartSeconds);
double StepStartSeconds(std::size_t index, int part = 0);

// Which steps a restored calibration shows done, from what the program restored: the
// completion flags, the trial counts, the procedure and step codes. A step counts as done
// when a later one shows done (the road is taken in order). Qt-free, so that the rules can
// be tried on states built by hand.
struct RestoredProgress {
    bool calibrationRestored = false;  // the program went back to a stored calibration
    bool certificatePrinted = false;   // the certificate's file is there
};
// The index of the first step not done (road.size() when all are).
std::size_t FirstStepNotDone(const calibdata::CalibState& state, const RestoredProgress& progress);

// Runs the road from step `first` to the end, each step at its own start time.
void RunRoad(Operator& op, const std::vector<RoadStep>& road, std::size_t first = 0);

// For a program started again on a run's data folder: back to the stored calibration from
// the start page (when there is one), then the first step not done and the rest. Returns
// the index of the step it went on with.
std::size_t ResumeRoad(Operator& op, const std::vector<RoadStep>& road, const RoadOptions& options);

}  // namespace e2e
