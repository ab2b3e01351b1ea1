#pragma once
// The arithmetic and the acceptance rule of the deflection sensors' reference trials.
// Trials come in pairs, one per stand position of the sensors, at most four in all.
//
//  - CalcRefStats: per sensor, the mean of its trial gains, their standard deviation and
//    the mean signed difference within the pairs (second trial minus first);
//  - RefCalcStats: the statistics of one trial over all sensors, the notes on poor fits,
//    and once the pairs are complete the interim gains and the summary;
//  - RefCalGood: the acceptance rule and its status lines.
//
// Nothing here throws or divides by zero: fewer than two values give a standard deviation
// of 0, and a mean initial gain of 0 gives a change of 0. Counts beyond the records (more
// than 12 sensors or 4 trials) are held to the records' size.
#include "calibdata/CalibState.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace fwddata {

// Gains within this of each other (second trial minus first, averaged over the pairs) pass.
inline constexpr double RefPairLimit = 0.005;

// The sensors the reference statistics cover: the state's count held to the records' size.
inline int RefSensorCount(const calibdata::CalibState& s) {
    return std::clamp<int>(s.NumberOfDeflectionSensors, 0, calibdata::CalibLimits::MaxSensors);
}

// Per-sensor statistics of the reference trials, by sensor index. They live only in
// memory: all zero until the first CalcRefStats.
struct RefSensorStats {
    std::array<double, 13> SensorMeanGain{};
    std::array<double, 13> SensorGainStdDev{};
    std::array<double, 13> SensorPairDiff{};
};

// Fills `stats` from the gains of the state's reference trials. With an odd trial count
// the standard deviation and the pair difference are 0 and the mean is not set.
void CalcRefStats(const calibdata::CalibState& state, RefSensorStats& stats);

// Statistics of trial `trial` (from 0) over the sensors into RefTrialStats(trial); its
// standard-error notes appended to RefCalMessages(1); with an even, non-zero trial count
// every sensor's InterimGain and RefCal. A trial outside 0 to 3 changes nothing.
void RefCalcStats(calibdata::CalibState& state, int trial);

// The notes that RefCalcStats appends for one trial ("" when no sensor's fit is poor).
std::string RefTrialNotes(const calibdata::CalibState& state, int trial);

// Whether a sensor's mean pair difference fails the pair test.
bool PairDiffFails(double pairDiff);

// The acceptance rule. Recomputes `stats` (CalcRefStats) first, so that the verdict never
// rests on statistics of an earlier call. Replaces `message` with the status lines, sets
// RefCalCriteriaMet and returns it. `scrollResultsGrid` is set when four trials exist
// (the results page's reference grid then starts at column 5).
bool RefCalGood(calibdata::CalibState& state, RefSensorStats& stats, std::string& message, bool& scrollResultsGrid);

// The texts of the rule.
namespace RefCalText {
inline constexpr const char* TooFew = "At least 2 reference calibrations must be done.\r\n";
inline constexpr const char* Missing =
    "Missing calibration; a calibration must be done for each stand position.\r\n";
inline constexpr const char* Accepted = "Reference Calibrations Accepted.\r\n";
inline constexpr const char* PairFailed =
    "One or more sensors has a difference in the reference gain factor between the two "
    "trials of more than 0.005.\r\nPlease perform two more reference calibrations.\r\n\r\n";
inline constexpr const char* Met = "Reference Trial Acceptance Criteria Met.\r\n";
}  // namespace RefCalText

}  // namespace fwddata
