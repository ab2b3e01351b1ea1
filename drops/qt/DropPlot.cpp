/*
 * Paints a drop's response curve in a white picture, keeps the plot's tick labels and titles in
 * step with it, and builds the plot's controls and the Graphed Data frame on a page.
 * DropPlot::PlotResponse plans the drawing, places and shows the tick labels, then hands the
 * record, request and drawing to DropResponsePicture, which repaints from them. PlotResponse needs
 * MakeTickLabels to have filled tick elements 1 onwards first.
 */
#include "drops/qt/DropPlot.h"

#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/qt/Page.h"
#include "shell/qt/QtLayout.h"

#include "shell/qt/ExceptionBarrier.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QPolygonF>
#include <QResizeEvent>

namespace drops {

using shell::kTag;

namespace {

// Only these stops draw the curve, zero line and markers. Range and Scale paint nothing, and any
// other stop paints the grid alone.
bool curveDrawn(plot::Stop stop) { return stop == plot::Stop::None || stop == plot::Stop::Marker; }

// Flat caps end each line exactly at its end points, so the 4-pixel runs and the dotted lines do
// not overshoot.
QPen pen(plot::Colour colour, qreal width, Qt::PenStyle style) {
    QPen p(plat::basicColor(colour), width, style);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

}  // namespace

DropResponsePicture::DropResponsePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picDropResponse"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Only the record's address is kept, so the record must stay alive until the next setDrawing or
// clearDrawing, because every repaint reads its samples again.
void DropResponsePicture::setDrawing(const DropRecord* record, const plot::Request& request,
                                     const plot::Drawing& drawing) {
    record_ = record;
    request_ = request;
    drawing_ = drawing;
    update();
}

// A null record makes paintEvent return at once, leaving the white fill.
void DropResponsePicture::clearDrawing() {
    record_ = nullptr;
    drawing_ = {};
    update();
}

void DropResponsePicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) onResize();
}

// A sample index maps to a pixel column across the window, and a value maps to a row running from
// yTop at 0 down to yBottom at the height. With a window of 100 to 300 and a width of 400, sample
// 200 lands at x 200.
void DropResponsePicture::paintEvent(QPaintEvent*) {
    const plot::Drawing& d = drawing_;
    if (!record_ || d.stop == plot::Stop::Range || d.stop == plot::Stop::Scale) return;
    const plot::Window w = request_.window;
    const double xSpan = static_cast<double>(w.last - w.first);
    const double ySpan = d.yTop - d.yBottom;
    // An empty window or a flat value range would divide by zero, so nothing is painted.
    if (xSpan <= 0 || ySpan == 0) return;
    const double pw = width(), ph = height();
    auto px = [&](double x) { return (x - w.first) / xSpan * pw; };
    auto py = [&](double y) { return (d.yTop - y) / ySpan * ph; };

    QPainter p(this);
    // The grid, dotted.
    p.setPen(pen(plot::kGrid, 1, Qt::DotLine));
    for (double x : d.xGridLines) p.drawLine(QPointF(px(x), py(d.yBottom)), QPointF(px(x), py(d.yTop)));
    for (double y : d.yGridLines) p.drawLine(QPointF(px(w.first), py(y)), QPointF(px(w.last), py(y)));
    if (!curveDrawn(d.stop)) return;

    p.setPen(pen(plot::kZeroLine, 1, Qt::DotLine));
    p.drawLine(QPointF(px(w.first), py(0)), QPointF(px(w.last), py(0)));

    // The curve: every segment in the colour of its later sample, drawn as runs of one colour.
    const double* values = plot::SeriesData(*record_, request_.page, request_.plotSeries);
    // Raw series values are turned into the page's display units for the series, procedure and
    // unit system before they are mapped.
    auto display = [&](std::int32_t i) {
        return plot::ToDisplayUnits(values[i], request_.page, request_.procedure, request_.plotSeries,
                                    request_.englishUnits);
    };
    // Many samples fall on one pixel column: of each column's samples of one colour only the
    // first, the lowest, the highest and the last are joined, which draws the same line.
    QPolygonF run;
    plot::Colour runColour = plot::SampleColour(*record_, w.first);
    // Draws the run with a 4-pixel pen in its colour. A run of one point is drawn as a point, so
    // it still shows.
    auto flush = [&] {
        p.setPen(pen(runColour, 4, Qt::SolidLine));
        if (run.size() > 1)
            p.drawPolyline(run);
        else if (run.size() == 1)
            p.drawPoint(run.front());
    };
    // Gathers the samples of one pixel column. low is the point with the largest screen y and high
    // the one with the smallest, each with its sample index.
    struct Column {
        int pixel = 0;
        QPointF first, low, high, last;
        std::int32_t lowAt = 0, highAt = 0;
        bool open = false;
    } col;
    // Adds the column's first point, then its extremes in sample order, then its last, skipping
    // any point equal to the run's end, so a one-sample column adds one point. If the high is at
    // sample 5 and the low at 8, the order is first, high, low, last.
    auto closeColumn = [&] {
        if (!col.open) return;
        const QPointF& a = col.lowAt <= col.highAt ? col.low : col.high;
        const QPointF& b = col.lowAt <= col.highAt ? col.high : col.low;
        for (const QPointF& q : {col.first, a, b, col.last})
            if (run.isEmpty() || run.back() != q) run << q;
        col.open = false;
    };
    for (std::int32_t i = w.first; i <= w.last; ++i) {
        const QPointF point(px(i), py(display(i)));
        const plot::Colour c = plot::SampleColour(*record_, i);
        const int pixel = static_cast<int>(point.x());
        // A colour change closes the column and flushes the run. The new run starts at the old
        // run's last point, so the segment into this sample joins up and takes this sample's
        // colour.
        if (c != runColour) {
            closeColumn();
            const QPointF joint = run.isEmpty() ? point : run.back();
            flush();
            run.clear();
            run << joint;
            runColour = c;
        } else if (col.open && pixel != col.pixel) {
            closeColumn();
        }
        if (!col.open) {
            col = {pixel, point, point, point, point, i, i, true};
        } else {
            if (point.y() > col.low.y()) col.low = point, col.lowAt = i;
            if (point.y() < col.high.y()) col.high = point, col.highAt = i;
            col.last = point;
        }
    }
    closeColumn();
    flush();

    p.setPen(pen(plot::kMarker, 1, Qt::DotLine));
    // Each marker is a vertical line from the plot's bottom up to its value.
    for (const auto& [index, value] : d.markers)
        p.drawLine(QPointF(px(index), py(d.yBottom)), QPointF(px(index), py(value)));
    p.setPen(pen(plot::kLimitLine, 1, Qt::DotLine));
    for (double y : d.limitLines) p.drawLine(QPointF(px(w.first), py(y)), QPointF(px(w.last), py(y)));
}

