// The drawing of the relative plot page: the scale for a table of data ranges, the axis,
// set, drop and legend labels, the marker positions and shapes, and the verdict on the
// standard error.
#include "calibdata/CalibState.h"
#include "relative/RelativePlot.h"

#include <gtest/gtest.h>

#include <memory>

using namespace relative;

namespace {

// The expected scales in the table all keep yMin and yMax at half of yRange either side of
// yCenter. For example, microns 230 ± 80 / 2 gives 190 and 270. The two "equal" cases, at 10.0 and
// 10.2 mils, both land on the same {10, 4, 8, 12} scale.
TEST(RelativePlot, ScaleForRangesOfData) {
    const struct {
        const char* name;
        std::vector<double> values;
        bool english;
        PlotScale expected;
    } cases[] = {
        {"mils", {10.0, 11.3, 12.0}, true, {11, 4, 9, 13}},
        {"microns", {200, 260}, false, {230, 80, 190, 270}},
        {"minimum seed 1000", {1100, 1200}, false, {1100, 320, 940, 1260}},
        {"equal at a multiple of 0.5 mils", {10.0, 10.0}, true, {10, 4, 8, 12}},
        {"equal at a multiple of 5 microns", {250, 250}, false, {250, 80, 210, 290}},
        {"equal elsewhere", {10.2, 10.2}, true, {10, 4, 8, 12}},
    };
    // Each case streams its name into the failure message, so a failing row can be told apart
    // within the single loop.
    for (const auto& c : cases) {
        const PlotScale s = RelativePlotScale(c.values, c.english);
        EXPECT_DOUBLE_EQ(s.yCenter, c.expected.yCenter) << c.name;
        EXPECT_DOUBLE_EQ(s.yRange, c.expected.yRange) << c.name;
        EXPECT_DOUBLE_EQ(s.yMin, c.expected.yMin) << c.name;
        EXPECT_DOUBLE_EQ(s.yMax, c.expected.yMax) << c.name;
    }
}

// The fixture's state uses mils and seven sensors, with relative trial 0 filled for all twelve
// sensor slots. Later tests can therefore raise the sensor count to 10 or 12 without adding data.
class RelativePlotDrawingTest : public testing::Test {
protected:
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    PlotRequest request;
    void SetUp() override {
        // The drawing tests read this box as x running from 1080 across 9000 units, and y running
        // from 7300 at the bottom up to 1800 at the top.
        request.box = {1080, 1800, 10080, 7300};
        state->EnglishUnits = true;
        state->NumberOfDeflectionSensors = 7;
        // Drop j gets 10.0, 10.5 or 11.0 by j % 3, so the data spans 10.0 to 11.0 whatever the
        // sensor or drop count.
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 50; ++j) state->SensorData(i).RelTrial(0).DropData(j) = 10.0 + (j % 3) * 0.5;
    }
};

TEST_F(RelativePlotDrawingTest, CenterTrialLabelsAndMarkers) {
    const RelativePlotDrawing d = DrawRelativePlot(*state, request);
    EXPECT_EQ(d.axisCaption, "Deflections (mils)");
    // 10.0 .. 11.0: lower 9.9, upper 11.11, centre 10.5, range 4.
    EXPECT_EQ(d.scale, (PlotScale{10.5, 4, 8.5, 12.5}));
    // Without field mode there are 8 sets of 5 drops, hence 40 drop labels.
    ASSERT_EQ(d.setLabels.size(), 8u);
    ASSERT_EQ(d.dropLabels.size(), 40u);
    // Nine vertical lines bound the 8 sets. Nine horizontal lines match the nine deflection
    // labels, which run from 8.5 to 12.5 in steps of 0.5 across the range of 4.
    EXPECT_EQ(d.verticalLines.size(), 9u);
    EXPECT_EQ(d.horizontalLines.size(), 9u);
    // Set 1 is centred at 1080 + 562.5; a label's Left is that less half the label width.
    EXPECT_EQ(d.setLabels[0].place, 1396);
    EXPECT_EQ(d.setLabels[7].caption, "8");
    EXPECT_EQ(d.dropLabels[0].caption, "1");
    EXPECT_EQ(d.dropLabels[4].caption, "5");
    // Each set is 9000 / 8 = 1125 wide, and two fifths of that is the 450 between drop 1's label
    // and the set's label.
    EXPECT_EQ(d.dropLabels[0].place, 1396 - 450);  // two fifths of a set to the left
    ASSERT_EQ(d.deflectionLabels.size(), 9u);
    EXPECT_EQ(d.deflectionLabels[0].caption, "8.5");
    EXPECT_EQ(d.deflectionLabels[8].caption, "12.5");
    // The lowest deflection label sits at the bottom edge less 126, the same 126 that offsets the
    // sensor labels and the legend marker below.
    EXPECT_EQ(d.deflectionLabels[0].place, 7300 - 126);
    ASSERT_EQ(d.sensorLabels.size(), 7u);
    EXPECT_EQ(d.sensorLabels[0].caption, "D1");
    EXPECT_EQ(d.sensorLabels[6].caption, "D7");
    EXPECT_EQ(d.sensorLabels[1].place, 1800 + 800 - 126);
    // A legend marker and 40 drops per sensor; drop 1 sits in the middle of its fortieth.
    ASSERT_EQ(d.markers.size(), 7u * 41);
    EXPECT_DOUBLE_EQ(d.markers[0].x, 11040 - 200);
    EXPECT_DOUBLE_EQ(d.markers[0].y, 1800 + 500 - 126 + 100);
    // Drop width is 9000 / 40 = 225, so drop 1's centre is 1080 + 112.5 = 1192.5. Its value of
    // 10.0 maps to 7300 − 1.5 / 4 × 5500 = 5237.5.
    EXPECT_DOUBLE_EQ(d.markers[1].x, 1080 + 0.5 * 9000 / 40);
    EXPECT_DOUBLE_EQ(d.markers[1].y, 7300 + (10.0 - 8.5) / 4 * (1800 - 7300));
    // Matches SensorColour(1), which MarkerShapes checks.
    EXPECT_EQ(d.markers[1].colour, 0xFF0000u);
    EXPECT_EQ(d.markers[41].colour, 0x0000FFu);
}

