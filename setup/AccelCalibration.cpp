#include "setup/AccelCalibration.h"

#include "acquisition/frmDAQ.h"
#include "calibdata/SharedRoutines.h"
#include "platform/Format.h"
#include "platform/Seams.h"

#include <cmath>

namespace setup {

namespace {
constexpr double kValidDegrees = 5.0;

constexpr long long kValidSeconds = 480LL * 60;

// The moment made of the day of `date` and the time of day of `time`, in whole seconds since
// the day serials' origin. Counted in whole seconds, an age of exactly 480 minutes is 28800
// on every date; a difference of fractional day serials is not.
long long secondsOf(const plat::DateTime& date, const plat::DateTime& time) {
    const long long day = std::llround(plat::ToSerial(plat::DateTime{date.year, date.month, date.day}));
    return day * 86400 + time.hour * 3600LL + time.minute * 60LL + time.second;
}

long long secondsSince(const calibdata::CalibState& s) {
    const plat::DateTime n = plat::Now();
    return secondsOf(n, n) - secondsOf(s.AccelDailyCalibrationDate, s.AccelDailyCalibrationTime);
}

// Stores a result of a step: a value that is not finite stops the computation.
bool store(double& target, double value) {
    if (!std::isfinite(value)) return false;
    target = value;
    return true;
}
}  // namespace

double AccelCalibration::MinutesSinceAccelDailyCal() const { return static_cast<double>(secondsSince(state_)) / 60; }

void AccelCalibration::ReadTemperature(float& celsius) {
    if (!state_.ReviewMode) {
        float volts = 0;  // a reading the front does not deliver counts as 0 V
        daq_.OneConversion(state_.TempChannel, volts);
        celsius = volts * 100;
        return;
    }
    double t = state_.AccelDailyCalibrationTemp;
    if (state_.AccelDailyCalibrationTemperatureUnit != "Celsius") t = calibdata::FtoC(t);
    const double sign = calibdata::RandomSign();
    celsius = static_cast<float>(t + sign * 0.1 * plat::seams().random->next());
}

bool AccelCalibration::IsAccelDailyCalValid() {
    double daily = state_.AccelDailyCalibrationTemp;
    if (state_.AccelDailyCalibrationTemperatureUnit == "Fahrenheit") daily = calibdata::FtoC(daily);
    float now = 0;
    ReadTemperature(now);
    const bool tooWarmOrCold = std::abs(daily - now) > kValidDegrees;
    return secondsSince(state_) <= kValidSeconds && !tooWarmOrCold;
}

bool AccelCalibration::ComputeAccelFlipCalibration() {
    calibdata::CalibState& s = state_;
    const double p = s.AccelRefPlus1GDC, m = s.AccelRefMinus1GDC;
    const double dp = s.AccelDailyCalibrationPlus1GVoltage, dm = s.AccelDailyCalibrationMinus1GVoltage;
    const auto& c = s.AccelRefCalibrationCoefficients;
    auto cubic = [&](double v) { return c(3) * (v * v * v) + c(2) * (v * v) + c(1) * v + c(0); };

    if (!store(s.CertStaticScaleFactor, (p - m) / 2)) return false;
    if (!store(s.CertInterpZeroBias, (m + p) / 2)) return false;
    if (!store(s.DailyStaticScaleFactor, (dp - dm) / 2)) return false;
    if (!store(s.DailyInterpZeroBias, (dm + dp) / 2)) return false;
    // Without daily values the slopes keep what they held.
    const bool daily = s.DailyStaticScaleFactor != 0;
    if (daily && !store(s.InputSlopeAdj, s.CertStaticScaleFactor / s.DailyStaticScaleFactor)) return false;
    if (!store(s.InputOffsetAdj, s.CertInterpZeroBias - s.InputSlopeAdj * s.DailyInterpZeroBias)) return false;
    const double atPlus = cubic(p), atMinus = cubic(m);
    if (daily) {
        const double span = atPlus - atMinus;
        if (span == 0 || !std::isfinite(span) || !store(s.OutputSlopeAdj, 2 / span)) return false;
    }
    if (!store(s.OutputOffsetAdj, -(s.OutputSlopeAdj / 2) * (atPlus + atMinus))) return false;
    return store(s.AdjCoefficientC0, s.OutputSlopeAdj * c(0) + s.OutputOffsetAdj) &&
           store(s.AdjCoefficientC1, s.OutputSlopeAdj * c(1)) && store(s.AdjCoefficientC2, s.OutputSlopeAdj * c(2)) &&
           store(s.AdjCoefficientC3, s.OutputSlopeAdj * c(3));
}

}  // namespace setup
