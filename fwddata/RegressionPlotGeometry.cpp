/*
 * Pure helpers for the regression plot: axis ranges, tick values, label placement, point size, the
 * fitted line's end and wrap-around sensor navigation. None of them reads the calibration state.
 */
#include "fwddata/RegressionPlotGeometry.h"

#include "platform/Format.h"

#include <cmath>

namespace fwddata {

double SensorAxisMax(double m, bool englishUnits) {
    if (englishUnits) {
        if (m < 20) return 20;
        if (m < 25) return 25;
        if (m < 30) return 30;
        if (m < 35) return 35;
        // Example: 42 mils gives Round(4.7) × 10 = 50; in microns below, 900 gives Round(2.3) ×
        // 500 = 1000.
        return plat::Round((m + 5) / 10) * 10;
    }
    if (m < 500) return 500;
    if (m < 750) return 750;
    return plat::Round((m + 250) / 500) * 500;
}

double LoadCellAxisMax(bool englishUnits) { return englishUnits ? 24000 : 120; }

int PlotIntervals(bool loadCell) { return loadCell ? 12 : 5; }

std::vector<double> PlotTicks(double min, double max, int intervals) {
    std::vector<double> ticks;
    if (intervals < 1) return ticks;
    const double step = (max - min) / intervals;
    // The loop includes i = intervals, so 5 intervals give 6 ticks from min to max.
    for (int i = 0; i <= intervals; ++i) ticks.push_back(min + i * step);
    return ticks;
}

std::string TickCaption(double value) { return plat::FormatDifference(value, "#,##0"); }

double PointRadius(double horzMin, double horzMax) { return (horzMax - horzMin) / 100; }

PlotPoint FittedLineEnd(double a, double horzMax, double vertMax) {
    // A steep line leaves through the top edge: a = 2 on a 0–50 plot ends at (25, 50), while a =
    // 0.8 ends at (50, 40). DrawRegressionPlot gives both axes one range.
    if (a > 1) return {horzMax / a, vertMax};
    return {horzMax, a * vertMax};
}

long TickLabelLeft(double v, double plotLeft, double plotWidth, double horzMin, double scaleWidth,
                   double labelWidth) {
    // A zero scale cannot place the value, so the label is centred on the plot's left edge.
    if (scaleWidth == 0) return std::lround(plotLeft - labelWidth / 2);
    return static_cast<long>(plat::Round(plotLeft + plotWidth * (v - horzMin) / std::fabs(scaleWidth) - labelWidth / 2));
}

long TickLabelTop(double v, double plotTop, double plotHeight, double vertMax, double scaleHeight,
                  double labelHeight) {
    if (scaleHeight == 0) return std::lround(plotTop - labelHeight / 2);
    return static_cast<long>(
        plat::Round(plotTop + plotHeight * (vertMax - v) / std::fabs(scaleHeight) - labelHeight / 2));
}

std::string ArrowToolTip(int target, bool kuab) {
    return "Click to view Sensor " + std::to_string(kuab ? target - 1 : target) + " graph";
}

// Example with a count of 4: the sensor before 1 is 4, and the sensor after 4 is 4 % 4 + 1 = 1. A
// count of 0 leaves n unchanged.
int PreviousSensor(int n, int count) { return n - 1 > 0 ? n - 1 : count; }
int NextSensor(int n, int count) { return count > 0 ? (n % count) + 1 : n; }

}  // namespace fwddata
