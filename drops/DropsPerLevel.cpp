/*
 * Finds the least number of drops per load level. It interpolates a peak for each level between
 * the low and high test peaks, then tests n from 4 upward.
 */
#include "drops/DropsPerLevel.h"

#include <algorithm>
#include <cmath>

namespace drops {

DropsPerLevelResult MinimumDropsPerLevel(std::int16_t levels, double high, double low) {
    DropsPerLevelResult result;
    if (high < 0 || low < 0) {
        result.failedDrop = true;
        return result;
    }
    // With fewer than two levels the interpolation would divide by zero, so drops stays empty.
    if (levels < 2) return result;
    double s = 0;
    for (int j = 0; j < levels; ++j) {
        const double p = (high - low) / (levels - 1) * j + low;
        s += p * p;
    }
    result.sumOfSquares = s;
    for (std::int16_t n = 4; n <= 10; ++n) {
        if (4 / std::sqrt(n * s) < 0.003) {
            const std::int16_t least = levels == 3 ? 6 : 5;
            result.drops = std::max(n, least);
            return result;
        }
    }
    return result;
}

}  // namespace drops
