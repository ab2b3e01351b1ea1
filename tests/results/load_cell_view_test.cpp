// The load cell view: the grid, the message, the colours and whether every check passed,
// for the trial sets the checks turn on.
#include "results/Views.h"
#include "tests/support/PageColours.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using skmtest::Cyan;
using skmtest::Green;
using skmtest::Orange;

// One row of the view's table: the initial gain and the trial gains go into a new state, and the
// rest is what the view must give. The two colours default to 0, so the "None" row, which has no
// final column, need not give them.
struct LoadCellCase {
    const char* name;
    double initial;
    std::vector<double> gains;
    const char* message;
    bool passed;
    calibdata::pages::Colour option;
    const char* finalText;   // row 2, final column ("" without one)
    const char* changeText;  // row 4, final column
    calibdata::pages::Colour finalColour = 0, changeColour = 0;  // 0: not coloured
};

// The fixture adds nothing to the parameterised base; each row's own name becomes the test name
// through the lambda passed to INSTANTIATE_TEST_SUITE_P.
class LoadCellViewTest : public testing::TestWithParam<LoadCellCase> {};

// The view is checked both in what it returns and in what it writes back into the state
// (LoadCellMessage, LoadCellPassedAllCriteria), so a change that updates only one of the two fails
// here.
TEST_P(LoadCellViewTest, GridMessageColoursAndVerdict) {
    const LoadCellCase& c = GetParam();
    auto s = std::make_unique<calibdata::CalibState>();
    s->LoadCell.Serial = "LC-77";
    s->LoadCell.InitialGain = c.initial;
    // The trial count is narrowed to 16 bits for the field; rows hold at most three gains, so
    // nothing is lost.
    s->LoadCellRefTrials = static_cast<std::int16_t>(c.gains.size());
    for (std::size_t t = 0; t < c.gains.size(); ++t) s->LoadCell.Trial(static_cast<int>(t)).Gain = c.gains[t];

    // The option's current colour is passed as the plain window background, the colour of a
    // calibration not yet accepted.
    const results::LoadCellView v = results::RunLoadCellView(*s, calibdata::pages::ColourWindowBackground);
    const int n = static_cast<int>(c.gains.size());
    EXPECT_EQ(v.message, c.message);
    EXPECT_EQ(s->LoadCellMessage, c.message);
    EXPECT_EQ(v.passed, c.passed);
    EXPECT_EQ(s->LoadCellPassedAllCriteria, c.passed);
    EXPECT_EQ(v.optionColour, c.option);
    EXPECT_EQ(v.grid.rows(), 5);
    // Columns are serial, initial gain, one per trial, and one final column once there are two or
    // more trials: "TwoAgreeing" gives 2 + 2 + 1 = 5, and "None" gives 0 + 2 + 0 = 2.
    EXPECT_EQ(v.grid.columns(), n + 2 + (n >= 2 ? 1 : 0));
    EXPECT_EQ(v.grid.at(2, 0), "LC-77");
    if (n >= 2) {
        EXPECT_EQ(v.grid.at(0, n + 2), "    Final    ");
        EXPECT_EQ(v.grid.at(1, n + 2), "  Gain   ");
        // The final text is the trial gains' mean to four places, and the change is its percent
        // change over the initial gain: 1.001 and 1.003 give 1.0020, and (1.0020 - 1.0) / 1.0 =
        // 0.20%; 1.015 against 1.02 gives 0.49%.
        EXPECT_EQ(v.grid.at(2, n + 2), c.finalText);
        EXPECT_EQ(v.grid.at(4, n + 2), c.changeText);
        // at() throws when the map has no entry for the cell, so both final cells must carry a
        // colour, even a green one.
        EXPECT_EQ(v.grid.cellColours.at({2, n + 2}), c.finalColour);
        EXPECT_EQ(v.grid.cellColours.at({4, n + 2}), c.changeColour);
        // The control found is used without a null check, so every control named in these tests
        // must exist in the view.
        EXPECT_EQ(v.controls.find("cmdAcceptLC")->visible, true);
    } else {
        // With fewer than two trials, no cell is coloured at all and the accept button stays
        // hidden.
        EXPECT_TRUE(v.grid.cellColours.empty());
        EXPECT_EQ(v.controls.find("cmdAcceptLC")->visible, false);
    }
    // The main menu colour is set only for a passing view, and then it is cyan.
    EXPECT_EQ(v.mainMenuColour.has_value(), c.passed);
    if (c.passed) {
        EXPECT_EQ(*v.mainMenuColour, Cyan);
    }
}

