#pragma once
// What the drop response plots draw, without drawing: the sample windows, the series and
// its display units and title, the y range and the grid, the tick labels with their
// captions and positions, the colour of each sample, the four markers and the range
// limit lines of the acceleration. The drop page and the trigger page each have a plot;
// they differ only where a function takes the page.
//
// A drawing that cannot be made stops where it fails and draws nothing after: a sample
// index outside 0 to 15000 (or a window that ends before it begins), a y range of 0 or a
// value that is not finite (no scale can be set), an axis that needs an eleventh tick
// label, a marker outside the array. PlotDrawing::stop says where; everything listed
// before that point is drawn. A grid step of 0 draws no grid lines and no labels.
#include "calibdata/PageServices.h"
#include "drops/DropRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drops::plot {

enum class Page { Drop, Trigger };

// Colours as &HBBGGRR numbers, from the pages' palette.
using Colour = calibdata::pages::Colour;
inline constexpr Colour kGrid = calibdata::pages::ColourLightGrey;
inline constexpr Colour kZeroLine = calibdata::pages::ColourGreen;
inline constexpr Colour kBlue = calibdata::pages::ColourBlue;
inline constexpr Colour kRed = calibdata::pages::ColourRed;
inline constexpr Colour kGreen = calibdata::pages::ColourGreen;
inline constexpr Colour kMarker = calibdata::pages::ColourBlack;
inline constexpr Colour kLimitLine = calibdata::pages::ColourRed;

inline constexpr int kMaxTickLabels = 10;  // tick labels 1 to 10 of each axis besides label 0

// ---- Windows (first and last sample drawn) -----------------------------------------
struct Window {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool operator==(const Window&) const = default;
};
// After an analysed drop (both pages): 40 ms before the fulcrum (0 at the earliest), 200 ms wide.
Window AfterDrop(std::int32_t fulcrumIndex);
// chkZoom ticked: 40 ms before the fulcrum (drop page) or the peak search start (trigger
// page) when that lies past 600, else from the present first sample; 200 ms wide.
Window Zoomed(Page page, const DropRecord& record, Window current);
// chkZoom or chkFulcrum cleared: the whole record but its first and last sample.
Window Unzoomed(std::int32_t sampleCount);
// chkFulcrum ticked (drop page): from 25 margins before the zero period to a margin after
// the start of the rise.
Window FulcrumView(const DropRecord& record);
// lblZoomed beside the plot: "Zoomed In" for a window narrower than the record (zoomed or
// the fulcrum view), "Unzoomed" for the whole record.
std::string_view ZoomCaption(bool zoomedIn);

// ---- Series, units, titles -----------------------------------------------------------
// The array drawn for PlotSeries: 0 RelativeAccelerationG, 1 Velocity, 2 Deflection,
// 3 StdDevShort on the drop page; any other value Deflection. Elements 0 to 15000.
const double* SeriesData(const DropRecord& record, Page page, std::int32_t plotSeries);
double ToDisplayUnits(double value, Page page, std::int32_t procedure, std::int32_t plotSeries, bool englishUnits);
// lblYTitle.
std::string YTitle(Page page, std::int32_t procedure, std::int32_t plotSeries, bool englishUnits);
// lblPeakUnits: the trigger page takes the deflection unit when series 2 is drawn.
std::optional<std::string> PeakUnits(Page page, std::int32_t plotSeries, bool englishUnits);

// ---- Grid ---------------------------------------------------------------------------------
// The rounded range R of a y range r; the y grid step is R / 5.
double GridRange(double r);
// The x grid step of a window: Round((last - first) / 5 - 0.5).
std::int32_t XGridStep(Window window);

// ---- Colours ------------------------------------------------------------------------------
// Red in the zero period tested for noise, else green on the rising edge, else blue.
Colour SampleColour(const DropRecord& record, std::int32_t index);

// ---- Tick label positions (page coordinates, whole numbers) --------------------------------
struct Layout {
    double pictureLeft = 0, pictureTop = 0, pictureWidth = 0, pictureHeight = 0;
    double xLabelWidth = 0;   // width of lblXTic(0)
    double yLabelHeight = 0;  // height of lblYTic(0)
};
// Nothing when the scale has no width or height.
std::optional<std::int32_t> XTickLeft(const Layout& layout, Window window, double x);
std::optional<std::int32_t> YTickTop(const Layout& layout, double yTop, double yBottom, double y);

// ---- A whole drawing ----------------------------------------------------------------------
enum class Stop {
    None,     // drawn to the end
    Range,    // a sample outside the array or a value that is not finite: only the title is set
    Scale,    // a y range of 0: only the title is set
    XTick,    // the eleventh x label: the grid lines listed are drawn, the last without its label
    YTick,    // the same on the y axis
    Marker,   // a marker outside the array: the markers listed are drawn
};

struct Tick {
    double value = 0;
    std::string caption;
};

struct Drawing {
    std::string yTitle;
    std::optional<std::string> peakUnits;
    Stop stop = Stop::None;
    double yTop = 0, yBottom = 0;  // PlotYTop, PlotYBottom (display units)
    double gridRange = 0;          // R
    double yStep = 0;              // R / 5
    std::int32_t xStep = 0;
    std::vector<double> xGridLines;  // x of each vertical grid line, in the order drawn
    std::vector<Tick> xTicks;        // its label (one fewer than lines when the labels ran out)
    std::vector<double> yGridLines;  // y of each horizontal grid line: above zero, then below
    std::vector<Tick> yTicks;
    // Markers in the order drawn: sample index and the displayed value it reaches up to.
    std::vector<std::pair<std::int32_t, double>> markers;
    std::vector<double> limitLines;  // series 0: 3.9 and/or -5.9
};

struct Request {
    Page page = Page::Drop;
    std::int32_t plotSeries = 0;
    std::int32_t procedure = 0;
    bool englishUnits = true;
    Window window;
};

Drawing PlanDrawing(const DropRecord& record, const Request& request);

// The y grid lines from step upwards while at most top, then from -step downwards while
// at least bottom (y accumulated by adding the step); stops at the eleventh label.
// Nothing for a step that is not above 0.
void YGrid(double top, double bottom, double step, Page page, Drawing& drawing);

}  // namespace drops::plot
