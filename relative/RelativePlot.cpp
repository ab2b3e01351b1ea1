/*
 * Computes what the relative plot page draws, from the trial records and without widgets: the
 * deflection scale, the grid, the labels, the position of each marker, the marker shapes and
 * colours, and the verdict on the standard error. DrawRelativePlot reads the sensor count and the
 * RelTrials index from the state and checks both against the label limits. It passes every drop of
 * every sensor to RelativePlotScale, then lays out the grid and the labels and maps each drop onto
 * the plot box. The page paints each marker with PlotShape and SensorColour.
 */
#include "relative/RelativePlot.h"

#include "calibdata/CalibState.h"
#include "platform/Format.h"
#include "relative/CenterAnalysis.h"

#include <cmath>
#include <stdexcept>

namespace relative {

namespace {

// Whole twips as the label positions take them (halves to even).
double labelPlace(double v) { return static_cast<double>(plat::CLng(v)); }

}  // namespace

// The low end widens by a tenth of (high - low); the high end by a tenth of (high - lower). For 10
// and 20 mils: lower 9, upper 21.1, centre Round(30.1)/2 = 15, span 2 * 6.1 = 12.2, range rounded
// up to 16, so the axis runs from 7 to 23.
PlotScale RelativePlotScale(const std::vector<double>& deflections, bool englishUnits) {
    double low = 1000, high = 0;
    for (double d : deflections) {
        if (d < low) low = d;
        if (d > high) high = d;
    }
    const double lower = low - 0.1 * (high - low);
    const double upper = high + 0.1 * (high - lower);
    PlotScale s;
    // English centres land on a multiple of 0.5 mils, metric ones on a multiple of 5 microns.
    s.yCenter = englishUnits ? plat::Round(upper + lower, 0) / 2 : 5 * plat::Round((upper + lower) / 10, 0);
    const double span = s.yCenter - lower < upper - s.yCenter ? 2 * (upper - s.yCenter) : 2 * (s.yCenter - lower);
    const double step = englishUnits ? 4 : 80;
    s.yRange = std::ceil(span / step) * step;
    // Equal deflections give a span of 0. At 10 mils each, the range becomes 4 and the axis runs
    // from 8 to 12, so the marker mapping never divides by zero.
    if (s.yRange <= 0) s.yRange = step;
    s.yMin = s.yCenter - s.yRange / 2;
    s.yMax = s.yCenter + s.yRange / 2;
    return s;
}

calibdata::pages::Colour SensorColour(int sensor) {
    // The double modulo keeps negative numbers in 0..3. Sensors 1, 5 and 9 are blue; 4, 8 and 12
    // are black.
    switch (((sensor % 4) + 4) % 4) {
    case 1: return calibdata::pages::ColourBlue;
    case 2: return calibdata::pages::ColourRed;
    case 3: return calibdata::pages::ColourDarkGreen;
    default: return calibdata::pages::ColourBlack;
    }
}

// Each shape fits the 100-twip square around (x, y). Sensor 10 repeats the three spokes of case 0,
// and 9 is the diamond.
std::vector<PlotPrimitive> PlotShape(int sensor, double x, double y) {
    using P = PlotPrimitive;
    if (sensor < 0) return {};
    auto line = [](double x1, double y1, double dx, double dy) { return P{P::Line, x1, y1, x1 + dx, y1 + dy, 0}; };
    const P cross1 = line(x - 50, y - 50, 100, 100), cross2 = line(x - 50, y + 50, 100, -100);
    const P plus1 = line(x, y - 50, 0, 100), plus2 = line(x - 50, y, 100, 0);
    switch (sensor % 10) {
    case 0: return {line(x, y, 0, -50), line(x, y, -50, 50), line(x, y, 50, 50)};
    case 1: return {P{P::Box, x - 50, y - 50, x + 50, y + 50, 0}};
    case 2: return {P{P::Circle, x, y, 0, 0, 50}};
    case 3: return {cross1, cross2};
    case 4: return {line(x, y - 50, 50, 100), line(x + 50, y + 50, -100, 0), line(x - 50, y + 50, 50, -100)};
    case 5: return {plus1, plus2};
    case 6: return {P{P::FilledBox, x - 50, y - 50, x + 50, y + 50, 0}};
    case 7: return {P{P::FilledCircle, x, y, 0, 0, 50}};
    case 8: return {cross1, cross2, plus1, plus2};
    default:
        return {line(x, y - 50, 50, 50), line(x + 50, y, -50, 50), line(x, y + 50, -50, -50),
                line(x - 50, y, 50, -50)};
    }
}

RelativePlotDrawing DrawRelativePlot(const calibdata::CalibState& state, const PlotRequest& request) {
    const int n = state.NumberOfDeflectionSensors;
    const int k = state.RelTrials;
    // k is the index of the trial on screen, so the message counts from 1.
    if (k < 0 || k >= calibdata::CalibLimits::MaxTrials)
        throw std::invalid_argument("no relative trial " + std::to_string(k + 1));
    if (n < 1 || n > kPlotSensorLabels) throw std::invalid_argument("no legend for " + std::to_string(n) + " sensors");
    // A field trial has one set per sensor. These checks keep the set, drop and legend labels
    // within the arrays the page creates.
    const int sets = request.fieldMode ? n : kCenterRelativeSets;
    const int drops = sets * kRelativeDropsPerSet;
    if (sets > kPlotSetLabels || drops > calibdata::CalibLimits::MaxRelativeDrops)
        throw std::invalid_argument("no labels for " + std::to_string(sets) + " sets");

    RelativePlotDrawing d;
    d.axisCaption = state.EnglishUnits ? "Deflections (mils)" : "Deflections (microns)";
    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < drops; ++j) values.push_back(state.SensorData(i).RelTrial(k).DropData(j));
    d.scale = RelativePlotScale(values, state.EnglishUnits);
    d.plot = request.box;
    const PlotRect& p = d.plot;

