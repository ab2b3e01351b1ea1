// The main menu's choices of procedure and step, and the texts and colours of its status
// panel and labels.
#include "calibdata/CalibState.h"
#include "shell/MainMenuLogic.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

using namespace shell;

namespace {

// These short names for the three status colours keep the case rows readable.
constexpr calibdata::pages::Colour Orange = calibdata::pages::ColourLightOrange;
constexpr calibdata::pages::Colour Cyan = calibdata::pages::ColourLightCyan;
constexpr calibdata::pages::Colour Green = calibdata::pages::ColourGreen;

// The result is always procedure 3. Step 32 is kept, and every other step, including 31, 33 and
// 52, gives 31.
TEST(MainMenuChoice, FlipKeepsStep32AndOtherwiseStarts31) {
    struct Case { std::int32_t step; std::int32_t expected; };
    for (const Case c : {Case{0, 31}, Case{31, 31}, Case{32, 32}, Case{33, 31}, Case{52, 31}}) {
        EXPECT_EQ(FlipCalibrationChoice(c.step), (StepChoice{3, c.expected})) << c.step;
    }
}

// The first argument is whether the load-cell calibration is accepted. If it is not, the choice is
// procedure 5 at step 51, except that step 52 is kept. Once it is accepted, there is no choice.
TEST(MainMenuChoice, LoadCellKeepsStep52AndDoesNothingOnceAccepted) {
    EXPECT_EQ(LoadCellChoice(false, 0), (StepChoice{5, 51}));
    EXPECT_EQ(LoadCellChoice(false, 52), (StepChoice{5, 52}));
    EXPECT_EQ(LoadCellChoice(false, 53), (StepChoice{5, 51}));
    EXPECT_FALSE(LoadCellChoice(true, 52).has_value());
}

// Each row gives the inputs to `SensorCalibrationChoice`. It also gives either `none`, meaning no
// choice at all, or the expected procedure and step and whether the prerequisites are reset.
struct SensorCase {
    const char* name;
    bool relComplete;
    bool refComplete;
    std::int16_t refTrials;
    std::int32_t procedure, step;  // before
    bool none;                     // nothing happens
    std::int32_t wantProcedure, wantStep;
    bool wantReset;
};

using SensorChoiceTest = skmtest::Rows;

TEST_P(SensorChoiceTest, ChoosesStep) {
    const SensorCase& c = skmtest::caseOf<SensorCase>();
    const auto r = SensorCalibrationChoice(c.relComplete, c.refComplete, c.refTrials, c.procedure, c.step);
    // For a `none` row only the absence of a choice is checked; its wanted fields are zeros and
    // are not read.
    if (c.none) {
        EXPECT_FALSE(r.has_value());
        return;
    }
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->choice, (StepChoice{c.wantProcedure, c.wantStep}));
    EXPECT_EQ(r->resetPrerequisites, c.wantReset);
}

// As the rows trace the rules: an accepted relative calibration gives nothing. Inside procedure 4,
// 2 trials not accepted go to review at step 42. Other counts, including 0 and negative counts,
// restart at step 41, even with the reference accepted, as in NoTrialsInProcedure. An accepted
// reference with 2 or 4 trials goes to step 44. From any other procedure, a reference not accepted
// starts at step 40 with the prerequisites reset, whatever the count.
const SensorCase kSensorChoiceTestCases[] = {
        SensorCase{"RelativeAccepted", true, true, 4, 4, 44, true, 0, 0, false},
        SensorCase{"ThreeTrialsInProcedure", false, false, 3, 4, 42, false, 4, 41, false},
        SensorCase{"OneTrialInProcedure", false, false, 1, 4, 43, false, 4, 41, false},
        SensorCase{"NoTrialsInProcedure", false, true, 0, 4, 42, false, 4, 41, false},
        SensorCase{"NegativeTrials", false, false, -1, 4, 42, false, 4, 41, false},
        SensorCase{"TwoTrialsAwaitReview", false, false, 2, 4, 41, false, 4, 42, false},
        SensorCase{"TwoTrialsAcceptedFromElsewhere", false, true, 2, 5, 53, false, 4, 44, false},
        SensorCase{"FourTrialsAccepted", false, true, 4, 4, 42, false, 4, 44, false},
        SensorCase{"TwoTrialsFromElsewhere", false, false, 2, 5, 52, false, 4, 40, true},
        SensorCase{"ThreeTrialsFromElsewhere", false, false, 3, 0, 0, false, 4, 40, true},
        SensorCase{"NoTrialsFromSetup", false, false, 0, 1, 10, false, 4, 40, true}};

