#include "acquisition/qt/StripChart.h"

#include "calibdata/Palette.h"
#include "platform/qt/Colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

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
        // A record has many samples to a pixel column (15,000 across a few hundred pixels).
        // The trace passes through each column in at its first sample, down and up to its
        // lowest and highest (in the order they came) and out at its last: those points cover
        // the pixels every segment of the column would, in four points instead of dozens.
        trace_.clear();
        trace_.reserve(static_cast<int>(std::min<std::size_t>(n, 4 * (static_cast<std::size_t>(w) + 2))));
        struct Point { double x, y; std::size_t i; };
        Point first{}, low{}, high{}, last{};
        double column = 0;
        bool open = false;
        const auto to = [&](const Point& p) {
            if (p.i == 0) trace_.moveTo(p.x, p.y);
            else trace_.lineTo(p.x, p.y);
        };
        const auto close = [&] {
            to(first);
            const Point& a = low.i < high.i ? low : high;
            const Point& b = low.i < high.i ? high : low;
            if (a.i != first.i) to(a);
            if (b.i != a.i && b.i != first.i) to(b);
            if (last.i != b.i && last.i != a.i && last.i != first.i) to(last);
        };
        for (std::size_t i = 0; i < n; ++i) {
            const double x = w * static_cast<double>(i) / across;
            double y = h - h * (sample[i] - yMin_) / span;
            y = y < 0.0 ? 0.0 : (h < y ? h : y);  // std::clamp(y, 0.0, h)
            const Point p{x, y, i};
            if (open && std::floor(x) == column) {
                if (y < low.y) low = p;
                if (y > high.y) high = p;
                last = p;
                continue;
            }
            if (open) close();
            first = low = high = last = p;
            column = std::floor(x);
            open = true;
        }
        if (open) close();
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
