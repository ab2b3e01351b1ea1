/*
 * Paints a regression plot drawing on a widget. setDrawing keeps a copy and marks it drawn, clear
 * drops that mark, and both ask for a repaint. paintEvent maps the drawing's user range onto the
 * widget, with horzMin at the left edge and vertMax at the top. It draws the grid, the diagonal
 * and the fitted line through that mapping, then resets it and draws the point circles in pixels.
 * toPixels gives callers the same mapping, and resizeEvent emits resized so a listener can redraw
 * for the new size.
 */
#include "fwddata/qt/RegressionPlotArea.h"

#include "calibdata/Palette.h"
#include "platform/qt/Colors.h"

#include <QPainter>
#include <QPen>

namespace fwddata {

RegressionPlotArea::RegressionPlotArea(QWidget* parent) : QWidget(parent) {
    plat::setBackColor(this, calibdata::pages::ColourWindowBackground);
}

void RegressionPlotArea::clear() {
    drawn_ = false;
    update();
}

void RegressionPlotArea::setDrawing(const RegressionPlotDrawing& drawing) {
    drawing_ = drawing;
    drawn_ = true;
    update();
}

// Uses the same mapping as paintEvent. With horzMin 0, horzMax 100 and width 500, x 20 lands at
// 100 px. With vertMin 0, vertMax 50 and height 250, y 10 lands at (50 − 10) / 50 × 250 = 200 px.
QPointF RegressionPlotArea::toPixels(double x, double y) const {
    const RegressionPlotDrawing& d = drawing_;
    const double w = d.horzMax - d.horzMin, h = d.vertMax - d.vertMin;
    // A zero-width or zero-height range would divide by zero, so the point falls back to the
    // origin instead.
    if (w == 0 || h == 0) return {};
    return {(x - d.horzMin) / w * width(), (d.vertMax - y) / h * height()};
}

void RegressionPlotArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void RegressionPlotArea::paintEvent(QPaintEvent*) {
    if (!drawn_) return;
    const RegressionPlotDrawing& d = drawing_;
    const double w = d.horzMax - d.horzMin, h = d.vertMax - d.vertMin;
    if (w == 0 || h == 0) return;
    QPainter painter(this);
    // The user scale: left edge horzMin, top edge vertMax, values growing upward.
    QTransform scale;
    // The translation is applied to points before the scale, so a point maps to ((x − horzMin) ×
    // width / w, (vertMax − y) × height / h), the same as toPixels. The negative vertical factor
    // makes values grow upward.
    scale.scale(width() / w, -height() / h);
    scale.translate(-d.horzMin, -d.vertMax);
    painter.setTransform(scale);
    auto pen = [](const QColor& colour, int width, Qt::PenStyle style) {
        QPen p(colour);
        p.setCosmetic(true);  // widths in pixels, whatever the scale
        p.setWidth(width);
        p.setStyle(style);
        return p;
    };
    painter.setPen(pen(plat::basicColor(calibdata::pages::ColourLightGrey), 1, Qt::DotLine));
    for (double x : d.verticalLines) painter.drawLine(QPointF(x, d.vertMin), QPointF(x, d.vertMax));
    for (double y : d.horizontalLines) painter.drawLine(QPointF(d.horzMin, y), QPointF(d.horzMax, y));

    painter.setPen(pen(plat::basicColor(calibdata::pages::ColourLightGrey), 3, Qt::SolidLine));
    // The grey diagonal runs from the origin to the range's top-right corner. It is drawn before
    // the fitted line so the fitted line lies on top of it.
    painter.drawLine(QPointF(0, 0), QPointF(d.horzMax, d.vertMax));
    if (d.fittedEnd) {
        painter.setPen(pen(plat::basicColor(calibdata::pages::ColourWindowText), 3, Qt::SolidLine));
        painter.drawLine(QPointF(0, 0), QPointF(d.fittedEnd->x, d.fittedEnd->y));
    }
    // Circles in the horizontal scale, round whatever the area's shape.
    painter.resetTransform();
    painter.setPen(pen(plat::basicColor(calibdata::pages::ColourBlue), 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    const double r = d.radius / w * width();
    for (const PlotPoint& p : d.points) painter.drawEllipse(toPixels(p.x, p.y), r, r);
}

}  // namespace fwddata
