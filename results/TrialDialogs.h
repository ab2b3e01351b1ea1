#pragma once
// What the results page shows and asks when trials are added or deleted: the two deletion
// frames as they open, the confirmations' choices and questions, and the start of another
// pair of reference trials. The deletion itself is results/TrialDeletion.h.
//
// Captions are Windows-1252 bytes as the controls show them ("&&" shows one "&").
#include "calibdata/CalibState.h"
#include "results/TrialDeletion.h"
#include "results/ViewModel.h"

#include <array>
#include <optional>
#include <string>

namespace calibdata::pages { struct Pages; }

namespace results {

// A question in a Yes/No message box.
struct Question {
    std::string text;
    std::string title;
};

// ---- Adding trials ------------------------------------------------------------------------

// The question before another pair of reference trials; none when a pair is begun (an odd
// count: the pair is completed without a question).
std::optional<Question> AnotherReferencePairQuestion(int refTrials);

// After the answer Yes (or without a question): outside the sensor reference procedure it
// becomes procedure 4 at step 40 and runs its prerequisites; inside it, step 42.
// RefCalCriteriaMet is cleared. Then the procedure resumes when the daily flip calibration
// still holds, else the flip calibration starts first.
void StartAnotherReferenceTrial(calibdata::CalibState& state, calibdata::pages::Pages& pages);

// ---- Deleting trials ----------------------------------------------------------------------

// The load cell frame as it opens: box ChkDelLC_i shown for each trial held (i below
// `trials`), hidden for the others.
ControlSettings LoadCellDeletionFrame(int trials);

// The reference frame as it opens: with the reference calibration accepted it deletes
// relative trials (`relative`), else reference trials; its caption, the text of Label6 and
// the two boxes' captions and visibility by the count of those trials. A count outside
// 1 to 4 leaves the boxes as they are.
ControlSettings ReferenceDeletionFrame(bool relative, int count);

// The load cell confirmation's choice from the four boxes (checked or not): the list of
// the checked trials and their flags; `close` when none is checked.
GroupChoice LoadCellDeletionChoice(const std::array<bool, 4>& checked);

// "Do you really want to delete " + list + "?" with the title of the kind's frame.
Question DeletionQuestion(TrialKind kind, const std::string& list);

// Sets the kind's deletion flags (LoadCellTrialToDelete, RefTrialToDelete, RelTrialToDelete).
void SetDeletionFlags(calibdata::CalibState& state, TrialKind kind, const TrialFlags& flags);

}  // namespace results
