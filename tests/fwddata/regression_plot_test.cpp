// One plot of a trial without widgets: which record it shows, its grid lines and ticks,
// the fitted line and the points, the viewed record, the R² of the plotted fit, and where
// a failure ends it.
#include "calibdata/CalibState.h"
#include "fwddata/RegressionPlot.h"

#include <gtest/gtest.h>

#include <memory>

using namespace fwddata;

namespace {

// A sensor reference state with three sensors, two load levels of two drops each (four drops), and
// two trials, so each plot reads the second trial's record.
class RegressionPlotTest : public testing::Test {
protected:
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();

    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.EnglishUnits = true;
        s.NumberOfDeflectionSensors = 3;
        s.NumberLoadLevels = 2;
        s.NumberDropsPerLoadLevel = 2;
        s.RefTrials = 2;
        const double peaks[] = {4, 8, 12, 16};
        for (int i = 0; i < 4; ++i) {
            s.RefPeaks(i) = peaks[i];
            // Sensor 2's trial 2 readings are the peaks divided by 1.25, giving x = 3.2, 6.4, 9.6
            // and 12.8 against y = 4, 8, 12 and 16.
            s.SensorData(1).RefTrial(1).DropData(i) = peaks[i] / 1.25;  // sensor 2, trial 2
            s.LoadCell.Trial(0).DropData(i) = peaks[i] * 1000;
        }
        // Raising the last reading to 18 makes it the largest value, so both axes become 20
        // although the largest peak is 16.
        s.SensorData(1).RefTrial(1).DropData(3) = 18;  // the largest value: an axis of 20
    }
};

TEST_F(RegressionPlotTest, SensorPlotOfTheLastTrial) {
    // Plots sensor 2 with the adjustment factor text "1.2500" from the FWD data page.
    const RegressionPlotDrawing d = DrawRegressionPlot(*state, 2, "1.2500");
    EXPECT_FALSE(d.loadCell);
    EXPECT_EQ(d.frameCaption, "Reference Deflection Trial 2");
    EXPECT_EQ(d.horzTitle, "FWD Deflection Sensor");
    EXPECT_EQ(d.vertTitle, "Reference Accelerometer Deflection");
    EXPECT_EQ(d.units, "mils");
    EXPECT_EQ(d.horzMax, 20);
    EXPECT_EQ(d.vertMax, 20);
    EXPECT_EQ(d.verticalLines, (std::vector<double>{0, 4, 8, 12, 16, 20}));
    EXPECT_EQ(d.horizontalLines, (std::vector<double>{0, 4, 8, 12, 16, 20}));
    EXPECT_DOUBLE_EQ(d.radius, 0.2);
    ASSERT_TRUE(d.fittedEnd);
    EXPECT_DOUBLE_EQ(d.fittedEnd->x, 16);  // 1.25 ends on the top edge at 0.8 of the range
    EXPECT_DOUBLE_EQ(d.fittedEnd->y, 20);
    ASSERT_EQ(d.points.size(), 4u);
    // A point's x is the sensor reading and its y is the reference peak: 4 / 1.25 = 3.2.
    EXPECT_DOUBLE_EQ(d.points[0].x, 3.2);
    EXPECT_DOUBLE_EQ(d.points[0].y, 4);
    EXPECT_DOUBLE_EQ(d.points[3].x, 18);
    EXPECT_TRUE(d.complete);
}

TEST_F(RegressionPlotTest, LoadCellPlotByUnits) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->LoadCellRefTrials = 1;
    for (bool english : {true, false}) {
        SCOPED_TRACE(english ? "English units" : "metric units");
        state->EnglishUnits = english;
        // The load cell plot ignores the sensor number and reads load cell trial 1; its axes are
        // fixed by the units, at 24,000 pounds or 120 kN.
        const RegressionPlotDrawing d = DrawRegressionPlot(*state, 0, "0.8");
        EXPECT_EQ(d.frameCaption, "Load Cell Trial 1");
        EXPECT_EQ(d.horzTitle, "FWD Load Cell");
        EXPECT_EQ(d.vertTitle, "Reference Load Cell");
        EXPECT_EQ(d.units, english ? "pounds" : "kN");
        const double max = english ? 24000 : 120;
        ASSERT_EQ(d.verticalLines.size(), 13u);
        EXPECT_EQ(d.verticalLines.back(), max);
        ASSERT_EQ(d.horizontalLines.size(), 13u);
        EXPECT_EQ(d.horizontalLines.back(), max);
        ASSERT_TRUE(d.fittedEnd);
        EXPECT_DOUBLE_EQ(d.fittedEnd->x, max);  // 0.8 ends on the right edge
        EXPECT_DOUBLE_EQ(d.fittedEnd->y, 0.8 * max);
    }
}

