#pragma once
// A center relative trial's FWD file, from the operator's choice to the analysis the page
// shows, free of pages: the folder of the FWD's files and the converter's type code, the
// conversion (a PDDX file is read as it is; a declined replace reads the converted file
// already there), the all-or-nothing reading and analysis (CenterAnalysis) and the grids'
// texts. The page asks the open dialog and shows what comes back: either the analysis, or
// one refusal.
//
// The copy and its conversion are made aside (calibdata/TrialFileConversion): a file that is
// refused leaves the calibration's folders as they were, an earlier trial's files of the same
// names included, even when the program is killed on the way; a read file's aside files
// replace the trial's files only when the trial is accepted (TakeTrialFiles). Every message
// names the file the operator chose; the records stay as they were.
#include "calibdata/AsideTrialFiles.h"
#include "calibdata/PageServices.h"
#include "relative/CenterAnalysis.h"

#include <string>

namespace calibdata { struct CalibState; }

namespace relative {

struct CenterTrialFileResult {
    bool read = false;         // the trial's readings and statistics are in the records
    std::string message;       // not read: the one message to show
    // read: a warning to show once before the analysis (a trial of other than 40 drops), or "".
    std::string notice;
    CenterAnalysisView view;   // read: what the grids and standard error boxes show
    calibdata::AsideTrialFiles trialFiles;  // read: the aside files to take with the trial
};

// Takes the file the operator chose for the coming center relative trial through to its
// analysis. Tells the setup page the folder of the FWD's files. What earlier Browses left
// aside goes, but `pending` (a read file's aside files whose trial may still be accepted).
// Throws nothing for a file that cannot be used.
CenterTrialFileResult ReadCenterTrialFile(calibdata::CalibState& state, calibdata::pages::Pages& pages,
                                          const std::string& chosen, const calibdata::AsideTrialFiles& pending = {});

}  // namespace relative
