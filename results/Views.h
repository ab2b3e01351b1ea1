#pragma once
// The views of the results page that need no other page: the load cell view with its
// checks, the accelerometer view's boxes and calculation text, the summary and the
// comment. Each view returns what the page shows and writes the shared state the design
// gives it (LoadCellMessage, LoadCellPassedAllCriteria, CalibrationComment).
#include "calibdata/CalibState.h"
#include "calibdata/ProcedureNames.h"
#include "results/ViewModel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace results {

// ---- Load cell view ----------------------------------------------------------------------

inline constexpr double kLoadCellRepeatability = 0.003;  // gain difference or deviation allowed
inline constexpr double kFinalGainLow = 0.98;
inline constexpr double kFinalGainHigh = 1.02;
inline constexpr double kChangeLimit = 0.01;

struct LoadCellView {
    GridView grid;                 // grdLoadCell
    std::string message;           // txtMsg
    double finalLoadCellGain = 0;  // FinalLoadCellGain (n >= 2)
    bool passed = false;           // every check passed
    calibdata::pages::Colour optionColour = calibdata::pages::ColourLightOrange;  // optLoadCell
    std::optional<calibdata::pages::Colour> mainMenuColour;            // cmdCalLoadCell of the main menu
    ControlSettings controls;
};

// The load cell grid's headings for n trials (FormatLoadCellGrid): serial number, initial
// gain, one column per trial and, from two trials on, the final gain. The load cell's own
// values stand in row kLoadCellRow.
GridView FormatLoadCellGrid(int trials);
inline constexpr int kLoadCellRow = 2;
// The column after the n trials' gains: the final gain's.
inline int LoadCellFinalGainColumn(int trials) { return trials + 2; }

// The load cell view (optLoadCell_Click) for the state; `optionColour` is optLoadCell's
// colour before the run. Sets LoadCellMessage and LoadCellPassedAllCriteria.
LoadCellView RunLoadCellView(calibdata::CalibState& state, calibdata::pages::Colour optionColour);

// ---- Accelerometer view --------------------------------------------------------------------

// The fifteen lines of txtCalc (Windows-1252: "²" and "³" as single bytes).
std::string CalculatedAccelerometerValues(const calibdata::CalibState& state);

// The boxes of the accelerometer frame by control name (txtAccelID, txtFlipDate, ...).
std::map<std::string, std::string> AccelBoxes(const calibdata::CalibState& state);

// optAccel's colour: green while the accelerometer's daily flip calibration holds, else
// light orange.
calibdata::pages::Colour AccelOptionColour(bool dailyCalibrationValid);

// ---- Comment -------------------------------------------------------------------------------

// Splits the comment into CalibrationComment as the setup page's box does
// (calibdata::TakeCommentText): line k the text after the k-th line break, line 10 all that
// follows the tenth, lines the text does not reach emptied.
void SplitComment(const std::string& text, calibdata::CalibState& state);

// ---- The page as a whole ----------------------------------------------------------------------

inline constexpr const char* kResultsPageTitle = "Calibration Results";
// The wait box shown while an acceptance or a deletion saves.
inline constexpr const char* kPleaseWaitText = "Saving Data, \r\nPlease Wait...\r\n";

enum class ResultsView { Summary, Accelerometer, Sensors, LoadCell };
// The step a view records when an activation shows it (101 to 104).
std::int32_t ViewStep(ResultsView view);
// The name the page headers give the view shown: the procedure whose results it shows.
inline constexpr const char* kSummaryViewName = calibdata::ProcedureName::Summary;
std::string ViewProcedureName(ResultsView view);

// After an activation has run the four views, from the colours they left on optLoadCell,
// optRef and optAccel: with the load cell and the sensors both accepted (green), optSummary
// turns green and the main menu's cmdFWDDoc green when the flip calibration holds (optAccel
// green), else light cyan. Otherwise neither changes.
struct ActivationColours {
    std::optional<calibdata::pages::Colour> summary;
    std::optional<calibdata::pages::Colour> fwdDoc;
};
ActivationColours ColoursAfterViews(calibdata::pages::Colour loadCell, calibdata::pages::Colour ref,
                                    calibdata::pages::Colour accel);

// ---- The question when the certificate page is left -----------------------------------------

// The question asked when a calibration is not complete, or nothing when both the load
// cell and the sensors are accepted.
std::optional<std::string> AreYouDoneQuestion(bool loadCellAccepted, bool sensorsAccepted);

// The question asked from the colours of optLoadCell and optRef (green: accepted): nothing
// asked when both are green; else Yes (the default No) ends the calibration. Sets
// InterimOpen to whether the calibration stays open; true when it is done.
bool AskAreYouDone(calibdata::CalibState& state, calibdata::pages::Colour loadCellOption,
                   calibdata::pages::Colour refOption);

}  // namespace results