// Field mode widens the plot to 10 sets of 5 drops: 50 drop labels and 51 markers per sensor.
TEST_F(RelativePlotDrawingTest, FieldTrialsKuabAndTwelveSensors) {
    request.fieldMode = true;
    state->NumberOfDeflectionSensors = 10;
    RelativePlotDrawing d = DrawRelativePlot(*state, request);
    EXPECT_EQ(d.setLabels.size(), 10u);
    EXPECT_EQ(d.dropLabels.size(), 50u);
    EXPECT_EQ(d.markers.size(), 10u * 51);

    // With KUAB the sensor captions start at D0, so seven sensors read D0 to D6. Switching to
    // Dynatest below restores numbering from D1.
    state->Manufacturer = calibdata::ManufacturerCode::KUAB;
    state->NumberOfDeflectionSensors = 7;
    request.fieldMode = false;
    d = DrawRelativePlot(*state, request);
    EXPECT_EQ(d.sensorLabels.front().caption, "D0");
    EXPECT_EQ(d.sensorLabels.back().caption, "D6");

    state->Manufacturer = calibdata::ManufacturerCode::Dynatest;
    state->NumberOfDeflectionSensors = 12;
    d = DrawRelativePlot(*state, request);
    ASSERT_EQ(d.sensorLabels.size(), 12u);
    EXPECT_EQ(d.sensorLabels.back().caption, "D12");
    // Sensor 12 has colour 0 and a plain circle of radius 50 as its shape.
    EXPECT_EQ(SensorColour(12), 0u);
    EXPECT_EQ(PlotShape(12, 0, 0), (std::vector<PlotPrimitive>{{PlotPrimitive::Circle, 0, 0, 0, 0, 50}}));

    // Four relative trials make the drawing throw rather than return a plot.
    state->RelTrials = 4;
    EXPECT_THROW(DrawRelativePlot(*state, request), std::invalid_argument);
}

// Shapes are built around the given centre with a half-size of 50: boxes span centre ± 50, and
// circles use radius 50.
TEST(RelativePlot, MarkerShapes) {
    using P = PlotPrimitive;
    EXPECT_EQ(PlotShape(1, 100, 200), (std::vector<P>{{P::Box, 50, 150, 150, 250, 0}}));
    EXPECT_EQ(PlotShape(6, 100, 200), (std::vector<P>{{P::FilledBox, 50, 150, 150, 250, 0}}));
    EXPECT_EQ(PlotShape(7, 100, 200), (std::vector<P>{{P::FilledCircle, 100, 200, 0, 0, 50}}));
    // Shape 3 is two crossing diagonals. Shape 4 is a triangle with its apex at y − 50 and its
    // base at y + 50. Shape 10 is three spokes from the centre.
    EXPECT_EQ(PlotShape(3, 0, 0), (std::vector<P>{{P::Line, -50, -50, 50, 50, 0}, {P::Line, -50, 50, 50, -50, 0}}));
    EXPECT_EQ(PlotShape(4, 0, 0), (std::vector<P>{{P::Line, 0, -50, 50, 50, 0},
                                                  {P::Line, 50, 50, -50, 50, 0},
                                                  {P::Line, -50, 50, 0, -50, 0}}));
    EXPECT_EQ(PlotShape(10, 0, 0), (std::vector<P>{{P::Line, 0, 0, 0, -50, 0},
                                                   {P::Line, 0, 0, -50, 50, 0},
                                                   {P::Line, 0, 0, 50, 50, 0}}));
    EXPECT_EQ(PlotShape(8, 0, 0).size(), 4u);
    EXPECT_EQ(PlotShape(9, 0, 0).size(), 4u);
    // An index with no shape gives an empty list.
    EXPECT_TRUE(PlotShape(-1, 0, 0).empty());
    EXPECT_EQ(SensorColour(1), 0xFF0000u);
    EXPECT_EQ(SensorColour(3), 0x008000u);
}

// The metric limit passes 3.0 and fails 3.001, and the mils limit passes 0.118 and fails 0.119.
// Text with a thousands separator fails, and empty text throws.
TEST(RelativePlot, VerdictOnTheStandardError) {
    const struct {
        const char* text;
        bool english;
        bool passes;
    } cases[] = {
        {"3.0", false, true}, {"3.001", false, false}, {"0.118", true, true}, {"0.119", true, false},
        {"1,234.6", false, false},
    };
    for (const auto& c : cases) {
        const PlotVerdict v = RelativePlotVerdict(c.text, c.english);
        EXPECT_EQ(v.passes, c.passes) << c.text;
        EXPECT_EQ(v.boxColour, c.passes ? calibdata::pages::ColourGreen : calibdata::pages::ColourLightOrange)
            << c.text;
    }
    EXPECT_THROW(RelativePlotVerdict("", true), std::invalid_argument);
}

}  // namespace
