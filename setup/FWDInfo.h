#pragma once
// The FWD information page without its widgets: the page check over the sensor grid, the
// load cell gain, the dates and the unit folder; the checks of the typed boxes; the maker
// table; and the reading of the FWD's configuration (a PDDX file, or a maker's file the
// converter turns into one) into the FWD configuration data set and the shared variables.
//
// Texts are Windows-1252 bytes. Colours are classic colour numbers (pages::Colour).
#include "calibdata/AsideTrialFiles.h"
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"
#include "platform/Seams.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calibdata {
struct CalibState;
class PDDXFile;
class PDDXSource;
}

namespace setup {

// The design text of the owner and unit folder boxes before a folder is chosen.
inline constexpr std::string_view kFolderPlaceholder = "(Create using directory structure)";
inline constexpr std::string_view kDuplicateHint = "*Sensor name is the same as another";
inline constexpr std::string_view kHyphenHint = "**Sensor name cannot end in a hypen";
inline constexpr std::string_view kLoadCellGainZeroTip = "The FWD Load Cell Gain cannot be 0.";
inline constexpr std::string_view kDateRecommendedTip = "The date of the last calibration is recommended, but not required.";
inline constexpr std::string_view kReadProblem = "There was a problem reading the PDDX file.";
using calibdata::pages::ColourLightPeach;  // a serial that ends in a hyphen

// The sensor counts the page offers.
inline constexpr int kFewestSensors = 6;
inline constexpr int kMostSensors = 12;

// ---- Page check ------------------------------------------------------------------------

struct CheckInput {
    int sensorCount = 0;                  // NumberOfDeflectionSensors
    std::vector<std::string> serialCells; // grid column 1 of the sensor rows shown
    std::vector<std::string> gainCells;   // grid column 2 of the sensor rows shown
    double loadCellGain = 0;              // LoadCell.InitialGain
    std::string unitFolderText;           // txtFWDUnitFolder
};

struct CheckResult {
    bool complete = true;
    bool countIncomplete = false;       // the count list turns orange
    std::vector<std::string> serials;   // per sensor row
    std::vector<double> gains;          // per sensor row (a cell that is not a number counts 0)
    std::vector<bool> duplicate;        // per sensor row: equal to an earlier serial
    std::vector<calibdata::pages::Colour> serialColours;
    std::vector<calibdata::pages::Colour> gainColours;
    bool duplicateHint = false;
    bool hyphenHint = false;
    std::string serialsJoined;          // "A1, A2, A3"
    std::string gainsJoined;            // shortest decimal forms joined with ", "
    bool loadCellGainZero = false;
    bool unitFolderMissing = false;
    bool readButtonNext = false;        // incomplete before the folder test: cmdReadFWDConfig light cyan, focused
    calibdata::pages::Colour pageButton = calibdata::pages::ColourGreen;  // optFWD
    // The colours the check gives the boxes it judges, and the load cell gain's tip ("" for none).
    calibdata::pages::Colour countColour = calibdata::pages::ColourButtonFace;           // cboNumSensors
    calibdata::pages::Colour loadCellGainColour = calibdata::pages::ColourWindowBackground;  // txtFWDLCGain
    std::string_view loadCellGainTip;
    calibdata::pages::Colour unitFolderColour = calibdata::pages::ColourWindowBackground;   // txtFWDUnitFolder
    calibdata::pages::Colour nextColour = calibdata::pages::ColourLightCyan;  // cmdNext: shown when complete
};

// The page check's verdict on what the page shows. A count outside 6 to 12 (0 included)
// makes the page incomplete; the rows looked at are the sensor rows the grid holds.
CheckResult CheckFWDData(const CheckInput& in);

// Sets what the check takes over: the sensors' serials and initial gains, and the joined
// texts in the FWD configuration data set. When the unit folder is set, the FWD's name
// becomes the one the page headers hold (`headerFWDName`).
void ApplyCheck(const CheckResult& r, calibdata::CalibState& state, calibdata::PDDXFile& warmUp,
                const std::string& headerFWDName);

// True when a serial ends in "-" or in the en dash (byte 0x96).
bool EndsInHyphen(std::string_view serial);

// ---- Typed boxes -----------------------------------------------------------------------

enum class Typed { Accepted, Zero, Empty, Invalid };

struct DateBox {
    Typed kind = Typed::Invalid;  // Accepted, Empty or Invalid
    plat::DateTime date;          // Accepted: the date; Empty: no date (serial 0)
    std::string text;             // Accepted: "dd-mmm-yyyy"
    calibdata::pages::Colour colour = calibdata::pages::ColourLightYellow;  // the box's, as DateColour
};
inline constexpr std::string_view kInvalidDateMessage = "Please type in a valid date.";
DateBox CheckDateBox(std::string_view text);

// A gain typed into the page, in the load cell's box or the sensor grid's editor. One rule
// for both: a number other than 0 is accepted as the box rewrites it (the load cell "0.000#",
// a sensor "0.0000"); 0 and a text that is no number are told in a message. What a 0 does
// then differs by what the page check can mark: the load cell gain of 0 is kept (the check
// marks its box and keeps Next hidden) and the focus may leave; a sensor's 0 is refused and
// the focus stays in the editor. A text that is no number keeps the focus in either.
enum class GainField { LoadCell, Sensor };
struct GainBox {
    Typed kind = Typed::Invalid;  // Accepted, Zero or Invalid
    double value = 0;             // Accepted: the number of `text`, as the box shows it
    std::string text;             // Accepted: rewritten with the box's pattern
    std::string_view message;     // what the page tells ("" for an accepted gain)
    bool keepFocus = false;       // the focus stays in the box (its leaving is cancelled)
};
inline constexpr std::string_view kLoadCellGainZeroMessage = "The Gain cannot be zero.\r\nPlease type in a valid Gain value.";
inline constexpr std::string_view kSensorGainZeroMessage = "The Gain cannot be zero.\r\nPlease type in a numeric Gain value.";
inline constexpr std::string_view kInvalidGainMessage = "Please type in a valid Gain value.";
GainBox CheckGain(GainField field, std::string_view text);
inline GainBox CheckLoadCellGain(std::string_view text) { return CheckGain(GainField::LoadCell, text); }
inline GainBox CheckSensorGain(std::string_view text) { return CheckGain(GainField::Sensor, text); }

// A date held by a variable as the page shows it: "d-mmm-yyyy", or empty for no date.
std::string ShownDate(const plat::DateTime& date);
bool HasDate(const plat::DateTime& date);
// An optional date's box: button face when it holds a date, light yellow when the date is
// missing (or typed wrong).
calibdata::pages::Colour DateColour(bool dated);

// One element of the FWD configuration data set (created by the schema, so always there).
void SetElement(calibdata::PDDXFile& pddx, std::string_view section, std::string_view key, const std::string& value);
const std::string& Element(const calibdata::PDDXFile& pddx, std::string_view section, std::string_view key);

// The interim copy of the center configuration (program folder / InterimBaseName /
// "OrvaneCenterConfig.Ini"), found without regard to case; nothing before a calibration
// is named.
std::optional<std::string> InterimCopyPath(const calibdata::CalibState& state);
// A single key into the interim copy. Before the calibration's first save (its folder not yet
// made) nothing is written and nothing said: that save writes every value. A write that fails
// (the system's reason, or the file giving a key twice) leaves the value in memory, where the
// next save of the calibration writes it, and the copy as it was; the operator is told, with
// the file and the reason (kInterimKeyNotWritten, kInterimKeyKept), once for the same failure
// until a write goes through.
inline constexpr std::string_view kInterimKeyNotWritten =
    "The value could not be written into the calibration's copy of the center configuration:";
inline constexpr std::string_view kInterimKeyKept =
    "The value is kept, and the next save of the calibration writes it.";
void WriteInterimKey(const calibdata::CalibState& state, std::string_view section, std::string_view key,
                     const std::string& value);

// ---- Makers ----------------------------------------------------------------------------

struct MakerRow {
    std::int16_t loadLevels = 0;
    std::int16_t dropsPerLevel = 0;
    bool jilsHelp = false;
    std::optional<std::int32_t> typeCode;  // nullopt: left unchanged
    std::string filter;
    std::vector<std::string> sensorTypes;
    bool selectsGeophone = true;           // SensorStand 0 and the list's selection set
};
// The row of a maker position 0 to 3, nullopt for any other.
std::optional<MakerRow> MakerFor(std::int32_t maker);
inline const char* const kMakerNames[] = {"Dynatest", "Carl Bro", "JILS", "KUAB"};

// The sensor types by their list position (the sensor stand: 0 geophone, 1 seismometer), as
// a maker's row names them. Before any maker is chosen the list holds the plural of each.
inline constexpr std::array<std::string_view, 2> kSensorTypeNames = {"Geophone", "Seismometer"};
std::vector<std::string> SensorTypeEntriesBeforeMaker();

// Sets what choosing a maker sets in the shared state (not the widgets): the maker, the
// default levels and drops of a calibration neither opened nor restored, the filter, the
// type code, the sensor stand and, for JILS, the smoothing prerequisite. Returns the row,
// or nullopt for a position outside the table (only the maker changes then).
std::optional<MakerRow> ChooseMaker(calibdata::CalibState& state, std::int32_t position);

// The JILS filter for the next opening after a file of `extension` was chosen.
std::string JilsFilterAfter(std::string_view extension);

inline constexpr std::string_view kKuabSensorTypeQuestion = "Please choose the sensor type for the FWD";
// A key released in the maker list: the question asked when the chosen maker leaves the
// sensor type to the operator (KUAB), nullopt for every other maker.
std::optional<std::string_view> SensorTypeQuestion(std::int32_t maker);

// ---- Reading ---------------------------------------------------------------------------

// Reads a PDDX file into the FWD configuration data set (merge mode: empty values never
// overwrite, so several files accumulate) and sets the FWD's variables from it. Throws
// when the file gives a sensor count above 12 or a count or gain that is not a number,
// before any variable is set (the data set holds the file). An empty name reads nothing.
void ReadFWDConfig(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, plat::DateTime& sensorCalibrationDate,
                   const std::string& fileName);
// The same reading of a text already read and checked whole (a continued calibration's
// save): nothing is read from disk, the key given twice not judged again.
void TakeFWDConfig(calibdata::CalibState& state, calibdata::PDDXFile& warmUp, plat::DateTime& sensorCalibrationDate,
                   const calibdata::PDDXSource& checked);

// The maker a name shows ("Dynatest", "Carl", "JILS", "KUAB" in this order, exact case,
// the last found wins), nullopt when it shows none.
std::optional<std::int32_t> MakerFromName(std::string_view name);

// The open dialog of Read FWD Configuration: the transfer folder, the maker's filter.
plat::FileDialogRequest ReadFWDConfigDialog(const calibdata::CalibState& state);

// The chosen FWD file made ready for reading: the transfer folder, the extension, the JILS
// filter, the type code, and the conversion when the code is not 0. The conversion is made
// aside (calibdata/TrialFileConversion.h), as a trial file's is: the chosen file's copy and its
// conversion replace the calibration's (the copy and the converted file of that name in the
// interim calibration's folder) only once the file is read, and go when it is refused, so that
// a refused file leaves nothing behind and the next read asks no replace question for it.
struct PreparedFile {
    bool ok = false;
    bool converted = false;  // the converter made `path`: the read button is done
    std::string path;        // ok: the PDDX file to read
    std::string message;     // not ok: what to show
    calibdata::AsideTrialFiles aside;  // ok and converted: the files made aside, until the read
};
// Not ok: nothing is left aside.
PreparedFile PrepareFWDFile(calibdata::CalibState& state, const std::string& chosen);

// Whether a configuration file would be refused, judged before anything is read into the
// page's data set or variables: nullopt when it can be read, else what to tell. A file that
// cannot be read, or gives a count or gain that is no number, is "There was a problem
// reading the PDDX file."; one whose sensor count the page does not offer (6 to 12) is that
// line and the count's problem ("The number of sensors, 3, is not one of 6 to 12.").
std::optional<std::string> FWDConfigRefusal(const calibdata::PDDXFile& warmUp, const std::string& fileName);

// Reads the prepared file (ReadFWDConfig, the sensors' date into the state) and prints it
// when automatic printing is on. nullopt when it was read, else what to tell
// (FWDConfigRefusal): a refused file changes nothing, so the page keeps what it showed.
std::optional<std::string> ReadPreparedFWDFile(calibdata::CalibState& state, calibdata::PDDXFile& warmUp,
                                               const std::string& path);
// The same for a file PrepareFWDFile made ready: read, its aside files are taken (a file
// that cannot be taken is told through the message box; the read stands) and the taken
// conversion is printed; refused, they are removed. Either way `file` holds none after.
std::optional<std::string> ReadPreparedFWDFile(calibdata::CalibState& state, calibdata::PDDXFile& warmUp,
                                               PreparedFile& file);

}  // namespace setup
