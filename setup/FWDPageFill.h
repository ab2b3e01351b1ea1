#pragma once
// What filling the FWD information page shows, decided without widgets: the texts of its
// boxes from the shared variables, the optional dates with their colours and tips, the
// sensor grid's rows and headings, the folders an open interim calibration names, and the
// messages of a fill that fails part way.
//
// Texts are Windows-1252 bytes. Colours are classic colour numbers (pages::Colour).
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calibdata {
struct CalibState;
}

namespace setup {

// ---- Values -----------------------------------------------------------------------------

// An optional date's box: its text (nullopt leaves what the box holds), colour and tip
// ("" for none).
struct DateShown {
    std::optional<std::string> text;
    calibdata::pages::Colour colour = calibdata::pages::ColourLightYellow;
    std::string_view tip;
};
DateShown ShowDate(const plat::DateTime& date);

// The boxes the page fills from the variables.
struct FWDPageValues {
    std::string name, model, serial, operatorName;  // txtFWDName, txtFWDModel, txtFWDSerial, txtFWDOperator
    std::string loadCellSerial, loadCellGain;       // txtFWDLCSerial, txtFWDLCGain ("0.0000")
    DateShown loadCellDate, sensorDate;             // txtFWDLCCalDate, txtFWDSensorCalDate
};
FWDPageValues PageValues(const calibdata::CalibState& state);

// A calibration restored from a version 2 interim file, past its setup: the maker is chosen
// and the identity frame shown before the values are filled.
bool MakerBeforeValues(const calibdata::CalibState& state);

// Why the sensor count cannot be shown in the count list (6 to 12); nullopt when it can.
std::optional<std::string> SensorCountProblem(int count);

// ---- The sensor grid's headings ----------------------------------------------------------

// Heading pieces: a leading "^" centres the column, ">" aligns it right; the marker is not
// shown. The page's fill and a new sensor count build them from different pieces.
using HeadingPieces = std::array<std::string_view, 3>;
inline constexpr HeadingPieces kFilledHeadings = {"^ No. ", "^Serial Number  ", "> Initial Gain"};
inline constexpr HeadingPieces kCountHeadings = {"^ No. ", "^Serial Number", ">Initial Gain"};

// The grid's rows, one per sensor of the count (at most twelve): the sensor's number, its
// serial and its initial gain ("0.0000").
using SensorRow = std::array<std::string, 3>;
std::vector<SensorRow> SensorGridRows(const calibdata::CalibState& state);

enum class HeadingAlign { Left, Centre, Right };
struct Heading {
    std::string text;
    HeadingAlign align = HeadingAlign::Left;
};
Heading SplitHeading(std::string_view piece);

// ---- Folders -----------------------------------------------------------------------------

// Where the folder list starts and what the folder boxes show.
struct FoldersShown {
    std::filesystem::path list;                    // the folder list's path
    bool unitFolderSet = false;                    // owner and unit boxes in button face
    std::optional<std::string> ownerBox;           // the owner folder's name, from the interim file
    std::optional<std::string> calibrationFolder;  // the unit folder the interim file names, whole
    std::optional<std::string> unitBox;            // and its name
};
// The list at the FWD's folder when one is set, otherwise at the calibration root (created
// when missing; throws plat::FileError when it cannot be). The folder choice sends the list
// back to the same place from an improper folder.
FoldersShown FolderListStart(const calibdata::CalibState& state);
// Where the folder choice sends the list back from an improper folder: the place the page
// starts it (FolderListStart, whose unitFolderSet the page shows). No path, so that the list
// stays where it is, while it is already on its way back there, or when that place is itself
// improper: the list would otherwise come back to the choice for ever.
struct ImproperReturn {
    bool unitFolderSet = false;
    std::optional<std::filesystem::path> list;
};
ImproperReturn ReturnFromImproperFolder(const calibdata::CalibState& state, bool alreadyReturning);

// While an interim calibration is open, the owner and unit folders of the calibration in hand
// (DeviceOwnerFolder and DeviceOwnerSNFolder, which a continue takes from the text it read and
// checked) replace what `shown` holds; a folder that is not set changes nothing. The interim
// file is not read: it may no longer hold what was checked.
void TakeInterimFolders(const calibdata::CalibState& state, FoldersShown& shown);

// ---- Failures ----------------------------------------------------------------------------

// A step of the fill that failed: what the operator is told.
std::string FillFailureMessage(std::string_view what);
std::string FolderOpenFailure(const std::filesystem::path& folder, std::string_view cause);

}  // namespace setup
