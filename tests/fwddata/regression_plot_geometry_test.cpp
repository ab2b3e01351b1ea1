// The regression plot's axes, ticks, captions, label positions and fitted line.
#include "fwddata/RegressionPlotGeometry.h"

#include <gtest/gtest.h>

using namespace fwddata;

namespace {

TEST(RegressionPlotGeometry, SensorAxisFromTheLargestValue) {
    const std::pair<double, double> mils[] = {{19.9, 20}, {20, 25}, {34.99, 35}, {35, 40}, {40, 40},
                                              {41, 50},   {50, 60}, {60, 60},    {0, 20},  {-3, 20}};
    for (const auto& [m, axis] : mils) EXPECT_EQ(SensorAxisMax(m, true), axis) << m;
    const std::pair<double, double> microns[] = {{499, 500},   {500, 750},   {750, 1000}, {1000, 1000},
                                                 {1001, 1500}, {1500, 2000}, {0, 500}};
    for (const auto& [m, axis] : microns) EXPECT_EQ(SensorAxisMax(m, false), axis) << m;
}

TEST(RegressionPlotGeometry, TickCaptions) {
    struct Case {
        double max;
        int intervals;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {LoadCellAxisMax(true), PlotIntervals(true),
         {"0", "2,000", "4,000", "6,000", "8,000", "10,000", "12,000", "14,000", "16,000", "18,000", "20,000",
          "22,000", "24,000"}},
        {LoadCellAxisMax(false), PlotIntervals(true),
         {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120"}},
        {SensorAxisMax(18, true), PlotIntervals(false), {"0", "4", "8", "12", "16", "20"}},
        {SensorAxisMax(700, false), PlotIntervals(false), {"0", "150", "300", "450", "600", "750"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (double v : PlotTicks(0, c.max, c.intervals)) got.push_back(TickCaption(v));
        EXPECT_EQ(got, c.captions) << c.max;
    }
    // A tick a step's sum leaves a hair below zero is captioned 0, never "-0".
    EXPECT_EQ(TickCaption(-1e-13), "0");
    EXPECT_EQ(TickCaption(-0.4), "0");
    EXPECT_EQ(TickCaption(-0.5), "-1");
    // A step that does not add up exactly still ends on the top tick.
    const auto ticks = PlotTicks(0, 0.7, 7);
    ASSERT_EQ(ticks.size(), 8u);
    EXPECT_DOUBLE_EQ(ticks.back(), 0.7);
}

TEST(RegressionPlotGeometry, FittedLineEndsOnTheTopOrRightEdge) {
    const struct {
        double a, x, y;
    } cases[] = {{1, 20, 20}, {1.25, 16, 20}, {0.8, 20, 16}};
    for (const auto& c : cases) {
        const PlotPoint end = FittedLineEnd(c.a, 20, 20);
        EXPECT_DOUBLE_EQ(end.x, c.x) << c.a;
        EXPECT_DOUBLE_EQ(end.y, c.y) << c.a;
    }
    EXPECT_DOUBLE_EQ(PointRadius(0, 20), 0.2);
}

TEST(RegressionPlotGeometry, TickLabelPositions) {
    // Plot at left 1000, width 5000 for 0..20: tick 10 at 3500, a label 400 wide at 3300.
    EXPECT_EQ(TickLabelLeft(10, 1000, 5000, 0, 20, 400), 3300);
    EXPECT_EQ(TickLabelLeft(0, 1000, 5000, 0, -20, 401), 800);  // 799.5 to even
    // Plot at top 500, height 4000 for 0..20: tick 5 at 3500, a label 200 high at 3400.
    EXPECT_EQ(TickLabelTop(5, 500, 4000, 20, -20, 200), 3400);
    EXPECT_EQ(TickLabelTop(20, 500, 4000, 20, 20, 200), 400);
}

TEST(RegressionPlotGeometry, ArrowsWrapAndNameTheSensorAsThePageNumbersIt) {
    EXPECT_EQ(PreviousSensor(1, 7), 7);
    EXPECT_EQ(NextSensor(7, 7), 1);
    EXPECT_EQ(NextSensor(3, 7), 4);
    EXPECT_EQ(PreviousSensor(3, 7), 2);
    EXPECT_EQ(ArrowToolTip(1, false), "Click to view Sensor 1 graph");
    EXPECT_EQ(ArrowToolTip(1, true), "Click to view Sensor 0 graph");
    EXPECT_EQ(ArrowToolTip(7, true), "Click to view Sensor 6 graph");
}

}  // namespace
