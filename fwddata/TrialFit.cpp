/*
 * Fits a reference trial's FWD readings to the reference peaks and checks the outcome. fit
 * validates one series and runs the regression through the origin, throwing TrialFitError through
 * refuseFit whenever no finite, nonzero gain can come of it. FitSensorTrial and FitLoadCellTrial
 * call it, then write the adjustment factor, gain and standard error into the current trial
 * record. scatterFails applies LevelScatterFails to each load level, and show puts up the numbered
 * warnings, which leave the stored values as they are.
 */
#include "fwddata/TrialFit.h"

#include "calibdata/CalibState.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/Statistics.h"
#include "drops/DropTable.h"

#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace fwddata {

namespace {

template <class Array>
std::span<const double> valuesOf(const Array& a) {
    // The span covers the whole array, so callers bound what they read; fit reads only the first
    // TotalDrops values.
    return {a.begin(), a.end()};
}

// The fit of one series of FWD readings against the reference peaks.
struct Fit {
    double slope = 0, r2 = 0, stdErr = 0;
};

// Every refusal goes through here, so each message names the series and tells the operator the
// trial is not counted.
[[noreturn]] void refuseFit(const std::string& who, const std::string& why) {
    throw TrialFitError("No gain can be fitted to " + who + " of this trial: " + why +
                        ". The trial is not counted; choose the FWD file of the trial's drops.");
}

// The fit of `who`'s readings, refused unless it gives a finite gain other than 0 (the
// regression itself would show its own box and leave a slope of 0).
Fit fit(std::span<const double> fwd, const calibdata::CalibState& s, double initialGain, const std::string& who) {
    const std::span<const double> ref = valuesOf(s.RefPeaks);
    const int n = s.TotalDrops;
    // Example: 41 readings and 41 peaks allow 2 to 41 drops; a trial of 1 drop, or of 45, is
    // refused before any value is read, so the scans below never pass the end of either span.
    if (n < 2 || static_cast<std::size_t>(n) > fwd.size() || static_cast<std::size_t>(n) > ref.size())
        refuseFit(who, "a fit needs 2 to " + std::to_string(std::min(fwd.size(), ref.size())) + " drops, the trial has " +
                           std::to_string(n));
    const auto finite = [](double x) { return std::isfinite(x); };
    if (!std::all_of(fwd.begin(), fwd.begin() + n, finite)) refuseFit(who, "its readings are not all numbers");
    if (!std::all_of(ref.begin(), ref.begin() + n, finite)) refuseFit(who, "the reference peaks are not all numbers");
    if (std::all_of(fwd.begin(), fwd.begin() + n, [](double x) { return x == 0; }))
        refuseFit(who, "it read 0 in every drop");
    if (!std::isfinite(initialGain) || initialGain == 0) refuseFit(who, "it has no initial gain");
    Fit f;
    // Passes TotalDrops, the n checked above, so drop i of the FWD series is paired with drop i of
    // the reference.
    calibdata::RegressionThroughOrigin(fwd, ref, s.TotalDrops, f.slope, f.r2, f.stdErr);
    // The gain is checked as well as the slope: a finite slope times a finite initial gain can
    // still overflow to infinity.
    const double gain = f.slope * initialGain;
    if (!std::isfinite(f.slope) || !std::isfinite(f.stdErr) || !std::isfinite(f.r2) || !std::isfinite(gain) ||
        gain == 0)
        refuseFit(who, "its adjustment factor comes out as " +
                           (std::isfinite(f.slope) ? plat::Format(f.slope, "0.0000") : std::string("no number")) +
                           ", which gives no finite gain other than 0");
    return f;
}

// Whether any load level of the FWD series fails the scatter comparison with the reference.
bool scatterFails(std::span<const double> fwd, const calibdata::CalibState& s, double floor, bool loadCell) {
    for (int level = 1; level <= s.NumberLoadLevels; ++level) {
        const drops::ColumnStats ref = drops::DropColumnStats(valuesOf(s.RefPeaks), level, s.NumberDropsPerLoadLevel);
        const drops::ColumnStats own = drops::DropColumnStats(fwd, level, s.NumberDropsPerLoadLevel);
        if (LevelScatterFails(ref.stdDev, own.stdDev, floor, loadCell)) return true;
    }
    return false;
}

void show(calibdata::CalibState& s, std::int16_t number) {
    ShowNumberedMessage(s, number, plat::vbOKOnly, plat::vbExclamation);
}

}  // namespace

