#pragma once
// A reference trial's FWD file, from the operator's choice to the trial's fit, free of pages:
// the folder of the FWD's files and the converter's type code, the conversion (a copy in the
// interim folder, the replace question), the reading of the converted file (FWDReadings: the
// units, the drop lines, the drop count), the fit (TrialFit) and the texts the FWD data page
// shows. The page asks the open dialog and shows what comes back: either the trial's values
// and fit, or one refusal.
//
// The copy and its conversion are made aside (calibdata/TrialFileConversion): a file that is
// refused leaves the calibration's folders as they were, an earlier trial's files of the same
// names included, even when the program is killed on the way; a fitted file's aside files
// replace the trial's files only when the trial is taken (TakeTrialFiles). Every message
// names the file the operator chose.
#include "calibdata/AsideTrialFiles.h"
#include "calibdata/PageServices.h"
#include "fwddata/TrialFit.h"

#include <string>

namespace calibdata { struct CalibState; }

namespace fwddata {

enum class TrialFileOutcome {
    Declined,  // the operator kept the earlier converted file: nothing was read, nothing changed
    Refused,   // the file cannot be used: see `message` and `rejectOnly`
    Fitted,    // the FWD's readings are stored in the trial record and fitted
};

// The fit boxes of the FWD data page, as texts.
struct ShownFit {
    std::string sensorNumber;  // txtSensorNum ("Load Cell" for the load cell)
    std::string serial, initialGain, adjFactor, gain, stdError;
    calibdata::pages::Colour stdErrorColour = 0;  // green up to the limit, orange beyond
};

struct TrialFileResult {
    TrialFileOutcome outcome = TrialFileOutcome::Refused;
    // Refused: the one message to show, naming the chosen file (the readings show nothing
    // themselves). The state is as it was before the file was chosen.
    std::string message;
    // Refused because the file's drop count is not the trial's: only a reject is left.
    bool rejectOnly = false;
    // Fitted: the converted file (the regression plot reads it), the fit, its R² as shown, and
    // the boxes of sensor 1 (its standard error coloured against FitLimits::SlopeStdErr) or
    // of the load cell.
    std::string convertedPath;
    // Fitted: the copy and conversion made aside, to take with the trial (TakeTrialFiles).
    calibdata::AsideTrialFiles trialFiles;
    TrialFitResult fit;
    std::string r2Text;
    ShownFit shown;
};

// Takes the file the operator chose for the current trial (a sensor trial or a load cell
// trial, by state.CurrentProcedure) through to its fit. Tells the setup page the folder of
// the FWD's files and, unless the operator declined, the regression plot page the file's
// name. What earlier Browses left aside goes, but `pending` (a fitted file's aside files
// whose trial may still be taken). Throws nothing for a file that cannot be used.
TrialFileResult ReadTrialFile(calibdata::CalibState& state, calibdata::pages::Pages& pages, const std::string& chosen,
                              const calibdata::AsideTrialFiles& pending = {});

// Sensor k (from 1) of the current sensor trial, its standard error coloured against
// `colourLimit` (FitLimits); a KUAB FWD numbers its sensors from 0.
ShownFit SensorFitShown(const calibdata::CalibState& state, int k, double colourLimit);
// The load cell's current trial after the fit `fit`.
ShownFit LoadCellFitShown(const calibdata::CalibState& state, const TrialFitResult& fit);

}  // namespace fwddata
