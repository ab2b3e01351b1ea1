// The acceptances of the results page: what each leaves in the shared state (the gains
// rounded to 8 places, the procedure that follows) and what the page shows afterwards (the
// buttons offered next), by what is accepted already; the procedure the headers name when
// Next goes on with it.
#include "calibdata/CalibState.h"
#include "results/Acceptance.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace pg = calibdata::pages;

// "shown", "hidden" or "" for a control the acceptance leaves as it is; its colour apart.
std::string visibility(const results::ControlSettings& c, const std::string& name) {
    // find gives null for a control the acceptance leaves alone. A present control with no
    // visibility setting also counts as left alone.
    const results::ControlState* st = c.find(name);
    if (!st || !st->visible) return "";
    return *st->visible ? "shown" : "hidden";
}
// Null both when the control is absent and when the acceptance sets no colour on it.
std::optional<pg::Colour> colour(const results::ControlSettings& c, const std::string& name) {
    const results::ControlState* st = c.find(name);
    return st ? st->colour : std::nullopt;
}

// When accepted alone, the load cell offers cmdPrintPDDX_2 and the relative calibration offers
// cmdPrintPDDX_1, each with cmdNext in light cyan. After the other acceptance, both offer
// cmdPrintPDDX_0 instead, hiding the other print button and cmdNext, which returns to button face.
// The ANOVA acceptance touches none of these.
TEST(AcceptedPage, WhatEachAcceptanceOffersNext) {
    const struct {
        const char* what;
        results::AcceptedPage page;
        const char* option;                                   // turns green
        std::vector<const char*> hidden;                      // the acceptance's own buttons
        std::vector<std::pair<const char*, const char*>> next;  // control, "shown"/"hidden"
        std::optional<pg::Colour> nextColour;                 // cmdNext's colour
    } cases[] = {
        {"load cell before the sensors", results::LoadCellAcceptedPage(false), "optLoadCell",
         {"cmdDelLCTrials", "cmdLCTrial", "cmdAcceptLC"},
         {{"cmdPrintPDDX_2", "shown"}, {"cmdNext", "shown"}, {"cmdPrintPDDX_0", ""}, {"cmdPrintPDDX_1", ""}},
         pg::ColourLightCyan},
        {"load cell after the sensors", results::LoadCellAcceptedPage(true), "optLoadCell",
         {"cmdDelLCTrials", "cmdLCTrial", "cmdAcceptLC"},
         {{"cmdPrintPDDX_0", "shown"}, {"cmdPrintPDDX_1", "hidden"}, {"cmdNext", "hidden"}, {"cmdPrintPDDX_2", ""}},
         pg::ColourButtonFace},
        {"relative before the load cell", results::RelativeAcceptedPage(false), "optRef",
         {"cmdDelRefCal", "cmdAdditionalRelCal", "cmdReviewSensors"},
         {{"cmdPrintPDDX_1", "shown"}, {"cmdNext", "shown"}, {"cmdPrintPDDX_0", ""}, {"cmdPrintPDDX_2", ""}},
         pg::ColourLightCyan},
        {"relative after the load cell", results::RelativeAcceptedPage(true), "optRef",
         {"cmdDelRefCal", "cmdAdditionalRelCal", "cmdReviewSensors"},
         {{"cmdPrintPDDX_0", "shown"}, {"cmdPrintPDDX_2", "hidden"}, {"cmdNext", "hidden"}, {"cmdPrintPDDX_1", ""}},
         pg::ColourButtonFace},
        {"the ANOVA frame", results::AnovaAcceptedPage(false), "optRef", {"fraANOVA", "cmdAdditionalRelCal", "cmdReject"},
         {{"cmdNext", ""}, {"cmdPrintPDDX_0", ""}, {"cmdPrintPDDX_1", ""}, {"cmdPrintPDDX_2", ""}, {"cmdDelRefCal", ""}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const results::ControlSettings& controls = c.page.controls;
        EXPECT_EQ(colour(controls, c.option), pg::ColourGreen);
        for (const char* gone : c.hidden) EXPECT_EQ(visibility(controls, gone), "hidden") << gone;
        for (const auto& [name, shown] : c.next) EXPECT_EQ(visibility(controls, name), shown) << name;
        EXPECT_EQ(colour(controls, "cmdNext"), c.nextColour);
        // Only the two "after" cases show cmdPrintPDDX_0, and there it must be light cyan.
        if (visibility(controls, "cmdPrintPDDX_0") == "shown") {
            EXPECT_EQ(colour(controls, "cmdPrintPDDX_0"), pg::ColourLightCyan);
        }
    }
    // Whatever the flag, the ANOVA page recaptions cmdAcceptSensors to "&Close". Only the call
    // with before set to false writes output.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "before the output is written" : "after the output is written");
        const results::AcceptedPage anova = results::AnovaAcceptedPage(before);
        const results::ControlState* close = anova.controls.find("cmdAcceptSensors");
        ASSERT_TRUE(close && close->caption);
        EXPECT_EQ(*close->caption, "&Close");
        EXPECT_EQ(anova.writesOutput, !before) << "the output is written by the first click only";
    }
    // These two samples show the other acceptances writing output in either order.
    EXPECT_TRUE(results::LoadCellAcceptedPage(false).writesOutput);
    EXPECT_TRUE(results::RelativeAcceptedPage(true).writesOutput);
}

// Next names the procedure it starts; after both acceptances (procedure 10) it starts none.
TEST(AcceptedPage, NextNamesTheProcedureItStarts) {
    EXPECT_EQ(results::NextProcedureName(calibdata::ProcedureCode::SensorReference),
              std::optional<std::string>("FWD Deflection Sensor Calibration"));
    EXPECT_EQ(results::NextProcedureName(calibdata::ProcedureCode::LoadCell),
              std::optional<std::string>("FWD Load Cell Calibration"));
    // The results procedure and the codes 0 and 3 name no procedure, so Next offers nothing to
    // start.
    for (std::int32_t none : {calibdata::ProcedureCode::Results, 0, 3})
        EXPECT_EQ(results::NextProcedureName(none), std::nullopt) << none;
}

// The cells the acceptances mark: the load cell's final gain (row 2, after its trials)
// turns green; the relative grid's final-gain heading (after its trials) reads " Accepted ".
TEST(AcceptedPage, TheCellsEachAcceptanceMarks) {
    // The load cell mark sits in row 2 at column trials + 2 (2 → 4, 4 → 6) and only turns green.
    // The sensors mark is the row 0 heading at column trials + 1 (2 → 3, 3 → 4) and only changes
    // text.
    const struct {
        results::CellMark mark;
        const char* grid;
        int row, col;
        std::optional<std::string> text;
        std::optional<pg::Colour> colour;
    } cases[] = {
        {results::LoadCellAcceptedMark(2), "grdLoadCell", 2, 4, std::nullopt, pg::ColourGreen},
        {results::LoadCellAcceptedMark(4), "grdLoadCell", 2, 6, std::nullopt, pg::ColourGreen},
        {results::SensorsAcceptedMark(2), "grdRelCal", 0, 3, std::string(" Accepted "), std::nullopt},
        {results::SensorsAcceptedMark(3), "grdRelCal", 0, 4, std::string(" Accepted "), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " column " + std::to_string(c.col));
        EXPECT_EQ(c.mark.grid, c.grid);
        EXPECT_EQ(c.mark.row, c.row);
        EXPECT_EQ(c.mark.col, c.col);
        EXPECT_EQ(c.mark.text, c.text);
        EXPECT_EQ(c.mark.colour, c.colour);
    }
}

// "Accept Reference Cals": the reference calibration complete first; the relative trials at
// the center next.
TEST(AcceptedState, TheReferenceAcceptanceGoesOnToTheRelativeTrials) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->CurrentProcedure = calibdata::ProcedureCode::Results;
    s->CurrentProcStep = 103;
    // Accepting the reference calibration sets the flag but leaves the procedure and step alone.
    // The move to SensorReference with SensorRefAccepted comes from the separate
    // ReferenceAcceptedProcedure call, which must follow.
    results::AcceptReferenceState(*s);
    EXPECT_TRUE(s->SensorRefCalComplete);
    EXPECT_EQ(s->CurrentProcStep, 103) << "the step changes only once message 12 is answered";
    results::ReferenceAcceptedProcedure(*s);
    EXPECT_EQ(s->CurrentProcedure, calibdata::ProcedureCode::SensorReference);
    EXPECT_EQ(s->CurrentProcStep, calibdata::StepCode::SensorRefAccepted);
}

