#pragma once
// The fit of a reference trial and its quality checks: drop i of the reference is paired
// with drop i of the FWD file, each deflection sensor (or the load cell) is fitted by a
// regression through the origin of the reference peaks on the FWD readings, and the
// adjustment factor, its standard error and the new gain go into the trial record.
//
// The checks compare, per load level, the scatter of the reference peaks with that of the
// FWD readings just fitted (mean and sample standard deviation over the level's drops,
// zeros included); for the load cell also the new gain and the standard error. Their
// messages only inform: nothing is undone.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace calibdata { struct CalibState; }

namespace fwddata {

// Limits of the checks.
namespace FitLimits {
inline constexpr double NoScatter = 0.01;         // a standard deviation this small: ratio 1
inline constexpr double RatioLow = 0.3333;        // reference / FWD standard deviation
inline constexpr double RatioHigh = 3.0;
inline constexpr double SensorFloorMils = 0.1;    // deflection noise floor
inline constexpr double SensorFloorMicrons = 2.5;
inline constexpr double LoadFloorPounds = 25;     // load noise floor
inline constexpr double LoadFloorKiloNewtons = 0.111205;
inline constexpr double LoadGainLow = 0.98;       // new load cell gain
inline constexpr double LoadGainHigh = 1.02;
inline constexpr double LoadStdErr = 0.002;       // load cell standard error (message 212)
// A slope's standard error beyond this is poor (the texts say 0.002): the reference review
// notes it, and the fit and plot pages show it orange (green up to it right after a fit).
inline constexpr double SlopeStdErr = 0.002049;
inline constexpr double StdErrColourBrowsing = 0.002;  // green up to this when browsing sensors
}  // namespace FitLimits

// Whether one load level fails the scatter comparison. A deflection sensor fails only when
// both standard deviations exceed the floor; the load cell unless both are below it.
bool LevelScatterFails(double sdRef, double sdFWD, double floor, bool loadCell);

// A trial to which no gain can be fitted: a sensor's or the load cell's fit would not give a
// finite gain other than 0 (readings that are all 0 or no numbers, reference peaks that are,
// an initial gain of 0). what() is the operator's message; nothing of the fit is stored.
class TrialFitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TrialFitResult {
    double FitR2 = 0;      // R² of the last fit (sensor 1, or the load cell)
    double FitStdErr = 0;  // its standard error
};

// Fits every deflection sensor of the current trial (state.RefTrials - 1), from the last
// sensor down to sensor 1, stores the results and shows message 214 at most once. Throws
// TrialFitError, with nothing stored and no message shown, when any sensor's fit cannot give
// a gain.
TrialFitResult FitSensorTrial(calibdata::CalibState& state);

// Fits the load cell's current trial (state.LoadCellRefTrials - 1), stores the result and
// shows messages 214, 206 and 212 as they apply. Throws TrialFitError as FitSensorTrial does.
TrialFitResult FitLoadCellTrial(calibdata::CalibState& state);

}  // namespace fwddata
