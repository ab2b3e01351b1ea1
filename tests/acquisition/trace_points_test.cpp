// The points a chart draws of a record: every sample where a pixel column holds few, the way
// in, the extremes in their order and the way out where it holds many.
#include "acquisition/TracePoints.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using acq::TracePoint;

struct TraceCase {
    const char* name;
    std::vector<float> samples;
    int xLength;
    double width;
    std::vector<TracePoint> expected;  // on a chart 10 pixels high, y from 0 (top) to 10
};

class TracePoints : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TracePoints, PassEachColumnInAtItsExtremesAndOut) {
    std::vector<TracePoint> points{{99, 99}};  // what an earlier paint left is cleared
    acq::TraceThroughColumns(GetParam().samples, 0.0f, 10.0f, GetParam().xLength, GetParam().width, 10.0, points);
    ASSERT_EQ(points.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(points[i].x, GetParam().expected[i].x) << "point " << i;
        EXPECT_DOUBLE_EQ(points[i].y, GetParam().expected[i].y) << "point " << i;
    }
}

const TraceCase kTraceCases[] = {
    // A column to every sample: each of them, values beyond the range at the edges.
    TraceCase{"EverySampleWhereColumnsAreWide", {1, 12, -3, 4}, 4, 30.0,
              {{0, 9}, {10, 0}, {20, 10}, {30, 6}}},
    // Seven samples in one column (x 0 .. 0.6): in at 2, the highest (7) before the lowest
    // (1), out at 6.
    TraceCase{"InExtremesInTheirOrderAndOut", {2, 4, 7, 3, 1, 5, 6}, 11, 1.0,
              {{0, 8}, {0.2, 3}, {0.4, 9}, {0.6, 4}}},
    // The way in is the lowest, the way out the highest: each point once.
    TraceCase{"AnExtremeAtTheWayInOrOutIsNotRepeated", {0, 3, 2, 5, 9}, 9, 1.0,
              {{0, 10}, {0.5, 1}}},
    // Two columns of two samples and one of one (x = i * 2 / 4): every sample kept.
    TraceCase{"TwoSamplesToAColumnAreAllKept", {1, 2, 3, 4, 5}, 5, 2.0,
              {{0, 9}, {0.5, 8}, {1, 7}, {1.5, 6}, {2, 5}}},
    TraceCase{"NoSamplesNoPoints", {}, 10, 100.0, {}}};

INSTANTIATE_TEST_SUITE_P(Records, TracePoints, ::testing::ValuesIn(kTraceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
