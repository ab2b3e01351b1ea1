/*
 * Holds the chart's samples and scale: setBuffer and append take the samples at once and leave the
 * repaint to the pacing, while startStrip and setMarker repaint at once. paintEvent draws three
 * grid lines, the trace and the marker from that state.
 */
#include "acquisition/qt/StripChart.h"

#include "acquisition/TracePoints.h"
#include "calibdata/Palette.h"
#include "platform/qt/Colors.h"

#include <QPainter>

#include <algorithm>

namespace acq {

StripChart::StripChart(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, plat::basicColor(calibdata::pages::ColourStripBackground));
    setPalette(p);
    markerColour_ = plat::basicColor(calibdata::pages::ColourBlue);
}

void StripChart::setBuffer(std::span<const float> samples) {
    strip_ = false;
    samples_.assign(samples.begin(), samples.end());
    // At least 1, also for an empty buffer, which keeps the previous y range.
    xLength_ = std::max<int>(1, static_cast<int>(samples_.size()));
    if (!samples_.empty()) {
        auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
        yMin_ = *lo;
        yMax_ = *hi;
        // A flat buffer, e.g. all 3.0, gets the range 2.0 to 4.0, so the scale never has a zero
        // span.
        if (yMax_ - yMin_ < 1e-6f) {
            yMin_ -= 1;
            yMax_ += 1;
        }
    }
    paced_.changed();
}

void StripChart::startStrip(float yMin, float yMax, int visibleSamples) {
    strip_ = true;
    samples_.clear();
    yMin_ = yMin;
    // An empty or inverted range, e.g. 5 to 5, becomes 5 to 6.
    yMax_ = yMax > yMin ? yMax : yMin + 1;
    xLength_ = std::max(1, visibleSamples);
    markerOn_ = false;
    update();
}

void StripChart::append(std::span<const float> samples) {
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    // Keeps only the newest xLength_ samples: with 15000 visible and 15100 held, the oldest 100
    // go.
    if (samples_.size() > static_cast<std::size_t>(xLength_))
        samples_.erase(samples_.begin(), samples_.end() - xLength_);
    paced_.changed();
}

void StripChart::setMarker(bool on, int position, QColor colour) {
    markerOn_ = on;
    markerPos_ = position;
    markerColour_ = colour;
    update();
}

void StripChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double w = width(), h = height();
    painter.setPen(plat::basicColor(calibdata::pages::ColourStripGrid));
    for (int i = 1; i < 4; ++i) painter.drawLine(QPointF(0, h * i / 4), QPointF(w, h * i / 4));
    // A trace needs at least two samples; fewer leave only the grid.
    if (samples_.size() >= 2) {
        TraceThroughColumns(samples_, yMin_, yMax_, xLength_, w, h, points_);
        trace_.clear();
        trace_.reserve(static_cast<int>(points_.size()));
        trace_.moveTo(points_.front().x, points_.front().y);
        for (std::size_t i = 1; i < points_.size(); ++i) trace_.lineTo(points_[i].x, points_[i].y);
        painter.setPen(plat::basicColor(calibdata::pages::ColourStripTrace));
        painter.drawPath(trace_);
    }
    if (markerOn_ && markerPos_ >= 0 && markerPos_ < xLength_) {
        // Position 0 lands at the left edge and xLength_-1 at the right: with xLength_ 500,
        // position 499 gives x = w.
        double x = w * markerPos_ / std::max(1, xLength_ - 1);
        painter.setPen(markerColour_);
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    }
}

}  // namespace acq