INSTANTIATE_TEST_SUITE_P(Table, SensorChoiceTest, skmtest::rowsOf(kSensorChoiceTestCases),
                         skmtest::caseName<SensorCase>);

// Zero gives "No" with the plural text, 1 gives the singular, and larger counts the plural. A
// negative count returns the first argument unchanged.
TEST(MainMenuStatus, TrialCountsSingularPluralAndNegative) {
    struct Case { std::int16_t n; const char* want; };
    for (const Case c : {Case{0, "No Trials Done"}, Case{1, "1 Trial Done"}, Case{2, "2 Trials Done"},
                         Case{12, "12 Trials Done"}, Case{-1, "kept"}}) {
        EXPECT_EQ(TrialCountText("kept", c.n, " Trial Done", " Trials Done"), c.want) << c.n;
    }
}

// `button` is empty when the status gives the load-cell button no colour of its own.
struct LoadCase {
    const char* name;
    std::int16_t trials;
    bool passed, complete;
    const char* text;
    calibdata::pages::Colour back;
    std::optional<calibdata::pages::Colour> button;
};

using LoadCellStatusTest = skmtest::Rows;

// "before" stands for the box's current text, so the negative row shows that it is kept.
TEST_P(LoadCellStatusTest, TextAndColours) {
    const LoadCase& c = skmtest::caseOf<LoadCase>();
    const StatusLook look = LoadCellStatus("before", c.trials, c.passed, c.complete);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.back, c.back);
    EXPECT_EQ(look.button, c.button);
}

// Lines are joined with "\r\n". Passing the criteria gives cyan on the box and the button.
// Acceptance gives green on both, whether or not the criteria passed. Otherwise the box is orange
// and the button gets no colour.
const LoadCase kLoadCellStatusTestCases[] = {LoadCase{"None", 0, false, false, "No Trials Done", Orange, std::nullopt},
                    LoadCase{"One", 1, false, false, "1 Trial Done", Orange, std::nullopt},
                    LoadCase{"Two", 2, false, false, "2 Trials Done", Orange, std::nullopt},
                    LoadCase{"Passed", 3, true, false, "3 Trials Done\r\nPassed All Criteria", Cyan, Cyan},
                    LoadCase{"PassedAndAccepted", 4, true, true,
                             "4 Trials Done\r\nPassed All Criteria\r\nCalibration Accepted", Green, Green},
                    LoadCase{"AcceptedOnly", 2, false, true, "2 Trials Done\r\nCalibration Accepted", Green, Green},
                    LoadCase{"NegativeKeepsText", -2, false, false, "before", Orange, std::nullopt}};

INSTANTIATE_TEST_SUITE_P(Table, LoadCellStatusTest, skmtest::rowsOf(kLoadCellStatusTestCases),
                         skmtest::caseName<LoadCase>);

struct SensorStatusCase {
    const char* name;
    SensorStatusInput in;
    const char* text;
    calibdata::pages::Colour back;
    calibdata::pages::Colour button;
    // `refOption` is the colour for the results page's reference option. It is empty unless the
    // whole sensor calibration is accepted.
    std::optional<calibdata::pages::Colour> refOption;
};

using SensorStatusTest = skmtest::Rows;

TEST_P(SensorStatusTest, TextAndColours) {
    const SensorStatusCase& c = skmtest::caseOf<SensorStatusCase>();
    const StatusLook look = SensorStatus("before", c.in);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.back, c.back);
    EXPECT_EQ(look.button, c.button);
    EXPECT_EQ(look.refOption, c.refOption);
}

