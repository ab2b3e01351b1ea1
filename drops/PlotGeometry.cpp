/*
 * Plans one plot of a DropRecord series without drawing it: sample windows, series choice, unit
 * conversion, axis scaling, grid ticks and coloured markers. PlanDrawing ties these together. It
 * checks the window, scans the chosen series for its y range, then pads that range and anchors it
 * at zero. It then lays x ticks in milliseconds, y ticks, the four markers and the g limit lines.
 * A step that cannot go on records why in Drawing::stop and returns at once, so later steps do not
 * fill their fields.
 */
#include "drops/PlotGeometry.h"

#include "calibdata/Units.h"
#include "platform/Format.h"

#include <cmath>

namespace drops::plot {

namespace {
using calibdata::units::kMicronsPerMil;
constexpr std::int32_t kPreWindow = 600;     // 40 ms
constexpr std::int32_t kWindowWidth = 3000;  // 200 ms

// Matches the record arrays' bounds, so the raw pointer reads in PlanDrawing stay inside them.
bool inArray(long long i) { return i >= 0 && i <= kLastSampleIndex; }
// Series 1 and 2 (velocity and deflection) are the ones whose units get converted.
bool deflectionLike(std::int32_t series) { return series == 1 || series == 2; }
std::int32_t roundWhole(double v) { return static_cast<std::int32_t>(plat::Round(v)); }
}  // namespace

Window AfterDrop(std::int32_t fulcrumIndex) {
    // Starts 40 ms before the fulcrum, clamped at 0: fulcrum 400 gives 0 to 3000, and fulcrum 1000
    // gives 400 to 3400.
    const std::int32_t first = fulcrumIndex - kPreWindow > 0 ? fulcrumIndex - kPreWindow : 0;
    return {first, first + kWindowWidth};
}

Window Zoomed(Page page, const DropRecord& record, Window current) {
    const std::int32_t anchor = page == Page::Drop ? record.FulcrumIndex : record.PeakSearchStart;
    // An anchor at or below 600 keeps the current first sample rather than clamping to 0.
    const std::int32_t first = anchor > kPreWindow ? anchor - kPreWindow : current.first;
    return {first, first + kWindowWidth};
}

Window Unzoomed(std::int32_t sampleCount) { return {1, sampleCount - 1}; }

Window FulcrumView(const DropRecord& record) {
    // The left edge sits 25 times FulcrumViewMargin before the noise window and the right edge
    // FulcrumViewMargin after the pulse start. With the default 25, NoiseWindowStart 1000 and
    // PulseStartIndex 1500 give 375 to 1525.
    return {record.NoiseWindowStart - 25 * record.FulcrumViewMargin, record.PulseStartIndex + record.FulcrumViewMargin};
}

std::string_view ZoomCaption(bool zoomedIn) { return zoomedIn ? "Zoomed In" : "Unzoomed"; }

// Returns element 0's address, which callers index directly. Series 3 is StdDevShort only on the
// drop page, and every other case falls back to Deflection.
const double* SeriesData(const DropRecord& record, Page page, std::int32_t plotSeries) {
    switch (plotSeries) {
    case 0: return &record.RelativeAccelerationG(0);
    case 1: return &record.Velocity(0);
    case 3:
        if (page == Page::Drop) return &record.StdDevShort(0);
        break;
    default: break;
    }
    return &record.Deflection(0);
}

double ToDisplayUnits(double value, Page page, std::int32_t procedure, std::int32_t plotSeries, bool englishUnits) {
    // For a load cell drop, series 1 and 2 hold pound-force, so English shows them as they are and
    // metric multiplies them to kilonewtons.
    if (page == Page::Drop && procedure == 5 && deflectionLike(plotSeries))
        return englishUnits ? value : value * calibdata::units::kKilonewtonsPerPound;
    if (englishUnits && deflectionLike(plotSeries)) return value / kMicronsPerMil;
    return value;
}

std::string YTitle(Page page, std::int32_t procedure, std::int32_t plotSeries, bool englishUnits) {
    if (page == Page::Drop && procedure == 5) {
        if (plotSeries == 0) return "volts";
        return englishUnits ? "lbf" : "kN";
    }
    switch (plotSeries) {
    case 0:
    case 3: return "g";
    case 1: return englishUnits ? "mils/s" : "microns/s";
    default: return englishUnits ? "mils" : "microns";
    }
}

std::optional<std::string> PeakUnits(Page page, std::int32_t plotSeries, bool englishUnits) {
    // Only the trigger page's deflection plot shows peak units.
    if (page != Page::Trigger || plotSeries != 2) return std::nullopt;
    return englishUnits ? "mils" : "microns";
}

// Rounds a span up to a grid-friendly value: 37 gives Round(7.9) * 5 = 40, and 430 gives
// Round(9.1) * 50 = 450. Spans below 1, or of 100000 and more, come back unchanged.
double GridRange(double r) {
    if (r < 1) return r;
    if (r < 10) return plat::Round(r + 0.5) * 0.5;
    if (r < 100) return plat::Round(r / 5 + 0.5) * 5;
    if (r < 1000) return plat::Round(r / 50 + 0.5) * 50;
    if (r < 10000) return plat::Round(r / 500 + 0.5) * 500;
    if (r < 100000) return plat::Round(r / 5000 + 0.5) * 5000;
    return r;
}

// About a fifth of the window. Widths below 5 give a step of 0 or less, for which PlanDrawing
// draws no vertical lines.
std::int32_t XGridStep(Window w) { return roundWhole(static_cast<double>(w.last - w.first) / 5 - 0.5); }

Colour SampleColour(const DropRecord& r, std::int32_t i) {
    // The zero period is tested first, so it stays red where it overlaps the green run from pulse
    // start to peak.
    if (r.NoiseWindowStart <= i && i <= r.NoiseWindowEnd) return kRed;
    if (r.PulseStartIndex <= i && i <= r.PeakIndex) return kGreen;
    return kBlue;
}

std::optional<std::int32_t> XTickLeft(const Layout& l, Window w, double x) {
    const double width = std::abs(static_cast<double>(w.last - w.first));
    // A zero-width window would divide by zero, so it gives no position.
    if (width == 0) return std::nullopt;
    return roundWhole(l.pictureLeft + l.pictureWidth * (x - w.first) / width - l.xLabelWidth / 2);
}

std::optional<std::int32_t> YTickTop(const Layout& l, double yTop, double yBottom, double y) {
    const double height = std::abs(yTop - yBottom);
    // A flat or non-finite y span has no scale, so it gives no position.
    if (height == 0 || !std::isfinite(height)) return std::nullopt;
    return roundWhole(l.pictureTop + l.pictureHeight * (yTop - y) / height - l.yLabelHeight / 2);
}

namespace {
// Adds a grid line and its label; false when the label would be the eleventh.
bool addTick(std::vector<double>& lines, std::vector<Tick>& ticks, double value, std::string caption) {
    lines.push_back(value);
    // The line is pushed before the limit check, so the overflowing line is kept even though its
    // label is not.
    if (static_cast<int>(ticks.size()) >= kMaxTickLabels) return false;
    ticks.push_back({value, std::move(caption)});
    return true;
}
}  // namespace

void YGrid(double top, double bottom, double step, Page page, Drawing& d) {
    // A step of zero or below would never end the loops.
    if (!(step > 0)) return;
    const char* pattern = page == Page::Drop ? "#0.0#" : "#0.0";
    // Lines run upward from one step to the top, then downward from minus one step to the bottom;
    // zero itself gets no line.
    for (double y = step; y <= top; y += step) {
        if (!addTick(d.yGridLines, d.yTicks, y, plat::FormatDifference(y, pattern))) {
            d.stop = Stop::YTick;
            return;
        }
    }
    for (double y = -step; y >= bottom; y -= step) {
        if (!addTick(d.yGridLines, d.yTicks, y, plat::FormatDifference(y, pattern))) {
            d.stop = Stop::YTick;
            return;
        }
    }
}

Drawing PlanDrawing(const DropRecord& record, const Request& q) {
    Drawing d;
    d.yTitle = YTitle(q.page, q.procedure, q.plotSeries, q.englishUnits);
    d.peakUnits = PeakUnits(q.page, q.plotSeries, q.englishUnits);
    const Window w = q.window;
    auto display = [&](double v) { return ToDisplayUnits(v, q.page, q.procedure, q.plotSeries, q.englishUnits); };

    // The y range over the window.
    if (!inArray(w.first) || !inArray(w.last) || w.last < w.first) {
        d.stop = Stop::Range;
        return d;
    }
    const double* values = SeriesData(record, q.page, q.plotSeries);
    double smallest = display(values[w.first]), largest = smallest;
    for (std::int32_t i = w.first; i <= w.last; ++i) {
        const double v = display(values[i]);
        if (!std::isfinite(v)) {
            d.stop = Stop::Range;
            return d;
        }
        if (v < smallest) smallest = v;
        if (v > largest) largest = v;
    }
    // Pads by 10 % away from zero: values from -2 to 8 give -2.2 to 8.8. A range lying wholly on
    // one side is then stretched to reach 0.
    d.yBottom = smallest < 0 ? smallest * 1.1 : smallest * 0.9;
    d.yTop = largest < 0 ? largest * 0.9 : largest * 1.1;
    if (d.yBottom < 0 && d.yTop < 0) d.yTop = 0;
    if (d.yBottom > 0 && d.yTop > 0) d.yBottom = 0;

    d.gridRange = GridRange(d.yTop - d.yBottom);
    d.yStep = d.gridRange / 5;
    // A flat series has no span to divide into grid steps.
    if (d.yTop - d.yBottom == 0) {
        d.stop = Stop::Scale;
        return d;
    }

    // Vertical grid lines with their labels in milliseconds.
    d.xStep = XGridStep(w);
    if (d.xStep > 0) {
        for (std::int32_t x = w.first; x <= w.last; x += d.xStep) {
            // Sample index over 15 gives milliseconds at 15000 samples per second.
            if (!addTick(d.xGridLines, d.xTicks, x, plat::FormatDifference(x / 15.0, "#0"))) {
                d.stop = Stop::XTick;
                return d;
            }
        }
    }
    YGrid(d.yTop, d.yBottom, d.yStep, q.page, d);
    if (d.stop != Stop::None) return d;

    // The ends of the zero period, the peak and the pulse start are each checked before values is
    // read at them.
    for (std::int32_t index : {static_cast<std::int32_t>(record.NoiseWindowStart),
                               static_cast<std::int32_t>(record.NoiseWindowEnd), record.PeakIndex,
                               static_cast<std::int32_t>(record.PulseStartIndex)}) {
        if (!inArray(index)) {
            d.stop = Stop::Marker;
            return d;
        }
        d.markers.emplace_back(index, display(values[index]));
    }

    if (q.plotSeries == 0) {
        // The limit lines at 3.9 g and -5.9 g appear only when the padded range reaches past them.
        if (d.yTop > 3.9) d.limitLines.push_back(3.9);
        if (d.yBottom < -5.9) d.limitLines.push_back(-5.9);
    }
    return d;
}

}  // namespace drops::plot