// A failed repeatability ends with "     Perform an additional Load Cell Trial or Delete any
// erroneous trials.\r\n".
const LoadCellCase kLoadCellCases[] = {
    LoadCellCase{"None", 1.0, {}, "Need a minimum of 2 load cell trials.", false, Orange, "", ""},
    LoadCellCase{"TwoAgreeing", 1.0, {1.001, 1.003}, "All data checks passed", true, Cyan, "1.0020", "0.20%",
                 Green, Green},
    LoadCellCase{"TwoDifferingBy0004", 1.0, {1.000, 1.004},
                 "Gain difference between Trial 1 and 2 is greater than 0.003.\r\n"
                 "     Perform an additional Load Cell Trial or Delete any erroneous trials.\r\n",
                 false, Orange, "1.0020", "0.20%", Green, Green},
    // Gains 1.0, 1.004, 1.008: a sample standard deviation of 0.004.
    LoadCellCase{"ThreeWithDeviation0004", 1.0, {1.000, 1.004, 1.008},
                 "Standard Deviation > 0.003 (= 0.0040).\r\n"
                 "     Perform an additional Load Cell Trial or Delete any erroneous trials.\r\n",
                 false, Orange, "1.0040", "0.40%", Green, Green},
    LoadCellCase{"FinalGainExactly102", 1.015, {1.02, 1.02}, "All data checks passed", true, Cyan, "1.0200",
                 "0.49%", Green, Green},
    LoadCellCase{"FinalGainAbove102", 1.02, {1.025, 1.025}, "     Final Gain larger than 1.02\r\n", false, Orange,
                 "1.0250", "0.49%", Orange, Green},
    LoadCellCase{"FinalGainBelow098", 0.975, {0.975, 0.975}, "     Final Gain smaller than 0.98\r\n", false,
                 Orange, "0.9750", "0.00%", Orange, Green},
    // (0.99788 - 0.988) / 0.988 is 0.01 exactly in binary too (1.01 against 1.0 is not).
    LoadCellCase{"ChangeExactlyOnePercent", 0.988, {0.99788, 0.99788}, "All data checks passed", true, Cyan,
                 "0.9979", "1.00%", Green, Green},
    // A change that rounds to zero shows without a sign.
    LoadCellCase{"ChangeBelowItsDigits", 1.0, {0.99996, 0.99996}, "All data checks passed", true, Cyan, "1.0000",
                 "0.00%", Green, Green},
    LoadCellCase{"ChangeAboveOnePercent", 1.0, {1.012, 1.012}, "     Percent change is greater than 1.0%\r\n", false,
                 Orange, "1.0120", "1.20%", Green, Orange},
    LoadCellCase{"InitialGainZero", 0.0, {1.0, 1.0},
                 "     Initial Gain is 0; the change cannot be computed\r\n", false, Orange, "1.0000", "", Green,
                 Orange},
};

// Test names come from each row's name field, so every name in the table must be unique and must
// be a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Cases, LoadCellViewTest, testing::ValuesIn(kLoadCellCases),
                         [](const testing::TestParamInfo<LoadCellCase>& info) { return std::string(info.param.name); });

