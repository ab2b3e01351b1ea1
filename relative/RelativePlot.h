#pragma once
// The drawing of a relative trial on the relative plot page, computed without widgets:
// the deflection scale, the grid, the set, drop, axis and legend labels and the marker of
// every sensor and drop, all in twips of the page (y grows downwards). Both relative
// procedures use it: the center trial (40 drops in 8 sets of 5) and the field trial (5N
// drops in N sets of 5).
#include "calibdata/PageServices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace calibdata { struct CalibState; }

namespace relative {

// Labels the page creates: legend labels for 12 sensors, set and drop labels for the 12
// sets of 5 drops of a field trial of 12 sensors, and the nine axis values.
inline constexpr int kPlotSensorLabels = 12;
inline constexpr int kPlotSetLabels = 12;
inline constexpr int kPlotDropLabels = 60;
inline constexpr int kPlotDeflectionLabels = 9;

// The deflection scale: the middle value and the range, a multiple of 4 mils or 80 microns
// (so that each of the 8 grid steps is a multiple of 0.5 mils or 10 microns).
struct PlotScale {
    double yCenter = 0, yRange = 0, yMin = 0, yMax = 0;
    bool operator==(const PlotScale&) const = default;
};
// The scale for the plotted deflections. The minimum starts at 1000 and the maximum at 0,
// as the drawing seeds them. A range of 0 (every deflection the same multiple of 0.5 mils or
// 5 microns) becomes the smallest range, so that the drawing still completes.
PlotScale RelativePlotScale(const std::vector<double>& deflections, bool englishUnits);

struct PlotRect {
    double left = 0, top = 0, right = 0, bottom = 0;  // twips; top < bottom
};
struct PlotLabel {
    double place = 0;  // Left of a set or drop label, Top of an axis value or legend label
    std::string caption;
};
struct PlotMarker {
    int sensor = 0;  // from 1
    double x = 0, y = 0;
    calibdata::pages::Colour colour = 0;
};

// What the page asks of the drawing: the mode, the plot box (shpOutsideBox in twips), the
// Height of lblDeflections_0, the Width of lblSet_0 and the Left of the legend labels.
struct PlotRequest {
    bool fieldMode = false;
    PlotRect box;
    double deflectionLabelHeight = 252;
    double setLabelWidth = 492;
    double legendLeft = 11040;
};

struct RelativePlotDrawing {
    PlotScale scale;
    PlotRect plot;
    std::string axisCaption;               // lblGraphLabels_0
    std::vector<double> verticalLines;     // x of each dotted vertical grid line
    std::vector<double> horizontalLines;   // y of each dotted horizontal grid line
    std::vector<PlotLabel> setLabels;      // lblSet_N
    std::vector<PlotLabel> dropLabels;     // lblDrop_N
    std::vector<PlotLabel> deflectionLabels;  // lblDeflections_N
    std::vector<PlotLabel> sensorLabels;   // lblSensor_N
    std::vector<PlotMarker> markers;       // legend marker of each sensor, then its drops
};

// The drawing of the trial on the page (RelTrials of the records). Throws
// std::invalid_argument when the trial needs more labels than the page holds or the trial
// is beyond the records.
RelativePlotDrawing DrawRelativePlot(const calibdata::CalibState& state, const PlotRequest& request);

// The colour of a sensor's markers (blue, red, green, black in turn).
calibdata::pages::Colour SensorColour(int sensor);

// One stroke or shape of a marker, in twips.
struct PlotPrimitive {
    enum Kind { Line, Box, FilledBox, Circle, FilledCircle } kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, box corners; circle centre (x1, y1)
    double radius = 0;
    bool operator==(const PlotPrimitive&) const = default;
};
// The marker of a sensor (from 1) centred on (x, y): by sensor number Mod 10. A negative
// sensor number draws nothing.
std::vector<PlotPrimitive> PlotShape(int sensor, double x, double y);

// The verdict on the trial's standard error as the box shows it (in the page's unit).
struct PlotVerdict {
    bool passes = true;
    calibdata::pages::Colour boxColour = 0;  // both standard error boxes
};
// Throws std::invalid_argument when the text is not a number.
PlotVerdict RelativePlotVerdict(const std::string& standardErrorText, bool englishUnits);

}  // namespace relative
