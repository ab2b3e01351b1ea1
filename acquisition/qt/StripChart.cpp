#include "acquisition/qt/StripChart.h"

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
    xLength_ = std::max<int>(1, static_cast<int>(samples_.size()));
    if (!samples_.empty()) {
        auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
        yMin_ = *lo;
        yMax_ = *hi;
        if (yMax_ - yMin_ < 1e-6f) {
            yMin_ -= 1;
            yMax_ += 1;
        }
    }
    update();
}

void StripChart::startStrip(float yMin, float yMax, int visibleSamples) {
    strip_ = true;
    samples_.clear();
    yMin_ = yMin;
    yMax_ = yMax > yMin ? yMax : yMin + 1;
    xLength_ = std::max(1, visibleSamples);
    markerOn_ = false;
    update();
}

void StripChart::append(std::span<const float> samples) {
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    if (samples_.size() > static_cast<std::size_t>(xLength_))
        samples_.erase(samples_.begin(), samples_.end() - xLength_);
    update();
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
    const std::size_t n = samples_.size();
    if (n >= 2) {
        const double span = static_cast<double>(yMax_) - yMin_;
        const double across = std::max(1, xLength_ - 1);
        const float* const sample = samples_.data();
        trace_.clear();
        trace_.reserve(static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const double x = w * static_cast<double>(i) / across;
            double y = h - h * (sample[i] - yMin_) / span;
            y = y < 0.0 ? 0.0 : (h < y ? h : y);  // std::clamp(y, 0.0, h)
            if (i == 0) trace_.moveTo(x, y);
            else trace_.lineTo(x, y);
        }
        painter.setPen(plat::basicColor(calibdata::pages::ColourStripTrace));
        painter.drawPath(trace_);
    }
    if (markerOn_ && markerPos_ >= 0 && markerPos_ < xLength_) {
        double x = w * markerPos_ / std::max(1, xLength_ - 1);
        painter.setPen(markerColour_);
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    }
}

}  // namespace acq