// One state is carried through every step in turn, and each step adds to what the step before left
// (trial count, gains, completion flags), so the steps cannot be reordered.
TEST(LoadCellView, ButtonsByTrialCountAndAcceptance) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->LoadCell.InitialGain = 1.0;
    results::LoadCellView none = results::RunLoadCellView(*s, calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(*none.controls.find("cmdLCTrial")->caption, "&Perform First Load Cell Trial");
    EXPECT_EQ(none.controls.find("cmdDelLCTrials")->visible, false);
    EXPECT_EQ(none.grid.at(4, 0), "");

    // With a single trial there is already a change row: the trial column at index 2 shows (1.001
    // - 1.0) / 1.0 = 0.10%.
    s->LoadCellRefTrials = 1;
    s->LoadCell.Trial(0).Gain = 1.001;
    results::LoadCellView one = results::RunLoadCellView(*s, calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(*one.controls.find("cmdLCTrial")->caption, "&Perform Load Cell Trial 2");
    EXPECT_EQ(one.controls.find("cmdDelLCTrials")->visible, true);
    EXPECT_EQ(one.grid.at(4, 0), "Change");
    EXPECT_EQ(one.grid.at(4, 2), "0.10%");

    // The failed repeatability points at another trial.
    s->LoadCellRefTrials = 2;
    // Trials 1.001 and 1.005 differ by 0.004, which is over the 0.003 allowed, so repeatability
    // fails. The trial button takes focus and the accept button keeps the plain button face.
    s->LoadCell.Trial(1).Gain = 1.0050;
    results::LoadCellView bad = results::RunLoadCellView(*s, calibdata::pages::ColourWindowBackground);
    EXPECT_TRUE(bad.controls.find("cmdLCTrial")->focus);
    EXPECT_EQ(*bad.controls.find("cmdAcceptLC")->colour, calibdata::pages::ColourButtonFace);

    // Accepted: green whatever the checks, the completion line first, buttons gone.
    s->LoadCell.Trial(1).Gain = 1.002;
    s->LoadCellCalComplete = true;
    results::LoadCellView done = results::RunLoadCellView(*s, calibdata::pages::ColourGreen);
    EXPECT_EQ(done.optionColour, Green);
    EXPECT_EQ(done.message, "Load Cell Calibration Complete!\r\nAll data checks passed");
    for (const char* hidden : {"cmdAcceptLC", "cmdLCTrial", "cmdDelLCTrials"})
        EXPECT_EQ(done.controls.find(hidden)->visible, false) << hidden;
    EXPECT_EQ(done.controls.find("cmdPrintPDDX_2")->visible, true);
    // Both calibrations complete: the first print button appears in cyan and the second is hidden.
    s->SensorRelCalComplete = true;
    results::LoadCellView both = results::RunLoadCellView(*s, calibdata::pages::ColourGreen);
    EXPECT_EQ(both.controls.find("cmdPrintPDDX_0")->visible, true);
    EXPECT_EQ(*both.controls.find("cmdPrintPDDX_0")->colour, Cyan);
    EXPECT_EQ(both.controls.find("cmdPrintPDDX_1")->visible, false);

    // Four trials: no further trial is offered.
    s->LoadCellCalComplete = false;
    s->LoadCellRefTrials = 4;
    for (int t = 0; t < 4; ++t) s->LoadCell.Trial(t).Gain = 1.001;
    EXPECT_EQ(
        results::RunLoadCellView(*s, calibdata::pages::ColourWindowBackground).controls.find("cmdLCTrial")->visible,
        false);
}

// The headings are padded with spaces as the view shows them. One trial gives three columns, with
// no final column, which agrees with the column count checked in the parameterised test.
TEST(LoadCellView, HeadingsOfTheGrid) {
    const results::GridView g = results::FormatLoadCellGrid(2);
    const std::vector<std::string> head{"   Serial   ", "   Initial   ", "    Trial 1    ", "    Trial 2    ",
                                        "    Final    "};
    const std::vector<std::string> sub{"Number", "Gain", "Ref. Gain", "Ref. Gain", "  Gain   "};
    EXPECT_EQ(g.cells.at(0), head);
    EXPECT_EQ(g.cells.at(1), sub);
    EXPECT_EQ(results::FormatLoadCellGrid(1).columns(), 3);
}

}  // namespace
