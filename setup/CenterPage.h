#pragma once
// The calibration center page without its widgets: what each box shows (the fixed display
// formats of the center values), the colours and tips of the page check, the center name
// and operator taken as they change (a single key each into the interim copy of the center
// configuration), the centers list of the centers database, and the steps of choosing and
// reading another center configuration around the reading itself (setup/CenterConfigRead.h).
//
// Texts are Windows-1252 bytes; colours are classic colour numbers (pages::Colour).
#include "calibdata/Palette.h"
#include "setup/CenterConfigRead.h"
#include "platform/DateTime.h"
#include "platform/Seams.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calibdata {
struct CalibState;
namespace pages { struct Pages; }
}

namespace setup {

using calibdata::pages::Colour;

// ---- The page check ---------------------------------------------------------------------

inline constexpr std::string_view kReadCenterReviewTip =
    "Read in the OrvaneCenterConfig.ini file to be used. The existing OrvaneCenterConfig.ini will be "
    "restored when Skellmar closes.";
inline constexpr std::string_view kReadCenterTip = "Read in the updated OrvaneCenterConfig.ini file.";
inline constexpr std::string_view kReadCenterCaption = "&Update FWD Cal Center Configuration";
inline constexpr std::string_view kOperatorRequiredTip =
    "An FWD Calibration Center Operator Name is required before continuing.";
inline constexpr std::string_view kApproveCenterTip = "Click to confirm FWD Calibration Center information.";
inline constexpr std::string_view kOrangeCellsTip = "All orange cells must be updated before continuing.";

// The read button's look: its tip, and its colour; outside review mode its caption is set
// again (kReadCenterCaption).
struct ReadCenterLook {
    std::string_view tip;
    bool caption = false;
    Colour colour = calibdata::pages::ColourButtonFace;
};
ReadCenterLook ReadCenterButton(bool reviewMode);

struct CenterCheck {
    Colour operatorBox = calibdata::pages::ColourWindowBackground;
    std::string_view operatorTip;    // "" for none
    Colour pageButton = calibdata::pages::ColourLightOrange;  // optCalCenter
    bool approveEnabled = false;     // cmdApproveOrvaneCenter
    std::string_view approveTip;
};

// The check of the page: an operator name is needed (any text but the empty one), and a
// valid daily accelerometer calibration or the load-cell-only choice.
CenterCheck CheckCenterPage(bool operatorNamed, bool dailyValid, bool loadCellOnly);

// ---- What the boxes show ----------------------------------------------------------------

inline constexpr std::string_view kLoadCellOutOfDateTip =
    "Reference Load Cell Calibration Out of Date. Click cell for more information.";
inline constexpr std::string_view kAccelNotCalibratedTip = "Accelerometer must be calibrated before continuing.";

struct CenterBoxes {
    std::string calCenter, centerID, centerOperator;
    std::string serialEquipment;  // lines ending in CR LF
    std::string refLoadCellID, refLoadCellExcitation, refLoadCellGain, refLoadCellBPlus, refLoadCellBMinus,
        refLoadCellUnbalancedZero, refLoadCellCalDate, refLoadCellCalUnits;
    std::array<std::string, 5> refLoadCellCalA;
    std::string triggerUnits;  // the sequence page's units label
    std::string accelerometerSN, accelerometerModel, accelerometerExcitation, accelerometerGain;
    std::string certDate, certP1GDC, certM1GDC, nistGravity;
    std::array<std::string, 4> cert;
    std::string dailyDate, dailyTime, dailyP1GDC, dailyM1GDC, fieldGravity, dailyTemp, dailyTempUnit, slopeFactor;