// Text grows one line per stage reached. The box stays orange until the relative calibrations are
// good (cyan) and turns green once all is accepted, and the button matches the box in every row. A
// negative count, as in the last row, leaves the text at "before".
const SensorStatusCase kSensorStatusTestCases[] = {
        SensorStatusCase{"None", {0, false, false, 0, false, false}, "No Trials Done", Orange, Orange, std::nullopt},
        SensorStatusCase{"OneRef", {1, false, false, 0, false, false}, "1 Ref. Trial Done", Orange, Orange, std::nullopt},
        SensorStatusCase{"TwoRefGood", {2, true, false, 0, false, false}, "2 Ref. Trials Done\r\nRef. Cals Good",
                         Orange, Orange, std::nullopt},
        SensorStatusCase{"RefAcceptedOneRel", {2, true, true, 1, false, false},
                         "2 Ref. Trials Done\r\nRef. Cals Good\r\nRef. Cal Accepted\r\n1 Rel. Trial Done", Orange,
                         Orange, std::nullopt},
        SensorStatusCase{"RelGood", {2, true, true, 2, true, false},
                         "2 Ref. Trials Done\r\nRef. Cals Good\r\nRef. Cal Accepted\r\n2 Rel. Trials Done\r\nRel. Cals Good",
                         Cyan, Cyan, std::nullopt},
        SensorStatusCase{"AllAccepted", {4, true, true, 2, true, true},
                         "4 Ref. Trials Done\r\nRef. Cals Good\r\nRef. Cal Accepted\r\n2 Rel. Trials Done\r\n"
                         "Rel. Cals Good\r\nCalibration Accepted",
                         Green, Green, Green},
        SensorStatusCase{"NegativeRelAddsNothing", {-1, false, false, -3, false, false}, "before", Orange, Orange,
                         std::nullopt}};

INSTANTIATE_TEST_SUITE_P(Table, SensorStatusTest, skmtest::rowsOf(kSensorStatusTestCases),
                         skmtest::caseName<SensorStatusCase>);

// A finished certificate is green on the box and the button. Otherwise the box is orange and the
// button gets no colour; neither case sets the reference option.
TEST(MainMenuStatus, Certificate) {
    EXPECT_EQ(CertificateStatus(true), (StatusLook{"Certification Complete", Green, Green, std::nullopt}));
    EXPECT_EQ(CertificateStatus(false),
              (StatusLook{"Still need to produce Final Certificate", Orange, std::nullopt, std::nullopt}));
}

TEST(MainMenuLabels, BoardOwnerAndName) {
    struct Case {
        const char* name;
        bool review, field;
        const char* owner;
        const char* fwd;
        const char* boardText;
        calibdata::pages::Colour boardBack, ownerBack;
        bool boardVisible, ownerVisible, fwdVisible;
    };
    // Normal mode shows the board name on the window background. Review mode shows "Review Mode"
    // on red with light orange owner and FWD labels, and its blank FWD name is hidden.
    // Field-relative mode hides the board and owner labels.
    const Case cases[] = {
        {"Board", false, false, "State DOT", "FWD 12", "DAQ Board: KUSB-3116", calibdata::pages::ColourWindowBackground,
         calibdata::pages::ColourWindowBackground, true, true, true},
        {"Review", true, false, "State DOT", "", "Review Mode", calibdata::pages::ColourRed, Orange, true, true, false},
        {"FieldRelative", false, true, "", "FWD 12", "DAQ Board: KUSB-3116", calibdata::pages::ColourWindowBackground,
         calibdata::pages::ColourWindowBackground, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner and FWD texts get their prefixes in every case, even when hidden or blank: an
        // empty owner still gives "FWD Owner: ".
        const MainMenuLabels l = MainMenuLabelLooks("KUSB-3116", c.review, c.field, c.owner, c.fwd);
        EXPECT_EQ(l.board.text, c.boardText);
        EXPECT_EQ(l.board.backColor, c.boardBack);
        EXPECT_EQ(l.owner.backColor, c.ownerBack);
        EXPECT_EQ(l.fwdName.backColor, c.ownerBack);
        EXPECT_EQ(l.owner.text, std::string("FWD Owner: ") + c.owner);
        EXPECT_EQ(l.fwdName.text, std::string("FWD Name: ") + c.fwd);
        EXPECT_EQ(l.board.visible, c.boardVisible);
        EXPECT_EQ(l.owner.visible, c.ownerVisible);
        EXPECT_EQ(l.fwdName.visible, c.fwdVisible);
    }
}

}  // namespace
