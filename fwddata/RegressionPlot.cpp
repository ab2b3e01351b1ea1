/*
 * Builds the data of a regression plot for the current trial without touching widgets.
 * PlottedTrial picks the last trial of the current procedure, and plottedRecord picks the load
 * cell's or a sensor's record of that trial. DrawRegressionPlot fills the titles, axis range, grid
 * lines, fitted line end and drop points from that record and the reference peaks. PlottedR2
 * scores the same points against a fit through the origin, and MarkPlotViewed tracks which sensor
 * plots have been opened.
 */
#include "fwddata/RegressionPlot.h"

#include "platform/Format.h"

#include <algorithm>
#include <cmath>

namespace fwddata {

namespace {

bool loadCellPlot(const calibdata::CalibState& s) { return s.CurrentProcedure == calibdata::ProcedureCode::LoadCell; }

// The drops in a trial are load levels times drops per level, clamped so that indexing DropData
// and RefPeaks stays within the reference drop records.
int dropCount(const calibdata::CalibState& s) {
    return std::clamp<int>(s.NumberLoadLevels * s.NumberDropsPerLoadLevel, 0,
                           calibdata::CalibLimits::MaxReferenceDrops);
}

// sensorNumber is 1-based, hence the minus one; it is ignored for a load cell plot.
const calibdata::TrialRec& plottedRecord(const calibdata::CalibState& s, bool loadCell, int sensorNumber, int trial) {
    return loadCell ? s.LoadCell.Trial(trial) : s.SensorData(sensorNumber - 1).RefTrial(trial);
}

}  // namespace

std::optional<int> PlottedTrial(const calibdata::CalibState& s) {
    const int count = loadCellPlot(s) ? s.LoadCellRefTrials : s.RefTrials;
    // A zero count means there is no trial yet. A count past MaxTrials is treated the same way, so
    // the record index stays in range.
    if (count < 1 || count > calibdata::CalibLimits::MaxTrials) return std::nullopt;
    return count - 1;
}

bool PlottableSensor(const calibdata::CalibState& s, int n) {
    return n >= 1 && n <= std::min<int>(s.NumberOfDeflectionSensors, calibdata::CalibLimits::MaxSensors);
}

int ShownSensorNumber(const calibdata::CalibState& s, int n) {
    // A KUAB FWD shows its sensors numbered from 0, so sensor 1 is shown as 0.
    return s.Manufacturer == calibdata::ManufacturerCode::KUAB ? n - 1 : n;
}

bool MarkPlotViewed(calibdata::CalibState& s, int n) {
    // Only numbers 1 to 26 are marked. The scan below stops at the sensors in use, so a flag for
    // an unused sensor never keeps the result true.
    if (n >= 1 && n <= 26) s.PlotViewed(n - 1) = true;
    const int sensors = std::clamp<int>(s.NumberOfDeflectionSensors, 0, 26);
    for (int k = 0; k < sensors; ++k)
        if (!s.PlotViewed(k)) return true;
    return false;
}

double PlottedR2(const calibdata::CalibState& s, bool loadCell, int sensorNumber) {
    const std::optional<int> trial = PlottedTrial(s);
    if (!trial || (!loadCell && !PlottableSensor(s, sensorNumber))) return 0;
    const calibdata::TrialRec& t = plottedRecord(s, loadCell, sensorNumber, *trial);
    const int n = dropCount(s);
    // With fewer than two drops the scatter term below is zero.
    if (n < 2) return 0;
    // The fit through the origin (the routine the FWD data page fits with), by its sums.
    double sxx = 0, sxy = 0, sy = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        const double x = t.DropData(i), y = s.RefPeaks(i);
        sxx += x * x;
        sxy += x * y;
        sy += y;
        syy += y * y;
    }
    // This test also rejects NaN, and an all-zero set of FWD readings leaves sxx at 0.
    if (!(sxx > 0)) return 0;
    const double slope = sxy / sxx;
    double sse = 0;
    for (int i = 0; i < n; ++i) {
        const double r = s.RefPeaks(i) - slope * t.DropData(i);
        sse += r * r;
    }
    // n·Syy − Sy² is n times the total sum of squares about the mean, so 1 − n·SSE/denominator
    // equals 1 − SSE/SST. Example: an SSE of 2 and an SST of 100 give 0.98.
    const double denominator = n * syy - sy * sy;
    if (denominator == 0) return 0;
    const double r2 = 1 - n * sse / denominator;
    return std::isfinite(r2) ? r2 : 0;
}

RegressionPlotDrawing DrawRegressionPlot(const calibdata::CalibState& s, int sensorNumber,
                                         const std::string& adjFactorText) {
    RegressionPlotDrawing d;
    d.loadCell = loadCellPlot(s);
    const bool english = s.EnglishUnits;
    if (d.loadCell) {
        d.horzTitle = "FWD Load Cell";
        d.vertTitle = "Reference Load Cell";
        d.units = english ? "pounds" : "kN";
    } else {
        d.horzTitle = "FWD Deflection Sensor";
        d.vertTitle = "Reference Accelerometer Deflection";
        d.units = english ? "mils" : "microns";
    }
    const std::optional<int> trial = PlottedTrial(s);
    // With no trial or an unusable sensor, the drawing keeps only its titles and units, and
    // complete stays false.
    if (!trial || (!d.loadCell && !PlottableSensor(s, sensorNumber))) return d;
    const calibdata::TrialRec& t = plottedRecord(s, d.loadCell, sensorNumber, *trial);
    const int n = dropCount(s);

    d.intervals = PlotIntervals(d.loadCell);
    if (d.loadCell) {
        d.frameCaption = "Load Cell Trial " + std::to_string(s.LoadCellRefTrials);
        d.vertMax = d.horzMax = LoadCellAxisMax(english);
    } else {
        d.frameCaption = "Reference Deflection Trial " + std::to_string(s.RefTrials);
        double m = 0;
        // The axis range must hold both the largest FWD reading and the largest reference peak.
        // Starting m at 0 keeps negative values from lowering it.
        for (int i = 0; i < n; ++i) m = std::max({m, t.DropData(i), s.RefPeaks(i)});
        d.vertMax = d.horzMax = SensorAxisMax(m, english);
    }

    // Vertical lines at whole numbers, as a whole-number loop over the rounded range and step.
    const double xStep = plat::Round((d.horzMax - d.horzMin) / d.intervals);
    // Example: a range of 0 to 50 with 5 intervals gives a step of 10 and lines at 0, 10, … 50;
    // the load cell's 24000 pounds over 12 intervals gives 2000. A step that rounds to 0 draws no
    // vertical lines instead of looping forever.
    if (xStep > 0) {
        const double last = plat::Round(d.horzMax);
        for (double k = plat::Round(d.horzMin); k <= last; k += xStep) d.verticalLines.push_back(k);
    }
    d.horizontalLines = PlotTicks(d.vertMin, d.vertMax, d.intervals);
    d.radius = PointRadius(d.horzMin, d.horzMax);

    // A non-numeric or infinite adjustment factor leaves complete false, so the page stops after
    // the grid and the diagonal.
    if (!plat::IsNumeric(adjFactorText)) return d;
    const double a = plat::Val(adjFactorText);
    if (!std::isfinite(a)) return d;
    d.fittedEnd = FittedLineEnd(a, d.horzMax, d.vertMax);
    for (int i = 0; i < n; ++i) d.points.push_back({t.DropData(i), s.RefPeaks(i)});
    d.complete = true;
    return d;
}

}  // namespace fwddata