    // The reference load cell's age: the date box and the load-cell-only button.
    Colour loadCellDate = calibdata::pages::ColourWindowBackground;
    std::string_view loadCellDateTip;  // "" for none
    // The daily calibration: its eight boxes, and the Calibrate Accelerometer button.
    Colour daily = calibdata::pages::ColourWindowBackground;
    Colour accelButton = calibdata::pages::ColourGreen;
    std::string_view accelButtonTip;   // "" for none
};

// Every box of the page from the center values; `today` judges the reference load cell's
// age (more than 365 days is out of date), `dailyValid` the daily flip calibration.
CenterBoxes CenterPageBoxes(const calibdata::CalibState& state, const plat::DateTime& today, bool dailyValid);

// The captions of the two shunt voltage boxes: "+B Voltage:"/"-B Voltage:" when the B
// shunt position is used, else the A position's.
struct ShuntCaptions {
    std::string_view plus, minus;
};
ShuntCaptions ShuntLabels(bool useB);

// ---- Name and operator as they change ---------------------------------------------------

enum class CenterText { Name, Operator };
// The box's text into CalibrationCenter (or CalibrationCenterOperator) and, as its single
// key, into the interim copy of the center configuration. Before the interim folder exists
// nothing is written. Throws plat::FileError naming the file and the key when the write
// fails; the value stays set.
void TakeCenterText(calibdata::CalibState& state, CenterText box, const std::string& text);

// Where confirming the page writes the whole configuration: the interim copy in review mode,
// else the program folder's "OrvaneCenterConfig.Ini" (found in any case).
std::filesystem::path ApprovedCenterConfigPath(const calibdata::CalibState& state);

// Confirming the page before the FWD page is complete: while a new setup is pending the FWD
// page starts afresh, without a maker (Manufacturer 0, the list without a selection);
// returns whether it does.
bool StartFWDPageAfresh(calibdata::CalibState& state);

// ---- The centers list -------------------------------------------------------------------

inline constexpr std::string_view kCentersTable = "OrvaneCenters";

struct CentersList {
    std::vector<std::vector<std::string>> rows;  // the ID and the name, at most these two cells
    std::string status;                          // why the list is empty, "" when it was read
};
// The table of the centers database: a missing database, or one that cannot be read, gives
// an empty list and says why.
CentersList ReadCentersList(const std::string& databasePath);

// A click in the centers list: the row's ID and name become the center's. An ID that is no
// whole number changes nothing and gives the message to show.
std::optional<std::string> ChooseCenter(calibdata::CalibState& state, const std::string& idText,
                                        const std::string& name, const std::string& databasePath);
// The ID box's text: two digits at least.
std::string CenterIDText(const calibdata::CalibState& state);

// ---- Choosing another center configuration -----------------------------------------------

// Before a review reading the interim copy (the program folder's file before any calibration
// is named) is kept as "OrvaneCenterConfigOld.Ini" beside it, for quitting to put back. A
// courtesy: a failure is not reported and the reading goes on.
void BackUpCenterConfig(const calibdata::CalibState& state);

// The open dialog of Update FWD Cal Center Configuration.
plat::FileDialogRequest CenterConfigDialog(const calibdata::CalibState& state);

// Why the chosen file begins nothing (no center section, a key missing, misplaced, empty or
// given twice, a value that cannot be read: setup/CenterConfigRead.h), as the cause to report
// under the file's name (without naming it again); nullopt when it may be read.
std::optional<std::string> RefuseCenterFile(const std::filesystem::path& file);
// The chosen file read once and tried whole (setup/CenterConfigRead.h CheckedCenterConfig,
// `restored` as InterimCalRestored), or why it begins nothing, as RefuseCenterFile says it.
struct ChosenCenterFile {
    std::optional<CheckedCenterConfig> checked;
    std::optional<std::string> refused;
};
ChosenCenterFile TryCenterFile(const std::filesystem::path& file, bool restored);

// The chosen file's folder, with its final separator, becomes the FWD data transfer folder;
// returned for the page's two folder boxes.
std::string TakeChosenFolder(calibdata::CalibState& state, const std::filesystem::path& file);

// In review mode while a setup is pending: the stored calibration (its "InterimCal.DDX", or
// the calibration record it became, setup/ReviewRestore.h StoredCalibrationIn) in the folder
// the simulation folder box names; nullopt otherwise or when the folder holds none.
std::optional<std::filesystem::path> ReviewInterimFile(const calibdata::CalibState& state,
                                                       const std::string& simulationFolder);

// What the center page does on the way of reading a chosen configuration, in this order.
struct CenterReadFlow {
    std::function<void(const std::string& folder)> showChosenFolder;  // the two folder boxes, validated
    std::function<void()> focusAccelCalButton;                         // a review begun
    // The reading itself, of the file as it was read and tried before anything began.
    std::function<void(const CheckedCenterConfig& checked)> readCenterConfig;
    std::function<void()> showCenterPage;                              // refreshed and checked
    std::function<std::string()> simulationFolder;                     // the box's folder, final "/"
    // The review restore of a stored calibration; false when it was refused or failed (told).
    std::function<bool(const std::string& file)> restoreForReview;
};

// Update FWD Cal Center Configuration: outside review mode message 101 asks first (Cancel
// ends it); in review mode the configuration in use is backed up. The open dialog; a file
// that cannot be read whole (TryCenterFile) is reported and changes nothing; the file is read
// once, and what is taken is what was tried. Its
// folder becomes the FWD data folder; in review mode a new calibration is started for the
// review. The file is read and the page shown; in review mode while the setup is pending the
// folder's stored calibration is restored for review, or one message says the folder holds
// none. A failure on the way is reported with the chosen file; in review mode a failure or
// a cancel brings back the start page.
void ReadChosenCenterConfig(calibdata::CalibState& state, calibdata::pages::Pages& pages, const CenterReadFlow& page);

}  // namespace setup
