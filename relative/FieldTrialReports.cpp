/*
 * Builds and writes the field trial's reports. The header, path and input come from the shared
 * state and the trial on the page, and the FieldReport builders make the text.
 * writeFieldReportOrTell writes each report and turns any std::exception, from building or from
 * writing, into one critical message. OutputToFile copies the report's flag counts into the
 * trial's view before writing, so they stay even when the write fails. OutputFinalReplace settles
 * the replaced sensor's figures while its text is built, so they are stored whether or not the
 * write that follows succeeds.
 */
#include "relative/FieldTrialReports.h"

#include "calibdata/CalibState.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"

#include <exception>
#include <functional>

namespace relative {

namespace {

// Writes the report whose text `text` builds; a report that cannot be built or written is
// told with the one message of a report not written.
bool writeFieldReportOrTell(const calibdata::CalibState& state, const char* report, const std::string& path,
                            const std::function<std::string()>& text, const std::string& consequence = "") {
    // text() is called inside the try, so a builder that throws is told the same way as a write
    // that fails, and both cases return false.
    try {
        WriteFieldReport(state, path, text());
        return true;
    } catch (const std::exception& e) {
        // Only the message box reports the failure; the consequence sentence is added to it only
        // when the caller passes one.
        plat::MsgBox(FieldReportNotWrittenText(report, path, e.what(), consequence), plat::vbOKOnly + plat::vbCritical,
                     plat::appTitle());
        return false;
    }
}

}  // namespace

std::string FieldReportNotWrittenText(const std::string& report, const std::string& path, const std::string& reason,
                                      const std::string& consequence) {
    // With report "trial report" and reason R, this gives "The trial report <path> could not be
    // written:", a line break and R, then a blank line and the consequence when there is one.
    std::string text = "The " + report + " " + path + " could not be written:" + plat::kCrLf + reason;
    if (!consequence.empty()) text += plat::kCrLf + plat::kCrLf + consequence;
    return text;
}

FieldReportHeader FieldReportHeaderFor(const calibdata::CalibState& state, const FieldTrialOnPage& trial,
                                       bool today) {
    FieldReportHeader h;
    h.procedure = state.CurrentProcedure;
    h.fwdSerial = trial.fwdSerial;
    h.operatorName = trial.operatorName;
    // Final reports pass today = true and get the clock's date; the trial report gets the file's
    // end date through FieldDateText, which keeps the raw text when it cannot be read as a date.
    h.date = today ? plat::Format(plat::seams().clock->now(), "dd-mmm-yyyy") : FieldDateText(trial.endDate);
    h.dataFileName = FieldDataFileName(state);
    return h;
}

std::string FieldReportPath(const calibdata::CalibState& state, const FieldTrialOnPage& trial,
                            const std::string& kind) {
    // The name is built from the data file's folder and base name, the current time, the trial's
    // ReportLetter ("M", or "S" during a replacement) and the kind.
    return FieldReportFileName(state.FieldDataFolder, state.FieldDataBaseName, plat::seams().clock->now(),
                               trial.ReportLetter, kind);
}

FieldTrialReportInput FieldTrialReportInputFor(const calibdata::CalibState& state, const FieldTrialOnPage& trial) {
    // This needs an analysed trial: each at() below throws std::out_of_range when the report
    // location is missing from that map.
    const int location = trial.reportLocation();
    FieldTrialReportInput in;
    in.header = FieldReportHeaderFor(state, trial, false);
    in.trial = state.RelTrials;
    in.analysis = &trial.analyses.at(location);
    in.drops = &trial.drops.at(location);
    in.criticalF = trial.criticalF.at(location);
    in.serial = trial.header.SensorSerial;
    in.gain = trial.header.SensorGain;
    // Outside the sensor-replacement procedure the report is given 0, meaning no replaced sensor,
    // whatever the trial holds.
    in.replacedSensor =
        state.CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative ? trial.ReplacedSensor : 0;
    in.replaceCheckText = trial.ReplaceCheckText;
    in.replaceGainText = trial.ReplaceGainText;
    in.englishUnits = state.EnglishUnits;
    // The standard error texts and results come from the view, so the report repeats exactly what
    // the page last showed.
    in.standardError0 = trial.view.standardErrorText[0];
    in.standardError1 = trial.view.standardErrorText[1];
    in.results = trial.view.results;
    in.resultsAnova = trial.view.resultsAnova;
    return in;
}

bool OutputToFile(calibdata::CalibState& state, FieldTrialOnPage& trial) {
    const FieldTrialReport report = FieldTrialReportText(FieldTrialReportInputFor(state, trial));
    // The counts are copied before the write, so FieldNext and the finish message see them even
    // when the report is not written.
    trial.view.ToleranceFlagCount = report.ToleranceFlagCount;
    trial.view.RangeFlagCount = report.RangeFlagCount;
    // FieldNext increments RelTrials before calling this, so the kind names the trial being
    // counted; a first counted trial gives "C1".
    const std::string path = FieldReportPath(state, trial, "C" + std::to_string(state.RelTrials));
    return writeFieldReportOrTell(state, "trial report", path, [&report] { return report.text; },
                                  kTrialNotCountedText);
}

void OutputFinalField(calibdata::CalibState& state, const FieldTrialOnPage& trial) {
    // The result is ignored: a final report that cannot be written is only told, and the procedure
    // goes on.
    writeFieldReportOrTell(state, "final gain report", FieldReportPath(state, trial, "FG"), [&] {
        return FieldFinalReportText(state, FieldReportHeaderFor(state, trial, true), trial.header.SensorSerial,
                                    trial.header.SensorGain);
    });
}

void OutputFinalReplace(calibdata::CalibState& state, const FieldTrialOnPage& trial) {
    writeFieldReportOrTell(state, "final gain report", FieldReportPath(state, trial, "FG"), [&] {
        FieldReplaceFinal f =
            FieldReplaceFinalReport(state, FieldReportHeaderFor(state, trial, true), trial.ReplacedSensor);
        // This runs when text() is called, which is before the write, so the final gain, spread
        // and ErrArgs(1) are stored even if the file then cannot be written.
        SettleReplacedSensor(state, trial.ReplacedSensor, f);
        return std::move(f.text);
    });
}

void SettleReplacedSensor(calibdata::CalibState& state, int replacedSensor, const FieldReplaceFinal& figures) {
    // replacedSensor is numbered from 1 and SensorData from 0; sensor 3 is stored at index 2.
    state.SensorData(replacedSensor - 1).FinalGain = figures.finalGain;
    // The spread is replaced only when the figures carry one; otherwise the earlier value stays.
    if (figures.stdDev) state.ReplacementGainStdDev = *figures.stdDev;
    state.ErrArgs(1) = figures.sentence;
}

}  // namespace relative