    const double setWidth = (p.right - p.left) / sets;
    for (int s = 0; s <= sets; ++s) d.verticalLines.push_back(p.left + s * setWidth);
    for (int s = 0; s < sets; ++s) {
        // The five drop labels sit at fifths of the set around its centre. Drop jj therefore lands
        // (jj + 0.5) fifths into the set, the same x as marker s * 5 + jj.
        const double x = p.left + setWidth / 2 + s * setWidth;
        d.setLabels.push_back({labelPlace(x - request.setLabelWidth / 2), std::to_string(s + 1)});
        for (int drop = -2; drop <= 2; ++drop)
            d.dropLabels.push_back(
                {labelPlace(x + drop * setWidth / 5 - request.setLabelWidth / 2), std::to_string(drop + 3)});
    }
    // Top is above bottom, so the step is negative and the lines climb from yMin at the bottom to
    // yMax at the top. With 7 and 23 the labels read 7, 9, ..., 23.
    const double gridStep = (p.top - p.bottom) / 8;
    double value = d.scale.yMin;
    for (int g = 0; g <= 8; ++g) {
        const double y = p.bottom + g * gridStep;
        d.horizontalLines.push_back(y);
        d.deflectionLabels.push_back({labelPlace(y - request.deflectionLabelHeight / 2),
                                      plat::FormatDifference(plat::Round(value, 2), state.EnglishUnits ? "#,##0.0" : "#,##0")});
        value += (d.scale.yMax - d.scale.yMin) / 8;
    }
    // KUAB legends count D0 to D(n-1), the others D1 to Dn. Entries stack 300 twips apart,
    // starting 500 below the plot top.
    const bool kuab = state.Manufacturer == calibdata::ManufacturerCode::KUAB;
    for (int i = 1; i <= n; ++i)
        d.sensorLabels.push_back({labelPlace(p.top + 500 + (i - 1) * 300 - request.deflectionLabelHeight / 2),
                                  "D" + std::to_string(kuab ? i - 1 : i)});
    for (int i = 1; i <= n; ++i) {
        const calibdata::pages::Colour colour = SensorColour(i);
        // The legend marker goes 200 twips left of the legend labels, level with its own label;
        // the sensor's drop markers follow it.
        d.markers.push_back({i, request.legendLeft - 200, d.sensorLabels[i - 1].place + 100, colour});
        for (int j = 0; j < drops; ++j) {
            const double x = p.left + (j + 0.5) * (p.right - p.left) / drops;
            // yMin maps to the bottom edge and yMax to the top.
            const double y = p.bottom + (state.SensorData(i - 1).RelTrial(k).DropData(j) - d.scale.yMin) /
                                            (d.scale.yMax - d.scale.yMin) * (p.top - p.bottom);
            d.markers.push_back({i, x, y, colour});
        }
    }
    return d;
}

PlotVerdict RelativePlotVerdict(const std::string& standardErrorText, bool englishUnits) {
    // The box text is in the page's unit and is judged in microns.
    const double microns = StdErrorMicrons(StdErrorFromText(standardErrorText), englishUnits);
    PlotVerdict v;
    v.passes = StdErrorPasses(microns);
    v.boxColour = v.passes ? calibdata::pages::ColourGreen : calibdata::pages::ColourLightOrange;
    return v;
}

}  // namespace relative
