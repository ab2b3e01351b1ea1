/*
 * Takes a chosen FWD file through conversion, reading and fitting into the current trial, and
 * builds the texts the pages show for a fit. ReadTrialFile records the file's folder and type and
 * runs the conversion. readAndFit then reads the converted PDDX file, extracts the peaks and fits
 * the load cell or sensor trial. Any refusal restores the state copied before reading and discards
 * the conversion's files; a successful fit keeps them. SensorFitShown and LoadCellFitShown format
 * the last trial's record, showing the standard error in green or orange.
 */
#include "fwddata/TrialFile.h"

#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/DropValues.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/Palette.h"
#include "calibdata/TrialFileConversion.h"
#include "fwddata/FWDReadings.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace fwddata {

namespace {

// rejectOnly marks refusals the page can only answer by rejecting the trial, such as the drop
// count mismatch below.
TrialFileResult refusal(std::string message, bool rejectOnly = false) {
    TrialFileResult r;
    r.outcome = TrialFileOutcome::Refused;
    r.message = std::move(message);
    r.rejectOnly = rejectOnly;
    return r;
}

// The converted file read and fitted into the current trial, or the refusal.
TrialFileResult readAndFit(calibdata::CalibState& state, const std::string& converted, const std::string& chosen) {
    calibdata::PDDXFile pddx;
    try {
        // Read and format errors become refusals that name the chosen file, not the converted one.
        ReadPDDXFile(converted, pddx, false, state);
    } catch (const std::exception& e) {
        return refusal("The converted form of the FWD file " + chosen + " could not be read:" + plat::kCrLf + e.what());
    }
    FWDReadResult read;
    try {
        read = ReadFWDPeaks(pddx, state, chosen);
    } catch (const FWDDataError& e) {
        return refusal(e.what());
    } catch (const calibdata::DropLineError& e) {
        return refusal(e.textFor(chosen));
    }
    // Missing drops and a count mismatch are both refused; only the mismatch is reject-only.
    if (read.status == FWDReadStatus::NoDropData) return refusal(read.message);
    if (read.status == FWDReadStatus::CountMismatch) return refusal(read.message, true);

    // A new trial's plots start unviewed, so each sensor's plot must be opened again before
    // MarkPlotViewed reports none left.
    for (int k = 0; k < state.NumberOfDeflectionSensors; ++k) state.PlotViewed(k) = false;
    TrialFileResult r;
    r.outcome = TrialFileOutcome::Fitted;
    r.convertedPath = converted;
    try {
        if (state.CurrentProcedure == calibdata::ProcedureCode::LoadCell) {
            r.fit = FitLoadCellTrial(state);
            r.r2Text = plat::Format(r.fit.FitR2, "0.000");
            r.shown = LoadCellFitShown(state, r.fit);
        } else {
            r.fit = FitSensorTrial(state);
            r.r2Text = plat::Format(r.fit.FitR2, "0.0000");
            // Only the first sensor's fit is shown; with no deflection sensors the shown fit stays
            // empty.
            if (state.NumberOfDeflectionSensors > 0) r.shown = SensorFitShown(state, 1, FitLimits::SlopeStdErr);
        }
    } catch (const TrialFitError& e) {
        return refusal(e.what());
    }
    return r;
}

}  // namespace

