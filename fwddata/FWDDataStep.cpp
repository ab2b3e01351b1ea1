/*
 * Runs the FWD data step of a reference trial on the shared CalibState. Starting the step opens
 * the trial's slot, or reopens it, in the stored trial count and records. Accepting a load cell
 * trial writes its reports. FlagUnacceptedTrial links the calls: the start sets it, a load cell
 * accept clears it, and a sensor trial carries it into the review. AfterFWDDataOf picks the next
 * page from the procedure and the load cell trial count.
 */
#include "fwddata/FWDDataStep.h"

#include "calibdata/InterimCal.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/TrialLimits.h"
#include "fwddata/TrialDecision.h"
#include "fwddata/TrialReport.h"
#include "platform/Seams.h"

#include <filesystem>

namespace fwddata {

FWDDataStartResult StartFWDDataStep(calibdata::CalibState& s, calibdata::pages::Pages& pages) {
    FWDDataStartResult r;
    r.loadCell = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell;
    // A return from a drop review leaves the count, the records and FlagUnacceptedTrial untouched,
    // saves nothing and reports trial 0.
    if (s.DropReviewMode) {
        s.FWDDataStepActive = true;
        s.PlotsNotViewed = true;
        s.DropReviewMode = false;
        r.outcome = FWDDataStart::DropReviewReturn;
        return r;
    }
    // A trial the records cannot keep is refused before anything changes.
    if (const auto refusal = ReferenceTrialRefusal(s, s.FlagUnacceptedTrial)) {
        r.outcome = FWDDataStart::Refused;
        r.refusal = *refusal;
        return r;
    }
    s.FWDDataStepActive = true;
    s.PlotsNotViewed = true;
    const int n = s.NumberLoadLevels * s.NumberDropsPerLoadLevel;
    // A reference into the state, so the decrement and increment below change the stored count
    // itself.
    std::int16_t& count = r.loadCell ? s.LoadCellRefTrials : s.RefTrials;
    s.CurrentProcStep = r.loadCell ? calibdata::StepCode::LoadCellFWDData : calibdata::StepCode::SensorRefFWDData;
    // Example: RefTrials 2 with the flag set reads the peaks of slot 1 and lowers the count to 1.
    // The increment below brings it back to 2, so trial 2 is reopened and no third trial is
    // opened.
    if (s.FlagUnacceptedTrial) {
        // A trial resumed from the interim calibration: its reference peaks come back from
        // its record, and its slot is opened again below.
        const calibdata::TrialRec& t = r.loadCell ? s.LoadCell.Trial(count - 1) : s.SensorData(0).RefTrial(count - 1);
        for (int i = 0; i < n; ++i) s.RefPeaks(i) = t.RefDropData(i);
        --count;
        // Reset to the full grid of drops, which ReadFWDPeaks compares with the file's drop count.
        s.TotalDrops = static_cast<std::int16_t>(n);
    }
    // Open the trial record with the reference peaks.
    ++count;
    if (r.loadCell) {
        for (int i = 0; i < n; ++i) s.LoadCell.Trial(count - 1).RefDropData(i) = s.RefPeaks(i);
    } else {
        for (int k = 0; k < s.NumberOfDeflectionSensors; ++k)
            for (int i = 0; i < n; ++i) s.SensorData(k).RefTrial(count - 1).RefDropData(i) = s.RefPeaks(i);
    }
    // Set before the save, so that a start with the flag still set reopens this slot instead of
    // opening another.
    s.FlagUnacceptedTrial = true;
    r.trial = count;
    SaveInterimCalOrTell(s, pages);
    return r;
}

AfterFWDData AfterFWDDataOf(const calibdata::CalibState& s) {
    if (s.CurrentProcedure == calibdata::ProcedureCode::SensorReference) return AfterFWDData::Review;
    if (s.CurrentProcedure != calibdata::ProcedureCode::LoadCell) return AfterFWDData::Nothing;
    if (s.LoadCellRefTrials == 1) return AfterFWDData::NextLoadCellTrial;
    if (s.LoadCellRefTrials > 1) return AfterFWDData::LoadCellResults;
    return AfterFWDData::Nothing;
}

AfterFWDData AcceptFWDDataStep(calibdata::CalibState& s, calibdata::pages::Pages& p, const std::string& fwdFile) {
    s.FWDDataStepActive = false;
    s.DropReviewMode = false;
    if (p.drop) p.drop->SetAcceptCaption("Accept");
    if (s.CurrentProcedure == calibdata::ProcedureCode::LoadCell) {
        // Only a load cell trial's reports are written here, before its flag clears and before the
        // save.
        WriteFWDDataReports(s, fwdFile);
        s.FlagUnacceptedTrial = false;
    }
    const AfterFWDData next = AfterFWDDataOf(s);
    switch (next) {
    case AfterFWDData::Review:
        if (p.refReview) {
            p.refReview->BringToFront();
            // Review follows only a sensor trial, whose flag this method never clears, so the
            // review normally starts.
            if (s.FlagUnacceptedTrial) p.refReview->Start();
        }
        SaveInterimCalOrTell(s, p);  // the flag stays set until the review accepts the pair of trials
        break;
    case AfterFWDData::NextLoadCellTrial:
        // Saved before the step moves to LoadCellDrops and the main menu starts the second trial.
        SaveInterimCalOrTell(s, p);
        s.CurrentProcStep = calibdata::StepCode::LoadCellDrops;
        if (p.mainMenu) p.mainMenu->cmdCalLoadCell_Click();
        break;
    case AfterFWDData::LoadCellResults:
        SaveInterimCalOrTell(s, p);
        if (p.results) {
            p.results->BringToFront();
            p.results->SelectLoadCellOption();
            p.results->FocusAcceptLoadCell();
        }
        break;
    case AfterFWDData::Nothing:
        // For a load cell this is reached only with LoadCellRefTrials 0 or less; the trial is
        // still saved.
        if (s.CurrentProcedure == calibdata::ProcedureCode::LoadCell) SaveInterimCalOrTell(s, p);
        break;
    }
    return next;
}

int WriteFWDDataReports(const calibdata::CalibState& s, const std::string& fwdFile) {
    // One clock reading serves every report of the trial.
    const plat::DateTime now = plat::seams().clock->now();
    std::filesystem::path folder;
    try {
        folder = calibdata::InterimFolderPath(s);
    } catch (const std::exception& e) {
        // Without a folder the message has an empty path and no report is attempted.
        plat::MsgBox(TrialReportFailureText("", e.what()), plat::vbExclamation);
        return 0;
    }
    int written = 0;
    for (const ReportWrite& w : WriteTrialReports(s, folder, fwdFile, now)) {
        if (!w.error.empty()) {
            plat::MsgBox(TrialReportFailureText(w.path.string(), w.error), plat::vbExclamation);
            // A failed report is told and skipped; the others are still written and counted.
            continue;
        }
        ++written;
        if (s.AutoPrint) calibdata::PrintTextFile(w.path.string());
    }
    return written;
}

}  // namespace fwddata
