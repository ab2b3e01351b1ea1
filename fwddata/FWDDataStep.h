#pragma once
// The FWD data step of a reference trial, free of pages: what its start does to the trial
// record (a return from a drop review, a trial the records cannot keep, a trial resumed from
// the interim calibration, a fresh trial's slot opened with the reference peaks) and the
// save that follows; what accepting the trial does (the reports, the save, and the step
// after it); and the trial's reports written into the interim folder. The FWD data page
// calls these and shows what they give.
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "platform/DateTime.h"

#include <string>

namespace fwddata {

enum class FWDDataStart {
    DropReviewReturn,  // the drop page returned after a drop review: the trial and page stay
    Refused,           // the records cannot keep the trial: see `refusal`; nothing changed
    Started,           // the trial's slot is open with the reference peaks, and saved
};

struct FWDDataStartResult {
    FWDDataStart outcome = FWDDataStart::Started;
    std::string refusal;    // Refused: the message to show
    bool loadCell = false;  // a load cell trial (else a deflection sensor trial)
    int trial = 0;          // Started: the trial's number, from 1
};

// Begins the FWD data step of the current trial (state.CurrentProcedure 4 or 5). A trial
// resumed from the interim calibration (FlagUnacceptedTrial) takes its reference peaks back
// from its record and reopens its own slot; any other opens the next slot. The trial is then
// unaccepted, the step is the FWD data step, and the interim calibration is saved (a failure
// is told, and the calibration goes on in memory).
FWDDataStartResult StartFWDDataStep(calibdata::CalibState& state, calibdata::pages::Pages& pages);

// What follows an accepted FWD data step.
enum class AfterFWDData {
    Review,             // a sensor trial: the reference review (started for an unaccepted trial)
    NextLoadCellTrial,  // the first load cell trial: the main menu starts the second
    LoadCellResults,    // a later load cell trial: the results page, on the load cell
    Nothing,            // another procedure
};
AfterFWDData AfterFWDDataOf(const calibdata::CalibState& state);

// Accepts the FWD data step: the step's flags are cleared and the drop page's button reads
// "Accept" again; a load cell trial's reports are written (WriteFWDDataReports) and the trial
// counts as accepted (a sensor trial stays unaccepted until the review accepts the pair);
// the interim calibration is saved and the page of AfterFWDDataOf is shown. `fwdFile` is
// the FWD file the reports name. Returns what followed.
AfterFWDData AcceptFWDDataStep(calibdata::CalibState& state, calibdata::pages::Pages& pages,
                               const std::string& fwdFile);

// Writes the current trial's reports (fwddata/TrialReport.h) into the interim folder at the
// clock's moment, and prints each when AutoPrint is set. A report that cannot be written,
// or a folder that cannot be found, is told in a message and the other reports are still
// written: the trial's data are safe in the interim calibration either way. Returns how
// many reports were written.
int WriteFWDDataReports(const calibdata::CalibState& state, const std::string& fwdFile);

}  // namespace fwddata