TrialFileResult ReadTrialFile(calibdata::CalibState& state, calibdata::pages::Pages& pages, const std::string& chosen,
                              const calibdata::AsideTrialFiles& pending) {
    const std::filesystem::path chosenPath(chosen);
    // The folder of the FWD's files, for the next browse and the setup page.
    state.LocationOfFWDDataTransfer = chosenPath.parent_path().string() + "/";
    if (pages.setup) pages.setup->SetFWDDataFolder(state.LocationOfFWDDataTransfer);
    state.FWDDataFileExtension = calibdata::GetFileExtension(chosenPath.filename().string());
    SetFWDFileType(state);

    calibdata::TrialFileConversion conversion(state, chosen, pending);
    const calibdata::ConversionOutcome outcome = conversion.result().outcome;
    // Declined: the question told the operator what to do; nothing was written.
    if (outcome == calibdata::ConversionOutcome::Declined) {
        TrialFileResult r;
        r.outcome = TrialFileOutcome::Declined;
        return r;
    }
    TrialFileResult r;
    // The reading, the fit and the PDDX reader's counts go into the state: a refused file
    // gives the earlier trial's state back whole, as the page keeps showing it.
    const auto before = std::make_unique<calibdata::CalibState>(state);
    if (outcome == calibdata::ConversionOutcome::Failed) {
        r = refusal(calibdata::ConversionFailureText(chosen, conversion.result().reason));
    } else {
        try {
            r = readAndFit(state, conversion.path(), chosen);
        } catch (const std::exception& e) {
            r = refusal("The FWD data could not be read:" + plat::kCrLf + e.what());
        }
    }
    if (r.outcome == TrialFileOutcome::Refused) {
        // Restores the whole state, undoing the peaks, the fit and the PDDX counts of the refused
        // file.
        state = *before;
        r.message = conversion.NamingChosen(std::move(r.message));
        const std::string problems = conversion.Discard();
        // Problems from discarding are appended after a blank line, or stand alone when the
        // message is empty.
        if (!problems.empty()) r.message += (r.message.empty() ? "" : plat::kCrLf + plat::kCrLf) + problems;
        return r;
    }
    // Keep runs only after a fit, so the converted files are kept only for a fitted file.
    r.trialFiles = conversion.Keep();
    // The plot page names the file whose fit it plots.
    if (pages.regressionPlot) pages.regressionPlot->SetFileNameText(chosenPath.filename().string());
    return r;
}

namespace {

calibdata::pages::Colour stdErrorColour(double stdErr, double limit) {
    // A standard error equal to the limit still shows green.
    return stdErr <= limit ? calibdata::pages::ColourLightGreen : calibdata::pages::ColourLightOrange;
}

}  // namespace

ShownFit SensorFitShown(const calibdata::CalibState& state, int k, double colourLimit) {
    const calibdata::SensorRec& sensor = state.SensorData(k - 1);
    // k is 1-based and the record is the last reference trial, so the caller needs at least one
    // trial and a sensor in use.
    const calibdata::TrialRec& t = sensor.RefTrial(state.RefTrials - 1);
    ShownFit f;
    f.sensorNumber = std::to_string(state.Manufacturer == calibdata::ManufacturerCode::KUAB ? k - 1 : k);
    f.serial = sensor.Serial;
    f.initialGain = plat::Format(sensor.InitialGain, "0.000");
    f.adjFactor = plat::Format(t.AdjFactor, "0.0000");
    f.gain = plat::Format(t.Gain, "0.000");
    f.stdError = plat::Format(t.StdErr, "0.0000");
    f.stdErrorColour = stdErrorColour(t.StdErr, colourLimit);
    return f;
}

ShownFit LoadCellFitShown(const calibdata::CalibState& state, const TrialFitResult& fit) {
    const calibdata::TrialRec& t = state.LoadCell.Trial(state.LoadCellRefTrials - 1);
    ShownFit f;
    f.sensorNumber = "Load Cell";
    f.serial = state.LoadCell.Serial;
    f.initialGain = plat::Format(state.LoadCell.InitialGain, "0.000");
    f.adjFactor = plat::Format(t.AdjFactor, "0.0000");
    f.gain = plat::Format(t.Gain, "0.000");
    // The load cell's standard error comes from the fit result, not from the trial record.
    f.stdError = plat::Format(fit.FitStdErr, "0.0000");
    f.stdErrorColour = stdErrorColour(fit.FitStdErr, FitLimits::SlopeStdErr);
    return f;
}

}  // namespace fwddata