bool LevelScatterFails(double sdRef, double sdFWD, double floor, bool loadCell) {
    // Worked: sdRef 0.9 and sdFWD 0.2 give a ratio of 4.5, outside 0.3333 to 3; both exceed the
    // mils floor 0.1, so a sensor fails. A deviation of 0.01 or less on either side forces the
    // ratio to 1, which passes.
    const double ratio = sdRef <= FitLimits::NoScatter || sdFWD <= FitLimits::NoScatter ? 1.0 : sdRef / sdFWD;
    if (ratio >= FitLimits::RatioLow && ratio <= FitLimits::RatioHigh) return false;
    // Load cell example: sdRef 30 and sdFWD 5 pounds give a ratio of 6; with the floor 25 only
    // sdFWD is below it, so the level fails.
    if (loadCell) return !(sdRef < floor && sdFWD < floor);
    return sdRef > floor && sdFWD > floor;
}

TrialFitResult FitSensorTrial(calibdata::CalibState& s) {
    const int trial = s.RefTrials - 1;
    const double floor = s.EnglishUnits ? FitLimits::SensorFloorMils : FitLimits::SensorFloorMicrons;
    // Every sensor is fitted before any result is stored: one that cannot be fitted refuses
    // the trial as a whole.
    std::vector<Fit> fits(static_cast<std::size_t>(std::max<int>(s.NumberOfDeflectionSensors, 0)));
    // All sensors are fitted into fits before the loop below stores anything, so a throw from any
    // of them leaves every trial record untouched.
    for (int k = s.NumberOfDeflectionSensors - 1; k >= 0; --k)
        fits[k] = fit(valuesOf(s.SensorData(k).RefTrial(trial).DropData), s, s.SensorData(k).InitialGain,
                      "sensor " + std::to_string(k + 1));
    TrialFitResult result;
    bool warned = false;
    // Each pass overwrites result, so what is returned is the fit of sensor index 0, the last one
    // stored.
    for (int k = s.NumberOfDeflectionSensors - 1; k >= 0; --k) {
        calibdata::TrialRec& t = s.SensorData(k).RefTrial(trial);
        const Fit& f = fits[k];
        t.AdjFactor = f.slope;
        t.Gain = f.slope * s.SensorData(k).InitialGain;
        t.StdErr = f.stdErr;
        result = {f.r2, f.stdErr};
        // warned limits message 214 to the first sensor whose scatter fails; the remaining sensors
        // are still stored.
        if (!warned && scatterFails(valuesOf(t.DropData), s, floor, false)) {
            show(s, 214);
            warned = true;
        }
    }
    return result;
}

TrialFitResult FitLoadCellTrial(calibdata::CalibState& s) {
    calibdata::TrialRec& t = s.LoadCell.Trial(s.LoadCellRefTrials - 1);
    const Fit f = fit(valuesOf(t.DropData), s, s.LoadCell.InitialGain, "the load cell");
    t.AdjFactor = f.slope;
    t.Gain = s.LoadCell.InitialGain * f.slope;
    t.StdErr = f.stdErr;
    const double floor = s.EnglishUnits ? FitLimits::LoadFloorPounds : FitLimits::LoadFloorKiloNewtons;
    // The three checks are independent, so one trial can show 214, 206 and 212 in turn; a new gain
    // of 1.03, for instance, is above 1.02 and shows 206.
    if (scatterFails(valuesOf(t.DropData), s, floor, true)) show(s, 214);
    if (t.Gain < FitLimits::LoadGainLow || t.Gain > FitLimits::LoadGainHigh) show(s, 206);
    if (std::fabs(f.stdErr) > FitLimits::LoadStdErr) show(s, 212);
    return {f.r2, f.stdErr};
}

}  // namespace fwddata
