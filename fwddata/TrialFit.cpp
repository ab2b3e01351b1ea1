#include "fwddata/TrialFit.h"

#include "calibdata/CalibState.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/Statistics.h"
#include "drops/DropTable.h"

#include <cmath>
#include <span>

namespace fwddata {

namespace {

template <class Array>
std::span<const double> valuesOf(const Array& a) {
    return {a.begin(), a.end()};
}

// The fit of one series of FWD readings against the reference peaks.
struct Fit {
    double slope = 0, r2 = 0, stdErr = 0;
};

Fit fit(std::span<const double> fwd, const calibdata::CalibState& s) {
    Fit f;
    calibdata::RegressionThroughOrigin(fwd, valuesOf(s.RefPeaks), s.TotalDrops, f.slope, f.r2, f.stdErr);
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
    const double ratio = sdRef <= FitLimits::NoScatter || sdFWD <= FitLimits::NoScatter ? 1.0 : sdRef / sdFWD;
    if (ratio >= FitLimits::RatioLow && ratio <= FitLimits::RatioHigh) return false;
    if (loadCell) return !(sdRef < floor && sdFWD < floor);
    return sdRef > floor && sdFWD > floor;
}

TrialFitResult FitSensorTrial(calibdata::CalibState& s) {
    const int trial = s.RefTrials - 1;
    const double floor = s.EnglishUnits ? FitLimits::SensorFloorMils : FitLimits::SensorFloorMicrons;
    TrialFitResult result;
    bool warned = false;
    for (int k = s.NumberOfDeflectionSensors - 1; k >= 0; --k) {
        calibdata::TrialRec& t = s.SensorData(k).RefTrial(trial);
        const Fit f = fit(valuesOf(t.DropData), s);
        t.AdjFactor = f.slope;
        t.Gain = f.slope * s.SensorData(k).InitialGain;
        t.StdErr = f.stdErr;
        result = {f.r2, f.stdErr};
        if (!warned && scatterFails(valuesOf(t.DropData), s, floor, false)) {
            show(s, 214);
            warned = true;
        }
    }
    return result;
}

TrialFitResult FitLoadCellTrial(calibdata::CalibState& s) {
    calibdata::TrialRec& t = s.LoadCell.Trial(s.LoadCellRefTrials - 1);
    const Fit f = fit(valuesOf(t.DropData), s);
    t.AdjFactor = f.slope;
    t.Gain = s.LoadCell.InitialGain * f.slope;
    t.StdErr = f.stdErr;
    const double floor = s.EnglishUnits ? FitLimits::LoadFloorPounds : FitLimits::LoadFloorKiloNewtons;
    if (scatterFails(valuesOf(t.DropData), s, floor, true)) show(s, 214);
    if (t.Gain < FitLimits::LoadGainLow || t.Gain > FitLimits::LoadGainHigh) show(s, 206);
    if (std::fabs(f.stdErr) > FitLimits::LoadStdErr) show(s, 212);
    return {f.r2, f.stdErr};
}

}  // namespace fwddata
