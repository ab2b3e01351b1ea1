#pragma once
// The drop response plot of the drop page and the trigger page: the picture picDropResponse
// painting what the plot geometry plans (dotted grey grid, green zero line, the curve
// coloured by phase, black markers, red limit lines), and the plot's controls on its page:
// the tick labels lblXTic_k / lblYTic_k (k = 1 to 10 made at load, hidden, tag "WCXYD"),
// the axis titles lblXTitle and lblYTitle, and the window and series the page chooses.
#include <QWidget>

#ifndef Q_MOC_RUN
#include "drops/PlotGeometry.h"
#endif

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
namespace shell { class Page; }

namespace drops {

class DropResponsePicture : public QWidget {
    Q_OBJECT
public:
    explicit DropResponsePicture(QWidget* parent = nullptr);

    // What to paint; nothing is painted without a record.
    void setDrawing(const DropRecord* record, const plot::Request& request, const plot::Drawing& drawing);
    void clearDrawing();
    const plot::Drawing& drawing() const { return drawing_; }
    // The resize of the picture itself: the page redraws only while a drop is shown.
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const DropRecord* record_ = nullptr;
    plot::Request request_;
    plot::Drawing drawing_;
};

// The plot state of one page and its labels.
class DropPlot {
public:
    DropPlot() = default;
    // The labels lblXTic_0 and lblYTic_0 exist at design time; MakeTickLabels adds 1 to 10.
    DropPlot(plot::Page page, DropResponsePicture* picture, QLabel* xTic0, QLabel* yTic0, QLabel* xTitle,
             QLabel* yTitle);

    // Elements 1 to 10 of each tick label array, hidden, with the layout letters "WCXYD".
    void MakeTickLabels();

    std::int32_t PlotSeries = 0;
    plot::Window window;  // PlotFirstSample, PlotLastSample
    bool DropShown = false;

    // PlotResponse: plans the drawing of the chosen series over the window and shows it.
    void PlotResponse(const DropRecord& record, std::int32_t procedure, bool englishUnits);
    void Clear();

    QLabel* xTick(int k) const { return xTics_[static_cast<std::size_t>(k)]; }
    QLabel* yTick(int k) const { return yTics_[static_cast<std::size_t>(k)]; }

private:
    void hideTicks();

    plot::Page page_ = plot::Page::Drop;
    DropResponsePicture* picture_ = nullptr;
    QLabel* xTitle_ = nullptr;
    QLabel* yTitle_ = nullptr;
    std::array<QLabel*, plot::kMaxTickLabels + 1> xTics_{};
    std::array<QLabel*, plot::kMaxTickLabels + 1> yTics_{};
};

// The response plot's controls on a page, made in this order as the drop page and the trigger
// page lay them out (twips): the y axis title lblYTitle (left 240, 300 above the picture), the
// picture picDropResponse (left 1200, top `pictureTop`, 7900 x 4080), the y tick label
// lblYTic_0 "0" (120 above the picture), the x tick label lblXTic_0 "0" under the picture's
// left edge, hidden (the x labels come from the drawing; element 0 only lends them its size
// and font), and the x axis title lblXTitle "milliseconds" under the middle. `plot` becomes
// the plot over them; a resize of the picture calls `redraw` while the plot shows a drop.
void BuildResponsePlot(shell::Page& page, plot::Page which, int pictureTop, DropPlot& plot,
                       std::function<void()> redraw);

// The frame "Graphed Data" (Frame1) beside the plot, with the series buttons optAcceleration,
// optVelocity, optDeflection and on the drop page optStdDev ("SD"), the box chkZoom ("&Zoom"),
// on the drop page chkFulcrum ("&Fulcrum") beside it, and the label lblZoomed ("Unzoomed")
// under them. The frame stands at left 9360, `top`, 2400 wide (twips), as high as its
// controls need. A series button's click calls `series` with its PlotSeries (0 to 3); a
// change of a box's state, by the operator or by the page's own code, calls `zoom` or
// `fulcrum`, as a click would.
struct GraphedData {
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optAcceleration = nullptr;
    QRadioButton* optVelocity = nullptr;
    QRadioButton* optDeflection = nullptr;
    QRadioButton* optStdDev = nullptr;  // drop page only
    QCheckBox* chkZoom = nullptr;
    QCheckBox* chkFulcrum = nullptr;  // drop page only
    QLabel* lblZoomed = nullptr;
};
struct GraphedDataHandlers {
    std::function<void(std::int32_t series)> series;
    std::function<void()> zoom;
    std::function<void()> fulcrum;  // drop page only
};
GraphedData BuildGraphedDataFrame(shell::Page& page, plot::Page which, int top, GraphedDataHandlers handlers);

}  // namespace drops
