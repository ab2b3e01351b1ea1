/*
 * Computes the reference-trial statistics and applies the acceptance rule. RefCalcStats runs once
 * per trial. It writes that trial's sensor-wide average, scatter and change into RefTrialStats and
 * appends its poor-fit notes. Once an even number of trials exists, it also writes each sensor's
 * InterimGain and the RefCal summary. CalcRefStats fills the in-memory per-sensor means,
 * deviations and pair differences, and RefCalGood calls it before judging, so the verdict reflects
 * the state's current gains. Trial and sensor counts are clamped to the record limits before any
 * indexing.
 */
#include "fwddata/RefStats.h"

#include "fwddata/TrialFit.h"
#include "calibdata/SharedRoutines.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <algorithm>
#include <cmath>

namespace fwddata {

namespace {

// RefTrials is clamped so a negative or oversized count never indexes past the trial records.
int trialCount(const calibdata::CalibState& s) {
    return std::clamp<int>(s.RefTrials, 0, calibdata::CalibLimits::MaxTrials);
}

// Example: an average of 1.02 over a mean initial gain of 1.00 gives 0.02. A zero mean initial
// gain gives 0 instead of a division by zero.
double relativeChange(double avg, double meanInitial) {
    return meanInitial == 0 ? 0 : (avg - meanInitial) / meanInitial;
}

double gain(const calibdata::CalibState& s, int sensor, int trial) { return s.SensorData(sensor).RefTrial(trial).Gain; }

}  // namespace

void CalcRefStats(const calibdata::CalibState& state, RefSensorStats& stats) {
    const int trials = trialCount(state);
    for (int k = 0; k < RefSensorCount(state); ++k) {
        double sum = 0, sumSq = 0;
        for (int t = 0; t < trials; ++t) {
            sum += gain(state, k, t);
            sumSq += gain(state, k, t) * gain(state, k, t);
        }
        // Only complete pairs are summarised. With an odd or zero count the mean keeps whatever an
        // earlier call left in it.
        if (trials > 0 && trials % 2 == 0) {
            stats.SensorGainStdDev[k] = calibdata::StdDevFromSums(sum, sumSq, trials);  // two trials or more
            stats.SensorMeanGain[k] = sum / trials;
            double diff = 0;
            // Pairs are consecutive trials (0,1) and (2,3). Example: gains 1.000, 1.004, 1.002 and
            // 1.010 give (0.004 + 0.008) / 2 = 0.006, which PairDiffFails rejects against 0.005.
            for (int p = 0; p < trials / 2; ++p) diff += gain(state, k, 2 * p + 1) - gain(state, k, 2 * p);
            stats.SensorPairDiff[k] = diff / (trials / 2);
        } else {
            stats.SensorGainStdDev[k] = 0;
            stats.SensorPairDiff[k] = 0;
        }
    }
}

std::string RefTrialNotes(const calibdata::CalibState& state, int trial) {
    if (trial < 0 || trial >= calibdata::CalibLimits::MaxTrials) return {};
    std::string lines;
    int count = 0;
    for (int k = 0; k < RefSensorCount(state); ++k) {
        const calibdata::SensorRec& sensor = state.SensorData(k);
        // A note is written only for a sensor whose slope standard error exceeds the fit limit; an
        // error equal to the limit passes.
        if (sensor.RefTrial(trial).StdErr > FitLimits::SlopeStdErr) {
            ++count;
            lines += "            Sensor " + sensor.Serial + ": SE = " +
                     plat::Format(sensor.RefTrial(trial).StdErr, "0.0000") + plat::kCrLf;
        }
    }
    // With no poor fit the result is empty, so RefCalcStats appends nothing.
    if (count == 0) return {};
    return "     Reference Trial " + std::to_string(trial + 1) + plat::kCrLf +
           (count == 1 ? "          Sensor with a Standard Error of Slope > 0.002." + plat::kCrLf
                       : "          Sensors with a Standard Error of Slope > 0.002." + plat::kCrLf) +
           lines;
}

void RefCalcStats(calibdata::CalibState& state, int trial) {
    if (trial < 0 || trial >= calibdata::CalibLimits::MaxTrials) return;
    const int n = RefSensorCount(state);
    double sumG = 0, sumGSq = 0, sumI = 0;
    for (int k = 0; k < n; ++k) {
        sumG += gain(state, k, trial);
        sumGSq += gain(state, k, trial) * gain(state, k, trial);
        sumI += state.SensorData(k).InitialGain;
    }
    // Each call appends, so running it twice for one trial repeats that trial's notes in
    // RefCalMessages(1).
    state.RefCalMessages(1) += RefTrialNotes(state, trial);

    const double meanInitial = n > 0 ? sumI / n : 0;
    calibdata::TrialStatsRec& ts = state.RefTrialStats(trial);
    ts.Avg = n > 0 ? sumG / n : 0;
    ts.StdDev = n < 2 ? 0 : calibdata::StdDevFromSums(sumG, sumGSq, n);  // a single sensor has no scatter
    ts.Change = relativeChange(ts.Avg, meanInitial);

    const int trials = trialCount(state);
    // The interim gains and RefCal are refreshed only when the pairs are complete; on an odd count
    // they keep their earlier values.
    if (trials == 0 || trials % 2 != 0) return;
    double sumInterim = 0, sumInterimSq = 0;
    for (int k = 0; k < n; ++k) {
        double sum = 0;
        for (int t = 0; t < trials; ++t) sum += gain(state, k, t);
        calibdata::SensorRec& sensor = state.SensorData(k);
        // A sensor's interim gain is the mean of all its trial gains, not just this trial's gain.
        sensor.InterimGain = sum / trials;
        sumInterim += sensor.InterimGain;
        sumInterimSq += sensor.InterimGain * sensor.InterimGain;
    }
    state.RefCal.Avg = n > 0 ? sumInterim / n : 0;
    state.RefCal.StdDev = n < 2 ? 0 : calibdata::StdDevFromSums(sumInterim, sumInterimSq, n);  // a single sensor: 0
    state.RefCal.Change = relativeChange(state.RefCal.Avg, meanInitial);
}

bool PairDiffFails(double pairDiff) { return std::fabs(pairDiff) > RefPairLimit; }

bool RefCalGood(calibdata::CalibState& state, RefSensorStats& stats, std::string& message, bool& scrollResultsGrid) {
    scrollResultsGrid = false;
    // The flag starts as met and any failing check clears it, so it never carries over from an
    // earlier call.
    state.RefCalCriteriaMet = true;
    // These two checks use the raw RefTrials, not the clamped count.
    if (state.RefTrials < 2) {
        message = RefCalText::TooFew;
        state.RefCalCriteriaMet = false;
        return false;
    }
    if (state.RefTrials % 2 != 0) {
        message = RefCalText::Missing;
        state.RefCalCriteriaMet = false;
        return false;
    }
    CalcRefStats(state, stats);
    // The "Accepted" line leads only once the sensor reference calibration is marked complete; the
    // pass or fail line follows in either case.
    message = state.SensorRefCalComplete ? RefCalText::Accepted : "";
    scrollResultsGrid = state.RefTrials == 4;
    // A single sensor whose mean pair difference exceeds the limit fails the whole calibration.
    for (int k = 0; k < RefSensorCount(state); ++k)
        if (PairDiffFails(stats.SensorPairDiff[k])) state.RefCalCriteriaMet = false;
    if (!state.RefCalCriteriaMet) message += RefCalText::PairFailed;
    else message += RefCalText::Met;
    return state.RefCalCriteriaMet;
}

}  // namespace fwddata
