// What the results page shows and asks when trials are added or deleted: the reference
// deletion frame by mode and count, the load cell frame's boxes, the load cell choice and
// its flags, the questions with their titles, and the start of another reference pair.
#include "calibdata/CalibState.h"
#include "results/TrialDialogs.h"
#include "tests/support/RecordingPages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using results::TrialKind;

// Returns the caption the settings give a control, or "(unchanged)" when the control is absent or
// its caption is not set, so the tables below can list an untouched caption as a plain string.
std::string captionOf(const results::ControlSettings& c, const std::string& name) {
    const results::ControlState* st = c.find(name);
    return st && st->caption ? *st->caption : "(unchanged)";
}

// Reports three states: "shown" or "hidden" when a visibility is set, "(unchanged)" when the
// control or its visibility is absent.
std::string visibilityOf(const results::ControlSettings& c, const std::string& name) {
    const results::ControlState* st = c.find(name);
    if (!st || !st->visible) return "(unchanged)";
    return *st->visible ? "shown" : "hidden";
}

TEST(ReferenceDeletionFrame, CaptionsByModeAndCount) {
    const struct {
        bool relative;
        int count;
        const char* box0;
        const char* box1;
        const char* box1Shown;
    } cases[] = {
        {false, 1, "Trial 1", "(unchanged)", "hidden"},
        {false, 2, "Trials 1 && 2", "(unchanged)", "hidden"},
        {false, 3, "Trials 1 && 2", "Trial 3", "shown"},
        {false, 4, "Trials 1 && 2", "Trials 3 && 4", "shown"},
        {true, 2, "Trials 1 && 2", "(unchanged)", "hidden"},
        {true, 4, "Trials 1 && 2", "Trials 3 && 4", "shown"},
        {false, 0, "(unchanged)", "(unchanged)", "(unchanged)"},
        {true, 5, "(unchanged)", "(unchanged)", "(unchanged)"},
    };
    for (const auto& c : cases) {
        // Tags any failure with the mode and the count, for example "reference 3", since the loop
        // runs all cases in one test.
        SCOPED_TRACE(std::string(c.relative ? "relative " : "reference ") + std::to_string(c.count));
        const results::ControlSettings frame = results::ReferenceDeletionFrame(c.relative, c.count);
        EXPECT_EQ(captionOf(frame, "fraDelRefCal"),
                  c.relative ? "Delete Relative Calibrations" : "Delete Reference Calibrations");
        EXPECT_EQ(captionOf(frame, "Label6"),
                  std::string("Select the ") + (c.relative ? "Relative" : "Reference") +
                      " Calibration Trials to be Deleted. Then Click OK to continue ...");
        EXPECT_EQ(captionOf(frame, "ChkDelRef_0"), c.box0);
        EXPECT_EQ(visibilityOf(frame, "ChkDelRef_0"), "(unchanged)");
        EXPECT_EQ(captionOf(frame, "ChkDelRef_1"), c.box1);
        EXPECT_EQ(visibilityOf(frame, "ChkDelRef_1"), c.box1Shown);
    }
}

// For each count from 0 to 4, box i is shown exactly when i < trials. With 0 trials all four boxes
// are hidden, not left as they were.
TEST(LoadCellDeletionFrame, OneBoxPerTrialHeld) {
    for (int trials = 0; trials <= 4; ++trials) {
        SCOPED_TRACE(trials);
        const results::ControlSettings frame = results::LoadCellDeletionFrame(trials);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(visibilityOf(frame, "ChkDelLC_" + std::to_string(i)), i < trials ? "shown" : "hidden") << i;
    }
}

