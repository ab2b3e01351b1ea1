// The points a chart draws of a record's trace.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace acq {

struct TracePoint {
    double x = 0, y = 0;
};

// The trace of `samples` on a chart of `width` x `height` pixels whose x axis holds
// `xLength` samples and whose y axis runs from `yMin` (bottom) to `yMax` (top); a value
// beyond the range is drawn at the chart's edge. A record has many samples to a pixel column
// (15,000 across a few hundred pixels): the trace passes through each column in at its first
// sample, to its lowest and highest (in the order they came) and out at its last. Those
// points cover the pixels every segment of the column would, in four points instead of
// dozens; a column of up to three samples keeps them all. `points` is cleared and filled
// (its room is kept for the next paint).
void TraceThroughColumns(std::span<const float> samples, float yMin, float yMax, int xLength, double width,
                         double height, std::vector<TracePoint>& points);

}  // namespace acq
