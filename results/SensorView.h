#pragma once
// The deflection sensor view of the results page: the reference grid with the reference
// review's verdict, the relative grid with the two final acceptance criteria, the F test of
// the sensors over the relative trials, the state of the sensor buttons and the colour of
// optRef. Everything is rebuilt from the shared records on each run.
#include "calibdata/CalibState.h"
#include "results/ViewModel.h"

#include <optional>
#include <string>

namespace results {

// Final gain range of criterion 1: 0.98 to 1.02, or 10.1 to 11.5 for Carl Bro (maker 1).
bool FinalGainInRange(double finalGain, std::int32_t manufacturer);
// Criterion 2: |final - initial| / initial <= 1 %. An initial gain of 0 fails it.
bool ChangeWithinLimit(double finalGain, double initialGain);
// 1 criterion 1 met, 2 criterion 1 failed and criterion 2 met, 3 both failed.
std::int16_t FinalCriteriaStatusFor(double finalGain, double initialGain, std::int32_t manufacturer);

// The F test of the sensors over the relative trials, as the calibration has always
// computed it (see ShowANOVAFinal).
struct AnovaFinal {
    double grandMean = 0;
    double ssTotal = 0, ssTrial = 0, ssSensor = 0, ssPosition = 0, ssError = 0;
    int dfError = 0;
    double msError = 0;
    double f = 0;
    double p = 1;
    std::optional<std::string> line;  // the conclusion, without its line break
};
// Nothing is computed (and no line given) with fewer than 2 relative trials.
AnovaFinal ComputeAnovaFinal(const calibdata::CalibState& state);
// Appends the conclusion line and a line break to msg (when there is one).
void ShowANOVAFinal(const calibdata::CalibState& state, std::string& msg);

// The two grids' headings (FormatRefCalGrid, FormatRelCalGrid). `accepted`: the interim
// file holds the relative acceptance, so the final column reads " Accepted ".
GridView FormatRefCalGrid(int refTrials);
GridView FormatRelCalGrid(int relTrials, bool accepted);
// The reference grid's column of trial t (from 1), after number, serial and initial gain.
inline int RefTrialColumn(int trial) { return trial + 2; }
// The relative grid's final-gain column, after the number and the r trials' gains.
inline int RelFinalGainColumn(int relTrials) { return relTrials + 1; }

// Whether the interim file (program folder / InterimFileName) holds a non-empty
// "NewSensorCalibrationCenterDate" in section "Device Calibration": as the last save wrote
// it or a continue checked it (CalibState::SensorAcceptanceFile), else as the file says. A
// missing file, or one that gives a key twice with two values: no.
bool InterimHoldsSensorAcceptance(const calibdata::CalibState& state);

struct SensorView {
    GridView refGrid;      // grdRefCal
    GridView relGrid;      // grdRelCal
    std::string refMessage;  // txtRefMsg
    std::string relMessage;  // txtRelMsg
    bool scrollRefGrid = false;  // four reference trials: the third trial's column first
    int refGridLeftColumn = 0;   // the reference grid's first column in view
    calibdata::pages::Colour optionColour = calibdata::pages::ColourLightOrange;  // optRef and cmdRefCalDefAccel
    ControlSettings controls;
};

// The sensor view (optRef_Click). `optionColour` is optRef's colour before the run and
// `accepted` what InterimHoldsSensorAcceptance says. Writes RefCalMessages(0) and (1),
// RefCalCriteriaMet (through the reference review), RelCalCriteriaMet, RelCalMessage and
// FinalCriteriaStatus as the design gives them.
SensorView RunSensorView(calibdata::CalibState& state, calibdata::pages::Colour optionColour, bool accepted);

namespace SensorText {
inline constexpr const char* NoReference = "No reference calibrations have been performed yet.";
inline constexpr const char* NoRelative = "No relative calibrations have been performed yet.";
inline constexpr const char* Completed = "Sensor Calibration Completed!\r\n";
inline constexpr const char* CheckTrend = "One of more sensors needs to have Criterion 3 (Historical trend) checked.\r\n";
inline constexpr const char* AllMet = "Final Acceptance Critera are met for all sensors.\r\n";
inline constexpr const char* Missing = "Missing calibration; a calibration must be done for each stand position.";
inline constexpr const char* NotRandom = "At least one sensor is not randomly distibuted";
inline constexpr const char* Random = "Sensors are randomly distributed";
}  // namespace SensorText

}  // namespace results
