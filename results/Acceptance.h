#pragma once
// What the acceptances of the results page change in the shared state, before their
// output is written (results/OutputFolder.h), and what the page shows once each is done:
// which buttons are shown, hidden and coloured, and the procedure the page headers name.
#include "calibdata/CalibState.h"
#include "calibdata/ProcedureNames.h"
#include "platform/DateTime.h"
#include "results/ViewModel.h"

#include <optional>
#include <string>

namespace results {

inline constexpr const char* kLoadCellProcedureName = calibdata::ProcedureName::LoadCell;
inline constexpr const char* kSensorProcedureName = calibdata::ProcedureName::SensorReference;
inline constexpr const char* kFlipProcedureName = calibdata::ProcedureName::Flip;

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

// The page once an acceptance is done: the controls' settings by name. The page stays on
// the view it shows, which the headers keep naming; the procedure that follows is named when
// Next starts it (NextProcedureName). `writesOutput`: the acceptance writes the output
// folder (the ANOVA frame's button only the first time).
struct AcceptedPage {
    ControlSettings controls;
    bool writesOutput = true;
};

// A cell of a results grid that an acceptance marks, where the grid has it: its text (the
// cell made when it has none) and its background (only a cell that is there).
struct CellMark {
    std::string grid;
    int row = 0, col = 0;
    std::optional<std::string> text;
    std::optional<calibdata::pages::Colour> colour;
};
// The load cell accepted: its final gain's cell of grdLoadCell turns green.
CellMark LoadCellAcceptedMark(int loadCellTrials);
// The relative calibration accepted: grdRelCal's final-gain heading reads " Accepted ".
CellMark SensorsAcceptedMark(int relTrials);

// "Accept Reference Cals": SensorRefCalComplete, before its output is written; then, once
// message 12 is answered, the relative trials at the center (procedure 4, step 44).
void AcceptReferenceState(calibdata::CalibState& state);
void ReferenceAcceptedProcedure(calibdata::CalibState& state);

// The name the headers give the procedure the results page's Next goes on with: the sensor
// reference calibration (4) or the load cell calibration (5); nothing for any other.
std::optional<std::string> NextProcedureName(std::int32_t procedure);

// What an accepted calibration (its load cell or its sensors) offers next, on the page that
// accepts it and again on its view whenever the page shows it (a calibration continued after
// a quit shows what it showed before): with the other calibration accepted too,
// cmdPrintPDDX_0 in light cyan, `otherProduction` and cmdNext hidden (button face);
// otherwise its own production button `ownProduction`, and cmdNext in light cyan.
void OfferNextAfterAcceptance(ControlSettings& controls, bool otherAccepted, const char* ownProduction,
                              const char* otherProduction);

// "Accept Load Cell Calibration": optLoadCell green; cmdDelLCTrials, cmdLCTrial and
// cmdAcceptLC hidden. With the sensors accepted: cmdPrintPDDX_0 shown in light cyan,
// cmdPrintPDDX_1 and cmdNext hidden (button face), no procedure; otherwise cmdPrintPDDX_2
// shown, cmdNext shown in light cyan, the sensor calibration named.
AcceptedPage LoadCellAcceptedPage(bool sensorsAccepted);

// "Accept Relative Cals": optRef green; cmdDelRefCal, cmdAdditionalRelCal and
// cmdReviewSensors hidden. With the load cell accepted: cmdPrintPDDX_0 shown in light cyan,
// cmdPrintPDDX_2 and cmdNext hidden (button face); otherwise cmdPrintPDDX_1
// shown, cmdNext shown in light cyan.
AcceptedPage RelativeAcceptedPage(bool loadCellAccepted);

// The ANOVA frame's "&Accept" (or "&Close"): optRef green; fraANOVA, cmdAdditionalRelCal
// and cmdReject hidden, the button's caption "&Close"; the procedure stays. The output is
// written by the first click only (`acceptedBefore` false).
AcceptedPage AnovaAcceptedPage(bool acceptedBefore);

}  // namespace results
