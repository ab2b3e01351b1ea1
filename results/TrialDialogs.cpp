/*
 * Builds what the results page shows and asks around deleting trials and adding reference trials:
 * the deletion frames' control settings, the confirmation choice and question, the deletion flags
 * written into the state, and the state changes that start another reference trial.
 * ReferenceDeletionFrame groups the trials in pairs, the same grouping GroupDeletionChoice reads
 * back from the two boxes.
 */
#include "results/TrialDialogs.h"

#include "calibdata/Dispatcher.h"
#include "calibdata/PageServices.h"

namespace results {

namespace {

// A kind that is neither load cell nor reference gets the relative title.
const char* frameTitle(TrialKind kind) {
    switch (kind) {
    case TrialKind::LoadCell: return "Delete Load Cell Calibrations";
    case TrialKind::Reference: return "Delete Reference Calibrations";
    case TrialKind::Relative: break;
    }
    return "Delete Relative Calibrations";
}

}  // namespace

std::optional<Question> AnotherReferencePairQuestion(int refTrials) {
    // An odd count means a pair is half done, so no question is asked; a count of 0 asks for the
    // first pair, and any other even count asks for two more.
    if (refTrials % 2 != 0) return std::nullopt;
    return Question{refTrials == 0 ? "Do you want to perform the first 2 Reference Calibration Trials?"
                                   : "Do you want to perform 2 additional Reference Calibration Trials?",
                    "Start New Reference Calibraion Trial Pair"};
}

// Outside the sensor reference procedure, the procedure and step are set and the procedure is
// resumed; inside it, only the step moves to the drops. Then the procedure is resumed when there
// is an accelerometer page with a valid daily calibration; otherwise the flip calibration starts,
// if its page exists.
void StartAnotherReferenceTrial(calibdata::CalibState& s, calibdata::pages::Pages& p) {
    if (s.CurrentProcedure != calibdata::ProcedureCode::SensorReference) {
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.CurrentProcStep = calibdata::StepCode::SensorRefStarted;
        ResumeProcedure(s, p, s.CurrentProcedure);
    } else {
        s.CurrentProcStep = calibdata::StepCode::SensorRefDrops;
    }
    s.RefCalCriteriaMet = false;
    if (p.accel && p.accel->IsAccelDailyCalValid()) ResumeProcedure(s, p, s.CurrentProcedure);
    else if (p.flipCalibration) p.flipCalibration->Start();
}

ControlSettings LoadCellDeletionFrame(int trials) {
    ControlSettings c;
    // Box i is shown only when i is below `trials`: 0 or less hides all four boxes, and 4 or more
    // shows them all.
    for (int i = 0; i < 4; ++i) c["ChkDelLC_" + std::to_string(i)].visible = i < trials;
    return c;
}

ControlSettings ReferenceDeletionFrame(bool relative, int count) {
    ControlSettings c;
    c.caption("fraDelRefCal", frameTitle(relative ? TrialKind::Relative : TrialKind::Reference));
    c.caption("Label6", relative ? "Select the Relative Calibration Trials to be Deleted. Then Click OK to continue ..."
                                 : "Select the Reference Calibration Trials to be Deleted. Then Click OK to continue ...");
    // The boxes match GroupDeletionChoice's cases: one box for 1 or 2 trials; for 3 or 4 trials,
    // the first pair plus either trial 3 or the second pair.
    switch (count) {
    case 1:
        c.caption("ChkDelRef_0", "Trial 1");
        c.hide("ChkDelRef_1");
        break;
    case 2:
        c.caption("ChkDelRef_0", "Trials 1 && 2");
        c.hide("ChkDelRef_1");
        break;
    case 3:
        c.caption("ChkDelRef_0", "Trials 1 && 2");
        c.caption("ChkDelRef_1", "Trial 3");
        c.show("ChkDelRef_1");
        break;
    case 4:
        c.caption("ChkDelRef_0", "Trials 1 && 2");
        c.caption("ChkDelRef_1", "Trials 3 && 4");
        c.show("ChkDelRef_1");
        break;
    default: break;
    }
    return c;
}

GroupChoice LoadCellDeletionChoice(const std::array<bool, 4>& checked) {
    GroupChoice g;
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) {
        g.flags[i] = checked[i];
        if (checked[i]) numbers.push_back(i + 1);
    }
    // The numbers are 1-based: checked {true, false, true, true} gives "Trials 1, 3 & 4".
    g.close = numbers.empty();
    if (!g.close) g.list = LoadCellDeletionList(numbers);
    return g;
}

Question DeletionQuestion(TrialKind kind, const std::string& list) {
    return {"Do you really want to delete " + list + "?", frameTitle(kind)};
}

void SetDeletionFlags(calibdata::CalibState& s, TrialKind kind, const TrialFlags& flags) {
    // All four flags of the kind are overwritten, so a flag not set in `flags` is cleared;
    // DeleteTrials reads these flags.
    for (int i = 0; i < 4; ++i) {
        switch (kind) {
        case TrialKind::LoadCell: s.LoadCellTrialToDelete(i) = flags[i]; break;
        case TrialKind::Reference: s.RefTrialToDelete(i) = flags[i]; break;
        case TrialKind::Relative: s.RelTrialToDelete(i) = flags[i]; break;
        }
    }
}

}  // namespace results