// One checked box gives "Trial n". Several give "Trials" with commas and "&" before the last
// number, as in "Trials 1, 3 & 4". Nothing checked gives an empty list and close set to true. The
// flags always copy the boxes.
TEST(LoadCellDeletionChoice, ListAndFlagsOfTheCheckedBoxes) {
    const struct {
        std::array<bool, 4> checked;
        const char* list;
        bool close;
    } cases[] = {
        {{false, false, false, false}, "", true},
        {{false, true, false, false}, "Trial 2", false},
        {{true, false, true, true}, "Trials 1, 3 & 4", false},
        {{true, true, true, false}, "Trials 1, 2 & 3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const results::GroupChoice choice = results::LoadCellDeletionChoice(c.checked);
        EXPECT_EQ(choice.list, c.list);
        EXPECT_EQ(choice.close, c.close);
        EXPECT_EQ(choice.flags, c.checked);
    }
}

// The question text is the same for every kind, with the list put in as given. Only the title
// depends on the kind.
TEST(DeletionQuestion, TextAndTitleByKind) {
    const struct {
        TrialKind kind;
        const char* title;
    } cases[] = {
        {TrialKind::LoadCell, "Delete Load Cell Calibrations"},
        {TrialKind::Reference, "Delete Reference Calibrations"},
        {TrialKind::Relative, "Delete Relative Calibrations"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const results::Question q = results::DeletionQuestion(c.kind, "Trials 1 & 2");
        EXPECT_EQ(q.text, "Do you really want to delete Trials 1 & 2?");
        EXPECT_EQ(q.title, c.title);
    }
}

// The first call sets the relative flags to {false, true, false, true}, and all reference and load
// cell flags stay false. The second call, for the load cell, leaves the relative flag 1 from the
// first call set.
TEST(DeletionFlags, SetOnlyTheKindsFlags) {
    auto s = std::make_unique<calibdata::CalibState>();
    const results::TrialFlags flags{false, true, false, true};
    results::SetDeletionFlags(*s, TrialKind::Relative, flags);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->RelTrialToDelete(i), flags[i]) << i;
        EXPECT_FALSE(s->RefTrialToDelete(i)) << i;
        EXPECT_FALSE(s->LoadCellTrialToDelete(i)) << i;
    }
    results::SetDeletionFlags(*s, TrialKind::LoadCell, {true, false, false, false});
    EXPECT_TRUE(s->LoadCellTrialToDelete(0));
    EXPECT_TRUE(s->RelTrialToDelete(1));
}

// A question comes only at even counts, when no pair is half done. Zero asks for the "first" pair,
// 2 and 4 for "additional" ones. The title is compared character for character as written.
TEST(AnotherReferencePair, QuestionOnlyBeforeAPair) {
    const struct {
        int refTrials;
        const char* text;  // nullptr: no question
    } cases[] = {
        {0, "Do you want to perform the first 2 Reference Calibration Trials?"},
        {1, nullptr},
        {2, "Do you want to perform 2 additional Reference Calibration Trials?"},
        {3, nullptr},
        {4, "Do you want to perform 2 additional Reference Calibration Trials?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refTrials);
        const std::optional<results::Question> q = results::AnotherReferencePairQuestion(c.refTrials);
        // The ASSERT ends the test on a mismatch, so q is only dereferenced when it holds a value.
        ASSERT_EQ(q.has_value(), c.text != nullptr);
        if (!q) continue;
        EXPECT_EQ(q->text, c.text);
        EXPECT_EQ(q->title, "Start New Reference Calibraion Trial Pair");
    }
}

// Outside the sensor reference procedure it begins at step 40; inside, it goes on at 42.
// The flip calibration comes first when it no longer holds.
TEST(AnotherReferencePair, StepAndFlipCalibration) {
    const struct {
        std::int32_t procedure;
        bool flipValid;
        std::int32_t step;
    } cases[] = {
        {calibdata::ProcedureCode::Results, false, calibdata::StepCode::SensorRefStarted},
        {calibdata::ProcedureCode::SensorReference, false, calibdata::StepCode::SensorRefDrops},
        {calibdata::ProcedureCode::SensorReference, true, calibdata::StepCode::SensorRefDrops},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.procedure) + (c.flipValid ? ", flip valid" : ", flip not valid"));
        auto s = std::make_unique<calibdata::CalibState>();
        // The recording pages wrap the state; fakes.accel.valid decides whether the flip
        // calibration still holds, and fakes.log records each page call.
        skmtest::RecordingPages fakes{*s};
        fakes.accel.valid = c.flipValid;
        s->CurrentProcedure = c.procedure;
        s->RefCalCriteriaMet = true;
        results::StartAnotherReferenceTrial(*s, fakes.pages);
        EXPECT_EQ(s->CurrentProcedure, calibdata::ProcedureCode::SensorReference);
        EXPECT_FALSE(s->RefCalCriteriaMet);
        // The flip calibration page starts exactly when the flip calibration does not hold.
        EXPECT_EQ(skmtest::logged(fakes.log, "frmFlipCalibration.Start"), !c.flipValid);
        // The step is checked only when the flip calibration starts. When it holds, the test does
        // not check the step.
        if (!c.flipValid) {
            EXPECT_EQ(s->CurrentProcStep, c.step);  // the procedure waits for the flip calibration
        }
    }
}

}  // namespace