TEST_F(RegressionPlotTest, AnAdjustmentFactorThatIsNoNumberEndsAfterTheDiagonal) {
    for (const char* text : {"", "abc", "n/a"}) {
        // Empty, alphabetic and slashed texts all keep the grid but draw no fitted line and no
        // points.
        const RegressionPlotDrawing d = DrawRegressionPlot(*state, 2, text);
        EXPECT_FALSE(d.complete) << text;
        EXPECT_FALSE(d.fittedEnd) << text;
        EXPECT_TRUE(d.points.empty()) << text;
        EXPECT_EQ(d.verticalLines.size(), 6u) << text;  // the grid is there
    }
}

TEST_F(RegressionPlotTest, NothingIsReadOutsideTheRecords) {
    // Sensor numbers outside 1 to 3 give an empty drawing and an R² of 0.
    for (int sensor : {0, -1, 4, 13, 27}) {
        EXPECT_FALSE(PlottableSensor(*state, sensor)) << sensor;
        const RegressionPlotDrawing d = DrawRegressionPlot(*state, sensor, "1");
        EXPECT_TRUE(d.verticalLines.empty()) << sensor;
        EXPECT_EQ(PlottedR2(*state, false, sensor), 0) << sensor;
    }
    // Neither zero trials nor a count beyond the stored records names a trial to plot, and the
    // same holds for a load cell procedure with no trials.
    state->RefTrials = 0;
    EXPECT_FALSE(PlottedTrial(*state));
    state->RefTrials = 5;
    EXPECT_FALSE(PlottedTrial(*state));
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->LoadCellRefTrials = 0;
    EXPECT_FALSE(PlottedTrial(*state));
    EXPECT_TRUE(DrawRegressionPlot(*state, 1, "1").verticalLines.empty());
}

TEST_F(RegressionPlotTest, ViewedRecordAndKuabNumbers) {
    for (int k = 0; k < 3; ++k) state->PlotViewed(k) = false;
    // Returns true while some plot stays unviewed: after sensors 1 and 3, sensor 2 is still
    // unseen, and marking it returns false.
    EXPECT_TRUE(MarkPlotViewed(*state, 1));
    EXPECT_TRUE(MarkPlotViewed(*state, 3));
    EXPECT_FALSE(MarkPlotViewed(*state, 2));
    EXPECT_TRUE(state->PlotViewed(1));
    EXPECT_EQ(ShownSensorNumber(*state, 1), 1);
    // KUAB sensors are shown one lower than their index.
    state->Manufacturer = calibdata::ManufacturerCode::KUAB;
    EXPECT_EQ(ShownSensorNumber(*state, 1), 0);
    EXPECT_EQ(ShownSensorNumber(*state, 3), 2);
}

TEST_F(RegressionPlotTest, RSquaredOfThePlottedFit) {
    // Points on a line through the origin fit exactly.
    state->SensorData(1).RefTrial(1).DropData(3) = 16 / 1.25;
    EXPECT_NEAR(PlottedR2(*state, false, 2), 1.0, 1e-12);
    // Worked by hand: x = 1, 2, 3, 4 and y = 1, 2, 3, 5 give the slope 34/30 and
    // R² = 1 - 4 * SSE / (4 * 39 - 11²) with SSE = 39 - 34²/30.
    const double x[] = {1, 2, 3, 4}, y[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        state->SensorData(0).RefTrial(1).DropData(i) = x[i];
        state->RefPeaks(i) = y[i];
    }
    // With the sums Σy² = 39, Σxy = 34, Σx² = 30 and Σy = 11, the fit through the origin leaves
    // SSE = Σy² - (Σxy)²/Σx², and R² = 1 - n·SSE / (n·Σy² - (Σy)²) with n = 4.
    const double sse = 39 - 34.0 * 34.0 / 30;
    EXPECT_NEAR(PlottedR2(*state, false, 1), 1 - 4 * sse / (4 * 39 - 121), 1e-12);
    // All zero readings: no fit, 0.
    EXPECT_EQ(PlottedR2(*state, false, 3), 0);
}

}  // namespace
