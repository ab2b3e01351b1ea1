#pragma once
// The arithmetic of the regression plot: the axis range from the largest value, the grid
// ticks, the tick captions and label positions, the point radius and the end of the
// fitted line. Values grow upward on the vertical axis; both axes start at 0.
#include <string>
#include <vector>

namespace fwddata {

// The axis range of a sensor plot from the largest FWD reading or reference peak `m`
// (0 when all are zero or negative): mils 20, 25, 30, 35, then Round((m + 5) / 10) * 10;
// microns 500, 750, then Round((m + 250) / 500) * 500 (Round half to even).
double SensorAxisMax(double m, bool englishUnits);

// The load cell's fixed range: 24000 pound-force or 120 kN.
double LoadCellAxisMax(bool englishUnits);

// Grid intervals: 12 for the load cell, 5 for a sensor.
int PlotIntervals(bool loadCell);

// The tick values min + i * step, i = 0 .. intervals, so the top tick is always there.
std::vector<double> PlotTicks(double min, double max, int intervals);

// A tick caption ("#,##0").
std::string TickCaption(double value);

// Radius of a drop's point: one hundredth of the horizontal range.
double PointRadius(double horzMin, double horzMax);

// Where the fitted line through the origin with slope `adjFactor` leaves the plot: the top
// edge at (horzMax / a, vertMax) when a > 1, else the right edge at (horzMax, a * vertMax).
struct PlotPoint {
    double x = 0;
    double y = 0;
};
PlotPoint FittedLineEnd(double adjFactor, double horzMax, double vertMax);

// Label positions in page units, to the nearest whole number. The label of a vertical grid
// line is centred under it; that of a horizontal one centred on it.
long TickLabelLeft(double v, double plotLeft, double plotWidth, double horzMin, double scaleWidth,
                   double labelWidth);
long TickLabelTop(double v, double plotTop, double plotHeight, double vertMax, double scaleHeight,
                  double labelHeight);

// The tooltip of an arrow that leads to sensor `target` (1-based); a KUAB FWD numbers its
// sensors from 0.
std::string ArrowToolTip(int target, bool kuab);
// The sensor before and after `n` among `count`, wrapping around in both directions.
int PreviousSensor(int n, int count);
int NextSensor(int n, int count);

}  // namespace fwddata
