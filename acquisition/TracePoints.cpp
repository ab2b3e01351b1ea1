/*
 * Reduces a sample record to chart points column by column. Each sample is mapped to pixel
 * coordinates, and the samples that share floor(x) are gathered into first, low, high and last.
 * close() emits that column's distinct points when the next column starts, and once more after the
 * loop for the final column.
 */
#include "acquisition/TracePoints.h"

#include <algorithm>
#include <cmath>

namespace acq {

void TraceThroughColumns(std::span<const float> samples, float yMin, float yMax, int xLength, double width,
                         double height, std::vector<TracePoint>& points) {
    points.clear();
    const std::size_t n = samples.size();
    if (n == 0) return;
    const double span = static_cast<double>(yMax) - yMin;
    // Sample i maps to x = width * i / (xLength - 1), which puts sample xLength - 1 on the right
    // edge; the max keeps an xLength of 0 or 1 from dividing by zero.
    const double across = std::max(1, xLength - 1);
    // Reserves about four points per pixel column plus slack, never more than n.
    points.reserve(std::min<std::size_t>(n, 4 * (static_cast<std::size_t>(std::max(width, 0.0)) + 2)));
    struct Point {
        double x, y;
        std::size_t i;
    };
    Point first{}, low{}, high{}, last{};
    const auto close = [&] {
        points.push_back({first.x, first.y});
        // low and high are emitted in sample order. A point whose index was already emitted is
        // skipped, so a one-sample column gives a single point.
        const Point& a = low.i < high.i ? low : high;
        const Point& b = low.i < high.i ? high : low;
        if (a.i != first.i) points.push_back({a.x, a.y});
        if (b.i != a.i && b.i != first.i) points.push_back({b.x, b.y});
        if (last.i != b.i && last.i != a.i && last.i != first.i) points.push_back({last.x, last.y});
    };
    double column = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = width * static_cast<double>(i) / across;
        // y grows downward: yMin maps to height and yMax to 0.
        double y = height - height * (samples[i] - yMin) / span;
        y = y < 0.0 ? 0.0 : (height < y ? height : y);  // std::clamp(y, 0.0, height)
        const Point p{x, y, i};
        if (i > 0 && std::floor(x) == column) {
            if (y < low.y) low = p;
            if (y > high.y) high = p;
            last = p;
            continue;
        }
        if (i > 0) close();
        first = low = high = last = p;
        column = std::floor(x);
    }
    close();
}

}  // namespace acq
