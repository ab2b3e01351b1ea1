// What the drop response plots draw: windows, units and titles, the y range and grid, the
// tick labels, the colours, markers and limit lines, and where a drawing stops.
#include "drops/PlotGeometry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace drops::plot;

TEST(PlotWindows, BothPagesAndTheirZoomAndFulcrumViews) {
    auto rec = std::make_unique<drops::DropRecord>();
    // A window opens 600 samples before the given index and spans 3000 samples, so 5000 gives 4400
    // to 7400; at 600 the start reaches 0, and 601 gives 1 to 3001.
    EXPECT_EQ(AfterDrop(5000), (Window{4400, 7400}));
    EXPECT_EQ(AfterDrop(600), (Window{0, 3000}));
    EXPECT_EQ(AfterDrop(601), (Window{1, 3001}));
    rec->FulcrumIndex = 5000;
    rec->PeakSearchStart = 7000;
    EXPECT_EQ(Zoomed(Page::Drop, *rec, {1, 14999}), (Window{4400, 7400}));
    // The trigger page places its window from PeakSearchStart rather than FulcrumIndex: 7000 - 600
    // = 6400.
    EXPECT_EQ(Zoomed(Page::Trigger, *rec, {1, 14999}), (Window{6400, 9400}));
    rec->FulcrumIndex = 600;  // 600 or less keeps the present first sample
    EXPECT_EQ(Zoomed(Page::Drop, *rec, {1, 14999}), (Window{1, 3001}));
    // An unzoomed record of 15000 samples spans 1 to one less than the count.
    EXPECT_EQ(Unzoomed(15000), (Window{1, 14999}));
    rec->NoiseWindowStart = 4625;
    rec->PulseStartIndex = 5040;
    // The fulcrum view is taken from the noise window's start and the pulse start, not from
    // FulcrumIndex.
    EXPECT_EQ(FulcrumView(*rec), (Window{4000, 5065}));
}

// Each case converts the same value, 254.0, so the expected number shows the factor directly: 10
// is a division by 25.4 and 254 * 0.0044482 is the lbf to kN factor.
TEST(PlotUnits, DisplayUnitsAndTitles) {
    struct Case {
        Page page;
        std::int32_t procedure, series;
        bool english;
        double shown;  // of 254.0
        const char* title;
    } cases[] = {
        {Page::Drop, 4, 0, true, 254.0, "g"},
        {Page::Drop, 4, 1, true, 10.0, "mils/s"},
        {Page::Drop, 4, 1, false, 254.0, "microns/s"},
        {Page::Drop, 4, 2, true, 10.0, "mils"},
        {Page::Drop, 4, 2, false, 254.0, "microns"},
        {Page::Drop, 4, 3, true, 254.0, "g"},
        {Page::Drop, 4, 7, true, 254.0, "mils"},  // any other value: the deflection's title, no conversion
        {Page::Drop, 5, 0, false, 254.0, "volts"},
        {Page::Drop, 5, 1, true, 254.0, "lbf"},
        {Page::Drop, 5, 2, false, 254.0 * 0.0044482, "kN"},
        {Page::Trigger, 5, 2, true, 10.0, "mils"},  // the trigger page has no load cell case
        {Page::Trigger, 8, 3, false, 254.0, "g"},
    };
    // The procedure and series are streamed with each failure so a bad row can be found in the
    // table.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ToDisplayUnits(254.0, c.page, c.procedure, c.series, c.english), c.shown)
            << c.procedure << " " << c.series;
        EXPECT_EQ(YTitle(c.page, c.procedure, c.series, c.english), c.title) << c.procedure << " " << c.series;
    }
    // Peak units exist only on the trigger page for series 2; every other pair gives no units.
    EXPECT_EQ(PeakUnits(Page::Trigger, 2, true), "mils");
    EXPECT_EQ(PeakUnits(Page::Trigger, 2, false), "microns");
    EXPECT_EQ(PeakUnits(Page::Trigger, 1, true), std::nullopt);
    EXPECT_EQ(PeakUnits(Page::Drop, 2, true), std::nullopt);
    auto rec = std::make_unique<drops::DropRecord>();
    // Series 3 picks a different array per page: StdDevShort on the drop page, Deflection on the
    // trigger page.
    EXPECT_EQ(SeriesData(*rec, Page::Drop, 3), &rec->StdDevShort(0));
    EXPECT_EQ(SeriesData(*rec, Page::Trigger, 3), &rec->Deflection(0));
    EXPECT_EQ(SeriesData(*rec, Page::Trigger, 0), &rec->RelativeAccelerationG(0));
}

