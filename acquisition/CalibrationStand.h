#pragma once
// The calibration stand behind the emulated board: the model FWD and the center's reference
// instruments, driven by the calibration's own steps instead of by a person.
//
// - A capture armed on the board (EmulatedBoard's start) shows the drop the calibration waits
//   for: of the load cell or sensor trial in progress, at the load level and drop the drop
//   page set; a test drop of the chosen load level on the trigger page; none for the flip
//   calibration's blocks and any other capture (the instruments at rest).
// - Each trial's drop also goes into the FWD's data file of that trial, "LCTrial<n>" or
//   "Reference<n>" (the names the checklist recommends), written anew with every drop so
//   that it holds the drops taken so far, in order, as the FWD's own file would.
// - What a page asks the operator to set up (acq::Bench) the stand sets up: the signal
//   conditioner's readings, the accelerometer turned over and back for the flip calibration.
//   A relative trial asked for writes the FWD's file of its 40 drops under the given name; a
//   field relative trial asked for (monthly or after a sensor replacement) writes the FWD's
//   file of its sets of 5 drops, the sensors rotated between sets as the set-up page's grid
//   shows, as "Monthly<n>" or "Replace<n>" (n the page's trial).
// - The FWD comes with its calibration history: a PDDX file of two earlier calibrations at
//   this center, "<FWD serial> History.ddx", written when the folder has none (so that the
//   calibrations the program appends to it stay there from one start to the next).
// - Its folder also holds the FWD's configuration file and a center configuration whose
//   reference instruments are the stand's, with the stand's folder as the place of the FWD's
//   files, so that reading it (the start page's or setup's Update) makes the file dialogs of
//   the FWD data steps open there.
//
// What the stand does not model: a drop that misses the trigger or comes too early, an FWD
// whose own files disagree with the drops taken (every file line is the drop the reference
// captured), the remote button being pressed, a replaced sensor (a replacement's trials are
// of the same sensors), and a field trial taken with another sensor count than the FWD's
// (the FWD's file holds the sensors it has).
#include "acquisition/Bench.h"
#include "acquisition/EmulatedBoard.h"
#include "acquisition/ModelFWD.h"
#include "platform/DateTime.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace calibdata { struct CalibState; }

namespace acq::stand {

// The stand's folder in the data folder.
inline constexpr const char* kStandFolderName = "CalibrationStand";
// The center that the stand's center configuration names.
inline constexpr const char* kCenterName = "Model Calibration Center";
inline constexpr int kCenterID = 7;

// The FWD on the stand when the program starts: seven sensors and a load cell with planted
// gain errors (TypicalSettings), Dynatest files in English units, three load levels of six
// drops (another shape chosen in the setup is followed).
ModelSettings StandSettings();
// The center's instruments (TypicalReferenceInstruments) on the channels the setup page wires:
// the accelerometer and the load cell share the signal conditioner's channel 1, the remote
// button is on 2, the temperature on 0.
ReferenceInstruments StandInstruments();

// The center configuration that matches the stand, into `s`: the reference instruments with
// their certificates (calibrated 120 and 200 days before `now`), the daily flip calibration of
// `dailyCheck`, the center's name and identity, the FWD's files in `fwdFolder`.
void FillCenterConfiguration(calibdata::CalibState& s, const ModelSettings& settings,
                             const ReferenceInstruments& reference, const plat::DateTime& now,
                             const plat::DateTime& dailyCheck, const std::filesystem::path& fwdFolder);

class CalibrationStand : public acq::Bench {
public:
    // Attaches itself to `board` (its waveform and its start) and writes its files into
    // `folder`; a file it cannot write is reported on standard error and the stand works on.
    CalibrationStand(calibdata::CalibState& state, acq::EmulatedBoard& board, std::filesystem::path folder,
                     ModelSettings settings = StandSettings(), ReferenceInstruments reference = StandInstruments());
    ~CalibrationStand() override;
    CalibrationStand(const CalibrationStand&) = delete;
    CalibrationStand& operator=(const CalibrationStand&) = delete;

    // Another FWD or other instruments on the stand; its files are written anew.
    void setModel(ModelSettings settings, ReferenceInstruments reference);
    ModelFWD& fwd() { return fwd_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path centerConfigFile() const;
    std::filesystem::path configFile() const;
    // The FWD's calibration history.
    std::filesystem::path historyFile() const;
    // The file the FWD saves for field relative trial `trial`: "Monthly<trial>" or
    // "Replace<trial>" with the FWD's extension.
    std::filesystem::path fieldTrialFile(int trial, bool replacement) const;
    // The field relative trials dropped so far; the last one's drops are the model's trial
    // of this number (TrialKind::FieldRelative), so that a trial dropped again is new drops.
    int fieldTrialsDropped() const { return fieldTrials_; }

    // The FWD's configuration file and the center configuration, and the FWD's history when
    // there is none; throws plat::FileError.
    void writeFiles();

    // The drop a capture armed now shows (none outside the trials and the trigger's test drops,
    // and for the flip calibration's blocks).
    std::optional<DropId> dropForCapture() const;
    // The base name of a trial's FWD data file.
    static std::string trialFileName(TrialKind kind, int trial);

    // acq::Bench
    void setUp(acq::BenchSetup what) override;
    void dropRelativeTrial(int trial, const std::string& fileName) override;
    void dropFieldRelativeTrial(int trial, bool replacement) override;

private:
    void captureArmed();

    calibdata::CalibState& state_;
    acq::EmulatedBoard& board_;
    std::filesystem::path folder_;
    ModelFWD fwd_;
    // Drops written so far into each trial's file, by kind and trial.
    std::map<std::pair<int, int>, int> written_;
    int fieldTrials_ = 0;
};

}  // namespace acq::stand
