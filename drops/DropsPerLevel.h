#pragma once
// The number of drops per load level from the peaks of two test drops, one from the
// highest and one from the lowest drop height: peaks interpolated linearly for every load
// level, S the sum of their squares (microns squared), and the first n from 4 to 10 for
// which the error on the gain 4 / sqrt(n S) is below 0.3 %; at least 6 drops with three
// load levels and 5 otherwise.
#include <cstdint>
#include <optional>

namespace drops {

struct DropsPerLevelResult {
    // The number of drops per load level; none when even 10 drops are too few (message
    // 203) or the load levels are fewer than two (no line through two peaks).
    std::optional<std::int16_t> drops;
    double sumOfSquares = 0;  // S
    // A test drop whose analysis failed (a peak of -1, message 270): nothing is computed.
    bool failedDrop = false;
};

DropsPerLevelResult MinimumDropsPerLevel(std::int16_t numberLoadLevels, double highDropPeak, double lowDropPeak);

}  // namespace drops
