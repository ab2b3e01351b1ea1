#pragma once
// Reading a center configuration file ("OrvaneCenterConfig.Ini" and its copies) back into
// the center values of the calibration state, in the order of its key table, and what the
// reading does around it: the version of the interim calibration in the FWD data folder, the
// load levels and drops of a restored calibration, the notes, and the rewrite of the interim
// copy. Missing keys give their defaults; a value that cannot be converted stops the reading
// at that key with a CenterConfigError naming the file, the key and the value (the values
// before it stay set, nothing is rewritten).
//
// The setup page passes the hooks that show what the reading changes on its pages, in the
// order the keys are read.
#include "calibdata/CenterConfig.h"
#include "platform/DateTime.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat { class IniFile; }

namespace calibdata {
struct CalibState;
class PDDXFile;
class PDDXSource;
}

namespace setup {

// A refused center configuration (calibdata/CenterConfig.h): file, key, value and reason.
using calibdata::CenterConfigError;

// Where the page shows what the reading changed, called in the reading's order.
struct CenterReadHooks {
    std::function<void(bool useB)> shuntPosition;           // after the shunt voltages
    std::function<void(bool english)> units;                // after EnglishUnits
    std::function<void(const std::string&)> loadCellTrigger;  // after ShuntCalibrationMultiplier
    std::function<void()> accelerometerSerial;              // after AccelerometerSerialNumber
    std::function<void(const std::string&)> accelTrigger;   // after AccelSensitivity
};

// The load cell trigger in the display unit, as plain number text (the reading's side effect).
std::string LoadCellTriggerPlainText(const calibdata::CalibState& state);

// Takes every key of the table from the data set into the state (step 3 of the reading).
// `file` names the file in errors; `now` is taken for the daily calibration while a
// restored calibration is read.
void TakeCenterKeys(const calibdata::PDDXFile& pdx, calibdata::CalibState& state, const std::string& file,
                    const plat::DateTime& now, const CenterReadHooks& hooks = {});

// The standard deviations of the three accepted blocks of the daily flip calibration
// ("AccelDailyCalibration+1GStdDev", "-1GStdDev", "+1GFlipStdDev"), read after the key
// table: every rewrite of the center keys writes them, so they come back with the rest.
// The data set's template does not hold them; they are read from the file itself. A value
// that is no number throws CenterConfigError.
void TakeFlipDeviations(const calibdata::PDDXSource& file, calibdata::CalibState& state);

// Whether the file's keys stand where the center key table puts them (the moved-key rule of
// every file of the key tables, calibdata/KeyPlaces.h) and the keys it must give are there
// with a value (the shunt pair of the position the file chooses, centerkeys::ChoosesPairB):
// throws CenterConfigError (Misplaced, Missing, Empty) for the first that is not.
void CheckCenterKeys(const plat::IniFile& ini, const std::string& file);

// The whole check of a center configuration's text (parsed once into `ini`) before anything of
// it is taken: plat::FileError when it holds no center section; CenterConfigError for a key
// given twice with two values (plat::FindKeyGivenTwice, as for a save), then CheckCenterKeys.
void CheckCenterConfigText(const plat::IniFile& ini, const std::string& file);

// Reads the file as the reading would, into a state of its own, without changing anything:
// throws what the reading would throw (plat::FileError for a file that is no center
// configuration, CenterConfigError for a key missing or misplaced, or a value that cannot be
// converted, also a restored calibration's level or drop count in the results file of the
// data folder the file names). `restored` as InterimCalRestored would be.
void ProbeCenterConfigFile(const std::string& fileName, bool restored);
// The same of a text the caller has read once (a stored calibration brought back for review).
void ProbeCenterConfig(const calibdata::PDDXSource& source, bool restored);

// The version flag from the "VersionNumber" value of the interim calibration in the FWD data
// folder: nothing read clears it; "Version 2..." (the two characters from the first blank,
// blank included, above 1) sets it; anything else leaves it as it was.
void ApplyInterimVersion(calibdata::CalibState& state, const std::string& versionValue);

// The interim copy of the center configuration: program folder / InterimBaseName /
// "OrvaneCenterConfig.Ini" (the program folder's own file while InterimBaseName is empty),
// an existing file of that name in any case taken.
std::filesystem::path InterimCenterConfigPath(const calibdata::CalibState& state);

// The whole reading of one file (steps 2 to 7): the data set loaded, the keys taken, the
// version flag, the restored calibration's levels and drops, the notes, and the interim copy
// rewritten in one replacement (nothing written when its folder does not exist). An empty
// file name does nothing. The file is tried first (ProbeCenterConfigFile): throws
// CenterConfigError for a key missing or misplaced or a value that cannot be converted, and
// plat::FileError when an existing file is no center configuration (it holds no section
// "FWD Calibration Center": a file of other content, random bytes, would read as an empty center),
// with nothing changed; plat::FileError also when the file or the interim copy cannot be read
// or written.
void ReadCenterConfigFile(calibdata::CalibState& state, calibdata::PDDXFile& pdx, const std::string& fileName,
                          const plat::DateTime& now, const CenterReadHooks& hooks = {});

// A center configuration read once and checked whole: its text and what was taken from it in
// the try. What the reading takes comes from here, never from the file again.
class CheckedCenterConfig {
public:
    // Reads the file once and tries it whole (ProbeCenterConfigFile's check and try, `restored`
    // as InterimCalRestored will be when it is read); throws what that throws.
    static CheckedCenterConfig Read(const std::string& fileName, bool restored);
    const calibdata::PDDXSource& source() const;
    bool restored() const { return restored_; }
    CheckedCenterConfig(CheckedCenterConfig&&) noexcept;
    ~CheckedCenterConfig();

private:
    CheckedCenterConfig();
    std::string text_;
    std::unique_ptr<calibdata::PDDXSource> source_;
    bool restored_ = false;
};

// ReadCenterConfigFile of a configuration already read and tried (a file that was there): the
// values are taken from the checked text. Throws std::logic_error when the state's
// InterimCalRestored is not the one it was tried with.
void ReadCenterConfigFile(calibdata::CalibState& state, calibdata::PDDXFile& pdx, const CheckedCenterConfig& checked,
                          const plat::DateTime& now, const CenterReadHooks& hooks = {});

// The reading of a text already read and checked whole as a save (a continued calibration):
// the values are taken from it (steps 3 to 7), nothing is read from the file or checked
// again.
void TakeCheckedCenterConfig(calibdata::CalibState& state, calibdata::PDDXFile& pdx,
                             const calibdata::PDDXSource& checked, const plat::DateTime& now,
                             const CenterReadHooks& hooks = {});

// Whether a stored calibration's own interim file holds the setup values a review reads: a
// file of this program (the version its save writes, calibdata/SavedKeys.h), or an earlier
// save that holds them (calibdata::HoldsSaveSetupKeys), whatever version its "VersionNumber"
// names; a file of an older program does not hold them. Of the stored file's text, read and
// checked once by the caller.
bool HoldsReviewSetupKeys(const plat::IniFile& stored);

// The version flag of a stored calibration brought back for review: set when its own file
// holds the setup values (HoldsReviewSetupKeys), so that a calibration saved by this program
// comes back as it was made; otherwise left as the data folder's "interimcal.ddx" set it
// (ApplyInterimVersion), the rule for files of older programs.
void ApplyStoredCalibrationVersion(calibdata::CalibState& state, const plat::IniFile& stored);

// The setup values of a stored calibration's "InterimCal.DDX" for its review: the load
// levels and drops per level (counts the setup's lists offer), units, sensor stand and
// maker, then the comment's lines, when "CalibrationComment" holds a value, as the two keys
// of the comment give them back (calibdata::CommentLinesFromKeys); then, when the
// file holds them, the FWD's owner ("DeviceOwner") and the FWD's name (the name of its FWD
// folder "DeviceOwnerSNFolder", the name the FWD page gave it; the folder itself may lie on
// another computer and is not needed). Returns the text the comment boxes show
// (calibdata::CommentText), empty when the file holds no comment. A key of the setup
// values that is missing or holds no number throws
// CenterConfigError; the values before it stay set. Of the stored file's text, read and
// checked once by the caller (a key given twice with two values refused there); `fileName`
// names it.
std::string ReadReviewSetupKeys(calibdata::CalibState& state, const plat::IniFile& stored, const std::string& fileName);

}  // namespace setup
