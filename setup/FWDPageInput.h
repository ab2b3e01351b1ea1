#pragma once
// What the FWD information page takes from the operator, without widgets: each box's value
// into its shared variable, into the FWD configuration data set and, for the load cell and
// the dates, as a single key into the interim copy of the center configuration; and where
// the sensor grid's floating editor goes on a key.
//
// A Take function takes the value the box accepted (a typed date or gain is checked here:
// the result says how the box judged it, and what the page then shows or asks). Texts are
// Windows-1252 bytes.
#include "setup/FWDInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace calibdata {
struct CalibState;
class PDDXFile;
}

namespace setup {

// ---- Identity and load cell serial: taken on every change (the FWD's name on leaving) ----

enum class FWDText { Name, Model, Serial, Operator, LoadCellSerial };
// Where each text goes: the variable, the data set's element and, for the load cell's
// serial, the key in the interim copy.
void TakeText(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, FWDText box, const std::string& text);

// ---- Dates, on leaving the box --------------------------------------------------------

enum class FWDDate { LoadCell, Sensors };
// An accepted date goes into its variable, the data set and the interim copy as the
// rewritten text ("dd-mmm-yyyy"); an empty box leaves no date (serial 0); an invalid text
// changes nothing (the box refuses it).
DateBox TakeDate(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, FWDDate box, std::string_view typed);

// ---- Gains ----------------------------------------------------------------------------

// The load cell gain on leaving the box: an accepted gain goes into LoadCell.InitialGain,
// the data set and the interim copy as the rewritten text; 0 leaves the gain 0 (the page
// check marks it); a text that is no number changes nothing.
GainBox TakeLoadCellGain(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, std::string_view typed);
// A sensor's gain typed into the grid's editor (`sensor` 0 to 11): only an accepted gain
// is taken, into that sensor's InitialGain.
GainBox TakeSensorGain(calibdata::CalibState& state, int sensor, std::string_view typed);

// ---- Lists ----------------------------------------------------------------------------

// The sensor count chosen in the list: the variable and the data set's element.
void TakeSensorCount(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, int count);

// The sensor type chosen in its list (0 geophone, 1 seismometer) becomes the sensor stand;
// the read button is then shown, in the colour returned: reading the FWD's file comes next.
// No selection (a negative position) changes nothing and gives nullopt.
std::optional<calibdata::pages::Colour> TakeSensorType(calibdata::CalibState& state, int position);

// ---- The sensor grid's editor -----------------------------------------------------------

// The grid's columns: the sensor's number, its serial and its initial gain.
inline constexpr int kSensorColumns = 3;
inline constexpr int kGainColumn = 2;

enum class EditorKey { Up, Down, Enter };
// A cell of the sensor rows (row 0 is the first sensor).
struct GridCell {
    int row = 0;
    int column = 0;
    bool operator==(const GridCell&) const = default;
};
// Where the editor goes from `at` on `key` among `rows` sensor rows, after its validation
// (`cancelled` when it refused the text). Up and Down go round from the last row to the
// first and back, and a cancel keeps the cell; Enter goes to the next column, and from the
// gain column to the first column of the next row (of the same row when cancelled).
GridCell EditorMove(EditorKey key, GridCell at, int rows, bool cancelled);

}  // namespace setup
