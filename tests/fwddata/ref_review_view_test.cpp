// The two views of the reference review page without widgets: headings from the column
// format texts, the cells and their colours, and the summary's status by trial count.
#include "calibdata/CalibState.h"
#include "fwddata/RefReviewView.h"
#include "tests/support/RefTrials.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace fwddata;

namespace {

using Row = std::vector<std::string>;

// This helper keeps only each cell's text, so whole rows can be compared as strings.
Row texts(const std::vector<ReviewCell>& cells) {
    Row r;
    for (const ReviewCell& c : cells) r.push_back(c.text);
    return r;
}

// The statistics are worked out once per setGains call, so each view built afterwards reads
// up-to-date numbers.
class RefReviewViewTest : public testing::Test {
protected:
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    RefSensorStats stats;

    // gains[s][t]; initial gains 1, serials "A1", "A2", ...; each fit's adjustment factor is
    // its gain, with a standard error well within the limit.
    void setGains(const std::vector<std::vector<double>>& gains) {
        skmtest::SetRefTrialGains(*state, gains, "A");
        for (std::size_t s = 0; s < gains.size(); ++s)
            for (std::size_t t = 0; t < gains[s].size(); ++t) {
                state->SensorData(s).RefTrial(t).AdjFactor = gains[s][t];
                state->SensorData(s).RefTrial(t).StdErr = 0.001;
            }
        // The sensor statistics are computed first, then every trial's statistics. Both views read
        // from these results.
        CalcRefStats(*state, stats);
        for (int t = 0; t < state->RefTrials; ++t) RefCalcStats(*state, t);
    }
};

TEST(RefReviewHeadings, TheFormatTextsBecomeTheFirstHeadingRow) {
    // The trial view's first heading row carries the trial's name over each of its three columns.
    // The summary instead names each trial once, followed by Interim and Trial Pair.
    EXPECT_EQ(HeadingsFromFormat(RefTrialGridFormat(3)),
              (Row{"  Serial   ", "      Serial       ", " Initial  ", "    Trial 3    ", "    Trial 3    ",
                   "    Trial 3    "}));
    EXPECT_EQ(HeadingsFromFormat(RefSummaryGridFormat(2)),
              (Row{"  Serial   ", "      Serial       ", " Initial  ", "    Trial 1    ", "    Trial 2    ",
                   " Interim ", "   Trial Pair   "}));
    // Four trials add the mean and standard deviation columns, giving 9 headings that end with "
    // Standard ".
    EXPECT_EQ(HeadingsFromFormat(RefSummaryGridFormat(4)).size(), 9u);
    EXPECT_EQ(HeadingsFromFormat(RefSummaryGridFormat(4)).back(), " Standard ");
}

TEST_F(RefReviewViewTest, TrialViewRowsColoursAndChange) {
    setGains({{1.0}, {1.0}});
    // The record is cleared so that only the values set below make up sensor 1's trial.
    state->SensorData(0).RefTrial(0) = {};
    calibdata::TrialRec& a = state->SensorData(0).RefTrial(0);
    a.StdErr = 0.002049;  // exactly the limit: cyan
    a.AdjFactor = 1.0123;
    // The adjustment factor shows four decimals and the reference gain three, so 1.0246 becomes
    // "1.025".
    a.Gain = 1.0246;
    calibdata::TrialRec& b = state->SensorData(1).RefTrial(0);
    b.StdErr = 0.00205;
    b.AdjFactor = 1.0;
    b.Gain = 1.0;
    // The reference gains 1.0246 and 1.0 average to 1.0123, which is the 1.23% change in the last
    // row.
    RefCalcStats(*state, 0);
    const ReviewGrid g = RefTrialGrid(*state, 1);
    EXPECT_EQ(g.subHeadings, (Row{"No.", "Number", "Gain", "Std. Error", "Adj. Factor", "Ref. Gain"}));
    ASSERT_EQ(g.rows.size(), 4u);
    EXPECT_EQ(texts(g.rows[0]), (Row{"1", "A1", "1.000", "0.0020", "1.0123", "1.025"}));
    EXPECT_EQ(g.rows[0][3].back, calibdata::pages::ColourLightCyan);
    EXPECT_EQ(g.rows[1][3].back, calibdata::pages::ColourLightOrange);
    EXPECT_EQ(g.rows[0][4].back, calibdata::pages::ColourWindowBackground);
    // A blank row of six empty cells separates the sensors from the Avg.Change row.
    EXPECT_EQ(texts(g.rows[2]), Row(6));
    EXPECT_EQ(texts(g.rows[3]), (Row{"", "Avg.Change", "", "", "", "1.23%"}));
}

TEST_F(RefReviewViewTest, SummaryByTrialCountAndPairTest) {
    struct Case {
        std::vector<std::vector<double>> gains;
        const char* notes;
        calibdata::pages::Colour notesBack;
        const char* accept;
        const char* reject;
        bool rejectVisible;
    };
    // The cases cover, in order, a passed pair, a failed pair at 0.006, and four trials whose pair
    // differences cancel so Reject is kept. The last is four trials with +0.008 twice, where
    // Reject becomes a visible Results.
    const Case cases[] = {
        {{{1.000, 1.005}, {1.0, 1.0}}, RefReviewText::Passed, ColourLightGreen, "&Accept", "&Reject", false},
        {{{1.0, 1.0}, {1.000, 1.006}},
         RefReviewText::PairFailed,
         calibdata::pages::ColourLightOrange,
         "&Next",
         "&Results",
         true},
        {{{1.000, 1.008, 1.008, 1.000}},
         RefReviewText::FourTrials,
         calibdata::pages::ColourWindowBackground,
         "&Accept",
         "&Reject",
         false},
        {{{1.000, 1.008, 1.000, 1.008}},
         RefReviewText::FourTrials,
         calibdata::pages::ColourWindowBackground,
         "&Accept",
         "&Results",
         true},
    };
    for (const Case& c : cases) {
        setGains(c.gains);
        const ReviewSummary v = RefSummaryView(*state, stats, state->RefTrials);
        SCOPED_TRACE(c.notes);
        EXPECT_EQ(v.notes, c.notes);
        EXPECT_EQ(v.notesBack, c.notesBack);
        EXPECT_EQ(v.acceptCaption, c.accept);
        EXPECT_EQ(v.rejectCaption, c.reject);
        EXPECT_EQ(v.rejectVisible, c.rejectVisible);
        EXPECT_TRUE(v.frameVisible);
    }
}

TEST_F(RefReviewViewTest, TwoTrialSummaryCells) {
    setGains({{1.000, 1.006}, {1.010, 1.012}});
    const ReviewSummary v = RefSummaryView(*state, stats, 2);
    EXPECT_EQ(v.grid.subHeadings, (Row{"No.", "Number", "Gain", "Ref. Gain", "Ref. Gain", "  Gain   ", "Difference"}));
    ASSERT_EQ(v.grid.rows.size(), 4u);
    // Sensor 1 has an interim gain of 1.003 and a difference of 0.006, shown in orange. Sensor 2
    // differs by 0.002, shown in green.
    EXPECT_EQ(texts(v.grid.rows[0]), (Row{"1", "A1", "1.000", "1.000", "1.006", "1.003", "0.0060"}));
    EXPECT_EQ(v.grid.rows[0][6].back, calibdata::pages::ColourLightOrange);
    EXPECT_EQ(texts(v.grid.rows[1]), (Row{"2", "A2", "1.000", "1.010", "1.012", "1.011", "0.0020"}));
    EXPECT_EQ(v.grid.rows[1][6].back, ColourLightGreen);
    EXPECT_EQ(v.grid.rows[1][3].back, calibdata::pages::ColourWindowBackground);
    // Trial 1's gains average 1.005, a 0.50% change, and trial 2's average 1.009, a 0.90% change.
    EXPECT_EQ(texts(v.grid.rows[3]), (Row{"", "Avg.Change", "", "0.50%", "0.90%", "", ""}));
}

// A pair difference or a trial's change that rounds to zero shows without a sign, whichever
// way the two trials lie.
TEST_F(RefReviewViewTest, ADifferenceThatRoundsToZeroShowsWithoutASign) {
    // The pair differences are -0.00003, +0.00003 and 0. Each trial's mean is about 0.9999967, a
    // change of about -0.0003%. All of these must show without a minus sign.
    setGains({{1.00003, 1.0}, {1.0, 1.00003}, {0.99996, 0.99996}});
    const ReviewSummary v = RefSummaryView(*state, stats, 2);
    // The rows are 3 sensors, then a blank row and the Avg.Change row.
    ASSERT_EQ(v.grid.rows.size(), 5u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(v.grid.rows[s][6].text, "0.0000") << "sensor " << s + 1;
    EXPECT_EQ(texts(v.grid.rows[4]), (Row{"", "Avg.Change", "", "0.00%", "0.00%", "", ""}));
    // The trial view's change for trial 2 follows the same rule.
    EXPECT_EQ(texts(RefTrialGrid(*state, 2).rows[4]), (Row{"", "Avg.Change", "", "", "", "0.00%"}));
}

TEST_F(RefReviewViewTest, FourTrialsShowTheStandardDeviationInColumnEight) {
    // Pair differences +0.008 and -0.008 cancel; the deviation of the four gains stays.
    setGains({{1.000, 1.008, 1.008, 1.000}, {1.0, 1.0, 1.0, 1.0}});
    const ReviewSummary v = RefSummaryView(*state, stats, 4);
    EXPECT_EQ(v.grid.subHeadings[8], "Deviation");
    EXPECT_EQ(v.grid.rows[0][7].text, "1.004");  // column 7: the mean gain
    EXPECT_EQ(v.grid.rows[0][8].text, "0.0046");      // column 8: the standard deviation
    EXPECT_EQ(v.grid.rows[0][8].back, calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(v.grid.rows[1][8].text, "0.0000");  // equal gains: exactly 0
    // Gains alternating 1.000 and 1.020 give a deviation of about 0.0115. That turns the cell
    // light yellow, where 0.0046 left it in the window colour.
    setGains({{1.000, 1.020, 1.000, 1.020}});
    EXPECT_EQ(RefSummaryView(*state, stats, 4).grid.rows[0][8].back, calibdata::pages::ColourLightYellow);
}

}  // namespace