TEST(PlotGrid, RoundedRangesAndSteps) {
    struct Case {
        double r, R;
    } cases[] = {{0.5, 0.5}, {8.8, 4.5}, {15, 20}, {20, 20}, {25, 30}, {150, 200}, {1234, 1500}, {20000, 20000},
                 {250000, 250000}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(GridRange(c.r), c.R) << c.r;
    // XGridStep turns a 3000-sample window into a step of 600; a window of 5 gives 0, and 10
    // samples give 2.
    EXPECT_EQ(XGridStep({0, 3000}), 600) << "599.5 rounds to 600";
    EXPECT_EQ(XGridStep({0, 5}), 0);
    EXPECT_EQ(XGridStep({100, 110}), 2);
}

// The noise window [100, 200] is tested before the rising edge, so sample 190 stays red although
// it lies after PulseStartIndex 180; green runs from 201 through PeakIndex 300 inclusive.
TEST(PlotColours, NoiseWindowFirstThenRisingEdge) {
    auto rec = std::make_unique<drops::DropRecord>();
    rec->NoiseWindowStart = 100;
    rec->NoiseWindowEnd = 200;
    rec->PulseStartIndex = 180;
    rec->PeakIndex = 300;
    EXPECT_EQ(SampleColour(*rec, 99), kBlue);
    EXPECT_EQ(SampleColour(*rec, 100), kRed);
    EXPECT_EQ(SampleColour(*rec, 190), kRed) << "red also where the rising edge starts";
    EXPECT_EQ(SampleColour(*rec, 201), kGreen);
    EXPECT_EQ(SampleColour(*rec, 300), kGreen);
    EXPECT_EQ(SampleColour(*rec, 301), kBlue);
}

TEST(PlotTicks, PositionsOnThePage) {
    const Layout l{100, 50, 6000, 3000, 300, 200};
    // 600 of 3000 samples is a fifth of the 6000 width, 1200, and the label is then shifted back
    // by half of the 300.
    EXPECT_EQ(XTickLeft(l, {0, 3000}, 600), 100 + 1200 - 150);
    // A window with no span has no tick position.
    EXPECT_EQ(XTickLeft(l, {0, 0}, 0), std::nullopt);
    // A value at the bottom of the range sits at the plot's foot, 50 + 3000, less half of the 200;
    // 4.4 of 8.8 sits halfway up.
    EXPECT_EQ(YTickTop(l, 8.8, 0, 0), 50 + 3000 - 100);
    EXPECT_EQ(YTickTop(l, 8.8, 0, 4.4), 50 + 1500 - 100);
    EXPECT_EQ(YTickTop(l, 0, 0, 0), std::nullopt);
}

// The fixture builds metric, procedure 4 requests; markers() sets the four marker indices in the
// order the drawing emits them, with three of them narrowed to int16.
struct Drawing_ : ::testing::Test {
    std::unique_ptr<drops::DropRecord> rec = std::make_unique<drops::DropRecord>();
    Request request(std::int32_t series, Window w, Page page = Page::Drop) {
        Request q;
        q.page = page;
        q.plotSeries = series;
        q.procedure = 4;
        q.englishUnits = false;
        q.window = w;
        return q;
    }
    void markers(int a, int b, int c, int d) {
        rec->NoiseWindowStart = static_cast<std::int16_t>(a);
        rec->NoiseWindowEnd = static_cast<std::int16_t>(b);
        rec->PeakIndex = c;
        rec->PulseStartIndex = static_cast<std::int16_t>(d);
    }
};

TEST_F(Drawing_, AllPositiveValuesGetABottomOfZeroAndAStepOf0Point9) {
    // Alternating samples of 2 and 8 make the largest value 8, which gives a top of 8.8 and a grid
    // range of 4.5 split into steps of 0.9.
    for (int i = 0; i <= 3000; ++i) rec->Deflection(i) = 2.0 + 6.0 * (i % 2);
    markers(10, 20, 30, 25);
    const Drawing d = PlanDrawing(*rec, request(2, {0, 3000}));
    ASSERT_EQ(d.stop, Stop::None);
    EXPECT_EQ(d.yTitle, "microns");
    EXPECT_DOUBLE_EQ(d.yBottom, 0);
    EXPECT_DOUBLE_EQ(d.yTop, 8.8);
    EXPECT_DOUBLE_EQ(d.gridRange, 4.5);
    EXPECT_DOUBLE_EQ(d.yStep, 0.9);
    EXPECT_EQ(d.xStep, 600);
    ASSERT_EQ(d.xTicks.size(), 6u);
    // At 15 samples per ms, the tick at 600 reads 40 and the tick at 3000 reads 200.
    EXPECT_EQ(d.xTicks[1].caption, "40") << "600 samples are 40 ms";
    EXPECT_EQ(d.xTicks[5].caption, "200");
    // The bottom of 0 and the 8.8 top get no label, so the labels run from 0.9 to 8.1.
    ASSERT_EQ(d.yTicks.size(), 9u);  // 0.9 to 8.1
    EXPECT_EQ(d.yTicks[0].caption, "0.9");
    EXPECT_EQ(d.yTicks[8].caption, "8.1");
    ASSERT_EQ(d.markers.size(), 4u);
    // The third marker is the peak at 30, an even sample, so it sits at 2.0.
    EXPECT_EQ(d.markers[2], (std::pair<std::int32_t, double>{30, 2.0}));
    EXPECT_TRUE(d.limitLines.empty());
}

TEST_F(Drawing_, ASeriesBelowZeroAndTheTriggerPagesCaptions) {
    for (int i = 0; i <= 3000; ++i) rec->Velocity(i) = -(1.0 + (i % 3));  // -1 to -3
    const Drawing d = PlanDrawing(*rec, request(1, {0, 3000}, Page::Trigger));
    ASSERT_EQ(d.stop, Stop::None);
    // With every value negative the top stays at 0 and the bottom is the smallest value times 1.1:
    // -3 gives -3.3.
    EXPECT_DOUBLE_EQ(d.yTop, 0);
    EXPECT_DOUBLE_EQ(d.yBottom, -3.3);
    ASSERT_FALSE(d.yTicks.empty());
    EXPECT_LT(d.yTicks[0].value, 0) << "no grid above zero";
    EXPECT_EQ(d.yTicks[0].caption, "-0.4");  // R = Round(3.8) * 0.5 = 2, step 0.4, format "#0.0"
}

TEST_F(Drawing_, AccelerationLimitLines) {
    struct Case {
        double low, high;
        std::vector<double> lines;
    } cases[] = {
        {-1.0, 3.6, {3.9}},              // 3.6 g gives a top of 3.96
        {-5.4, 3.5, {-5.9}},             // -5.4 gives a bottom of -5.94
        {-5.3, 3.5, {}},                 // -5.83 and 3.85: inside
        {-6.0, 4.0, {3.9, -5.9}},
    };
    markers(1, 2, 3, 4);
    for (const auto& c : cases) {
        // Only samples 7 and 9 differ from 0; their values are scaled by 1.1 and compared with the
        // 3.9 and -5.9 limits, and the upper line comes first when both are crossed.
        for (int i = 0; i <= 3000; ++i) rec->RelativeAccelerationG(i) = i == 7 ? c.low : (i == 9 ? c.high : 0.0);
        const Drawing d = PlanDrawing(*rec, request(0, {0, 3000}));
        ASSERT_EQ(d.stop, Stop::None) << c.low;
        EXPECT_EQ(d.limitLines, c.lines) << c.low << " " << c.high;
    }
}

TEST_F(Drawing_, WhereADrawingStops) {
    markers(1, 2, 3, 4);
    for (int i = 0; i <= 15000; ++i) rec->Deflection(i) = i % 5;
    // A window that reaches before sample 0 or past 15000, or one whose end lies before its start,
    // stops with Range.
    EXPECT_EQ(PlanDrawing(*rec, request(2, {-1, 2999})).stop, Stop::Range) << "the fulcrum view before sample 0";
    EXPECT_EQ(PlanDrawing(*rec, request(2, {14000, 15001})).stop, Stop::Range) << "past the array";
    EXPECT_EQ(PlanDrawing(*rec, request(2, {1, -1})).stop, Stop::Range) << "an empty record's unzoomed window";
    const Drawing flat = PlanDrawing(*rec, request(1, {0, 3000}));  // velocity 0 everywhere
    EXPECT_EQ(flat.stop, Stop::Scale);
    EXPECT_EQ(flat.yTitle, "microns/s") << "the title is set before the scale fails";
    // A window of 5 samples has an x step of 0: no vertical grid and no labels.
    const Drawing narrow = PlanDrawing(*rec, request(2, {100, 105}));
    EXPECT_EQ(narrow.stop, Stop::None);
    EXPECT_TRUE(narrow.xGridLines.empty());
    EXPECT_TRUE(narrow.xTicks.empty());
    // A marker outside the array: the ones before it are drawn.
    markers(1, 2, 3, -3);
    const Drawing marked = PlanDrawing(*rec, request(2, {0, 3000}));
    // The fourth marker, the pulse start at -3, lies outside the array, so only the three markers
    // before it are kept.
    EXPECT_EQ(marked.stop, Stop::Marker);
    EXPECT_EQ(marked.markers.size(), 3u);
    // A NaN inside the window also stops the drawing with Range.
    rec->Deflection(50) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(PlanDrawing(*rec, request(2, {0, 3000})).stop, Stop::Range);
}

TEST(PlotYGrid, TheEleventhLabelStopsTheDrawingAndAZeroStepDrawsNothing) {
    Drawing d;
    // A step of 0.15 from -0.5 to 2.0 needs more than ten labels; the eleventh grid line is still
    // added before the drawing stops.
    YGrid(2.0, -0.5, 0.15, Page::Drop, d);
    EXPECT_EQ(d.stop, Stop::YTick);
    EXPECT_EQ(d.yTicks.size(), 10u);
    EXPECT_EQ(d.yGridLines.size(), 11u) << "the eleventh line is drawn, its label is not";
    Drawing none;
    // A zero step adds no lines and leaves stop at None.
    YGrid(2.0, -2.0, 0.0, Page::Drop, none);
    EXPECT_EQ(none.stop, Stop::None);
    EXPECT_TRUE(none.yGridLines.empty());
    Drawing captions;
    // Captions keep the step's two decimals, 0.25, rather than the one decimal seen with a step of
    // 0.9.
    YGrid(0.5, -0.5, 0.25, Page::Drop, captions);
    ASSERT_EQ(captions.yTicks.size(), 4u);
    EXPECT_EQ(captions.yTicks[0].caption, "0.25");
    EXPECT_EQ(captions.yTicks[2].caption, "-0.25");
}

}  // namespace
