#pragma once
// What the acceptances of the results page change in the shared state, before their
// output is written (results/OutputFolder.h), and what the page shows once each is done:
// which buttons are shown, hidden and coloured, and the procedure the page headers name.
#include "calibdata/CalibState.h"
#include "platform/DateTime.h"
#include "results/ViewModel.h"

#include <optional>
#include <string>

namespace results {

inline constexpr const char* kLoadCellProcedureName = "FWD Load Cell Calibration";
inline constexpr const char* kSensorProcedureName = "FWD Deflection Sensor Calibration";

// The ANOVA frame's button: "&Accept" performs the acceptance with its output, "&Close"
// (after the first click) repeats it without writing the output folder.
inline constexpr const char* kAnovaAcceptCaption = "&Accept";
inline constexpr const char* kAnovaCloseCaption = "&Close";
// The relative grid's final-gain heading once the relative calibration is accepted.
inline constexpr const char* kAcceptedHeading = " Accepted ";

// A value as "0.00000000" reads it back: rounded to 8 decimal places.
double RoundGain8(double value);

// The load cell: LoadCellCalComplete, LoadCell.NewGain = the final gain rounded to 8
// places, the day of the acceptance, and the procedure: 10 when the sensors are accepted,
// else 4 at step 40.
void AcceptLoadCellState(calibdata::CalibState& state, double finalLoadCellGain, const plat::DateTime& today);

// The relative calibration: SensorRelCalComplete, every sensor's FinalGain rounded to 8
// places (sensor 1 always), and the acceptance's date and gains that the interim file
// keeps (NewSensorCalibrationCenterDate/Gain).
void AcceptSensorsState(calibdata::CalibState& state, const plat::DateTime& today);

// The procedure after the relative calibration is accepted with "Accept Relative Cals":
// 10 when the load cell is accepted, else 5 at step 51.
void ReviewSensorsProcedure(calibdata::CalibState& state);

// The page once an acceptance is done: the controls' settings by name, and the procedure
// name of the page headers (nothing: left as it is; "": none, both calibrations accepted).
struct AcceptedPage {
    ControlSettings controls;
    std::optional<std::string> procedureName;
};

// "Accept Load Cell Calibration": optLoadCell green; cmdDelLCTrials, cmdLCTrial and
// cmdAcceptLC hidden. With the sensors accepted: cmdPrintPDDX_0 shown in light cyan,
// cmdPrintPDDX_1 and cmdNext hidden (button face), no procedure; otherwise cmdPrintPDDX_2
// shown, cmdNext shown in light cyan, the sensor calibration named.
AcceptedPage LoadCellAcceptedPage(bool sensorsAccepted);

// "Accept Relative Cals": optRef green; cmdDelRefCal, cmdAdditionalRelCal and
// cmdReviewSensors hidden. With the load cell accepted: cmdPrintPDDX_0 shown in light cyan,
// cmdPrintPDDX_2 and cmdNext hidden (button face), no procedure; otherwise cmdPrintPDDX_1
// shown, cmdNext shown in light cyan, the load cell calibration named.
AcceptedPage RelativeAcceptedPage(bool loadCellAccepted);

// The ANOVA frame's "&Accept" (or "&Close"): optRef green; fraANOVA, cmdAdditionalRelCal
// and cmdReject hidden, the button's caption "&Close"; the procedure stays.
AcceptedPage AnovaAcceptedPage();

}  // namespace results