// Only element 0 of each tick array is set here. Elements 1 onwards stay null until MakeTickLabels
// runs.
DropPlot::DropPlot(plot::Page page, DropResponsePicture* picture, QLabel* xTic0, QLabel* yTic0, QLabel* xTitle,
                   QLabel* yTitle)
    : page_(page), picture_(picture), xTitle_(xTitle), yTitle_(yTitle) {
    xTics_[0] = xTic0;
    yTics_[0] = yTic0;
}

// Each new label copies element 0's text, font, alignment and geometry. Its name is the part
// before the first underscore plus k, so lblXTic_0 gives lblXTic_1, lblXTic_2 and so on.
void DropPlot::MakeTickLabels() {
    for (int k = 1; k <= plot::kMaxTickLabels; ++k) {
        for (auto* array : {&xTics_, &yTics_}) {
            QLabel* first = (*array)[0];
            auto* label = new QLabel(first->text(), first->parentWidget());
            label->setObjectName(QStringLiteral("%1_%2").arg(first->objectName().section(QLatin1Char('_'), 0, 0)).arg(k));
            label->setFont(first->font());
            label->setAlignment(first->alignment());
            label->setGeometry(first->geometry());
            shell::setTag(label, kTag);
            label->hide();
            (*array)[static_cast<std::size_t>(k)] = label;
        }
    }
}

void DropPlot::hideTicks() {
    for (int k = 1; k <= plot::kMaxTickLabels; ++k) {
        if (xTics_[static_cast<std::size_t>(k)]) xTics_[static_cast<std::size_t>(k)]->hide();
        if (yTics_[static_cast<std::size_t>(k)]) yTics_[static_cast<std::size_t>(k)]->hide();
    }
}

void DropPlot::Clear() {
    hideTicks();
    picture_->clearDrawing();
}

// All tick labels are hidden first, then tick k of the drawing goes to label k + 1, so labels from
// an earlier plot stay hidden. Ticks beyond the array's capacity are not shown.
void DropPlot::PlotResponse(const DropRecord& record, std::int32_t procedure, bool englishUnits) {
    plot::Request request;
    request.page = page_;
    request.plotSeries = PlotSeries;
    request.procedure = procedure;
    request.englishUnits = englishUnits;
    request.window = window;
    const plot::Drawing d = plot::PlanDrawing(record, request);
    xTitle_->setText(QStringLiteral("milliseconds"));
    yTitle_->setText(plat::toQString(d.yTitle));
    hideTicks();

    const QRect pic = picture_->geometry();
    plot::Layout layout{static_cast<double>(pic.left()), static_cast<double>(pic.top()),
                        static_cast<double>(pic.width()), static_cast<double>(pic.height()),
                        static_cast<double>(xTics_[0]->width()), static_cast<double>(yTics_[0]->height())};
    for (std::size_t k = 0; k < d.xTicks.size() && k + 1 < xTics_.size(); ++k) {
        QLabel* l = xTics_[k + 1];
        // When no position comes back, the label keeps its last place but still gets its text and
        // is shown.
        if (const auto left = plot::XTickLeft(layout, window, d.xTicks[k].value)) l->move(*left, xTics_[0]->y());
        l->setText(plat::toQString(d.xTicks[k].caption));
        l->show();
    }
    for (std::size_t k = 0; k < d.yTicks.size() && k + 1 < yTics_.size(); ++k) {
        QLabel* l = yTics_[k + 1];
        if (const auto top = plot::YTickTop(layout, d.yTop, d.yBottom, d.yTicks[k].value)) l->move(yTics_[0]->x(), *top);
        l->setText(plat::toQString(d.yTicks[k].caption));
        l->show();
    }
    // With a curve drawn, the "0" label moves to the zero line's height.
    if (curveDrawn(d.stop))
        if (const auto top = plot::YTickTop(layout, d.yTop, d.yBottom, 0)) yTics_[0]->move(yTics_[0]->x(), *top);
    picture_->setDrawing(&record, request, d);
}