// The first acceptance moves on to the other calibration's procedure and step. The second goes to
// the results procedure and leaves the step as it was.
TEST(AcceptedState, ProcedureAfterEachAcceptance) {
    const struct {
        bool otherAccepted;
        bool loadCell;  // the load cell accepted, else the relative calibration
        std::int32_t procedure;
        std::int32_t step;
    } cases[] = {
        {false, true, calibdata::ProcedureCode::SensorReference, calibdata::StepCode::SensorRefStarted},
        {true, true, calibdata::ProcedureCode::Results, 77},
        {false, false, calibdata::ProcedureCode::LoadCell, calibdata::StepCode::LoadCellAsked},
        {true, false, calibdata::ProcedureCode::Results, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.loadCell ? "load cell" : "relative") + (c.otherAccepted ? " second" : " first"));
        auto s = std::make_unique<calibdata::CalibState>();
        // 77 is a marker value: cases that reach the results procedure must leave it untouched.
        s->CurrentProcStep = 77;  // kept where the step does not change
        s->NumberOfDeflectionSensors = 7;
        if (c.loadCell) {
            s->SensorRelCalComplete = c.otherAccepted;
            results::AcceptLoadCellState(*s, 1.0012345678, {2005, 3, 5, 14, 30, 0});
            EXPECT_TRUE(s->LoadCellCalComplete);
            // 1.0012345678 rounded to 8 decimal places gives 1.00123457.
            EXPECT_DOUBLE_EQ(s->LoadCell.NewGain, 1.00123457);
        } else {
            s->LoadCellCalComplete = c.otherAccepted;
            // Sensor i's gain is 1.0012345678 + 0.5 i, so sensor 6 holds 4.0012345678, which
            // rounds to 4.00123457.
            for (int i = 0; i < 7; ++i) s->SensorData(i).FinalGain = 1.0012345678 + 0.5 * i;
            results::AcceptSensorsState(*s, {2005, 3, 5, 14, 30, 0});
            // The procedure and step are checked only after both calls, so the relative branch
            // tests AcceptSensorsState and ReviewSensorsProcedure together.
            results::ReviewSensorsProcedure(*s);
            EXPECT_TRUE(s->SensorRelCalComplete);
            EXPECT_DOUBLE_EQ(s->SensorData(6).FinalGain, 4.00123457);
            // The center date is the time passed in, written as a two-digit day, three-letter
            // month and four-digit year joined by hyphens.
            EXPECT_EQ(s->NewSensorCalibrationCenterDate, "05-Mar-2005");
        }
        EXPECT_EQ(s->CurrentProcedure, c.procedure);
        EXPECT_EQ(s->CurrentProcStep, c.step);
    }
}

}  // namespace
