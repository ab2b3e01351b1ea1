#pragma once
// One regression plot of a trial, without widgets: the FWD load cell in a load cell trial or
// one deflection sensor in a sensor trial. Every drop is a point (the FWD's reading across,
// the reference peak up); the line through the origin with the trial's adjustment factor
// as slope, the diagonal of equality and a dotted grid with its tick values. The page
// paints it in the plot's user scale and places the tick labels.
#include "calibdata/CalibState.h"
#include "fwddata/RegressionPlotGeometry.h"

#include <optional>
#include <string>
#include <vector>

namespace fwddata {

// The trial a plot shows (index from 0): the last load cell trial in a load cell
// calibration, else the last sensor reference trial; nothing when there is none.
std::optional<int> PlottedTrial(const calibdata::CalibState& state);

// Whether `sensorNumber` (1-based) names a sensor in use.
bool PlottableSensor(const calibdata::CalibState& state, int sensorNumber);

// The number the page shows for sensor `sensorNumber` (from 0 for a KUAB FWD).
int ShownSensorNumber(const calibdata::CalibState& state, int sensorNumber);

// Marks the sensor's plot viewed and returns whether some sensor in use is still unviewed.
bool MarkPlotViewed(calibdata::CalibState& state, int sensorNumber);

// The R² of the plotted fit, through the origin of the reference peaks over the FWD's
// readings of the trial; 0 when there are fewer than two drops or no reading but zeros.
double PlottedR2(const calibdata::CalibState& state, bool loadCell, int sensorNumber);

struct RegressionPlotDrawing {
    bool loadCell = false;
    std::string frameCaption;   // Frame1
    std::string horzTitle;      // lblYAxis, under the plot
    std::string vertTitle;      // lblXAxis, above the plot
    std::string units;          // lblYAxisUnits and lblXAxisUnits
    double horzMin = 0, horzMax = 0, vertMin = 0, vertMax = 0;
    int intervals = 0;
    std::vector<double> verticalLines;    // x of each vertical grid line, a tick label under each
    std::vector<double> horizontalLines;  // y of each horizontal grid line, a tick label left of each
    std::optional<PlotPoint> fittedEnd;   // where the fitted line leaves the plot
    std::vector<PlotPoint> points;        // the drops
    double radius = 0;                    // of a drop's circle, in the horizontal scale
    // False when the adjustment factor text is not a number: the plot then ends after the
    // diagonal, without the fitted line and the points.
    bool complete = false;
};

// The drawing of the current trial's plot. `sensorNumber` must be plottable for a sensor
// plot and the trial must exist (the caller checks both). `adjFactorText` is the FWD data
// page's adjustment factor box.
RegressionPlotDrawing DrawRegressionPlot(const calibdata::CalibState& state, int sensorNumber,
                                         const std::string& adjFactorText);

}  // namespace fwddata