void BuildResponsePlot(shell::Page& page, plot::Page which, int pictureTop, DropPlot& plot,
                       std::function<void()> redraw) {
    constexpr int left = 1200, width = 7900, height = 4080;
    QLabel* yTitle = page.addControl<QLabel>("lblYTitle", 240, pictureTop - 300, 900, 280, kTag);
    auto* picture = page.addControl<DropResponsePicture>("picDropResponse", left, pictureTop, width, height, kTag);
    auto* yTic0 = page.addControl<QLabel>("lblYTic_0", 240, pictureTop - 120, 900, 240, kTag, nullptr, QStringLiteral("0"));
    yTic0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* xTic0 = page.addControl<QLabel>("lblXTic_0", left - 350, pictureTop + height + 60, 700, 240, kTag, nullptr,
                                          QStringLiteral("0"));
    xTic0->setAlignment(Qt::AlignCenter);
    xTic0->setVisible(false);
    QLabel* xTitle = page.addControl<QLabel>("lblXTitle", 4450, pictureTop + height + 360, 1400, 280, kTag, nullptr,
                                             QStringLiteral("milliseconds"));
    xTitle->setAlignment(Qt::AlignCenter);
    // The caller's DropPlot is replaced by one over the new controls. It must outlive the picture,
    // whose resize hook holds it by reference.
    plot = DropPlot(which, picture, xTic0, yTic0, xTitle, yTitle);
    picture->onResize = [&plot, redraw = std::move(redraw)] {
        if (plot.DropShown) redraw();
    };
}

GraphedData BuildGraphedDataFrame(shell::Page& page, plot::Page which, int top, GraphedDataHandlers handlers) {
    constexpr int left = 150, width = 2100, height = 300, rowStep = 330;
    const bool dropPage = which == plot::Page::Drop;
    const int rows = dropPage ? 4 : 3;
    // The rows set the heights. On the drop page, 4 rows give zoomTop 300 + 1320 + 60 = 1680,
    // zoomedTop 2040 and a frame 2640 high. On the trigger page, 3 rows give 1350, 1710 and 2310.
    const int zoomTop = 300 + rows * rowStep + 60, zoomedTop = zoomTop + 360;
    GraphedData g;
    g.Frame1 = page.addControl<QGroupBox>("Frame1", 9360, top, 2400, zoomedTop + 600, kTag, nullptr,
                                          QStringLiteral("Graphed Data"));
    struct Series {
        const char* name;
        const char* caption;
        QRadioButton** button;
    };
    const Series series[] = {{"optAcceleration", "Acceleration", &g.optAcceleration},
                             {"optVelocity", "Velocity", &g.optVelocity},
                             {"optDeflection", "Deflection", &g.optDeflection},
                             {"optStdDev", "SD", &g.optStdDev}};
    int y = 300;
    std::int32_t number = 0;
    for (const Series& s : series) {
        // The trigger page stops after three rows, so optStdDev is never made there and stays
        // null.
        if (number == rows) break;
        *s.button = page.addControl<QRadioButton>(s.name, left, y, width, height, kTag, g.Frame1,
                                                  QString::fromLatin1(s.caption));
        // Each button passes the number captured when it was made, which is its row from 0. The
        // connection lives as long as the frame.
        QObject::connect(*s.button, &QRadioButton::clicked, g.Frame1,
                         shell::Guarded([f = handlers.series, number] { f(number); }));
        y += rowStep;
        ++number;
    }
    g.chkZoom = page.addControl<QCheckBox>("chkZoom", left, zoomTop, dropPage ? 1000 : width, height, kTag, g.Frame1,
                                           QStringLiteral("&Zoom"));
    QObject::connect(g.chkZoom, &QCheckBox::toggled, g.Frame1, shell::Guarded([f = handlers.zoom] { f(); }));
    if (dropPage) {
        g.chkFulcrum = page.addControl<QCheckBox>("chkFulcrum", 1200, zoomTop, 1150, height, kTag, g.Frame1,
                                                  QStringLiteral("&Fulcrum"));
        QObject::connect(g.chkFulcrum, &QCheckBox::toggled, g.Frame1, shell::Guarded([f = handlers.fulcrum] { f(); }));
    }
    g.lblZoomed = page.addControl<QLabel>("lblZoomed", left, zoomedTop, width, height, kTag, g.Frame1,
                                          QStringLiteral("Unzoomed"));
    return g;
}

}  // namespace drops
