// The number of drops per load level from the two test drops' peaks.
#include "drops/DropsPerLevel.h"

#include <gtest/gtest.h>

namespace {

TEST(DropsPerLevel, TheCases) {
    struct Case {
        std::int16_t levels;
        double high, low;
        std::optional<std::int16_t> drops;
        double s;
        bool failedDrop = false;
    } cases[] = {
        {4, 400, 100, 6, 300000},  // 4/sqrt(5 S) = 0.00327, 4/sqrt(6 S) = 0.00298
        {4, 800, 400, 5, 0},       // n = 4, raised to the minimum of 5
        {4, 250, 250, 8, 250000},
        {3, 600, 300, 6, 0},       // n = 4, raised to 6 for three levels
        {3, 300, 100, std::nullopt, 140000},  // even 10 drops: 0.0034
        {5, 300, 300, 5, 450000},
        // A failed test drop (peak -1) is no peak: nothing is computed or proposed.
        {4, -1, -1, std::nullopt, 0, true},
        {4, 400, -1, std::nullopt, 0, true},
        {4, -1, 400, std::nullopt, 0, true},
        {1, 400, 100, std::nullopt, 0},  // no line through one level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, peaks " << c.high << " and " << c.low);
        const auto r = drops::MinimumDropsPerLevel(c.levels, c.high, c.low);
        EXPECT_EQ(r.drops, c.drops) << c.levels << " " << c.high << " " << c.low;
        if (c.s != 0) {
            EXPECT_DOUBLE_EQ(r.sumOfSquares, c.s);
        }
        EXPECT_EQ(r.failedDrop, c.failedDrop) << c.levels << " " << c.high << " " << c.low;
    }
}

}  // namespace
